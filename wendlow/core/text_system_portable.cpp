// Off Windows the program's conversions are the portable ones.
#include "core/text_convert.h"

namespace wendlow {

std::string WideToUtf8(std::u16string_view wide) { return PortableWideToUtf8(wide); }
WideText Utf8ToWide(std::string_view utf8) { return PortableUtf8ToWide(utf8); }

}  // namespace wendlow

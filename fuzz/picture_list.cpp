// The stored picture list ("imageSkinList") and the stored list of texts
// ("localImageFolderList"). The entries read from a list store and read back
// unchanged.
#include "fuzz_support.h"
#include "settings/image_skin_item.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const ImageSkinList::Decoded list = ImageSkinList::decode(text);
    if (list.parsed) {
        const ImageSkinList::Decoded again = ImageSkinList::decode(ImageSkinList::encode(list.items));
        FUZZ_CHECK(again.parsed && !again.malformed());
        FUZZ_CHECK(again.items == list.items);
        for (const ImageSkinItem &item : list.items)
            (void)item.identity();
    }
    const DecodedTextList texts = decodeTextList(text);
    (void)texts.malformed();
    return 0;
}

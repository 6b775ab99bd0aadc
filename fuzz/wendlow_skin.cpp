// The sign-in helper's skin: an archive (input starting "PK") read as the
// program reads ZIPRES 130, or a layout document; whatever builds is laid
// out at two DPIs and hit-tested. Nothing is read outside the input, and a
// refusal always says why.
#include "fuzz_support.h"
#include "kit/control_tree.h"
#include "kit/zip_archive.h"

namespace {

void layOutEverywhere(const std::string &xml)
{
    duikit::WindowSpec spec;
    std::string error;
    if (!duikit::LoadWindowSpec(xml, spec, &error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    auto root = duikit::BuildControls(spec.root);
    for (const int dpi : {96, 144}) {
        const duikit::Size size = duikit::WindowSizeForDpi(spec, dpi);
        duikit::LayOut(*root, {0, 0, size.width, size.height}, dpi);
        (void)duikit::DragsWindow(spec, dpi, *root, size, size.width / 2, size.height / 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    if (input.rfind("PK", 0) != 0) {
        layOutEverywhere(input);
        return 0;
    }
    duikit::ZipArchive archive;
    std::string error, xml;
    if (!archive.open({data, size}, &error) || !archive.read("main.xml", xml, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(xml.size() <= duikit::kMaxEntryBytes);
    layOutEverywhere(xml);
    return 0;
}

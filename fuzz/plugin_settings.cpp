// The desktop widget's settings file: the widget store opens a fuzzed
// "tavlen_plugin_1.json", reads every key, places the window from it and
// writes one key. It never ends the process, every field stays in its range,
// and the file it leaves is a JSON object.
#include "fuzz_support.h"
#include "platform/folders.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_window_placement.h"
#include "utils/limited_json.h"

#include <QDir>
#include <QFile>
#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using P = PluginSettingsManager;
    JsonFileStore::resetAll();
    P::resetForTests();
    QDir folder(Folders::appSupport());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    const QString path = folder.filePath(P::fileNameFor(1));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    P::init(1);
    FUZZ_CHECK(P::opacity >= 0 && P::opacity <= 255);
    for (double v : {P::dx, P::dy, P::width, P::height, P::scale})
        FUZZ_CHECK(std::isfinite(v));
    PluginWindowPlacementInput in;
    in.dx = P::dx, in.dy = P::dy, in.width = P::width, in.height = P::height, in.scale = P::scale;
    const QRect placed = placePluginWindow(in).rect;
    FUZZ_CHECK(placed.width() >= 1 && placed.height() >= 1);

    P::setTopmost(!P::topmost).waitForFinished();
    QFile after(path);
    FUZZ_CHECK(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    const std::optional<OrderedJson> object = parseLimitedJson(std::string_view(written.constData(), size_t(written.size())));
    FUZZ_CHECK(object && object->is_object());
    return 0;
}

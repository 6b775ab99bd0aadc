// The settings store's start-up over a fuzzed main settings file: opening
// the file, loading every key (with the JSON texts inside it: the hour chime
// list, the picture list, the old folder list), the theme and picture
// migrations, and the writes the start-up makes. A start-up never ends the
// process, and the file it leaves is always a JSON object.
#include "fuzz_support.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "utils/limited_json.h"

#include <QDir>
#include <QFile>
#include <map>

namespace {

// The registry and process facts the start-up reads and writes, in memory.
class MemoryRegistry : public platform::Registry {
public:
    std::optional<std::string> getString(const std::string &key, const std::string &name) override
    {
        const auto it = values.find(key + '\\' + name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    bool setString(const std::string &key, const std::string &name, const std::string &value) override
    {
        values[key + '\\' + name] = value;
        return true;
    }
    bool remove(const std::string &key, const std::string &name) override { return values.erase(key + '\\' + name) > 0; }
    std::map<std::string, std::string> values;
};

class NoProcesses : public platform::Processes {
public:
    platform::StartResult shellExecute(const std::string &, const std::string &, const std::vector<std::string> &,
                             const std::string &, int) override
    {
        return {};
    }
    std::string executablePath() override { return "/opt/tavlen/Tavlen"; }
    std::uint32_t currentProcessId() override { return 1; }
    bool processRunsExecutable(std::uint32_t, const std::string &) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    platform::setRegistry(std::make_shared<MemoryRegistry>());
    platform::setProcesses(std::make_shared<NoProcesses>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsManager::reset();
    SettingsServices::reset();
    QDir folder(Folders::appSupport());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    QFile file(folder.filePath(QStringLiteral("tavlen_main.json")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    SettingsManager::installThemeServices();
    SettingsManager::init(RunMode::plugin);  // every load step but the audio engine
    (void)SettingsManager::getCurrentDisplayTime();
    FUZZ_CHECK(SettingsManager::flush(5000));

    QFile after(folder.filePath(QStringLiteral("tavlen_main.json")));
    FUZZ_CHECK(after.open(QIODevice::ReadOnly));
    const QByteArray written = after.readAll();
    const std::optional<OrderedJson> object = parseLimitedJson(std::string_view(written.constData(), size_t(written.size())));
    FUZZ_CHECK(object && object->is_object());
    return 0;
}

#include "fakes/fake_platform.h"

std::shared_ptr<FakeRegistry> FakeRegistry::install()
{
    auto f = std::make_shared<FakeRegistry>();
    platform::setRegistry(f);
    return f;
}

std::optional<std::string> FakeRegistry::getString(const std::string &key, const std::string &name)
{
    auto it = values.find({key, name});
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

bool FakeRegistry::setString(const std::string &key, const std::string &name, const std::string &value)
{
    if (failWrites)
        return false;
    values[{key, name}] = value;
    return true;
}

bool FakeRegistry::remove(const std::string &key, const std::string &name)
{
    if (failWrites)
        return false;
    values.erase({key, name});
    return true;
}

std::shared_ptr<FakeProcesses> FakeProcesses::install()
{
    auto f = std::make_shared<FakeProcesses>();
    platform::setProcesses(f);
    return f;
}

platform::StartResult FakeProcesses::shellExecute(const std::string &verb, const std::string &file,
                                                  const std::vector<std::string> &arguments,
                                                  const std::string &workingDir, int showMode)
{
    starts.push_back({verb, file, arguments, workingDir, showMode});
    return nextResult;
}

bool FakeProcesses::processRunsExecutable(std::uint32_t p, const std::string &executableName)
{
    auto it = running.find(p);
    return it != running.end() && it->second == executableName;
}

std::shared_ptr<FakeWindowShell> FakeWindowShell::install()
{
    auto f = std::make_shared<FakeWindowShell>();
    platform::setWindowShell(f);
    return f;
}

bool FakeWindowShell::setTopmost(platform::WindowHandle window, bool topmost)
{
    calls.push_back({"topmost", window, topmost ? 1 : 0, 0});
    return window != 0 && answer;
}

bool FakeWindowShell::setSize(platform::WindowHandle window, int width, int height)
{
    calls.push_back({"size", window, width, height});
    return window != 0 && answer;
}

bool FakeWindowShell::setForeground(platform::WindowHandle window)
{
    calls.push_back({"foreground", window, 0, 0});
    return window != 0 && answer;
}

bool FakeWindowShell::close(platform::WindowHandle window)
{
    calls.push_back({"close", window, 0, 0});
    return window != 0 && answer;
}

bool FakeWindowShell::windowBelongsToExecutable(platform::WindowHandle window, const std::string &executableName)
{
    auto it = owners.find(window);
    return it != owners.end() && it->second == executableName;
}

std::shared_ptr<FakeScreens> FakeScreens::install()
{
    auto f = std::make_shared<FakeScreens>();
    platform::setScreens(f);
    return f;
}

bool FakeWindowShell::setToolWindow(platform::WindowHandle window, bool toolWindow)
{
    calls.push_back({"toolWindow", window, toolWindow ? 1 : 0, 0});
    return window != 0 && answer;
}

void FakeScreens::add(double left, double top, double width, double height, bool primary, double taskbarHeight)
{
    platform::ScreenInfo s;
    s.frame = {left, top, left + width, top + height};
    s.visibleFrame = {left, top, left + width, top + height - taskbarHeight};
    s.primary = primary;
    list.push_back(s);
}

std::shared_ptr<FakeAutostart> FakeAutostart::install()
{
    auto f = std::make_shared<FakeAutostart>();
    platform::setAutostart(f);
    return f;
}

std::string FakeAutostart::commandOf(const platform::AutostartEntry &entry)
{
    std::string command = "\"" + entry.program + "\"";
    for (const auto &a : entry.arguments)
        command += " " + a;
    return command;
}

bool FakeAutostart::enable(const platform::AutostartEntry &entry)
{
    if (fail)
        return false;
    entries[entry.name] = commandOf(entry);
    return true;
}

platform::AutostartRemoval FakeAutostart::disable(const platform::AutostartEntry &entry)
{
    if (fail)
        return platform::AutostartRemoval::failed;
    auto it = entries.find(entry.name);
    if (it == entries.end())
        return platform::AutostartRemoval::absent;
    const bool same = it->second == commandOf(entry);
    entries.erase(it);
    return same ? platform::AutostartRemoval::removed : platform::AutostartRemoval::removedForeign;
}

std::optional<std::string> FakeAutostart::storedCommand(const std::string &name)
{
    auto it = entries.find(name);
    return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::shared_ptr<FakeHardwareQueries> FakeHardwareQueries::install()
{
    auto f = std::make_shared<FakeHardwareQueries>();
    platform::setHardwareQueries(f);
    return f;
}

std::optional<std::vector<std::string>> FakeHardwareQueries::wmic(const std::vector<std::string> &arguments)
{
    std::lock_guard guard(m_lock);
    m_queries.push_back(arguments);
    const auto it = answers.find(arguments.empty() ? std::string() : arguments.front());
    if (it == answers.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::vector<std::string>> FakeHardwareQueries::queries() const
{
    std::lock_guard guard(m_lock);
    return m_queries;
}

std::optional<std::int64_t> FakeWindowShell::windowLong(platform::WindowHandle window, int index)
{
    if (window == 0 || !answer)
        return std::nullopt;
    auto it = longs.find({window, index});
    return it == longs.end() ? 0 : it->second;
}

bool FakeWindowShell::setWindowLong(platform::WindowHandle window, int index, std::int64_t value)
{
    calls.push_back({"setLong", window, index, int(value)});
    if (window == 0 || !answer)
        return false;
    longs[{window, index}] = value;
    return true;
}

bool FakeWindowShell::refreshFrame(platform::WindowHandle window)
{
    calls.push_back({"refreshFrame", window, 0, 0});
    return window != 0 && answer;
}

bool FakeWindowShell::isWindowVisible(platform::WindowHandle window)
{
    return window != 0 && visible;
}

bool FakeWindowShell::showWindow(platform::WindowHandle window, int command)
{
    calls.push_back({"show", window, command, 0});
    return window != 0 && answer;
}

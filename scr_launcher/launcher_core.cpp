#include "launcher_core.h"

#include <array>
#include <cstdio>

namespace scr {

LaunchRoad chooseRoad(std::wstring_view commandLine)
{
    if (commandLine.find(L"/c") != std::wstring_view::npos)
        return LaunchRoad::settings;
    if (commandLine.find(L"/p") != std::wstring_view::npos)
        return LaunchRoad::preview;
    return LaunchRoad::screenSaver;
}

std::string monitorJson(int monitor)
{
    std::array<char, 1024> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "{\"name\":\"screen_saver\",\"screen_index\":%d}", monitor);
    return buffer.data();
}

std::string Base64Encode(std::string_view bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::wstring textWithinBuffer(const wchar_t *buffer, std::size_t units)
{
    for (std::size_t i = 0; i < units; ++i) {
        if (buffer[i] == L'\0')
            return std::wstring(buffer, i);
    }
    return {};
}

int runLauncher(LauncherSystem &system, std::wstring_view commandLine)
{
    const std::wstring path = system.readProgramPath();
    if (path.empty()) {
        system.messageBox(L"Please running Tavlen.exe first", L"Tavlen");
        return 0;
    }
    system.debugWide(L"tavlen_scr params:" + std::wstring(commandLine) + L"\n");
    switch (chooseRoad(commandLine)) {
    case LaunchRoad::settings:
        system.shellStart(path, {});
        return 0;
    case LaunchRoad::preview:
        return 0;
    case LaunchRoad::screenSaver:
        break;
    }
    const std::size_t monitors = system.monitorCount();
    for (std::size_t i = 1; i <= monitors; ++i) {
        const std::string json = monitorJson(static_cast<int>(i));
        system.debugNarrow(json.c_str());
        system.shellStart(path, Utf8ToWide(Base64Encode(json)));
        system.sleepMilliseconds(100);
    }
    return 0;
}

}  // namespace scr

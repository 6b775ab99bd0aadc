// The launcher's decisions and its whole run over a recording system.
#include "launcher_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scr;

namespace {

// Every call the launcher makes, in order, as one line each.
class RecordingSystem : public LauncherSystem {
public:
    std::wstring path = L"C:\\Program Files\\Tavlen\\Tavlen.exe";
    std::size_t monitors = 1;
    std::vector<std::wstring> calls;

    std::wstring readProgramPath() override { return path; }
    std::size_t monitorCount() override
    {
        calls.push_back(L"monitors");
        return monitors;
    }
    void shellStart(const std::wstring &file, const std::wstring &parameters) override
    {
        calls.push_back(L"start " + file + L" [" + parameters + L"]");
    }
    void sleepMilliseconds(unsigned milliseconds) override { calls.push_back(L"sleep " + std::to_wstring(milliseconds)); }
    void debugWide(const std::wstring &text) override { calls.push_back(L"debugW " + text); }
    void debugNarrow(const char *text) override { calls.push_back(L"debugA " + Utf8ToWide(text)); }
    void messageBox(const std::wstring &text, const std::wstring &caption) override
    {
        calls.push_back(L"box " + caption + L": " + text);
    }
};

std::wstring startOf(const std::wstring &path, const std::string &parameters)
{
    return L"start " + path + L" [" + Utf8ToWide(parameters) + L"]";
}

TEST(ScrLauncherRoad, SwitchesMatchInLowerCaseAnywhereAndSettingsWins)
{
    const struct {
        const wchar_t *commandLine;
        LaunchRoad road;
    } cases[] = {
        {L"", LaunchRoad::screenSaver},
        {L"/s", LaunchRoad::screenSaver},
        {L"/c:1234", LaunchRoad::settings},
        {L"/c", LaunchRoad::settings},
        {L"/p 5678", LaunchRoad::preview},
        {L"/C", LaunchRoad::screenSaver},
        {L"/P 5678", LaunchRoad::screenSaver},
        {L"/c /p", LaunchRoad::settings},
        {L"/p /c", LaunchRoad::settings},
        {L"x/cx", LaunchRoad::settings},
        {L"c p", LaunchRoad::screenSaver},
        {L"\u00e9t\u00e9 /p", LaunchRoad::preview},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chooseRoad(c.commandLine), c.road) << std::string(c.commandLine, c.commandLine + wcslen(c.commandLine));
}

TEST(ScrLauncherRun, ThreeMonitorsStartInOrderEachFollowedByAPause)
{
    RecordingSystem system;
    system.monitors = 3;
    EXPECT_EQ(runLauncher(system, L"/s"), 0);
    const std::wstring &p = system.path;
    const std::vector<std::wstring> expected = {
        L"debugW tavlen_scr params:/s\n",
        L"monitors",
        L"debugA {\"name\":\"screen_saver\",\"screen_index\":1}",
        startOf(p, "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoxfQ=="),
        L"sleep 100",
        L"debugA {\"name\":\"screen_saver\",\"screen_index\":2}",
        startOf(p, "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoyfQ=="),
        L"sleep 100",
        L"debugA {\"name\":\"screen_saver\",\"screen_index\":3}",
        startOf(p, "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjozfQ=="),
        L"sleep 100",
    };
    EXPECT_EQ(system.calls, expected);
}

TEST(ScrLauncherRun, EveryCommandLineTakesItsRoad)
{
    const std::wstring longLine(32 * 1024, L'x');
    const struct {
        std::wstring commandLine;
        std::size_t monitors;
        std::vector<std::wstring> calls;  // after the debug line
    } cases[] = {
        // The empty command line (the application's own start) runs the screensaver.
        {L"", 1, {L"monitors", L"debugA {\"name\":\"screen_saver\",\"screen_index\":1}",
                  startOf(L"T.exe", "eyJuYW1lIjoic2NyZWVuX3NhdmVyIiwic2NyZWVuX2luZGV4IjoxfQ=="), L"sleep 100"}},
        {L"/c:1234", 2, {L"start T.exe []"}},
        {L"/c /p", 2, {L"start T.exe []"}},
        {L"/p 5678", 2, {}},
        {L"/C", 0, {L"monitors"}},
        {longLine, 0, {L"monitors"}},
        {L"/s \u00fcber \u6642\u8a08", 0, {L"monitors"}},
    };
    for (const auto &c : cases) {
        RecordingSystem system;
        system.path = L"T.exe";
        system.monitors = c.monitors;
        EXPECT_EQ(runLauncher(system, c.commandLine), 0);
        std::vector<std::wstring> expected = {L"debugW tavlen_scr params:" + c.commandLine + L"\n"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(system.calls, expected) << c.commandLine.size();
    }
}

TEST(ScrLauncherRun, MissingPathShowsOnlyTheBoxWhateverTheSwitch)
{
    for (const wchar_t *commandLine : {L"", L"/s", L"/c:1234", L"/p 5678"}) {
        RecordingSystem system;
        system.path.clear();
        system.monitors = 3;
        EXPECT_EQ(runLauncher(system, commandLine), 0);
        EXPECT_EQ(system.calls, std::vector<std::wstring>{L"box Tavlen: Please running Tavlen.exe first"});
    }
}

TEST(ScrLauncherBase64, Rfc4648Vectors)
{
    const std::pair<const char *, const char *> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},  // the last two letters of the alphabet
    };
    for (const auto &[in, out] : vectors)
        EXPECT_EQ(Base64Encode(in), out) << in;
}

TEST(ScrLauncherJson, MonitorTextIsCompactAndSized)
{
    EXPECT_EQ(monitorJson(7), R"({"name":"screen_saver","screen_index":7})");
    EXPECT_EQ(monitorJson(9).size(), 40u);
    EXPECT_EQ(Base64Encode(monitorJson(999)).size(), 56u);
    EXPECT_EQ(monitorJson(-2147483647 - 1), R"({"name":"screen_saver","screen_index":-2147483648})");
}

TEST(ScrLauncherUtf8, ConvertsAndReplacesMalformedBytes)
{
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(Utf8ToWide("abc"), L"abc");
    EXPECT_EQ(Utf8ToWide("\xc3\xa9\xe6\x99\x82"), L"\u00e9\u6642");
    EXPECT_EQ(Utf8ToWide("\xf0\x9f\x95\x90"), L"\U0001F550");
    EXPECT_EQ(Utf8ToWide("a\xff" "b"), L"a\uFFFDb");
    EXPECT_EQ(Utf8ToWide("\xc0\xaf"), L"\uFFFD\uFFFD");  // overlong slash
    EXPECT_EQ(Utf8ToWide("\xe6\x99"), L"\uFFFD\uFFFD");  // cut short
}

TEST(ScrLauncherPath, TextStaysWithinTheBuffer)
{
    wchar_t buffer[kPathBufferUnits] = {};
    EXPECT_EQ(textWithinBuffer(buffer, kPathBufferUnits), L"");
    std::wstring full(kPathBufferUnits - 1, L'a');
    std::copy(full.begin(), full.end(), buffer);
    EXPECT_EQ(textWithinBuffer(buffer, kPathBufferUnits), full);  // 259 units: read whole
    buffer[kPathBufferUnits - 1] = L'b';
    EXPECT_EQ(textWithinBuffer(buffer, kPathBufferUnits), L"");  // no null: missing
    buffer[3] = L'\0';
    EXPECT_EQ(textWithinBuffer(buffer, kPathBufferUnits), L"aaa");
}

}  // namespace

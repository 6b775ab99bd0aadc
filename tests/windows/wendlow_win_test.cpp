// The sign-in helper's Windows half under wine, in one process: the system
// conversions against the portable twins, the skin resource, the result file
// in the temporary folder, and the sign-in window itself (this test carries
// the program's resources) driven through its messages and handlers.
#include "core/decisions.h"
#include "core/sign_in.h"
#include "kit/win/paint_manager.h"
#include "kit/zip_archive.h"
#include "program/main_wnd.h"
#include "program/result_file.h"
#include "program/skin_archive.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

using namespace wendlow;

namespace {

TEST(WendlowWin, SystemConversionsMatchThePortableTwins)
{
    const std::string utf8Cases[] = {
        "", "abc", "\xC3\xA9\xE5\xBE\xAE\xF0\x9F\x98\x80", "a\x80z", "a\xE5", "\xE5\xBEz", "\xC0\xAF",
        "\xFF", "\xF0\x9F\x98", std::string("a\0b", 3),
    };
    for (const auto &c : utf8Cases)
        EXPECT_EQ(Utf8ToWide(c), PortableUtf8ToWide(c)) << testing::PrintToString(c);
    // An encoded surrogate and a code point past U+10FFFF: systems differ in
    // how many replacement characters they give, but give nothing else.
    for (const std::string c : {"\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        const std::u16string wide = Utf8ToWide(c);
        EXPECT_FALSE(wide.empty());
        EXPECT_EQ(wide.find_first_not_of(char16_t(0xFFFD)), std::u16string::npos) << testing::PrintToString(c);
    }

    const std::u16string wideCases[] = {
        u"", u"a\u00E9\u5FAE", u"\U0001F600", std::u16string(1, char16_t(0xD83D)) + u"a",
        std::u16string(1, char16_t(0xDE00)), std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
        std::u16string(u"x\0y", 3),
    };
    for (const auto &c : wideCases)
        EXPECT_EQ(WideToUtf8(c), PortableWideToUtf8(c)) << testing::PrintToString(PortableWideToUtf8(c));
}

TEST(WendlowWin, TheProgramHoldsItsSkinAsZipres130)
{
    HMODULE program = LoadLibraryExW(WENDLOW_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(130), L"ZIPRES");
    ASSERT_NE(resource, nullptr);
    const auto *bytes = static_cast<const std::uint8_t *>(LockResource(LoadResource(program, resource)));
    const DWORD size = SizeofResource(program, resource);
    duikit::ZipArchive archive;
    std::string error, xml;
    ASSERT_TRUE(archive.open({bytes, size}, &error)) << error;
    EXPECT_EQ(archive.names(), std::vector<std::string>{"main.xml"});
    ASSERT_TRUE(archive.read("main.xml", xml, &error)) << error;
    duikit::WindowSpec spec;
    EXPECT_TRUE(duikit::LoadWindowSpec(xml, spec, &error)) << error;
    FreeLibrary(program);
}

TEST(WendlowWin, AModuleWithoutTheSkinResourceGivesTheKitNothing)
{
    std::string xml, error;
    duikit::CPaintManagerUI::SetInstance(GetModuleHandleW(L"kernel32.dll"));
    LoadSkinArchive();
    EXPECT_FALSE(duikit::CPaintManagerUI::ReadSkinFile(L"main.xml", xml, &error));
    EXPECT_EQ(error, "there is no skin archive");

    duikit::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    LoadSkinArchive();
    EXPECT_TRUE(duikit::CPaintManagerUI::ReadSkinFile(L"main.xml", xml, &error)) << error;
}

// A fresh temporary folder for the test, set as TMP (which GetTempPathW reads
// first) and put back afterwards.
class TempFolder {
public:
    TempFolder()
    {
        wchar_t buffer[MAX_PATH] = {};
        GetEnvironmentVariableW(L"TMP", buffer, MAX_PATH);
        _old = buffer;
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        _path = std::wstring(base) + L"wendlow-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++s_count);
        CreateDirectoryW(_path.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", _path.c_str());
    }
    ~TempFolder()
    {
        SetEnvironmentVariableW(L"TMP", _old.empty() ? nullptr : _old.c_str());
        const std::wstring file = _path + L"\\WendlowResult.txt";
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
        RemoveDirectoryW(file.c_str());
        RemoveDirectoryW(_path.c_str());
    }
    std::wstring file() const { return _path + L"\\WendlowResult.txt"; }
    std::optional<std::string> read() const
    {
        std::ifstream in(file().c_str(), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }

private:
    static inline int s_count = 0;
    std::wstring _path, _old;
};

TEST(WendlowWin, ResultFileInTheTemporaryFolder)
{
    TempFolder temp;
    EXPECT_EQ(ResultFilePath(), temp.file() + L"");
    const std::string bytes = ResultFileBytes(u"{\"token\":\"t\u5FAE\"}\n");
    ASSERT_TRUE(WriteResultFile(bytes));
    EXPECT_EQ(temp.read(), bytes);

    // An older, longer file is replaced, not overwritten in part.
    ASSERT_TRUE(WriteResultFile("x"));
    EXPECT_EQ(temp.read(), "x");
    // An empty body gives an empty file.
    ASSERT_TRUE(WriteResultFile(""));
    EXPECT_EQ(temp.read(), "");
}

TEST(WendlowWin, ResultFileThatCannotBeWritten)
{
    {
        // A folder of that name stays and is no file.
        TempFolder temp;
        ASSERT_TRUE(CreateDirectoryW(temp.file().c_str(), nullptr));
        EXPECT_FALSE(WriteResultFile("x"));
    }
    {
        // A temporary folder that is not there.
        wchar_t old[MAX_PATH] = {};
        GetEnvironmentVariableW(L"TMP", old, MAX_PATH);
        SetEnvironmentVariableW(L"TMP", L"C:\\wendlow-no-such-folder\\deeper");
        EXPECT_FALSE(WriteResultFile("x"));
        SetEnvironmentVariableW(L"TMP", old);
    }
}

TEST(WendlowWin, HostUiFlagsAddTheThreeFlags)
{
    CMainWnd window(u"0", u"", u"", u"", u"");
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    info.dwFlags = 0x1;
    EXPECT_EQ(window.HostUiFlags(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0x4000Du);
    EXPECT_EQ(window.HostUiFlags(nullptr), S_OK);
}

// The quit code posted on this thread, if any (taken off the queue).
std::optional<int> takeQuit()
{
    MSG msg{};
    std::optional<int> code;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            code = static_cast<int>(msg.wParam);
        else
            DispatchMessageW(&msg);
    }
    return code;
}

class WendlowWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        duikit::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        LoadSkinArchive();
        CMainWnd::SetBrowserOpener([this](const std::string &url) { opened.push_back(url); });
        window = new CMainWnd(u"0", u"1.0.2", u"store", u"3", u"dev-id");
        hwnd = window->Create(nullptr, L"Tavlen翻页时钟-微信登录", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 0, 800, 600);
        ASSERT_NE(hwnd, nullptr);
        takeQuit();
    }
    void TearDown() override
    {
        if (hwnd)
            DestroyWindow(hwnd);  // the window object deletes itself
        EXPECT_EQ(takeQuit(), 0) << "a destroyed window ends the loop";
        CMainWnd::SetClock([] { return static_cast<std::int64_t>(time(nullptr)); });
        CoUninitialize();
    }

    POINT centreOf(duikit::CControlUI *control)
    {
        const auto &r = control->GetPos();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    LPARAM screenPoint(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return MAKELPARAM(p.x, p.y);
    }

    CMainWnd *window = nullptr;
    HWND hwnd = nullptr;
    std::vector<std::string> opened;
};

TEST_F(WendlowWindow, ClassTitleSizeAndControls)
{
    wchar_t text[128] = {};
    GetClassNameW(hwnd, text, 128);
    EXPECT_STREQ(text, L"WendlowWnd");
    GetWindowTextW(hwnd, text, 128);
    EXPECT_STREQ(text, L"Tavlen翻页时钟-微信登录");
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 450);
    EXPECT_EQ(r.bottom - r.top, 480);
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 450) << "the layout draws the border itself";
    ASSERT_NE(window->CloseButton(), nullptr);
    ASSERT_NE(window->OpenBrowserButton(), nullptr);
    const std::wstring url = window->BuildQrConnectUrl();
    const std::string host = CMainWnd::Hosts().weChatOpen;
    EXPECT_EQ(url.rfind(L"https://" + std::wstring(host.begin(), host.end()) + L"/connect/qrconnect?appid=", 0), 0u);
    EXPECT_NE(url.find(L"version%3D1%252E0%252E2"), std::wstring::npos);
    EXPECT_EQ(url.substr(url.size() - 8), L"&state=0");
}

TEST_F(WendlowWindow, ClicksOnTheButtons)
{
    // A press and release over close_button: quit with 0, no browser.
    const POINT close = centreOf(window->CloseButton());
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
    EXPECT_EQ(takeQuit(), kExitOk);
    EXPECT_TRUE(opened.empty());

    // Pressed on close_button, released elsewhere: nothing.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.x, close.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 300));
    EXPECT_EQ(takeQuit(), std::nullopt);

    // open_browser: the browser road's address to the shell, then quit with 0.
    const POINT open = centreOf(window->OpenBrowserButton());
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(open.x, open.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(open.x, open.y));
    EXPECT_EQ(takeQuit(), kExitOk);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], BuildQrConnectUrl(CMainWnd::Hosts(), {u"0", u"1.0.2", u"store", u"3", u"dev-id"}, true));

    // The notifications the map routes to handlers without an effect.
    for (const char16_t *type : {u"itemselect", u"itemclick", u"selectchanged", u"killfocus", u"return"}) {
        duikit::TNotifyUI msg{type, window->CloseButton()};
        window->Notify(msg);
        EXPECT_EQ(takeQuit(), std::nullopt) << std::string(type, type + 5);
    }
}

TEST_F(WendlowWindow, EscapeAndTheSystemClose)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        std::optional<int> quit;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, kExitOk},
        {WM_KEYDOWN, VK_RETURN, std::nullopt},
        {WM_KEYDOWN, 'A', std::nullopt},
        {WM_SYSCOMMAND, SC_CLOSE, kExitOk},
        {WM_SYSCOMMAND, SC_KEYMENU, std::nullopt},
    };
    for (const auto &c : cases) {
        SendMessageW(hwnd, c.message, c.wParam, 0);
        EXPECT_EQ(takeQuit(), c.quit) << c.message << " " << c.wParam;
    }
    EXPECT_TRUE(IsWindow(hwnd)) << "the window stays until the process ends";
}

TEST_F(WendlowWindow, PressesDragWhereNoControlTakesThePointer)
{
    const POINT close = centreOf(window->CloseButton());
    struct Case {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {2, 240, HTCAPTION},   // the border strip
        {200, 55, HTCAPTION},  // the blank area above the browser
        {close.x, close.y, HTCLIENT},
        {225, 300, HTCLIENT},  // the browser
    };
    for (const auto &c : cases)
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, screenPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(WendlowWindow, DpiChangesAtLeastTwoSecondsApart)
{
    std::int64_t now = 1'800'000'000;
    CMainWnd::SetClock([&] { return now; });
    auto sizeAfter = [&](int dpi) {
        SendMessageW(hwnd, kMessageDpiChanged, MAKEWPARAM(dpi, dpi), 0);
        RECT r{};
        GetWindowRect(hwnd, &r);
        return std::pair<int, int>{r.right - r.left, r.bottom - r.top};
    };
    EXPECT_EQ(sizeAfter(144), (std::pair<int, int>{675, 720}));
    EXPECT_EQ(CMainWnd::DpiChangeTime(), now);
    now += 1;
    EXPECT_EQ(sizeAfter(96), (std::pair<int, int>{675, 720})) << "one second later: not applied";
    now += 1;
    EXPECT_EQ(sizeAfter(96), (std::pair<int, int>{450, 480}));
    now -= 100;  // the clock set back
    EXPECT_EQ(sizeAfter(144), (std::pair<int, int>{450, 480}));
    now += 102;
    EXPECT_EQ(sizeAfter(144), (std::pair<int, int>{675, 720}));
    EXPECT_EQ(takeQuit(), std::nullopt);
}

TEST_F(WendlowWindow, DocumentsOtherThanTheTopLevelSignInPageWriteNothing)
{
    TempFolder temp;
    const std::string host = CMainWnd::Hosts().accountServer;
    const std::wstring signIn = L"https://" + std::wstring(host.begin(), host.end()) +
                                L"/v1/tavlen/user/login/weixin?code=c&state=0";
    window->DocumentComplete(nullptr, L"about:blank");
    window->DocumentComplete(nullptr, signIn.c_str());
    EXPECT_EQ(takeQuit(), std::nullopt);
    EXPECT_EQ(temp.read(), std::nullopt);
}

TEST_F(WendlowWindow, TheSignInPagesBodyEndsTheProgramThroughTheResultFile)
{
    struct Case {
        const char *what;
        std::optional<std::u16string> markup;
        bool folderInTheWay;
        std::optional<int> quit;
        std::optional<std::string> file;
    } cases[] = {
        {"a reply", u"<BODY>{\"token\":\"t\u5FAE\"}\n</BODY>", false, kExitOk, "{\"token\":\"t\xE5\xBE\xAE\"}\r\n"},
        {"attributes, lower case", u"<body class=\"x\">ok</body>", false, kExitOk, "ok"},
        {"empty between the tags", u"<BODY></BODY>", false, kExitOk, ""},
        {"no body from the document", std::nullopt, false, std::nullopt, std::nullopt},
        {"no end tag", u"<BODY>{\"token\":", false, std::nullopt, std::nullopt},
        {"the file cannot be made", u"<BODY>x</BODY>", true, kExitResultNotWritten, std::nullopt},
    };
    for (const auto &c : cases) {
        TempFolder temp;
        if (c.folderInTheWay) {
            ASSERT_TRUE(CreateDirectoryW(temp.file().c_str(), nullptr));
        }
        window->OnSignInPageMarkup(c.markup);
        EXPECT_EQ(takeQuit(), c.quit) << c.what;
        if (c.folderInTheWay) {
            EXPECT_TRUE(GetFileAttributesW(temp.file().c_str()) & FILE_ATTRIBUTE_DIRECTORY) << "left as it was";
        } else {
            EXPECT_EQ(temp.read(), c.file) << c.what;
        }
    }
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WendlowWindow, TheLoopHandsEscapeFromAChildWindowToTheSignInWindow)
{
    // A child window with the keyboard focus stands in for the browser's.
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 80, 100, 100, hwnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    // Should the key not arrive, a timer ends the loop with another code.
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(42); });
    PostMessageW(child, WM_KEYDOWN, 'A', 0);
    PostMessageW(child, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(duikit::CPaintManagerUI::MessageLoop(), kExitOk);
    KillTimer(nullptr, timer);
}

}  // namespace

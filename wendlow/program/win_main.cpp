// Wendlow: the WeChat sign-in helper. Started by the application with five
// arguments (state, version, channel, platform, device_id); it shows the
// QR-connect page in a small window and ends with the sign-in's result in
// WendlowResult.txt, or with none when the user closes it or continues in the
// default browser. Exit codes: core/decisions.h.
#include "core/decisions.h"
#include "program/main_wnd.h"
#include "program/skin_archive.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

namespace {

std::vector<std::u16string> commandLineArguments()
{
    std::vector<std::u16string> arguments;
    int count = 0;
    wchar_t **list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(reinterpret_cast<const char16_t *>(list[i]));
    LocalFree(list);
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    if (FAILED(CoInitialize(nullptr)))
        return wendlow::kExitComFailed;
    duikit::CPaintManagerUI::SetInstance(instance);
    LoadSkinArchive();

    const wendlow::SignInArguments a = wendlow::ArgumentsFromCommandLine(commandLineArguments());
    auto *window = new CMainWnd(a.state, a.version, a.channel, a.platform, a.deviceId);
    if (!window->Create(nullptr, L"Tavlen翻页时钟-微信登录", WS_POPUPWINDOW | WS_VISIBLE, 0, 0, 0, 800, 600)) {
        CoUninitialize();
        return wendlow::kExitLayoutFailed;
    }
    window->CenterWindow();
    window->ShowWindow(SW_SHOWNORMAL);
    const int code = duikit::CPaintManagerUI::MessageLoop();
    CoUninitialize();
    return code;
}

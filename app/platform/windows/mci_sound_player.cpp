#include "platform/windows/mci_sound_player.h"

#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>

namespace platform::win {

namespace {
const wchar_t *const kWindowClass = L"TavlenSoundNotify";

LRESULT CALLBACK notifyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY) {
        auto *player = reinterpret_cast<MciSoundPlayer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (player)
            player->onNotify(static_cast<unsigned>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeNotifyWindow(MciSoundPlayer *player)
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = notifyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(player));
    return window;
}

std::wstring quoted(const std::wstring &path)
{
    // MCI takes the path between double quotes, which a Windows path never holds.
    return L"\"" + path + L"\"";
}
}  // namespace

MciSoundPlayer::MciSoundPlayer()
{
    static std::atomic<unsigned> counter{0};
    m_alias = L"tavlen_sound_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    m_window = makeNotifyWindow(this);
}

MciSoundPlayer::~MciSoundPlayer()
{
    m_onEnd = nullptr;
    close();
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
}

std::string MciSoundPlayer::send(const std::wstring &command) const
{
    const MCIERROR error = mciSendStringW(command.c_str(), nullptr, 0, static_cast<HWND>(m_window));
    if (error == 0)
        return {};
    wchar_t text[256] = {};
    if (!mciGetErrorStringW(error, text, 256))
        return "MCI error " + std::to_string(error);
    return toUtf8(text);
}

std::wstring MciSoundPlayer::query(const std::wstring &command) const
{
    wchar_t answer[128] = {};
    if (mciSendStringW(command.c_str(), answer, 128, nullptr) != 0)
        return {};
    return answer;
}

std::string MciSoundPlayer::play(const std::wstring &path, bool loop)
{
    if (path.find(L'"') != std::wstring::npos)
        return "a sound path may not contain a double quote";
    m_loop = loop;
    if (path != m_path) {
        close();
        if (auto error = send(L"open " + quoted(path) + L" type mpegvideo alias " + m_alias); !error.empty())
            return error;
        m_path = path;
        send(L"set " + m_alias + L" time format milliseconds");
        send(L"setaudio " + m_alias + L" volume to " + std::to_wstring(m_volume));
    }
    m_playing = true;
    auto error = playFromStart();
    if (!error.empty())
        m_playing = false;
    return error;
}

std::string MciSoundPlayer::playFromStart()
{
    // "play from 0" on a device that has just reached its end is accepted but
    // does not always start again (wine): stop and rewind first.
    stopDevice();
    send(L"seek " + m_alias + L" to start");
    return send(L"play " + m_alias + L" notify");
}

void MciSoundPlayer::stopDevice()
{
    send(L"stop " + m_alias);
    // An end the device told before it stopped is still queued: it belongs
    // to the play that was stopped, not to the next one.
    MSG msg;
    while (m_window && PeekMessageW(&msg, static_cast<HWND>(m_window), MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
    }
}

std::string MciSoundPlayer::pause()
{
    if (m_path.empty())
        return {};
    return send(L"pause " + m_alias);
}

std::string MciSoundPlayer::resume()
{
    if (m_path.empty())
        return {};
    m_playing = true;
    // Not every device knows "resume"; playing on from the paused place is the same.
    if (send(L"resume " + m_alias).empty())
        return {};
    return send(L"play " + m_alias + L" notify");
}

void MciSoundPlayer::stop()
{
    m_playing = false;
    if (!m_path.empty())
        stopDevice();
}

void MciSoundPlayer::close()
{
    m_playing = false;
    if (m_path.empty())
        return;
    stopDevice();
    send(L"close " + m_alias);
    m_path.clear();
}

std::string MciSoundPlayer::setVolume(double volume)
{
    m_volume = static_cast<int>(std::clamp(volume, 0.0, 1.0) * 1000.0 + 0.5);
    if (m_path.empty())
        return {};
    return send(L"setaudio " + m_alias + L" volume to " + std::to_wstring(m_volume));
}

std::wstring MciSoundPlayer::mode() const
{
    return m_path.empty() ? std::wstring() : query(L"status " + m_alias + L" mode");
}

unsigned MciSoundPlayer::lengthMs() const
{
    if (m_path.empty())
        return 0;
    const std::wstring length = query(L"status " + m_alias + L" length");
    return length.empty() ? 0u : static_cast<unsigned>(std::wcstoul(length.c_str(), nullptr, 10));
}

void MciSoundPlayer::onNotify(unsigned flag)
{
    // Superseded and aborted plays were ended by us.
    if (!m_playing || (flag != MCI_NOTIFY_SUCCESSFUL && flag != MCI_NOTIFY_FAILURE))
        return;
    if (flag == MCI_NOTIFY_SUCCESSFUL && m_loop && playFromStart().empty())
        return;
    m_playing = false;
    if (m_onEnd)
        m_onEnd(flag == MCI_NOTIFY_SUCCESSFUL ? End::finished : End::failed);
}

}  // namespace platform::win

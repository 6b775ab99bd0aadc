#pragma once
// One sound at a time played through MCI, the Windows multimedia command
// interface (Win32 only). The "mpegvideo" device plays MP3 and WAV files
// through the system's own decoders, so the program carries no decoder and
// no audio stack of its own. Ends are told through MM_MCINOTIFY to a
// message-only window of the creating thread; the thread's message loop (Qt's
// event loop) delivers them, so listeners run on that thread.
#include <functional>
#include <string>

namespace platform::win {

class MciSoundPlayer {
public:
    enum class End { finished, failed };

    MciSoundPlayer();
    ~MciSoundPlayer();
    MciSoundPlayer(const MciSoundPlayer &) = delete;
    MciSoundPlayer &operator=(const MciSoundPlayer &) = delete;

    // Plays a file from its start. The file stays open, so playing the same
    // path again only rewinds it. loop: starts over at every end. Returns an
    // empty text, or the error.
    std::string play(const std::wstring &path, bool loop);
    std::string pause();
    std::string resume();
    void stop();   // the file stays open
    void close();  // stops and lets the file go

    // 0..1; kept for the next file too.
    std::string setVolume(double volume);
    void setLoop(bool loop) { m_loop = loop; }

    // A sound that ends by itself (not through stop, close or a new play).
    void setEndListener(std::function<void(End)> listener) { m_onEnd = std::move(listener); }

    // The device's mode ("playing", "paused", "stopped"...), empty when no
    // file is open (tests and the log).
    std::wstring mode() const;
    // The open file's length in milliseconds, 0 when none is open.
    unsigned lengthMs() const;

    // The window procedure's way in: an MM_MCINOTIFY for this player.
    void onNotify(unsigned flag);

private:
    std::string send(const std::wstring &command) const;
    std::wstring query(const std::wstring &command) const;
    std::string playFromStart();
    void stopDevice();

    void *m_window = nullptr;  // HWND of the message-only window
    std::wstring m_alias;
    std::wstring m_path;  // the open file, empty when none
    bool m_loop = false;
    bool m_playing = false;
    int m_volume = 1000;
    std::function<void(End)> m_onEnd;
};

}  // namespace platform::win

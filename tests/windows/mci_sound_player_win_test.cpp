// The MCI sound player against the real multimedia commands (run under wine,
// with a PulseAudio null sink as the sound output). The sounds are short WAV
// files written by the test; one asset MP3 shows that MP3 decodes too.
#include "platform/windows/mci_sound_player.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using platform::win::MciSoundPlayer;

namespace {
std::wstring tempDir()
{
    wchar_t dir[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, dir);
    return dir;
}

// A mono 16-bit WAV of silence, milliseconds long.
std::wstring writeWav(const std::wstring &name, unsigned milliseconds)
{
    const std::wstring path = tempDir() + name + std::to_wstring(GetCurrentProcessId()) + L".wav";
    const std::uint32_t rate = 8000, samples = rate * milliseconds / 1000, dataBytes = samples * 2;
    auto u32 = [](std::ofstream &f, std::uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [](std::ofstream &f, std::uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    std::ofstream f(std::filesystem::path(path), std::ios::binary);
    f.write("RIFF", 4); u32(f, 36 + dataBytes); f.write("WAVEfmt ", 8);
    u32(f, 16); u16(f, 1); u16(f, 1); u32(f, rate); u32(f, rate * 2); u16(f, 2); u16(f, 16);
    f.write("data", 4); u32(f, dataBytes);
    f.write(std::string(dataBytes, '\0').data(), dataBytes);
    return path;
}

// Runs this thread's messages until the player tells an end, or until done()
// holds between two messages (at most a few seconds of wall time; the sounds
// are a fraction of a second). done sees how many device notices (ends of a
// round) the player was handed so far.
std::optional<MciSoundPlayer::End> pumpUntilEnd(MciSoundPlayer &player, DWORD limitMs = 5000,
                                                const std::function<bool(int)> &done = {})
{
    std::optional<MciSoundPlayer::End> end;
    player.setEndListener([&](MciSoundPlayer::End e) { end = e; });
    int notices = 0;
    const DWORD started = GetTickCount();
    while (!end && !(done && done(notices)) && GetTickCount() - started < limitMs) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            notices += msg.message == MM_MCINOTIFY;
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    return end;
}

// Whether MCI can play here at all (wine without a sound output cannot).
bool canPlay(MciSoundPlayer &player, const std::wstring &path)
{
    return player.play(path, false).empty();
}
}  // namespace

TEST(MciSoundPlayerTest, RefusesWhatItCannotOpen)
{
    MciSoundPlayer player;
    EXPECT_FALSE(player.play(tempDir() + L"no-such-sound.wav", false).empty());
    EXPECT_FALSE(player.play(L"C:\\a\" type waveaudio alias x.wav", false).empty());  // no command injection
    EXPECT_EQ(player.mode(), L"");
    EXPECT_EQ(player.lengthMs(), 0u);
    // Nothing open: the other commands are harmless.
    EXPECT_EQ(player.pause(), "");
    EXPECT_EQ(player.resume(), "");
    player.stop();
    player.close();
}

TEST(MciSoundPlayerTest, PausesResumesAndStops)
{
    MciSoundPlayer player;
    const std::wstring wav = writeWav(L"tavlen-long", 3000);
    if (!canPlay(player, wav))
        GTEST_SKIP() << "no sound output for MCI here";
    EXPECT_NEAR(player.lengthMs(), 3000u, 50u);
    EXPECT_EQ(player.mode(), L"playing");
    EXPECT_EQ(player.pause(), "");
    EXPECT_EQ(player.mode(), L"paused");
    EXPECT_EQ(player.resume(), "");
    EXPECT_EQ(player.mode(), L"playing");
    EXPECT_EQ(player.setVolume(0.25), "");
    player.stop();
    EXPECT_NE(player.mode(), L"playing");
    player.close();
    EXPECT_EQ(player.mode(), L"");
    DeleteFileW(wav.c_str());
}

TEST(MciSoundPlayerTest, TellsTheEndOnceAndNotAfterStop)
{
    MciSoundPlayer player;
    const std::wstring wav = writeWav(L"tavlen-short", 150);
    if (!canPlay(player, wav))
        GTEST_SKIP() << "no sound output for MCI here";
    EXPECT_EQ(pumpUntilEnd(player), MciSoundPlayer::End::finished);

    // Played again (the same file stays open, rewound) and stopped: no end is told.
    ASSERT_EQ(player.play(wav, false), "");
    EXPECT_EQ(player.mode(), L"playing");
    player.stop();
    EXPECT_EQ(pumpUntilEnd(player, 600), std::nullopt);
    player.close();
    DeleteFileW(wav.c_str());
}

TEST(MciSoundPlayerTest, LoopStartsOverInsteadOfEnding)
{
    MciSoundPlayer player;
    const std::wstring wav = writeWav(L"tavlen-loop", 100);
    if (!player.play(wav, true).empty())
        GTEST_SKIP() << "no sound output for MCI here";
    // Several rounds, no end.
    int rounds = 0;
    EXPECT_EQ(pumpUntilEnd(player, 5000, [&](int notices) { return (rounds = notices) >= 3; }), std::nullopt);
    EXPECT_GE(rounds, 3);
    // Each round ends with the device stopped until its notice is handled, so
    // "playing" is waited for: a loop that really ended never gets there.
    std::wstring mode;
    EXPECT_EQ(pumpUntilEnd(player, 5000, [&](int) { return (mode = player.mode()) == L"playing"; }), std::nullopt);
    EXPECT_EQ(mode, L"playing");
    player.setLoop(false);
    EXPECT_EQ(pumpUntilEnd(player), MciSoundPlayer::End::finished);
    player.close();
    DeleteFileW(wav.c_str());
}

TEST(MciSoundPlayerTest, DecodesTheMp3Assets)
{
    MciSoundPlayer player;
    const std::wstring probe = writeWav(L"tavlen-probe", 50);
    const bool playable = canPlay(player, probe);
    player.close();
    DeleteFileW(probe.c_str());
    if (!playable)
        GTEST_SKIP() << "no sound output for MCI here";
    std::wstring mp3 = TAVLEN_WIN_TEST_MP3;
    for (auto &c : mp3)
        if (c == L'/')
            c = L'\\';
    ASSERT_EQ(player.play(mp3, false), "");
    EXPECT_GT(player.lengthMs(), 0u);
    player.close();
}

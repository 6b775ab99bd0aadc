#pragma once
// A stream of PCM sound to the system's default output through waveOut
// (Win32 only): the caller writes blocks of interleaved 16-bit samples as
// they are decoded and keeps the amount queued short; the device plays them
// in order. No callbacks: finished blocks are collected on the next call.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform::win {

class WaveOutStream {
public:
    WaveOutStream();
    ~WaveOutStream();
    WaveOutStream(const WaveOutStream &) = delete;
    WaveOutStream &operator=(const WaveOutStream &) = delete;

    // Returns an empty text, or why no output could be opened (none there).
    std::string open(int rate, int channels);
    bool isOpen() const { return m_device != nullptr; }
    // Queues count samples scaled by volume (0..1).
    void write(const std::int16_t *samples, std::size_t count, double volume);
    // Microseconds of sound queued and not yet played.
    std::int64_t queuedUs();
    void pause();
    void resume();
    void clear();  // drops what is queued
    void close();

private:
    struct Block;
    void collect();

    void *m_device = nullptr;  // HWAVEOUT
    int m_rate = 0;
    int m_channels = 0;
    bool m_paused = false;
    std::deque<std::unique_ptr<Block>> m_blocks;
};

}  // namespace platform::win

#include "platform/windows/wave_out_stream.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::win {

struct WaveOutStream::Block {
    WAVEHDR header{};
    std::vector<std::int16_t> samples;
};

WaveOutStream::WaveOutStream() = default;

WaveOutStream::~WaveOutStream() { close(); }

std::string WaveOutStream::open(int rate, int channels)
{
    close();
    if (rate <= 0 || channels <= 0)
        return "no sound format";
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HWAVEOUT device = nullptr;
    const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR)
        return "no sound output (" + std::to_string(result) + ")";
    m_device = device;
    m_rate = rate;
    m_channels = channels;
    m_paused = false;
    return {};
}

void WaveOutStream::collect()
{
    auto *device = static_cast<HWAVEOUT>(m_device);
    while (!m_blocks.empty() && (m_blocks.front()->header.dwFlags & WHDR_DONE)) {
        waveOutUnprepareHeader(device, &m_blocks.front()->header, sizeof(WAVEHDR));
        m_blocks.pop_front();
    }
}

void WaveOutStream::write(const std::int16_t *samples, std::size_t count, double volume)
{
    if (!m_device || count == 0)
        return;
    collect();
    auto block = std::make_unique<Block>();
    block->samples.assign(samples, samples + count);
    const double gain = std::clamp(volume, 0.0, 1.0);
    if (gain < 1.0) {
        // Whole-number arithmetic: gain in 1/65536 steps.
        const int fixed = int(std::lround(gain * 65536.0));
        for (std::int16_t &s : block->samples)
            s = std::int16_t((int(s) * fixed) >> 16);
    }
    block->header.lpData = reinterpret_cast<LPSTR>(block->samples.data());
    block->header.dwBufferLength = DWORD(block->samples.size() * sizeof(std::int16_t));
    auto *device = static_cast<HWAVEOUT>(m_device);
    if (waveOutPrepareHeader(device, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return;
    if (waveOutWrite(device, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device, &block->header, sizeof(WAVEHDR));
        return;
    }
    m_blocks.push_back(std::move(block));
}

std::int64_t WaveOutStream::queuedUs()
{
    if (!m_device)
        return 0;
    collect();
    std::int64_t samples = 0;
    for (const auto &b : m_blocks)
        samples += std::int64_t(b->samples.size());
    return samples * 1000000 / (std::int64_t(m_rate) * m_channels);
}

void WaveOutStream::pause()
{
    if (m_device && !m_paused && waveOutPause(static_cast<HWAVEOUT>(m_device)) == MMSYSERR_NOERROR)
        m_paused = true;
}

void WaveOutStream::resume()
{
    if (m_device && m_paused && waveOutRestart(static_cast<HWAVEOUT>(m_device)) == MMSYSERR_NOERROR)
        m_paused = false;
}

void WaveOutStream::clear()
{
    if (!m_device)
        return;
    // Marks every block done; a paused device stays paused.
    auto *device = static_cast<HWAVEOUT>(m_device);
    waveOutReset(device);
    for (const auto &b : m_blocks)
        waveOutUnprepareHeader(device, &b->header, sizeof(WAVEHDR));
    m_blocks.clear();
}

void WaveOutStream::close()
{
    if (!m_device)
        return;
    clear();
    waveOutClose(static_cast<HWAVEOUT>(m_device));
    m_device = nullptr;
}

}  // namespace platform::win

#pragma once
// A video file decoded by the system's own decoders: Media Foundation's
// source reader (Win32 + standard library only). Pictures come out as 32-bit
// BGRX rows (what a QImage::Format_RGB32 holds on a little-endian machine),
// sound as interleaved signed 16-bit samples. Calls are synchronous and
// belong to one thread at a time: the player runs them on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::win {

class MfMediaReader {
public:
    // Where a picture goes: a buffer of at least height rows of stride bytes
    // for a width x height picture, or nullptr to drop this one.
    using FrameTarget = std::function<std::uint8_t *(int width, int height, int *stride)>;

    struct Sound {
        std::vector<std::int16_t> samples;  // interleaved
        std::int64_t timeUs = 0;
    };

    enum class Item { picture, sound, end, error };

    MfMediaReader();
    ~MfMediaReader();
    MfMediaReader(const MfMediaReader &) = delete;
    MfMediaReader &operator=(const MfMediaReader &) = delete;

    // Opens a local file. withSound: decode its first sound stream too (when
    // it has one). Returns an empty text, or why the file cannot be played:
    // it is missing, not a media file, or has no picture the system decodes.
    std::string open(const std::wstring &path, bool withSound);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::int64_t durationUs() const { return m_durationUs; }
    bool hasSound() const { return m_soundChannels > 0; }
    int soundRate() const { return m_soundRate; }
    int soundChannels() const { return m_soundChannels; }

    // The next decoded item in file order. picture: the target was filled
    // (unless it gave nullptr) and timeUs is its presentation time; sound:
    // sound holds it; end: both streams ended; error: error says why.
    Item next(const FrameTarget &target, std::int64_t *timeUs, Sound *sound, std::string *error);
    // Back to the file's start; returns an empty text or the error.
    std::string rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width = 0;
    int m_height = 0;
    std::int64_t m_durationUs = 0;
    int m_soundRate = 0;
    int m_soundChannels = 0;
};

// Converts the width x height area at (left, top) of one decoded picture to
// BGRX (exposed for tests). format is one of the FourCCs the reader asks the
// decoders for ('NV12', 'I420', 'IYUV', 'YV12', 'YUY2') or 22 (RGB32). src
// is the top row of the first plane, srcStride bytes a row (negative for a
// bottom-up packed picture), planeRows rows to a plane, the planes one after
// another; left and top are even. bt709 picks the HD colour matrix (else
// BT.601), both for video-range samples.
bool convertToBgrx(std::uint32_t format, const std::uint8_t *src, int srcStride, int planeRows, int left, int top,
                   int width, int height, bool bt709, std::uint8_t *dst, int dstStride);

}  // namespace platform::win

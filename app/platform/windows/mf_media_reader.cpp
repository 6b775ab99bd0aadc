#include "platform/windows/mf_media_reader.h"

#include <windows.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::win {

namespace {

template <class T>
class Com {
public:
    Com() = default;
    ~Com() { reset(); }
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    T **put()
    {
        reset();
        return &m_p;
    }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T *m_p = nullptr;
};

std::string hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// Media Foundation's entry points, looked up at run time: a Windows without
// it (the N editions without their media pack) still starts the program, and
// only its videos fail.
struct MediaFoundation {
    HRESULT(WINAPI *startup)(ULONG, DWORD) = nullptr;
    HRESULT(WINAPI *createAttributes)(IMFAttributes **, UINT32) = nullptr;
    HRESULT(WINAPI *createMediaType)(IMFMediaType **) = nullptr;
    HRESULT(WINAPI *createSourceReaderFromURL)(LPCWSTR, IMFAttributes *, IMFSourceReader **) = nullptr;
    HRESULT started = E_FAIL;
};

template <class F>
bool lookUp(HMODULE module, const char *name, F *function)
{
    *function = module ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
    return *function != nullptr;
}

// Loaded and started once for the whole process and left running (stopping
// it while another thread reads would pull the ground away).
const MediaFoundation &mediaFoundation()
{
    static const MediaFoundation mf = [] {
        MediaFoundation f;
        const HMODULE plat = LoadLibraryExW(L"mfplat.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const HMODULE readWrite = LoadLibraryExW(L"mfreadwrite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (lookUp(plat, "MFStartup", &f.startup) && lookUp(plat, "MFCreateAttributes", &f.createAttributes) &&
            lookUp(plat, "MFCreateMediaType", &f.createMediaType) &&
            lookUp(readWrite, "MFCreateSourceReaderFromURL", &f.createSourceReaderFromURL))
            f.started = f.startup(MF_VERSION, MFSTARTUP_LITE);
        else
            f.started = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        return f;
    }();
    return mf;
}

// COM for the calling thread, for as long as the reader lives. A thread that
// has COM in another mode already (Qt's UI thread) keeps it.
struct ComApartment {
    ComApartment()
    {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        owned = SUCCEEDED(hr);
        ok = owned || hr == RPC_E_CHANGED_MODE;
    }
    ~ComApartment()
    {
        if (owned)
            CoUninitialize();
    }
    bool ok = false;
    bool owned = false;
};

constexpr std::uint32_t fourcc(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}
constexpr std::uint32_t kNv12 = fourcc('N', 'V', '1', '2');
constexpr std::uint32_t kI420 = fourcc('I', '4', '2', '0');
constexpr std::uint32_t kIyuv = fourcc('I', 'Y', 'U', 'V');
constexpr std::uint32_t kYv12 = fourcc('Y', 'V', '1', '2');
constexpr std::uint32_t kYuy2 = fourcc('Y', 'U', 'Y', '2');
constexpr std::uint32_t kRgb32 = 22;  // D3DFMT_X8R8G8B8, MFVideoFormat_RGB32's first field

// The picture formats asked of the decoders, in order of preference: every
// Windows video decoder gives at least one of them.
constexpr std::uint32_t kFormats[] = {kNv12, kI420, kIyuv, kYv12, kYuy2, kRgb32};

GUID videoSubtype(std::uint32_t format)
{
    GUID guid = MFVideoFormat_Base;
    guid.Data1 = format;
    return guid;
}

inline std::uint8_t clampByte(int v) { return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Video-range YUV to BGRX with 10-bit fixed-point coefficients.
struct Matrix {
    int y, rv, gu, gv, bu;
};
constexpr Matrix kBt601{1192, 1634, -401, -833, 2066};
constexpr Matrix kBt709{1192, 1836, -218, -546, 2163};

inline void putPixel(const Matrix &m, int y, int u, int v, std::uint8_t *out)
{
    const int c = (y - 16) * m.y + 512;
    const int d = u - 128;
    const int e = v - 128;
    out[0] = clampByte((c + m.bu * d) >> 10);
    out[1] = clampByte((c + m.gu * d + m.gv * e) >> 10);
    out[2] = clampByte((c + m.rv * e) >> 10);
    out[3] = 0xff;
}

}  // namespace

bool convertToBgrx(std::uint32_t format, const std::uint8_t *src, int srcStride, int planeRows, int left, int top,
                   int width, int height, bool bt709, std::uint8_t *dst, int dstStride)
{
    const bool packed = format == kYuy2 || format == kRgb32;
    if (!src || !dst || width <= 0 || height <= 0 || left < 0 || top < 0 || (left | top) & 1 ||
        planeRows < top + height || srcStride == 0 || (!packed && srcStride < 0))
        return false;
    const Matrix &m = bt709 ? kBt709 : kBt601;
    const std::ptrdiff_t stride = srcStride;
    auto rowOf = [&](const std::uint8_t *plane, std::ptrdiff_t planeStride, int row) {
        return plane + planeStride * row;
    };
    const std::uint8_t *chroma = src + stride * planeRows;
    switch (format) {
    case kNv12:
        for (int row = 0; row < height; ++row) {
            const std::uint8_t *ys = rowOf(src, stride, top + row) + left;
            const std::uint8_t *uv = rowOf(chroma, stride, (top + row) / 2) + left;
            std::uint8_t *out = dst + std::ptrdiff_t(dstStride) * row;
            for (int x = 0; x < width; ++x)
                putPixel(m, ys[x], uv[x & ~1], uv[x | 1], out + 4 * x);
        }
        return true;
    case kI420:
    case kIyuv:
    case kYv12: {
        // Chroma planes at half the stride, planeRows / 2 rows each.
        const std::ptrdiff_t half = stride / 2;
        const std::uint8_t *second = chroma + half * (planeRows / 2);
        const std::uint8_t *us = format == kYv12 ? second : chroma;
        const std::uint8_t *vs = format == kYv12 ? chroma : second;
        for (int row = 0; row < height; ++row) {
            const std::uint8_t *ys = rowOf(src, stride, top + row) + left;
            const std::uint8_t *u = rowOf(us, half, (top + row) / 2) + left / 2;
            const std::uint8_t *v = rowOf(vs, half, (top + row) / 2) + left / 2;
            std::uint8_t *out = dst + std::ptrdiff_t(dstStride) * row;
            for (int x = 0; x < width; ++x)
                putPixel(m, ys[x], u[x / 2], v[x / 2], out + 4 * x);
        }
        return true;
    }
    case kYuy2:
        for (int row = 0; row < height; ++row) {
            const std::uint8_t *in = rowOf(src, stride, top + row) + 2 * left;
            std::uint8_t *out = dst + std::ptrdiff_t(dstStride) * row;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t *pair = in + 4 * (x / 2);
                putPixel(m, in[2 * x], pair[1], pair[3], out + 4 * x);
            }
        }
        return true;
    case kRgb32:
        for (int row = 0; row < height; ++row) {
            const std::uint8_t *in = rowOf(src, stride, top + row) + 4 * left;
            std::uint8_t *out = dst + std::ptrdiff_t(dstStride) * row;
            for (int x = 0; x < width; ++x) {
                std::memcpy(out + 4 * x, in + 4 * x, 3);
                out[4 * x + 3] = 0xff;
            }
        }
        return true;
    default: return false;
    }
}

struct MfMediaReader::Impl {
    ComApartment apartment;
    Com<IMFSourceReader> reader;
    std::uint32_t format = 0;
    UINT32 frameWidth = 0;   // the decoded buffer's size, padding included
    UINT32 frameHeight = 0;
    int left = 0;            // the visible area within it
    int top = 0;
    bool bt709 = true;
    LONG defaultStride = 0;
    DWORD soundStream = MAXDWORD;
    bool videoEnded = false;
    bool soundEnded = true;

    std::string chooseVideoFormat();
    void readGeometry(MfMediaReader &owner);
    std::string chooseSoundFormat(MfMediaReader &owner);
    bool deliver(IMFSample *sample, const FrameTarget &target, int width, int height, std::string *error);
};

MfMediaReader::MfMediaReader() : m_impl(std::make_unique<Impl>()) {}

MfMediaReader::~MfMediaReader()
{
    m_impl->reader.reset();
}

std::string MfMediaReader::Impl::chooseVideoFormat()
{
    for (const std::uint32_t f : kFormats) {
        Com<IMFMediaType> type;
        if (FAILED(mediaFoundation().createMediaType(type.put())))
            return "no media type";
        type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
        type->SetGUID(MF_MT_SUBTYPE, videoSubtype(f));
        if (SUCCEEDED(reader->SetCurrentMediaType(DWORD(MF_SOURCE_READER_FIRST_VIDEO_STREAM), nullptr, type.get()))) {
            format = f;
            return {};
        }
    }
    return "no decoder for the video's pictures";
}

void MfMediaReader::Impl::readGeometry(MfMediaReader &owner)
{
    Com<IMFMediaType> type;
    if (FAILED(reader->GetCurrentMediaType(DWORD(MF_SOURCE_READER_FIRST_VIDEO_STREAM), type.put())))
        return;
    MFGetAttributeSize(type.get(), MF_MT_FRAME_SIZE, &frameWidth, &frameHeight);
    int width = int(frameWidth);
    int height = int(frameHeight);
    left = top = 0;
    MFVideoArea area{};
    UINT32 size = 0;
    if (SUCCEEDED(type->GetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<UINT8 *>(&area), sizeof area, &size)) &&
        size == sizeof area && area.Area.cx > 0 && area.Area.cy > 0) {
        left = std::clamp(int(area.OffsetX.value), 0, int(frameWidth) - 1);
        top = std::clamp(int(area.OffsetY.value), 0, int(frameHeight) - 1);
        width = std::min<int>(area.Area.cx, int(frameWidth) - left);
        height = std::min<int>(area.Area.cy, int(frameHeight) - top);
    }
    // Chroma is shared by pixel pairs: the visible area starts on an even pixel.
    left &= ~1;
    top &= ~1;
    owner.m_width = width;
    owner.m_height = height;
    UINT32 matrix = 0;
    if (SUCCEEDED(type->GetUINT32(MF_MT_YUV_MATRIX, &matrix)) && matrix != MFVideoTransferMatrix_Unknown)
        bt709 = matrix != MFVideoTransferMatrix_BT601;
    else
        bt709 = height >= 720;
    UINT32 stride = 0;
    defaultStride = SUCCEEDED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride)) ? LONG(INT32(stride)) : 0;
}

std::string MfMediaReader::Impl::chooseSoundFormat(MfMediaReader &owner)
{
    // Stereo where the system mixes it down, else the stream's own channels.
    for (const bool stereo : {true, false}) {
        Com<IMFMediaType> type;
        if (FAILED(mediaFoundation().createMediaType(type.put())))
            return "no media type";
        type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
        type->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
        type->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
        if (stereo)
            type->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, 2);
        if (SUCCEEDED(reader->SetCurrentMediaType(soundStream, nullptr, type.get())))
            break;
        if (!stereo)
            return "no decoder for the video's sound";
    }
    Com<IMFMediaType> current;
    if (FAILED(reader->GetCurrentMediaType(soundStream, current.put())))
        return "no sound format";
    const UINT32 bits = MFGetAttributeUINT32(current.get(), MF_MT_AUDIO_BITS_PER_SAMPLE, 0);
    const UINT32 rate = MFGetAttributeUINT32(current.get(), MF_MT_AUDIO_SAMPLES_PER_SECOND, 0);
    const UINT32 channels = MFGetAttributeUINT32(current.get(), MF_MT_AUDIO_NUM_CHANNELS, 0);
    if (bits != 16 || rate == 0 || channels == 0 || channels > 8)
        return "an unusable sound format";
    owner.m_soundRate = int(rate);
    owner.m_soundChannels = int(channels);
    return {};
}

std::string MfMediaReader::open(const std::wstring &path, bool withSound)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "no such file";
    if (!m_impl->apartment.ok)
        return "COM is not available";
    const MediaFoundation &mf = mediaFoundation();
    if (FAILED(mf.started))
        return "Media Foundation is not available (" + hex(mf.started) + ")";
    Com<IMFAttributes> attributes;
    if (FAILED(mf.createAttributes(attributes.put(), 1)))
        return "no attributes";
    Impl &d = *m_impl;
    if (const HRESULT hr = mf.createSourceReaderFromURL(path.c_str(), attributes.get(), d.reader.put()); FAILED(hr))
        return "not a playable video (" + hex(hr) + ")";
    // Only what is played is decoded.
    d.reader->SetStreamSelection(DWORD(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    if (FAILED(d.reader->SetStreamSelection(DWORD(MF_SOURCE_READER_FIRST_VIDEO_STREAM), TRUE))) {
        d.reader.reset();
        return "the file has no video";
    }
    if (std::string error = d.chooseVideoFormat(); !error.empty()) {
        d.reader.reset();
        return error;
    }
    d.readGeometry(*this);
    if (m_width <= 0 || m_height <= 0) {
        d.reader.reset();
        return "the video has no picture size";
    }
    d.videoEnded = false;
    d.soundEnded = true;
    m_soundRate = m_soundChannels = 0;
    if (withSound) {
        // The first sound stream, found by its index (the reader's own
        // "first audio stream" names no index to compare items with).
        for (DWORD i = 0;; ++i) {
            Com<IMFMediaType> native;
            if (FAILED(d.reader->GetNativeMediaType(i, 0, native.put())))
                break;
            GUID major{};
            if (SUCCEEDED(native->GetMajorType(&major)) && major == MFMediaType_Audio) {
                d.soundStream = i;
                break;
            }
        }
        if (d.soundStream != MAXDWORD && SUCCEEDED(d.reader->SetStreamSelection(d.soundStream, TRUE))) {
            if (d.chooseSoundFormat(*this).empty()) {
                d.soundEnded = false;
            } else {
                // A sound the system cannot decode: the pictures play silent.
                d.reader->SetStreamSelection(d.soundStream, FALSE);
                d.soundStream = MAXDWORD;
                m_soundRate = m_soundChannels = 0;
            }
        } else {
            d.soundStream = MAXDWORD;
        }
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(d.reader->GetPresentationAttribute(DWORD(MF_SOURCE_READER_MEDIASOURCE), MF_PD_DURATION, &value)) &&
        value.vt == VT_UI8)
        m_durationUs = std::int64_t(value.uhVal.QuadPart / 10);
    PropVariantClear(&value);
    return {};
}

bool MfMediaReader::Impl::deliver(IMFSample *sample, const FrameTarget &target, int width, int height,
                                  std::string *error)
{
    int dstStride = 0;
    std::uint8_t *dst = target ? target(width, height, &dstStride) : nullptr;
    if (!dst)
        return true;
    Com<IMFMediaBuffer> buffer;
    if (FAILED(sample->ConvertToContiguousBuffer(buffer.put()))) {
        *error = "a picture could not be read";
        return false;
    }
    BYTE *data = nullptr;
    LONG pitch = 0;
    DWORD length = 0;
    Com<IMF2DBuffer> twoD;
    bool locked2D = false;
    if (SUCCEEDED(buffer->QueryInterface(IID_IMF2DBuffer, reinterpret_cast<void **>(twoD.put()))) &&
        SUCCEEDED(twoD->Lock2D(&data, &pitch))) {
        locked2D = true;
        DWORD current = 0;
        buffer->GetCurrentLength(&current);
        length = current;
    } else {
        DWORD max = 0;
        if (FAILED(buffer->Lock(&data, &max, &length))) {
            *error = "a picture could not be read";
            return false;
        }
        const LONG packed = LONG(format == kYuy2 || format == kRgb32 ? (format == kRgb32 ? 4 : 2) * frameWidth
                                                                     : frameWidth);
        pitch = defaultStride != 0 ? defaultStride : packed;
    }
    // A bottom-up picture (negative pitch, RGB only) is read from its top row
    // downwards in memory.
    bool ok = false;
    const int rowBytes = (format == kRgb32 ? 4 : (format == kYuy2 ? 2 : 1)) * int(frameWidth);
    const bool planar = format != kRgb32 && format != kYuy2;
    const std::size_t need = std::size_t(pitch < 0 ? -pitch : pitch) * frameHeight * (planar ? 3 : 2) / 2;
    if ((pitch >= rowBytes || -pitch >= rowBytes) && (locked2D || length >= need)) {
        const BYTE *first = pitch < 0 && !locked2D ? data + std::size_t(-pitch) * (frameHeight - 1) : data;
        ok = convertToBgrx(format, first, int(pitch), int(frameHeight), left, top, width, height, bt709, dst,
                           dstStride);
    }
    if (locked2D)
        twoD->Unlock2D();
    else
        buffer->Unlock();
    if (!ok)
        *error = "a picture in an unexpected layout";
    return ok;
}

MfMediaReader::Item MfMediaReader::next(const FrameTarget &target, std::int64_t *timeUs, Sound *sound,
                                        std::string *error)
{
    Impl &d = *m_impl;
    if (!d.reader) {
        *error = "no video is open";
        return Item::error;
    }
    for (;;) {
        if (d.videoEnded && d.soundEnded)
            return Item::end;
        DWORD stream = 0;
        DWORD flags = 0;
        LONGLONG time = 0;
        Com<IMFSample> sample;
        const HRESULT hr =
            d.reader->ReadSample(DWORD(MF_SOURCE_READER_ANY_STREAM), 0, &stream, &flags, &time, sample.put());
        if (FAILED(hr) || (flags & MF_SOURCE_READERF_ERROR)) {
            *error = "the video could not be decoded (" + hex(FAILED(hr) ? hr : E_FAIL) + ")";
            return Item::error;
        }
        const bool isSound = stream == d.soundStream;
        if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) {
            if (!isSound)
                d.readGeometry(*this);
        }
        if (flags & MF_SOURCE_READERF_ENDOFSTREAM) {
            (isSound ? d.soundEnded : d.videoEnded) = true;
            if (!sample)
                continue;
        }
        if (!sample)
            continue;  // a gap in the stream
        *timeUs = time / 10;
        if (!isSound) {
            if (!d.deliver(sample.get(), target, m_width, m_height, error))
                return Item::error;
            return Item::picture;
        }
        Com<IMFMediaBuffer> buffer;
        if (FAILED(sample->ConvertToContiguousBuffer(buffer.put())))
            continue;
        BYTE *data = nullptr;
        DWORD max = 0;
        DWORD length = 0;
        if (FAILED(buffer->Lock(&data, &max, &length)))
            continue;
        sound->timeUs = *timeUs;
        sound->samples.assign(reinterpret_cast<const std::int16_t *>(data),
                              reinterpret_cast<const std::int16_t *>(data) + length / 2);
        buffer->Unlock();
        return Item::sound;
    }
}

std::string MfMediaReader::rewind()
{
    Impl &d = *m_impl;
    if (!d.reader)
        return "no video is open";
    PROPVARIANT start;
    PropVariantInit(&start);
    start.vt = VT_I8;
    start.hVal.QuadPart = 0;
    const HRESULT hr = d.reader->SetCurrentPosition(GUID_NULL, start);
    PropVariantClear(&start);
    if (FAILED(hr))
        return "the video could not go back to its start (" + hex(hr) + ")";
    d.videoEnded = false;
    d.soundEnded = d.soundStream == MAXDWORD;
    return {};
}

}  // namespace platform::win

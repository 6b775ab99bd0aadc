// The Media Foundation reader: the picture formats the decoders give turned
// into BGRX (colours, the visible area, bottom-up rows), and the test clip
// decoded for real under wine: its pictures in order, its end, the way back
// to its start; a file that is not a video does not open.
#include "platform/windows/mf_media_reader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using platform::win::MfMediaReader;

namespace {

constexpr std::uint32_t fourcc(const char *s)
{
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

struct Yuv {
    std::uint8_t y, u, v;
};
struct Bgr {
    int b, g, r;
};

// A 4 x 4 picture in the given format, every pixel the colour at its
// quadrant: top left, top right, bottom left, bottom right.
std::vector<std::uint8_t> picture(std::uint32_t format, const std::array<Yuv, 4> &quadrant, int *stride)
{
    const int w = 4;
    const int h = 4;
    auto at = [&](int x, int y) { return quadrant[std::size_t((y / 2) * 2 + x / 2)]; };
    std::vector<std::uint8_t> out;
    if (format == fourcc("YUY2")) {
        *stride = w * 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += 2)
                out.insert(out.end(), {at(x, y).y, at(x, y).u, at(x + 1, y).y, at(x, y).v});
        return out;
    }
    *stride = w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(at(x, y).y);
    if (format == fourcc("NV12")) {
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2)
                out.insert(out.end(), {at(x, y).u, at(x, y).v});
        return out;
    }
    const bool uFirst = format != fourcc("YV12");
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2)
                out.push_back((plane == 0) == uFirst ? at(x, y).u : at(x, y).v);
    return out;
}

TEST(MfMediaReaderConversion, EveryDecoderFormatGivesTheSameColours)
{
    // BT.601 video range: white, black, red, green.
    const std::array<Yuv, 4> quadrants{{{235, 128, 128}, {16, 128, 128}, {81, 90, 240}, {145, 54, 34}}};
    const std::array<Bgr, 4> expected{{{255, 255, 255}, {0, 0, 0}, {0, 0, 255}, {0, 255, 0}}};
    for (const char *name : {"NV12", "I420", "IYUV", "YV12", "YUY2"}) {
        SCOPED_TRACE(name);
        const std::uint32_t format = fourcc(name);
        int stride = 0;
        const std::vector<std::uint8_t> src = picture(format, quadrants, &stride);
        std::vector<std::uint8_t> dst(4 * 4 * 4, 0x11);
        ASSERT_TRUE(platform::win::convertToBgrx(format, src.data(), stride, 4, 0, 0, 4, 4, false, dst.data(), 16));
        for (int q = 0; q < 4; ++q) {
            for (int y = (q / 2) * 2; y < (q / 2) * 2 + 2; ++y)
                for (int x = (q % 2) * 2; x < (q % 2) * 2 + 2; ++x) {
                    const std::uint8_t *px = &dst[std::size_t(y * 16 + x * 4)];
                    EXPECT_NEAR(px[0], expected[std::size_t(q)].b, 3) << x << "," << y;
                    EXPECT_NEAR(px[1], expected[std::size_t(q)].g, 3) << x << "," << y;
                    EXPECT_NEAR(px[2], expected[std::size_t(q)].r, 3) << x << "," << y;
                    EXPECT_EQ(px[3], 0xff);
                }
        }
    }
}

TEST(MfMediaReaderConversion, TheVisibleAreaAndBottomUpRowsAreHonoured)
{
    const std::array<Yuv, 4> quadrants{{{235, 128, 128}, {16, 128, 128}, {81, 90, 240}, {145, 54, 34}}};
    int stride = 0;
    const std::vector<std::uint8_t> nv12 = picture(fourcc("NV12"), quadrants, &stride);
    std::vector<std::uint8_t> dst(2 * 2 * 4);
    // The bottom right quadrant alone: green.
    ASSERT_TRUE(platform::win::convertToBgrx(fourcc("NV12"), nv12.data(), stride, 4, 2, 2, 2, 2, false, dst.data(), 8));
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(dst[std::size_t(4 * i + 1)], 250) << i;
    // Odd offsets would split a chroma pair; an area beyond the plane is refused.
    EXPECT_FALSE(platform::win::convertToBgrx(fourcc("NV12"), nv12.data(), stride, 4, 1, 0, 2, 2, false, dst.data(), 8));
    EXPECT_FALSE(platform::win::convertToBgrx(fourcc("NV12"), nv12.data(), stride, 4, 0, 2, 2, 4, false, dst.data(), 8));

    // RGB32 two rows, stored bottom-up: the top row comes first in the output.
    const std::uint8_t rows[2][8] = {{1, 2, 3, 0, 4, 5, 6, 0}, {7, 8, 9, 0, 10, 11, 12, 0}};  // memory order
    std::vector<std::uint8_t> out(2 * 2 * 4);
    // The top row is the last in memory; the stride runs upwards.
    ASSERT_TRUE(platform::win::convertToBgrx(22, rows[1], -8, 2, 0, 0, 2, 2, false, out.data(), 8));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 8),
              (std::vector<std::uint8_t>{7, 8, 9, 255, 10, 11, 12, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 8, out.end()),
              (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

// The clip's pictures until its end: their times, and the first one's centre.
struct ClipRun {
    std::vector<std::int64_t> times;
    std::vector<std::uint8_t> firstCentre;
    int sounds = 0;
    MfMediaReader::Item last = MfMediaReader::Item::error;
};

ClipRun readToEnd(MfMediaReader &reader)
{
    ClipRun run;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    const auto target = [&](int w, int h, int *stride) {
        width = w;
        pixels.assign(std::size_t(w) * std::size_t(h) * 4, 0);
        *stride = w * 4;
        return pixels.data();
    };
    for (int i = 0; i < 2000; ++i) {
        std::int64_t time = 0;
        MfMediaReader::Sound sound;
        std::string error;
        run.last = reader.next(target, &time, &sound, &error);
        if (run.last == MfMediaReader::Item::picture) {
            run.times.push_back(time);
            if (run.times.size() == 1) {
                const std::size_t centre = (std::size_t(reader.height() / 2) * std::size_t(width) + width / 2) * 4;
                run.firstCentre.assign(pixels.begin() + std::ptrdiff_t(centre), pixels.begin() + std::ptrdiff_t(centre) + 4);
            }
        } else if (run.last == MfMediaReader::Item::sound) {
            ++run.sounds;
        } else {
            break;
        }
    }
    return run;
}

TEST(MfMediaReader, TheClipGivesItsPicturesInOrderEndsAndStartsAgain)
{
    MfMediaReader reader;
    ASSERT_EQ(reader.open(TAVLEN_WIN_TEST_CLIP, true), "");
    EXPECT_EQ(reader.width(), 320);
    EXPECT_EQ(reader.height(), 180);
    EXPECT_NEAR(double(reader.durationUs()), 1e6, 1e5);
    const ClipRun first = readToEnd(reader);
    EXPECT_EQ(first.last, MfMediaReader::Item::end);
    ASSERT_GE(first.times.size(), 20u);
    for (std::size_t i = 1; i < first.times.size(); ++i)
        EXPECT_GT(first.times[i], first.times[i - 1]) << i;
    EXPECT_LT(first.times.back(), 1'100'000);
    if (reader.hasSound()) {
        EXPECT_GT(first.sounds, 0);
    }

    ASSERT_EQ(reader.rewind(), "");
    const ClipRun second = readToEnd(reader);
    EXPECT_EQ(second.last, MfMediaReader::Item::end);
    EXPECT_EQ(second.times.size(), first.times.size());
    ASSERT_FALSE(second.times.empty());
    EXPECT_EQ(second.times.front(), first.times.front());
    EXPECT_EQ(second.firstCentre, first.firstCentre);
}

TEST(MfMediaReader, WhatIsNotAVideoDoesNotOpen)
{
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring text = std::wstring(folder) + L"tavlen_not_a_video.mp4";
    {
        std::ofstream out(std::filesystem::path(text), std::ios::binary);
        out << "not a video at all\n";
    }
    struct Case {
        const char *name;
        std::wstring path;
    };
    for (const Case &c : {Case{"text", text}, Case{"missing", std::wstring(folder) + L"tavlen_missing.mp4"}}) {
        SCOPED_TRACE(c.name);
        MfMediaReader reader;
        EXPECT_NE(reader.open(c.path, true), "");
        std::int64_t time = 0;
        MfMediaReader::Sound sound;
        std::string error;
        EXPECT_EQ(reader.next({}, &time, &sound, &error), MfMediaReader::Item::error);
    }
    DeleteFileW(text.c_str());
}

}  // namespace

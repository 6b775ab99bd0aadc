// Every sound the engine can ask for exists, decodes, lasts as long as its kind
// should and is not silent; the white-noise loops start and end near zero so
// that their join does not click.
#include "common/test_support.h"
#include "platform/assets.h"
#include "utils/player_manager.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Decoded {
    QString error;
    int rate = 0;
    std::vector<float> samples;  // the first channel
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
    double rms() const
    {
        double sum = 0;
        for (float v : samples)
            sum += double(v) * v;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }
    double peak(std::size_t from, std::size_t to) const
    {
        double p = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            p = std::max(p, double(std::fabs(samples[i])));
        return p;
    }
};

// One attempt. Qt 6.4's FFmpeg decoder now and then stops delivering buffers
// partway through a file without an error; an attempt that makes no progress
// for a few seconds is given up and reported as stalled.
Decoded decodeOnce(const QString &file, bool *stalled)
{
    Decoded d;
    QAudioDecoder decoder;
    bool finished = false;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        const QAudioFormat format = buffer.format();
        d.rate = format.sampleRate();
        const auto *data = buffer.constData<char>();
        const int frameBytes = format.bytesPerFrame();
        for (qsizetype f = 0; f < buffer.frameCount(); ++f)
            d.samples.push_back(format.normalizedSampleValue(data + f * frameBytes));
        sinceProgress.restart();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { finished = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&](QAudioDecoder::Error) {
        d.error = decoder.errorString().isEmpty() ? QStringLiteral("decode error") : decoder.errorString();
        finished = true;
    });
    decoder.setSource(QUrl::fromLocalFile(file));
    decoder.start();
    *stalled = false;
    if (!TestSupport::waitFor([&] { return finished || sinceProgress.elapsed() > 5000; }, 60000) || !finished) {
        *stalled = true;
        decoder.stop();
        d.error = QStringLiteral("decoding did not finish");
    }
    return d;
}

// A stalled attempt is the decoder's, not the file's: try again with a fresh
// decoder. A file that really does not decode fails every attempt.
Decoded decode(const QString &file)
{
    Decoded d;
    for (int attempt = 0; attempt < 4; ++attempt) {
        bool stalled = false;
        d = decodeOnce(file, &stalled);
        if (!stalled)
            return d;
        std::fprintf(stderr, "decoding %s stalled; trying again\n", qPrintable(file));
    }
    return d;
}

struct Kind {
    const char *name;
    double minSeconds;
    double maxSeconds;
    QStringList keys;
};

std::vector<Kind> kinds()
{
    Kind ticks{"tick", 0.01, 1.0, {}};
    for (int i = 0; i < 12; ++i)
        ticks.keys << PlayerManager::bimSoundPath(i);
    Kind chime{"chime", 1.0, 6.0, {PlayerManager::chimePath()}};
    Kind hours{"spoken hour", 0.5, 6.0, {}};
    for (auto g : {VoiceGender::female, VoiceGender::male})
        for (auto l : {VoiceLanguage::mandarin, VoiceLanguage::cantonese, VoiceLanguage::english})
            for (int h = 0; h < 24; ++h)
                hours.keys << PlayerManager::spokenHourPath(g, l, h);
    Kind noise{"white noise", 8.0, 20.5, {}};
    for (int t = 1; t <= 12; ++t)
        noise.keys << *PlayerManager::getWhiteNoiseAudioPath(t);
    return {ticks, chime, hours, noise};
}

TEST(SoundAssets, EverySoundDecodesWithItsLengthAndIsNotSilent)
{
    int checked = 0;
    for (const Kind &kind : kinds()) {
        for (const QString &key : kind.keys) {
            SCOPED_TRACE(key.toStdString());
            const QString file = Assets::path(key);
            ASSERT_TRUE(QFileInfo(file).isFile());
            const Decoded d = decode(file);
            ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
            EXPECT_GE(d.seconds(), kind.minSeconds) << kind.name;
            EXPECT_LE(d.seconds(), kind.maxSeconds) << kind.name;
            EXPECT_GT(d.rms(), 0.01) << kind.name << " is (nearly) silent";
            EXPECT_LE(d.peak(0, d.samples.size()), 1.0);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12 + 1 + 144 + 12);
}

TEST(SoundAssets, WhiteNoiseLoopsJoinWithoutAClick)
{
    for (int t = 1; t <= 12; ++t) {
        const QString key = *PlayerManager::getWhiteNoiseAudioPath(t);
        SCOPED_TRACE(key.toStdString());
        const Decoded d = decode(Assets::path(key));
        ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        ASSERT_GT(d.samples.size(), 1000u);
        // The sound starts and ends by fading from and to zero, so the end of one
        // pass meets the start of the next (with whatever padding the codec and
        // the player leave between them) without a jump: the first and last 5 ms
        // of sound (past the codec's silent padding) stay far below the file's
        // peak, where a hard edge would reach most of it at once.
        const std::size_t ms = std::size_t(d.rate / 1000);
        std::size_t first = 0, last = d.samples.size();
        // The codec's padding may carry faint pre-echo; sound starts above it.
        while (first < last && std::fabs(d.samples[first]) < 0.015f)
            ++first;
        while (last > first && std::fabs(d.samples[last - 1]) < 0.015f)
            --last;
        ASSERT_GT(last - first, std::size_t(d.rate));
        const double peak = d.peak(0, d.samples.size());
        const double edge = std::max(d.peak(first, first + 5 * ms), d.peak(last - 5 * ms, last));
        EXPECT_LT(edge, 0.3 * peak);
    }
}

TEST(SoundAssets, TheSoundsStaySmall)
{
    qint64 bytes = 0;
    QDirIterator it(Assets::path("sounds"), {"*.mp3"}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
        ++files;
    }
    EXPECT_EQ(files, 169);
    EXPECT_LT(bytes, 4 * 1024 * 1024);
}

}  // namespace

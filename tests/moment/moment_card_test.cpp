// Moment cards: the status line, the date line, and the thumbnails of file
// videos (made once per unchanged file, kept under exact names of our own).
#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_timers.h"
#include "generated/intl/s.h"
#include "moment/countdown_moment_card.h"
#include "moment/moment_template_backdrop.h"
#include "moment/video_thumbnailer.h"
#include "platform/folders.h"
#include "settings/settings_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0, 0));
qint64 micros(const QDateTime &t) { return t.toMSecsSinceEpoch() * 1000; }

class MomentCardTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        clock = std::make_unique<FakeClock>(kNow);
        timers = FakeTimers::install();
        S::load(intl::LocaleCode::fromName(QStringLiteral("en")));
        // A thumbnail facility that writes a small picture and counts its calls.
        VideoThumbnailer::setFacility([this](const QString &source, const QString &target, QObject *,
                                             std::function<void(bool)> done) {
            made << source;
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::red);
            done(!failMaking && image.save(target, "JPEG", 90));
        });
    }
    void TearDown() override
    {
        VideoThumbnailer::setFacility({});
        IsolatedTest::TearDown();
        clock.reset();
    }
    QString videoFile(const QString &name, const QByteArray &bytes = "video")
    {
        const QString path = tempDir() + '/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static CountdownMoment oneOff(const QDateTime &at)
    {
        CountdownMoment m;
        m.id = QStringLiteral("m1");
        m.title = QStringLiteral("Trip");
        m.targetDateTime = micros(at);
        return m;
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    QStringList made;
    bool failMaking = false;
};

}  // namespace

TEST_F(MomentCardTest, StatusLineTable)
{
    struct Case {
        const char *what;
        std::function<void(CountdownMoment &)> edit;
        QString text;
        quint32 colour;
    };
    const auto at = [](qint64 seconds) {
        return [seconds](CountdownMoment &m) { m.targetDateTime = micros(kNow) + seconds * 1'000'000; };
    };
    const std::vector<Case> cases{
        {"59:59 ahead", at(3599), "59:59", 0xFFFFFFFF},
        {"one hour ahead", at(3600), "01:00:00", 0xFFFFFFFF},
        {"a day ahead", at(86400), "1 day", 0xFFFFFFFF},
        {"three days ahead", at(3 * 86400 + 5), "3 days", 0xFFFFFFFF},
        {"past", at(-10), "Expired", 0xFFE57373},
        {"disabled", [&](CountdownMoment &m) { at(600)(m); m.enabled = false; }, "Disabled", 0xFFFFFFFF},
        {"yearly, this year's instance just passed: next year's",
         [](CountdownMoment &m) {
             m.targetDateTime.reset();
             m.recurrence = CountdownRecurrence{6, 1, 11, 59, 56};
         },
         "364 days", 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        CountdownMoment m = oneOff(kNow);
        c.edit(m);
        const auto status = CountdownMomentCard::statusAt(m, micros(kNow));
        EXPECT_EQ(status.text, c.text) << c.what;
        EXPECT_EQ(status.colour.rgba(), c.colour) << c.what;
    }
    // A preview card has no status line.
    CountdownMomentCard preview(oneOff(kNow.addSecs(60)), 300, true, {}, {}, {});
    EXPECT_TRUE(preview.status().text.isEmpty());
}

TEST_F(MomentCardTest, PreviewDateAndTemplateLayers)
{
    CountdownMoment m = oneOff(QDateTime(QDate(2026, 9, 30), QTime(8, 0)));
    m.templateId = QStringLiteral("wedding");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    CountdownMomentCard preview(m, 360, true, {}, {}, {});
    EXPECT_EQ(preview.dateText(), QStringLiteral("Wed, Sep 30"));
    CountdownMoment later = m;
    later.targetDateTime = micros(QDateTime(QDate(2026, 10, 1), QTime(8, 0)));
    preview.setMoment(later);
    EXPECT_EQ(preview.dateText(), QStringLiteral("Thu, Oct 1")) << "a new time, a new date";
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_NE(preview.dateText(), QStringLiteral("Thu, Oct 1")) << "another locale, another form";
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    preview.setMoment(m);
    ASSERT_TRUE(preview.findChild<QWidget *>(CountdownMomentCard::kPreviewDateKey));
    auto *backdrop = preview.findChild<MomentTemplateBackdrop *>();
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(backdrop->animate()) << "the preview's backdrop moves";
    EXPECT_EQ(preview.size(), QSize(360, 120));
    CountdownMomentCard card(m, 360, false, {}, {}, {});
    EXPECT_FALSE(card.findChild<MomentTemplateBackdrop *>()->animate());
    EXPECT_EQ(card.size(), QSize(360, 180));
    // A basic moment has no backdrop.
    m.templateId = QStringLiteral("basic");
    card.setMoment(m);
    EXPECT_FALSE(card.findChild<MomentTemplateBackdrop *>());
}

TEST_F(MomentCardTest, TheClockRowShrinksSoThatTheWholeColumnFits)
{
    // Preview: title 19.6, date and slogan 15.4 each, gaps 6 + 6; list: title
    // 16.8, status 15.4, gaps 4 + 4.
    struct Case {
        const char *name;
        double h;
        bool preview, date, clock, slogan;
        double rowHeight;
    } cases[] = {
        {"the edit page's preview, everything shown", 138, true, true, true, true, 138 - 62.4},
        {"a wide preview has room", 500.0 / 3, true, true, true, true, 100},
        {"no clock: no row", 138, true, true, false, true, 0},
        {"a list card keeps its tiles", 124, false, false, true, false, 40},
        {"a too small card draws no row", 50, true, true, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CountdownMomentCard::Column col =
            CountdownMomentCard::columnLayout(c.h, c.preview, c.date, c.clock, c.slogan);
        EXPECT_NEAR(col.rowHeight, c.rowHeight, 1e-9);
        EXPECT_GE(col.top, 0);
        if (c.rowHeight > 0)
            EXPECT_LE(col.top + col.height, c.h + 1e-9) << "the slogan stays inside";
    }
}

TEST_F(MomentCardTest, ThumbnailsAreMadeOncePerUnchangedVideoAndKeptOnATitleChange)
{
    const QString path = videoFile("clip.mp4");
    CountdownMoment m = oneOff(kNow.addDays(2));
    m.videoPath = path;
    CountdownMomentCard card(m, 300, false, {}, {}, {});
    ASSERT_TRUE(card.thumbnailPath());
    EXPECT_EQ(*card.thumbnailPath(), VideoThumbnailer::fileFor(path));
    EXPECT_TRUE(card.thumbnailPath()->startsWith(VideoThumbnailer::folder() + '/'));
    EXPECT_FALSE(card.thumbnailPath()->contains(m.id)) << "named from the video, not the stored id";
    EXPECT_EQ(made.size(), 1);

    m.title = QStringLiteral("Renamed");
    card.setMoment(m);
    EXPECT_EQ(made.size(), 1) << "a title change keeps the thumbnail";
    CountdownMomentCard second(m, 300, false, {}, {}, {});
    EXPECT_EQ(made.size(), 1) << "an unchanged video reuses its thumbnail";

    videoFile("clip.mp4", "a longer video");  // the file changed
    CountdownMomentCard third(m, 300, false, {}, {}, {});
    EXPECT_EQ(made.size(), 2);

    m.videoPath = videoFile("other.mp4");
    card.setMoment(m);
    EXPECT_EQ(made.size(), 3) << "another video, another thumbnail";
    EXPECT_NE(*card.thumbnailPath(), VideoThumbnailer::fileFor(path));
}

TEST_F(MomentCardTest, MissingOrUnreadableVideosLeaveTheGradientAndOnlyOurFilesAreTouched)
{
    // Files that are not ours, in the shared temporary folder and in ours.
    QDir().mkpath(VideoThumbnailer::folder());
    const QStringList foreign{Folders::temp() + "/thumb_m1_1700000000000.jpg", Folders::temp() + "/thumb_m1_x.jpg",
                              VideoThumbnailer::folder() + "/notes.txt"};
    for (const QString &f : foreign) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CountdownMoment m = oneOff(kNow.addDays(2));
    m.videoPath = tempDir() + "/missing.mp4";
    CountdownMomentCard missing(m, 300, false, {}, {}, {});
    EXPECT_FALSE(missing.thumbnailPath());
    EXPECT_TRUE(made.isEmpty());

    failMaking = true;
    m.videoPath = videoFile("broken.mp4");
    CountdownMomentCard broken(m, 300, false, {}, {}, {});
    EXPECT_FALSE(broken.thumbnailPath());
    failMaking = false;
    videoFile("broken.mp4", "fixed now");
    CountdownMomentCard fixed(m, 300, false, {}, {}, {});
    EXPECT_TRUE(fixed.thumbnailPath());
    for (const QString &f : foreign)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

TEST_F(MomentCardTest, TapLongPressAndTheEnabledBadge)
{
    QStringList calls;
    CountdownMomentCard card(oneOff(kNow.addDays(2)), 300, false, [&] { calls << "tap"; },
                             [&] { calls << "long"; }, [&] { calls << "toggle"; });
    card.show();
    auto click = [&](QPoint at, int holdMs) {
        QMouseEvent press(QEvent::MouseButtonPress, at, card.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &press);
        timers->advance(holdMs);
        QMouseEvent release(QEvent::MouseButtonRelease, at, card.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&card, &release);
    };
    click(QPoint(150, 75), 100);
    click(QPoint(150, 75), CountdownMomentCard::kLongPressMs);
    click(QPoint(300 - 18, 18), 100);
    EXPECT_EQ(calls, (QStringList{"tap", "long", "toggle"}));
}

// The type badge (repeat or event icon, then "Yearly" or "Single") stands at
// the card's leading bottom corner, its icon outermost: at the right in Arabic.
TEST_F(MomentCardTest, TheTypeBadgeStartsAtTheLeadingCorner)
{
    struct Case {
        bool yearly;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {{true, Qt::LeftToRight}, {true, Qt::RightToLeft}, {false, Qt::RightToLeft}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.yearly) + (c.direction == Qt::RightToLeft ? " right to left" : ""));
        CountdownMoment m = oneOff(kNow.addDays(2));
        m.templateId = QStringLiteral("birthday");
        if (c.yearly)
            m.targetDateTime.reset();
        CountdownMomentCard card(m, 300, false, {}, {}, {});
        card.setLayoutDirection(c.direction);
        card.show();
        QCoreApplication::processEvents();
        const QImage image = card.grab().toImage();
        const int ratio = std::max(1, int(image.devicePixelRatio()));
        // The badge's white: the strip 6 to 20 px above the bottom edge.
        QRect ink;
        for (int y = (card.height() - 20) * ratio; y < (card.height() - 6) * ratio; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() > 235 && p.green() > 235 && p.blue() > 235)
                    ink |= QRect(x / ratio, y / ratio, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty());
        if (c.direction == Qt::RightToLeft) {
            EXPECT_GT(ink.right(), card.width() - 24) << "the icon at the right edge";
            EXPECT_GT(ink.left(), card.width() / 2);
        } else {
            EXPECT_LT(ink.left(), 24) << "the icon at the left edge";
            EXPECT_LT(ink.right(), card.width() / 2);
        }
    }
}

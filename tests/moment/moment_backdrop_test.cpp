// The template backdrop's two animations: when they run, when a replacement
// restarts the celebration, and the still frame under "no animations".
#include "common/test_support.h"
#include "fakes/manual_animation_driver.h"
#include "moment/moment_atmosphere_painter.h"
#include "moment/moment_ceremony_content.h"
#include "moment/moment_template_backdrop.h"
#include "platform/motion_preference.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class MomentBackdropTest : public TestSupport::IsolatedTest {
protected:
    std::unique_ptr<MomentTemplateBackdrop> make(bool animate, bool celebrate, int seconds = 15,
                                                 const QString &id = QStringLiteral("birthday"))
    {
        auto b = std::make_unique<MomentTemplateBackdrop>(id, animate, celebrate, seconds, nullptr);
        b->resize(400, 240);
        return b;
    }
    QWidget *celebrationLayer(MomentTemplateBackdrop &b)
    {
        return b.findChild<QWidget *>(MomentTemplateBackdrop::kCelebrationKey);
    }
    ManualAnimationDriver driver;
};

}  // namespace

TEST_F(MomentBackdropTest, ControllersFollowAnimateCelebrateAndTheNoAnimationsSetting)
{
    struct Case {
        bool animationsOff, animate, celebrate;
        bool ambient, celebration;
    };
    for (const Case c : {Case{false, false, false, false, false}, Case{false, true, false, true, false},
                         Case{false, false, true, false, true}, Case{false, true, true, true, true},
                         Case{true, true, true, false, false}}) {
        MotionPreference::setOverride(c.animationsOff);
        auto b = make(c.animate, c.celebrate);
        EXPECT_EQ(b->hasAmbientController(), c.ambient);
        EXPECT_EQ(b->hasCelebrationController(), c.celebration);
        driver.advanceMs(2000);
        // Without an animation the still frame: phase 0.18, no celebration.
        if (!c.ambient)
            EXPECT_DOUBLE_EQ(b->ambientValue(), 0.18);
        else
            EXPECT_NE(b->ambientValue(), 0.18);
        EXPECT_EQ(b->celebrationValue() < 1.0, c.celebration);
        EXPECT_EQ(!celebrationLayer(*b)->isHidden(), c.celebration);
    }
}

TEST_F(MomentBackdropTest, TheCelebrationEndsOnceAndLeavesTheStack)
{
    auto b = make(false, true, 2);
    driver.advanceMs(1000);
    EXPECT_NEAR(b->celebrationValue(), 0.5, 0.02);
    driver.advanceMs(1100);
    EXPECT_DOUBLE_EQ(b->celebrationValue(), 1.0);
    EXPECT_TRUE(celebrationLayer(*b)->isHidden());
    EXPECT_TRUE(b->hasCelebrationController()) << "kept, not repeated";
    driver.advanceMs(3000);
    EXPECT_DOUBLE_EQ(b->celebrationValue(), 1.0);
}

TEST_F(MomentBackdropTest, ReplacementRestartsTheCelebrationOnlyForItsOwnValues)
{
    struct Case {
        const char *what;
        QString id;
        bool celebrate;
        int seconds;
        bool restarts;
    };
    const QString birthday = QStringLiteral("birthday");
    for (const Case &c : {Case{"only the child", birthday, true, 10, false},
                          Case{"another template", QStringLiteral("exam"), true, 10, true},
                          Case{"another length", birthday, true, 20, true}}) {
        SCOPED_TRACE(c.what);
        auto b = make(true, true, 10);
        driver.advanceMs(5000);
        ASSERT_NEAR(b->celebrationValue(), 0.5, 0.02);
        auto *child = new QLabel(QStringLiteral("child"));
        b->setParameters(c.id, true, c.celebrate, c.seconds, child);
        EXPECT_EQ(b->child(), child);
        driver.advanceMs(100);
        if (c.restarts)
            EXPECT_NEAR(b->celebrationValue(), 100.0 / (c.seconds * 1000), 0.01);
        else
            EXPECT_NEAR(b->celebrationValue(), 0.51, 0.02);
    }
    // celebrate off drops the celebration; on again starts it from 0.
    auto b = make(true, true, 10);
    driver.advanceMs(5000);
    b->setParameters(QStringLiteral("birthday"), true, false, 10, nullptr);
    EXPECT_FALSE(b->hasCelebrationController());
    b->setParameters(QStringLiteral("birthday"), true, true, 10, nullptr);
    driver.advanceMs(100);
    EXPECT_NEAR(b->celebrationValue(), 0.01, 0.01);
}

TEST_F(MomentBackdropTest, TurningAnimationsOffAndOnStartsTheCelebrationAgain)
{
    auto b = make(true, true, 10);
    driver.advanceMs(4000);
    MotionPreference::setOverride(true);
    EXPECT_FALSE(b->hasAmbientController());
    EXPECT_FALSE(b->hasCelebrationController());
    EXPECT_DOUBLE_EQ(b->ambientValue(), 0.18);
    EXPECT_DOUBLE_EQ(b->celebrationValue(), 1.0);
    MotionPreference::setOverride(false);
    driver.advanceMs(100);
    EXPECT_NEAR(b->celebrationValue(), 0.01, 0.01);
}

TEST_F(MomentBackdropTest, ALengthOfZeroOrLessCountsAsOneSecond)
{
    for (const int seconds : {0, -5}) {
        auto b = make(false, true, seconds);
        driver.advanceMs(500);
        EXPECT_NEAR(b->celebrationValue(), 0.5, 0.02) << seconds;
        driver.advanceMs(600);
        EXPECT_DOUBLE_EQ(b->celebrationValue(), 1.0);
    }
}

TEST_F(MomentBackdropTest, CeremonyShowsTheTitleAndTheSloganOnlyWhenShown)
{
    CountdownMoment m;
    m.id = QStringLiteral("m1");
    m.title = QStringLiteral("Ada's birthday");
    m.templateId = QStringLiteral("birthday");
    m.setSloganMode(MomentSloganMode::custom);
    m.slogan = QStringLiteral("Many happy returns");
    MomentCeremonyContent shown(m);
    EXPECT_EQ(shown.title(), m.title);
    EXPECT_EQ(shown.slogan(), m.slogan);
    EXPECT_EQ(shown.titleRow()->objectName(), MomentCeremonyContent::kTitleKey);
    m.setSloganMode(MomentSloganMode::hidden);
    EXPECT_TRUE(MomentCeremonyContent(m).slogan().isEmpty());
}

namespace {

// Where the accent-coloured pixels of an image lie, as the mean x (or -1).
double accentCentre(const QImage &image, QColor accent)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - accent.red()) < 8 && std::abs(c.green() - accent.green()) < 8 &&
                std::abs(c.blue() - accent.blue()) < 8) {
                sum += x;
                ++n;
            }
        }
    return n ? sum / n : -1;
}

// Right to left, the title row leads with its icon on the right, and only the
// aeroplane turns round (it takes off the other way); other icons stay.
TEST_F(MomentBackdropTest, RightToLeftPutsTheIconOnTheRightAndTurnsOnlyTheAeroplane)
{
    for (const char *id : {"travel", "birthday"}) {
        SCOPED_TRACE(id);
        const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(QString::fromLatin1(id));
        const auto icon = [&](Qt::LayoutDirection direction) {
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            d.paintIcon(p, QRectF(4, 4, 32, 32), 32, Qt::white, direction);
            return image;
        };
        const QImage ltr = icon(Qt::LeftToRight);
        EXPECT_NE(ltr, ltr.mirrored(true, false)) << "the glyph is not symmetric";
        // A turned glyph is drawn as a path, so edges differ a little: compare
        // how far the right-to-left icon is from each form.
        const auto distance = [](const QImage &a, const QImage &b) {
            double sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
            return sum;
        };
        const QImage rtl = icon(Qt::RightToLeft);
        const double toMirrored = distance(rtl, ltr.mirrored(true, false)), toSame = distance(rtl, ltr);
        if (d.mirrorIconInRightToLeft)
            EXPECT_LT(toMirrored * 4, toSame);
        else
            EXPECT_EQ(toSame, 0);
        EXPECT_EQ(d.mirrorIconInRightToLeft, QByteArray(id) == "travel");

        CountdownMoment m;
        m.id = QStringLiteral("m1");
        m.title = QStringLiteral("Lisboa");
        m.templateId = QString::fromLatin1(id);
        MomentCeremonyContent content(m);
        content.resize(400, 200);
        const QColor accent = QColor::fromRgba(d.accentColor);
        content.setLayoutDirection(Qt::LeftToRight);
        const double left = accentCentre(content.titleRow()->grab().toImage(), accent);
        content.setLayoutDirection(Qt::RightToLeft);
        const double right = accentCentre(content.titleRow()->grab().toImage(), accent);
        ASSERT_GE(left, 0);
        EXPECT_LT(left, content.titleRow()->width() / 2.0);
        EXPECT_GT(right, content.titleRow()->width() / 2.0);
    }
}

}  // namespace

namespace {

// The atmosphere drawn the plain way: the gradient, then the glows and the
// particles at their exact places.
QImage plainAtmosphere(const QString &id, double phase, QSize size)
{
    const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(id);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(QPointF(0, 0), QPointF(size.width(), size.height()));
    g.setColorAt(0.0, QColor::fromRgba(d.gradient[0]));
    g.setColorAt(0.52, QColor::fromRgba(d.gradient[1]));
    g.setColorAt(1.0, QColor::fromRgba(d.gradient[2]));
    p.fillRect(image.rect(), g);
    _MomentAtmospherePainter(d, phase).paint(p, QSizeF(size));
    return image;
}

int largestChannelDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                             std::abs(qBlue(u) - qBlue(v))});
        }
    return most;
}

}  // namespace

TEST_F(MomentBackdropTest, TheCachedBackgroundFollowsTheGlowsAndTheTemplate)
{
    auto b = make(true, false);
    const auto frame = [&] {
        QImage image(b->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        b->paintUnder(p, image.rect());
        return image;
    };
    // Along the loop the cached picture stays within a shade of the plain
    // drawing (the glows are placed to the nearest two pixels).
    for (int step = 0; step < 4; ++step) {
        const QImage cached = frame();
        EXPECT_LE(largestChannelDifference(cached, plainAtmosphere(b->templateId(), b->ambientValue(), b->size())), 2)
            << "at phase " << b->ambientValue();
        driver.advanceMs(2500);
    }
    // Another template, then another size, are drawn afresh.
    b->setParameters(QStringLiteral("exam"), true, false, 15, nullptr);
    EXPECT_LE(largestChannelDifference(frame(), plainAtmosphere(QStringLiteral("exam"), b->ambientValue(), b->size())), 2);
    b->resize(300, 200);
    EXPECT_LE(largestChannelDifference(frame(), plainAtmosphere(QStringLiteral("exam"), b->ambientValue(), b->size())), 2);
}

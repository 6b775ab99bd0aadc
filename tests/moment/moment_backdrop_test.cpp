// The template backdrop's two animations: when they run, when a replacement
// restarts the celebration, and the still frame under "no animations".
#include "common/test_support.h"
#include "fakes/manual_animation_driver.h"
#include "moment/moment_ceremony_content.h"
#include "moment/moment_template_backdrop.h"
#include "platform/motion_preference.h"

#include <QLabel>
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

#include "common/test_support.h"
#include "fakes/fake_battery.h"
#include "fakes/fake_timers.h"
#include "flip_clock/battery_status_widget.h"
#include "platform/battery_status.h"
#include "platform/linux/linux_battery.h"
#include "settings/settings_manager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using platform::BatteryState;
using platform::BatteryStatus;

namespace {

constexpr quint32 kOutline = 0xFFD7DFEAu;

TEST(BatteryGaugeRules, FillColourByLevelAndCharging)
{
    struct Case {
        int level;
        bool charging;
        quint32 colour;
        double fraction;
    } cases[] = {
        {0, false, BatteryGauge::lowColor, 0.0},
        {20, false, BatteryGauge::lowColor, 0.2},
        {21, false, kOutline, 0.21},
        {100, false, kOutline, 1.0},
        {5, true, BatteryGauge::chargingColor, 0.05},
        {-1, false, BatteryGauge::errorColor, 1.0},
        {101, true, BatteryGauge::errorColor, 1.0},
        {255, false, BatteryGauge::errorColor, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(BatteryGauge::fillColor(c.level, c.charging, kOutline), c.colour);
        EXPECT_DOUBLE_EQ(BatteryGauge::fillFraction(c.level), c.fraction);
    }
}

TEST(BatteryReadings, WindowsPowerStatus)
{
    // No system battery is "not present", not a gauge at 255 %.
    auto none = platform::batteryFromWindows(1, 128, 255);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->present);
    EXPECT_FALSE(platform::batteryFromWindows(1, 255, 255));  // unknown: a failed read
    EXPECT_FALSE(platform::batteryFromWindows(0, 1, 255));
    auto charging = platform::batteryFromWindows(1, 8 | 2, 57);
    ASSERT_TRUE(charging);
    EXPECT_TRUE(charging->present);
    EXPECT_EQ(charging->level, 57);
    EXPECT_EQ(charging->state, BatteryState::charging);
    EXPECT_EQ(platform::batteryFromWindows(0, 4, 12)->state, BatteryState::discharging);
    EXPECT_EQ(platform::batteryFromWindows(1, 1, 100)->state, BatteryState::full);
    EXPECT_EQ(platform::batteryFromWindows(1, 1, 80)->state, BatteryState::connectedNotCharging);
}

TEST(BatteryReadings, UPowerDisplayDevice)
{
    EXPECT_FALSE(platform::batteryFromUPower(false, 2, 0, 0).present);  // a desktop
    EXPECT_FALSE(platform::batteryFromUPower(true, 1, 100, 0).present);  // a line-power device
    const BatteryStatus s = platform::batteryFromUPower(true, 2, 66.6, 1);
    EXPECT_TRUE(s.present);
    EXPECT_EQ(s.level, 67);
    EXPECT_EQ(s.state, BatteryState::charging);
    EXPECT_EQ(platform::batteryFromUPower(true, 2, 50, 2).state, BatteryState::discharging);
    EXPECT_EQ(platform::batteryFromUPower(true, 2, 100, 4).state, BatteryState::full);
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(BatteryReadings, SysfsSkipsMainsAndAbsentBatteries)
{
    QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath(QStringLiteral("AC"));
    writeFile(dir.filePath(QStringLiteral("AC/type")), "Mains\n");
    writeFile(dir.filePath(QStringLiteral("AC/online")), "1\n");
    EXPECT_FALSE(platform::LinuxBattery::readSysfs(root.path()).present);  // no battery at all

    dir.mkpath(QStringLiteral("BAT0"));
    writeFile(dir.filePath(QStringLiteral("BAT0/type")), "Battery\n");
    writeFile(dir.filePath(QStringLiteral("BAT0/present")), "0\n");
    EXPECT_FALSE(platform::LinuxBattery::readSysfs(root.path()).present);

    dir.mkpath(QStringLiteral("BAT1"));
    writeFile(dir.filePath(QStringLiteral("BAT1/type")), "Battery\n");
    writeFile(dir.filePath(QStringLiteral("BAT1/capacity")), "42\n");
    writeFile(dir.filePath(QStringLiteral("BAT1/status")), "Not charging\n");
    const BatteryStatus s = platform::LinuxBattery::readSysfs(root.path());
    EXPECT_TRUE(s.present);
    EXPECT_EQ(s.level, 42);
    EXPECT_EQ(s.state, BatteryState::connectedNotCharging);

    // The sysfs-only battery answers at once and cannot watch.
    platform::LinuxBattery battery(root.path());
    std::optional<BatteryStatus> got;
    battery.read([&](std::optional<BatteryStatus> status) { got = status; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->level, 42);
    EXPECT_FALSE(battery.watch([] {}));
}

class BatteryBadgeTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
        battery = FakeBattery::install();
    }
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeBattery> battery;
};

TEST_F(BatteryBadgeTest, NoBatteryShowsNothing)
{
    BatteryStatusWidget badge;
    EXPECT_FALSE(badge.hasBattery());
    EXPECT_EQ(badge.sizeHint(), QSize(0, 0));
    // A battery that appears later (a read every 30 s) shows.
    battery->set(64);
    timers->advance(BatteryStatusWidget::levelPollMs);
    EXPECT_TRUE(badge.hasBattery());
    EXPECT_EQ(badge.text(), QStringLiteral("64%"));
    EXPECT_GT(badge.sizeHint().width(), 0);
}

TEST_F(BatteryBadgeTest, ReadsAtStartEveryThirtySecondsAndOnStateChange)
{
    battery->set(21);
    BatteryStatusWidget badge;
    EXPECT_EQ(battery->reads, 1);
    EXPECT_EQ(badge.text(), QStringLiteral("21%"));
    EXPECT_EQ(badge.fillColor(), kOutline);

    battery->set(20);
    timers->advance(BatteryStatusWidget::levelPollMs - 1);
    EXPECT_EQ(battery->reads, 1);
    timers->advance(1);
    EXPECT_EQ(battery->reads, 2);
    EXPECT_EQ(badge.fillColor(), BatteryGauge::lowColor);

    // Plugging in: green at once, the level read again.
    battery->status->level = 22;
    battery->changeState(BatteryState::charging);
    EXPECT_EQ(battery->reads, 3);
    EXPECT_TRUE(badge.charging());
    EXPECT_EQ(badge.fillColor(), BatteryGauge::chargingColor);
    EXPECT_EQ(badge.text(), QStringLiteral("22%"));
    battery->changeState(BatteryState::discharging);
    EXPECT_FALSE(badge.charging());
    EXPECT_EQ(badge.fillColor(), kOutline);
}

TEST_F(BatteryBadgeTest, FailedReadsKeepTheLastLevel)
{
    battery->set(55);
    BatteryStatusWidget badge;
    battery->status.reset();  // the platform errs
    timers->advance(BatteryStatusWidget::levelPollMs);
    EXPECT_TRUE(badge.hasBattery());
    EXPECT_EQ(badge.text(), QStringLiteral("55%"));
}

TEST_F(BatteryBadgeTest, WithoutStateNotificationsTheStateIsPolled)
{
    battery->canWatch = false;
    battery->set(50);
    BatteryStatusWidget badge;
    battery->status->state = BatteryState::charging;
    timers->advance(5000);
    EXPECT_TRUE(badge.charging());
}

TEST_F(BatteryBadgeTest, AnswerAfterTheBadgeIsGoneIsDropped)
{
    battery->hold = true;
    battery->set(30);
    auto badge = std::make_unique<BatteryStatusWidget>();
    badge.reset();
    battery->answerPending();  // must not touch the deleted badge
    SUCCEED();
}

}  // namespace

namespace {
// Grabs of the badge in its states (written when TAVLEN_GRAB_DIR names a folder).
TEST_F(BatteryBadgeTest, Grabs)
{
    const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
    QWidget strip;
    strip.setStyleSheet(QStringLiteral("background: #1b1b1b"));
    strip.resize(4 * 130, 40);
    struct State {
        int level;
        BatteryState state;
    } states[] = {{76, BatteryState::discharging}, {15, BatteryState::discharging}, {42, BatteryState::charging},
                  {100, BatteryState::full}};
    int x = 10;
    std::vector<std::unique_ptr<BatteryStatusWidget>> badges;
    for (const State &s : states) {
        battery->set(s.level, s.state);
        auto badge = std::make_unique<BatteryStatusWidget>();
        badge->setParent(&strip);
        badge->setScale(2);
        badge->resize(badge->sizeHint());
        badge->move(x, 4);
        x += 130;
        badges.push_back(std::move(badge));
    }
    strip.show();
    for (const auto &b : badges)
        b->finishAnimations();
    for (const auto &b : badges)
        EXPECT_DOUBLE_EQ(b->displayedFraction(), BatteryGauge::fillFraction(b->batteryLevel()));
    EXPECT_DOUBLE_EQ(badges[2]->boltOpacity(), 1.0);
    if (!dir.isEmpty())
        strip.grab().save(QDir(dir).filePath(QStringLiteral("battery_badges.png")));
    badges.clear();
}
}  // namespace

// The picker's dialog on a real settings store: what OK hands over and
// stores for each type, in order, and where a failed write stops; refusals,
// Cancel, a second OK, the sizes by window and the view's chips and wheels.
#include "picker_fixture.h"

#include "design/app_segmented_control.h"
#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "fakes/manual_animation_driver.h"
#include "generated/intl/localization_scope.h"
#include "utils/future_steps.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPromise>
#include <QTest>

namespace {

class PickerDialogTest : public PickerTest {
protected:
    // Opens the picker; onSubmit records and answers with `answer` (done when empty).
    CountdownDesktopDialog *open()
    {
        closed = showSelectCountdownDialog(window.get(), [this](CountdownType type, int h, int m, int s,
                                                                std::optional<QDateTime> start, double loop,
                                                                bool fullscreen, bool compact) {
            handovers.append({type, h, m, s, start, loop, fullscreen, compact});
            if (answer)
                return answer();
            QPromise<void> done;
            done.start();
            done.finish();
            return done.future();
        });
        settle();
        return window->findChild<CountdownDesktopDialog *>();
    }
    void pick(CountdownDesktopDialog *dialog, CountdownType type)
    {
        dialog->pickerState()->_selectCountdownType(type);
        settle();
    }
    // OK, then the submit step to its end.
    void submit(CountdownDesktopDialog *dialog)
    {
        QPointer<CountdownDesktopDialog> guard(dialog);
        dialog->okButton()->click();
        ASSERT_TRUE(TestSupport::waitFor([&] { return !guard || !guard->submitting(); }));
        settle();
    }
    // A process restart: what reached the file.
    static void reload()
    {
        ASSERT_TRUE(SettingsManager::flush(5000));
        SettingsManager::reset();
        SettingsManager::init(RunMode::settings);
    }

    QFuture<void> closed;
    QList<Handover> handovers;
    std::function<QFuture<void>()> answer;
};

TEST_F(PickerDialogTest, CountdownHandsOverTheWheelsAndStoresSwitchFlagsAndLength)
{
    SettingsManager::_desktopCountdownCompact = true;
    SettingsManager::_desktopCountdownFullscreen = true;
    SettingsManager::_countdownLoopInterval = 2;
    CountdownDesktopDialog *dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->okButton()->text(), "Start Focus");
    pick(dialog, CountdownType::countdown);
    EXPECT_EQ(dialog->okButton()->text(), "Ok");
    dialog->pickerState()->_selectCountdownDuration(3725);
    dialog->pickerState()->setShowSeconds(false);
    submit(dialog);
    ASSERT_EQ(handovers.size(), 1);
    const Handover &h = handovers[0];
    EXPECT_EQ(h.type, CountdownType::countdown);
    EXPECT_EQ((std::tuple{h.hours, h.minutes, h.seconds}), (std::tuple{1, 2, 5}));
    EXPECT_FALSE(h.countupStart);
    EXPECT_EQ(h.loopInterval, 2);
    EXPECT_TRUE(h.compact) << "both flags stored: compact";
    EXPECT_FALSE(h.fullscreen);
    EXPECT_TRUE(closed.isFinished()) << "the dialog closed";
    reload();
    EXPECT_FALSE(SettingsManager::_countdownShowSeconds);
    EXPECT_TRUE(SettingsManager::_desktopCountdownCompact);
    EXPECT_FALSE(SettingsManager::_desktopCountdownFullscreen);
    EXPECT_EQ(SettingsManager::lastManualCountdownDurationSeconds(), 3725);
}

TEST_F(PickerDialogTest, CountUpAndTargetHandOverTheirOwnValuesAndLeaveTheLastLength)
{
    SettingsManager::setLastManualCountdownDurationSeconds(95);
    SettingsManager::_countdownLoopInterval = 0.25;
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countup);
    dialog->pickerState()->_selectDesktopRunMode(DesktopCountdownRunMode::fullscreen);
    submit(dialog);
    ASSERT_EQ(handovers.size(), 1);
    EXPECT_EQ(handovers[0].type, CountdownType::countup);
    EXPECT_EQ(handovers[0].countupStart, SettingsManager::getCurrentDisplayTime());
    EXPECT_EQ(handovers[0].loopInterval, 0.25);
    EXPECT_TRUE(handovers[0].fullscreen);
    EXPECT_FALSE(handovers[0].compact);

    dialog = open();
    pick(dialog, CountdownType::target);
    // The dialog sat open for 90 s: the length runs from the display time at OK.
    clock->advanceMs(90'000);
    submit(dialog);
    ASSERT_EQ(handovers.size(), 2);
    const Handover &t = handovers[1];
    EXPECT_EQ(t.type, CountdownType::countdown);
    const QDateTime at = SettingsManager::getCurrentDisplayTime();
    const QDateTime target(QDate(2026, 12, 17), QTime(11, 30));
    EXPECT_EQ(t.hours * 3600 + t.minutes * 60 + t.seconds, at.secsTo(target));
    EXPECT_EQ(t.loopInterval, 0.25);
    reload();
    EXPECT_EQ(SettingsManager::lastManualCountdownDurationSeconds(), 95) << "a target is no manual length";
    EXPECT_TRUE(SettingsManager::_desktopCountdownFullscreen);
}

TEST_F(PickerDialogTest, AnInvalidTargetShowsTheTipAndWritesNothing)
{
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::target);
    const TargetBounds b = dialog->picker()->bounds();
    dialog->pickerState()->_onTargetWheelsChanged(b.display, b);  // this minute
    submit(dialog);
    EXPECT_TRUE(handovers.isEmpty());
    EXPECT_FALSE(closed.isFinished());
    auto *tip = qobject_cast<IconTip *>(OverlayHost::of(window.get())->top());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Target time must be later than now");
    const OrderedJson stored = readMain();
    EXPECT_FALSE(stored.contains("desktopCountdownFullscreen"));
    EXPECT_FALSE(stored.contains("countdownShowSeconds"));
}

TEST_F(PickerDialogTest, CancelAndTheCloseButtonWriteNothing)
{
    for (const char *button : {"countdown-dialog-cancel", "desktop-dialog-close-button"}) {
        CountdownDesktopDialog *dialog = open();
        pick(dialog, CountdownType::countdown);
        dialog->pickerState()->_selectCountdownDuration(600);
        dialog->pickerState()->setLoopEnabled(true);
        dialog->pickerState()->_selectDesktopRunMode(DesktopCountdownRunMode::fullscreen);
        window->findChild<QAbstractButton *>(button)->click();
        settle();
        EXPECT_TRUE(closed.isFinished()) << button;
    }
    EXPECT_TRUE(handovers.isEmpty());
    reload();
    EXPECT_FALSE(SettingsManager::lastManualCountdownDurationSeconds());
    EXPECT_FALSE(SettingsManager::_desktopCountdownFullscreen);
    EXPECT_EQ(SettingsManager::_countdownLoopInterval, 0);
}

TEST_F(PickerDialogTest, ZeroLengthIsHandedOverButNotRemembered)
{
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countdown);
    dialog->pickerState()->_onTimePickerChanged(dialog->pickerState()->_timePickerGeneration, 0, 0, 0);
    submit(dialog);
    ASSERT_EQ(handovers.size(), 1);
    EXPECT_EQ((std::tuple{handovers[0].hours, handovers[0].minutes, handovers[0].seconds}), (std::tuple{0, 0, 0}));
    reload();
    EXPECT_FALSE(SettingsManager::lastManualCountdownDurationSeconds());
}

TEST_F(PickerDialogTest, AFailedWriteStopsTheStepsWhereItHappens)
{
    struct Case {
        int failing;           // 1 seconds switch, 2 fullscreen, 3 compact, 4 last length
        bool handedOver;
        bool closes;
    } cases[] = {{1, false, false}, {2, false, false}, {3, false, false}, {4, true, true}};
    for (const Case &c : cases) {
        handovers.clear();
        CountdownDesktopDialog *dialog = open();
        pick(dialog, CountdownType::countdown);
        dialog->pickerState()->_selectCountdownDuration(600);
        failWrite(c.failing);
        submit(dialog);
        JsonFileStore::setWriteFault({});
        EXPECT_EQ(handovers.size(), c.handedOver ? 1 : 0) << c.failing;
        EXPECT_EQ(closed.isFinished(), c.closes) << c.failing;
        if (!c.closes) {
            EXPECT_TRUE(dialog->okButton()->isEnabled()) << "OK is back for another try";
            dialog->cancelButton()->click();
            settle();
        }
    }
}

TEST_F(PickerDialogTest, OkIsDisabledUntilTheSubmitEndsAndAFailedStartKeepsTheDialog)
{
    auto pending = std::make_shared<QPromise<void>>();
    answer = [pending] {
        pending->start();
        return pending->future();
    };
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countup);
    dialog->okButton()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return handovers.size() == 1; }));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    dialog->_handleSubmit();
    settle();
    EXPECT_EQ(handovers.size(), 1) << "a second OK starts nothing";
    // Cancel, the close button and Escape wait for OK's steps: the timer may
    // still start, and its settings are being written.
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    dialog->cancelButton()->click();
    OverlayLayer *layer = OverlayLayer::enclosing(dialog);
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->requestClose());
    QTest::keyClick(layer, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(closed.isFinished());
    EXPECT_FALSE(layer->isFinished());
    pending->setException(SettingsWriteError("disk full"));
    pending->finish();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !dialog->submitting(); }));
    settle();
    EXPECT_FALSE(closed.isFinished()) << "the timer did not start: the dialog stays";
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(layer->requestClose());
}

TEST_F(PickerDialogTest, FocusAppliesItsWorkingCopyBeforeTheHandOverAndStoresAllFocusKeys)
{
    CountdownDesktopDialog *dialog = open();
    EXPECT_EQ(dialog->selectedType(), CountdownType::focus);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    CountdownPickerWidget &w = dialog->pickerState()->widget();
    w.focus.focusDurationSeconds = 3000;
    w.focus.lastPresetSeconds = 3000;
    w.focus.loopEnabled = true;  // without automatic breaks: stored off
    w.focus.whiteNoiseKey = 5;
    w._syncFocusDurationToCountdownFields();
    answer = [] {
        EXPECT_EQ(SettingsManager::_focusDurationSeconds, 3000) << "in memory before the hand-over";
        return QFuture<void>(FutureSteps::done());
    };
    submit(dialog);
    ASSERT_EQ(handovers.size(), 1);
    EXPECT_EQ(handovers[0].type, CountdownType::focus);
    EXPECT_EQ((std::tuple{handovers[0].hours, handovers[0].minutes, handovers[0].seconds}), (std::tuple{0, 50, 0}));
    reload();
    EXPECT_EQ(SettingsManager::_focusDurationSeconds, 3000);
    EXPECT_FALSE(SettingsManager::_focusLoopEnabled);
    EXPECT_EQ(SettingsManager::_focusWhiteNoiseKey, 5);
}

TEST_F(PickerDialogTest, TheCardTakesTheTypesSizeAndNeverShrinksBelowItsLeast)
{
    const std::pair<QSize, QSize> cases[] = {{{1920, 1080}, {440, 360}}, {{800, 600}, {440, 360}},
                                             {{400, 300}, {360, 320}}};
    for (const auto &[windowSize, countup] : cases) {
        window->resize(windowSize);
        CountdownDesktopDialog *dialog = open();
        EXPECT_EQ(dialog->size(), QSize(int(_dialogWidth(CountdownType::focus, windowSize.width())),
                                        int(_dialogHeight(CountdownType::focus, windowSize.height()))));
        pick(dialog, CountdownType::countup);
        EXPECT_EQ(dialog->size(), countup) << windowSize.width();
        dialog->cancelButton()->click();
        settle();
    }
}

TEST_F(PickerDialogTest, ChipsAndWheelsFollowTheLength)
{
    SettingsManager::setLastManualCountdownDurationSeconds(95);
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countdown);
    ASSERT_TRUE(find(QStringLiteral("countdown-time-picker-1")));
    auto *lastUsed = find<QAbstractButton>(QStringLiteral("countdown-duration-chip-95"));
    ASSERT_TRUE(lastUsed);
    EXPECT_EQ(lastUsed->text(), QStringLiteral("Last used · 1:35"));
    EXPECT_TRUE(lastUsed->isChecked());
    auto *ten = find<QAbstractButton>(QStringLiteral("countdown-duration-chip-600"));
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->text(), "10 min");
    ten->click();
    settle();
    auto *wheels = find<TimePickerWidget>(QStringLiteral("countdown-time-picker-2"));
    ASSERT_TRUE(wheels) << "a chip makes new wheels";
    EXPECT_FALSE(find(QStringLiteral("countdown-time-picker-1")));
    EXPECT_EQ(wheels->value().minutes, 10);
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("countdown-duration-chip-600"))->isChecked());

    // The options row: loop on shows the selector with its label.
    auto *row = dialog->picker()->optionsRow();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->selector()->isVisible());
    row->loopSwitch()->click();
    settle();
    EXPECT_TRUE(row->selector()->isVisible());
    EXPECT_EQ(dialog->pickerState()->countdownLoopInterval(), 1.0);
    EXPECT_EQ(row->arrangement(), OptionsRowArrangement::oneLine);
    // The run-mode group marks the selected option.
    EXPECT_TRUE(find(QStringLiteral("desktop-run-mode-group")));
    find<QAbstractButton>(QStringLiteral("desktop-run-mode-fullscreen"))->click();
    EXPECT_TRUE(dialog->pickerState()->desktopFullscreen());
}

TEST_F(PickerDialogTest, TheRunModeChangeEasesOverItsTimeAndThenNothingRuns)
{
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countup);
    OverlayLayer::setReducedMotion(false);
    ManualAnimationDriver animations;
    auto *group = find(QStringLiteral("desktop-run-mode-group"));
    ASSERT_TRUE(group);
    auto *current = find<QAbstractButton>(QStringLiteral("desktop-run-mode-currentWindow"));
    auto *full = find<QAbstractButton>(QStringLiteral("desktop-run-mode-fullscreen"));
    ASSERT_TRUE(current && full);
    // How white the option's raised face is at its leading edge: 0 on the
    // group's grey, 1 on the selected option's white.
    const QColor grey = AppTheme::color(0xFFEEF1F5);
    const auto raised = [&](QAbstractButton *option) {
        const QImage image = group->grab().toImage();
        const QPoint at = option->geometry().topLeft() + QPoint(8, option->height() / 2);
        const QColor c = image.pixelColor(at * image.devicePixelRatio());
        return (c.redF() - grey.redF()) / (1.0 - grey.redF());
    };
    const auto running = [&] {
        int n = 0;
        for (QAbstractAnimation *a : group->findChildren<QAbstractAnimation *>())
            n += a->state() == QAbstractAnimation::Running;
        return n;
    };
    EXPECT_NEAR(raised(current), 1, 0.02);
    EXPECT_NEAR(raised(full), 0, 0.02);

    QTest::mouseClick(full, Qt::LeftButton);
    EXPECT_TRUE(dialog->pickerState()->desktopFullscreen()) << "the choice is made at once";
    EXPECT_LT(raised(full), 0.1) << "the new option rises over the change's time";
    EXPECT_GT(raised(current), 0.9);
    animations.advanceMs(80);
    EXPECT_GT(raised(full), 0.3);
    EXPECT_LT(raised(full), 0.98);
    EXPECT_LT(raised(current), 0.7);
    animations.advanceMs(84);
    EXPECT_NEAR(raised(full), 1, 0.02) << "done after 160 ms";
    EXPECT_NEAR(raised(current), 0, 0.02);
    EXPECT_EQ(running(), 0) << "nothing runs once the change has ended";

    // With reduced motion the change is made at once.
    OverlayLayer::setReducedMotion(true);
    QTest::mouseClick(current, Qt::LeftButton);
    EXPECT_NEAR(raised(current), 1, 0.02);
    EXPECT_NEAR(raised(full), 0, 0.02);
    EXPECT_EQ(running(), 0);
}

TEST_F(PickerDialogTest, TheLoopMenuEntriesAreFortyEightPixelsHigh)
{
    CountdownDesktopDialog *dialog = open();
    pick(dialog, CountdownType::countdown);
    CountdownOptionsRow *row = dialog->picker()->optionsRow();
    ASSERT_TRUE(row);
    row->loopSwitch()->click();
    settle();
    row->openIntervalMenu();
    settle();
    auto *menu = row->findChild<QMenu *>(QStringLiteral("countdown-loop-interval-menu"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 11);
    EXPECT_EQ(menu->width(), 148);
    EXPECT_LE(menu->height(), 320) << "at most min(0.45 x 760, 320)";
    for (QAction *action : menu->actions())
        EXPECT_EQ(menu->actionGeometry(action).height(), 48) << action->text().toStdString();
    menu->close();
}

TEST_F(PickerDialogTest, EveryTypeSegmentLiesWhollyInsideTheTypeControlInEitherDirection)
{
    for (const char *name : {"en", "ar_SA", "de_DE"}) {
        SCOPED_TRACE(name);
        intl::wireRoot(window.get(), intl::LocaleCode::fromName(QString::fromLatin1(name)));
        CountdownDesktopDialog *dialog = open();
        ASSERT_TRUE(dialog);
        AppSegmentedControl *types = dialog->picker()->typeControl();
        EXPECT_EQ(types->layoutDirection(), QString::fromLatin1(name).startsWith("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        const QRect shown = types->rect();
        for (int i = 0; i < types->count(); ++i) {
            QAbstractButton *segment = types->segment(i);
            const QRect at(segment->mapTo(types, QPoint(0, 0)), segment->size());
            EXPECT_TRUE(shown.contains(at)) << i << " at " << at.x() << "+" << at.width() << " in " << shown.width();
        }
        if (const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            dialog->grab().save(dir + QStringLiteral("/picker-types-%1.png").arg(QLatin1String(name)));
        }
        dialog->cancelButton()->click();
        settle();
    }
    intl::resetToolkitLocaleForTests();
    S::load(QLocale(QLocale::English));
}

}  // namespace

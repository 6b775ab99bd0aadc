// The clock page's tooltips and keys: the first-run tour through its eight
// cards, the system-screensaver button's install prompt, the QR panel of the
// mobile-app button, and the page's key handler on the desktop and on the TV
// platform. TAVLEN_GRAB_DIR keeps pictures of a tour card and of the prompt.
#include "page_layout_fixture.h"

#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/page_tooltip.h"
#include "flip_clock/screensaver_install_prompt.h"
#include "process/logger.h"
#include "main/role_services.h"
#include "stat/stat_manager.h"
#include "utils/player_manager.h"
#include "utils/toast.h"
#include "welcome_widget/welcome_cards.h"

#include "build_config.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { logLines() << message; }

// In the console lines or in the process log.
bool logged(const QString &part)
{
    for (const QString &line : logLines())
        if (line.contains(part))
            return true;
    QFile log(logFilePath(QString()));
    return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(part);
}

class TooltipTourTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                FlipClockPageServices::instance().reset();
                RoleServices::instance().reset();
                StatManager::overrideLayoutForTests(std::nullopt);
            });
            return true;
        }();
        (void)registered;
        PageLayoutTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 41, 0)));
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
        logLines().clear();
        previousHandler = qInstallMessageHandler(captureLog);
        initLogger();
        // The greeting of a first run is its own test's; these start the tour themselves.
        SettingsManager::_firstRun = false;
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        page.reset();
        resetLogger();
        settle();
        StatManager::overrideLayoutForTests(std::nullopt);
        PageLayoutTest::TearDown();
        clock.reset();
    }
    FlipClockPage *open(QSize size = QSize(1080, 760))
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(size);
        page->show();
        rebuild();
        return page.get();
    }
    void rebuild()
    {
        timers->runDue();
        settle();
    }
    _FlipClockPageState *state() const { return page->state(); }
    ClockControlsLayer *controls() const { return ClockPagePresenter::of(page.get())->controls(); }
    QAbstractButton *button(const QString &key) const { return controls()->button(key); }
    // The tour as the greeting's Continue starts it, up to card 1.
    void startTour()
    {
        state()->_startWelcomeTooltips();
        rebuild();
        timers->advance(260);
        settle();
    }
    // Which tour cards are open, by step.
    QList<int> openCards() const
    {
        QList<int> open;
        for (int step = 1; step <= _FlipClockPageState::kTourSteps; ++step)
            if (state()->_tourTip(step)->isOpen())
                open << step;
        return open;
    }
    WelcomeStepCard *card(int step) const
    {
        return qobject_cast<WelcomeStepCard *>(state()->_tourTip(step)->content());
    }
    void next(int step)
    {
        WelcomeStepCard *c = card(step);
        ASSERT_TRUE(c) << "card " << step << " is open";
        QTest::mouseClick(c->bottom()->button(), Qt::LeftButton);
        rebuild();
    }
    void grab(const QString &name)
    {
        const QString path = grabPath(name);
        if (!path.isEmpty())
            page->grab().save(path);
    }
    // A key event as the window delivers it: to the focused widget, passed on
    // to its parents while nobody takes it. Answers whether it was taken.
    bool key(QEvent::Type type, int k, bool autoRepeat = false)
    {
        QWidget *target = page->focusWidget() ? page->focusWidget() : page.get();
        QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(target, &event);
        const bool taken = event.isAccepted();
        rebuild();
        return taken;
    }
    bool press(int k) { return key(QEvent::KeyPress, k); }
    bool release(int k) { return key(QEvent::KeyRelease, k); }
    std::string focusedKey() const { return page->focusWidget() ? page->focusWidget()->objectName().toStdString() : std::string(); }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeAudioBackend> backend;
    std::unique_ptr<FlipClockPage> page;
    QtMessageHandler previousHandler = nullptr;
};

// ---- the tour ---------------------------------------------------------------

TEST_F(TooltipTourTest, TheTourWalksTheEightCardsInOrderAtTheirButtons)
{
    open();
    state()->_startWelcomeTooltips();
    rebuild();
    EXPECT_TRUE(state()->_welcomeTourActive);
    EXPECT_TRUE(state()->_controlsVisible);
    timers->advance(259);
    EXPECT_TRUE(openCards().isEmpty()) << "card 1 waits 260 ms after the frame";
    timers->advance(1);
    settle();
    ASSERT_EQ(openCards(), QList<int>{1});
    EXPECT_TRUE(dynamic_cast<WelcomeSystemScreenWidget *>(card(1)));
    grab(QStringLiteral("tour_card_1.png"));

    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(openCards(), QList<int>{step});
        EXPECT_EQ(card(step)->bottom()->stepLabel(), QStringLiteral("%1/8").arg(step));
        // The card sits at its button: the tail's tip on the button's edge, its
        // centre over the button, the card inside the page's margins.
        PageTooltip *tip = state()->_tourTip(step)->tooltip();
        QAbstractButton *b = button(_FlipClockPageState::tourButtonKey(step));
        ASSERT_TRUE(b);
        const QRect at(b->mapTo(page.get(), QPoint(0, 0)), b->size());
        const QPoint tail = tip->tailTip();
        EXPECT_GE(tail.x(), at.left());
        EXPECT_LE(tail.x(), at.right());
        EXPECT_EQ(tail.y(), tip->opensBelow() ? at.bottom() + 1 : at.top());
        const QRect cardRect = tip->cardRect().translated(tip->pos());
        EXPECT_GE(cardRect.left(), 8);
        EXPECT_LE(cardRect.right(), page->width() - 8);
        EXPECT_GE(cardRect.top(), 8);
        EXPECT_LE(cardRect.bottom(), page->height() - 8);
        // A tap on the page changes nothing while the tour runs.
        QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 330));
        rebuild();
        EXPECT_TRUE(state()->_controlsVisible);
        if (step == 4)
            grab(QStringLiteral("tour_card_4.png"));
        next(step);
    }
    EXPECT_TRUE(openCards().isEmpty());
    EXPECT_FALSE(state()->_welcomeTourActive);
    // Taps toggle the controls again.
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 330));
    rebuild();
    EXPECT_FALSE(state()->_controlsVisible);
}

TEST_F(TooltipTourTest, TheScreensaverButtonMidTourEndsTheRunButLeavesTheOpenCard)
{
    open();
    startTour();
    next(1);
    next(2);
    ASSERT_EQ(openCards(), QList<int>{3});
    QTest::mouseClick(button(QStringLiteral("system-screensaver")), Qt::LeftButton);
    rebuild();
    EXPECT_FALSE(state()->_welcomeTourActive);
    EXPECT_TRUE(state()->_tourTip(3)->isOpen()) << "card 3 stays";
    // Not set up: the button's own tooltip shows the install prompt, not card 1.
    EXPECT_TRUE(qobject_cast<ScreensaverInstallPrompt *>(state()->_screensaverTip->content()));
    // The cards go on one by one.
    next(3);
    EXPECT_TRUE(state()->_tourTip(4)->isOpen());

    // With the run over, a tap hides the controls: the open tooltips lose
    // their buttons and close, each with a log line.
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 330));
    rebuild();
    EXPECT_FALSE(state()->_controlsVisible);
    EXPECT_TRUE(openCards().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Tooltip of \"action-countdown\" closed: its button is gone")));
    EXPECT_TRUE(logged(QStringLiteral("Tooltip of \"system-screensaver\" closed: its button is gone")));
    EXPECT_EQ(page->findChildren<PageTooltip *>().size(), 0);
}

TEST_F(TooltipTourTest, AnOpenCardFollowsItsButtonThroughARebuildAndACardWithoutOneIsSkipped)
{
    open();
    startTour();
    next(1);
    QPointer<QAbstractButton> before = button(QStringLiteral("desktop-widget"));
    const QPoint tail = state()->_desktopWidgetTip->tooltip()->tailTip();
    // A rebuild makes the rows anew; the card finds the new button by its key.
    state()->markNeedsBuild();
    rebuild();
    EXPECT_FALSE(before);
    ASSERT_TRUE(state()->_desktopWidgetTip->isOpen());
    EXPECT_EQ(state()->_desktopWidgetTip->tooltip()->tailTip(), tail);

    // The moments button is gone: card 2's button skips to card 4.
    delete button(QStringLiteral("action-moments"));
    next(2);
    EXPECT_EQ(openCards(), QList<int>{4});
    EXPECT_TRUE(logged(QStringLiteral("Tour card 3/8 skipped")));
}

TEST_F(TooltipTourTest, TheTourNeedsTheMainWindow)
{
    SettingsManager::_runMode = RunMode::screenSaver;
    open();
    startTour();
    EXPECT_FALSE(state()->_welcomeTourActive);
    EXPECT_TRUE(openCards().isEmpty());
}

// ---- the install prompt -------------------------------------------------------------

TEST_F(TooltipTourTest, TheInstallPromptClosesOrClosesAndShowsTheInstallFolder)
{
    open();
    QAbstractButton *systemScreensaver = button(QStringLiteral("system-screensaver"));
    ASSERT_TRUE(systemScreensaver->isEnabled());
    QTest::mouseClick(systemScreensaver, Qt::LeftButton);
    rebuild();
    auto *prompt = qobject_cast<ScreensaverInstallPrompt *>(state()->_screensaverTip->content());
    ASSERT_TRUE(prompt);
    grab(QStringLiteral("install_prompt.png"));
#ifndef Q_OS_WIN
    // This system takes no screensaver file: the prompt says plainly that
    // the system screensaver can't be set up from here, with no Windows
    // steps and nothing but Close.
    EXPECT_EQ(prompt->message()->text(), S::current().screensaverSetupUnavailable());
    EXPECT_TRUE(prompt->steps().isEmpty());
    EXPECT_EQ(prompt->enterButton(), nullptr);
    EXPECT_FALSE(prompt->message()->text().contains(QStringLiteral("Tavlen.scr")));
    EXPECT_TRUE(prompt->message()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_LE(prompt->width(), ScreensaverInstallPrompt::kMaxWidth);
    const size_t before = processes->starts.size();
    QTest::mouseClick(prompt->closeButton(), Qt::LeftButton);
    rebuild();
    EXPECT_FALSE(state()->_screensaverTip->isOpen());
    EXPECT_EQ(processes->starts.size(), before);
#else
    // Message, the two steps, both selectable; 96 from the left edge.
    EXPECT_EQ(prompt->message()->text(), S::current().screensaverNotInstalled());
    ASSERT_EQ(prompt->steps().size(), 2);
    EXPECT_EQ(prompt->steps().at(0)->text(), S::current().installStep1());
    EXPECT_EQ(prompt->steps().at(1)->text(), S::current().installStep2());
    for (QLabel *label : {prompt->message(), prompt->steps().at(0), prompt->steps().at(1)})
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << label->objectName().toStdString();
    EXPECT_LE(prompt->width(), ScreensaverInstallPrompt::kMaxWidth);
    PageTooltip *tip = state()->_screensaverTip->tooltip();
    EXPECT_GE(tip->cardRect().translated(tip->pos()).left(), 96);
    EXPECT_FALSE(tip->opensBelow()) << "no room under the bottom row";

    // Close: only closes.
    const size_t startsBefore = processes->starts.size();
    QTest::mouseClick(prompt->closeButton(), Qt::LeftButton);
    rebuild();
    EXPECT_FALSE(state()->_screensaverTip->isOpen());
    EXPECT_EQ(processes->starts.size(), startsBefore);
    EXPECT_EQ(AppToast::current(), nullptr);

    // Pressed again, it opens again; Enter closes it, then shows the folder.
    QTest::mouseClick(button(QStringLiteral("system-screensaver")), Qt::LeftButton);
    rebuild();
    prompt = qobject_cast<ScreensaverInstallPrompt *>(state()->_screensaverTip->content());
    ASSERT_TRUE(prompt);
    QTest::mouseClick(prompt->enterButton(), Qt::LeftButton);
    rebuild();
    EXPECT_FALSE(state()->_screensaverTip->isOpen());
    ASSERT_EQ(processes->starts.size(), startsBefore + 1);
    EXPECT_EQ(processes->starts.back().file, "explorer.exe");
#endif
}

TEST_F(TooltipTourTest, InstallStepsAreTheTwoCatalogueTexts)
{
    EXPECT_EQ(_FlipClockPageState::buildScreenSaverInstallSteps(),
              (QStringList{S::current().installStep1(), S::current().installStep2()}));
    S::load(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(_FlipClockPageState::buildScreenSaverInstallSteps().at(0), S::current().installStep1());
    EXPECT_NE(S::current().installStep1(), QStringLiteral("1. Go to the installation directory and locate the Tavlen.scr file"));
}

// ---- the QR panel -------------------------------------------------------------

TEST_F(TooltipTourTest, TheQrPanelOpensOnHoverAndOnALongPress)
{
    open();
    QAbstractButton *phone = button(QStringLiteral("action-mobile-app"));
    ASSERT_TRUE(phone);
    PageTooltipController *qr = controls()->qrTip();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(phone, &enter);
    ASSERT_TRUE(qr->isOpen());
    EXPECT_TRUE(qobject_cast<QrCodePanel *>(qr->content()));
    EXPECT_TRUE(qr->tooltip()->opensBelow());
    EXPECT_EQ(qr->tooltip()->style().tailLength, 16);
    EXPECT_EQ(qr->tooltip()->style().tailWidth, 32);
    EXPECT_GE(qr->content()->width(), QrCodePanel::kPictureSize);
    grab(QStringLiteral("qr_panel.png"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(phone, &leave);
    EXPECT_FALSE(qr->isOpen());

    // A long press: nothing before 500 ms, the panel after; a short press nothing.
    // (Sent straight to the button, so no pointer enters it on the way.)
    auto mouse = [phone](QEvent::Type type) {
        const QPointF at(5, 5);
        QMouseEvent event(type, at, phone->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(phone, &event);
    };
    mouse(QEvent::MouseButtonPress);
    timers->advance(499);
    EXPECT_FALSE(qr->isOpen());
    timers->advance(1);
    EXPECT_TRUE(qr->isOpen());
    mouse(QEvent::MouseButtonRelease);
    QCoreApplication::sendEvent(phone, &leave);
    EXPECT_FALSE(qr->isOpen());
    mouse(QEvent::MouseButtonPress);
    timers->advance(100);
    mouse(QEvent::MouseButtonRelease);
    timers->advance(1000);
    EXPECT_FALSE(qr->isOpen());
    // Pressing the button does nothing else: the controls stay.
    rebuild();
    EXPECT_TRUE(state()->_controlsVisible);
}

TEST_F(TooltipTourTest, TheQrPictureAndItsFallbackReadAsTheProductSite)
{
    const QImage asset = QrCodePanel::qrPicture();
    EXPECT_EQ(asset.size(), QSize(256, 256));
    EXPECT_FALSE(logged(QStringLiteral("QR picture"))) << "the asset is there";

    // A missing and an unreadable file: logged, and a code of the same address.
    const QString missing = tempDir() + QStringLiteral("/none.png");
    const QString broken = tempDir() + QStringLiteral("/broken.png");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG not really");
    f.close();
    QList<QImage> pictures{asset};
    for (const QString &path : {missing, broken}) {
        SCOPED_TRACE(path.toStdString());
        logLines().clear();
        const QImage fallback = QrCodePanel::loadQrPicture(path);
        EXPECT_FALSE(fallback.isNull());
        EXPECT_LE(fallback.width(), 256);
        EXPECT_TRUE(logged(QStringLiteral("QR picture %1 not read").arg(path)));
        pictures << fallback;
    }

    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) is needed";
    for (int i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        // A quiet zone around it, as the panel's white card gives it.
        QImage framed(300, 300, QImage::Format_RGB32);
        framed.fill(Qt::white);
        QPainter(&framed).drawImage(22, 22, pictures.at(i));
        const QString path = tempDir() + QStringLiteral("/qr%1.png").arg(i);
        ASSERT_TRUE(framed.save(path, "PNG"));
        QProcess read;
        read.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        ASSERT_TRUE(read.waitForFinished(20000));
        EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(BuildConfig::productSiteUrl));
    }
}

// ---- keys on the desktop -------------------------------------------------------------

TEST_F(TooltipTourTest, DesktopKeysShowOnReleaseAndGoBackHides)
{
    open();
    page->setFocus();
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 330));
    rebuild();
    ASSERT_FALSE(state()->_controlsVisible);

    EXPECT_FALSE(press(Qt::Key_Down));
    EXPECT_FALSE(state()->_controlsVisible) << "not on the press";
    EXPECT_FALSE(key(QEvent::KeyRelease, Qt::Key_Down, true)) << "an auto-repeat release";
    EXPECT_FALSE(state()->_controlsVisible);
    EXPECT_TRUE(release(Qt::Key_Down));
    EXPECT_TRUE(state()->_controlsVisible);
    EXPECT_TRUE(logged(QStringLiteral("onKeyEvent: Arrow Down")));

    // Shown: Escape does nothing, other keys pass on; Go Back hides and refocuses the page.
    EXPECT_FALSE(release(Qt::Key_Escape));
    EXPECT_FALSE(release(Qt::Key_Up));
    EXPECT_TRUE(state()->_controlsVisible);
    button(QStringLiteral("action-countdown"))->setFocus();
    EXPECT_TRUE(release(Qt::Key_Back));
    EXPECT_FALSE(state()->_controlsVisible);
    EXPECT_EQ(page->focusWidget(), page.get());

    // Hidden: each of the showing keys shows them; Escape, Go Back and letters pass on.
    for (int k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Settings, Qt::Key_Select}) {
        SCOPED_TRACE(k);
        state()->_controlsVisible = false;
        EXPECT_TRUE(release(k));
        EXPECT_TRUE(state()->_controlsVisible);
    }
    state()->_controlsVisible = false;
    for (int k : {Qt::Key_Escape, Qt::Key_Back, Qt::Key_A, Qt::Key_Return}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(release(k));
        EXPECT_FALSE(state()->_controlsVisible);
    }
}

TEST_F(TooltipTourTest, DuringTheTourKeysChangeNothing)
{
    open();
    startTour();
    page->setFocus();
    release(Qt::Key_Back);
    EXPECT_TRUE(state()->_controlsVisible);
    EXPECT_EQ(openCards(), QList<int>{1});
    state()->_controlsVisible = false;
    state()->markNeedsBuild();
    rebuild();
    release(Qt::Key_Down);
    EXPECT_FALSE(state()->_controlsVisible);
}

// ---- keys on the TV platform -----------------------------------------------------------

class TvKeysTest : public TooltipTourTest {
protected:
    void SetUp() override
    {
        TooltipTourTest::SetUp();
        StatManager::Layout tv;
        tv.tv = true;
        StatManager::overrideLayoutForTests(tv);
        // Every station's screen is there, so its button can take the focus.
        ClockPageHooks &hooks = ClockPageHooks::instance();
        hooks.accountWidget = [](QWidget *parent, ClockPageHooks::Closed) {
            return static_cast<QWidget *>(new QPushButton(QStringLiteral("A"), parent));
        };
        auto record = [this](const char *name) {
            return [this, name](QWidget *, ClockPageHooks::Closed closed) {
                opened << QString::fromLatin1(name);
                closed();
            };
        };
        hooks.openMoments = record("moments");
        hooks.openAudioPanel = record("audio");
        hooks.openSkinSettings = record("skin");
        hooks.openBasicSettings = record("settings");
        hooks.toggleCountdownPaused = [this](QWidget *) { opened << QStringLiteral("pause"); };
    }
    void hide()
    {
        state()->_controlsVisible = false;
        state()->markNeedsBuild();
        rebuild();
        page->setFocus();
    }
    QStringList opened;
};

TEST_F(TvKeysTest, ArrowsShowTheControlsAndWalkTheStationsWithWrapAround)
{
    open();
    hide();
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_TRUE(state()->_controlsVisible);
    EXPECT_EQ(focusedKey(), "action-account") << "the first station";
    EXPECT_TRUE(button(QStringLiteral("action-moments"))->focusPolicy() == Qt::StrongFocus);
    EXPECT_TRUE(static_cast<ClockIconButton *>(button(QStringLiteral("action-moments")))->tvFocusTheme());

    hide();
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(focusedKey(), "action-basic-settings") << "the last station";
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(focusedKey(), "action-account") << "wraps to the first";
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(focusedKey(), "action-basic-settings") << "and back";
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_EQ(focusedKey(), "action-skin");
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(focusedKey(), "action-basic-settings");
    // Releases and held keys do nothing on this platform.
    EXPECT_FALSE(release(Qt::Key_Right));
    key(QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(focusedKey(), "action-basic-settings");
    // The stations keep their focus through a rebuild.
    state()->markNeedsBuild();
    rebuild();
    EXPECT_EQ(focusedKey(), "action-basic-settings");
}

TEST_F(TvKeysTest, SelectPressesTheStationOrTogglesTheControls)
{
    open();
    page->setFocus();
    // The page holds the focus: Select toggles the controls.
    EXPECT_TRUE(press(Qt::Key_Select));
    EXPECT_FALSE(state()->_controlsVisible);
    EXPECT_EQ(page->focusWidget(), page.get());
    EXPECT_TRUE(press(Qt::Key_Enter));
    EXPECT_TRUE(state()->_controlsVisible);

    // A station holds it: Select and Enter press that station's button.
    button(QStringLiteral("action-audio"))->setFocus();
    press(Qt::Key_Select);
    release(Qt::Key_Select);
    EXPECT_EQ(opened, QStringList{QStringLiteral("audio")});
    button(QStringLiteral("action-skin"))->setFocus();
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("audio"), QStringLiteral("skin")}));
    EXPECT_TRUE(state()->_controlsVisible);
}

TEST_F(TvKeysTest, EscapeHidesOnceThenPassesOn)
{
    open();
    button(QStringLiteral("action-audio"))->setFocus();
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(state()->_controlsVisible);
    EXPECT_EQ(page->focusWidget(), page.get());
    EXPECT_FALSE(press(Qt::Key_Escape)) << "hidden: ignored";
    EXPECT_FALSE(state()->_controlsVisible);
    // Backspace and Go Back are back keys too.
    for (int k : {Qt::Key_Backspace, Qt::Key_Back}) {
        state()->_controlsVisible = true;
        state()->markNeedsBuild();
        rebuild();
        EXPECT_TRUE(press(k));
        EXPECT_FALSE(state()->_controlsVisible);
    }
}

TEST_F(TvKeysTest, TheSettingsKeyFindsBasicSettingsOnlyInTimeMode)
{
    open();
    page->setFocus();
    EXPECT_TRUE(press(Qt::Key_Settings));
    EXPECT_EQ(focusedKey(), "action-basic-settings");
    hide();
    EXPECT_TRUE(press(Qt::Key_Menu));
    EXPECT_TRUE(state()->_controlsVisible);
    EXPECT_EQ(focusedKey(), "action-basic-settings") << "the last station";
    page.reset();
    settle();

    // Countdown mode: the stations are pause/resume and countdown; there is
    // no basic-settings station, so the focus stays where it is.
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = clock->now().addSecs(600);
    open();
    ASSERT_TRUE(state()->_controlsVisible);
    button(QStringLiteral("action-countdown"))->setFocus();
    EXPECT_TRUE(press(Qt::Key_Settings));
    EXPECT_EQ(focusedKey(), "action-countdown");
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(focusedKey(), "action-pause-resume") << "two stations, wrapping";
    hide();
    EXPECT_TRUE(press(Qt::Key_Menu));
    EXPECT_EQ(focusedKey(), "action-countdown") << "the last station of this mode";
}

}  // namespace

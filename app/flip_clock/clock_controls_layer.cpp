#include "flip_clock/clock_controls_layer.h"

#include "audio/tick_silence.h"
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/page_alignment.h"
#include "flip_clock/page_tooltip.h"
#include "platform/timers.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>

namespace {
namespace Icon {
constexpr AppIcons::Icon close = 0xe5cd;
constexpr AppIcons::Icon accountCircle = 0xe853;
constexpr AppIcons::Icon phoneIphone = 0xe325;
constexpr AppIcons::Icon celebration = 0xea65;
constexpr AppIcons::Icon playCircleOutline = 0xe039;
constexpr AppIcons::Icon pause = 0xe034;
constexpr AppIcons::Icon pictureInPictureAlt = 0xe911;
constexpr AppIcons::Icon timer = 0xe425;
constexpr AppIcons::Icon audiotrack = 0xe3a1;
constexpr AppIcons::Icon colorLens = 0xe3b7;
constexpr AppIcons::Icon settings = 0xe8b8;
constexpr AppIcons::Icon preview = 0xf1c5;
constexpr AppIcons::Icon widgets = 0xe1bd;
}  // namespace Icon

constexpr int kBarHeight = 44;
constexpr QSize kBarButton(64, 36);
constexpr double kBarIcon = 24;
constexpr int kBottomGap = 30;
constexpr int kBottomMargin = 16;
}  // namespace

ClockControlsLayer::ClockControlsLayer(QWidget *page, std::function<void()> rebuild, QWidget *parent)
    : QWidget(parent), m_page(page), m_rebuild(std::move(rebuild))
{
    setObjectName(QStringLiteral("clock-controls"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Drawn in the layer above the rows, where the page's other tooltips are.
    m_qrTip = new PageTooltipController(
        parent ? parent : this, mainActionKey(MainAction::mobileApp),
        [this](const QString &key) -> QWidget * { return button(key); }, PageTooltipStyle::qrPanel(), this);
}

QAbstractButton *ClockControlsLayer::button(const QString &key) const { return findChild<QAbstractButton *>(key); }

ClockControlsLayer::~ClockControlsLayer() = default;

void ClockControlsLayer::clear()
{
    for (QWidget *w : {m_topLeft, static_cast<QWidget *>(m_bar), m_bottom})
        if (w) {
            // Out of the layer at once (a row may be rebuilt from its own click).
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    m_topLeft = nullptr;
    m_bar = nullptr;
    m_bottom = nullptr;
    m_selector = nullptr;
}

void ClockControlsLayer::apply(const ClockPageFacts &facts, double clockScale, bool countdownPaused)
{
    clear();
    if (ClockPageLayout::shows(facts, PageLayer::topLeftRow))
        buildTopLeft();
    if (ClockPageLayout::shows(facts, PageLayer::mainActionBar))
        buildBar(facts, countdownPaused);
    if (ClockPageLayout::shows(facts, PageLayer::bottomRow))
        buildBottom(clockScale);
    place();
    m_qrTip->relocate();
}

void ClockControlsLayer::buildTopLeft()
{
    m_topLeft = new QWidget(this);
    m_topLeft->setObjectName(QStringLiteral("top-left-row"));
    auto *row = new QHBoxLayout(m_topLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *closePanel = new ControlPanel(m_topLeft);
    closePanel->setObjectName(QStringLiteral("close-panel"));
    closePanel->setDecoration(ControlSurface::closeButton());
    auto *panelRow = new QHBoxLayout(closePanel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    auto *close = new ClockIconButton(Icon::close, 24, SettingsManager::_dateColor, QSize(44, 44), closePanel);
    close->setObjectName(QStringLiteral("close"));
    close->setInkRadius(22);
    close->setToolTip(S::current().quitApp());
    connect(close, &QAbstractButton::clicked, this, [] { ProcessExit::exit(0); });
    panelRow->addWidget(close);
    row->addWidget(closePanel, 0, Qt::AlignVCenter);

    if (TimeModeSelector::_canSelectTimeSource()) {
        m_selector = new TimeModeSelector(m_page, m_rebuild, false, m_topLeft);
        row->addWidget(m_selector, 0, Qt::AlignVCenter);
    }
    m_topLeft->show();
}

void ClockControlsLayer::openSettingsScreen(QWidget *page,
                                            const std::function<void(QWidget *, std::function<void()>)> &open)
{
    if (!open)
        return;
    TickSilence::hold(TickSilence::settingsScreen);
    PlayerManager::pauseWhiteNoise();
    open(page, [] {
        TickSilence::release(TickSilence::settingsScreen);
        PlayerManager::resumeWhiteNoise();
    });
}

void ClockControlsLayer::buildBar(const ClockPageFacts &facts, bool paused)
{
    m_bar = new ControlPanel(this);
    m_bar->setObjectName(QStringLiteral("main-action-bar"));
    m_bar->setDecoration(ControlSurface::mainActionBar());
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    const quint32 colour = SettingsManager::_dateColor;
    const ClockPageHooks &hooks = ClockPageHooks::instance();
    const S &s = S::current();

    auto addIcon = [&](MainAction action, AppIcons::Icon icon, QSize minimum, bool enabled) {
        auto *b = new ClockIconButton(icon, kBarIcon, colour, minimum, m_bar);
        b->setObjectName(mainActionKey(action));
        b->setEnabled(enabled);
        b->setInkRadius(18);
        row->addWidget(b);
        return b;
    };
    auto screen = [this](ClockPageHooks::OpenScreen ClockPageHooks::*member) {
        return [this, member] { openSettingsScreen(m_page, ClockPageHooks::instance().*member); };
    };

    for (MainAction action : ClockPageLayout::mainActions(facts)) {
        switch (action) {
        case MainAction::account:
            if (hooks.accountWidget) {
                QPointer<QWidget> page = m_page;
                auto rebuild = m_rebuild;
                QWidget *avatar = hooks.accountWidget(m_bar, [page, rebuild] {
                    if (page && rebuild)
                        rebuild();
                });
                avatar->setObjectName(mainActionKey(action));
                row->addWidget(avatar);
            } else {
                addIcon(action, Icon::accountCircle, QSize(44, 36), false);
            }
            break;
        case MainAction::mobileApp: {
            auto *b = addIcon(action, Icon::phoneIphone, QSize(44, 36), true);
            b->installEventFilter(this);
            m_mobileButton = b;
            break;
        }
        case MainAction::moments:
            connect(addIcon(action, Icon::celebration, kBarButton, bool(hooks.openMoments)), &QAbstractButton::clicked,
                    this, screen(&ClockPageHooks::openMoments));
            break;
        case MainAction::pauseResume: {
            auto *b = addIcon(action, paused ? Icon::playCircleOutline : Icon::pause, kBarButton,
                              bool(hooks.toggleCountdownPaused));
            connect(b, &QAbstractButton::clicked, this, [this] {
                if (ClockPageHooks::instance().toggleCountdownPaused)
                    ClockPageHooks::instance().toggleCountdownPaused(m_page);
            });
            break;
        }
        case MainAction::miniTimer: {
            auto *b = addIcon(action, Icon::pictureInPictureAlt, kBarButton, bool(hooks.switchToCompact));
            b->setToolTip(s.desktopCompactRun());
            connect(b, &QAbstractButton::clicked, this, [this] {
                if (ClockPageHooks::instance().switchToCompact)
                    ClockPageHooks::instance().switchToCompact(m_page);
            });
            break;
        }
        case MainAction::countdown: {
            auto *b = addIcon(action, facts.storedTimeMode ? Icon::timer : Icon::close, kBarButton,
                              bool(hooks.onTapCountdown));
            // A running timer shows two crosses: this one ends the timer, the
            // one at the top left quits the program; each says which.
            if (!facts.storedTimeMode)
                b->setToolTip(s.endTimer());
            connect(b, &QAbstractButton::clicked, this, [this] {
                if (ClockPageHooks::instance().onTapCountdown)
                    ClockPageHooks::instance().onTapCountdown(m_page);
            });
            break;
        }
        case MainAction::audio:
            connect(addIcon(action, Icon::audiotrack, kBarButton, bool(hooks.openAudioPanel)),
                    &QAbstractButton::clicked, this, screen(&ClockPageHooks::openAudioPanel));
            break;
        case MainAction::skin:
            connect(addIcon(action, Icon::colorLens, kBarButton, bool(hooks.openSkinSettings)),
                    &QAbstractButton::clicked, this, screen(&ClockPageHooks::openSkinSettings));
            break;
        case MainAction::basicSettings:
            connect(addIcon(action, Icon::settings, kBarButton, bool(hooks.openBasicSettings)),
                    &QAbstractButton::clicked, this, screen(&ClockPageHooks::openBasicSettings));
            break;
        }
    }
    m_bar->setFixedHeight(kBarHeight);
    m_bar->show();
}

void ClockControlsLayer::buildBottom(double scale)
{
    m_bottomScale = scale;
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("bottom-row"));
    auto *row = new QHBoxLayout(m_bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(kBottomGap * scale));
    const quint32 colour = SettingsManager::_digitColor;
    const ControlSurfaceDecoration panel = ControlSurface::bottomRowButton();
    const S &s = S::current();

    auto add = [&](const char *key, AppIcons::Icon icon, const QString &label) {
        auto *b = new ClockLabeledButton(icon, label, colour, panel, m_bottom);
        b->setObjectName(QString::fromLatin1(key));
        b->setScale(scale);
        row->addWidget(b);
        return b;
    };
    auto *screensaver = add("system-screensaver", Icon::settings, s.systemScreensaver());
    connect(screensaver, &QAbstractButton::clicked, this, [this] { pressSystemScreensaver(); });
    connect(add("preview-screensaver", Icon::preview, s.previewScreensaver()), &QAbstractButton::clicked, this,
            [this] { pressPreview(); });
    auto *desktopWidget = add("desktop-widget", Icon::widgets, s.addDesktopWidget());
    desktopWidget->setEnabled(bool(ClockPageHooks::instance().startDesktopWidget));
    connect(desktopWidget, &QAbstractButton::clicked, this, [this] { pressDesktopWidget(); });
    m_bottom->show();
}

void ClockControlsLayer::pressSystemScreensaver()
{
    if (m_endTour)
        m_endTour();
    if (Utils::isScreensaverInstalled() && Utils::openSystemScreenSaver().ok)
        return;
    if (m_openPrompt)
        m_openPrompt();
}

void ClockControlsLayer::pressPreview()
{
    // Close only when the screensaver really started; otherwise say so.
    const platform::StartResult started = Utils::executeScreenSaver();
    if (started.ok) {
        ProcessExit::exit(0);  // waits for pending settings writes first
        return;
    }
    logInfo(QStringLiteral("Screensaver preview did not start: ") + QString::fromStdString(started.error));
    AppToast::show(m_page ? m_page.data() : this, S::current().screensaverStartFailed());
}

void ClockControlsLayer::pressDesktopWidget()
{
    const auto &start = ClockPageHooks::instance().startDesktopWidget;
    if (!start)
        return;
    const platform::StartResult started = start(SettingsManager::getOrCreateDesktopWidgetIndex());
    QWidget *context = m_page ? m_page.data() : this;
    if (started.ok) {
        AppToast::show(context, S::current().desktopWidgetOpenedHint());
        return;
    }
    logInfo(QStringLiteral("Desktop widget did not start: ") + QString::fromStdString(started.error));
    AppToast::show(context, S::current().desktopWidgetStartFailed());
}

void ClockControlsLayer::place()
{
    const QRect area = rect();
    // Right to left the rows trade sides (their buttons mirror in their layouts).
    const double across = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    QRegion input;
    if (m_topLeft) {
        m_topLeft->adjustSize();
        m_topLeft->setGeometry(alignedRect(m_topLeft->sizeHint(), area, across * ClockPageLayout::topLeftX,
                                           ClockPageLayout::topLeftY));
        input += m_topLeft->geometry();
    }
    if (m_bar) {
        QSize size = m_bar->sizeHint();
        size.setHeight(kBarHeight);
        size.setWidth(std::min(size.width(), std::max(0, area.width() - 20)));
        m_bar->setGeometry(alignedRect(size, area, across * ClockPageLayout::mainActionsX, ClockPageLayout::mainActionsY));
        input += m_bar->geometry();
    }
    if (m_bottom) {
        fitBottomRow(area.width() - 2 * kBottomMargin);
        m_bottom->setGeometry(alignedRect(m_bottom->sizeHint(), area, 0, ClockPageLayout::bottomRowY));
        input += m_bottom->geometry();
    }
    // Only the rows take input; the rest of the layer lets taps through.
    if (input.isEmpty()) {
        clearMask();
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setMask(input);
    }
    if (m_inputChanged)
        m_inputChanged();
}

// Long labels (German, Spanish, Portuguese...) or a narrow page: the row
// shrinks, labels and gaps alike, to fit the width rather than run off it.
void ClockControlsLayer::fitBottomRow(int width)
{
    const QList<ClockLabeledButton *> buttons =
        m_bottom->findChildren<ClockLabeledButton *>(QString(), Qt::FindDirectChildrenOnly);
    auto *row = static_cast<QHBoxLayout *>(m_bottom->layout());
    auto setScale = [&](double scale) {
        for (ClockLabeledButton *b : buttons)
            b->setScale(scale);
        row->setSpacing(qRound(kBottomGap * scale));
        row->invalidate();
    };
    double scale = m_bottomScale;
    setScale(scale);
    // Font sizes round to whole pixels, so a step may land a little wide.
    for (int i = 0; i < 4 && width > 0 && m_bottom->sizeHint().width() > width; ++i) {
        scale *= double(width) / m_bottom->sizeHint().width() * 0.99;
        setScale(scale);
    }
}

void ClockControlsLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ClockControlsLayer::openQrPanel()
{
    m_qrTip->show([] { return new QrCodePanel; });
}

bool ClockControlsLayer::eventFilter(QObject *watched, QEvent *event)
{
    // The QR panel opens on its own triggers: the pointer over the mobile-app
    // button, or a long press on it; it closes when the pointer leaves.
    if (watched == m_mobileButton) {
        switch (event->type()) {
        case QEvent::Enter: openQrPanel(); break;
        case QEvent::MouseButtonPress: {
            const int press = ++m_pressGeneration;
            QPointer<QWidget> button = m_mobileButton;
            Timers::singleShot(kLongPressMs, this, [this, press, button] {
                if (press == m_pressGeneration && button && button->isVisible())
                    openQrPanel();
            });
            break;
        }
        case QEvent::MouseButtonRelease: ++m_pressGeneration; break;
        case QEvent::Leave:
        case QEvent::Hide:
            ++m_pressGeneration;
            m_qrTip->hide();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath ClockControlsLayer::panelArea() const
{
    QPainterPath area;
    auto add = [&](const QWidget *w, double radius) {
        if (!w->isVisibleTo(this))
            return;
        const QRectF r(w->mapTo(this, QPoint(0, 0)), QSizeF(w->size()));
        const double corner = std::min(radius, std::min(r.width(), r.height()) / 2);
        area.addRoundedRect(r, corner, corner);
    };
    for (const ControlPanel *panel : findChildren<ControlPanel *>())
        add(panel, panel->decoration().radius);
    for (const ClockLabeledButton *button : findChildren<ClockLabeledButton *>())
        add(button, button->panelRadius());
    return area.simplified();
}

QWidget *ClockControlsLayer::mainActionBar() const { return m_bar; }

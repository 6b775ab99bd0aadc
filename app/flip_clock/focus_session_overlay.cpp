#include "flip_clock/focus_session_overlay.h"

#include "design/app_icons.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/time_stream.h"
#include "generated/intl/s.h"
#include "settings/settings_manager.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kPillHeight = 44;
constexpr int kPillTop = 40;
constexpr int kPillSide = 48;
constexpr int kBarBottom = 40;

QColor alpha(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

// Draws only the border over the badge; never takes the pointer.
class PillBorder : public QWidget {
public:
    explicit PillBorder(FocusStatusPill *pill) : QWidget(pill), m_pill(pill)
    {
        setObjectName(QStringLiteral("focus-status-border"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_pill->showsProgress())
            return;
        QPainter p(this);
        m_pill->borderPainter().paint(p, QSizeF(size()));
    }

private:
    FocusStatusPill *m_pill;
};
}  // namespace

// ---------------------------------------------------------------------------
// FocusStatusPill
// ---------------------------------------------------------------------------

FocusStatusPill::FocusStatusPill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-status-pill"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge = new FreeFocusStatusBadge(QString(), false, this);
    m_border = new PillBorder(this);
}

void FocusStatusPill::setState(const QString &label, bool paused, bool timed, bool breakPhase)
{
    m_badge->setLabel(label);
    m_badge->setPaused(paused);
    const bool changed = timed != m_timed || breakPhase != m_break;
    m_timed = timed;
    m_paused = paused;
    m_break = breakPhase;
    placeBadge();
    if (changed)
        m_border->update();
}

void FocusStatusPill::setProgress(double progress, const QString &key)
{
    const double value = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    const bool newKey = key != m_key;
    m_key = key;
    if (!newKey && value == m_target && (m_animation || m_drawn == value))
        return;
    m_target = value;
    if (m_animation)
        m_animation->stop();
    if (newKey || m_paused || m_drawn == value) {
        m_drawn = value;
        m_border->update();
        return;
    }
    auto *a = new QVariantAnimation(this);
    a->setStartValue(m_drawn);
    a->setEndValue(value);
    a->setDuration(progressMs);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_drawn = v.toDouble();
        m_border->update();
    });
    m_animation = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void FocusStatusPill::setMaxWidth(int width)
{
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    placeBadge();
}

_FocusStatusBorderPainter FocusStatusPill::borderPainter() const
{
    return _FocusStatusBorderPainter(m_drawn, QColor::fromRgba(m_break ? breakColor : focusColor),
                                     alpha(0xFFFFFFFF, 0.14));
}

QSize FocusStatusPill::sizeHint() const { return m_badge->sizeHint().expandedTo(QSize(0, kPillHeight)); }

void FocusStatusPill::placeBadge()
{
    const QSizeF natural = m_badge->naturalSize();
    double scale = std::min(1.0, double(kPillHeight) / std::max(1.0, natural.height()));
    if (m_maxWidth > 0 && natural.width() * scale > m_maxWidth)
        scale = m_maxWidth / natural.width();
    m_scale = scale;
    m_badge->setContentScale(scale);
    const QSize badge = m_badge->sizeHint();
    m_badge->setGeometry(QRect(QPoint((width() - badge.width()) / 2, (height() - badge.height()) / 2), badge));
    m_border->setGeometry(m_badge->geometry());
    updateGeometry();
}

void FocusStatusPill::paintEvent(QPaintEvent *) {}

void FocusStatusPill::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBadge();
}

// ---------------------------------------------------------------------------
// FocusControlBar
// ---------------------------------------------------------------------------

namespace {
constexpr double kBarPadding = 8;
constexpr double kButtonHeight = 40;
constexpr double kButtonPadding = 14;
constexpr double kIconSize = 20;
constexpr double kIconGap = 6;
}  // namespace

// One button of the bar: a real button, so that it takes the keyboard focus
// (Tab, Space and Enter) and a click acts on its release; it draws itself at
// the bar's scale and fade.
class FocusBarButton : public QAbstractButton {
public:
    FocusBarButton(FocusControlBar *bar) : QAbstractButton(bar), m_bar(bar)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_bar->isShown())
                m_bar->press(objectName());
        });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter presses the focused button as Space does.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            if (isEnabled())
                click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        const FocusControlBar::Button *b = m_bar->buttonById(objectName());
        if (!b || m_bar->opacity() <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_bar->opacity());
        p.scale(m_bar->barScale(), m_bar->barScale());
        m_bar->paintButton(p, *b, hasFocus(), isDown() || underMouse());
    }

private:
    FocusControlBar *m_bar;
};

FocusControlBar::FocusControlBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-control-bar"));
    setAttribute(Qt::WA_NoSystemBackground);
}

QFont FocusControlBar::labelFont() const
{
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::Medium);
    return f;
}

void FocusControlBar::setButtons(QList<Button> buttons)
{
    m_buttons = std::move(buttons);
    // The widgets stay where they can, so the focus stays on its button
    // through a rebuild of the page.
    while (m_widgets.size() > m_buttons.size())
        delete m_widgets.takeLast().data();
    m_widgets.removeAll(nullptr);
    while (m_widgets.size() < m_buttons.size()) {
        auto *w = new FocusBarButton(this);
        w->show();
        m_widgets << w;
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_widgets[i]->setObjectName(m_buttons[i].id);
        m_widgets[i]->setAccessibleName(m_buttons[i].label);
        m_widgets[i]->setFocusPolicy(m_shown ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (qsizetype i = 1; i < m_widgets.size(); ++i)
        QWidget::setTabOrder(m_widgets[i - 1], m_widgets[i]);
    layoutButtons();
    update();
    for (const auto &w : m_widgets)
        w->update();
}

const FocusControlBar::Button *FocusControlBar::buttonById(const QString &id) const
{
    for (const Button &b : m_buttons)
        if (b.id == id)
            return &b;
    return nullptr;
}

QAbstractButton *FocusControlBar::buttonWidget(const QString &id) const
{
    for (const auto &w : m_widgets)
        if (w && w->objectName() == id)
            return w;
    return nullptr;
}

void FocusControlBar::layoutButtons()
{
    const QFontMetricsF metrics(labelFont());
    double x = kBarPadding;
    for (Button &b : m_buttons) {
        x += b.spaceBefore;
        double w = kButtonPadding + kIconSize + kIconGap + metrics.horizontalAdvance(b.label) + kButtonPadding;
        if (b.chip)
            w += 2 + kIconSize;
        b.rect = QRectF(x, kBarPadding, w, kButtonHeight);
        x += w;
    }
    m_size = QSizeF(x + kBarPadding, kButtonHeight + 2 * kBarPadding);
    placeButtons();
    updateGeometry();
}

void FocusControlBar::placeButtons()
{
    for (qsizetype i = 0; i < m_buttons.size() && i < m_widgets.size(); ++i)
        if (m_widgets[i])
            m_widgets[i]->setGeometry(buttonRect(m_buttons[i].id));
}

void FocusControlBar::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // A hidden bar's buttons take no focus; a focused one gives it to the page.
    bool hadFocus = false;
    for (const auto &w : m_widgets) {
        if (!w)
            continue;
        hadFocus = hadFocus || w->hasFocus();
        w->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (hadFocus) {
        QWidget *page = parentWidget();
        while (page && !qobject_cast<FlipClockPage *>(page))
            page = page->parentWidget();
        if (page)
            page->setFocus(Qt::OtherFocusReason);
    }
    if (m_fade)
        m_fade->stop();
    const double target = shown ? 1 : 0;
    auto *a = new QVariantAnimation(this);
    a->setStartValue(m_opacity);
    a->setEndValue(target);
    a->setDuration(fadeMs);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toDouble();
        update();
        for (const auto &w : m_widgets)
            if (w)
                w->update();
    });
    m_fade = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void FocusControlBar::setScale(double scale)
{
    const double s = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    if (s == m_scale)
        return;
    m_scale = s;
    placeButtons();
    updateGeometry();
    update();
}

QSize FocusControlBar::sizeHint() const
{
    return QSize(int(std::ceil(m_size.width() * m_scale)), int(std::ceil(m_size.height() * m_scale)));
}

QRect FocusControlBar::buttonRect(const QString &id) const
{
    for (const Button &b : m_buttons)
        if (b.id == id)
            return QRectF(b.rect.topLeft() * m_scale, b.rect.size() * m_scale).toAlignedRect();
    return {};
}

bool FocusControlBar::press(const QString &id)
{
    for (const Button &b : m_buttons) {
        if (b.id == id && b.action) {
            const auto action = b.action;  // the action may replace the buttons
            action();
            return true;
        }
    }
    return false;
}

void FocusControlBar::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    p.scale(m_scale, m_scale);
    const QRectF bar(QPointF(0, 0), m_size);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(0xFF000000, 0.46));
    p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
}

// In the button's own coordinates at scale 1.
void FocusControlBar::paintButton(QPainter &p, const Button &b, bool focused, bool hot) const
{
    const QRectF r(QPointF(0, 0), b.rect.size());
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(0xFFFFFFFF, (b.chip ? 0.14 : 0.10) + (hot ? 0.08 : 0.0)));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    if (focused) {
        // The focus ring: white on the dark bar, inside the button.
        p.setPen(QPen(alpha(0xFFFFFFFF, 0.9), 2));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = r.adjusted(1, 1, -1, -1);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
    p.setFont(labelFont());
    const QRectF icon(kButtonPadding, (kButtonHeight - kIconSize) / 2, kIconSize, kIconSize);
    AppIcons::paint(p, icon, b.icon, kIconSize, QColor::fromRgba(b.iconColor));
    const double textLeft = icon.right() + kIconGap;
    const double textRight = r.right() - kButtonPadding - (b.chip ? kIconSize + 2 : 0);
    p.setPen(Qt::white);
    p.drawText(QRectF(textLeft, 0, textRight - textLeft + 2, kButtonHeight), Qt::AlignLeft | Qt::AlignVCenter, b.label);
    if (b.chip)
        AppIcons::paint(p, QRectF(textRight + 2, icon.top(), kIconSize, kIconSize), AppIcons::arrowDropDown, kIconSize,
                        Qt::white);
}

// ---------------------------------------------------------------------------
// FocusSessionOverlay
// ---------------------------------------------------------------------------

FocusSessionOverlay::FocusSessionOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focus-session-overlay"));
    m_pill = new FocusStatusPill(this);
    m_bar = new FocusControlBar(this);
    if (parent)
        setGeometry(parent->rect());
}

FocusSessionOverlay::~FocusSessionOverlay()
{
    if (m_stream && m_listener)
        m_stream->cancel(m_listener);
    // The layer takes the pointer only while a bar is here.
    if (QWidget *layer = parentWidget())
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void FocusSessionOverlay::apply(_FlipClockPageState *state, bool canSwitchToCompact, double pageScale)
{
    m_state = state;
    m_pageScale = std::isfinite(pageScale) && pageScale > 0 ? pageScale : 1.0;
    if (!state)
        return;
    QPointer<_FlipClockPageState> guard(state);
    const S &texts = S::current();
    QList<FocusControlBar::Button> buttons;
    const bool paused = state->_countdownPaused;
    buttons.append({QStringLiteral("focus-pause"), paused ? AppIcons::playArrow : AppIcons::pause,
                    paused ? texts.resume() : texts.pause(), 0xFFFFFFFF, false,
                    [guard] {
                        if (guard && guard->mounted())
                            guard->_toggleCountdownPaused();
                    }});
    buttons.append({QStringLiteral("focus-end"), AppIcons::stop, texts.end(), 0xFFFF5A5F, false,
                    [guard] {
                        if (guard && guard->mounted())
                            guard->_finishActiveFocusSession();
                    },
                    {}, 8});
    if (canSwitchToCompact) {
        buttons.append({QStringLiteral("focus-compact"), AppIcons::pictureInPictureAlt, texts.desktopCompactRun(),
                        0xFFFFFFFF, false,
                        [guard] {
                            if (guard && guard->mounted())
                                if (const auto &hook = ClockPageHooks::instance().switchToCompact)
                                    hook(guard->widget());
                        },
                        {}, 8});
    }
    buttons.append({QStringLiteral("focus-white-noise-chip"), AppIcons::waves,
                    _FlipClockPageState::_focusWhiteNoiseChipLabel(), 0xFFFFFFFF, true,
                    [guard] {
                        if (guard && guard->mounted())
                            guard->_openFocusWhiteNoiseQuickSettings();
                    },
                    {}, 10});
    m_bar->setButtons(buttons);
    m_bar->setShown(state->_showFocusControls);
    m_bar->setScale(m_pageScale);

    if (m_stream != state->_timeStream) {
        if (m_stream && m_listener)
            m_stream->cancel(m_listener);
        m_stream = state->_timeStream;
        m_listener = 0;
        if (m_stream) {
            QPointer<FocusSessionOverlay> self(this);
            m_listener = m_stream->listen([self](const QDateTime &t) {
                if (self)
                    self->updatePill(t);
            });
        }
    }
    const QDateTime t = paused && state->_pausedDisplayTime ? *state->_pausedDisplayTime
                                                           : SettingsManager::getCurrentDisplayTime();
    updatePill(t);
    place();
}

void FocusSessionOverlay::updatePill(const QDateTime &t)
{
    _FlipClockPageState *state = m_state.data();
    if (!state || !SettingsManager::_focusActive)
        return;
    const bool timed = SettingsManager::_focusTimerMode == FocusTimerMode::timed;
    const bool breakPhase = SettingsManager::_focusPhase == QLatin1String("break");
    QString label = state->_focusStatusLabel();
    if (timed) {
        label += QStringLiteral(" · ") +
                 _FlipClockPageState::_durationText(
                     std::chrono::duration_cast<std::chrono::seconds>(state->_currentFocusPhaseDuration()));
    }
    m_pill->setState(label, state->_countdownPaused, timed, breakPhase);
    if (timed)
        m_pill->setProgress(state->_focusPhaseProgress(t), QStringLiteral("focus-status-") + SettingsManager::_focusPhase +
                                                              QLatin1Char('-') + QString::number(state->_focusRound));
    place();
}

void FocusSessionOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FocusSessionOverlay::place()
{
    const QRect area = rect();
    m_pill->setMaxWidth(std::max(0, area.width() - 2 * kPillSide));
    const int pillWidth = std::min(m_pill->sizeHint().width(), std::max(0, area.width() - 2 * kPillSide));
    const QRect pill((area.width() - pillWidth) / 2, kPillTop, pillWidth, kPillHeight);
    if (pill != m_pill->geometry())
        m_pill->setGeometry(pill);
    const QSize bar = m_bar->sizeHint();
    // Scaled around its bottom centre, which stays 40 above the page's bottom.
    const QRect barRect((area.width() - bar.width()) / 2, area.height() - kBarBottom - bar.height(), bar.width(),
                        bar.height());
    if (barRect != m_bar->geometry())
        m_bar->setGeometry(barRect);
    updateInput();
}

void FocusSessionOverlay::updateInput()
{
    // The page's layers let the pointer through; this one takes it so that
    // the bar's buttons can. A click beside the bar (or on the hidden bar) is
    // ignored here and goes on to the page, whose tap shows the bar again.
    if (QWidget *layer = parentWidget())
        layer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

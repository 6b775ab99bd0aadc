#include "flip_clock/page_tooltip.h"

#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "process/logger.h"
#include "platform/motion_preference.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

// ---- PageTooltip ---------------------------------------------------------------

PageTooltip::PageTooltip(QWidget *content, const PageTooltipStyle &style, QWidget *host)
    : QWidget(host), m_content(content), m_style(style)
{
    setObjectName(QStringLiteral("page-tooltip"));
    setAttribute(Qt::WA_NoSystemBackground);
    content->setParent(this);
    content->show();
}

QRect PageTooltip::cardRect() const
{
    const int tail = int(std::ceil(m_style.tailLength));
    const int m = kShadowMargin;
    return QRect(m, m + (m_below ? tail : 0), width() - 2 * m, height() - 2 * m - tail);
}

QPoint PageTooltip::tailTip() const
{
    const QRect card = cardRect();
    const int y = m_below ? card.top() - int(std::ceil(m_style.tailLength)) : card.bottom() + 1 +
                                                                               int(std::ceil(m_style.tailLength));
    return mapToParent(QPoint(int(std::lround(m_tailX)), y));
}

void PageTooltip::placeAt(const QRect &button)
{
    QWidget *host = parentWidget();
    if (!host || !m_content)
        return;
    const int pad = m_style.padding;
    const int tail = int(std::ceil(m_style.tailLength));
    const int m = kShadowMargin;
    QSize inner = m_content->sizeHint().boundedTo(m_content->maximumSize()).expandedTo(m_content->minimumSize());
    if (m_content->hasHeightForWidth())
        inner.setHeight(m_content->heightForWidth(inner.width()));
    const QSize card(inner.width() + 2 * pad, inner.height() + 2 * pad);

    // Below the button when the card fits there, else above it when it fits
    // there; else below all the same.
    const int spaceBelow = host->height() - m_style.margin - (button.bottom() + 1);
    const int spaceAbove = button.top() - m_style.margin;
    const int needed = tail + card.height();
    m_below = spaceBelow >= needed || spaceAbove < needed;
    int cardTop = m_below ? button.bottom() + 1 + tail : button.top() - tail - card.height();
    cardTop = std::clamp(cardTop, m_style.margin, std::max(m_style.margin, host->height() - m_style.margin - card.height()));

    const int centre = button.center().x();
    const int rightLimit = host->width() - m_style.margin - card.width();
    int cardLeft = centre - card.width() / 2;
    cardLeft = std::clamp(cardLeft, m_style.leftMargin, std::max(m_style.leftMargin, rightLimit));

    setGeometry(cardLeft - m, cardTop - m - (m_below ? tail : 0), card.width() + 2 * m, card.height() + tail + 2 * m);
    // The tail points at the button's centre, kept off the rounded corners.
    const double half = m_style.tailWidth / 2;
    const double lo = m + m_style.radius + half;
    const double hi = width() - m - m_style.radius - half;
    m_tailX = std::clamp(double(centre - (cardLeft - m)), lo, std::max(lo, hi));
    const QRect inside = cardRect().adjusted(pad, pad, -pad, -pad);
    m_content->setGeometry(inside);
    update();
}

void PageTooltip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect());
    AppTheme::paintShadow(p, card, m_style.radius, m_style.elevation);
    QPainterPath shape;
    shape.addRoundedRect(card, m_style.radius, m_style.radius);
    QPainterPath tail;
    const double half = m_style.tailWidth / 2;
    if (m_below) {
        tail.moveTo(m_tailX - half, card.top() + 0.5);
        tail.lineTo(m_tailX, card.top() - m_style.tailLength);
        tail.lineTo(m_tailX + half, card.top() + 0.5);
    } else {
        tail.moveTo(m_tailX - half, card.bottom() - 0.5);
        tail.lineTo(m_tailX, card.bottom() + m_style.tailLength);
        tail.lineTo(m_tailX + half, card.bottom() - 0.5);
    }
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_style.color));
    p.drawPath(shape.united(tail));
}

// A press on the card is no tap on the page under it.
void PageTooltip::mousePressEvent(QMouseEvent *event) { event->accept(); }
void PageTooltip::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

// ---- PageTooltipController -----------------------------------------------------------

PageTooltipController::PageTooltipController(QWidget *host, const QString &key, FindButton find,
                                             const PageTooltipStyle &style, QObject *parent)
    : QObject(parent), m_host(host), m_key(key), m_find(std::move(find)), m_style(style)
{
}

PageTooltipController::~PageTooltipController()
{
    delete m_open.data();
    delete m_closing.data();
}

bool PageTooltipController::fades() { return !OverlayLayer::reducedMotion() && !MotionPreference::animationsOff(); }

QWidget *PageTooltipController::findButton() const
{
    QWidget *button = m_find ? m_find(m_key) : nullptr;
    if (!button || !m_host || !m_host->isAncestorOf(button) || button->isHidden())
        return nullptr;
    return button;
}

bool PageTooltipController::isOpen() const { return bool(m_open); }

QWidget *PageTooltipController::content() const { return m_open ? m_open->content() : nullptr; }

void PageTooltipController::place(QWidget *button)
{
    // The rows are laid out when they are shown; make sure the button has its place.
    for (QWidget *w = button->parentWidget(); w && w != m_host; w = w->parentWidget())
        if (w->layout())
            w->layout()->activate();
    m_open->placeAt(QRect(button->mapTo(m_host, QPoint(0, 0)), button->size()));
}

bool PageTooltipController::show(const MakeContent &make)
{
    if (m_open)
        return true;
    QWidget *button = findButton();
    if (!button || !make || !m_host)
        return false;
    QWidget *content = make();
    if (!content)
        return false;
    dropNow();
    m_open = new PageTooltip(content, m_style, m_host);
    m_open->setObjectName(QStringLiteral("tooltip-") + m_key);
    place(button);
    m_open->raise();
    m_open->show();
    if (fades())
        fade(0, 1, m_style.fadeInMs, {});
    Q_EMIT opened();
    return true;
}

void PageTooltipController::hide()
{
    if (!m_open)
        return;
    dropNow();
    m_closing = m_open;
    m_open = nullptr;
    if (!fades()) {
        dropNow();
    } else {
        fade(1, 0, m_style.fadeOutMs, [this] { dropNow(); });
    }
    Q_EMIT closed();
}

void PageTooltipController::relocate()
{
    if (!m_open)
        return;
    if (QWidget *button = findButton()) {
        place(button);
        m_open->raise();
        return;
    }
    logInfo(QStringLiteral("Tooltip of \"%1\" closed: its button is gone").arg(m_key));
    dropNow();
    m_closing = m_open;
    m_open = nullptr;
    dropNow();
    Q_EMIT closed();
}

void PageTooltipController::dropNow()
{
    if (m_animation) {
        m_animation->stop();
        delete m_animation.data();
    }
    if (m_closing) {
        m_closing->hide();
        m_closing->deleteLater();
        m_closing = nullptr;
    }
}

void PageTooltipController::fade(double from, double to, int ms, std::function<void()> done)
{
    PageTooltip *tip = to > from ? m_open.data() : m_closing.data();
    if (!tip)
        return;
    auto *effect = new QGraphicsOpacityEffect(tip);
    effect->setOpacity(from);
    tip->setGraphicsEffect(effect);
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    QPointer<QGraphicsOpacityEffect> guard(effect);
    connect(animation, &QVariantAnimation::valueChanged, effect, [guard](const QVariant &v) {
        if (guard)
            guard->setOpacity(v.toDouble());
    });
    QPointer<PageTooltip> target(tip);
    connect(animation, &QVariantAnimation::finished, this, [this, animation, target, to, done] {
        // Fully shown: drawn plainly again, without the effect's off-screen pass.
        if (target && to >= 1)
            target->setGraphicsEffect(nullptr);
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
        if (done)
            done();
    });
    animation->start();
}

#include "design/overlay_host.h"

#include "design/app_theme.h"
#include "design/desktop_dialog_frame.h"
#include "design/paint_regions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>
#include <QVariantAnimation>

namespace {
bool g_reducedMotion = false;
constexpr const char *hostName = "overlayHost";
}  // namespace

// --- OverlayHost -----------------------------------------------------------

OverlayHost::OverlayHost(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QString::fromLatin1(hostName));
    window->installEventFilter(this);
}

OverlayHost *OverlayHost::of(const QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    if (auto *host = window->findChild<OverlayHost *>(QString::fromLatin1(hostName), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

QList<OverlayLayer *> OverlayHost::layers() const
{
    QList<OverlayLayer *> open;
    for (const auto &layer : m_layers)
        if (layer && !layer->isFinished())
            open << layer;
    return open;
}

OverlayLayer *OverlayHost::top() const
{
    const auto open = layers();
    return open.isEmpty() ? nullptr : open.last();
}

void OverlayHost::addFloating(QWidget *view)
{
    view->setParent(m_window);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->setGeometry(m_window->rect());
    m_floating << view;
    view->show();
    restack();
}

void OverlayHost::attach(OverlayLayer *layer)
{
    m_layers.removeAll(layer);
    m_layers << layer;
    layer->setGeometry(m_window->rect());
    restack();
}

void OverlayHost::detach(OverlayLayer *layer) { m_layers.removeAll(layer); }

void OverlayHost::restack()
{
    m_layers.removeAll(nullptr);
    m_floating.removeAll(nullptr);
    for (const auto &layer : m_layers)
        layer->raise();
    for (const auto &view : m_floating)
        view->raise();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            for (const auto &layer : m_layers)
                if (layer)
                    layer->setGeometry(m_window->rect());
            for (const auto &view : m_floating)
                if (view)
                    view->setGeometry(m_window->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A page put into the window later must not cover the overlays.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && !m_floating.contains(static_cast<QWidget *>(child)))
                restack();
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- OverlayLayer ----------------------------------------------------------

namespace {

// Everything AppTheme::paintShadow may touch for a card at rect: its blur
// reaches twice the blur around the card, moved down by 0.4 x elevation.
QRect shadowBounds(const QRect &rect, double elevation)
{
    if (rect.isEmpty() || elevation <= 0)
        return rect;
    const int blur = qMax(1, qRound(elevation * 0.6));
    const int drop = int(std::ceil(elevation * 0.4));
    return rect.adjusted(-2 * blur - 1, -2 * blur - 1, 2 * blur + 1, 2 * blur + drop + 1);
}

}  // namespace

void OverlayLayer::setReducedMotion(bool reduced) { g_reducedMotion = reduced; }
bool OverlayLayer::reducedMotion() { return g_reducedMotion; }

OverlayLayer::OverlayLayer(QWidget *context)
    : QWidget(context ? context->window() : nullptr), m_host(OverlayHost::of(context)),
      m_barrier(AppTheme::color(AppTheme::barrier))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

OverlayLayer::~OverlayLayer()
{
    if (m_host)
        m_host->detach(this);
}

void OverlayLayer::setCard(QWidget *card)
{
    if (m_card)
        m_card->deleteLater();
    if (m_card)
        m_card->removeEventFilter(this);
    m_card = card;
    if (card) {
        card->setParent(this);
        card->setGeometry(cardGeometry());
        card->show();
        m_cardPlace = card->geometry();
        card->installEventFilter(this);
    }
}

// The card moves and resizes over the barrier, whose shadow around it lies
// outside the card: Qt repaints only the card's old rectangle, so the layer
// repaints the old and the new shadow's area itself.
bool OverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QRect now = m_card->geometry();
        if (now != m_cardPlace) {
            const double elevation = m_shadowElevation > 0 ? m_shadowElevation : 0;
            update(shadowBounds(m_cardPlace, elevation) | shadowBounds(now, elevation));
            m_cardPlace = now;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayLayer::setBarrierColor(const QColor &color)
{
    m_barrier = color;
    update();
}

void OverlayLayer::setInsets(const QMargins &insets)
{
    m_insets = insets;
    if (m_card)
        m_card->setGeometry(cardGeometry());
}

void OverlayLayer::setCardShadow(double radius, double elevation)
{
    m_shadowRadius = radius;
    m_shadowElevation = elevation;
}

void OverlayLayer::setTransitionDuration(int entranceMs, int exitMs)
{
    m_entranceMs = entranceMs;
    m_exitMs = exitMs;
}

void OverlayLayer::open()
{
    if (m_opened || m_finished || !m_host)
        return;
    m_opened = true;
    m_previousFocus = QApplication::focusWidget();
    m_host->attach(this);
    if (m_card)
        m_card->setGeometry(cardGeometry());
    show();
    setFocus(Qt::OtherFocusReason);
    animateTo(1.0, m_entranceMs);
}

bool OverlayLayer::requestClose(const QVariant &result)
{
    if (m_finished)
        return false;
    if (m_guard && !m_guard())
        return false;
    finish(result);
    return true;
}

void OverlayLayer::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_host)
        m_host->detach(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The keyboard goes back to the layer below, else to where it was before.
    if (hasFocus() || isAncestorOf(QApplication::focusWidget())) {
        if (OverlayLayer *below = m_host ? m_host->top() : nullptr)
            below->setFocus(Qt::OtherFocusReason);
        else if (m_previousFocus)
            m_previousFocus->setFocus(Qt::OtherFocusReason);
        else
            clearFocus();
    }
    Q_EMIT finishedWith(result);
    if (g_reducedMotion || !isVisible() || m_exitMs <= 0) {
        hide();
        deleteLater();
        return;
    }
    animateTo(0.0, m_exitMs);
}

OverlayLayer *OverlayLayer::enclosing(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (auto *layer = qobject_cast<OverlayLayer *>(const_cast<QObject *>(o)))
            return layer;
    return nullptr;
}

QRect OverlayLayer::cardGeometry() const
{
    if (!m_card)
        return {};
    const QRect bounds = rect().marginsRemoved(m_insets);
    const QSize size = m_card->sizeHint().boundedTo(bounds.size().expandedTo(QSize(0, 0)));
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    return r;
}

void OverlayLayer::barrierPressed()
{
    if (m_dismissible)
        finish();
}

void OverlayLayer::progressChanged(double progress)
{
    if (m_card) {
        if (progress >= 1.0 && m_cardOpacity) {
            m_card->setGraphicsEffect(nullptr);  // deletes it: no offscreen pass once still
            m_cardOpacity = nullptr;
        } else if (progress < 1.0) {
            if (!m_cardOpacity) {
                m_cardOpacity = new QGraphicsOpacityEffect(m_card);
                m_card->setGraphicsEffect(m_cardOpacity);
            }
            m_cardOpacity->setOpacity(progress);
        }
    }
    update();
}

void OverlayLayer::setProgress(double progress)
{
    m_progress = progress;
    progressChanged(progress);
}

void OverlayLayer::animateTo(double target, int ms)
{
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    const bool closing = target < m_progress;
    if (g_reducedMotion || ms <= 0) {
        setProgress(target);
        if (closing) {
            hide();
            deleteLater();
        }
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(ms);
    m_animation->setEasingCurve(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setProgress(v.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this, closing] {
        m_animation->deleteLater();
        m_animation = nullptr;
        if (closing) {
            hide();
            deleteLater();
        }
    });
    m_animation->start();
}

void OverlayLayer::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    QColor barrier = m_barrier;
    barrier.setAlphaF(float(barrier.alphaF() * m_progress));
    const bool shadow = m_card && m_shadowElevation > 0;
    // Cards flipping under an open dialog repaint this many times a second:
    // only the dirty rectangles, in bands, so the translucent barrier and the
    // shadow stay off Qt's thread pool.
    paintInBands(p, event->region() & rect(), [&] {
        if (barrier.alpha() > 0)
            p.fillRect(rect(), barrier);
        if (shadow) {
            p.setOpacity(m_progress);
            AppTheme::paintShadow(p, m_card->geometry(), m_shadowRadius, m_shadowElevation);
        }
    });
}

void OverlayLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_card || !m_card->geometry().contains(event->position().toPoint()))
        barrierPressed();
}

void OverlayLayer::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
void OverlayLayer::wheelEvent(QWheelEvent *event) { event->accept(); }

void OverlayLayer::keyPressEvent(QKeyEvent *event)
{
    // Keys stop here: nothing under a modal layer sees them.
    event->accept();
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        escapePressed();
}

QAbstractButton *OverlayLayer::escapeButton() const
{
    const auto usable = [this](QAbstractButton *b) { return b && b->isEnabled() && b->isVisibleTo(this); };
    if (usable(m_escapeButton))
        return m_escapeButton;
    // The dialog's own close button (the top one first), else its Cancel.
    for (DesktopDialogCloseButton *b : findChildren<DesktopDialogCloseButton *>())
        if (usable(b) && b->isMarkVisible())
            return b;
    for (const char *name : {"desktop-dialog-close-button", "commonDialogCancel"})
        for (QAbstractButton *b : findChildren<QAbstractButton *>(QString::fromLatin1(name)))
            if (usable(b))
                return b;
    return nullptr;
}

void OverlayLayer::escapePressed()
{
    if (m_finished)
        return;
    // Escape does what the dialog's close button or Cancel does; a dialog
    // that a click outside closes also closes on Escape; else nothing.
    if (QAbstractButton *button = escapeButton()) {
        button->click();
        return;
    }
    if (m_escapeCloses)
        finish();
}

void OverlayLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_card)
        m_card->setGeometry(cardGeometry());
}

bool OverlayLayer::focusNextPrevChild(bool next)
{
    QList<QWidget *> chain;
    int guard = 0;
    for (QWidget *w = nextInFocusChain(); w && w != this && guard < 100000; w = w->nextInFocusChain(), ++guard) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            chain << w;
    }
    if (chain.isEmpty())
        return true;
    const int at = chain.indexOf(QApplication::focusWidget());
    int to;
    if (at < 0)
        to = next ? 0 : int(chain.size()) - 1;
    else
        to = (at + (next ? 1 : -1) + int(chain.size())) % int(chain.size());
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

#include "design/settings_style.h"

#include "design/settings_page_theme.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
QColor argb(quint32 c) { return QColor::fromRgba(c); }
constexpr int kIndicator = 18;

// The alignment the style gave a line edit, so that a later direction change
// may move it again while an alignment the code chose stays.
constexpr char kResolvedAlignment[] = "tavlenResolvedAlignment";

void alignToLeadingSide(QLineEdit *edit)
{
    const Qt::Alignment current = edit->alignment();
    const QVariant resolved = edit->property(kResolvedAlignment);
    const bool ours = resolved.isValid() && resolved.toInt() == int(current);
    // Qt::AlignLeading is Qt::AlignLeft without Qt::AlignAbsolute.
    if (!ours && (current & Qt::AlignHorizontal_Mask) != Qt::AlignLeading)
        return;
    const Qt::Alignment side = edit->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment wanted = side | Qt::AlignAbsolute | (current & Qt::AlignVertical_Mask);
    edit->setProperty(kResolvedAlignment, int(wanted));
    if (wanted != current)
        edit->setAlignment(wanted);
}
}  // namespace

SettingsStyle::SettingsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QStyle *SettingsStyle::shared()
{
    install();
    return QApplication::style();
}

void SettingsStyle::install()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (qobject_cast<SettingsStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new SettingsStyle);
}

void SettingsStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        alignToLeadingSide(edit);
        edit->installEventFilter(this);
    }
}

void SettingsStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QLineEdit *>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool SettingsStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            alignToLeadingSide(edit);
    return QProxyStyle::eventFilter(watched, event);
}

int SettingsStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return kIndicator;
    case PM_SliderThickness: return 2 * SettingsPageTheme::sliderThumbRadius + 8;
    case PM_SliderLength: return 2 * SettingsPageTheme::sliderThumbRadius;
    case PM_SliderControlThickness: return 2 * SettingsPageTheme::sliderThumbRadius;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void SettingsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const bool enabled = option->state & State_Enabled;
    const bool on = option->state & State_On;
    if (element == PE_IndicatorCheckBox) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        const auto fill = SettingsPageTheme::checkboxFill(enabled, on);
        if (fill) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(argb(*fill));
            painter->drawRoundedRect(box, SettingsPageTheme::checkboxRadius, SettingsPageTheme::checkboxRadius);
        } else {
            painter->setPen(QPen(argb(SettingsPageTheme::hint), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), SettingsPageTheme::checkboxRadius - 1,
                                     SettingsPageTheme::checkboxRadius - 1);
        }
        if (on || (option->state & State_NoChange)) {
            painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal w = box.width(), h = box.height();
            if (on) {
                QPainterPath tick;
                tick.moveTo(box.left() + w * 0.22, box.top() + h * 0.52);
                tick.lineTo(box.left() + w * 0.42, box.top() + h * 0.72);
                tick.lineTo(box.left() + w * 0.78, box.top() + h * 0.30);
                painter->drawPath(tick);
            } else {
                painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                                  QPointF(box.right() - w * 0.25, box.center().y()));
            }
        }
        painter->restore();
        return;
    }
    if (element == PE_IndicatorRadioButton) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor c = argb(SettingsPageTheme::radioFill(enabled, on));
        const QRectF ring = QRectF(option->rect).adjusted(2, 2, -2, -2);
        painter->setPen(QPen(c, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(ring);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(c);
            painter->drawEllipse(ring.center(), ring.width() / 4, ring.height() / 4);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QRect SettingsStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                    const QWidget *widget) const
{
    if (control == CC_Slider) {
        if (const auto *s = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            const int d = 2 * SettingsPageTheme::sliderThumbRadius;
            const bool horizontal = s->orientation == Qt::Horizontal;
            const QRect r = s->rect;
            const int span = (horizontal ? r.width() : r.height()) - d;
            const int pos = sliderPositionFromValue(s->minimum, s->maximum, s->sliderPosition, std::max(span, 0),
                                                    s->upsideDown);
            if (sub == SC_SliderHandle)
                return horizontal ? QRect(r.left() + pos, r.center().y() - d / 2 + 1, d, d)
                                  : QRect(r.center().x() - d / 2 + 1, r.top() + pos, d, d);
            if (sub == SC_SliderGroove)
                return horizontal ? QRect(r.left() + d / 2, r.center().y() - 1, r.width() - d, 4)
                                  : QRect(r.center().x() - 1, r.top() + d / 2, 4, r.height() - d);
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void SettingsStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const
{
    const auto *s = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !s) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool horizontal = s->orientation == Qt::Horizontal;
    const QRect handle = subControlRect(CC_Slider, s, SC_SliderHandle, widget);
    const QRectF groove = subControlRect(CC_Slider, s, SC_SliderGroove, widget);
    const qreal h = SettingsPageTheme::sliderTrackHeight;
    const QRectF track = horizontal ? QRectF(groove.left(), handle.center().y() - h / 2 + 0.5, groove.width(), h)
                                    : QRectF(handle.center().x() - h / 2 + 0.5, groove.top(), h, groove.height());
    const bool enabled = s->state & State_Enabled;
    painter->setPen(Qt::NoPen);
    painter->setBrush(argb(SettingsPageTheme::sliderInactive));
    painter->drawRoundedRect(track, h / 2, h / 2);
    QRectF active = track;
    if (horizontal)
        active.setRight(handle.center().x() + 0.5);
    else
        active.setTop(handle.center().y() + 0.5);
    painter->setBrush(enabled ? argb(SettingsPageTheme::accent) : argb(SettingsPageTheme::outline));
    painter->drawRoundedRect(active, h / 2, h / 2);
    const QPointF c = QRectF(handle).center();
    if (enabled && (s->state & (State_MouseOver | State_Sunken)) && (s->activeSubControls & SC_SliderHandle)) {
        painter->setBrush(argb(SettingsPageTheme::sliderOverlay));
        painter->drawEllipse(c, 2.2 * SettingsPageTheme::sliderThumbRadius, 2.2 * SettingsPageTheme::sliderThumbRadius);
    }
    painter->setBrush(enabled ? argb(SettingsPageTheme::accent) : argb(SettingsPageTheme::outline));
    painter->drawEllipse(c, SettingsPageTheme::sliderThumbRadius, SettingsPageTheme::sliderThumbRadius);
    painter->restore();
}

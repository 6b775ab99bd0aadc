#include "design/app_segmented_control.h"

#include "design/app_icon_view.h"
#include "design/app_theme.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

namespace {

// A text broken into at most maxLines lines of a width; the last line takes
// the rest, cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFont &font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

// One segment: draws its own part of the row (or its own pill).
class SegmentButton : public QAbstractButton {
public:
    SegmentButton(AppSegmentedControl *owner, int index, const QString &text, QWidget *parent)
        : QAbstractButton(parent), m_owner(owner), m_index(index)
    {
        setText(text);
        setAccessibleName(text);
        setObjectName(QStringLiteral("segment-%1").arg(index));
        setCheckable(true);  // tells assistive technology whether it is selected
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this] { m_owner->pressed(m_index); });
        const AppIcons::Icon icon = owner->m_options.icons.value(index, AppIcons::none);
        if (icon != AppIcons::none && joined()) {
            m_content = new QWidget(this);
            m_content->setObjectName(QStringLiteral("segment-content-%1").arg(index));
            m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto *row = new QHBoxLayout(m_content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addStretch(1);
            m_icon = new AppIconView(icon, owner->m_options.iconSize, QColor(), m_content);
            m_icon->setObjectName(QStringLiteral("segment-icon"));
            row->addWidget(m_icon, 0, Qt::AlignVCenter);
            m_label = new QLabel(text, m_content);
            m_label->setObjectName(QStringLiteral("segment-label-%1").arg(index));
            m_label->setWordWrap(true);
            m_label->setAlignment(Qt::AlignCenter);
            m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(m_label, 0, Qt::AlignVCenter);
            row->addStretch(1);
        }
    }

    QWidget *content() const { return m_content; }
    QLabel *label() const { return m_label; }

    AppSelectionRole role() const { return m_owner->m_options.role; }
    bool joined() const { return role() != AppSelectionRole::category; }
    bool first() const { return m_index == 0; }
    bool last() const { return m_index == m_owner->count() - 1; }

    QFont labelFont() const
    {
        const double size = m_owner->m_options.labelPixelSize;
        if (size > 0 && joined())
            return AppTheme::font(size, role() == AppSelectionRole::navigation ? 400 : 500);
        switch (role()) {
        case AppSelectionRole::navigation:
            return AppTheme::font(16, 400);
        case AppSelectionRole::setting:
            return AppTheme::font(14, 500);
        case AppSelectionRole::category:
            return AppTheme::font(14, isChecked() ? 600 : 400);
        }
        return AppTheme::font(14);
    }

    QColor textColor() const
    {
        if (!isEnabled())
            return AppTheme::color(0xFF667085, 0.45);
        if (isChecked())
            return AppTheme::color(AppTheme::accent);
        if (role() == AppSelectionRole::navigation)
            return AppTheme::color(AppTheme::textPrimary);
        return AppTheme::color(0xFF667085);
    }

    QSize sizeHint() const override
    {
        const double padding = joined() ? m_owner->m_options.segmentPadding : 14;
        const QFontMetricsF fm(labelFont());
        // Category pills are measured at the selected weight so they keep their width.
        double textWidth = joined() ? fm.horizontalAdvance(text())
                                    : QFontMetricsF(AppTheme::font(14, 600)).horizontalAdvance(text());
        if (m_content)
            textWidth += m_icon->width() + 6;
        const double w = m_owner->m_options.elideLabels
                             ? m_owner->m_options.minSegmentWidth
                             : std::max(m_owner->m_options.minSegmentWidth, std::ceil(textWidth) + 2 * padding);
        return QSize(int(std::ceil(w)), 40);
    }

protected:
    // The owner decides the selection: a click never toggles the flag itself.
    void nextCheckState() override {}

    void focusInEvent(QFocusEvent *event) override
    {
        m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
        QAbstractButton::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        switch (event->key()) {
        case Qt::Key_Left:
            m_owner->moveFocus(m_index, rtl ? 1 : -1);
            return;
        case Qt::Key_Right:
            m_owner->moveFocus(m_index, rtl ? -1 : 1);
            return;
        case Qt::Key_Home:
            m_owner->moveFocus(-1, 1);
            return;
        case Qt::Key_End:
            m_owner->moveFocus(m_owner->count(), -1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat())
                click();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        const bool enabled = isEnabled();
        const QRectF r = QRectF(rect());
        const QColor textColor = this->textColor();

        QColor fill = Qt::transparent;
        if (selected && enabled)
            fill = AppTheme::color(AppTheme::selectedFill);
        else if (enabled && isDown())
            fill = AppTheme::color(AppTheme::pressedFill);
        else if (enabled && underMouse())
            fill = AppTheme::color(0xFFF0F4FA);

        QPainterPath shape;
        if (joined()) {
            // Outer corners of 10 on the row's ends (right to left the first
            // segment is the right end); inner edges square. Each segment
            // draws its right border, the left end also its left one.
            const double rad = 10;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const bool leftEnd = rtl ? last() : first(), rightEnd = rtl ? first() : last();
            const QRectF b = r.adjusted(leftEnd ? 0.5 : 0, 0.5, -0.5, -0.5);
            const double tl = leftEnd ? rad : 0, bl = leftEnd ? rad : 0, tr = rightEnd ? rad : 0, br = rightEnd ? rad : 0;
            shape.moveTo(b.left() + tl, b.top());
            shape.lineTo(b.right() - tr, b.top());
            shape.arcTo(QRectF(b.right() - 2 * tr, b.top(), 2 * tr, 2 * tr), 90, -90);
            shape.lineTo(b.right(), b.bottom() - br);
            shape.arcTo(QRectF(b.right() - 2 * br, b.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
            shape.lineTo(b.left() + bl, b.bottom());
            shape.arcTo(QRectF(b.left(), b.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
            shape.lineTo(b.left(), b.top() + tl);
            shape.arcTo(QRectF(b.left(), b.top(), 2 * tl, 2 * tl), 180, -90);
            shape.closeSubpath();
            p.fillPath(shape, fill);
            const QColor border = enabled ? AppTheme::color(AppTheme::outline) : AppTheme::color(AppTheme::outline, 0.6);
            p.setPen(QPen(border, 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        } else {
            shape.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
            p.fillPath(shape, fill);
        }
        if (hasFocus() && m_keyboardFocus) {
            p.setPen(QPen(AppTheme::color(AppTheme::accent), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), joined() ? 8 : 18, joined() ? 8 : 18);
        }
        const double padding = joined() ? m_owner->m_options.segmentPadding : 14;
        if (m_content)
            return;  // the content child draws the icon and the label
        p.setPen(textColor);
        p.setFont(labelFont());
        const QRectF textRect = QRectF(r).adjusted(padding, 0, -padding, 0);
        if (m_owner->m_options.elideLabels && m_owner->m_options.labelLines > 1) {
            const QStringList lines = wrappedLines(text(), labelFont(), textRect.width(), m_owner->m_options.labelLines);
            const double line = QFontMetricsF(labelFont()).lineSpacing();
            double y = (height() - line * double(lines.size())) / 2;
            for (const QString &shown : lines) {
                p.drawText(QRectF(textRect.left(), y, textRect.width(), line), Qt::AlignCenter, shown);
                y += line;
            }
            return;
        }
        const QString shown = m_owner->m_options.elideLabels
                                  ? QFontMetricsF(labelFont()).elidedText(text(), Qt::ElideRight, textRect.width())
                                  : text();
        p.drawText(textRect, Qt::AlignCenter, shown);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        placeContent();
    }
    void changeEvent(QEvent *event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            placeContent();
    }

public:
    // The content between the paddings; the label gets what the icon and gap leave.
    void placeContent()
    {
        if (!m_content)
            return;
        const int padding = int(std::lround(m_owner->m_options.segmentPadding));
        m_label->setFont(labelFont());
        const int box = std::max(0, width() - 2 * padding);
        // One line when it fits; else the label wraps in what is left.
        const int natural = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(text()))) + 1;
        m_label->setFixedWidth(std::max(0, std::min(natural, box - m_icon->width() - 6)));
        m_content->setGeometry(padding, 0, box, height());
        const QColor ink = textColor();
        m_icon->setColor(ink);
        // A style sheet, not the palette: a sheet further up would win over it.
        const QString sheet = QStringLiteral("color: rgba(%1, %2, %3, %4);")
                                  .arg(ink.red())
                                  .arg(ink.green())
                                  .arg(ink.blue())
                                  .arg(ink.alpha());
        if (m_label->styleSheet() != sheet)
            m_label->setStyleSheet(sheet);
    }

private:
    AppSegmentedControl *m_owner;
    int m_index;
    bool m_keyboardFocus = false;
    QWidget *m_content = nullptr;
    AppIconView *m_icon = nullptr;
    QLabel *m_label = nullptr;
};

AppSegmentedControl::AppSegmentedControl(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("appSegmentedControl"));
    m_options.selected.resize(m_options.segments.size(), false);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // scrolls by wheel and focus
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_options.role == AppSelectionRole::category ? 8 : 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < m_options.segments.size(); ++i) {
        auto *button = new SegmentButton(this, i, m_options.segments[i], m_strip);
        m_buttons << button;
        row->addWidget(button);
        button->installEventFilter(this);
    }
    m_scroll->setWidget(m_strip);
    m_scroll->viewport()->installEventFilter(this);
    AppTheme::styleScrollArea(m_scroll);
    outer->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyState();
}

QSize AppSegmentedControl::sizeHint() const
{
    const QSize strip = m_strip->sizeHint();
    return QSize(strip.width(), strip.height());
}

QWidget *AppSegmentedControl::segmentContent(int index) const
{
    auto *button = static_cast<SegmentButton *>(m_buttons.value(index));
    return button ? button->content() : nullptr;
}

QLabel *AppSegmentedControl::segmentLabel(int index) const
{
    auto *button = static_cast<SegmentButton *>(m_buttons.value(index));
    return button ? button->label() : nullptr;
}

void AppSegmentedControl::setSelected(const QList<bool> &selected)
{
    m_options.selected = selected;
    m_options.selected.resize(m_options.segments.size(), false);
    applyState();
}

void AppSegmentedControl::setOnPressed(std::function<void(int)> onPressed)
{
    m_options.onPressed = std::move(onPressed);
    applyState();
}

void AppSegmentedControl::applyState()
{
    const bool enabled = bool(m_options.onPressed);
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(m_options.selected.value(i));
        m_buttons[i]->setEnabled(enabled);
        static_cast<SegmentButton *>(m_buttons[i])->placeContent();
        m_buttons[i]->updateGeometry();
        m_buttons[i]->update();
    }
    m_strip->adjustSize();
    showSelected();
}

// The chosen segment is kept in view when the row is wider than its place.
void AppSegmentedControl::showSelected()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_options.selected.value(i)) {
            m_scroll->ensureWidgetVisible(m_buttons[i], 0, 0);
            break;
        }
    }
}

// A row wider than its place scrolls sideways: by the wheel (either
// direction) and by dragging it; a drag presses no segment.
bool AppSegmentedControl::eventFilter(QObject *watched, QEvent *event)
{
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_scroll->viewport())
            showSelected();
        return false;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (bar->maximum() <= bar->minimum())
            return false;
        const QPoint angle = wheel->angleDelta();
        const QPoint pixels = wheel->pixelDelta();
        const int delta = !pixels.isNull() ? (std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y())
                                           : (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2;
        bar->setValue(bar->value() - delta);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressX = int(mouse->globalPosition().x());
            m_pressScroll = bar->value();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton) || bar->maximum() <= bar->minimum())
            return false;
        const int dx = int(mouse->globalPosition().x()) - m_pressX;
        if (!m_dragging && std::abs(dx) < 8)
            return false;
        if (!m_dragging) {
            m_dragging = true;
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
        }
        bar->setValue(m_pressScroll - (layoutDirection() == Qt::RightToLeft ? -dx : dx));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (dragged) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
            return true;
        }
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void AppSegmentedControl::pressed(int index)
{
    if (!m_options.onPressed || m_options.selected.value(index))
        return;
    m_options.onPressed(index);
    Q_EMIT segmentPressed(index);
}

void AppSegmentedControl::moveFocus(int from, int step)
{
    const int to = from + step;
    if (to < 0 || to >= m_buttons.size() || !m_buttons[to]->isEnabled())
        return;
    m_buttons[to]->setFocus(Qt::TabFocusReason);
    m_scroll->ensureWidgetVisible(m_buttons[to], 0, 0);
}

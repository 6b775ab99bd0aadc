#include "flip_clock/clock_control_widgets.h"

#include "design/qr_code.h"
#include "flip_clock/clock_page_hooks.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "platform/assets.h"
#include "build_config.h"
#include "settings/settings_manager.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

void whenWritten(QFuture<void> write, QObject *context, std::function<void()> then)
{
    QPointer<QObject> guard = context;
    if (write.isFinished()) {
        if (guard && then)
            then();
        return;
    }
    auto *watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [watcher, guard, then] {
        watcher->deleteLater();
        if (guard && then)
            then();
    });
    watcher->setFuture(write);
}

namespace {

// The keyboard focus of a clock control: a ring in the control's own colour
// (the colour its icon and label are drawn in, so it stands out wherever they
// do, over dark and light themes alike).
void paintFocusRing(QPainter &p, const QRectF &r, double radius, quint32 color)
{
    QColor ring = QColor::fromRgba(color);
    ring.setAlphaF(ring.alphaF() * 0.9f);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    const double rr = std::max(0.0, std::min(radius - 1, std::min(inner.width(), inner.height()) / 2));
    p.drawRoundedRect(inner, rr, rr);
    p.restore();
}


QColor argb(quint32 c) { return QColor::fromRgba(c); }

// A box laid out left to right inside w, mirrored when w lays out right to
// left (text drawn into it with Qt::AlignLeft then starts at the mirrored edge).
QRectF visualBox(const QWidget *w, const QRectF &box)
{
    if (w->layoutDirection() != Qt::RightToLeft)
        return box;
    return QRectF(w->width() - box.right(), box.top(), box.width(), box.height());
}

void paintDecoration(QPainter &p, const QRectF &rect, const ControlSurfaceDecoration &d)
{
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(d.radius, std::min(rect.width(), rect.height()) / 2);
    if (d.border) {
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(argb(*d.border), 1));
        p.setBrush(argb(d.fill));
        p.drawRoundedRect(inner, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(argb(d.fill));
        p.drawRoundedRect(rect, radius, radius);
    }
}

// One segment of the time-mode switch.
class TimeModeSegment : public QAbstractButton {
public:
    TimeModeSegment(AppIcons::Icon icon, const QString &label, bool selected, bool compact, QWidget *parent)
        : QAbstractButton(parent), m_icon(icon), m_selected(selected), m_compact(compact)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
    }
    bool selected() const { return m_selected; }
    QFont labelFont() const
    {
        QFont f = font();
        f.setPixelSize(m_compact ? 12 : 13);
        f.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
        return f;
    }
    double iconSize() const { return m_compact ? 17 : 18; }
    double horizontalPadding() const { return m_compact ? 10 : 16; }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(labelFont());
        const double w = horizontalPadding() * 2 + iconSize() + 4 + fm.horizontalAdvance(text());
        const double h = 8 * 2 + std::max(iconSize(), fm.height());
        return QSize(qCeil(w), qCeil(h));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.38);
        const QRectF r = QRectF(rect());
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(argb(ControlSurface::selectedSegmentColor()));
            p.drawRoundedRect(r, 20, 20);
        }
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, isDown() ? 46 : 20));
            p.drawRoundedRect(r, 20, 20);
        }
        if (hasFocus())
            paintFocusRing(p, r, 20, SettingsManager::_dateColor);
        const QColor colour = argb(SettingsManager::_dateColor);
        const QFontMetricsF fm(labelFont());
        const double contentWidth = iconSize() + 4 + fm.horizontalAdvance(text());
        double x = (r.width() - contentWidth) / 2;
        AppIcons::paint(p, visualBox(this, QRectF(x, 0, iconSize(), r.height())), m_icon, iconSize(), colour);
        x += iconSize() + 4;
        p.setFont(labelFont());
        p.setPen(colour);
        p.drawText(visualBox(this, QRectF(x, 0, r.width() - x, r.height())), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    AppIcons::Icon m_icon;
    bool m_selected;
    bool m_compact;
};

constexpr AppIcons::Icon kAccessTime = 0xe192;
constexpr AppIcons::Icon kEditCalendar = 0xe742;

}  // namespace

// ---- ControlPanel -----------------------------------------------------------

ControlPanel::ControlPanel(QWidget *parent) : QWidget(parent) {}

void ControlPanel::setDecoration(const ControlSurfaceDecoration &decoration)
{
    m_decoration = decoration;
    update();
}

void ControlPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintDecoration(p, QRectF(rect()), m_decoration);
}

// ---- ClockIconButton --------------------------------------------------------

ClockIconButton::ClockIconButton(AppIcons::Icon icon, double iconSize, quint32 color, QSize minimum, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(iconSize), m_color(color), m_minimum(minimum)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ClockIconButton::setIcon(AppIcons::Icon icon)
{
    m_icon = icon;
    update();
}

QSize ClockIconButton::sizeHint() const
{
    return m_minimum.expandedTo(QSize(qCeil(m_iconSize), qCeil(m_iconSize)));
}

void ClockIconButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ClockIconButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ClockIconButton::setTvFocusTheme(bool on)
{
    m_tvFocusTheme = on;
    update();
}

void ClockIconButton::focusInEvent(QFocusEvent *event)
{
    update();
    QAbstractButton::focusInEvent(event);
}

void ClockIconButton::focusOutEvent(QFocusEvent *event)
{
    update();
    QAbstractButton::focusOutEvent(event);
}

void ClockIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.38);
    if (m_tvFocusTheme) {
        const bool focused = hasFocus();
        QColor fill = argb(m_color);
        fill.setAlphaF(fill.alphaF() * (focused ? 0.2 : m_hovered ? 0.1 : 0.0));
        p.setBrush(fill);
        if (focused) {
            QColor outline = argb(m_color);
            outline.setAlphaF(outline.alphaF() * 0.85);
            p.setPen(QPen(outline, 2));
        } else {
            p.setPen(Qt::NoPen);
        }
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        AppIcons::paint(p, QRectF(rect()), m_icon, m_iconSize, argb(m_color));
        return;
    }
    if (isEnabled() && (m_hovered || isDown() || hasFocus())) {
        QColor ink = argb(m_color);
        ink.setAlpha(isDown() ? 51 : 26);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(rect()), m_inkRadius, m_inkRadius);
    }
    if (hasFocus())
        paintFocusRing(p, QRectF(rect()), m_inkRadius, m_color);
    AppIcons::paint(p, QRectF(rect()), m_icon, m_iconSize, argb(m_color));
}

// ---- ClockLabeledButton -----------------------------------------------------

ClockLabeledButton::ClockLabeledButton(AppIcons::Icon icon, const QString &label, quint32 color,
                                       const ControlSurfaceDecoration &panel, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_label(label), m_color(color), m_panel(panel)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ClockLabeledButton::setScale(double scale)
{
    m_scale = scale > 0 ? scale : 1;
    updateGeometry();
    update();
}

QFont ClockLabeledButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(qMax(1, qRound(labelSize * m_scale)));
    return f;
}

QSize ClockLabeledButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    const double w = (16 * 2 + iconSize + 8) * m_scale + fm.horizontalAdvance(m_label);
    const double h = std::max(iconSize * m_scale, fm.height()) + 10 * 2 * m_scale;
    return QSize(qCeil(w), qCeil(h));
}

void ClockLabeledButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ClockLabeledButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ClockLabeledButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.38);
    ControlSurfaceDecoration d = m_panel;
    d.radius = panelRadius();
    paintDecoration(p, QRectF(rect()), d);
    if (isEnabled() && (m_hovered || isDown() || hasFocus())) {
        QColor ink = argb(m_color);
        ink.setAlpha(isDown() ? 51 : 26);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(rect()), d.radius, d.radius);
    }
    if (hasFocus())
        paintFocusRing(p, QRectF(rect()), d.radius, m_color);
    const QFont f = labelFont();
    const QFontMetricsF fm(f);
    const double icon = iconSize * m_scale;
    const double gap = 8 * m_scale;
    const double contentWidth = icon + gap + fm.horizontalAdvance(m_label);
    double x = (width() - contentWidth) / 2;
    AppIcons::paint(p, visualBox(this, QRectF(x, 0, icon, height())), m_icon, icon, argb(m_color));
    x += icon + gap;
    p.setFont(f);
    p.setPen(argb(m_color));
    p.drawText(visualBox(this, QRectF(x, 0, width() - x, height())), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// ---- TimeModeSelector ---------------------------------------------------------

TimeModeSelector::TimeModeSelector(QWidget *page, std::function<void()> rebuild, bool compact, QWidget *parent)
    : QWidget(parent), m_page(page), m_rebuild(std::move(rebuild))
{
    setObjectName(QStringLiteral("time-mode-selector"));
    m_panel = new ControlPanel(this);
    m_panel->setDecoration(ControlSurface::timeModeSelector());
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);
    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    const bool custom = SettingsManager::_customTimeMode;
    const S &s = S::current();
    m_system = new TimeModeSegment(kAccessTime, s.systemTime(), !custom, compact, m_panel);
    m_system->setObjectName(QStringLiteral("time-mode-system"));
    m_custom = new TimeModeSegment(kEditCalendar, s.customTime(), custom, compact, m_panel);
    m_custom->setObjectName(QStringLiteral("time-mode-custom"));
    // The custom time needs its picker; until one is there the segment is off.
    m_custom->setEnabled(bool(ClockPageHooks::instance().pickCustomTime));
    row->addWidget(m_system);
    row->addWidget(m_custom);
    connect(m_system, &QAbstractButton::clicked, this, [this] { onSystemTapped(); });
    connect(m_custom, &QAbstractButton::clicked, this, [this] { onCustomTapped(); });
}

bool TimeModeSelector::customSelected() const { return SettingsManager::_customTimeMode; }

QDateTime TimeModeSelector::defaultCustomStart() { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)); }

bool TimeModeSelector::_canSelectTimeSource() { return SettingsManager::_flipClockMode == 0 && !SettingsManager::_focusActive; }

void TimeModeSelector::onSystemTapped()
{
    if (!_canSelectTimeSource())
        return;
    QPointer<QWidget> page = m_page;
    auto rebuild = m_rebuild;
    whenWritten(SettingsManager::setCustomTimeMode(false), page, [rebuild] {
        if (rebuild)
            rebuild();
    });
}

void TimeModeSelector::onCustomTapped()
{
    const auto &pick = ClockPageHooks::instance().pickCustomTime;
    if (!_canSelectTimeSource() || !pick)
        return;
    const QDateTime initial = SettingsManager::_customStartTime.value_or(defaultCustomStart());
    QPointer<QWidget> page = m_page;
    auto rebuild = m_rebuild;
    pick(m_page, initial, [page, rebuild](std::optional<QDateTime> picked) {
        if (!page || !_canSelectTimeSource() || !picked)
            return;  // dismissed, or the page or its mode changed meanwhile
        whenWritten(SettingsManager::setCustomStartTime(*picked), page, [page, rebuild] {
            whenWritten(SettingsManager::setCustomTimeMode(true), page, [rebuild] {
                if (rebuild)
                    rebuild();
            });
        });
    });
}

// ---- QrCodePanel --------------------------------------------------------------

namespace {
QFont qrLineFont(const QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setPixelSize(14);
    f.setBold(bold);
    return f;
}
}  // namespace

QrCodePanel::QrCodePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobile-app-qr"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage QrCodePanel::loadQrPicture(const QString &path)
{
    QImageReader reader(path);
    QImage asset = reader.read();
    if (!asset.isNull())
        return asset;
    logInfo(QStringLiteral("QR picture %1 not read (%2); a code of the product site shows instead")
                .arg(path, reader.errorString()));
    const QImage code = qrCodeImage(QByteArray(BuildConfig::productSiteUrl));
    // One pixel per module: enlarged without smoothing, so the modules stay sharp.
    return code.isNull() ? code
                         : code.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QImage QrCodePanel::qrPicture()
{
    static const QImage picture = loadQrPicture(Assets::path(QStringLiteral("assets/images/qrcode.png")));
    return picture;
}

QSize QrCodePanel::sizeHint() const
{
    const S &s = S::current();
    int w = kPictureSize;
    int h = kPictureSize + 8;
    int i = 0;
    for (const QString &line : {s.scanQrCode1(), s.appname(), s.scanQrCode2()}) {
        const QFontMetrics fm(qrLineFont(this, i++ == 1));
        w = std::max(w, fm.horizontalAdvance(line));
        h += fm.height();
    }
    return QSize(w, h);
}

void QrCodePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage qr = qrPicture();
    const QRect qrRect((width() - kPictureSize) / 2, 0, kPictureSize, kPictureSize);
    if (!qr.isNull())
        p.drawImage(qrRect, qr);
    const S &s = S::current();
    int y = qrRect.bottom() + 1 + 8;
    p.setPen(QColor(0x34, 0x40, 0x54));
    int i = 0;
    for (const QString &line : {s.scanQrCode1(), s.appname(), s.scanQrCode2()}) {
        const QFont f = qrLineFont(this, i++ == 1);
        const QFontMetrics fm(f);
        p.setFont(f);
        p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += fm.height();
    }
}

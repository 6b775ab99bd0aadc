#include "utils/toast.h"

#include "design/app_theme.h"
#include "platform/timers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

namespace {

QPointer<ToastView> &currentToast()
{
    static QPointer<ToastView> toast;
    return toast;
}

constexpr double toastPadH = 18, toastPadV = 12, toastFont = 14, toastLineHeight = 1.35;

// Lines of text wrapped at width, each line's height the font size × line height.
struct Wrapped {
    QList<QPair<QString, double>> lines;  // text, natural width
    double width = 0, height = 0;
};

Wrapped wrap(const QString &text, const QFont &font, double maxWidth)
{
    Wrapped out;
    const double lineHeight = font.pixelSize() * toastLineHeight;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(maxWidth);
            const QString piece = paragraph.mid(line.textStart(), line.textLength());
            out.lines.append({piece, line.naturalTextWidth()});
            out.width = std::max(out.width, line.naturalTextWidth());
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            out.lines.append({QString(), 0});
    }
    out.height = lineHeight * out.lines.size();
    return out;
}

// The rounded box of a toast or tip as it fades and grows in (progress 0..1),
// with its shadow. Leaves the painter faded and scaled for what goes inside.
void paintPoppingBox(QPainter &p, const QRectF &box, double progress, double radius, const QColor &fill)
{
    const double scale = 0.96 + 0.04 * progress;
    p.setOpacity(progress);
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-box.center());
    AppTheme::paintShadow(p, box, radius, 8);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, fill);
}

}  // namespace

// --- toast -------------------------------------------------------------------

ToastView::ToastView(const QString &text) : m_text(text)
{
    setObjectName(QStringLiteral("appToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(text);
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(AppToast::fadeInMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toDouble();
        update(boxRect().adjusted(-24, -24, 24, 24).toAlignedRect());
    });
    if (OverlayLayer::reducedMotion()) {
        m_progress = 1;
        delete fade;
    } else {
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

QRectF ToastView::boxRect() const
{
    const double maxBox = std::min(width() * 0.78, 360.0);
    const Wrapped w = wrap(m_text, AppTheme::font(toastFont, 600), std::max(1.0, maxBox - 2 * toastPadH));
    QRectF box(0, 0, std::min(maxBox, w.width + 2 * toastPadH), w.height + 2 * toastPadV);
    box.moveCenter(QRectF(rect()).center());
    return box;
}

void ToastView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    paintPoppingBox(p, box, m_progress, 12, AppTheme::color(0xFF000000, 0.78));
    const QFont font = AppTheme::font(toastFont, 600);
    const Wrapped w = wrap(m_text, font, std::max(1.0, box.width() - 2 * toastPadH));
    p.setFont(font);
    p.setPen(Qt::white);
    const double lineHeight = font.pixelSize() * toastLineHeight;
    double y = box.top() + toastPadV;
    for (const auto &[line, natural] : w.lines) {
        p.drawText(QRectF(box.left() + toastPadH, y, box.width() - 2 * toastPadH, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
}

void AppToast::show(QWidget *context, const QString &text, int durationMs)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return;
    // The new toast replaces the old one at once; deleting the old view drops
    // its hide timer with it (the view is the timer's context).
    if (currentToast())
        delete currentToast().data();
    auto *view = new ToastView(trimmed);
    host->addFloating(view);
    currentToast() = view;
    QPointer<ToastView> guard(view);
    Timers::singleShot(durationMs, view, [guard] {
        if (guard && currentToast() == guard) {
            delete guard.data();
            currentToast() = nullptr;
        }
    });
}

QWidget *AppToast::current() { return currentToast(); }

QString AppToast::currentText() { return currentToast() ? currentToast()->text() : QString(); }

// --- icon tip ----------------------------------------------------------------

namespace {

class TipCard : public QWidget {
public:
    TipCard(const QString &text, AppIcons::Icon icon, std::optional<quint32> iconColor, double minWidth,
            QWidget *parent)
        : QWidget(parent), m_text(text), m_icon(icon), m_iconColor(iconColor), m_minWidth(minWidth)
    {
        setObjectName(QStringLiteral("iconTipCard"));
        setFont(AppTheme::font(14));
    }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }
    QSize sizeHint() const override
    {
        const double textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
        const double inner = (m_icon != AppIcons::none ? 24 + 8 : 0) + textWidth;
        // Room for the shadow around the box.
        return QSize(int(std::ceil(std::max(m_minWidth, inner + 2 * 24))) + 2 * margin, 60 + 2 * margin);
    }
    static constexpr int margin = 16;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
        paintPoppingBox(p, box, m_progress, 30, AppTheme::color(0xFFF4F8FF));
        const QFontMetricsF fm(font());
        const double textWidth = std::min(fm.horizontalAdvance(m_text), box.width() - 48);
        const double iconWidth = m_icon != AppIcons::none ? 24 + 8 : 0;
        double x = box.center().x() - (iconWidth + textWidth) / 2;
        if (m_icon != AppIcons::none) {
            const QColor c = m_iconColor ? AppTheme::color(*m_iconColor) : AppTheme::color(AppTheme::textPrimary);
            AppIcons::paint(p, QRectF(x, box.top(), 24, box.height()), m_icon, 24, c);
            x += iconWidth;
        }
        p.setPen(AppTheme::color(AppTheme::textPrimary));
        p.setFont(font());
        p.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(m_text, Qt::ElideRight, textWidth + 1));
    }

private:
    QString m_text;
    AppIcons::Icon m_icon;
    std::optional<quint32> m_iconColor;
    double m_minWidth;
    double m_progress = 0;
};

}  // namespace

IconTip::IconTip(QWidget *context, const QString &text, int durationMs, AppIcons::Icon icon,
                 std::optional<quint32> iconColor, double minWidth)
    : OverlayLayer(context), m_text(text), m_durationMs(durationMs)
{
    setObjectName(QStringLiteral("iconTip"));
    setBarrierColor(Qt::transparent);
    setBarrierDismissible(false);
    setTransitionDuration(140, 140);
    setInsets(QMargins(0, 0, 0, 0));
    setCard(new TipCard(text, icon, iconColor, minWidth, this));
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_future = promise->future();
    connect(this, &OverlayLayer::finishedWith, this, [promise] { promise->finish(); });
    connect(this, &QObject::destroyed, [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    });
}

void IconTip::progressChanged(double progress)
{
    // The card draws its own fade and scale.
    if (auto *card = static_cast<TipCard *>(this->card()))
        card->setProgress(progress);
    update();
}

void IconTip::showEvent(QShowEvent *event)
{
    OverlayLayer::showEvent(event);
    startTimer();
}

void IconTip::startTimer()
{
    if (m_timerStarted || isFinished())
        return;
    m_timerStarted = true;
    Timers::singleShot(std::max(0, m_durationMs), this, [this] {
        if (!isFinished())
            finish();
    });
}

QFuture<void> showIconTips(QWidget *context, const QString &text, int durationMs, AppIcons::Icon icon,
                           std::optional<quint32> iconColor, double width)
{
    if (!context) {
        QPromise<void> none;
        none.start();
        none.finish();
        return none.future();
    }
    auto *tip = new IconTip(context, text, durationMs, icon, iconColor, width);
    tip->open();
    if (!tip->isVisible())
        tip->startTimer();
    return tip->future();
}

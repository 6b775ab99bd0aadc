#include "utils/loading_overlay.h"

#include "design/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

class SpinnerCard : public QWidget {
public:
    SpinnerCard(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("loadingCard"));
        setFont(AppTheme::font(14));
        auto *spin = new QVariantAnimation(this);
        spin->setStartValue(0.0);
        spin->setEndValue(360.0);
        spin->setDuration(1000);
        spin->setLoopCount(-1);
        connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toDouble();
            update(ringRect().adjusted(-3, -3, 3, 3).toAlignedRect());
        });
        spin->start();
    }
    QSize sizeHint() const override
    {
        const int textWidth = m_text.isEmpty() ? 0 : int(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1;
        return {std::max(96, textWidth + 40), m_text.isEmpty() ? 96 : 120};
    }

protected:
    QRectF ringRect() const { return QRectF(width() / 2.0 - 18, m_text.isEmpty() ? 30 : 26, 36, 36); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(shape, AppTheme::color(AppTheme::surface));
        p.setPen(QPen(AppTheme::color(AppTheme::sliderInactive), 4));
        p.drawEllipse(ringRect());
        p.setPen(QPen(AppTheme::color(AppTheme::accent), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ringRect(), int(-m_angle * 16), 100 * 16);
        if (!m_text.isEmpty()) {
            p.setPen(AppTheme::color(AppTheme::textSecondary));
            p.drawText(QRectF(0, ringRect().bottom() + 12, width(), 24), Qt::AlignCenter, m_text);
        }
    }

private:
    QString m_text;
    double m_angle = 0;
};

}  // namespace

LoadingOverlay::LoadingOverlay(QWidget *context, const QString &text) : OverlayLayer(context)
{
    setObjectName(QStringLiteral("loadingOverlay"));
    setBarrierColor(AppTheme::color(0x33000000));
    setCardShadow(12, 8);
    setCard(new SpinnerCard(text, this));
}

LoadingOverlay *LoadingOverlay::start(QWidget *context, const QString &text)
{
    if (!context)
        return nullptr;
    auto *overlay = new LoadingOverlay(context, text);
    overlay->open();
    return overlay;
}

#include "moment/moment_ceremony_content.h"

#include "design/app_icons.h"
#include "moment/moment_template_catalog.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double kIconSize = 22;
constexpr double kTitleSize = 21;
constexpr double kSloganSize = 15;
constexpr int kRowHeight = 44;
constexpr int kMargin = 16;

QFont textFont(double pixelSize, int weight)
{
    QFont f;
    f.setPixelSize(int(pixelSize));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// The icon and the one-line title, centred.
class CeremonyTitleRow : public QWidget {
public:
    CeremonyTitleRow(const MomentTemplateDefinition &definition, const QString &title, QWidget *parent)
        : QWidget(parent), m_definition(definition), m_icon(definition.icon), m_accent(definition.accentColor),
          m_title(title)
    {
        setObjectName(MomentCeremonyContent::kTitleKey);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = textFont(kTitleSize, 600);
        const QFontMetricsF metrics(font);
        const double gap = m_icon ? 8 : 0;
        const double iconWidth = m_icon ? kIconSize : 0;
        const double room = std::max(0.0, width() - 2.0 * kMargin - iconWidth - gap);
        const QString text = metrics.elidedText(m_title, Qt::ElideRight, room);
        const double total = iconWidth + gap + metrics.horizontalAdvance(text);
        // The icon leads: on the left, or on the right in a right-to-left layout.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double start = (width() - total) / 2;
        const double mid = height() / 2.0;
        const double iconX = rtl ? start + total - iconWidth : start;
        const double textX = rtl ? start : start + iconWidth + gap;
        if (m_icon)
            m_definition.paintIcon(p, QRectF(iconX, mid - kIconSize / 2, kIconSize, kIconSize), kIconSize,
                                   QColor::fromRgba(m_accent), layoutDirection());
        QColor white(Qt::white);
        white.setAlphaF(0.96f);
        p.setPen(white);
        p.setFont(font);
        p.drawText(QRectF(textX, 0, total - iconWidth - gap + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    const MomentTemplateDefinition &m_definition;
    AppIcons::Icon m_icon;
    quint32 m_accent;
    QString m_title;
};

}  // namespace

MomentCeremonyContent::MomentCeremonyContent(const CountdownMoment &moment, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    const MomentTemplateDefinition &d = MomentTemplateCatalog::byId(moment.templateId);
    m_title = moment.resolveTitle();
    if (moment.showSlogan)
        m_slogan = moment.resolveSlogan();
    m_titleRow = new CeremonyTitleRow(d, m_title, this);
}

void MomentCeremonyContent::resizeEvent(QResizeEvent *)
{
    m_titleRow->setGeometry(0, kMargin, width(), kRowHeight);
}

void MomentCeremonyContent::paintEvent(QPaintEvent *)
{
    if (m_slogan.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor colour(Qt::white);
    colour.setAlphaF(0.78f);
    p.setPen(colour);
    p.setFont(textFont(kSloganSize, 400));
    const QRectF area(kMargin, 0, width() - 2.0 * kMargin, height() - kMargin - 8);
    p.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_slogan);
}

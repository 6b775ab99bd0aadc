#include "main/placeholder_page.h"

#include <QPainter>

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("placeholderPage"));
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF1C1C1E));
    p.setPen(QColor(0xFFF2F2F7));
    QFont f = font();
    f.setPixelSize(qMax(16, height() / 8));
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, m_title);
}

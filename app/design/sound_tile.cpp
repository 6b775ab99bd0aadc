#include "design/sound_tile.h"

#include "design/app_theme.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {
constexpr int kGap = 8;
constexpr quint32 kTileGrey = 0xFFF3F5F8;
constexpr quint32 kIconGrey = 0xFF8A919E;

// The name in at most maxLines lines of width w, the last one cut with an ellipsis.
QStringList wrapName(const QString &text, const QFont &font, double w, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(w);
        if (lines.size() == maxLines - 1) {
            lastStart = line.textStart();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        lastStart = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lines.size() == maxLines - 1 && lastStart < text.size())
        lines << QFontMetricsF(font).elidedText(text.mid(lastStart).trimmed(), Qt::ElideRight, w);
    return lines;
}
}  // namespace

SoundTile::SoundTile(AppIcons::Icon icon, const QString &name, int maxLines, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_maxLines(std::max(1, maxLines))
{
    setText(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void SoundTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SoundTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 2.0 : 1.0;
    const QRectF r = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QColor fill = m_selected ? AppTheme::color(AppTheme::accent, 0.10) : AppTheme::color(kTileGrey);
    p.setPen(QPen(m_selected ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::cardBorder), border));
    p.setBrush(fill);
    p.drawRoundedRect(r, 12, 12);
    // Ink: hover and press shade the tile.
    if (isDown() || underMouse() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, isDown() ? 26 : 12));
        p.drawRoundedRect(r, 12, 12);
    }
    const QColor ink = m_selected ? AppTheme::color(AppTheme::accent) : AppTheme::color(kIconGrey);
    const double iconSize = std::min(26.0, r.height() * 0.34);
    const QFont font = AppTheme::font(12, m_selected ? 700 : 400);
    const QFontMetricsF fm(font);
    const QStringList lines = wrapName(text(), font, r.width() - 8, m_maxLines);
    const double textHeight = lines.size() * fm.height();
    const double total = iconSize + 6 + textHeight;
    double y = r.top() + (r.height() - total) / 2;
    AppIcons::paint(p, QRectF(r.left(), y, r.width(), iconSize), m_icon, iconSize, ink);
    y += iconSize + 6;
    p.setFont(font);
    p.setPen(m_selected ? ink : AppTheme::color(AppTheme::textPrimary, 0.7));
    for (const QString &line : lines) {
        p.drawText(QRectF(r.left() + 4, y, r.width() - 8, fm.height()), Qt::AlignCenter, line);
        y += fm.height();
    }
}

SoundTileGrid::SoundTileGrid(double aspect, int width, QWidget *parent) : QWidget(parent), m_aspect(aspect)
{
    setFixedSize(width, 0);
}

void SoundTileGrid::addTile(SoundTile *tile)
{
    tile->setParent(this);
    m_tiles << tile;
    tile->show();
    place();
}

void SoundTileGrid::place()
{
    const double w = (width() - (columns - 1) * kGap) / double(columns);
    const double h = w / m_aspect;
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns, col = i % columns;
        m_tiles[i]->setGeometry(QRectF(col * (w + kGap), row * (h + kGap), w, h).toRect());
    }
    setFixedHeight(rows == 0 ? 0 : int(std::ceil(rows * h + (rows - 1) * kGap)));
}

AppIcons::Icon materialIconByName(const QString &name)
{
    static const QHash<QString, AppIcons::Icon> icons = {
        {QStringLiteral("access_time"), 0xe192},       {QStringLiteral("timer"), 0xe425},
        {QStringLiteral("punch_clock"), 0xeaa8},       {QStringLiteral("watch_later"), 0xe924},
        {QStringLiteral("kitchen"), 0xeb47},           {QStringLiteral("play_circle"), 0xe1c4},
        {QStringLiteral("alarm"), 0xe855},             {QStringLiteral("flip"), 0xe3e8},
        {QStringLiteral("notifications_none"), 0xe7f5}, {QStringLiteral("notifications_active"), 0xe7f7},
        {QStringLiteral("sports_esports"), 0xea28},    {QStringLiteral("watch"), 0xe334},
    };
    return icons.value(name, AppIcons::none);
}

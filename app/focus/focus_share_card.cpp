#include "focus/focus_share_card.h"

#include "design/app_icons.h"
#include "design/app_theme.h"
#include "design/qr_code.h"
#include "flip_clock/digit_font.h"
#include "generated/intl/s.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "settings/settings_manager.h"
#include "user/user_manager.h"

#include <QDebug>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace _FocusShareLabels {

QString todayFocus() { return S::current().focusStatsToday(); }
QString weekFocus() { return S::current().focusStatsThisWeek(); }
QString streak() { return S::current().focusStatsStreak(); }
QString totalTomatoes() { return S::current().focusShareTotalTomatoes(); }
QString totalFocus() { return S::current().focusStatsTotal(); }
QString todayCompleted() { return S::current().focusShareTodayCompleted(); }
QString tomatoUnit() { return S::current().focusShareTomatoUnit(); }
QString sevenDayTrend() { return S::current().focusShareSevenDayTrend(); }
QString platformSupport() { return S::current().focusSharePlatformSupport(); }
QString brandTagline() { return S::current().focusShareBrandTagline(); }
QString formatDuration(qint64 seconds) { return _FocusStatsLabels::formatDuration(seconds); }
QString formatDays(qint64 days) { return _FocusStatsLabels::formatDays(int(std::clamp<qint64>(days, 0, 1 << 30))); }
QString scanPrompt(const QString &name) { return S::current().focusShareScanPromptBrand(name); }

}  // namespace _FocusShareLabels

QString FocusShareCard::_productName()
{
    return SettingsManager::isLanguageChinese() ? S::current().appname() : QStringLiteral("Tavlen Flip Clock");
}

QString FocusShareCard::_displayName()
{
    if (UserManager::isLogin()) {
        const QString name = UserManager::decodeNickname(UserManager::_userInfo.nickname).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return S::current().userDefaultName();
}

namespace {

using FocusShareRules::posterHeight;
using FocusShareRules::posterWidth;

constexpr double margin = 22;
constexpr quint32 amber = 0xFFFFC857;

QColor white(double opacity) { return AppTheme::color(0xFFFFFFFF, opacity); }

PosterTextStyle style(double size, int weight, QColor color, std::optional<double> lineHeight = std::nullopt)
{
    PosterTextStyle s;
    s.fontSize = size;
    s.weight = weight;
    s.color = color;
    s.lineHeight = lineHeight;
    return s;
}

// A text at its own size on one line, centred vertically in the box.
void text(QPainter &p, const QRectF &box, const QString &t, const PosterTextStyle &s)
{
    PosterAutoSize::drawAt(p, box, t, s, *s.fontSize, 1);
}

double textWidth(const QString &t, const PosterTextStyle &s) { return PosterAutoSize::naturalWidth(t, s, *s.fontSize); }

QString elided(const QString &t, const PosterTextStyle &s, double width)
{
    const double k = PosterAutoSize::referenceSize / *s.fontSize;
    return QFontMetricsF(PosterAutoSize::referenceFont(s)).elidedText(t, Qt::ElideRight, width * k);
}

void roundedFill(QPainter &p, const QRectF &r, double radius, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
}

const QImage &logo()
{
    static const QImage picture(Assets::path(QStringLiteral("assets/images/logo/logo.png")));
    return picture;
}

// ---- sections ----------------------------------------------------------------------

void _PosterGlowDecor(QPainter &p)
{
    auto glow = [&](const QRectF &circle, quint32 argb, double opacity) {
        QRadialGradient g(circle.center(), circle.width() / 2);
        g.setColorAt(0, AppTheme::color(argb, opacity));
        g.setColorAt(1, AppTheme::color(argb, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(circle);
    };
    glow(QRectF(posterWidth + 46 - 170, 98, 170, 170), 0xFF268CFF, 0.14);
    glow(QRectF(-58, posterHeight - 126 - 150, 150, 150), 0xFF21D9B7, 0.10);
    for (const QPointF &dot : {QPointF(246, 32), QPointF(290, 78), QPointF(208, 112), QPointF(316, 182)})
        p.fillRect(QRectF(QPointF(margin, margin) + dot, QSizeF(3, 3)), QColor(255, 255, 255, 66));
}

void _SharePosterHeader(QPainter &p, const QRectF &box, const QString &productName, const QString &dateText)
{
    const QRectF tile(box.left(), box.top(), 40, 40);
    if (!logo().isNull()) {
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(tile, 11, 11);
        p.setClipPath(clip, Qt::IntersectClip);
        p.drawImage(tile, logo());
        p.restore();
    } else {
        AppIcons::paint(p, tile, AppIcons::flipToFront, 22, Qt::white);
    }
    const PosterTextStyle dateStyle = style(11, 800, white(0.72));
    const double dateW = textWidth(dateText, dateStyle);
    text(p, QRectF(box.right() - dateW, box.top(), dateW + 1, 40), dateText, dateStyle);
    const double left = tile.right() + 10;
    const double width = std::max(0.0, box.right() - dateW - 8 - left);
    const double top = box.top() + (40 - 36) / 2.0;
    PosterAutoSize::draw(p, QRectF(left, top, width, 20), productName, style(17, 900, Qt::white, 1.12), 1, 11);
    PosterAutoSize::draw(p, QRectF(left, top + 24, width, 12), _FocusShareLabels::brandTagline(),
                         style(10, 700, white(0.63)), 1, 7);
}

void _FlipPreviewTile(QPainter &p, const QRectF &r, const QString &digits)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, AppTheme::color(0xFF26374B));
    g.setColorAt(1, AppTheme::color(0xFF141F2C));
    roundedFill(p, r, 7, g);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 7, 7);
    p.setClipPath(clip, Qt::IntersectClip);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), QColor(255, 255, 255, 14));
    p.fillRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2), QColor(0, 0, 0, 30));
    p.restore();
    QFont f = DigitFont::font(31);
    f.setWeight(QFont::Black);
    const double natural = QFontMetricsF(f).horizontalAdvance(digits);
    const double k = std::min(1.0, (r.width() - 6) / std::max(1.0, natural));
    p.save();
    p.translate(r.center());
    p.scale(k, k);
    p.setFont(f);
    p.setPen(AppTheme::color(0xFFF2F6FA));
    p.drawText(QRectF(-r.width() / k, -r.height() / k, 2 * r.width() / k, 2 * r.height() / k), Qt::AlignCenter, digits);
    p.restore();
    p.fillRect(QRectF(r.left(), r.center().y() - 0.5, r.width(), 1), AppTheme::color(0xFF0A121C));
}

void _PlatformSupportRow(QPainter &p, const QRectF &box)
{
    const PosterTextStyle s = style(8, 800, white(0.58));
    const QString label = _FocusShareLabels::platformSupport();
    const double labelW = textWidth(label, s);
    const double width = std::min(box.width(), 10 + labelW + 6 + 3 * 11 + 2 * 4 + 10);
    const QRectF pill(box.center().x() - width / 2, box.top(), width, 21);
    roundedFill(p, pill, 10.5, white(0.08));
    text(p, QRectF(pill.left() + 10, pill.top(), labelW + 1, 21), label, s);
    double x = pill.left() + 10 + labelW + 6;
    for (AppIcons::Icon icon : {AppIcons::desktopWindows, AppIcons::tablet, AppIcons::smartphone}) {
        AppIcons::paint(p, QRectF(x, pill.top() + 5, 11, 11), icon, 11, white(0.58));
        x += 11 + 4;
    }
}

void _DeviceFlipClockPreview(QPainter &p, const QRectF &box)
{
    // The monitor, turned slightly about its centre.
    const QRectF frame(box.left() + 1, box.top(), 146, 84);
    p.save();
    p.translate(frame.center());
    p.rotate(-0.035 * 180 / std::numbers::pi);
    p.translate(-frame.center());
    // The stand first, so the frame lies over its neck.
    p.fillRect(QRectF(frame.center().x() - 7, frame.bottom() - 2, 14, 22), AppTheme::color(0xFF2A3A4E));
    roundedFill(p, QRectF(frame.center().x() - 32, frame.bottom() + 18, 64, 8), 4, AppTheme::color(0xFF2A3A4E));
    roundedFill(p, frame, 22, AppTheme::color(0xFF1B2A3B));
    roundedFill(p, frame.adjusted(6, 6, -6, -6), 17, AppTheme::color(0xFF0B1622));
    const double tileW = 44, tileH = 42, colonW = 12;
    const double rowW = 2 * tileW + colonW;
    const double captionH = 10;
    const double contentH = tileH + 4 + captionH;
    const double top = frame.center().y() - contentH / 2;
    const double left = frame.center().x() - rowW / 2;
    _FlipPreviewTile(p, QRectF(left, top, tileW, tileH), QStringLiteral("25"));
    _FlipPreviewTile(p, QRectF(left + tileW + colonW, top, tileW, tileH), QStringLiteral("00"));
    QFont colon = DigitFont::font(21);
    colon.setWeight(QFont::Black);
    p.setFont(colon);
    p.setPen(AppTheme::color(0xFFD7E6F5));
    p.drawText(QRectF(left + tileW, top, colonW, tileH), Qt::AlignCenter, QStringLiteral(":"));
    const PosterTextStyle caption = style(8, 900, AppTheme::color(amber));
    const QString focus = QStringLiteral("FOCUS");
    const double captionW = textWidth(focus, caption);
    const double cy = top + tileH + 4;
    const double cx = frame.center().x();
    text(p, QRectF(cx - captionW / 2, cy, captionW + 1, captionH), focus, caption);
    p.fillRect(QRectF(cx - captionW / 2 - 6 - 18, cy + captionH / 2 - 0.5, 18, 1), AppTheme::color(amber));
    p.fillRect(QRectF(cx + captionW / 2 + 6, cy + captionH / 2 - 0.5, 18, 1), AppTheme::color(amber));
    p.restore();
    _PlatformSupportRow(p, QRectF(box.left(), box.top() + 122 + 5, box.width(), 21));
}

void _MetricPill(QPainter &p, const QRectF &r, AppIcons::Icon icon, const QString &label, const QString &value,
                 std::optional<quint32> accent)
{
    const QColor color = accent ? AppTheme::color(*accent) : QColor(Qt::white);
    roundedFill(p, r, 12, white(0.09));
    const QRectF badge(r.left() + 10, r.center().y() - 17, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.10));
    p.drawEllipse(badge);
    AppIcons::paint(p, badge, icon, 18, color);
    const double left = badge.right() + 9;
    const double width = std::max(0.0, r.right() - 10 - left);
    const double top = r.center().y() - (12 + 3 + 22) / 2.0;
    PosterAutoSize::draw(p, QRectF(left, top, width, 12), label, style(10, 800, white(0.63)), 1, 6.5);
    PosterAutoSize::draw(p, QRectF(left, top + 15, width, 22), value, style(19, 900, color, 1.0), 1, 11);
}

void _SevenDayBars(QPainter &p, const QRectF &r, const QList<_ShareDayPoint> &days)
{
    roundedFill(p, r, 14, white(0.08));
    const QRectF inner = r.adjusted(14, 11, -14, -8);
    const PosterTextStyle titleStyle = style(12, 900, white(0.82));
    const double titleH = PosterAutoSize::linesHeight(titleStyle, 12, 1);
    text(p, QRectF(inner.left(), inner.top(), inner.width(), titleH), _FocusShareLabels::sevenDayTrend(),
         titleStyle);
    const double rowTop = inner.top() + titleH + 6;
    const double rowH = inner.bottom() - rowTop;
    const int n = int(days.size());
    if (n == 0)
        return;
    const double colW = (inner.width() - 4.0 * (n - 1)) / n;
    qint64 most = 1;
    for (const _ShareDayPoint &d : days)
        most = std::max(most, d.pomodoros);
    const PosterTextStyle dateBase = style(9, 800, Qt::white);
    const double dateH = PosterAutoSize::linesHeight(dateBase, 9, 1);
    const double countH = 10;
    const double barSpace = std::max(0.0, rowH - dateH - 7 - 4 - countH);
    for (int i = 0; i < n; ++i) {
        const _ShareDayPoint &d = days[i];
        const double x = inner.left() + i * (colW + 4);
        PosterTextStyle dateStyle = dateBase;
        PosterTextStyle countStyle = style(9, 900, Qt::white);
        if (d.isToday) {
            dateStyle.color = AppTheme::color(amber);
            countStyle.color = AppTheme::color(amber);
        } else {
            dateStyle.color = QColor(255, 255, 255, 140);
            countStyle.color = QColor(255, 255, 255, 148);
        }
        const QString date = QStringLiteral("%1/%2").arg(d.date.month()).arg(d.date.day());
        const double dateW = textWidth(date, dateStyle);
        text(p, QRectF(x + (colW - dateW) / 2, rowTop + rowH - dateH, dateW + 1, dateH), date, dateStyle);
        const double fraction = std::clamp(double(d.pomodoros) / double(most), 0.08, 1.0);
        const double barH = barSpace * fraction;
        const double spaceTop = rowTop + countH + 4;
        const double barBottom = spaceTop + barSpace;
        const QRectF bar(x + (colW - 16) / 2, barBottom - barH, 16, barH);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        if (d.isToday) {
            g.setColorAt(0, AppTheme::color(0xFFFFDC6E));
            g.setColorAt(1, AppTheme::color(0xFFFFB82F));
        } else {
            g.setColorAt(0, QColor(255, 255, 255, 158));
            g.setColorAt(1, QColor(255, 255, 255, 71));
        }
        roundedFill(p, bar, std::min(8.0, barH / 2), g);
        if (d.pomodoros != 0) {
            const QString count = QString::number(d.pomodoros);
            const double countW = textWidth(count, countStyle);
            text(p, QRectF(x + (colW - countW) / 2, rowTop, countW + 1, countH), count, countStyle);
        }
    }
}

void _QrFooter(QPainter &p, const QRectF &r, const QString &productName)
{
    roundedFill(p, r, 14, Qt::white);
    p.setPen(QPen(white(0.72), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    const QRectF inner = r.adjusted(10, 10, -10, -10);
    const QRectF qrBox(inner.left(), inner.center().y() - 33, 66, 66);
    static QImage cached;
    static QString cachedFor;
    const QString url = FocusShareRules::productSiteUrl();
    if (cachedFor != url) {
        cachedFor = url;
        cached = qrCodeImage(url.toUtf8(), 0);
        if (cached.isNull())
            qWarning().noquote() << "share poster: no QR code for the site address";
    }
    if (cached.isNull()) {
        p.fillRect(qrBox, Qt::white);
    } else {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(qrBox, cached);
        p.restore();
    }
    const double left = qrBox.right() + 14;
    const double width = std::max(0.0, inner.right() - left);
    const PosterTextStyle hostStyle = style(13, 800, AppTheme::color(0xFF2F9BF4));
    const double hostH = PosterAutoSize::linesHeight(hostStyle, 13, 1);
    const double total = 19 + 5 + hostH + 3 + 11;
    double y = inner.center().y() - total / 2;
    PosterAutoSize::draw(p, QRectF(left, y, width, 19), _FocusShareLabels::scanPrompt(productName),
                         style(15, 900, AppTheme::color(0xFF20242C)), 1, 9);
    y += 19 + 5;
    text(p, QRectF(left, y, width, hostH), FocusShareRules::productSiteHost(), hostStyle);
    y += hostH + 3;
    PosterAutoSize::draw(p, QRectF(left, y, width, 11), _FocusShareLabels::brandTagline(),
                         style(9, 700, AppTheme::color(0xFF8A929D)), 1, 7);
}

}  // namespace

namespace _HeroFocusSummary {
static void paint(QPainter &p, const QRectF &box, const QString &displayName, const _FocusShareStat &stat,
                       const std::optional<FocusLeaderboardEntry> &selfEntry)
{
    const double columnW = box.width() - 10 - 148;
    const double left = box.left();
    double y = box.top() + 2;
    // The name line, with the rank pill at its end.
    const PosterTextStyle nameStyle = style(13, 800, white(0.78));
    const double nameH = 17;
    double nameW = columnW;
    if (selfEntry) {
        const PosterTextStyle rankStyle = style(9, 900, white(0.76));
        const QString rank = QStringLiteral("#") + QString::number(selfEntry->rank);
        const double pillW = textWidth(rank, rankStyle) + 12;
        const QRectF pill(left + columnW - pillW, y + (nameH - 15) / 2, pillW, 15);
        roundedFill(p, pill, 7.5, white(0.12));
        text(p, pill.adjusted(6, 0, -5, 0), rank, rankStyle);
        nameW = columnW - pillW - 6;
    }
    text(p, QRectF(left, y, nameW, nameH), elided(displayName, nameStyle, nameW), nameStyle);
    y += nameH + 5;
    PosterAutoSize::draw(p, QRectF(left, y, columnW, 48),
                         _HeroFocusSummary::_twoLineTitle(_FocusShareLabels::todayCompleted()),
                         style(27, 900, Qt::white, 1.03), 2, 14);
    y += 48 + 1;
    // The big number and its unit, bottom-aligned, scaled down together.
    {
        const QRectF numberBox(left, y, columnW, 58);
        const PosterTextStyle number = style(68, 900, AppTheme::color(amber), 0.9);
        const PosterTextStyle unit = style(18, 900, AppTheme::color(amber));
        const QString n = QString::number(stat.todayPomodoros);
        const QString u = _FocusShareLabels::tomatoUnit();
        const double numberW = textWidth(n, number), unitW = textWidth(u, unit);
        const double numberH = 68 * 0.9;
        const double unitH = PosterAutoSize::linesHeight(unit, 18, 1);
        const double rowW = numberW + 6 + unitW;
        const double rowH = std::max(numberH, unitH + 8);
        const double k = std::min({1.0, numberBox.width() / rowW, numberBox.height() / rowH});
        p.save();
        p.translate(numberBox.left(), numberBox.center().y() - rowH * k / 2);
        p.scale(k, k);
        text(p, QRectF(0, rowH - numberH, numberW + 1, numberH), n, number);
        text(p, QRectF(numberW + 6, rowH - 8 - unitH, unitW + 1, unitH), u, unit);
        p.restore();
        y += 58 + 4;
    }
    // The total pill.
    {
        const PosterTextStyle s = style(12, 800, white(0.90));
        const QString t = _FocusShareLabels::totalFocus() + QLatin1Char(' ') +
                          _FocusShareLabels::formatDuration(stat.totalSeconds);
        const double width = std::min(columnW, textWidth(t, s) + 20);
        const QRectF pill(left, y, width, 24);
        roundedFill(p, pill, 12, white(0.12));
        PosterAutoSize::draw(p, pill.adjusted(10, 0, -10, 0), t, s, 1, 7);
    }
    _DeviceFlipClockPreview(p, QRectF(left + columnW + 10, box.top(), 148, 152));
}
}  // namespace _HeroFocusSummary

FocusShareCard::FocusShareCard(QList<FocusSessionRecord> records, std::optional<FocusLeaderboardEntry> selfEntry,
                               QWidget *parent)
    : QWidget(parent), m_records(std::move(records)), m_selfEntry(std::move(selfEntry))
{
    setObjectName(QStringLiteral("focus-share-card"));
    setScale(1.0);
}

void FocusShareCard::setScale(double scale)
{
    m_scale = std::clamp(scale, 0.55, 1.0);
    setFixedSize(sizeHint());
    update();
}

QSize FocusShareCard::sizeHint() const
{
    return QSize(int(std::ceil(posterWidth * m_scale)), int(std::ceil(posterHeight * m_scale)));
}

void FocusShareCard::paintPoster(QPainter &p, const QList<FocusSessionRecord> &records,
                                 const std::optional<FocusLeaderboardEntry> &selfEntry, qint64 nowMicros)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, posterWidth, posterHeight);
    p.setClipRect(frame, Qt::IntersectClip);
    QLinearGradient background(frame.topLeft(), frame.bottomRight());
    background.setColorAt(0, AppTheme::color(0xFF061326));
    background.setColorAt(0.5, AppTheme::color(0xFF092E4F));
    background.setColorAt(1, AppTheme::color(0xFF0E4C43));
    p.fillRect(frame, background);
    _PosterGlowDecor(p);

    const _FocusShareStat stat = _FocusShareStat::from(records, nowMicros);
    const QString product = FocusShareCard::_productName();
    const QDate today = focusLocalDate(Clock::nowMicros());
    const QString dateText =
        QLocale(SettingsManager::getLanguage().localeName()).toString(today, QStringLiteral("yyyy.MM.dd"));
    const QRectF content = frame.adjusted(margin, margin, -margin, -margin);
    double y = content.top();
    _SharePosterHeader(p, QRectF(content.left(), y, content.width(), 40), product, dateText);
    y += 40 + 18;
    _HeroFocusSummary::paint(p, QRectF(content.left(), y, content.width(), 160), FocusShareCard::_displayName(), stat,
                      selfEntry);
    y += 160 + 22;
    const double pillW = (content.width() - 10) / 2;
    _MetricPill(p, QRectF(content.left(), y, pillW, 64), AppIcons::schedule, _FocusShareLabels::todayFocus(),
                _FocusShareLabels::formatDuration(stat.todaySeconds), std::nullopt);
    _MetricPill(p, QRectF(content.left() + pillW + 10, y, pillW, 64), AppIcons::event, _FocusShareLabels::weekFocus(),
                _FocusShareLabels::formatDuration(stat.weekSeconds), std::nullopt);
    y += 64 + 8;
    _MetricPill(p, QRectF(content.left(), y, pillW, 64), AppIcons::flame, _FocusShareLabels::streak(),
                _FocusShareLabels::formatDays(stat.streakDays), std::nullopt);
    _MetricPill(p, QRectF(content.left() + pillW + 10, y, pillW, 64), AppIcons::eco, _FocusShareLabels::totalTomatoes(),
                QString::number(stat.totalPomodoros), amber);
    y += 64 + 12;
    _SevenDayBars(p, QRectF(content.left(), y, content.width(), 104), stat.days);
    _QrFooter(p, QRectF(content.left(), content.bottom() - 86, content.width(), 86), product);
    p.restore();
}

QImage FocusShareCard::render(const QList<FocusSessionRecord> &records,
                              const std::optional<FocusLeaderboardEntry> &selfEntry, double ratio, qint64 nowMicros)
{
    const QSize pixels(int(std::ceil(posterWidth * ratio)), int(std::ceil(posterHeight * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(ratio, ratio);
    paintPoster(p, records, selfEntry, nowMicros);
    p.end();
    return image;
}

QImage FocusShareCard::render(double ratio) const { return render(m_records, m_selfEntry, ratio, Clock::nowMicros()); }

void FocusShareCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.scale(m_scale, m_scale);
    paintPoster(p, m_records, m_selfEntry, Clock::nowMicros());
}

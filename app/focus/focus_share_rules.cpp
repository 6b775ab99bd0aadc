#include "focus/focus_share_rules.h"

#include "build_config.h"
#include "design/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

_FocusShareStat _FocusShareStat::from(const QList<FocusSessionRecord> &records, qint64 nowMicros)
{
    const _FocusStatsSummary summary = _FocusStatsSummary::from(records, nowMicros);
    _FocusShareStat stat;
    stat.todaySeconds = summary.todaySeconds;
    stat.todayPomodoros = summary.todayPomodoros;
    stat.weekSeconds = summary.weekSeconds;
    stat.totalSeconds = summary.totalSeconds;
    stat.totalPomodoros = summary.totalPomodoros;
    stat.streakDays = summary.streakDays;
    // The day chart's seven buckets end today, oldest first.
    const QList<_FocusChartPoint> points =
        _FocusStatsPanelState::_buildChartPoints(records, _FocusStatsRange::day, nowMicros);
    for (qsizetype i = 0; i < points.size(); ++i)
        stat.days.append({points[i].date, points[i].pomodoros, i == points.size() - 1});
    return stat;
}

namespace _HeroFocusSummary {

QString _twoLineTitle(const QString &text)
{
    const QString t = text.simplified();
    if (!t.contains(QLatin1Char(' ')))
        return text;
    const QStringList words = t.split(QLatin1Char(' '));
    qsizetype bestIndex = 1;
    qsizetype bestDifference = t.size();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const qsizetype left = words.mid(0, i).join(QLatin1Char(' ')).size();
        const qsizetype right = words.mid(i).join(QLatin1Char(' ')).size();
        const qsizetype d = std::abs(left - right);
        if (d < bestDifference) {
            bestDifference = d;
            bestIndex = i;
        }
    }
    return words.mid(0, bestIndex).join(QLatin1Char(' ')) + QLatin1Char('\n') +
           words.mid(bestIndex).join(QLatin1Char(' '));
}

}  // namespace _HeroFocusSummary

namespace PosterAutoSize {

QFont referenceFont(const PosterTextStyle &style)
{
    QFont font = AppTheme::font(referenceSize, style.weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * referenceSize);
    return font;
}

double lineHeightAt(const PosterTextStyle &style, double size)
{
    if (style.lineHeight)
        return *style.lineHeight * size;
    const QFontMetricsF metrics(referenceFont(style));
    return metrics.height() * size / referenceSize;
}

double linesHeight(const PosterTextStyle &style, double size, int lines) { return lineHeightAt(style, size) * lines; }

QList<QTextLine> layOut(QTextLayout &layout, const PosterTextStyle &style, double size, double width, int maxLines,
                        bool wrap)
{
    QString text = layout.text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(referenceFont(style));
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    const double lineWidth = std::isfinite(width) && wrap ? width * referenceSize / size : 1e9;
    QList<QTextLine> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        lines.append(line);
        // One more than allowed is enough to know it does not fit.
        if (lines.size() > maxLines)
            break;
    }
    layout.endLayout();
    return lines;
}

bool fits(const QString &text, const PosterTextStyle &style, double size, int maxLines, const QSizeF &box)
{
    maxLines = std::max(1, maxLines);
    QTextLayout layout(text);
    const QList<QTextLine> lines = layOut(layout, style, size, box.width(), maxLines, true);
    if (lines.size() > maxLines)
        return false;
    return linesHeight(style, size, int(lines.size())) <= box.height() + 1e-9;
}

double fittedSize(const QString &text, const PosterTextStyle &style, int maxLines, double minFontSize,
                  const QSizeF &box)
{
    const double s = style.fontSize.value_or(defaultFontSize);
    const double l = std::clamp(minFontSize, std::min(1.0, s), s);
    double best = l, lo = l, hi = s;
    for (int i = 0; i < steps; ++i) {
        const double mid = (lo + hi) / 2;
        if (fits(text, style, mid, maxLines, box)) {
            best = mid;
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return best;
}

void draw(QPainter &painter, const QRectF &box, const QString &text, const PosterTextStyle &style, int maxLines,
          double minFontSize)
{
    maxLines = std::max(1, maxLines);
    const double size = fittedSize(text, style, maxLines, minFontSize, box.size());
    drawAt(painter, box, text, style, size, maxLines);
}

void drawAt(QPainter &painter, const QRectF &box, const QString &text, const PosterTextStyle &style, double size,
            int maxLines)
{
    QTextLayout layout(text);
    QList<QTextLine> lines = layOut(layout, style, size, box.width(), maxLines, maxLines > 1);
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    const double lineHeight = lineHeightAt(style, size);
    const double total = lineHeight * lines.size();
    const QFontMetricsF metrics(referenceFont(style));
    const double scale = size / referenceSize;
    const double natural = (metrics.ascent() + metrics.descent()) * scale;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(style.color);
    double top = box.top() + (box.height() - total) / 2;
    for (const QTextLine &line : lines) {
        const double baseline = top + (lineHeight - natural) / 2 + metrics.ascent() * scale;
        painter.save();
        painter.translate(box.left(), baseline);
        painter.scale(scale, scale);
        // A layout of the painter's direction starts at the box's right.
        const double x = painter.layoutDirection() == Qt::RightToLeft
                             ? box.width() / scale - line.naturalTextWidth()
                             : 0;
        line.draw(&painter, QPointF(x - line.x(), -line.ascent() - line.y()));
        painter.restore();
        top += lineHeight;
    }
    painter.restore();
}

double naturalWidth(const QString &text, const PosterTextStyle &style, double size)
{
    QTextLayout layout(text);
    const QList<QTextLine> lines = layOut(layout, style, size, qInf(), 1, false);
    return lines.isEmpty() ? 0 : lines.first().naturalTextWidth() * size / referenceSize;
}

}  // namespace PosterAutoSize

namespace FocusShareRules {

double displayScale(double windowWidth) { return std::clamp((windowWidth - 48) / posterWidth, 0.55, 1.0); }

QString defaultFileName(const QDateTime &localTime)
{
    return QStringLiteral("tavlen_focus_") + localTime.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".png");
}

namespace {
QString &siteUrlOverride()
{
    static QString url;
    return url;
}
}  // namespace

QString productSiteUrl()
{
    return siteUrlOverride().isEmpty() ? QString::fromUtf8(BuildConfig::productSiteUrl) : siteUrlOverride();
}

void setSiteUrlForTests(const QString &url) { siteUrlOverride() = url; }

QString productSiteHost() { return QUrl(productSiteUrl()).host(); }

}  // namespace FocusShareRules

#pragma once
// The share poster's numbers and the small rules around it that need no
// window: the seven-day series, the balanced two-line title, the auto-size
// text search, the dialog's display scale and the saved file's default name.
//
// The poster's figures for today, this week, the totals and the streak are
// the statistics page's (_FocusStatsSummary): the same records give the same
// numbers on the page and on the poster. Days are local calendar dates of a
// record's end.
#include "focus/focus_stats_rules.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

#include <optional>

struct _ShareDayPoint {
    QDate date;
    qint64 pomodoros = 0;
    bool isToday = false;
    friend bool operator==(const _ShareDayPoint &, const _ShareDayPoint &) = default;
};

struct _FocusShareStat {
    qint64 todaySeconds = 0;
    qint64 todayPomodoros = 0;
    qint64 weekSeconds = 0;
    qint64 totalSeconds = 0;
    qint64 totalPomodoros = 0;
    qint64 streakDays = 0;
    QList<_ShareDayPoint> days;  // seven, oldest first, the last is today

    static _FocusShareStat from(const QList<FocusSessionRecord> &records, qint64 nowMicros);
};

namespace _HeroFocusSummary {
// The text in two lines of about equal length (UTF-16 units), broken at the
// space that balances them best (the first of equals); a text without inner
// space comes back unchanged.
QString _twoLineTitle(const QString &text);
}  // namespace _HeroFocusSummary

// The look of one poster text. No size: the default size applies.
struct PosterTextStyle {
    std::optional<double> fontSize;
    int weight = 400;
    QColor color = Qt::white;
    double letterSpacing = 0;
    std::optional<double> lineHeight;  // a multiple of the font size; none: the face's own
};

// The largest size at which a text fits a box: ten halvings between the
// smallest size and the style's size (never trying the style's size itself),
// the smallest size when nothing fits. A box limit of infinity is no limit.
namespace PosterAutoSize {
inline constexpr double defaultFontSize = 14;
inline constexpr int steps = 10;

// Texts are laid out at this size and drawn scaled, so that fractional sizes
// are exact and the layout is the same at every scale.
inline constexpr double referenceSize = 100;
QFont referenceFont(const PosterTextStyle &style);
// Whether the text laid out at that size needs at most maxLines lines of the
// box's width and no more than its height.
bool fits(const QString &text, const PosterTextStyle &style, double size, int maxLines, const QSizeF &box);
double fittedSize(const QString &text, const PosterTextStyle &style, int maxLines, double minFontSize,
                  const QSizeF &box);
// Height of a layout of n lines at that size.
double linesHeight(const PosterTextStyle &style, double size, int lines);
// Draws the text at its fitted size: at most maxLines lines (wrapping only
// when more than one), clipped to the box, from the reading start, centred
// vertically.
void draw(QPainter &painter, const QRectF &box, const QString &text, const PosterTextStyle &style, int maxLines,
          double minFontSize);
void drawAt(QPainter &painter, const QRectF &box, const QString &text, const PosterTextStyle &style, double size,
            int maxLines);
// The width of the text on one line at that size.
double naturalWidth(const QString &text, const PosterTextStyle &style, double size);
}  // namespace PosterAutoSize

namespace FocusShareRules {
inline constexpr int posterWidth = 360;
inline constexpr int posterHeight = 640;
inline constexpr double captureRatio = 3.0;
// The display scale of the poster in a window of that logical width.
double displayScale(double windowWidth);
// "tavlen_focus_yyyyMMdd_HHmmss.png".
QString defaultFileName(const QDateTime &localTime);
// The product site (an https address of its home page) and its host name.
QString productSiteUrl();
QString productSiteHost();
// Tests put another text in the poster's code (empty: the build setting again).
void setSiteUrlForTests(const QString &url);
}  // namespace FocusShareRules

#pragma once
// The share poster: a fixed 360 × 640 picture of the user's focus record,
// drawn by one paint function at text scale 1. The share dialog shows it
// scaled to its window, and the export draws the same function into a
// 1080 × 1920 image (ratio 3); it is never a grab of the widget, so the saved
// picture does not depend on the screen or the dialog's size.
#include "focus/focus_cloud_sync_manager.h"
#include "focus/focus_session_record.h"
#include "focus/focus_share_rules.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QPainter;

// The poster's texts in the active language.
namespace _FocusShareLabels {
QString todayFocus();
QString weekFocus();
QString streak();
QString totalTomatoes();
QString totalFocus();
QString todayCompleted();
QString tomatoUnit();
QString sevenDayTrend();
QString platformSupport();
QString brandTagline();
QString formatDuration(qint64 seconds);
QString formatDays(qint64 days);
// "Scan to try " and the name, in English.
QString scanPrompt(const QString &name);
}  // namespace _FocusShareLabels

class FocusShareCard : public QWidget {
    Q_OBJECT
public:
    FocusShareCard(QList<FocusSessionRecord> records, std::optional<FocusLeaderboardEntry> selfEntry,
                   QWidget *parent = nullptr);

    const QList<FocusSessionRecord> &records() const { return m_records; }
    const std::optional<FocusLeaderboardEntry> &selfEntry() const { return m_selfEntry; }

    // The display scale (0.55 .. 1.0); the widget is the poster's size times it.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // Draws the poster in its 360 × 640 logical frame at the painter's origin.
    static void paintPoster(QPainter &painter, const QList<FocusSessionRecord> &records,
                            const std::optional<FocusLeaderboardEntry> &selfEntry, qint64 nowMicros);
    // The poster as an image at a pixel ratio (size rounded up).
    static QImage render(const QList<FocusSessionRecord> &records,
                         const std::optional<FocusLeaderboardEntry> &selfEntry, double ratio, qint64 nowMicros);
    QImage render(double ratio) const;

    QSize sizeHint() const override;

    // "Tavlen Flip Clock", or the app name in Chinese.
    static QString _productName();
    // The signed-in user's decoded, trimmed nickname, else the default name.
    static QString _displayName();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<FocusSessionRecord> m_records;
    std::optional<FocusLeaderboardEntry> m_selfEntry;
    double m_scale = 1.0;
};

#pragma once
// A moment as a small card: a list card (w x w/2) with its live countdown,
// an enabled badge and a type badge, or the edit page's preview card
// (w x w/3) with the date, the sample clock at the moment's clock opacity and
// the slogan. Video moments show a thumbnail of their video; template
// moments their template's backdrop; basic moments the clock's background
// colour. The card has no timer: the list rebuilds it every second.
#include "moment/countdown_moment.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class MomentTemplateBackdrop;
class _CountdownMomentCardFace;

class CountdownMomentCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPreviewDateKey = QStringLiteral("moment_preview_date");
    static constexpr int kLongPressMs = 500;

    CountdownMomentCard(const CountdownMoment &moment, double width, bool isPreview, std::function<void()> onTap,
                        std::function<void()> onLongPress, std::function<void()> onToggle,
                        QWidget *parent = nullptr);

    // The widget replaced with one for another moment (same callbacks).
    void setMoment(const CountdownMoment &moment);
    const CountdownMoment &moment() const { return m_moment; }
    bool isPreview() const { return m_isPreview; }

    // The status line of a list card: text and colour (empty for a preview).
    struct Status {
        QString text;
        QColor colour;
    };
    Status status() const;
    static Status statusAt(const CountdownMoment &moment, qint64 nowMicros);
    // The countdown text: "3 days", "1 day", "01:00:00", "59:59"; empty when there is none.
    static QString countdownText(qint64 diffMicros);
    // The preview's date line: the locale's month-and-day form with the weekday.
    QString dateText() const;
    std::optional<QString> thumbnailPath() const { return m_thumbnailPath; }

    // The text column of a card of height h: where it starts, how tall the
    // clock row is drawn (it shrinks so that the column fits, the slogan of a
    // preview included), and the column's height.
    struct Column {
        double top = 0;
        double rowHeight = 0;
        double height = 0;
    };
    static Column columnLayout(double h, bool isPreview, bool hasDate, bool showClock, bool hasSlogan);
    bool loadingThumbnail() const { return m_loading; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadThumbnail();
    void rebuildLayers();
    QRectF badgeRect() const;
    void paintClockRow(QPainter &p, double centreY, double rowHeight) const;

    CountdownMoment m_moment;
    double m_width;
    bool m_isPreview;
    std::function<void()> m_onTap, m_onLongPress, m_onToggle;
    std::optional<QString> m_thumbnailPath;
    QImage m_thumbnail;
    bool m_loading = false;
    int m_loadGeneration = 0;
    QPointer<MomentTemplateBackdrop> m_backdrop;
    _CountdownMomentCardFace *m_face = nullptr;
    QWidget *m_dateLabel = nullptr;
    struct DateCache {
        qint64 at;
        QString locale;
        QString text;
    };
    mutable std::optional<DateCache> m_dateCache;
    bool m_pressed = false;
    bool m_longPressed = false;
    int m_pressGeneration = 0;
};

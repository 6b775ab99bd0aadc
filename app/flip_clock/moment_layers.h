#pragma once
// The clock page's layers of a moment playback.
//
// MomentVideoView paints the frames of the playing video, scaled to cover
// the page (centred, the overflow cut off).
//
// ClockDimmer draws the clock at the moment's clock opacity without an
// opacity effect: lying just above the clock, it paints what lies under the
// clock (the video frame, the template backdrop, else a picture of the page's
// background) again at 1 - opacity. Over a pixel where the clock has alpha a,
// that gives o·a·clock + (1 - o·a)·under: the clock drawn at opacity o. A
// card's flip frame repaints only the card and the dimmer over it.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class MomentVideoController;

class MomentVideoView : public QWidget {
    Q_OBJECT
public:
    explicit MomentVideoView(QWidget *parent);
    void setController(MomentVideoController *controller);
    MomentVideoController *controller() const { return m_controller; }
    QImage frame() const;
    // Where a frame of that size lies to cover area.
    static QRectF coverRect(const QSizeF &frame, const QRectF &area);
    // Draws the current frame for the part region (this view's coordinates).
    void paintFrame(QPainter &painter, const QRect &region) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<MomentVideoController> m_controller;
};

class ClockDimmer : public QWidget {
    Q_OBJECT
public:
    // Paints what lies under the clock for a part of the page (page coordinates).
    using Underlay = std::function<void(QPainter &painter, const QRect &pageRegion)>;

    explicit ClockDimmer(QWidget *parent);
    void setDimming(double clockOpacity, Underlay underlay);
    double clockOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity = 1.0;
    Underlay m_underlay;
};

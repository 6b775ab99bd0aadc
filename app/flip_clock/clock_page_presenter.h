#pragma once
// Lays out the clock page's layers after every build of its state: the
// background with its cross-fade, the date line and slogan with their
// shadows, the battery badge, the three control rows, the anti-burn sweep,
// the rounded frame and the screensaver's hidden cursor. It also runs the
// page's background carousel and turns a tap on empty space into
// onTapScreen.
#include "flip_clock/battery_status_widget.h"
#include "flip_clock/clock_page_layout.h"

#include <QImage>
#include <QPoint>

#include <QObject>
#include <QPointer>

class AntiBurnSweep;
class ClockDimmer;
class MomentVideoView;
class BackgroundCarouselController;
class BatteryStatusWidget;
class ClockBackgroundView;
class ClockControlsLayer;
class ClockShadowedText;
class DateTimeWidget;
class FlipClockPage;
class FocusSessionOverlay;
class QPainter;
class PageFrameCorners;

class ClockPagePresenter : public QObject {
    Q_OBJECT
public:
    // Made once per page, before the page's state starts.
    static ClockPagePresenter *attach(FlipClockPage *page);
    static ClockPagePresenter *of(const FlipClockPage *page);

    // What the rules see now.
    ClockPageFacts facts() const;
    // The layers present now, back to front (the widgets' own view).
    QList<PageLayer> shownLayers() const;

    // The tap on the page outside any control.
    void onTapScreen();
    // The page is being destroyed: from now on its events change nothing.
    void pageGoing();
    // (Re)starts the carousel and asks for a build (a settings change, the start).
    void startCarousel();

    BackgroundCarouselController *carousel() const { return m_carousel; }
    ClockBackgroundView *background() const { return m_background; }
    ClockControlsLayer *controls() const { return m_controls; }
    BatteryStatusWidget *battery() const { return m_battery; }
    // The date line of time mode; the live date and time of the timer modes.
    ClockShadowedText *dateLine() const { return m_dateLine; }
    DateTimeWidget *liveLine() const;
    ClockShadowedText *bottomLine() const { return m_bottomLine; }
    AntiBurnSweep *sweep() const { return m_sweep; }
    // A moment's playback: its template backdrop or ceremony, its video, the dimmer over the clock.
    QWidget *momentLayer() const { return m_momentLayer; }
    MomentVideoView *videoView() const { return m_videoView; }
    // The focus session's pill and bar (null outside a session).
    FocusSessionOverlay *focusOverlay() const;
    ClockDimmer *clockDimmer() const { return m_dimmer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClockPagePresenter(FlipClockPage *page);
    void onBuilt();
    void layoutDate(const ClockPageFacts &facts);
    void layoutBattery(const ClockPageFacts &facts);
    void layoutBottomLine(const ClockPageFacts &facts);
    void layoutMoment(const ClockPageFacts &facts);
    void layoutFocus(const ClockPageFacts &facts);
    void paintUnderClock(QPainter &painter, const QRect &pageRegion);
    QString sloganText() const;
    void placeLiveLine();
    void dropLiveLine();
    // The controls layer takes the pointer only over its visible children.
    void updateControlsInput();

    FlipClockPage *m_page;
    ClockBackgroundView *m_background = nullptr;
    ClockShadowedText *m_dateLine = nullptr;
    ClockShadowedText *m_bottomLine = nullptr;
    QPointer<BatteryStatusWidget> m_battery;
    QPointer<FocusSessionOverlay> m_focusOverlay;
    ClockControlsLayer *m_controls = nullptr;
    AntiBurnSweep *m_sweep = nullptr;
    PageFrameCorners *m_corners = nullptr;
    QPointer<QWidget> m_momentLayer;
    MomentVideoView *m_videoView = nullptr;
    ClockDimmer *m_dimmer = nullptr;
    QImage m_backgroundPicture;  // what the dimmer blends over a plain background
    BackgroundCarouselController *m_carousel = nullptr;
    QPointer<DateTimeWidget> m_liveLine;
    int m_liveLineTop = -1;  // a fixed top (over a ceremony), else -1
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_pageGoing = false;
};

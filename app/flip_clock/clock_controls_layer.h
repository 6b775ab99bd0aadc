#pragma once
// The clock page's three control rows: the top-left row (close and the
// time-mode switch), the main action bar, and the bottom row of labelled
// buttons. The layer fills the page; only the rows take input, so a tap
// elsewhere reaches the page below.
#include "flip_clock/clock_page_layout.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class ControlPanel;
class TimeModeSelector;
class PageTooltipController;

class ClockControlsLayer : public QWidget {
    Q_OBJECT
public:
    // page: the clock page (checked before an awaited step touches it again);
    // rebuild: asks the page for a rebuild.
    ClockControlsLayer(QWidget *page, std::function<void()> rebuild, QWidget *parent = nullptr);
    ~ClockControlsLayer() override;

    // Ends the welcome tour's running state (the system-screensaver button
    // does, without a rebuild).
    void setTourEnder(std::function<void()> endTour) { m_endTour = std::move(endTour); }
    // Opens the system-screensaver button's tooltip (the install prompt).
    void setScreensaverPrompt(std::function<void()> open) { m_openPrompt = std::move(open); }
    // Told whenever the part of the layer that takes the pointer changes.
    void setInputChanged(std::function<void()> changed) { m_inputChanged = std::move(changed); }

    // Rebuilds the rows for the page's facts.
    void apply(const ClockPageFacts &facts, double clockScale, bool countdownPaused);

    QWidget *topLeftRow() const { return m_topLeft; }
    QWidget *mainActionBar() const;
    QWidget *bottomRow() const { return m_bottom; }
    // The QR panel's tooltip, which opens on its own triggers: the pointer
    // over the mobile-app button, or a long press on it.
    PageTooltipController *qrTip() const { return m_qrTip; }
    static constexpr int kLongPressMs = 500;
    TimeModeSelector *timeModeSelector() const { return m_selector; }
    // The panels the rows show (close, time-mode switch, action bar, bottom
    // buttons) as rounded shapes in the layer's coordinates.
    QPainterPath panelArea() const;
    // A control by its key (object name), or nullptr.
    QAbstractButton *button(const QString &key) const;

    // Opening a settings screen from the bar: the tick held and white noise
    // paused until it closes.
    static void openSettingsScreen(QWidget *page,
                                   const std::function<void(QWidget *, std::function<void()>)> &open);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void buildTopLeft();
    void buildBar(const ClockPageFacts &facts, bool paused);
    void buildBottom(double scale);
    void place();
    void fitBottomRow(int width);
    void pressSystemScreensaver();
    void openQrPanel();
    void pressPreview();
    void pressDesktopWidget();

    QPointer<QWidget> m_page;
    std::function<void()> m_rebuild;
    std::function<void()> m_endTour;
    std::function<void()> m_openPrompt;
    std::function<void()> m_inputChanged;
    QWidget *m_topLeft = nullptr;
    ControlPanel *m_bar = nullptr;
    QWidget *m_bottom = nullptr;
    double m_bottomScale = 1;
    TimeModeSelector *m_selector = nullptr;
    PageTooltipController *m_qrTip = nullptr;
    QPointer<QWidget> m_mobileButton;
    int m_pressGeneration = 0;  // a long press counts only for the press it started with
};

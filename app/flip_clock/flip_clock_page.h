#pragma once
// The clock page: the one screen of the main window and of every screensaver
// window. The widget itself only hosts; everything the page knows lives in its
// state (_FlipClockPageState), created with the page and disposed with it.
//
// The page is a stack of layers, back to front, each filling the page. The
// page layout fills them; the state puts the flip clock into the clock layer.
#include <QWidget>
#include <array>
#include <memory>

class _FlipClockPageState;

class FlipClockPage : public QWidget {
    Q_OBJECT
public:
    enum class Layer {
        background,         // theme colour, picture or atmosphere
        lightweightMoment,  // a reached moment celebrated without a video
        video,              // a moment's video
        clock,              // the flip clock, centred
        date,               // the date line
        battery,            // the battery badge
        focus,              // focus overlay and controls
        bottomLine,         // the slogan
        controls,           // the control rows, tooltips, dialogs over the page
    };
    static constexpr int kLayerCount = 9;

    explicit FlipClockPage(QWidget *parent = nullptr);
    ~FlipClockPage() override;  // disposes the state first

    _FlipClockPageState *state() const { return m_state.get(); }
    QWidget *layer(Layer layer) const { return m_layers[int(layer)]; }

    // Replaces this page with a new one built from the stored settings.
    void replaceWithNewPage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The page's key handler (the state's); keys it leaves go on to the window.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    std::array<QWidget *, kLayerCount> m_layers{};
    std::unique_ptr<_FlipClockPageState> m_state;
    bool m_shown = false;
};

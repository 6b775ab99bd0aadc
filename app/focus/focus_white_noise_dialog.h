#pragma once
// The focus white-noise dialog: an on/off switch in the header, and while on
// a volume slider and the twelve sounds. Two screens open it and decide what
// a change does:
// - the clock page's quick settings during a session apply and store each
//   change at once (closing undoes nothing); a slider drag changes the
//   loudness live and its release stores and restarts the sound;
// - the timer-type picker's white-noise picker writes each change into the
//   picker's working copy and plays a short looping preview.
// The dialog keeps the values it shows; its owner hears every change. A
// change of height (on / off) animates over 180 ms.
#include "design/overlay_host.h"

#include <QFuture>
#include <QPointer>
#include <functional>
#include <optional>

class DesktopDialogFrame;
class ThemedSwitch;
class TvSlider;
class FocusChoiceWrap;
class QVariantAnimation;

class FocusWhiteNoiseDialog : public OverlayLayer {
    Q_OBJECT
public:
    static constexpr int resizeMs = 180;

    struct Values {
        bool enabled = true;
        int type = 1;         // the selected sound; none shown selected outside 1..12
        double volume = 0.3;  // 0..1
    };
    enum class Change { enabled, type, volumeLive, volumeEnd };
    struct Options {
        double width = 560;
        double heightOn = 420;
        double heightOff = 180;
        std::function<void(const Values &values, Change change)> changed;
        std::function<void()> closed;  // once, when it has closed
    };

    FocusWhiteNoiseDialog(QWidget *context, Values initial, Options options);

    // Opens it; the future completes when it has closed.
    QFuture<void> show();

    const Values &values() const { return m_values; }
    double cardHeight() const { return m_height; }
    bool resizing() const { return !m_resize.isNull(); }
    DesktopDialogFrame *frame() const { return m_frame; }
    ThemedSwitch *enabledSwitch() const { return m_switch; }
    TvSlider *slider() const;
    FocusChoiceWrap *choices() const;

    // What the controls do (tests call them as the controls do): the switch,
    // a tapped sound (which also turns it on), a drag and its release.
    void setEnabled(bool enabled);
    void selectType(int type);
    void dragVolume(double volume);
    void endVolume(double volume);

protected:
    QRect cardGeometry() const override;

private:
    void rebuildBody();
    void animateHeight();
    void notify(Change change);

    Values m_values;
    Options m_options;
    DesktopDialogFrame *m_frame = nullptr;
    QWidget *m_body = nullptr;
    ThemedSwitch *m_switch = nullptr;
    QPointer<TvSlider> m_slider;
    QPointer<FocusChoiceWrap> m_choices;
    double m_height = 0;
    QPointer<QVariantAnimation> m_resize;
};

#pragma once
// The panels of the clock page's control rows: their fill, corners and
// border, over a picture and over a plain colour, and the vertical place of
// a top control row.
#include <QtGlobal>
#include <optional>

struct ControlSurfaceDecoration {
    quint32 fill = 0;
    double radius = 0;
    std::optional<quint32> border;  // 1 wide, only over a picture
    bool operator==(const ControlSurfaceDecoration &) const = default;
};

namespace ControlSurface {

// The accent of a selected time-mode segment: 0xFF2374D9 at opacity 0.8.
quint32 selectedSegmentColor();

// Whether a picture or a decorative backdrop is behind the controls.
bool _controlsOverImage();

// The panel of a control row or button drawn in `colour`: over a picture a
// dark or light veil with a faint border of the colour, else `fallback`.
ControlSurfaceDecoration decoration(quint32 colour, double radius, quint32 fallback, bool prominent, bool overImage);
// The same, with "over a picture" taken from the settings.
ControlSurfaceDecoration _controlSurfaceDecoration(quint32 colour, double radius, quint32 fallback = 0,
                                                   bool prominent = false);

// The panels the page uses, from the current settings.
ControlSurfaceDecoration closeButton();
ControlSurfaceDecoration mainActionBar();
ControlSurfaceDecoration timeModeSelector();
ControlSurfaceDecoration bottomRowButton();

}  // namespace ControlSurface

class MobileClockControlsLayout {
public:
    // The vertical alignment of a top control row: -0.85, moved down just
    // enough to keep the row at least 22 below the top safe-area inset.
    static double topRowAlignment(double topPadding, double height);
};

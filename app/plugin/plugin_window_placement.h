#pragma once
#include "platform/platform.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// Where the widget window goes and how large it is, in physical pixels, from
// the stored place, the stored scale and the screens (platform::screens()).
//
// - Size: 400 x 160 at scale 100, times the window's dpi factor; a scale
//   that is not finite or not above 0 counts as 100 (pluginWindowPhysicalSize).
// - A stored place is used unless all four values are 0 or it lies on no
//   screen; else the default place: flush with the right edge of the
//   visible frame of the screen the window is on (a taskbar on the right
//   stays clear), 32 pixels below its top.
// - A place that is still on no screen moves to the same spot on the first
//   screen; with no screens at all the place stays.
struct PluginWindowPlacement {
    QRect rect;            // physical pixels
    QStringList logLines;  // what the set-up logs, in order
};

struct PluginWindowPlacementInput {
    double dx = 0, dy = 0, width = 0, height = 0;  // stored place and size
    double scale = 100;
    double dpiFactor = 1;
    QPoint windowCentre;  // physical: picks the screen the window is on
};

PluginWindowPlacement placePluginWindow(const PluginWindowPlacementInput &input);

// The window size for a scale at a dpi factor, in physical pixels: the
// scale within 60..180 (the settings window's range; not finite or not
// above 0 counts as 100), the size shrunk to fit the largest screen, at
// least 1 on a side.
QSize pluginWindowPhysicalSize(double scale, double dpiFactor);

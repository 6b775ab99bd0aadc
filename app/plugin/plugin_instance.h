#pragma once
// One widget process per widget number, and the widget's end of its channel
// (plugin/plugin_channel.h).
//
// At start-up, before anything of the widget shows, claim() asks widget N's
// channel:
//  - a replacement ("--desktop-widget-replace") asks a running widget N to
//    close and waits (bounded) until it has answered, then takes the channel;
//  - a plain start that finds widget N running raises it and ends (claim
//    answers false; the process exit has been asked for);
//  - when nobody answers, the start goes on and listens.
// The running widget carries out "close" (its window hides, the answer goes
// out, the process ends through ProcessExit), "scale" (its window takes the
// size of that scale at its own dpi) and "raise".
#include <QSize>

class QWidget;

namespace PluginInstance {

bool claim(int index, bool replaceExisting);

// What the widget does on "scale": the window's logical size for the scale
// at the window's own dpi factor (the physical size truncated to whole
// pixels, as the widget's placement sizes it).
QSize logicalSizeForScale(double scale, double dpiFactor);
void applyScale(QWidget &window, double scale);

// Tests: stops listening.
void reset();

}  // namespace PluginInstance

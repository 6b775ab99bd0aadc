#pragma once
// One widget process per widget number, and the widget's end of its channel
// (plugin/plugin_channel.h).
//
// At start-up, before anything of the widget shows, claim() asks widget N's
// channel:
//  - a replacement ("--desktop-widget-replace") asks a running widget N to
//    close and waits (bounded) until it has answered and gone, then takes
//    the channel;
//  - a plain start that finds widget N running raises it and ends (claim
//    answers false; the process exit has been asked for);
//  - a start that gets no answer in time finds the channel still owned (a
//    slow widget): it ends as well, and so does a replacement whose old
//    widget never lets go. Two widgets of one number never run;
//  - when nobody owns the channel (none, or a socket left by a widget that
//    died), the start goes on and listens.
// The running widget carries out "close" (its window hides, the answer goes
// out, the process ends through ProcessExit), "scale" (its window takes the
// size of that scale at its own dpi) and "raise".
#include "plugin/plugin_channel.h"

#include <QSize>

class QWidget;

namespace PluginInstance {

// answerTimeoutMs: how long a running widget has to answer.
bool claim(int index, bool replaceExisting, int answerTimeoutMs = PluginChannel::kAnswerTimeoutMs);

// What the widget does on "scale": the window's logical size for the scale
// at the window's own dpi factor (the physical size truncated to whole
// pixels, as the widget's placement sizes it).
QSize logicalSizeForScale(double scale, double dpiFactor);
void applyScale(QWidget &window, double scale);

// Tests: stops listening.
void reset();

}  // namespace PluginInstance

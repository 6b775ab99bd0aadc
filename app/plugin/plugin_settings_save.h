#pragma once
// The widget settings window without its widgets: the working copy of the
// eleven values the form edits, the texts of its two sliders, the live
// resize of the running widget, and Save and Cancel.
//
// Save, in order (each step awaited; a failed store write stops it there,
// the window stays and the running widget is left alone):
//  1. the ten setters of the widget store, 24-hour .. opacity;
//  2. the scale (a failure of this one write is ignored);
//  3. every write of this process has ended (the store's write queue);
//  4. the compact countdown timer takes the colours and opacity
//     (DesktopCompactAppearanceStore; a failure is ignored);
//  5. the log-on entry is written or removed;
//  6. the running widget closes: over its channel; when no channel answers
//     and the window handle is not 0, a close is sent to the window, bounded,
//     and only when it belongs to our own executable;
//  7. the replacement widget starts (marked as one) and reads the store
//     just written;
//  8. only once it has started, this process ends 1 s later.
// The future fails with the text to show: a failed write or log-on entry
// ("saveFailed") or a replacement that did not start ("widgetRestartFailed");
// the window stays.
// The store merges writes, so Save writes only the keys it changed: a widget
// moved while the window was open keeps its new place.
#include "platform/platform.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtGlobal>

struct PluginSettingsValues {
    bool startup = false;
    bool keepTaskbar = false;
    bool enable24Hour = false;
    bool showSeconds = true;
    bool showDate = false;
    bool paddingZero = false;
    quint32 backgroundColor = 0xFF222222u;
    quint32 digitColor = 0xFFCCCCCCu;
    quint32 dateColor = 0xFFCCCCCCu;
    int opacity = 255;   // 0..255
    double scale = 100;  // percent

    static PluginSettingsValues fromStore();
};

namespace PluginSettingsSave {

// The value texts of the two sliders: 128 -> "50%", 87.6 -> "88%".
QString opacityText(int opacity);
QString scaleText(double scale);

// The running widget takes the size of this scale (its own dpi). Nothing
// happens with handle 0: there is no widget window to follow.
void resizeWidget(int index, platform::WindowHandle handle, double scale);

// Cancel: the widget goes back to its stored scale when the working one
// differs (handle not 0), then the process ends at once; nothing is written.
void cancel(int index, platform::WindowHandle handle, const PluginSettingsValues &values);

QFuture<void> save(int index, platform::WindowHandle handle, const PluginSettingsValues &values, QObject *context);

void reset();  // tests: no resize on its way

}  // namespace PluginSettingsSave

#pragma once
// Start-up time of the Tavlen executable as a user sees it: from the process
// start to the first frame its main window puts on an X display (Xvfb).
//
//   const double ms = StartupProbe::firstFrameMs({});            // one start, main window
//   const double median = StartupProbe::medianFirstFrameMs({}, 7);
//
// Every start runs in a fresh private user (its own HOME, XDG folders and
// settings), so no start finds another's window or files. The display is the
// one DISPLAY names, else an Xvfb the probe starts once (1920 x 1080 x 24) and
// ends with the process. The executable marks its first frame on stdout when
// TAVLEN_FIRST_FRAME_MARK is set (AppWindow). TAVLEN_BENCH_EXECUTABLE names
// another executable to time instead (a build of the code before a change).
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

namespace StartupProbe {

// Milliseconds from the start to the first frame of one start with these
// launch arguments; negative when no frame came within 60 s. Extra environment
// values are added to the private user's.
double firstFrameMs(const QStringList &arguments, const QProcessEnvironment &extra = {});

// The median of runs starts, after one start that is not counted (it warms
// the file cache).
double medianFirstFrameMs(const QStringList &arguments, int runs, const QProcessEnvironment &extra = {});

double median(std::vector<double> values);  // 0 for none

}  // namespace StartupProbe

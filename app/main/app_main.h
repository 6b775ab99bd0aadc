#pragma once
#include "process/run_mode.h"

#include <QStringList>

namespace app {
// The application's entry: decides the role from the process arguments,
// runs that role's start-up routine and places and shows its window.
// Returns the entry it started (the process then lives on its event loop).
AppEntry main(const QStringList &arguments);
// Whether this program can show web pages (the touch and TV layouts), whose
// engine needs Qt::AA_ShareOpenGLContexts before the application object. The
// desktop never does: the attribute makes Qt create an OpenGL context at
// start, which delays the first frame.
bool showsWebPages();
}  // namespace app

#pragma once
class QWidget;

// The transparent backdrop of a role's window (the main window, a desktop
// widget): frameless and translucent, so its page paints what should be seen.
void applyTransparentWindowEffect(QWidget &window);

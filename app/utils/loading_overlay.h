#pragma once
#include "design/overlay_host.h"

// A modal layer with a spinning ring (and an optional text) while the
// window waits for something. The owner ends it with dismiss().
class LoadingOverlay : public OverlayLayer {
    Q_OBJECT
public:
    // Opens the overlay over context's window; nullptr without a context.
    static LoadingOverlay *start(QWidget *context, const QString &text = {});
    void dismiss() { finish(); }

private:
    LoadingOverlay(QWidget *context, const QString &text);
};

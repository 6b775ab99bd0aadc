#include "settings/force_portrait_wrapper.h"

#include "stat/stat_manager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct Shared {
    int activeCount = 0;
    std::optional<ForcePortraitWrapper::Orientations> previous;
    std::function<void(const ForcePortraitWrapper::Orientations &)> request;
};

Shared &shared()
{
    static Shared s;
    return s;
}

void requestOrientations(const ForcePortraitWrapper::Orientations &list)
{
    // Not awaited; a platform without orientations ignores it.
    if (shared().request)
        shared().request(list);
}

const ForcePortraitWrapper::Orientations kPortrait{DeviceOrientation::portraitUp, DeviceOrientation::portraitDown};

}  // namespace

ForcePortraitWrapper::ForcePortraitWrapper(QWidget *child, std::optional<Orientations> restoreOrientations,
                                           QWidget *parent)
    : QWidget(parent), m_child(child), m_restore(std::move(restoreOrientations))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    lock();
}

ForcePortraitWrapper::~ForcePortraitWrapper()
{
    if (!m_locked)
        return;
    Shared &s = shared();
    const int before = s.activeCount;
    s.activeCount = std::max(0, before - 1);
    if (before == 1) {
        const std::optional<Orientations> previous = std::exchange(s.previous, std::nullopt);
        if (previous)
            requestOrientations(*previous);
    } else {
        requestOrientations(kPortrait);
    }
}

void ForcePortraitWrapper::lock()
{
    // Once, when the wrapper joins its window. The television and touch
    // layouts keep their orientation.
    if (m_initialized)
        return;
    m_initialized = true;
    if (StatManager::isTv() || StatManager::usesTouchMobileLayout())
        return;
    m_locked = true;
    Shared &s = shared();
    if (s.activeCount == 0)
        s.previous = m_restore ? *m_restore : savePreviousOrientations(this);
    ++s.activeCount;
    requestOrientations(kPortrait);
}

ForcePortraitWrapper::Orientations ForcePortraitWrapper::savePreviousOrientations(const QWidget *context)
{
    QScreen *screen = context ? context->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    if (size.width() > size.height())
        return {DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight};
    return kPortrait;
}

int ForcePortraitWrapper::activeCount() { return shared().activeCount; }

void ForcePortraitWrapper::setOrientationRequest(std::function<void(const Orientations &)> request)
{
    shared().request = std::move(request);
}

void ForcePortraitWrapper::reset() { shared() = Shared{}; }

#include "main/exit_watchdog.h"

#include <chrono>

ExitWatchdog::ExitWatchdog(int boundMs, std::function<void()> onExpiry)
{
    m_thread = std::thread([this, boundMs, onExpiry = std::move(onExpiry)] {
        std::unique_lock guard(m_lock);
        if (m_changed.wait_for(guard, std::chrono::milliseconds(boundMs), [this] { return m_cancelled; }))
            return;
        guard.unlock();
        onExpiry();
    });
}

ExitWatchdog::~ExitWatchdog()
{
    cancel();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();  // destroyed from its own expiry
        else
            m_thread.join();
    }
}

void ExitWatchdog::cancel()
{
    {
        std::lock_guard guard(m_lock);
        m_cancelled = true;
    }
    m_changed.notify_all();
}

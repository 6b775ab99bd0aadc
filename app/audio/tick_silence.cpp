#include "audio/tick_silence.h"

#include "settings/settings_manager.h"

namespace {
QSet<QString> &held()
{
    static QSet<QString> owners;
    return owners;
}

void mirror() { SettingsManager::tickSuppressed = !held().isEmpty(); }
}  // namespace

void TickSilence::hold(const QString &owner)
{
    held().insert(owner);
    mirror();
}

void TickSilence::release(const QString &owner)
{
    held().remove(owner);
    mirror();
}

bool TickSilence::isHeld() { return !held().isEmpty(); }
bool TickSilence::isHeldBy(const QString &owner) { return held().contains(owner); }
QSet<QString> TickSilence::owners() { return held(); }

void TickSilence::reset()
{
    held().clear();
    mirror();
}

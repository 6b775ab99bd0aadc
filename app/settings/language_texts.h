#pragma once
// What the settings store and the role start-up call to bring texts into a
// process: loading S for the stored language, and wiring a root to it.
#include <QString>

class QWidget;

namespace intl {

// Loads S for a language entry's locale name ("zh_CN", "en_US"); complete on return.
void loadTextsForLocaleName(const QString &localeName);

// Wires an application root to the locale the settings store resolves for
// the system locale (which also picks the language on a first run).
void localizeRoot(QWidget *root);

}  // namespace intl

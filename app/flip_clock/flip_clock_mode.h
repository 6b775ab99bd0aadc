#pragma once
// The clock screen's mode (time, countdown, countup), stored by its index; it
// is declared with the settings store's enumerations.
#include "settings/settings_types.h"

#pragma once

// The clock screen's mode, stored by its index.
enum class FlipClockMode { time = 0, countdown = 1, countup = 2 };

#pragma once
// What every fuzz target shares: a quiet Qt application on the offscreen
// platform, folders of its own, and a check that ends the run (so libFuzzer
// saves the input) when a property of the code does not hold.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Creates the application once (offscreen, console output dropped) and points
// the settings and temporary folders at a fresh folder of this process.
void startApplication();

// The folder of startApplication.
std::string scratchFolder();

// Ends the process with the message when ok is false.
void check(bool ok, const char *what);

}  // namespace fuzz

#define FUZZ_CHECK(condition) ::fuzz::check((condition), #condition)

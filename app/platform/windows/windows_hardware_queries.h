#pragma once
// The hardware queries of the device identifier on Windows: the system's WMI
// command-line program, started by its absolute path (never found through the
// search path) with no window, its standard output read through a pipe in
// the pieces in which it arrives, each run bounded in time.
#include "platform/platform.h"

#include <string>
#include <vector>

namespace platform::win {

// Starts program (an absolute path) with the arguments, reads its standard
// output to the end and gives the pieces as they arrived. nullopt when the
// program cannot be started or has not finished within timeoutMs (it is then
// ended). The exit code and the error output are not looked at.
std::optional<std::vector<std::string>> runCapturingOutput(const std::wstring &program,
                                                           const std::vector<std::string> &arguments,
                                                           unsigned timeoutMs);

// "<system folder>\wbem\WMIC.exe".
std::wstring wmicPath();

class WinHardwareQueries : public HardwareQueries {
public:
    static constexpr unsigned kQueryTimeoutMs = 10000;
    std::optional<std::vector<std::string>> wmic(const std::vector<std::string> &arguments) override;
};

}  // namespace platform::win

// Test helper: a later main instance. argv[1] the mutex key, argv[2] the pipe
// name, the rest its arguments. Exits 0 after handing over, 3 when it finds
// itself the only instance.
#include "platform/windows/single_instance_win.h"
#include "platform/windows/windows_platform.h"

#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    platform::win::InstanceMutex mutex(argv[1]);
    std::vector<std::string> arguments;
    for (int i = 3; i < argc; ++i)
        arguments.push_back(platform::win::toUtf8(argv[i]));
    return platform::win::handOverIfNotOnly(mutex, argv[2], arguments) ? 0 : 3;
}

#include "platform/windows/windows_motion.h"

#include <windows.h>

std::optional<bool> windowsAnimationsOff()
{
    BOOL animations = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        return std::nullopt;
    return animations == FALSE;
}

#pragma once
// Whether Windows asks for no animations (Settings, Accessibility, "Animation
// effects" off): SPI_GETCLIENTAREAANIMATION. None when the call fails.
#include <optional>

std::optional<bool> windowsAnimationsOff();

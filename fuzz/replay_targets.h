// The fuzz targets compiled into the replay program, each under its own name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzReplayTarget
{
    const char *name;
    int (*testOneInput)(const uint8_t *data, size_t size);
    int (*initialize)(int *argc, char ***argv); // null when the target has none
};

const std::vector<FuzzReplayTarget> &fuzzReplayTargets();

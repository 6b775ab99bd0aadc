#pragma once

// Points the window kit at the skin archive held as the program's resource
// ZIPRES 130; when it is missing or empty the kit is given nothing, and the
// layout fails with the kit's error.
void LoadSkinArchive();

inline constexpr int kSkinResourceId = 130;

#pragma once
// Reading the stored moment list's text: JSON of at most kMomentListMaxDepth
// nested arrays and objects (far beyond the two levels the program writes),
// and an array at the top. Anything else gives nothing and the reason.
#include "settings/json_file_store.h"

#include <QString>
#include <optional>
#include <string>

inline constexpr int kMomentListMaxDepth = 64;

std::optional<OrderedJson> parseMomentListText(const std::string &text, QString *why = nullptr);

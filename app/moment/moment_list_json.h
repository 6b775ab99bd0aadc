#pragma once
// Reading the stored moment list's text: JSON within the program's nesting
// limit (kJsonMaxNesting, far beyond the two levels the program writes), and
// an array at the top. Anything else gives nothing and the reason.
#include "settings/json_file_store.h"
#include "utils/limited_json.h"

#include <QString>
#include <optional>
#include <string>

std::optional<OrderedJson> parseMomentListText(const std::string &text, QString *why = nullptr);

#pragma once
// The one way this program parses JSON that comes from outside: stored
// files and the JSON texts kept inside them, launch arguments, the hand-over
// message of a second instance, server replies, downloaded lists.
//
// nlohmann's parser itself is iterative, but copying, comparing, dumping and
// most code that walks a value recurse once per level, so a small hostile
// file of a few hundred kilobytes of "[[[[..." ends the process on its stack
// (1 MiB on the Windows main thread). The limit is checked while parsing,
// before any copy or dump: a text nested deeper than kJsonMaxNesting is
// refused as a whole, exactly like a text that is not JSON. Nothing this
// program writes comes near the limit.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using OrderedJson = nlohmann::ordered_json;

// Arrays and objects inside each other: the top-level container is level 1.
inline constexpr int kJsonMaxNesting = 64;

// Members of one object.
inline constexpr int kJsonMaxMembers = 10000;

// Why a text was refused.
struct JsonParseError {
    bool tooDeep = false;  // nested deeper than kJsonMaxNesting
    QString message;       // for the caller's log line
    bool tooWide = false;  // an object with more than kJsonMaxMembers members
};

// The parsed value, or nothing when the text is not JSON or is nested deeper
// than the limit (error then says which and why).
std::optional<OrderedJson> parseLimitedJson(std::string_view text, JsonParseError *error = nullptr);

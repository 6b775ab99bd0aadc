#include "utils/limited_json.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// n arrays inside each other, the innermost holding value.
std::string nestedArrays(int n, const std::string &value = "1")
{
    return std::string(size_t(n), '[') + value + std::string(size_t(n), ']');
}
// The members "k0":0 .. "k<n-1>":n-1, and an object of them.
std::string members(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text;
}
std::string wideObject(int n) { return "{" + members(n) + "}"; }
std::string nestedObjects(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "{\"k\":";
    text += "null";
    return text + std::string(size_t(n), '}');
}
}  // namespace

TEST(LimitedJson, AcceptsUpToTheLimitAndRefusesDeeperTexts)
{
    const struct {
        const char *what;
        std::string text;
        bool accepted;
        bool tooDeep;
        bool tooWide = false;
    } cases[] = {
        {"scalar", "42", true, false},
        {"arrays at the limit", nestedArrays(kJsonMaxNesting), true, false},
        {"objects at the limit", nestedObjects(kJsonMaxNesting), true, false},
        {"arrays one past", nestedArrays(kJsonMaxNesting + 1), false, true},
        {"objects one past", nestedObjects(kJsonMaxNesting + 1), false, true},
        {"mixed one past", "{\"a\":" + nestedArrays(kJsonMaxNesting) + "}", false, true},
        {"deep value before a key", "{\"a\":" + nestedArrays(100000) + ",\"b\":1}", false, true},
        {"deep and cut short", nestedArrays(100000).substr(0, 150000), false, true},
        {"object at the member limit", wideObject(kJsonMaxMembers), true, false},
        {"object one past the member limit", wideObject(kJsonMaxMembers + 1), false, false, true},
        {"wide object inside a list", "[1," + wideObject(kJsonMaxMembers + 1) + "]", false, false, true},
        {"repeated keys count once",
         "{\"a\":1," + members(kJsonMaxMembers - 1) + ",\"a\":2}", true, false},
        {"not JSON", "{\"a\":fal", false, false},
        {"empty", "", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JsonParseError error;
        const std::optional<OrderedJson> parsed = parseLimitedJson(c.text, &error);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(error.tooDeep, c.tooDeep);
            EXPECT_EQ(error.tooWide, c.tooWide);
            EXPECT_FALSE(error.message.isEmpty());
        }
    }
}

TEST(LimitedJson, KeepsTheValueAndItsOrder)
{
    std::string wide = "[";
    for (int i = 0; i < 5000; ++i)
        wide += std::to_string(i) + ",";
    wide.back() = ']';
    const std::optional<OrderedJson> list = parseLimitedJson(wide);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 5000u);
    EXPECT_EQ((*list)[4999], 4999);

    const std::optional<OrderedJson> object = parseLimitedJson(R"({"z":1,"a":[true,{"b":"ç"}]})");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->dump(), R"({"z":1,"a":[true,{"b":"ç"}]})");

    // Every kind of value, and a repeated key: the last value, in the first place.
    const char *all = R"({"n":null,"t":true,"f":false,"i":-7,"u":18446744073709551615,"r":1.5,"e":1e3,"s":"x\u00e7",)"
                      R"("a":[],"o":{},"n":[{"k":1,"k":2}],"t":0})";
    const std::optional<OrderedJson> kinds = parseLimitedJson(all);
    ASSERT_TRUE(kinds.has_value());
    EXPECT_EQ(kinds->dump(), R"({"n":[{"k":2}],"t":0,"f":false,"i":-7,"u":18446744073709551615,"r":1.5,"e":1000.0,)"
                             R"("s":"xç","a":[],"o":{}})");
    EXPECT_TRUE((*kinds)["u"].is_number_unsigned());
    EXPECT_TRUE((*kinds)["e"].is_number_float());
}

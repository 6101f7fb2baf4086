#include "engine/TextFill.h"

#include <gtest/gtest.h>

namespace {

using Engine::FillPlaceholders;

TEST(TextFill, FillsEachPlaceholderOnceLeftToRight) {
    struct Case {
        const char* text;
        std::vector<Engine::TextFill> fills;
        const char* expected;
    };
    const Case cases[] = {
        {"{n} of {n}", {{"{n}", "3"}}, "3 of 3"},
        {"no placeholder", {{"{n}", "3"}}, "no placeholder"},
        // What a fill writes is not searched again, neither for its own placeholder nor for another one.
        {"{a}{b}", {{"{a}", "{a}{b}"}, {"{b}", "x"}}, "{a}{b}x"},
        // A place that only starts like a placeholder is passed over by one character, not skipped.
        {"{{n}}", {{"{n}", "7"}}, "{7}"},
        {"{n", {{"{n}", "7"}}, "{n"},
        // The first fill whose placeholder starts at a place wins there.
        {"{ab}", {{"{a", "1"}, {"{ab}", "2"}}, "1b}"},
        {"{ab}", {{"{ab}", "2"}, {"{a", "1"}}, "2"},
        // An empty placeholder fills nothing, and no fills leave the text as it is.
        {"abc", {{"", "x"}}, "abc"},
        {"abc", {}, "abc"},
        {"", {{"{n}", "3"}}, ""},
        {"{n}", {{"{n}", ""}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(c.text, c.fills), c.expected) << c.text;
}

TEST(TextFill, ReplaceAllIsOneFill) {
    EXPECT_EQ(Engine::ReplaceAll("{0} moves, {0} left", "{0}", "12"), "12 moves, 12 left");
    EXPECT_EQ(Engine::ReplaceAll("{0}", "{0}", "{0}{0}"), "{0}{0}");
}

} // namespace

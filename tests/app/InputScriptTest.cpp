// Input scripts: which lines are read and at which frame, and the one problem line every other
// line gets. Numbers that do not fit a frame or a screen point are refused, never rounded.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Runtime.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

struct ScriptLineCase {
    const char* name;
    std::string line;
    int frame; ///< The frame it applies at; 0 when the line must be refused.
};

class ScriptLine : public ::testing::TestWithParam<ScriptLineCase> {};

TEST_P(ScriptLine, IsReadAtItsFrameOrRefusedWithOneProblem) {
    const ScriptLineCase& c = GetParam();
    InputScript s = parseInputScript(c.line + "\n");
    if (c.frame == 0) {
        EXPECT_TRUE(s.commands.empty()) << c.line << " ran at frame " << s.commands[0].frame;
        ASSERT_EQ(s.problems.size(), 1u) << c.line;
        EXPECT_NE(s.problems[0].find("input line 1"), std::string::npos) << s.problems[0];
    } else {
        EXPECT_TRUE(s.problems.empty()) << s.problems[0];
        ASSERT_EQ(s.commands.size(), 1u) << c.line;
        EXPECT_EQ(s.commands[0].frame, c.frame) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(App, ScriptLine,
                         ::testing::Values(ScriptLineCase{"plain", "3 tap 0.5 0.5", 3},
                                           ScriptLineCase{"whole number written as a fraction", "12.0 key", 12},
                                           ScriptLineCase{"one past a float's whole numbers", "16777217 key", 16777217},
                                           ScriptLineCase{"largest frame", "2147483647 key", 2147483647},
                                           ScriptLineCase{"one past the largest frame", "2147483648 key", 0},
                                           ScriptLineCase{"ten billion", "1e10 key", 0},
                                           ScriptLineCase{"beyond a double", "1e400 key", 0},
                                           ScriptLineCase{"infinite frame", "inf key", 0},
                                           ScriptLineCase{"not a number frame", "nan key", 0},
                                           ScriptLineCase{"frame zero", "0 key", 0},
                                           ScriptLineCase{"negative frame", "-3 key", 0},
                                           ScriptLineCase{"fraction of a frame", "2.5 key", 0},
                                           ScriptLineCase{"tap at an infinite point", "3 tap inf 0.5", 0},
                                           ScriptLineCase{"stick pushed by nan", "3 stick nan 1", 0},
                                           ScriptLineCase{"tap beyond a float", "3 tap 1e39 0.5", 0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == ' ' || ch == '\'') ch = '_';
                             return n;
                         });

TEST(InputPlayer, ATapInTheLastFrameAScriptCanNameIsPlayed) {
    // Its let-go would fall in a frame past the largest number.
    test::World w;
    InputPlayer player(parseInputScript("2147483647 tap 0.5 0.5\n"));
    std::vector<std::string> errors;
    player.apply(*w.rt, 2147483647, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(w.rt->input().pointerHeld);
    EXPECT_TRUE(errors.empty());
}

TEST(InputPlayer, LinesOutOfOrderPlayAtTheirFramesInTheOrderWrittenWithinAFrame) {
    test::World w;
    InputPlayer player(parseInputScript("4 key\n3 press 0.5 0.5\n2 press 0.5 0.5\n9 key\n2 release\n4 keyup\n"));
    Input& in = w.rt->input();
    const auto noError = [](const std::string& e) { ADD_FAILURE() << e; };
    player.apply(*w.rt, 1, noError);
    EXPECT_FALSE(in.pointerHeld);
    player.apply(*w.rt, 2, noError); // pressed, then let go: the later line of the frame wins
    EXPECT_FALSE(in.pointerHeld);
    player.apply(*w.rt, 3, noError);
    EXPECT_TRUE(in.pointerHeld);
    player.apply(*w.rt, 4, noError);
    EXPECT_TRUE(in.anyKeyDown);
    EXPECT_FALSE(in.anyKey) << "key, then keyup";
    // Frames skipped are passed over; a frame played again (a caller starting over) finds its lines.
    in.anyKeyDown = false;
    player.apply(*w.rt, 9, noError);
    EXPECT_TRUE(in.anyKey);
    player.apply(*w.rt, 2, noError);
    EXPECT_FALSE(in.pointerHeld);
}

} // namespace
} // namespace orc

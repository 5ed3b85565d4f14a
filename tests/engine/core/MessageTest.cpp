// Messages reach every behaviour of an object and of the active objects below it, enabled or
// not, at once and in scene order.
#include <gtest/gtest.h>

#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

struct MessageCase {
    const char* name;
    std::string to; ///< Object sent to ("" for none).
    std::string message;
    std::vector<std::string> expected; ///< Log lines, in order.
};

class Messages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Messages, ReachWhatTheyShould) {
    const MessageCase& c = GetParam();
    World w;
    w.loadFixture("rt_messages");
    w.log.clear();
    Object* to = c.to.empty() ? nullptr : w.find(c.to);
    if (!c.to.empty()) {
        ASSERT_NE(to, nullptr) << c.to;
    }
    w.rt->send(to, c.message, int32_t{5});
    EXPECT_EQ(w.log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, Messages,
    ::testing::Values(
        // Disabled behaviours get it; inactive objects and what is below them do not.
        MessageCase{"subtree",
                    "Root",
                    "Ping",
                    {"Root Ping 5", "On Ping 5", "Grand Ping 5", "Off Ping 5", "m1 Ping 5", "m2 Ping 5"}},
        MessageCase{"leaf", "Grand", "Ping", {"Grand Ping 5"}}, MessageCase{"no handler", "Root", "NoSuchMessage", {}},
        MessageCase{"object without behaviours", "Bare", "Ping", {}}, MessageCase{"nobody", "", "Ping", {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Messages, RunAtOnceBeforeSendReturns) {
    World w;
    w.loadFixture("rt_messages");
    w.log.clear();
    w.rt->log("before");
    w.rt->send(w.find("On"), "Ping");
    w.rt->log("after");
    EXPECT_EQ(w.log, (std::vector<std::string>{"before", "On Ping 0", "Grand Ping 0", "after"}));
}

} // namespace
} // namespace orc::test

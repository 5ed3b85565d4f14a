// tests/samples/SpinnerTest.cpp
// The sample behaviour: it turns by its speed, finds the hero, and speeds up on its message.
#include "tests/samples/Spinner.h"

#include "tests/TestKit.h"

namespace orc {
namespace {

TEST(Spinner, TurnsByItsSpeedAndFasterAfterEachSpeedUp) {
    test::World w; // a runtime on a throw-away data folder, its log kept
    w.loadText(R"({"objects": [
        {"name": "Hero"},
        {"name": "Top", "components": [{"type": "Spinner", "speed": 90, "step": 45}]}]})");
    Object* top = w.find("Top");
    auto* spinner = top->get<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->hero.get(), w.find("Hero")) << "found at creation";

    w.frames(10, 0.02); // 0.2 s at 90 degrees a second
    EXPECT_NEAR(top->transform().eulerAngles().y, 18.0f, 1e-3f);

    w.rt->send(top, "SpeedUp");
    EXPECT_FLOAT_EQ(spinner->speed, 135.0f);
    w.frames(10, 0.02); // 0.2 s more at 135
    EXPECT_NEAR(top->transform().eulerAngles().y, 45.0f, 1e-3f);
}

} // namespace
} // namespace orc

// The session both programs run: the first scene is built once, when it is checked, and enters
// the world in frame 1; without a deployment there are no adverts and one line says why.
#include "app/AppSession.h"

#include <filesystem>

#include "engine/core/Runtime.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

TEST(AppSession, TheFirstSceneIsBuiltWhenCheckedAndEntersInFrameOne) {
    TempData data;
    data.scene("main", R"({"objects": [{"name": "R", "components": [{"type": "TestRecorder", "value": 4}]}]})");
    RuntimeConfig cfg;
    cfg.dataDir = data.str();
    AppSession session(cfg, {});
    std::vector<std::string> log, loaded;
    session.runtime().onLog = [&](const std::string& l) { log.push_back(l); };
    session.runtime().onSceneLoaded = [&](const std::string& name) { loaded.push_back(name); };

    ASSERT_EQ(session.startFirstScene("main"), std::nullopt);
    EXPECT_TRUE(loaded.empty()) << "nothing enters before frame 1";
    // The file is read once: gone before frame 1, the scene still comes.
    std::filesystem::remove(data.path() / "scenes" / "main.json");
    session.beginFrame(1, [](const std::string&) {});
    session.runtime().frame(1.0 / 60.0);
    EXPECT_EQ(loaded, std::vector<std::string>{"main"});
    EXPECT_NE(session.runtime().find("R"), nullptr);
    EXPECT_EQ(countOf(log, "R awake"), 1) << "its creation step ran in frame 1, once";
}

TEST(AppSession, AFirstSceneThatCannotBeBuiltIsRefusedWithTheLoadersLine) {
    TempData data;
    data.scene("broken", R"({"objects": [{"name": "R", "components": [{"type": "Contrl"}]}]})");
    RuntimeConfig cfg;
    cfg.dataDir = data.str();
    AppSession session(cfg, {});
    const auto bad = session.startFirstScene("broken");
    ASSERT_TRUE(bad.has_value());
    EXPECT_NE(bad->find("scenes/broken.json: objects[0].components[0]"), std::string::npos) << *bad;
    EXPECT_EQ(bad->find('\n'), std::string::npos) << *bad;
}

TEST(AppSession, WithoutADeploymentThereAreNoAdvertsAndOneLineSaysWhy) {
    TempData data; // no deployment.json
    RuntimeConfig cfg;
    cfg.dataDir = data.str();
    AppSession session(cfg, {});
    std::vector<std::string> log;
    session.runtime().onLog = [&](const std::string& l) { log.push_back(l); };
    bool asked = false;
    EXPECT_EQ(session.startAdverts(true, [&] { return asked = true; }), nullptr);
    EXPECT_FALSE(asked) << "nothing to draw, so the window is not asked";
    EXPECT_EQ(session.ads(), nullptr);
    EXPECT_EQ(session.runtime().ads(), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("no adverts", 0), 0u) << log[0];
    EXPECT_FALSE(session.beginFrame(1, [](const std::string&) {})) << "no card holds the pointer";
}

} // namespace
} // namespace orc::test

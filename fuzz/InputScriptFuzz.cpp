// Input scripts of any bytes: read, then played frame by frame into a small scene with a camera,
// a joystick and objects to tap, as orcade-sim plays them.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "app/InputScript.h"
#include "app/JsonLine.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzTemp.h"

namespace {

/// The scene the scripts play into.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10], "rotation": [20, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "speed", "children": [{"name": "buyS", "components": [{"type": "BoxCollider"}]}]},
  {"name": "Ball", "position": [1, 0, 2], "components": [{"type": "SphereCollider", "radius": 0.5}]},
  {"name": "joy", "components": [{"type": "Joystick", "side": "left"}]}
]})";

/// Frames a script may ask for that one run plays, at most.
constexpr size_t kMaxFrames = 64;

orc::fuzz::TempFolder& data() {
    static orc::fuzz::TempFolder folder("input");
    static const bool written = (folder.write("scenes/main.json", kScene), true);
    (void)written;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    orc::InputScript script = orc::parseInputScript(std::string(reinterpret_cast<const char*>(bytes), size));
    for (const auto& problem : script.problems) (void)orc::jsonLine(orc::Json{{"frame", 1}, {"error", problem}});
    std::set<int> frames;
    for (const auto& command : script.commands) {
        frames.insert(command.frame);
        if (command.frame < std::numeric_limits<int>::max()) frames.insert(command.frame + 1); // a tap lets go
    }

    orc::RuntimeConfig config;
    config.dataDir = data().path().string();
    orc::Runtime runtime(config);
    runtime.onLog = [](const std::string&) {};
    if (runtime.loadSceneNow("main")) return 0;
    orc::InputPlayer player(std::move(script));
    size_t played = 0;
    for (int frame : frames) {
        if (++played > kMaxFrames) break;
        player.apply(runtime, frame, [](const std::string& error) {
            (void)orc::jsonLine(orc::Json{{"error", error}});
        });
        runtime.frame(1.0 / 60.0);
    }
    return 0;
}

// Scene files as a level designer's mistakes and a hostile file would make them: the input is a
// scene, then up to three prefabs ("A", "B", "C"), each after a line "----". The scene is loaded
// into a fresh runtime with every game component registered, and the world dumped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/JsonLine.h"
#include "engine/assets/Dump.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzTemp.h"

namespace {

orc::fuzz::TempFolder& data() {
    static orc::fuzz::TempFolder folder("scene");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto pieces = orc::fuzz::splitAt(input, "----");
    data().clear();
    data().write("scenes/fuzz.json", pieces[0]);
    const char* prefabNames[] = {"A", "B", "C"};
    for (size_t i = 1; i < pieces.size() && i <= 3; ++i)
        data().write(std::string("prefabs/") + prefabNames[i - 1] + ".json", pieces[i]);

    orc::RuntimeConfig config;
    config.dataDir = data().path().string();
    orc::Runtime runtime(config);
    runtime.onLog = [](const std::string&) {};
    if (!runtime.loadSceneNow("fuzz")) (void)orc::jsonLine(orc::dumpWorld(runtime));
    return 0;
}

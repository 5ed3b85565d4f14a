// Scene files as a level designer's mistakes and a hostile file would make them: the input is a
// scene, then up to three prefabs ("A", "B", "C"), each after a line "----". The game's own
// prefabs are there too (copied from its data folder), so real levels load. The scene is loaded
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
    static const bool copied = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(folder.path() / "prefabs", ec);
        for (const auto& entry : fs::directory_iterator(fs::path(ORCADE_DATA_DIR) / "prefabs", ec))
            fs::copy_file(entry.path(), folder.path() / "prefabs" / entry.path().filename(), ec);
        return true;
    }();
    (void)copied;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto pieces = orc::fuzz::splitAt(input, "----");
    data().write("scenes/fuzz.json", pieces[0]);
    const char* prefabNames[] = {"A", "B", "C"};
    for (size_t i = 1; i <= 3; ++i) {
        const std::string file = std::string("prefabs/") + prefabNames[i - 1] + ".json";
        if (i < pieces.size())
            data().write(file, pieces[i]);
        else
            std::filesystem::remove(data().path() / file);
    }

    orc::RuntimeConfig config;
    config.dataDir = data().path().string();
    orc::Runtime runtime(config);
    runtime.onLog = [](const std::string&) {};
    if (!runtime.loadSceneNow("fuzz")) (void)orc::jsonLine(orc::dumpWorld(runtime));
    return 0;
}

// The preference store opening files of any bytes: the input is the store file, then its -wal
// and its -journal file, each after a line "----" (a piece left out is no file). Whatever it
// opens must read without failing, and a write that reported no error must read back, also
// after closing and opening the store again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "fuzz/FuzzTemp.h"

namespace {

orc::fuzz::TempFolder& folder() {
    static orc::fuzz::TempFolder made("prefs");
    return made;
}

/// Stops the run as a finding: the store broke its promise.
void broken(bool promiseKept) {
    if (!promiseKept) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto pieces = orc::fuzz::splitAt(input, "----");
    folder().clear();
    const std::string path = (folder().path() / "prefs.sqlite").string();
    folder().write("prefs.sqlite", pieces[0]);
    if (pieces.size() > 1) folder().write("prefs.sqlite-wal", pieces[1]);
    if (pieces.size() > 2) folder().write("prefs.sqlite-journal", pieces[2]);

    std::vector<std::string> log;
    auto keep = [&log](const std::string& line) { log.push_back(line); };
    {
        auto store = orc::openFilePrefStore(path, keep);
        if (!store) return 0;
        for (const auto& [key, value] : store->all()) (void)store->getString(key);
        (void)store->getInt("coins");
        (void)store->getFloat("timer");
        const size_t linesBefore = log.size();
        store->setInt("coins", 7);
        store->setString("Gifta", "05");
        if (log.size() != linesBefore) return 0; // a write failed and said so
        broken(store->getInt("coins") == 7 && store->getString("Gifta") == "05");
    }
    auto reopened = orc::openFilePrefStore(path, keep);
    broken(reopened != nullptr);
    broken(reopened->getInt("coins") == 7 && reopened->getString("Gifta") == "05");
    return 0;
}

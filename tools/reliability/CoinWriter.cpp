// The store side of the kill tests: writes "coins" = 1, 2, 3, ... into a store in a loop and
// prints each value once its write has returned; or reads a store back, or sets its coins.
//   orcade-coin-writer write STORE      start after the stored value and write until killed
//   orcade-coin-writer read STORE       print the stored "coins"; exit 1 if the store said anything
//   orcade-coin-writer dump STORE       print every integer key as "KEY VALUE" lines; exit 1 likewise
//   orcade-coin-writer give STORE N     set "coins" = N
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "engine/prefs/PrefStore.h"

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    const bool known =
        (argc == 3 && (mode == "write" || mode == "read" || mode == "dump")) || (argc == 4 && mode == "give");
    if (!known) {
        std::cerr << "usage: orcade-coin-writer write|read|dump STORE, or give STORE N\n";
        return 2;
    }
    bool said = false;
    auto store = orc::openFilePrefStore(argv[2], [&said](const std::string& line) {
        said = true;
        std::cerr << line << "\n";
    });
    if (!store) return 1;
    if (mode == "read") {
        std::printf("%d\n", store->getInt("coins"));
        return said ? 1 : 0;
    }
    if (mode == "dump") {
        for (const auto& [key, value] : store->all())
            if (const auto* i = std::get_if<int32_t>(&value)) std::printf("%s %d\n", key.c_str(), *i);
        return said ? 1 : 0;
    }
    if (mode == "give") {
        store->setInt("coins", static_cast<int32_t>(std::strtol(argv[3], nullptr, 10)));
        return said ? 1 : 0;
    }
    for (int32_t coins = store->getInt("coins") + 1; coins < 2147483647; ++coins) {
        store->setInt("coins", coins);
        // Written straight to the pipe: the test reads the last value whose write returned.
        std::printf("%d\n", coins);
        std::fflush(stdout);
    }
    return 0;
}

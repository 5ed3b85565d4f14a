// The writing process of the kill test: writes "coins" = 1, 2, 3, ... into a store in a loop and
// prints each value once its write has returned; or reads a store back.
//   orcade-coin-writer write STORE   start after the stored value and write until killed
//   orcade-coin-writer read STORE    print the stored "coins"; exit 1 if the store said anything
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/prefs/PrefStore.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "read")) {
        std::cerr << "usage: orcade-coin-writer write|read STORE\n";
        return 2;
    }
    const std::string mode = argv[1];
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
    for (int32_t coins = store->getInt("coins") + 1; coins < 2147483647; ++coins) {
        store->setInt("coins", coins);
        // Written straight to the pipe: the test reads the last value whose write returned.
        std::printf("%d\n", coins);
        std::fflush(stdout);
    }
    return 0;
}

// orcade: the game in a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    orc::GameOptions options;
    if (auto bad = orc::parseGameOptions(args, options)) {
        std::cerr << "orcade: " << *bad << "\n" << orc::gameUsage() << "\n";
        return 2;
    }
    orc::Game game(std::move(options));
    if (int status = game.start()) return status;
    // The frame loop lives here, not in the engine: a browser build hands `tick` to its own.
    while (game.tick()) {
    }
    return game.exitStatus();
}

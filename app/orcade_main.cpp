// orcade: the game in a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    orc::GameOptions options;
    std::string bad;
    switch (orc::parseGameOptions(args, options, bad)) {
    case orc::CommandLineVerdict::Help: std::cout << orc::gameUsage(); return 0;
    case orc::CommandLineVerdict::Version: std::cout << orc::gameVersion() << "\n"; return 0;
    case orc::CommandLineVerdict::Unknown:
    case orc::CommandLineVerdict::Bad: std::cerr << "orcade: " << bad << "\n" << orc::gameUsage(); return 2;
    case orc::CommandLineVerdict::Run: break;
    }
    orc::Game game(std::move(options));
    if (int status = game.start()) return status;
    // The frame loop lives here, not in the engine: a browser build hands `tick` to its own.
    while (game.tick()) {}
    return game.exitStatus();
}

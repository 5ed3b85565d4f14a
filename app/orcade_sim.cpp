/*
 * Runs the simulator on the arguments after the program name; its result is the exit status.
 */
#include <iostream>

#include "app/SimRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orc::runSim(args, std::cout, std::cerr);
}

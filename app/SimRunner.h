#pragma once
// orcade-sim: headless runs of a scene with scripted input, printing JSON lines.
#include <ostream>
#include <string>
#include <vector>

namespace orc {

/// Runs `orcade-sim` with `args` (without the program name). Returns the exit status:
/// 0 after the frames or a quit, 2 for bad arguments or an unreadable input file, 3 for a
/// scene that cannot be loaded, 1 when `--validate` found problems.
int runSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orc

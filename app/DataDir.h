#pragma once
// Where the programs find the game's data when no --data is given.
#include <string>

namespace orc {

/// The data folder of an installation, `../share/orcade` beside the folder of the running
/// program, when it holds scenes/; otherwise the folder the build was made with. So an installed
/// game, or a package unpacked anywhere, needs no flag, and a build runs from its source tree.
std::string defaultDataDir();

/// The data folder that belongs with the program at `executable`, by the rule above.
std::string dataDirBeside(const std::string& executable);

} // namespace orc

#include "engine/prefs/PrefStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orc {

namespace {

/// The environment variable's value, or the empty text when it is unset.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The user's home folder: $HOME, else the password database's entry; empty if neither says.
std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

} // namespace

std::string defaultPrefStorePath(const std::string& appFolder) {
    // The XDG base directory rules ignore a relative $XDG_DATA_HOME.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome.front() != '/') {
        std::string home = homeFolder();
        if (home.empty()) return "";
        dataHome = home + "/.local/share";
    }
    if (dataHome.back() != '/') dataHome += '/';
    return dataHome + appFolder + "/prefs.sqlite";
}

} // namespace orc

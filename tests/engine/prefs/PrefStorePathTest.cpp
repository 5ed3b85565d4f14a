/*
 * Checks which file path the preference store picks from the environment: an absolute
 * XDG_DATA_HOME wins, then HOME with .local/share, then the user's home folder from the system.
 * Each test first sets up the variables through a guard object that restores them at the end of
 * the scope, then compares the path. The environment belongs to the whole process, so these tests
 * must not run in parallel threads.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace orc {
namespace {

/// Sets (or with nullopt, unsets) an environment variable for one test and puts it back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive the guard;
    // string literals do.
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

TEST(DefaultPrefStorePath, UsesXdgDataHome) {
    ScopedEnvironment home("HOME", "/home/orc");
    ScopedEnvironment data("XDG_DATA_HOME", "/data/share");
    EXPECT_EQ(defaultPrefStorePath("orcade"), "/data/share/orcade/prefs.sqlite");
}

TEST(DefaultPrefStorePath, XdgDataHomeWithATrailingSlash) {
    ScopedEnvironment data("XDG_DATA_HOME", "/data/share/");
    // The trailing slash must not be doubled in the result.
    EXPECT_EQ(defaultPrefStorePath("orcade"), "/data/share/orcade/prefs.sqlite");
}

TEST(DefaultPrefStorePath, FallsBackToHomeWithoutXdgDataHome) {
    ScopedEnvironment home("HOME", "/home/orc");
    ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(defaultPrefStorePath("orcade"), "/home/orc/.local/share/orcade/prefs.sqlite");
}

TEST(DefaultPrefStorePath, IgnoresAnEmptyXdgDataHome) {
    ScopedEnvironment home("HOME", "/home/orc");
    ScopedEnvironment data("XDG_DATA_HOME", "");
    EXPECT_EQ(defaultPrefStorePath("orcade"), "/home/orc/.local/share/orcade/prefs.sqlite");
}

TEST(DefaultPrefStorePath, IgnoresARelativeXdgDataHome) {
    ScopedEnvironment home("HOME", "/home/orc");
    // A relative folder would make the store depend on the current directory.
    ScopedEnvironment data("XDG_DATA_HOME", "share");
    EXPECT_EQ(defaultPrefStorePath("orcade"), "/home/orc/.local/share/orcade/prefs.sqlite");
}

TEST(DefaultPrefStorePath, TheFolderIsTheApplications) {
    ScopedEnvironment data("XDG_DATA_HOME", "/data/share");
    EXPECT_EQ(defaultPrefStorePath("another-game"), "/data/share/another-game/prefs.sqlite");
}

TEST(DefaultPrefStorePath, WithoutHomeUsesTheUsersHomeFolder) {
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
    std::string path = defaultPrefStorePath("orcade");
    // The password database's home folder, whatever it is here; never a relative path.
    if (!path.empty()) {
        EXPECT_EQ(path.front(), '/');
        EXPECT_TRUE(path.ends_with("/.local/share/orcade/prefs.sqlite")) << path;
    }
}

} // namespace
} // namespace orc

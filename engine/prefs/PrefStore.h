#pragma once
// The preference store: everything that outlives a scene or a run of the game.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace orc {

/// One stored value: a 32-bit integer, a 32-bit float or a text.
using PrefValue = std::variant<int32_t, float, std::string>;

/// Text-keyed store of integers, floats and texts. A missing key (or a key holding a value of
/// another type) reads 0, 0.0 or the empty text. A write replaces the key's value and is visible
/// to every later read.
class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual int32_t getInt(const std::string& key) const = 0;
    virtual float getFloat(const std::string& key) const = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    /// Every key with its value, sorted by key (for dumps).
    virtual std::map<std::string, PrefValue> all() const = 0;
    /// Runs `change` as one transaction: its reads see no other writer's changes while it runs,
    /// and its writes reach the store together or not at all (a kill in the middle keeps none of
    /// them). A change that reads a value and writes a new one from it goes in here, so that a
    /// purchase never keeps the price without the goods. A transaction inside another one is
    /// part of the outer one.
    virtual void transaction(const std::function<void()>& change) { change(); }
};

/// A store that lives in memory only: tests and headless runs, so that runs repeat exactly.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

/// A store in one SQLite file. Each write is committed before it returns (or with its
/// transaction). A file that is not a store is moved aside (kept with a suffix) and replaced by
/// an empty store; `logLine` gets one line saying so. One store belongs to one process: while it
/// is open, another open of the same file (from any process) is refused. Returns null only when no
/// store can be made at that path at all (with a line): a read-only file, a store in use, or
/// anything at the path that is not a regular file (a device, a FIFO...), which is never opened,
/// moved or replaced. `logLine` is kept by the store for later read and write errors: what it
/// refers to must outlive the store.
std::unique_ptr<PrefStore> openFilePrefStore(const std::string& path,
                                             const std::function<void(const std::string&)>& logLine);

/// The default store file of the application whose data folder is `appFolder`:
/// $XDG_DATA_HOME/APP/prefs.sqlite, else ~/.local/share/APP/prefs.sqlite; empty with no home.
std::string defaultPrefStorePath(const std::string& appFolder);

} // namespace orc

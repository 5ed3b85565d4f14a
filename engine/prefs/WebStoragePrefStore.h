#pragma once
// The preference store of the browser build: values kept as texts in the page's local storage.
// The store itself is plain C++ over a small text storage interface, so it is tested without a
// browser; the browser's storage is one implementation of that interface (engine/platform/web).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace orc {

/// Texts under text keys that outlive the page (a browser's localStorage).
class TextStorage {
public:
    virtual ~TextStorage() = default;
    /// Every key held.
    virtual std::vector<std::string> keys() const = 0;
    /// The text under `key`; none when missing.
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    /// Stores `value` under `key`; false when the storage refused (full, switched off).
    virtual bool set(const std::string& key, const std::string& value) = 0;
    /// Removes `key`.
    virtual void remove(const std::string& key) = 0;
};

/// A preference store over `storage` (which must outlive it), with the keys, types and defaults
/// of the SQLite store. The app names its own corner of the storage: a preference `key` is kept
/// under "APP.pref.key", apart from anything else the site keeps. Every value is read once, here;
/// every write goes to `storage` before it returns. A stored value that cannot be read as a
/// preference is set aside (kept under "APP.unreadable.key", out of the game's way) and `logLine`
/// gets one line for all of them.
std::unique_ptr<PrefStore> openWebStoragePrefStore(TextStorage& storage, const std::string& app,
                                                   const std::function<void(const std::string&)>& logLine);

} // namespace orc

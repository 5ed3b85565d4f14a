#pragma once
// The page's local storage (window.localStorage) as the text storage of the preference store.
#include "engine/prefs/WebStoragePrefStore.h"

namespace orc {

/// localStorage of the page's origin. Texts go across as UTF-8 with their lengths, so a text
/// with a zero byte in it comes back whole.
class BrowserStorage : public TextStorage {
public:
    /// False when the browser offers no storage to this page (switched off, a sandboxed frame).
    static bool available();
    std::vector<std::string> keys() const override;
    std::optional<std::string> get(const std::string& key) const override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
};

} // namespace orc

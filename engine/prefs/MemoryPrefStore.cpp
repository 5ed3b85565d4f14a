#include "engine/prefs/PrefStore.h"

namespace orc {

namespace {

/// The in-memory store: one map from key to typed value, gone when the store is.
class MemoryPrefStore final : public PrefStore {
public:
    int32_t getInt(const std::string& key) const override { return read<int32_t>(key); }
    float getFloat(const std::string& key) const override { return read<float>(key); }
    std::string getString(const std::string& key) const override { return read<std::string>(key); }
    void setInt(const std::string& key, int32_t value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
    std::map<std::string, PrefValue> all() const override { return values_; }

private:
    /// The value under `key` if it holds a T; a missing key or one of another type reads T{}.
    template <typename T> T read(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return T{};
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : T{};
    }

    std::map<std::string, PrefValue> values_; ///< Every key written so far, with its last value.
};

} // namespace

std::unique_ptr<PrefStore> makeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

} // namespace orc

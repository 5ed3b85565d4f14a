#include "engine/prefs/WebStoragePrefStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orc {

namespace {

using LogLine = std::function<void(const std::string&)>;

/// A value's text: its type's letter, a colon, then the value ("i:120", "f:0.5", "s:03").
std::string encode(const PrefValue& value) {
    if (auto i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
    if (auto f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) return "f:nan";
        if (std::isinf(*f)) return *f > 0 ? "f:inf" : "f:-inf";
        // Nine significant digits bring every float back exactly.
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
        return std::string("f:") + text;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<int32_t> parseInt(const std::string& text) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() - i > 10) return std::nullopt;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    const int64_t value = text[0] == '-' ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> parseFloat(const std::string& text) {
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    // Only plain decimal numbers: no spaces, hex or words that strtof would also take.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<PrefValue> decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body = text.substr(2);
    switch (text[0]) {
    case 'i':
        if (auto i = parseInt(body)) return PrefValue(*i);
        return std::nullopt;
    case 'f':
        if (auto f = parseFloat(body)) return PrefValue(*f);
        return std::nullopt;
    case 's': return PrefValue(body);
    default: return std::nullopt;
    }
}

/// The writes of one transaction as one text: for each, the key's length, ":", the key, then the
/// value's text the same way ("5:coins4:i:70"). Lengths make any key or text safe to join.
std::string encodeBatch(const std::vector<std::pair<std::string, PrefValue>>& writes) {
    std::string batch;
    for (const auto& [key, value] : writes) {
        const std::string text = encode(value);
        batch += std::to_string(key.size()) + ":" + key + std::to_string(text.size()) + ":" + text;
    }
    return batch;
}

/// The writes of a batch text; none when it is not one.
std::optional<std::vector<std::pair<std::string, PrefValue>>> decodeBatch(const std::string& batch) {
    std::vector<std::pair<std::string, PrefValue>> writes;
    size_t at = 0;
    auto piece = [&]() -> std::optional<std::string> {
        const size_t colon = batch.find(':', at);
        if (colon == std::string::npos || colon == at || colon - at > 9) return std::nullopt;
        size_t length = 0;
        for (size_t i = at; i < colon; ++i) {
            if (batch[i] < '0' || batch[i] > '9') return std::nullopt;
            length = length * 10 + static_cast<size_t>(batch[i] - '0');
        }
        if (length > batch.size() - colon - 1) return std::nullopt;
        at = colon + 1 + length;
        return batch.substr(colon + 1, length);
    };
    while (at < batch.size()) {
        auto key = piece();
        if (!key) return std::nullopt;
        auto text = piece();
        if (!text) return std::nullopt;
        auto value = decode(*text);
        if (!value) return std::nullopt;
        writes.emplace_back(std::move(*key), std::move(*value));
    }
    return writes;
}

/// The store: reads come from a copy in memory, every write goes to the storage at once; the
/// writes of a transaction go first as one batch under "APP.batch", then each to its key, and the
/// batch is dropped: a page closed in the middle finds the batch at the next start and finishes it.
class WebStoragePrefStore final : public PrefStore {
public:
    WebStoragePrefStore(TextStorage& storage, std::string prefix, std::string batchKey,
                        std::unique_ptr<PrefStore> values, LogLine logLine)
        : storage_(storage), prefix_(std::move(prefix)), batchKey_(std::move(batchKey)), values_(std::move(values)),
          logLine_(logLine) {}

    int32_t getInt(const std::string& key) const override { return values_->getInt(key); }
    float getFloat(const std::string& key) const override { return values_->getFloat(key); }
    std::string getString(const std::string& key) const override { return values_->getString(key); }
    void setInt(const std::string& key, int32_t value) override {
        values_->setInt(key, value);
        write(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        values_->setFloat(key, value);
        write(key, value);
    }
    void setString(const std::string& key, const std::string& value) override {
        values_->setString(key, value);
        write(key, value);
    }
    std::map<std::string, PrefValue> all() const override { return values_->all(); }

    void transaction(const std::function<void()>& change) override {
        if (batching_) return change();
        batching_ = true;
        pending_.clear();
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{batching_};
        change();
        batching_ = false;
        if (pending_.empty()) return;
        std::vector<std::pair<std::string, PrefValue>> writes = std::move(pending_);
        pending_.clear();
        const bool batched = writes.size() == 1 || storage_.set(batchKey_, encodeBatch(writes));
        for (const auto& [key, value] : writes) write(key, value);
        if (batched && writes.size() > 1) storage_.remove(batchKey_);
    }

private:
    void write(const std::string& key, const PrefValue& value) {
        if (batching_) {
            pending_.emplace_back(key, value);
            return;
        }
        // A full or switched-off storage fails every write: one line says so until one succeeds.
        if (storage_.set(prefix_ + key, encode(value))) {
            writeFailing_ = false;
        } else if (!writeFailing_) {
            writeFailing_ = true;
            if (logLine_)
                logLine_("prefs: the browser's storage refused \"" + key +
                         "\" (full or switched off); progress is kept until the page closes");
        }
    }

    TextStorage& storage_;              ///< Where every write goes.
    std::string prefix_;                ///< What the app's preference keys are kept under ("APP.pref.").
    std::string batchKey_;              ///< Where a transaction's writes wait until all are stored.
    std::unique_ptr<PrefStore> values_; ///< Every value, as last written: the memory store.
    LogLine logLine_;                   ///< Where refused writes are told.
    bool writeFailing_ = false;         ///< The last write was refused and was logged.
    bool batching_ = false;             ///< A transaction() is running: writes wait in `pending_`.
    std::vector<std::pair<std::string, PrefValue>> pending_; ///< The running transaction's writes.
};

/// A key under which a value that could not be read is kept: the first one not taken.
std::string setAsideKey(const TextStorage& storage, const std::string& setAsidePrefix, const std::string& key) {
    const std::string stem = setAsidePrefix + key;
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? stem : stem + "." + std::to_string(n);
        if (!storage.get(candidate) || n >= 1000) return candidate;
    }
}

} // namespace

std::unique_ptr<PrefStore> openWebStoragePrefStore(TextStorage& storage, const std::string& app,
                                                   const LogLine& logLine) {
    std::unique_ptr<PrefStore> values = makeMemoryPrefStore();
    std::vector<std::string> unreadable;
    const std::string prefix = app + ".pref.";
    const std::string setAsidePrefix = app + ".unreadable.";
    const std::string batchKey = app + ".batch";
    // A transaction the page did not finish storing: its writes are stored now, before anything
    // is read, so that it counts whole.
    if (const std::optional<std::string> batch = storage.get(batchKey)) {
        if (auto writes = decodeBatch(*batch)) {
            for (const auto& [key, value] : *writes) storage.set(prefix + key, encode(value));
            storage.remove(batchKey);
        } else {
            const std::string aside = setAsideKey(storage, setAsidePrefix, "batch");
            if (storage.set(aside, *batch)) storage.remove(batchKey);
            if (logLine)
                logLine("prefs: the browser's storage held a change that cannot be read; set it aside as " + aside);
        }
    }
    for (const std::string& storageKey : storage.keys()) {
        if (storageKey.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string key = storageKey.substr(prefix.size());
        const std::optional<std::string> text = storage.get(storageKey);
        if (!text) continue;
        if (auto value = decode(*text)) {
            if (auto i = std::get_if<int32_t>(&*value))
                values->setInt(key, *i);
            else if (auto f = std::get_if<float>(&*value))
                values->setFloat(key, *f);
            else
                values->setString(key, std::get<std::string>(*value));
            continue;
        }
        // Kept, not lost: a later version of the game, or a person, may still make sense of it.
        const std::string aside = setAsideKey(storage, setAsidePrefix, key);
        if (storage.set(aside, *text)) storage.remove(storageKey);
        unreadable.push_back(key);
    }
    if (!unreadable.empty() && logLine) {
        std::string keys;
        for (const std::string& k : unreadable) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        logLine("prefs: the browser's storage held values that cannot be read (" + keys + "); set them aside under " +
                setAsidePrefix + "* and started them from their defaults");
    }
    return std::make_unique<WebStoragePrefStore>(storage, prefix, batchKey, std::move(values), logLine);
}

} // namespace orc

#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// Every call can throw in a browser (storage switched off, a full quota): each is caught here and
// reported as "none" or "refused", never thrown into the game.

// clang-format off
EM_JS(int, storageAvailable, (), {
    try {
        var s = window.localStorage;
        var probe = '__orcade_probe__';
        s.setItem(probe, probe);
        s.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Texts cross as UTF-8 bytes with a length. Reads the text under the key when `key` is given,
// else the name of key number `index`; the text is handed back malloc'd with its length in the 4
// bytes before it (freed by the caller), or 0 for none.
// clang-format off
EM_JS(char*, storageRead, (const char* key, int keyLength, int index), {
    try {
        var s = window.localStorage;
        var v = key ? s.getItem(new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength))) : s.key(index);
        if (v === null) return 0;
        var bytes = new TextEncoder().encode(v);
        var block = _malloc(bytes.length + 4);
        HEAP32[block >> 2] = bytes.length;
        HEAPU8.set(bytes, block + 4);
        return block;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, storageSet, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        var d = new TextDecoder();
        window.localStorage.setItem(d.decode(HEAPU8.subarray(key, key + keyLength)),
                                    d.decode(HEAPU8.subarray(value, value + valueLength)));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, storageRemove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem(new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength)));
    } catch (e) {
    }
});
// clang-format on

// clang-format off
EM_JS(int, storageCount, (), {
    try {
        return window.localStorage.length;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace orc {

namespace {

/// Takes a block made by storageRead.
std::optional<std::string> takeBlock(char* block) {
    if (!block) return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> owned(block, &std::free);
    const int length = *reinterpret_cast<int*>(block);
    return std::string(block + 4, static_cast<size_t>(length));
}

int length(const std::string& text) { return static_cast<int>(text.size()); }

} // namespace

bool BrowserStorage::available() { return storageAvailable() != 0; }

std::vector<std::string> BrowserStorage::keys() const {
    std::vector<std::string> out;
    const int count = storageCount();
    for (int i = 0; i < count; ++i)
        if (auto key = takeBlock(storageRead(nullptr, 0, i))) out.push_back(std::move(*key));
    return out;
}

std::optional<std::string> BrowserStorage::get(const std::string& key) const {
    return takeBlock(storageRead(key.data(), length(key), 0));
}

bool BrowserStorage::set(const std::string& key, const std::string& value) {
    return storageSet(key.data(), length(key), value.data(), length(value)) != 0;
}

void BrowserStorage::remove(const std::string& key) { storageRemove(key.data(), length(key)); }

} // namespace orc

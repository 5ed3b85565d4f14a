#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/platform/Locale.h"

// The first language of the browser's list, as a malloc'd UTF-8 text (freed by the caller).
// clang-format off
EM_JS(char*, browserLanguage, (), {
    var n = (typeof navigator !== 'undefined') ? navigator : {};
    var tag = (n.languages && n.languages.length ? n.languages[0] : n.language) || "";
    var size = lengthBytesUTF8(tag) + 1;
    var text = _malloc(size);
    stringToUTF8(tag, text, size);
    return text;
});
// clang-format on

// A new tab, opened with noopener so the store's page cannot reach back into the game's.
// clang-format off
EM_JS(int, openInNewTab, (const char* url), {
    try {
        // With noopener the browser hands back no window even when the tab opened.
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// The phone's vibration, where the browser offers it (not every one does, and some only after
// the first touch).
// clang-format off
EM_JS(void, vibrateDevice, (int milliseconds), {
    try {
        if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on

namespace orc {

WebPlatform::WebPlatform() {
    std::unique_ptr<char, decltype(&std::free)> tag(browserLanguage(), &std::free);
    lang_ = languageFromLocale(tag.get(), nullptr, nullptr);
}

// Emscripten's C clock reads the browser's time zone.
std::string WebPlatform::localDateTime() const { return formatLocalDateTime(std::time(nullptr)); }

bool WebPlatform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) return false;
    return openInNewTab(url.c_str()) != 0;
}

void WebPlatform::vibrate(int milliseconds) {
    if (milliseconds > 0) vibrateDevice(milliseconds);
}

} // namespace orc

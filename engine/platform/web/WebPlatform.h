#pragma once
// Platform services of a browser page: the browser's language, the local clock, a new tab for
// the store page. A page cannot close itself, so quitting only records the wish.
#include "engine/platform/Platform.h"

namespace orc {

/// The services the browser build uses.
class WebPlatform : public PlatformServices {
public:
    /// Reads the browser's preferred language ("ru-RU" gives "ru"; none gives "en").
    WebPlatform();
    std::string language() const override { return lang_; }
    std::string localDateTime() const override;
    /// Opens an http or https address in a new tab with no link back to this page; any other
    /// address is refused.
    bool openUrl(const std::string& url) override;
    void quit() override { quitRequested_ = true; }
    bool canQuit() const override { return false; }
    /// The phone's vibration (navigator.vibrate), where the browser has it.
    void vibrate(int milliseconds) override;
    /// True once the game asked to end.
    bool quitRequested() const { return quitRequested_; }

private:
    std::string lang_;           ///< Reported language.
    bool quitRequested_ = false; ///< Set by quit().
};

} // namespace orc

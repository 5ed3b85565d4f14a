#pragma once
// Platform services of a desktop: the locale's language, the local clock, the browser, quitting,
// a game controller's rumble.
#include "engine/platform/Platform.h"

namespace orc {

/// The services the windowed game uses on a desktop.
class DesktopPlatform : public PlatformServices {
public:
    /// `lang`: the language to report; empty reads the system's locale settings.
    explicit DesktopPlatform(std::string lang);
    std::string language() const override { return lang_; }
    std::string localDateTime() const override;
    /// Hands an http or https address to xdg-open as one argument, with no shell in between.
    bool openUrl(const std::string& url) override;
    void quit() override { quitRequested_ = true; }
    /// Rumbles every game controller that is open; nothing without one.
    void vibrate(int milliseconds) override;
    /// True once the game asked to end.
    bool quitRequested() const { return quitRequested_; }

private:
    std::string lang_;           ///< Reported language.
    bool quitRequested_ = false; ///< Set by quit().
};

} // namespace orc

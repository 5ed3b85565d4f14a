#pragma once
// Services of the system the game runs on: language, local time, browser, quitting, a buzz.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace orc {

/// What the game asks of the operating system.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    /// The user interface language as a two-letter code ("en", "ru", ...).
    virtual std::string language() const = 0;
    /// The local date and time as "MM/DD/YYYY HH:MM:SS".
    virtual std::string localDateTime() const = 0;
    /// Opens an http or https address in the user's browser; false when refused or failed.
    virtual bool openUrl(const std::string& url) = 0;
    /// Asks the application to end after this frame.
    virtual void quit() = 0;
    /// False where the application cannot end itself (a page in a browser): a game offers no
    /// way to quit there.
    virtual bool canQuit() const { return true; }
    /// A short buzz of what the player holds, where there is such a thing; nothing elsewhere.
    virtual void vibrate(int /*milliseconds*/) {}
};

/// Formats a time as "MM/DD/YYYY HH:MM:SS" in local time.
std::string formatLocalDateTime(std::time_t t);
/// True for an address the game may hand to a browser: http:// or https:// with a host and
/// no control characters or spaces.
bool isWebAddress(const std::string& url);

/// Platform services for headless runs: fixed language, given or real clock, addresses and
/// quitting reported to callbacks.
class HeadlessPlatform : public PlatformServices {
public:
    std::string lang = "en";                       ///< Reported language.
    std::string now;                               ///< Fixed local time text; empty: the real clock.
    std::function<void(const std::string&)> onUrl; ///< Called for each opened address.
    std::function<void()> onQuit;                  ///< Called when the game quits.
    bool quitRequested = false;                    ///< Set by quit().
    bool quits = true;                             ///< What canQuit() reports.
    std::vector<int> vibrations;                   ///< The length of each buzz asked for, in order.

    std::string language() const override { return lang; }
    std::string localDateTime() const override;
    bool openUrl(const std::string& url) override;
    void quit() override;
    bool canQuit() const override { return quits; }
    void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
};

} // namespace orc

#pragma once
// Keeps a run as a replay while it is played: the start-up options, then for every frame its
// real time and what the window's input did to the runtime's pointer, keys and joystick, written
// as input script commands. Plugs into any front end through three calls a frame.
#include <optional>
#include <sstream>
#include <string>

#include "app/ReplayFile.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace orc {

class Runtime;

/// Records one run.
class ReplayRecorder {
public:
    explicit ReplayRecorder(ReplayStart start);

    /// How the run began, to be completed before its first frame (the adverts it found).
    ReplayStart& start() { return start_; }

    /// The platform the runtime is to use: `real`, with every new local date and time it gives
    /// noted in the replay. Lives as long as the recorder.
    PlatformServices& clock(PlatformServices& real);

    /// Frame `frame` is about to run for `dt` seconds of real time, with the input as the front
    /// end set it (events, scripted input, the bot; before the adverts look at it).
    void beforeFrame(Runtime& rt, int frame, double dt);
    /// The frame has run.
    void afterFrame(Runtime& rt);
    /// A result line the run printed.
    void noteResult(const Json& line);

    /// The replay so far; with the dump of the world now (`rt`) as its closing note.
    std::string text(Runtime& rt) const;
    /// Writes `text(rt)` to `path` (through a file beside it, then renamed, so a replay there
    /// is never half written). The one-line reason when it cannot.
    std::optional<std::string> write(Runtime& rt, const std::string& path) const;

private:
    /// What the replay's commands have left in the runtime, to tell what changed.
    struct Seen {
        Input input;
        bool stickHeld = false;
        Vec2 deflection{0.0f};
        bool touched = false;
        Vec2 centre{0.0f};
        Vec2 screen{0.0f};
    };
    /// Forwards to the real platform and notes new dates.
    class Clock : public PlatformServices {
    public:
        ReplayRecorder* owner = nullptr;
        PlatformServices* real = nullptr;
        std::string language() const override { return real->language(); }
        std::string localDateTime() const override;
        bool openUrl(const std::string& url) override { return real->openUrl(url); }
        void quit() override { real->quit(); }
        bool canQuit() const override { return real->canQuit(); }
        void vibrate(int milliseconds) override { real->vibrate(milliseconds); }
    };
    void pointerCommands(const Input& now, const Vec2& screen);
    void keyCommands(const Input& now);
    void line(const std::string& command);

    ReplayStart start_;
    std::ostringstream frames_;     ///< The frame lines so far.
    std::ostringstream results_;    ///< Notes of the result lines.
    Seen seen_;                     ///< As the last frame left it.
    int frame_ = 1;                 ///< The frame being recorded.
    mutable std::string lastClock_; ///< The last date noted.
    Clock clock_;
};

} // namespace orc

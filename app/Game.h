#pragma once
// The game in a window: one runtime with a real window, renderer, sound and input around it.
// The caller drives it one frame at a time (`tick`), so that a browser's frame callback can too.
#include <memory>
#include <string>

#include "app/AppSession.h"
#include "app/GameOptions.h"
#include "app/InterruptionPause.h"
#include "app/PadControl.h"
#include "engine/input/TouchRouter.h"
#include "engine/render/RenderList.h"

namespace orc {

class Runtime;
class SdlWindow;
class GlRenderer;
class GlOffscreen;
class AudioDevice;
class PrefStore;
class DesktopPlatform;
class TextKit;
class RenderListBuilder;
class ReplayRecorder;
class SdlGamepads;

/// Everything `orcade` runs.
class Game {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Opens the window, the renderer, sound and the preference store and checks the first
    /// scene. 0 when ready; else the exit status, after one line on stderr saying why.
    int start();
    /// Runs one frame: events, input, the runtime's frame with its drawing, showing it. False
    /// once the game is over (window closed, quit, the last scripted frame done).
    bool tick();
    /// The exit status once `tick` returned false.
    int exitStatus() const { return exitStatus_; }
    /// The runtime, once started.
    Runtime* runtime() { return session_ ? &session_->runtime() : nullptr; }
    /// The renderer, once started.
    GlRenderer* renderer() { return renderer_.get(); }
    /// What the last drawn frame held.
    const RenderList& renderList() const { return list_; }

private:
    void tapPauseButton();
    void startAdverts(bool scripted);
    bool finishScreenshot();
    bool step();
    void startRecording(const std::string& prefsPath, const RuntimeConfig& cfg);
    void afterFrameRecorded(const std::optional<Json>& result);
    void writeReplay(const std::string& path);
    void finishRecording();

    GameOptions o_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<GlOffscreen> offscreen_; ///< Screenshot runs draw here.
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<TextKit> text_;              ///< The font and the glyph atlas of every text.
    std::unique_ptr<RenderListBuilder> drawing_; ///< The scene as a render list.
    RenderList list_;                            ///< This frame's drawing: the scene, the joysticks, the adverts.
    std::unique_ptr<AppSession> session_;        ///< The world, its scripted input and its adverts.
    Runtime* rt_ = nullptr;                      ///< The session's runtime.
    TouchRouter router_;                         ///< Fingers, mouse and keys to pointer and joysticks.
    InterruptionPause interruption_;             ///< A pause due when the window comes back.
    std::unique_ptr<SdlGamepads> pads_;          ///< Game controllers; none in scripted runs.
    PadControl pad_;                             ///< What the pads do to the game.
    std::unique_ptr<ReplayRecorder> recorder_;   ///< The run as a replay, from the first frame.
    std::string lastRunPath_;                    ///< last-run.replay beside the store; empty: none.
    std::string recordedScene_;                  ///< The scene of the last frame recorded.
    bool replayUnwritable_ = false;              ///< A replay could not be written (said once).
    double frameTime_ = 0.0;                     ///< This frame's real time, seconds.
    int frame_ = 0;                              ///< Frames run so far.
    double lastTick_ = 0.0;                      ///< Seconds (performance counter) of the last frame.
    bool suspended_ = false;                     ///< In the background: time and sound stand still.
    bool drawThisFrame_ = true;                  ///< Screenshot runs draw only their last frame.
    int exitStatus_ = 0;
};

} // namespace orc

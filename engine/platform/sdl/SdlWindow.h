#pragma once
// The game's window through SDL2: an OpenGL context, the letterboxed view, and events turned
// into fingers, keys and interruptions. It runs no loop of its own: the caller polls each frame.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ViewRect.h"

namespace orc {

class Runtime;
class TouchRouter;

/// What the window is asked to be.
struct WindowOptions {
    int width = 540; ///< View size; its aspect is kept when the window is resized.
    int height = 960;
    bool fullscreen = false; ///< Desktop-sized window without borders.
    bool hidden = false;     ///< Never shown (screenshots draw off screen).
    std::string title = "Orcade";
};

/// What happened since the last poll, besides input.
struct WindowEvents {
    bool quit = false;        ///< The window was closed.
    bool escape = false;      ///< Escape went down.
    bool interrupted = false; ///< Minimised, hidden or left for another window: a running level should pause.
};

/// An open window with a current GL 3.3 core context.
class SdlWindow {
public:
    /// Opens the window; null with one line in `error` when there is no display or no GL
    /// context. `noDisplay` tells the two apart.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error, bool& noDisplay);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Takes every pending event: fingers, the mouse and keys go to `router` (in view pixels),
    /// window changes update the view and the interruption state.
    WindowEvents poll(Runtime& rt, TouchRouter& router);
    /// Waits a little for an event (while suspended, so a hidden game costs no CPU).
    void waitForEvent(int milliseconds);
    /// The letterboxed view inside the drawable surface.
    const ViewRect& view() const { return view_; }
    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }
    /// True while minimised or hidden: the game should not advance.
    bool suspended() const { return minimised_ || hidden_; }
    /// Shows the drawn frame.
    void present();

private:
    SdlWindow() = default;
    void updateView();
    Vec2 toView(float windowX, float windowY) const;
    Vec2 keyStick() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    float aspect_ = 540.0f / 960.0f; ///< Width over height of the view.
    ViewRect view_;                  ///< In drawable pixels, y from the bottom.
    int surfaceW_ = 1, surfaceH_ = 1;
    int windowW_ = 1, windowH_ = 1;
    bool minimised_ = false;
    bool hidden_ = false;
    bool mouseDown_ = false; ///< The left button is held.
};

} // namespace orc

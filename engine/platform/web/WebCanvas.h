#pragma once
// The game's canvas in a browser page: a WebGL 2 context, the letterboxed view drawn at the real
// pixel size (up to a cap), and the page's touch, mouse, keyboard and visibility events turned
// into fingers, keys and interruptions. Events arrive between frames, as the browser delivers
// them; the frame callback of the caller reads the state they left.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ViewRect.h"

namespace orc {

class Runtime;
class TouchRouter;

/// The canvas "#canvas" of the page, with a current WebGL 2 context.
class WebCanvas {
public:
    /// Drawn pixels per CSS pixel at most: a phone's 3x screen is drawn at 2x, which looks the
    /// same at arm's length and costs half the pixels.
    static constexpr double kMaxPixelRatio = 2.0;
    /// The same where the browser draws WebGL on the CPU (no usable GPU): every drawn pixel is
    /// paid on the processor, and the page must still answer a finger between frames.
    static constexpr double kMaxSoftwarePixelRatio = 1.0;

    /// Makes the context and starts listening; null with one line in `error` without WebGL 2.
    /// `aspect` is the view's width over height, kept whatever the page's shape.
    static std::unique_ptr<WebCanvas> open(float aspect, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Events go to `router` for `rt` from now on (both must outlive the canvas).
    void attach(Runtime& rt, TouchRouter& router);
    /// Before each frame: follows the page's size and pixel ratio, and sets the key stick.
    void beginFrame();
    /// The letterboxed view inside the canvas, in drawn pixels, y from the bottom.
    const ViewRect& view() const { return view_; }
    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }
    /// Drawn pixels per CSS pixel now.
    double pixelRatio() const { return ratio_; }
    /// True when the browser draws the canvas with a software renderer.
    bool softwareDrawn() const { return software_; }
    /// True while the page asks the player to turn the phone upright (the page's card covers
    /// the canvas).
    bool turned() const { return turned_; }
    /// A point of the view (drawn pixels, y from the top) in CSS pixels of the page.
    Vec2 viewToPage(const Vec2& p) const;
    /// True while the page is hidden (another tab or app in front): the game should stand still.
    bool hidden() const { return hidden_; }
    /// Called as the page is hidden (true) and shown (false). The browser calls no frames while
    /// the page is hidden, so what must stop at once (sound) stops here.
    std::function<void(bool hidden)> onVisibility;
    /// True once since the page was last hidden; cleared by reading.
    bool takeWentHidden();
    /// Escape went down since the last call; cleared by reading.
    bool takeEscape();

private:
    WebCanvas() = default;
    void updateSize();
    Vec2 toView(double cssX, double cssY) const;
    Vec2 keyStick() const;

    friend struct WebCanvasEvents;
    int context_ = 0;                ///< The WebGL context handle.
    float aspect_ = 540.0f / 960.0f; ///< Width over height of the view.
    ViewRect view_;                  ///< In drawn pixels, y from the bottom.
    int surfaceW_ = 1, surfaceH_ = 1;
    double cssW_ = 1.0, cssH_ = 1.0; ///< The canvas's size on the page, CSS pixels.
    double ratio_ = 1.0;             ///< Drawn pixels per CSS pixel.
    Runtime* rt_ = nullptr;
    TouchRouter* router_ = nullptr;
    std::set<std::string> keysDown_; ///< Key codes held ("ArrowLeft", "KeyW").
    bool mouseDown_ = false;         ///< The main mouse button is held.
    bool hidden_ = false;
    bool wentHidden_ = false;
    bool escape_ = false;
    bool software_ = false; ///< WebGL is drawn on the CPU.
    bool turned_ = false;   ///< The page shows its "turn your phone" card.
};

} // namespace orc

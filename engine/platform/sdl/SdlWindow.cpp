/*
 * Opens a window with an OpenGL context, keeps a centred view of fixed aspect inside it, and turns
 * SDL events into calls on the touch router. Opening picks a video driver, tries multisampling
 * before plain rendering, and computes the view once the context is accepted. After that each poll
 * drains the event queue, recomputing the view on size changes and mapping pointer positions
 * through it. The minimised and hidden flags outlive a poll and decide whether the window counts
 * as suspended.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/input/TouchRouter.h"

namespace orc {

namespace {
// Shares the router's id space with the finger ids SDL reports.
constexpr int64_t kMouseFinger = -1000; ///< The mouse's left button acts as this finger.
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error, bool& noDisplay) {
    noDisplay = false;
    // Touches and the mouse are handled apart: no mouse events made from touches or back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps a fullscreen window on screen when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    // A variable set to empty text counts as unset here.
    const bool noServer = unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
    if (noServer && !o.hidden) {
        noDisplay = true;
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // A picture drawn off screen needs no display server at all.
    if (noServer) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay = true;
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can settle on a driver that shows nothing, which only a hidden window can use. No
    // SdlWindow exists yet to shut SDL down in its destructor, so it is done by hand.
    if (!o.hidden && (driver == "offscreen" || driver == "dummy")) {
        noDisplay = true;
        error = "no display to open a window on (only the " + driver + " video driver is available)";
        SDL_Quit();
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor releases whatever
    // context and window exist and quits SDL.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->aspect_ = static_cast<float>(o.width) / static_cast<float>(o.height);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // These must be set before the window is created, since SDL chooses the window's pixel format
    // from them.
    auto attributes = [](int samples) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    };
    // Smooth edges when the display offers them; plain otherwise. A software renderer pays
    // for every sample of every pixel, so it gets none: asked for by Mesa's switch, or found
    // out after the first try.
    auto isSoftware = [] {
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = r ? r : "";
        return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
               name.find("swrast") != std::string::npos;
    };
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Empty, "0" and "false" leave the switch off.
    const bool software = forced && *forced && std::string(forced) != "0" && std::string(forced) != "false";
    // Tries 4 samples, then none. The sample count is fixed with the window, so a failed or
    // software-rendered try discards the window as well as the context. Hidden windows go straight
    // to the plain try.
    for (int samples : {4, 0}) {
        if (samples > 0 && (software || o.hidden)) continue;
        attributes(samples);
        w->window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (w->window_) {
            w->context_ = SDL_GL_CreateContext(w->window_);
            // The renderer's name can be asked only now, with the new context current.
            if (w->context_ && samples > 0 && isSoftware()) {
                SDL_GL_DeleteContext(w->context_);
                w->context_ = nullptr;
            }
            if (w->context_) break;
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        }
    }
    // A try without a context clears the window too, so a null window here means that no try
    // succeeded.
    if (!w->window_) {
        error = std::string("no OpenGL 3.3 core context for the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Epoxy reports the version as major times ten plus minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3 (version " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    // Vsync: adaptive when the driver has it, else plain.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    w->updateView();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for, and SDL itself last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Drawable pixels and window units differ on high-density displays, so both sizes are kept. The
// floor of 1 keeps the divisions in toView defined.
void SdlWindow::updateView() {
    SDL_GL_GetDrawableSize(window_, &surfaceW_, &surfaceH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    surfaceW_ = std::max(surfaceW_, 1);
    surfaceH_ = std::max(surfaceH_, 1);
    windowW_ = std::max(windowW_, 1);
    windowH_ = std::max(windowH_, 1);
    // The largest rectangle of the game's aspect that fits, centred; bars fill the rest.
    int w = surfaceW_, h = static_cast<int>(std::lround(surfaceW_ / aspect_));
    // With a 1920x1080 surface and an aspect of 0.5625, full width would need a height of 3413, so
    // height is held at 1080 and width becomes 608, with the view starting at x = 656.
    if (h > surfaceH_) {
        h = surfaceH_;
        w = static_cast<int>(std::lround(surfaceH_ * aspect_));
    }
    view_ = {(surfaceW_ - w) / 2, (surfaceH_ - h) / 2, std::max(w, 1), std::max(h, 1)};
}

// Scales window units to drawable pixels, then subtracts the left and top bars; the result has y
// running down from the view's top. The view's own y counts from the bottom, hence the conversion
// for the top bar. For a 960x540 window on a 1920x1080 surface with the view at x = 656, the point
// (480, 270) becomes (304, 540).
Vec2 SdlWindow::toView(float windowX, float windowY) const {
    const float px = windowX * static_cast<float>(surfaceW_) / static_cast<float>(windowW_);
    const float py = windowY * static_cast<float>(surfaceH_) / static_cast<float>(windowH_);
    const float top = static_cast<float>(surfaceH_ - (view_.y + view_.height));
    return {px - static_cast<float>(view_.x), py - top};
}

// Scancodes name physical keys, so WASD keeps its place on other layouts. Opposite keys cancel,
// and a diagonal is scaled from length 1.41 back to 1 so that it is no faster than a straight
// push.
Vec2 SdlWindow::keyStick() const {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    Vec2 d(0.0f);
    if (k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A]) d.x -= 1.0f;
    if (k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D]) d.x += 1.0f;
    if (k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W]) d.y += 1.0f;
    if (k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S]) d.y -= 1.0f;
    const float len = glm::length(d);
    return len > 1.0f ? d / len : d;
}

WindowEvents SdlWindow::poll(Runtime& rt, TouchRouter& router) {
    WindowEvents out;
    const Vec2 size(static_cast<float>(view_.width), static_cast<float>(view_.height));
    auto inside = [&](const Vec2& p) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: updateView(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // Minimised and hidden are tracked apart: a window that is both stays suspended
                // until each has been undone.
                minimised_ = true;
                out.interrupted = true;
                router.cancelAll(rt);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                updateView();
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                hidden_ = true;
                out.interrupted = true;
                router.cancelAll(rt);
                break;
            case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The router's fingers are cancelled below, so forgetting the button makes the
                // rest of this drag and its release go unreported. Losing focus interrupts but
                // does not suspend.
                mouseDown_ = false;
                out.interrupted = true;
                router.cancelAll(rt);
                break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            hidden_ = true;
            out.interrupted = true;
            router.cancelAll(rt);
            break;
        case SDL_APP_DIDENTERFOREGROUND: hidden_ = false; break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from a touch are dropped, or one touch would count as two
            // fingers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A press on the bars starts nothing, and since the button is not marked as held, its
            // drag and release are ignored too.
            if (const Vec2 p = toView(static_cast<float>(e.button.x), static_cast<float>(e.button.y)); inside(p)) {
                mouseDown_ = true;
                router.fingerDown(rt, kMouseFinger, p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            // A drag that began inside is followed past the view's edge, so positions may be
            // negative or beyond its size.
            router.fingerMove(rt, kMouseFinger, toView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            router.fingerUp(rt, kMouseFinger);
            break;
        case SDL_FINGERDOWN:
            // SDL gives touch positions as fractions of the window, so they are scaled to window
            // units before the mapping.
            if (const Vec2 p = toView(e.tfinger.x * windowW_, e.tfinger.y * windowH_); inside(p))
                router.fingerDown(rt, static_cast<int64_t>(e.tfinger.fingerId), p);
            break;
        case SDL_FINGERMOTION:
            router.fingerMove(rt, static_cast<int64_t>(e.tfinger.fingerId),
                              toView(e.tfinger.x * windowW_, e.tfinger.y * windowH_));
            break;
        case SDL_FINGERUP: router.fingerUp(rt, static_cast<int64_t>(e.tfinger.fingerId)); break;
        case SDL_KEYDOWN:
            // Auto-repeat is skipped so that holding a key reports one press.
            if (e.key.repeat) break;
            router.key(rt, true);
            if (e.key.keysym.sym == SDLK_ESCAPE) out.escape = true;
            break;
        case SDL_KEYUP: router.key(rt, false); break;
        default: break;
        }
    }
    // Read after the queue is drained, when SDL's key table is up to date; a held key thus keeps
    // steering in polls that bring no key event.
    router.setKeyStick(keyStick());
    return out;
}

// With a null event pointer SDL leaves the event in the queue, so the next poll still receives it.
void SdlWindow::waitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// With vsync in force, the swap may block until the display is ready.
void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

} // namespace orc

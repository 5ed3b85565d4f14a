/*
 * Binds one page canvas to the game: opens a WebGL 2 context, keeps the drawing surface and the
 * letterboxed view in step with the page, and turns browser events into calls on a touch router.
 * The static callbacks receive the WebCanvas as a raw pointer, convert positions with toView() and
 * forward them as fingers, while keys also land in a set of held codes. Router calls need attach()
 * first. Once per frame beginFrame() measures the page again and turns the held codes into a stick
 * direction. Hiding the page and pressing Escape set flags that stay up until a take call reads
 * them.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/input/TouchRouter.h"

namespace orc {

namespace {

constexpr const char* kCanvas = "#canvas";

// The renderer behind the current WebGL context is drawn on the CPU (SwiftShader, llvmpipe).
// clang-format off
EM_JS(int, webglIsSoftware, (), {
    var gl = typeof GLctx !== "undefined" ? GLctx : null;
    var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
});

// The page shows its card asking for the phone to be turned upright.
EM_JS(int, pageAsksToTurn, (), { return (window.orcadeTurned && window.orcadeTurned()) ? 1 : 0; });
// clang-format on
constexpr int64_t kMouseFinger = -1000; ///< The mouse's main button acts as this finger.

bool isStickKey(const std::string& code) {
    static const char* const keys[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                                       "KeyA",      "KeyD",       "KeyW",    "KeyS"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return code == k; });
}

} // namespace

/// The page's event callbacks; each gets the canvas as its user data.
struct WebCanvasEvents {
    static WebCanvas& of(void* data) { return *static_cast<WebCanvas*>(data); }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* data) {
        WebCanvas& c = of(data);
        // Before attach() the touch is dropped but still reported as handled, so the page does not
        // scroll under it.
        if (!c.rt_ || !c.router_) return EM_TRUE;
        const Vec2 size(static_cast<float>(c.view_.width), static_cast<float>(c.view_.height));
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that merely rest on the screen; without this test a new
            // touch would send their down, move or up again.
            if (!t.isChanged) continue;
            const int64_t id = t.identifier;
            const Vec2 p = c.toView(t.targetX, t.targetY);
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                // A finger on a letterbox bar touches nothing.
                if (p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y) c.router_->fingerDown(*c.rt_, id, p);
                break;
            // Unlike a touch start, a move has no bounds test, so a drag may run past the view's
            // edge with coordinates below zero or beyond its size.
            case EMSCRIPTEN_EVENT_TOUCHMOVE: c.router_->fingerMove(*c.rt_, id, p); break;
            default: c.router_->fingerUp(*c.rt_, id); break; // touchend, touchcancel
            }
        }
        // Handled: the browser neither scrolls, zooms nor makes mouse events from these touches.
        return EM_TRUE;
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        WebCanvas& c = of(data);
        // Button 0 is the main one, and a plain move reports 0 too. Releasing the right button
        // during a drag therefore does not end it.
        if (!c.rt_ || !c.router_ || e->button != 0) return EM_FALSE;
        const Vec2 p = c.toView(e->targetX, e->targetY);
        const Vec2 size(static_cast<float>(c.view_.width), static_cast<float>(c.view_.height));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y) {
                c.mouseDown_ = true;
                c.router_->fingerDown(*c.rt_, kMouseFinger, p);
            }
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (c.mouseDown_) c.router_->fingerMove(*c.rt_, kMouseFinger, p);
            // This listener sits on the whole document, so moves stay unhandled and the rest of
            // the page keeps its own reaction to them.
            return EM_FALSE;
        default: // mouseup
            // False when the press began outside the view or letGo() already ended the drag; the
            // router then gets no stray finger up.
            if (c.mouseDown_) {
                c.mouseDown_ = false;
                c.router_->fingerUp(*c.rt_, kMouseFinger);
            }
            return EM_FALSE;
        }
    }

    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* data) {
        WebCanvas& c = of(data);
        if (!c.rt_ || !c.router_) return EM_FALSE;
        // The code names the key's physical place, not the letter it types, so the walking keys
        // keep their positions on other keyboard layouts.
        const std::string code = e->code;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            // Auto-repeat is no new press for the router, but a held arrow must still be kept from
            // scrolling the page.
            if (e->repeat) return isStickKey(code);
            c.keysDown_.insert(code);
            c.router_->key(*c.rt_, true);
            if (code == "Escape") c.escape_ = true;
        } else {
            // A release whose press was never recorded, or was already dropped by letGo(), is not
            // passed on.
            if (c.keysDown_.erase(code) == 0) return EM_FALSE;
            c.router_->key(*c.rt_, false);
        }
        // The walking keys would scroll the page; every other key keeps its browser meaning.
        return isStickKey(code) || code == "Escape";
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        WebCanvas& c = of(data);
        const bool hidden = e->hidden != 0;
        // Acts on a change of state alone, so a repeated event neither cancels input nor calls
        // onVisibility twice.
        if (hidden == c.hidden_) return EM_FALSE;
        c.hidden_ = hidden;
        if (hidden) {
            c.wentHidden_ = true;
            letGo(c);
        }
        if (c.onVisibility) c.onVisibility(hidden);
        return EM_FALSE;
    }

    // A window can lose the keyboard while still visible, so input is let go here without touching
    // hidden_.
    static EM_BOOL blur(int, const EmscriptenFocusEvent*, void* data) {
        letGo(of(data));
        return EM_FALSE;
    }

    /// Fingers, the mouse and keys held when the page lost them are let go.
    static void letGo(WebCanvas& c) {
        c.mouseDown_ = false;
        // A key released while another window has the focus sends no keyup here; left in the set,
        // it would keep pushing the stick.
        c.keysDown_.clear();
        if (c.rt_ && c.router_) c.router_->cancelAll(*c.rt_);
    }

    static EM_BOOL contextLost(int, const void*, void*) {
        emscripten_log(EM_LOG_WARN, "orcade: the WebGL context was lost; reload the page to draw again");
        return EM_TRUE;
    }
};

std::unique_ptr<WebCanvas> WebCanvas::open(float aspect, std::string& error) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<WebCanvas> c(new WebCanvas());
    c->aspect_ = aspect;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Dense screens hide jagged edges; smoothing them costs a phone every sample of every pixel.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    c->context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (c->context_ <= 0) {
        error = "this browser offers no WebGL 2 for the canvas";
        return nullptr;
    }
    // The context must be current before webglIsSoftware() asks it for its renderer, and that
    // answer must be stored before updateSize() picks the pixel ratio cap.
    emscripten_webgl_make_context_current(c->context_);
    c->software_ = webglIsSoftware() != 0;
    c->updateSize();

    void* self = c.get();
    emscripten_set_touchstart_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::touch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::touch);
    emscripten_set_touchend_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::touch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::touch);
    emscripten_set_mousedown_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::mouse);
    // A drag that leaves the canvas still ends where the button comes up.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, &WebCanvasEvents::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, &WebCanvasEvents::mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvasEvents::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvasEvents::key);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, &WebCanvasEvents::visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvasEvents::blur);
    emscripten_set_webglcontextlost_callback(kCanvas, self, EM_FALSE, &WebCanvasEvents::contextLost);
    EmscriptenVisibilityChangeEvent v;
    // A page may load in a background tab, and no change event announces that starting state.
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) c->hidden_ = v.hidden != 0;
    return c;
}

WebCanvas::~WebCanvas() {
    // The callbacks hold a raw pointer to this object, so they go first. The call removes all
    // listeners set through Emscripten's HTML5 API, including those of other code.
    emscripten_html5_remove_all_event_listeners();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::attach(Runtime& rt, TouchRouter& router) {
    rt_ = &rt;
    router_ = &router;
}

void WebCanvas::updateSize() {
    double w = 1.0, h = 1.0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    // A canvas without layout measures 0; at least 1 keeps the divisions in toView() valid.
    cssW_ = std::max(w, 1.0);
    cssH_ = std::max(h, 1.0);
    // The lower bound is 1, so a page zoomed out to 0.5 is still drawn at 1. Neither cap may drop
    // below that, as std::clamp needs ordered bounds.
    ratio_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, software_ ? kMaxSoftwarePixelRatio : kMaxPixelRatio);
    const int sw = std::max(1, static_cast<int>(std::lround(cssW_ * ratio_)));
    const int sh = std::max(1, static_cast<int>(std::lround(cssH_ * ratio_)));
    // Setting a canvas's size clears it even when the numbers are equal, so it is done on a change
    // alone.
    if (sw != surfaceW_ || sh != surfaceH_) {
        emscripten_set_canvas_element_size(kCanvas, sw, sh);
        surfaceW_ = sw;
        surfaceH_ = sh;
    }
    // The largest rectangle of the game's aspect that fits, centred; bars fill the rest.
    int vw = surfaceW_, vh = static_cast<int>(std::lround(surfaceW_ / aspect_));
    // Full width is tried first. With aspect 0.5625, an 800x1600 surface gives a height of 1422,
    // which fits, with y = 89. A 1280x720 one would need 2276, so the height becomes 720, the
    // width 405 and x = 437.
    if (vh > surfaceH_) {
        vh = surfaceH_;
        vw = static_cast<int>(std::lround(surfaceH_ * aspect_));
    }
    view_ = {(surfaceW_ - vw) / 2, (surfaceH_ - vh) / 2, std::max(vw, 1), std::max(vh, 1)};
}

Vec2 WebCanvas::toView(double cssX, double cssY) const {
    const double px = cssX * surfaceW_ / cssW_;
    const double py = cssY * surfaceH_ / cssH_;
    // view_.y counts from the bottom but page positions count from the top, so this is the height
    // of the upper bar. For a 400x800 CSS canvas with an 800x1600 surface and that 1422 high view,
    // it is 89, and the CSS point (200, 400) becomes (400, 711).
    const double top = surfaceH_ - (view_.y + view_.height);
    return {static_cast<float>(px - view_.x), static_cast<float>(py - top)};
}

// Inverse of toView(): the same offsets are added back before scaling to CSS pixels, so a change
// to one must be mirrored in the other.
Vec2 WebCanvas::viewToPage(const Vec2& p) const {
    const double top = surfaceH_ - (view_.y + view_.height);
    return {static_cast<float>((p.x + view_.x) * cssW_ / surfaceW_),
            static_cast<float>((p.y + top) * cssH_ / surfaceH_)};
}

// Up is positive y, and opposite keys cancel out.
Vec2 WebCanvas::keyStick() const {
    auto held = [&](const char* a, const char* b) { return keysDown_.count(a) > 0 || keysDown_.count(b) > 0; };
    Vec2 d(0.0f);
    if (held("ArrowLeft", "KeyA")) d.x -= 1.0f;
    if (held("ArrowRight", "KeyD")) d.x += 1.0f;
    if (held("ArrowUp", "KeyW")) d.y += 1.0f;
    if (held("ArrowDown", "KeyS")) d.y -= 1.0f;
    const float len = glm::length(d);
    // Up and right together give (1, 1), shortened to about (0.71, 0.71) so a diagonal is no
    // faster. The test also keeps a zero vector from being divided by its length.
    return len > 1.0f ? d / len : d;
}

void WebCanvas::beginFrame() {
    updateSize();
    turned_ = pageAsksToTurn() != 0;
    // Sent each frame, zero included, so the stick returns to rest once the keys are up.
    if (router_) router_->setKeyStick(keyStick());
}

// The flag outlives the page's return, so a hide and show between two frames is still noticed.
// Reading clears it, so a second reader in the same frame gets false.
bool WebCanvas::takeWentHidden() {
    const bool was = wentHidden_;
    wentHidden_ = false;
    return was;
}

bool WebCanvas::takeEscape() {
    const bool was = escape_;
    escape_ = false;
    return was;
}

} // namespace orc

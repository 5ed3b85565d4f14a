// orcade in a browser page: the game on a WebGL 2 canvas, driven by the browser's frame callback.
// The page (web/index.html) loads this with the game's data packaged beside it at /data.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/GameOptions.h"
#include "app/JoystickOverlay.h"
#include "app/JsonLine.h"
#include "app/PadControl.h"
#include "app/ReplayRecorder.h"
#include "engine/ads/HouseAdService.h"
#include "engine/assets/Dump.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/al/AlAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"
#include "engine/input/TouchRouter.h"
#include "engine/physics/Collider.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebGamepads.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/prefs/WebStoragePrefStore.h"
#include "engine/render/AdCardLayer.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/gl/GlRenderer.h"

// Browsers start sound only from a user's gesture, and a touch counts as one when the finger
// lifts (touchend), not when it lands; Emscripten's OpenAL tries once, on the first touchstart.
// A phone may also hold the sound later (a call, another app). So every gesture that counts
// resumes the sound whenever it is held.
// clang-format off
EM_JS(void, resumeSoundOnGestures, (), {
    var resume = function() {
        var contexts = (typeof AL !== "undefined" && AL.contexts) ? AL.contexts : {};
        for (var id in contexts) {
            var c = contexts[id];
            if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
        }
    };
    ["touchend", "pointerup", "mousedown", "keydown"].forEach(function(e) { document.addEventListener(e, resume, true); });
});

// A hidden page holds its sound context, not only the game's sources, so the phone's audio
// can rest; it runs again when the page shows.
EM_JS(void, holdSound, (int held), {
    var contexts = (typeof AL !== "undefined" && AL.contexts) ? AL.contexts : {};
    for (var id in contexts) {
        var c = contexts[id];
        if (!c || !c.audioCtx) continue;
        if (held && c.audioCtx.state === "running") c.audioCtx.suspend();
        if (!held && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
});

EM_JS(void, logDebug, (const char* line), { console.debug(UTF8ToString(line)); });

// The frame loop: a frame at each of the browser's frame callbacks. Where WebGL is drawn on the
// CPU, the page's next picture waits on the main thread for that drawing; so there each frame
// is drawn just after the browser's callback instead, and the drawing runs while the page is
// idle until the next one (a frame later on screen, but no long stall at every frame).
EM_JS(void, startFrames, (), {
    var step = function() {
        _orcade_frame();
        next();
    };
    var next = function() {
        requestAnimationFrame(function() {
            if (Module.orcadeDrawAfterFrame) setTimeout(step, 0); else step();
        });
    };
    next();
});

EM_JS(void, drawAfterFrames, (), { Module.orcadeDrawAfterFrame = true; });
// clang-format on

namespace orc {
namespace {

constexpr const char* kDataDir = "/data";
constexpr size_t kFrameSamples = 1200;        ///< Frame times kept for the page's test hook.
constexpr int kLoadSteps = 9;                 ///< Start-up steps, a frame or more each (see loadStep).
constexpr const char* kFirstScene = "start";  ///< The scene the game starts with.
constexpr const char* kMenuScene = "NewMenu"; ///< The scene the first one hands over to.

/// Tells the page why the game cannot start (the page shows it in place of the canvas).
void showProblem(const std::string& text) {
    std::cerr << "orcade: " << text << "\n";
    // clang-format off
    EM_ASM({ if (window.orcadeProblem) window.orcadeProblem(UTF8ToString($0)); }, text.c_str());
    // clang-format on
}

/// Everything the page runs. One lives for the page's whole life.
struct WebGame {
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<BrowserStorage> storage;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<TextKit> text;              ///< The font and the glyph atlas of every text.
    std::unique_ptr<RenderListBuilder> drawing; ///< The scene as a render list.
    RenderList list;                            ///< This frame's drawing: the scene, the joysticks, the adverts.
    std::unique_ptr<ReplayRecorder> recorder;   ///< The visit as a replay (window.orcade.replay()).
    std::unique_ptr<AppSession> session;        ///< The runtime, its first scene and its adverts.
    Runtime* rt = nullptr;                      ///< The session's runtime.
    int frame = 0;                              ///< Frames run so far.
    TouchRouter router;                         ///< Fingers, mouse and keys to pointer and joysticks.
    PadControl pad;                             ///< What game controllers do to the game.
    double lastTick = 0.0;                      ///< Milliseconds (performance clock) of the last frame.
    bool suspended = false;                     ///< Hidden: time and sound stand still.
    bool finishFrames = false;                  ///< Each frame waits for its drawing (measuring only).
    double frameTime = 0.0;                     ///< This frame's real time, seconds.
    std::vector<double> workMs;                 ///< Time spent in each recent frame callback.
    std::vector<double> intervalMs;             ///< Time between recent frame callbacks.
    int loadStep = 0;                           ///< Start-up steps done (see loadStep()).
    AlAudioDevice* sounds = nullptr;            ///< The device while its sounds are being made.
    size_t glyphsDrawn = 0;                     ///< Common glyphs drawn into the atlas so far.
    std::string firstScene;                     ///< The scene the game started with.
    bool shown = false;                         ///< The page has been told the game shows.
    bool failed = false;                        ///< The game cannot start; the page says why.
    bool wasTurned = false;                     ///< The page's "turn your phone" card showed last frame.
};

WebGame* game = nullptr;

void startAdverts(WebGame& g) {
    // An advert that cannot be drawn could not be closed either: then there are none.
    auto canDraw = [&] {
        if (g.text->font()) return true;
        std::cerr << "orcade: no adverts: " << g.text->error() << "\n";
        return false;
    };
    HouseAdService* ads = g.session->startAdverts(false, canDraw);
    g.recorder->start().ads = ads ? "player" : "none";
    if (!ads) return;
    speakAdvertLanguage(*ads, g.platform->language());
}

void tapPauseButton(WebGame& g) {
    if (g.rt->timeScale() == 0.0f) return;
    Object* pause = g.rt->find("b_pause");
    if (!pause) return;
    if (auto at = screenPointOf(*g.rt, *pause)) g.router.tapAt(*g.rt, *at);
}

void keep(std::vector<double>& samples, double value) {
    if (samples.size() >= kFrameSamples) samples.erase(samples.begin());
    samples.push_back(value);
}

bool loadStep(WebGame& g);

void tick() {
    WebGame& g = *game;
    if (g.failed) return;
    if (!g.rt || g.loadStep < kLoadSteps) {
        const double begun = emscripten_get_now();
        const int step = g.loadStep;
        const bool ready = loadStep(g);
        logDebug(("orcade: start-up step " + std::to_string(step) + ": " +
                  std::to_string(static_cast<int>(emscripten_get_now() - begun)) + " ms")
                     .c_str());
        // The first frame's time starts when the game is ready, not when the page began.
        if (ready) g.lastTick = emscripten_get_now();
        return;
    }
    // Hidden: the visibility callback has held the sound; time stands still until the page shows.
    if (g.canvas->hidden()) return;
    const double start = emscripten_get_now();
    double real = (start - g.lastTick) / 1000.0;
    if (g.lastTick > 0.0) keep(g.intervalMs, start - g.lastTick);
    g.lastTick = start;
    if (g.suspended) {
        g.suspended = false;
        holdSound(false);
        g.audio->setPaused(false);
        real = 0.0; // the time spent away is not game time
    }
    g.canvas->beginFrame();
    g.rt->setScreen(Vec2(g.canvas->view().width, g.canvas->view().height));
    // A player who left mid-level comes back to the pause panel, not to a running level.
    const bool cameBack = g.canvas->takeWentHidden();
    // A phone turned on its side gets the page's card over the game, which pauses under it.
    const bool turnedNow = g.canvas->turned() && !g.wasTurned;
    g.wasTurned = g.canvas->turned();
    if (g.canvas->takeEscape() || cameBack || turnedNow) tapPauseButton(g);
    g.pad.apply(*g.rt, g.router, readWebGamepads(), [] { tapPauseButton(*game); });
    ++g.frame;
    g.router.beginFrame(*g.rt);
    g.frameTime = real;
    // Fingers on a card belong to it: none of them may keep a joystick either.
    if (g.session->beginFrame(g.frame, [](const std::string& e) { std::cerr << "orcade: " << e << "\n"; }))
        g.router.cancelAll(*g.rt);
    g.rt->frame(real);
    g.session->endFrame(g.frame);
    g.recorder->afterFrame(*g.rt);
    // The loading screen goes once the first scene has handed over to the menu (or the first
    // scene stays a while): the page never shows a half-made screen.
    if (!g.shown && (g.rt->sceneName() != g.firstScene || g.frame > 30)) {
        g.shown = true;
        // clang-format off
        EM_ASM({ if (window.orcadeStarted) window.orcadeStarted(); });
        // clang-format on
    }
    // Measured as the window's figures are: to the end of the frame's drawing. WebGL's finish
    // waits for nothing; reading a pixel back waits for the whole frame.
    if (g.finishFrames) {
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    keep(g.workMs, emscripten_get_now() - start);
}

/// The characters every language of the game writes with, drawn into the glyph atlas while the
/// page loads so that the first menu frame does not stop to draw them.
const std::u32string& commonGlyphs() {
    static const std::u32string glyphs = [] {
        std::u32string s;
        for (char32_t c = 0x20; c < 0x7f; ++c) s += c;    // Latin letters, digits, signs
        for (char32_t c = 0x410; c <= 0x44f; ++c) s += c; // Cyrillic А..я
        s += U"\u0401\u0451";                             // Ё ё
        return s;
    }();
    return glyphs;
}

/// The start-up, a short step a frame: the page keeps answering input and drawing its loading
/// screen while the game gets ready. Each step does at most kStepMs of work where the work
/// divides (sounds, glyphs); the rest are single calls. True once the game runs.
constexpr double kStepMs = 8.0;

void reportLoading(int step) {
    // clang-format off
    EM_ASM({ if (window.orcadeLoading) window.orcadeLoading($0); }, static_cast<double>(step) / kLoadSteps);
    // clang-format on
}

bool loadStep(WebGame& g) {
    std::string error;
    const double begun = emscripten_get_now();
    auto inBudget = [&] { return emscripten_get_now() - begun < kStepMs; };
    switch (g.loadStep) {
    case 0:
        g.canvas = WebCanvas::open(540.0f / 960.0f, error);
        if (!g.canvas) {
            showProblem(error);
            g.failed = true;
            return false;
        }
        break;
    case 1:
        g.renderer = std::make_unique<GlRenderer>();
        if (!g.renderer->init(error)) {
            showProblem("the renderer cannot start: " + error);
            g.failed = true;
            return false;
        }
        if (g.canvas->softwareDrawn()) drawAfterFrames();
        // Bars beside the view take the scene's background: black ones look broken on a phone.
        g.renderer->setBarsOfBackdrop(true);
        break;
    case 2:
        // The page makes its glyph atlas as texts need them: a file of them would cost a download.
        g.text = std::make_unique<TextKit>(kDataDir, "");
        if (!g.text->font()) std::cerr << "orcade: " << g.text->error() << ": texts are not drawn\n";
        g.drawing = std::make_unique<RenderListBuilder>(kDataDir, *g.text);
        break;
    case 3: {
        std::string audioError;
        auto al = AlAudioDevice::open(audioError, false);
        if (al) {
            g.sounds = al.get();
            g.audio = std::move(al);
            resumeSoundOnGestures();
        } else {
            std::cerr << "orcade: " << audioError << ": the game plays silently\n";
            g.audio = std::make_unique<NullAudioDevice>();
        }
        break;
    }
    case 4:
        // The made sounds, a few a frame.
        while (g.sounds && inBudget())
            if (!g.sounds->makeNextSound()) {
                g.sounds = nullptr;
                break;
            }
        if (g.sounds) return false;
        break;
    case 5:
        if (GlyphAtlas* atlas = g.text->atlas()) {
            const std::u32string& all = commonGlyphs();
            while (g.glyphsDrawn < all.size() && inBudget()) atlas->add(all.substr(g.glyphsDrawn++, 1));
            // The new rows go to the GPU now (a frame under the loading screen), not all with
            // the menu's first frame.
            g.renderer->draw(g.list, atlas, g.canvas->view(), g.canvas->surfaceWidth(), g.canvas->surfaceHeight());
            if (g.glyphsDrawn < all.size()) return false;
        }
        break;
    case 6: {
        auto logLine = [](const std::string& l) { std::cerr << "orcade: " << l << "\n"; };
        if (BrowserStorage::available()) {
            g.storage = std::make_unique<BrowserStorage>();
            g.prefs = openWebStoragePrefStore(*g.storage, "orcade", logLine);
        } else {
            logLine("prefs: this browser keeps no storage for the page; progress is not kept in this visit");
            g.prefs = makeMemoryPrefStore();
        }
        g.platform = std::make_unique<WebPlatform>();
        break;
    }
    case 7:
        // The menu, which the first scene hands over to at once, is read and parsed a frame ahead.
        prepareSceneFile(kDataDir, kMenuScene);
        break;
    case 8: {
        RuntimeConfig cfg;
        cfg.dataDir = kDataDir;
        cfg.seed = GameOptions().seed; // as the window plays it when no --seed is given
        cfg.screen = Vec2(g.canvas->view().width, g.canvas->view().height);
        cfg.prefs = g.prefs.get();
        cfg.audio = g.audio.get();
        ReplayStart replay;
        replay.version = replayVersion();
        replay.seed = cfg.seed;
        replay.screen = cfg.screen;
        replay.lang = g.platform->language();
        replay.canQuit = g.platform->canQuit();
        for (const auto& [key, value] : g.prefs->all()) replay.prefs.emplace_back(key, value);
        g.recorder = std::make_unique<ReplayRecorder>(std::move(replay));
        cfg.platform = &g.recorder->clock(*g.platform);
        g.session = std::make_unique<AppSession>(cfg, InputScript{});
        g.rt = &g.session->runtime();
        g.session->watchInput([](int frame) { game->recorder->beforeFrame(*game->rt, frame, game->frameTime); });
        // The game's own log is for its developers: the console's debug level, out of a player's way.
        g.rt->onLog = [](const std::string& l) { logDebug(l.c_str()); };
        g.canvas->attach(*g.rt, g.router);
        g.canvas->onVisibility = [](bool hidden) {
            if (!hidden) return; // sound comes back with the first frame after, whose time is not counted
            game->audio->setPaused(true);
            holdSound(true);
            game->suspended = true;
        };
        if (auto e = g.session->startFirstScene(kFirstScene)) {
            showProblem(*e);
            g.failed = true;
            return false;
        }
        g.firstScene = g.rt->sceneName();
        startAdverts(g);
        g.rt->onRender = [] {
            WebGame& g = *game;
            const ViewRect view = g.canvas->view();
            g.session->motion().update(*g.rt);
            g.drawing->setDrawExtras(&g.session->motion().extras());
            g.drawing->build(*g.rt, Vec2(view.width, view.height), g.list);
            addJoysticks(*g.rt, g.list);
            g.pad.draw(*g.rt, g.list);
            if (g.session->ads()) addAdverts(g.session->ads()->screen(), *g.text, g.list);
            g.renderer->draw(g.list, g.text->atlas(), view, g.canvas->surfaceWidth(), g.canvas->surfaceHeight());
        };
        break;
    }
    default: return true;
    }
    reportLoading(++g.loadStep);
    return g.loadStep >= kLoadSteps;
}

/// The hook's texts live here until the next call.
std::string hookText;

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

} // namespace
} // namespace orc

// The page's test hook (window.orcade, set up by the page): the game's state as orcade-sim
// dumps it, where an object shows on the page, and the recent frame times.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orcade_dump(const char* name) {
    using namespace orc;
    if (!game || !game->rt) return "null";
    std::vector<std::string> only;
    if (name && *name) only.push_back(name);
    // As orcade-sim prints it: a stored text that is not UTF-8 must not stop the page.
    hookText = jsonLine(dumpWorld(*game->rt, only));
    return hookText.c_str();
}

/// The CSS pixel point of the page where a tap reaches the active object NAME, preferring one
/// with a collider; "null" when none is on screen.
EMSCRIPTEN_KEEPALIVE const char* orcade_point(const char* name) {
    using namespace orc;
    if (!game || !game->rt || !name) return "null";
    std::optional<Vec2> best;
    bool bestHasCollider = false;
    game->rt->forEachActive([&](Object& o) {
        if (o.name != name || o.removing()) return;
        const bool hasCollider = o.get<Collider>() != nullptr;
        if (best && (bestHasCollider || !hasCollider)) return;
        if (auto at = screenPointOf(*game->rt, o)) {
            best = at;
            bestHasCollider = hasCollider;
        }
    });
    if (!best) return "null";
    const Vec2 page = game->canvas->viewToPage(*best);
    hookText = Json{{"x", page.x}, {"y", page.y}}.dump();
    return hookText.c_str();
}

/// The house advert covering the page: its kind, countdown, and where its close button is (CSS
/// pixels, when it shows); "null" when none covers it.
EMSCRIPTEN_KEEPALIVE const char* orcade_advert() {
    using namespace orc;
    if (!game || !game->session) return "null";
    HouseAdService* ads = game->session->ads();
    const std::optional<AdCard> card = ads ? ads->card() : std::nullopt;
    if (!card) return "null";
    const ViewRect& view = game->canvas->view();
    const AdRect& b = card->closeButton;
    const Vec2 close =
        game->canvas->viewToPage(Vec2((b.x + b.w * 0.5f) * view.width, (b.y + b.h * 0.5f) * view.height));
    Json j{{"kind", adKindName(card->kind)}, {"countdown", card->countdown}, {"closeVisible", card->closeVisible}};
    if (card->closeVisible) j["close"] = Json{{"x", close.x}, {"y", close.y}};
    hookText = j.dump();
    return hookText.c_str();
}

/// The name of the button a game controller's focus is on; "null" when none.
EMSCRIPTEN_KEEPALIVE const char* orcade_focus() {
    using namespace orc;
    Object* o = game && game->rt ? game->pad.focused(*game->rt) : nullptr;
    hookText = o ? Json(o->name.str()).dump() : "null";
    return hookText.c_str();
}

/// The visit so far as a replay, for orcade-sim --replay.
EMSCRIPTEN_KEEPALIVE const char* orcade_replay() {
    using namespace orc;
    if (!game || !game->rt || !game->recorder) return "";
    hookText = game->recorder->text(*game->rt);
    return hookText.c_str();
}

/// Medians of the recent frames, milliseconds: the work of a frame and the time between frames.
/// `reset` starts new samples; `finish` then makes each frame wait for its drawing, so that the
/// work includes the GPU's (a measurement only: a real game must not wait so).
EMSCRIPTEN_KEEPALIVE const char* orcade_frame_times(int reset, int finish) {
    using namespace orc;
    if (!game) return "null";
    hookText = Json{{"frames", game->workMs.size()},
                    {"workMs", median(game->workMs)},
                    {"intervalMs", median(game->intervalMs)},
                    {"pixelRatio", game->canvas ? game->canvas->pixelRatio() : 1.0},
                    {"software", game->canvas && game->canvas->softwareDrawn()}}
                   .dump();
    if (reset) {
        game->workMs.clear();
        game->intervalMs.clear();
        game->finishFrames = finish != 0;
    }
    return hookText.c_str();
}

/// One frame of the page (see startFrames).
EMSCRIPTEN_KEEPALIVE void orcade_frame() { orc::tick(); }

} // extern "C"

int main() {
    static orc::WebGame g;
    orc::game = &g;
    // The browser's frame callbacks drive the game from here on, its start-up included (a step
    // a frame); the runtime stays after main returns.
    startFrames();
    return 0;
}

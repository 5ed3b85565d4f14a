#include "app/Game.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "app/DataDir.h"
#include "app/JoystickOverlay.h"
#include "app/JsonLine.h"
#include "app/ReplayRecorder.h"
#include "engine/ads/HouseAdService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/al/AlAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"
#include "engine/platform/sdl/DesktopPlatform.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/AdCardLayer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/render/gl/GlOffscreen.h"
#include "engine/render/gl/GlRenderer.h"

namespace orc {

namespace {

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void say(const std::string& line) { std::cerr << "orcade: " << line << "\n"; }

/// The glyphs drawn at build time: an installation keeps them in its data folder, a build in
/// its own folder. Empty when there are none: the texts' glyphs are then drawn at start-up.
std::string glyphAtlasFor(const std::string& dataDir) {
    std::error_code ec;
    const std::string installed = dataDir + "/glyphs.atlas";
    if (std::filesystem::is_regular_file(installed, ec)) return installed;
#ifdef ORCADE_GLYPH_ATLAS
    return ORCADE_GLYPH_ATLAS;
#else
    return "";
#endif
}

/// A level of the game, as opposed to the start-up scene and the menu: its last run is kept.
bool isLevel(const std::string& scene) { return !scene.empty() && scene != "start" && scene != "NewMenu"; }

} // namespace

Game::Game(GameOptions options) : o_(std::move(options)) {
    if (o_.dataDir.empty()) o_.dataDir = defaultDataDir();
}

Game::~Game() {
    // The world goes before the services it uses; GL objects before the context.
    session_.reset();
    pads_.reset();
    offscreen_.reset();
    renderer_.reset();
    audio_.reset();
    window_.reset();
}

int Game::start() {
    InputScript script;
    if (auto problem = AppSession::readInputScript(o_.inputFile, script)) {
        say(*problem);
        return 2;
    }
    for (const std::string& p : script.problems) say(p);

    const bool shot = !o_.screenshot.empty();
    WindowOptions wo;
    wo.width = o_.width;
    wo.height = o_.height;
    wo.fullscreen = o_.fullscreen && !shot;
    wo.hidden = shot;
    std::string error;
    bool noDisplay = false;
    window_ = SdlWindow::open(wo, error, noDisplay);
    if (!window_) {
        say(error);
        return 1;
    }
    // A scripted run plays its script alone: a pad on the desk takes no part in it.
    if (!shot && o_.inputFile.empty()) pads_ = std::make_unique<SdlGamepads>();
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->init(error)) {
        say("the renderer cannot start: " + error);
        return 1;
    }
    text_ = std::make_unique<TextKit>(o_.dataDir, glyphAtlasFor(o_.dataDir));
    if (!text_->font()) say(text_->error() + ": texts are not drawn");
    drawing_ = std::make_unique<RenderListBuilder>(o_.dataDir, *text_);
    if (shot) {
        offscreen_ = std::make_unique<GlOffscreen>();
        if (!offscreen_->create(o_.width, o_.height, 4, error)) {
            say(error);
            return 1;
        }
    }

    // Screenshots are silent: they are pictures.
    if (!o_.mute && !shot) {
        std::string audioError;
        // Each sound is made when it first plays: the start pays for the menu's tune alone.
        audio_ = AlAudioDevice::open(audioError, false);
        if (!audio_) say(audioError + ": the game plays silently");
    }
    if (!audio_) audio_ = std::make_unique<NullAudioDevice>();

    const std::string prefsPath = o_.prefsFile.empty() ? defaultPrefStorePath("orcade") : o_.prefsFile;
    prefs_ = openFilePrefStore(prefsPath, [](const std::string& l) { say(l); });
    if (!prefs_) {
        say("progress is not kept in this run");
        prefs_ = makeMemoryPrefStore();
    }
    platform_ = std::make_unique<DesktopPlatform>(o_.lang);

    RuntimeConfig cfg;
    cfg.dataDir = o_.dataDir;
    cfg.seed = o_.seed;
    cfg.screen = shot ? Vec2(o_.width, o_.height) : Vec2(window_->view().width, window_->view().height);
    cfg.prefs = prefs_.get();
    cfg.platform = platform_.get();
    cfg.audio = audio_.get();
    startRecording(prefsPath, cfg);
    cfg.platform = &recorder_->clock(*platform_);
    session_ = std::make_unique<AppSession>(cfg, std::move(script));
    rt_ = &session_->runtime();
    session_->watchInput([this](int frame) { recorder_->beforeFrame(*rt_, frame, frameTime_); });
    rt_->onLog = [](const std::string& l) { std::cerr << l << "\n"; };

    // A first scene that cannot be loaded is refused before the window shows anything.
    if (auto skill = autoplay::skillNamed(o_.autoplay)) session_->playWithBot(*skill, o_.seed);
    if (auto e = session_->startFirstScene(o_.scene)) {
        std::cerr << *e << "\n";
        return 3;
    }
    startAdverts(shot);

    rt_->onRender = [this] {
        // The interface's motion follows every frame, drawn or not.
        session_->motion().update(*rt_);
        if (!drawThisFrame_) return;
        const ViewRect view = offscreen_ ? ViewRect{0, 0, o_.width, o_.height} : window_->view();
        drawing_->setDrawExtras(&session_->motion().extras());
        drawing_->build(*rt_, Vec2(view.width, view.height), list_);
        addJoysticks(*rt_, list_);
        pad_.draw(*rt_, list_);
        if (session_->ads()) addAdverts(session_->ads()->screen(), *text_, list_);
        if (offscreen_) offscreen_->bind();
        renderer_->draw(list_, text_->atlas(), view, offscreen_ ? o_.width : window_->surfaceWidth(),
                        offscreen_ ? o_.height : window_->surfaceHeight());
    };
    lastTick_ = nowSeconds();
    return 0;
}

void Game::startAdverts(bool scripted) {
    // An advert that cannot be drawn could not be closed either: then there are none.
    auto canDraw = [&] {
        if (text_->font()) return true;
        say("no adverts: " + text_->error());
        return false;
    };
    // A scripted run has nobody to close a card, so its cards close themselves as headless ones do.
    HouseAdService* ads = session_->startAdverts(scripted, canDraw);
    recorder_->start().ads = !ads ? "none" : scripted ? "self" : "player";
    if (!ads) return;
    // The cards speak the game's language, which follows the system's.
    speakAdvertLanguage(*ads, platform_->language());
}

void Game::tapPauseButton() {
    Object* pause = rt_->find("b_pause");
    if (!pause) return;
    if (auto at = screenPointOf(*rt_, *pause)) router_.tapAt(*rt_, *at);
}

bool Game::finishScreenshot() {
    std::string error;
    if (!writePng(o_.screenshot, offscreen_->width(), offscreen_->height(), offscreen_->read(), error)) {
        say(error);
        exitStatus_ = 1;
    }
    return false;
}

void Game::startRecording(const std::string& prefsPath, const RuntimeConfig& cfg) {
    ReplayStart start;
    start.version = replayVersion();
    start.seed = o_.seed;
    start.scene = o_.scene;
    start.screen = cfg.screen;
    start.lang = platform_->language();
    start.canQuit = platform_->canQuit();
    start.autoplay = o_.autoplay;
    for (const auto& [key, value] : prefs_->all()) start.prefs.emplace_back(key, value);
    recorder_ = std::make_unique<ReplayRecorder>(std::move(start));
    if (!prefsPath.empty())
        lastRunPath_ = (std::filesystem::path(prefsPath).parent_path() / "last-run.replay").string();
    recordedScene_ = o_.scene;
}

void Game::writeReplay(const std::string& path) {
    if (auto problem = recorder_->write(*rt_, path)) {
        if (replayUnwritable_ && path == lastRunPath_) return; // said once is enough
        if (path == lastRunPath_) replayUnwritable_ = true;
        say(*problem);
    }
}

void Game::afterFrameRecorded(const std::optional<Json>& result) {
    recorder_->afterFrame(*rt_);
    if (result) recorder_->noteResult(Json{{"frame", frame_}, {"result", *result}});
    // A level left: its run is kept, up to the frame that opened what came next.
    const std::string scene = rt_->sceneName();
    if (scene == recordedScene_) return;
    if (isLevel(recordedScene_) && !lastRunPath_.empty()) writeReplay(lastRunPath_);
    recordedScene_ = scene;
}

void Game::finishRecording() {
    if (!o_.recordFile.empty()) writeReplay(o_.recordFile);
    if (isLevel(rt_->sceneName()) && !lastRunPath_.empty()) writeReplay(lastRunPath_);
}

bool Game::tick() {
    const bool more = step();
    if (!more && rt_) finishRecording();
    return more;
}

bool Game::step() {
    const bool shot = offscreen_ != nullptr;
    const WindowEvents ev = window_->poll(*rt_, router_);
    if (ev.quit) return false;
    // A scripted run (a screenshot) is nobody's game to interrupt.
    if (ev.interrupted && !shot && o_.inputFile.empty()) interruption_.interrupted();

    // In the background the game stands still, as a phone holds a game it hid.
    if (!shot && window_->suspended()) {
        if (!suspended_) {
            suspended_ = true;
            audio_->setPaused(true);
        }
        window_->waitForEvent(100);
        return true;
    }
    const double now = nowSeconds();
    double real = now - lastTick_;
    lastTick_ = now;
    if (suspended_) {
        suspended_ = false;
        audio_->setPaused(false);
        real = 0.0; // the time spent away is not game time
    }
    if (ev.escape) tapPauseButton();
    if (pads_) pad_.apply(*rt_, router_, pads_->read(), [this] { tapPauseButton(); });
    // Back from an interruption: the pause panel, as the page shows it.
    interruption_.beginFrame(*rt_, router_);

    ++frame_;
    if (!shot) rt_->setScreen(Vec2(window_->view().width, window_->view().height));
    drawThisFrame_ = !shot || frame_ == o_.frames;
    router_.beginFrame(*rt_);
    frameTime_ = o_.dt >= 0.0 ? o_.dt : real;
    // Fingers on a card belong to it: none of them may keep a joystick either.
    if (session_->beginFrame(frame_, [](const std::string& e) { say(e); })) router_.cancelAll(*rt_);
    rt_->frame(frameTime_);
    const std::optional<Json> result = session_->endFrame(frame_);
    if (result) std::cout << Json{{"frame", frame_}, {"result", *result}}.dump() << std::endl;
    afterFrameRecorded(result);

    if (shot) {
        if (frame_ >= o_.frames) return finishScreenshot();
    } else {
        window_->present();
    }
    if (platform_->quitRequested()) return false;
    if (o_.frames > 0 && frame_ >= o_.frames) return false;
    return true;
}

} // namespace orc

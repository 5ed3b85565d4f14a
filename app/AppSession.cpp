/*
 * Drives one Runtime from outside: scripted input, an optional bot, interface motion and optional
 * adverts all act on the same instance. A caller reads the script, constructs the session with it,
 * loads the first scene, then calls beginFrame and endFrame around each runtime frame.
 */
#include "app/AppSession.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ads/HouseAdService.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

std::optional<std::string> AppSession::readInputScript(const std::string& path, InputScript& script) {
    script = {};
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    std::error_code ec;
    // Lines that fail to parse are no error here; they stay in script.problems.
    if (!in || std::filesystem::is_directory(path, ec)) return "cannot read the input file " + path;
    std::stringstream ss;
    ss << in.rdbuf();
    script = parseInputScript(ss.str());
    return std::nullopt;
}

// The problems are copied before the script is moved from; this relies on scriptProblems_ being
// declared before player_.
AppSession::AppSession(const RuntimeConfig& config, InputScript script)
    : rt_(std::make_unique<Runtime>(config)), scriptProblems_(script.problems), player_(std::move(script)) {}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
AppSession::~AppSession() = default;

std::optional<std::string> AppSession::startFirstScene(const std::string& name) {
    auto built = buildSceneFromFile(*rt_, name);
    // Returning before loadScene leaves the runtime's scene untouched on failure.
    if (auto e = std::get_if<std::string>(&built)) return *e;
    rt_->loadScene(name, std::move(std::get<std::vector<std::shared_ptr<Object>>>(built)));
    return std::nullopt;
}

HouseAdService* AppSession::startAdverts(bool closeThemselves, const std::function<bool()>& canShow) {
    if (auto problem = adDeploymentProblem(rt_->dataDir())) {
        rt_->log(*problem);
        return nullptr;
    }
    if (canShow && !canShow()) return nullptr;
    ads_ = std::make_unique<HouseAdService>([this] { return rt_->realTime(); }, closeThemselves);
    rt_->setAds(ads_.get());
    return ads_.get();
}

bool AppSession::beginFrame(int frame, const Say& onError) {
    player_.apply(*rt_, frame, onError);
    if (bot_) bot_->beforeFrame(*rt_);
    if (watchInput_) watchInput_(frame);
    motion_.beforeFrame(*rt_);
    // Script, bot, watcher and motion have already run, so a session without adverts skips nothing
    // else.
    if (!ads_) return false;
    ads_->update();
    return ads_->takePointer(rt_->input(), rt_->screen());
}

std::optional<Json> AppSession::endFrame(int /*frame*/) {
    if (!bot_) return std::nullopt;
    return bot_->afterFrame(*rt_);
}

void speakAdvertLanguage(HouseAdService& ads, const std::string& language) {
    ads.texts.title = "Orcade";
    // Any other language changes the title alone; the remaining texts keep what the service
    // already holds.
    if (language == "ru") {
        ads.texts.interstitial = "Спасибо за игру!";
        ads.texts.rewarded = "Награда уже в пути";
        ads.texts.paid = "Награда получена";
    }
}

} // namespace orc

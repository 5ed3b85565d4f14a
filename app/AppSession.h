#pragma once
// What orcade and orcade-sim do alike around the runtime: the scripted input, the first scene,
// the house adverts and the prelude of every frame. The program keeps what is its own: the
// window or none, the store, and where its lines go.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/UiMotion.h"
#include "app/autoplay/Autoplay.h"

namespace orc {

class HouseAdService;
class Runtime;
struct RuntimeConfig;

/// One run of the game: the runtime and what drives it.
class AppSession {
public:
    /// Where a line of the session goes (the program decides: stderr, or a JSON line).
    using Say = std::function<void(const std::string&)>;

    /// Reads the input script at `path` into `script`; an empty path is no script. The one-line
    /// message when the file cannot be read (a folder opens like a file and reads as nothing).
    static std::optional<std::string> readInputScript(const std::string& path, InputScript& script);

    /// A session with a runtime made from `config`, playing `script` into it.
    AppSession(const RuntimeConfig& config, InputScript script);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    /// Builds the first scene, which then enters the world at the start of frame 1. The loader's
    /// message when it cannot be built: the program refuses to start.
    std::optional<std::string> startFirstScene(const std::string& name);

    /// Starts the deployment's house adverts. `closeThemselves`: nobody taps the cards (headless
    /// or scripted runs), so they close on their own. `canShow` is asked once the deployment is
    /// found (a window makes sure it can draw a card, which it could not close otherwise); false
    /// leaves the run without adverts. Without a deployment the run logs why and has none.
    /// The service, or null.
    HouseAdService* startAdverts(bool closeThemselves, const std::function<bool()>& canShow = {});
    /// The runtime.
    Runtime& runtime() { return *rt_; }
    /// A message for each line of the input script that could not be read.
    const std::vector<std::string>& scriptProblems() const { return scriptProblems_; }
    /// The adverts, once started; null when there are none.
    HouseAdService* ads() { return ads_.get(); }

    /// `watch(frame)` runs in every frame's prelude once the input of the frame is all set (the
    /// front end's events, the script, the bot), before the adverts take what is theirs: a
    /// recorder keeps it there.
    void watchInput(std::function<void(int)> watch) { watchInput_ = std::move(watch); }
    /// The interface's motion: the drawing asks it for this frame's draw-only transforms.
    UiMotion& motion() { return motion_; }

    /// A bot of `skill` plays from the next frame on; its own draws follow `seed`.
    void playWithBot(const autoplay::Skill& skill, uint32_t seed) { bot_.emplace(skill, seed); }

    /// The prelude of frame `frame`, before the runtime runs it: the script's commands (a
    /// message to `onError` for each that cannot be applied), the bot's move, the adverts'
    /// clock. True when an advert took the pointer: what the fingers held is let go.
    bool beginFrame(int frame, const Say& onError);
    /// After the runtime ran frame `frame`: the bot's result line's value once a level run ended.
    std::optional<Json> endFrame(int frame);

private:
    // The adverts come before the runtime: they outlive the objects of the world that hold them.
    std::unique_ptr<HouseAdService> ads_;     ///< House adverts; null when there are none.
    std::unique_ptr<Runtime> rt_;             ///< The world.
    std::vector<std::string> scriptProblems_; ///< The script's unreadable lines.
    InputPlayer player_;                      ///< Plays the input script.
    std::optional<Autoplay> bot_;             ///< Plays the level, when asked to.
    UiMotion motion_;                         ///< The interface's answers to the player, drawn on top.
    std::function<void(int)> watchInput_;     ///< Sees each frame's input; may be empty.
};

/// The house adverts' own texts in the player's language (`language` as the platform gives it:
/// "ru" for Russian, English otherwise), the same in the window and the page.
void speakAdvertLanguage(HouseAdService& ads, const std::string& language);

} // namespace orc

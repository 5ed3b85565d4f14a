#pragma once
// The main menu: taps to button names, the stage panels, the status texts, starting play,
// quitting, the switches and spending coins.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// The controller of the menu scene "NewMenu". Its object also carries the click sound.
class MainMenuScript : public Behaviour {
public:
    std::string Name;              ///< Name of the button tapped this frame; empty otherwise.
    ObjectRef NameGO;              ///< The button tapped this frame.
    ObjectRef bpl;                 ///< The loading overlay "bp_loading", faded in before leaving.
    ObjectRef Play;                ///< "Play", the button that opens the mode choice.
    ObjectRef best;                ///< "best", the best survival time text.
    ObjectRef MenuStage;           ///< "MenuStage": its local y (10 x stage) picks the panel in view.
    int32_t stage = 0;             ///< Current stage: 0 start, 1 modes, 2 campaign, 3 bonus, 4 shop, 5 survival.
    std::vector<std::string> spr1; ///< Check-box looks: [0] off, [1] on.
    ObjectRef checkbox;            ///< "checkbox", the joystick-side check box; its parent is the settings panel.
    ObjectRef checkbox2;           ///< "checkbox2", the sound check box.
    std::string load;              ///< Scene to load once the overlay is opaque.
    int32_t ok = 0;                ///< 1 once a scene load is under way.
    int32_t ok2 = 0;               ///< 1 once quitting is under way.
    static void declare(TypeBuilder<MainMenuScript>& b);

    /// Finds the overlay, "Play", "best", "MenuStage" and the check boxes.
    void awake() override;
    /// Writes the status texts and the switch looks; turns sound on while no record exists.
    void start() override;
    /// Moves the stage panels, picks the tap, runs the button handlers, runs the fades.
    void update() override;

    /// Tap picking: fills `Name` and `NameGO` with the tapped button, if any.
    void Rays();
    /// Whole minutes of a time in seconds.
    static int32_t ParseM(float t);
    /// Whole seconds left after the minutes.
    static int32_t ParseS(float t);

private:
    /// What each menu button does, by the button's name (level icons are told by their number).
    static const std::unordered_map<std::string, void (*)(MainMenuScript&)>& buttonHandlers();
    /// Takes the coins new stars left on the tapped level icon, if any: true when it took some.
    bool collectStarCoins();
    void startLevel();
    void startBonusLevel();
    void startSurvival();
    void buyLevel();
    void buyUpgrade();
    void takeReviewReward();
    void selectStage(int32_t newStage);
    void switchJoystickSide();
    void switchSound();
    void quit();
    /// Raises the overlay's alpha by this frame's time; true once it is opaque.
    bool fade();
    void bringOverlayIn();
    void movePlayAway();
    void playClick();
    /// Shows look `value` of `spr1` on a check box; nothing for a look that does not exist.
    void showLook(Object* box, int32_t value);
    /// Attaches the shrink-and-vanish behaviour to the active object `name`.
    void shrinkAway(const std::string& name);
    std::string requested_;      ///< Scene last asked for: a scene that cannot load is asked for once.
    bool quitRequested_ = false; ///< The platform was asked to quit.
};

} // namespace orc

#pragma once
// The level hub on the main camera: HUD key counter, taps on 3D buttons, pause, leaving the
// level through a short closing transition, the win walk and the finish.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// The level's controller of everything on screen that is not the game world.
class GameMenu : public Behaviour {
public:
    std::string Name;       ///< Name of the button tapped this frame; empty otherwise.
    ObjectRef Hit;          ///< The button tapped this frame.
    ObjectRef MenuFinish;   ///< The finish panel of the level's mode ("MenuFinish").
    ObjectRef MenuPause;    ///< The pause panel "MenuPause".
    ObjectRef hero;         ///< "Hero".
    ObjectRef b_pause;      ///< The pause button "b_pause".
    ObjectRef joy;          ///< The kept joystick "joy".
    ObjectRef CameraPoint;  ///< "CameraPoint", carrier of the tower schedule.
    bool Survival = false;  ///< True in survival levels.
    int32_t coins = 0;      ///< Coins collected in this level.
    int32_t keys = 0;       ///< Keys collected in this level.
    int32_t KeysNeed = 0;   ///< Keys that win the level; 0 means 10.
    ObjectRef t_best_t;     ///< Finish panel text for the run's time.
    ObjectRef t_best2;      ///< Finish panel text for the record.
    ObjectRef key_count;    ///< HUD text "key_count".
    float TIME = 0.0f;      ///< Play time in seconds, written every frame by the level clock.
    int32_t trig = 1;       ///< 1 while running, 0 while paused.
    int32_t ends = 0;       ///< 1 once a navigation button was tapped.
    ObjectRef end_plane;    ///< The closing-transition object "end_plane".
    float timer = 0.0f;     ///< Seconds since the navigation started.
    float timer2 = 0.0f;    ///< Win-walk clock: 0 before, 20 after the finish.
    std::string load;       ///< Scene to load when the transition ends.
    float ParTime = 0.0f;   ///< A won run this fast or faster earns a star; 0: no such star.
    int32_t CoinTarget = 0; ///< A won run with this many coins earns a star; 0: no such star.
    int32_t StarCoins = 0;  ///< Coins each star won for the first time leaves on the level's icon.
    int32_t stars = 0;      ///< Stars this run earned: 0 until a win, then 1 to 3.
    static void declare(TypeBuilder<GameMenu>& b);

    void awake() override;
    void start() override;
    void update() override;

    /// Ends the run: `life` 1 won, 0 died or left by the exit.
    void Finish(const MessageArg& life);
    /// Whole minutes of a time in seconds.
    static int32_t ParseM(float t);
    /// Whole seconds left after the minutes.
    static int32_t ParseS(float t);
    /// The hub of the running level: the GameMenu on the active object tagged "MainCamera".
    static GameMenu* of(Runtime& runtime);

private:
    /// Picks the tapped button of this frame into `Name` and `Hit`.
    void Rays();
    void finish(int32_t life);
    /// True while the finish or the defeat panel is in view.
    bool resultInView() const;
    void togglePause();
    void closingTransition();
    void winWalk();
    void signalAdvert();
    /// A won level's stars: kept as the best when better, and shown on the finish panel.
    void awardStars();
    void playClick();
    ObjectRef defeat_; ///< The defeat panel "Defeat", for telling whether a result is in view.
};

} // namespace orc

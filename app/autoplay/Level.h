#pragma once
// What the bot learns about a level once, when it opens: the hero and his controls, the level
// hub and schedule, the spawners, the towers, the exit and the floor plan.
#include <vector>

#include "app/autoplay/NavGrid.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"
#include "game/hazards/StandartBullet.h"
#include "game/hazards/Tower.h"
#include "game/level/Control.h"
#include "game/level/GameLogic.h"
#include "game/level/GameMenu.h"

namespace orc {
class Runtime;
}

namespace orc::autoplay {

/// References into the open level; each reads null once its target is gone.
struct Level {
    ObjectRef hero;
    Ref<Control> control;
    Ref<GameMenu> hub;               ///< The level hub on the main camera.
    Ref<GameLogic> schedule;         ///< Holds the level until a touch; none in a bare scene.
    Ref<Joystick> stick;             ///< The joystick kept for play.
    ObjectRef movePointer;           ///< The frame the stick's deflection is read in.
    std::vector<ObjectRef> spawners; ///< Objects whose children are the coins and keys.
    std::vector<Ref<Tower>> towers;
    std::vector<float> towerReach;       ///< Per tower: how near its shot is deadly as it leaves (0: harmless).
    std::vector<ObjectRef> laidMines;    ///< Mines the level itself lays out, below other objects.
    std::vector<Vec2> exits;             ///< Where touching ends the run: the gate's trigger.
    Vec2 arenaMin{0.0f}, arenaMax{0.0f}; ///< What the floor plan covers: the floor and a margin.
    Vec2 floorMin{0.0f}, floorMax{0.0f}; ///< The floor (the largest ground), or a patch round the hero.
    bool floor = false;                  ///< The scene has a ground to walk on.
    NavGrid grid;

    /// True for a level (a hero with his controls and a hub), false for a menu or a bare scene.
    bool playable() const;
};

/// Reads the level that is open now: one walk over the whole scene.
Level readLevel(Runtime& rt);

} // namespace orc::autoplay

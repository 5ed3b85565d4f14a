#pragma once
// The hero: walks where the joystick points, plays his walk and idle clips, and decides what
// every touch means (harm, pickup, the exit).
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace orc {

/// Turns the joystick into walking on the ground plane. On the object "Hero".
class Control : public Behaviour {
public:
    float speed = 4.0f;    ///< Walking speed, units per second; raised by the speed upgrade.
    float addspeed = 1.0f; ///< Speed multiplier (1.5 while running).
    bool god = false;      ///< While true bullets do not kill the hero.
    ObjectRef MovePointer; ///< "MovePointer", kept on the hero.
    ObjectRef point;       ///< "point", the steering target below MovePointer.
    ObjectRef skin;        ///< The child "skin_orc": the model with its clips.
    bool moved = false;    ///< True while the joystick is held.
    bool android = false;  ///< The joystick messages act only once this is on.
    Ref<Animation> anim;   ///< The animation player of `skin`.
    static void declare(TypeBuilder<Control>& b);

    void awake() override;
    void start() override;
    void update() override;
    /// Harmful touches kill, pickups are collected by name, the exit ends the run.
    void onTrigger(Collider& other) override;

    void On_JoystickMoveStart();
    void On_JoystickMove(const MessageArg& deflection);
    void On_JoystickMoveEnd();

private:
    void playClip(const std::string& name);
    /// Pickup by the touched object's name.
    void pickUp(Object& other);
    /// Death: the run ends with one "Finish" 0, the die clip and the defeat camera.
    void dieBy(Object& other);
    /// Leaving by the exit: the run ends with "Finish" 0.
    void leaveByExit();
};

} // namespace orc

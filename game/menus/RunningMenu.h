#pragma once
// A hero model running back and forth across the menu background.
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

namespace orc {

/// Runs at 5 units a second toward "point", which it moves to the other side once it has
/// passed world x 12 (going right) or -11 (going left).
class RunningMenu : public Behaviour {
public:
    ObjectRef skin;      ///< The direct child "skin", the animated model.
    Ref<Animation> anim; ///< The animation player of `skin`.
    ObjectRef point;     ///< The run target "point", a child of some scene object.
    int32_t trig = 0;    ///< Direction: 0 toward +x, 1 toward -x.
    static void declare(TypeBuilder<RunningMenu>& b);

    /// Finds "point".
    void awake() override;
    /// Takes the model and its player, which runs at double speed.
    void start() override;
    /// Walk clip, turn to the target, run, and flip the target at the ends of the track.
    void update() override;
};

} // namespace orc

/*
 * Runs a level's activation schedule as a countdown in update. The first touch after a short
 * lockout sets START; from then on, each time the timer falls below zero, Convert takes one
 * TowerDelay entry, sets Target and refills the timer, and update sends "Activate" to that target.
 * The component disables itself after the last entry. Objects are looked up in awake because start
 * deactivates the clock, and an inactive object cannot be found by name.
 */
#include "game/level/GameLogic.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/render/Renderers.h"
#include "game/common/Placement.h"

namespace orc {

void GameLogic::declare(TypeBuilder<GameLogic>& b) {
    b.field("bps", &GameLogic::bps)
        .field("TIMER", &GameLogic::TIMER)
        .field("Tower", &GameLogic::Tower)
        .field("TowerDelay", &GameLogic::TowerDelay)
        .field("Target", &GameLogic::Target)
        .field("step", &GameLogic::step)
        .field("timer", &GameLogic::timer)
        .field("START", &GameLogic::START)
        .validate(&GameLogic::check);
}

// Floor rather than truncation: 2.05 gives 2, while -0.5 gives -1 and not 0, so Convert rejects it
// as out of range.
int32_t GameLogic::entryIndex(float entry) {
    // An entry beyond the whole numbers of an int32 names the farthest index, which no level has.
    const float whole = std::floor(entry);
    // The negated test also catches NaN, which fails every comparison; casting NaN or an
    // out-of-range float to int32 is undefined.
    if (!(whole < 2147483648.0f)) return std::numeric_limits<int32_t>::max();
    if (whole < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

// 2.05 waits about 5 seconds; a whole number such as 3 waits 0, so the next entry follows on the
// next update in which time advances.
float GameLogic::entryWait(float entry) { return (entry - std::floor(entry)) * 100.0f; }

void GameLogic::awake() {
    bps = runtime().find("bps");
    TIMER = runtime().find("TIMER");
}

void GameLogic::start() {
    if (Object* t = TIMER.get()) t->setActive(false);
    // Before the start this clock is the lockout: touches count once it drops below 2, one second
    // in.
    timer = 3.0f;
    if (step >= 0 && step < static_cast<int32_t>(TowerDelay.size()))
        runtime().log(std::to_string(entryIndex(TowerDelay[static_cast<size_t>(step)])));
    // Whatever time scale an earlier scene, a pause or a slow motion left behind ends here.
    runtime().setTimeScale(1.0f);
    // A local x of exactly 0 is what update tests before fading the overlay, so this line starts
    // the fade.
    setLocalX(bps.get(), 0.0f);
}

void GameLogic::update() {
    const float dt = runtime().deltaTime();
    timer -= dt;
    if (START) {
        // The lockout clock is not reset by the touch: a start at 1.5 leaves 1.5 seconds until the
        // first activation, and a start after it has run out activates on the next update.
        if (timer < 0.0f) {
            Convert();
            runtime().send(Target.get(), "Activate");
        }
    } else if (touched() && timer < 2.0f) {
        START = true;
        if (Object* t = TIMER.get()) t->setActive(true);
        if (Object* cg = runtime().find("CoinsGenerator"))
            if (Component* spawner = findComponentOfType(cg, "CoinsGenerator")) spawner->setEnabled(true);
    }
    // The fade does not wait for the touch; alpha falls by 1 per second from the first update.
    if (Object* o = bps.get())
        if (o->transform().localPosition().x == 0.0f)
            if (auto* sprite = o->get<SpriteRenderer>()) sprite->color.a -= dt;
}

void GameLogic::Convert() {
    const auto entries = static_cast<int32_t>(TowerDelay.size());
    // Target is cleared here because update still sends "Activate" after this return, and the
    // previous target would receive it again.
    if (step < 0 || step >= entries) {
        // Nothing left to take (an empty schedule, or a step set past its end).
        Target.reset();
        setEnabled(false);
        return;
    }
    const float e = TowerDelay[static_cast<size_t>(step)];
    const int32_t index = entryIndex(e);
    runtime().log(std::to_string(index));
    // An index the level does not have wakes nothing; the schedule goes on with its wait.
    const bool known = index >= 0 && index < static_cast<int32_t>(Tower.size());
    Target = known ? Tower[static_cast<size_t>(index)] : ObjectRef();
    // The wait replaces the timer instead of adding to it, so the overshoot below zero is not
    // carried into the next wait.
    timer = entryWait(e);
    step = step + 1;
    // Update still sends the last activation, since disabling does not cut short the call in
    // progress; the last entry's own wait goes unused.
    if (step > entries - 1) setEnabled(false);
}

// Tests for holding, not for a new press, so a finger kept down through the lockout starts the
// level as soon as it ends.
bool GameLogic::touched() const {
    const Input& in = runtime().input();
    if (in.anyKey || in.pointerHeld) return true;
    // A finger on the on-screen joystick is a touch like any other.
    for (Joystick* j : runtime().componentsOf<Joystick>())
        if (j->enabled() && j->held) return true;
    return false;
}

void GameLogic::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    if (TowerDelay.empty())
        problems.push_back("TowerDelay is empty: no tower ever wakes");
    else if (step < 0 || step >= static_cast<int32_t>(TowerDelay.size()))
        problems.push_back("step " + std::to_string(step) + " lies past the end of TowerDelay");
    for (size_t i = 0; i < TowerDelay.size(); ++i) {
        // Uses the same conversion as Convert, so what is reported here is what the schedule would
        // skip at run time.
        const int32_t index = entryIndex(TowerDelay[i]);
        if (index < 0 || index >= static_cast<int32_t>(Tower.size()))
            problems.push_back("TowerDelay[" + std::to_string(i) + "] names Tower[" + std::to_string(index) +
                               "], but Tower holds " + std::to_string(Tower.size()));
        else if (!Tower[static_cast<size_t>(index)].get())
            problems.push_back("TowerDelay[" + std::to_string(i) + "] names Tower[" + std::to_string(index) +
                               "], which is empty");
    }
    // The checks below look up other objects of the scene by name, which does not apply to a
    // prefab.
    if (ctx.prefab) return;
    for (const char* name : {"bps", "TIMER", "CoinsGenerator"}) {
        Object* o = ctx.find(name);
        if (!o)
            problems.push_back(std::string("no object named \"") + name + "\"");
        else if (!o->activeInHierarchy())
            problems.push_back(std::string("\"") + name + "\" is inactive, so it cannot be found by name");
    }
    if (Object* cg = ctx.find("CoinsGenerator"))
        if (!findComponentOfType(cg, "CoinsGenerator"))
            problems.push_back("\"CoinsGenerator\" has no CoinsGenerator component to switch on");
}

ORC_COMPONENT(GameLogic, "GameLogic")

} // namespace orc

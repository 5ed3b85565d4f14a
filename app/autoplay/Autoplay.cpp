#include "app/autoplay/Autoplay.h"

#include <cmath>

#include "app/autoplay/Steering.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "game/level/Control.h"
#include "game/level/GameLogic.h"

namespace orc {

using namespace autoplay;

namespace {

/// The schedule takes a start touch once its lockout clock has fallen below this.
constexpr float kStartLockout = 2.0f;
/// Looks between two choices of goal.
constexpr int kLooksPerReplan = 5;
/// Looks spent walking round an obstacle once stuck.
constexpr int kDetourLooks = 4;

} // namespace

Autoplay::Autoplay(Skill skill, uint32_t seed) : skill_(std::move(skill)), rng_(seed ^ 0x6f726361u) {}

bool Autoplay::started(Runtime& rt) {
    Run& r = run_;
    const GameLogic* logic = r.level->schedule.get();
    if (!logic) {
        // A bare level with no schedule: a touch to begin, as a player would make.
        if (!r.touched) {
            rt.input().press(rt.screen() * 0.5f);
            r.touched = r.releaseTouch = true;
        }
        return true;
    }
    if (logic->START) return r.touched = true;
    if (r.touched) return false;
    // A touch before the level takes one is lost: wait for the lockout, then a player's pause.
    if (logic->timer >= kStartLockout) return false;
    if (r.acceptedAt < 0.0f) r.acceptedAt = rt.time();
    if (rt.time() - r.acceptedAt < skill_.startDelay) return false;
    rt.input().press(rt.screen() * 0.5f);
    r.touched = r.releaseTouch = true;
    return false;
}

void Autoplay::beforeFrame(Runtime& rt) {
    if (rt.sceneName() != run_.scene) {
        run_ = Run{};
        run_.scene = rt.sceneName();
    }
    Run& r = run_;
    if (r.releaseTouch) {
        rt.input().release();
        r.releaseTouch = false;
    }
    // The level puts its pieces in place in its first frame (the gate, the towers).
    if (!r.level) {
        if (rt.frameCount() == 0) return;
        r.level = readLevel(rt);
    }
    if (!r.level->playable()) return;
    const Control* control = r.level->control.get();
    if (!control || !control->enabled() || control->removing()) {
        if (r.holding) hold(rt, Vec2(0.0f));
        return;
    }
    if (!started(rt)) return;
    if (--r.untilLook > 0) return;
    r.untilLook = skill_.decideEvery;
    decide(rt);
}

void Autoplay::decide(Runtime& rt) {
    Run& r = run_;
    Level& level = *r.level;
    Scratch& k = scratch_;
    if (!look(rt, level, r.memory, skill_.reaction, skill_.horizon, k.sight)) {
        hold(rt, Vec2(0.0f));
        return;
    }
    const Sight* sight = &k.sight;
    if (--r.untilReplan <= 0 || !r.goals.goal()) {
        r.untilReplan = kLooksPerReplan;
        r.goals.update(*sight, level, skill_, rt.time(), rng_);
    } else if (r.goals.goal() && glm::length(*r.goals.goal() - sight->hero) < 0.25f) {
        r.goals.update(*sight, level, skill_, rt.time(), rng_); // reached: on to the next
    }

    // Walls hold the hero without a word: walking and getting nowhere, go round for a while.
    const float walked = glm::length(sight->hero - r.lastHero);
    if (r.holding && r.expected > 0.2f && walked < 0.2f * r.expected)
        ++r.stuck;
    else
        r.stuck = 0;
    r.lastHero = sight->hero;
    if (r.stuck >= 3 && r.detour == 0) {
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        const float a = turn(rng_);
        r.detourWay = {std::sin(a), std::cos(a)};
        r.detour = kDetourLooks;
        r.stuck = 0;
    }

    Ground& ground = k.ground;
    ground.grid = &level.grid;
    ground.toGoal = r.goals.toGoal();
    ground.floorMin = level.floorMin;
    ground.floorMax = level.floorMax;
    ground.keepOff = level.exits; // copies into the room the lists already have
    ground.towers = sight->towers;
    if (sight->safe)
        k.near.clear();
    else
        sight->threats.near(sight->hero, 2.0f, skill_.horizon + 0.6f, k.near);
    const Threats* threats = &k.near;
    if (skill_.attention > 0) {
        threats->nearest(sight->hero, static_cast<size_t>(skill_.attention), k.nearest, k.order);
        threats = &k.nearest;
    }
    Way way = chooseWay(sight->hero, sight->speed, *threats, ground, skill_);
    if (r.detour > 0) {
        --r.detour;
        if (way.harm <= 0.0f) way = Way{true, r.detourWay, 0.0f};
    }
    Vec2 heading = way.walk ? way.heading : Vec2(0.0f);
    if (way.walk && skill_.aimError > 0.0f) {
        // A thumb is no protractor.
        std::normal_distribution<float> spread(0.0f, glm::radians(skill_.aimError));
        const float e = spread(rng_);
        heading = {heading.x * std::cos(e) + heading.y * std::sin(e),
                   -heading.x * std::sin(e) + heading.y * std::cos(e)};
    }
    r.expected = way.walk ? sight->speed * rt.deltaTime() * static_cast<float>(skill_.decideEvery) : 0.0f;
    hold(rt, heading);
}

void Autoplay::Scratch::size(const Level& level, size_t roots, float horizon) {
    auto room = [](auto& v, size_t want) {
        if (v.capacity() < want) v.reserve(2 * want);
    };
    const size_t things = roots + level.laidMines.size() + 16;
    // Each tower marks a patch for each shot it fires within the horizon (at most five a second).
    const size_t blasts = things + level.towers.size() * static_cast<size_t>(5.0f * (horizon + 1.0f) + 2.0f);
    for (Threats* t : {&sight.threats, &near, &nearest}) {
        room(t->shots, things);
        room(t->blasts, blasts);
        room(t->beams, things);
        room(t->chasers, things);
    }
    room(sight.pickups, things + 64);
    room(sight.mines, things);
    room(sight.towers, level.towers.size());
    room(sight.sunk, level.towers.size());
    room(order, things + blasts);
    room(ground.towers, level.towers.size());
    room(ground.keepOff, level.exits.size());
}

std::optional<Json> Autoplay::afterFrame(Runtime& rt) {
    Run& r = run_;
    // The world changed in this frame (something made or gone): room for the looks to come,
    // made now rather than in a steady frame.
    if (r.level && rt.tree().changes() != scratch_.sizedAt) {
        scratch_.sizedAt = rt.tree().changes();
        scratch_.size(*r.level, rt.roots().size(), skill_.horizon);
        r.memory.reserve(rt.roots().size());
    }
    if (rt.sceneName() != r.scene || !r.level || !r.touched) return std::nullopt;
    return r.report.afterFrame(*r.level);
}

void Autoplay::hold(Runtime& rt, Vec2 ground) {
    Run& r = run_;
    Joystick* stick = r.level ? r.level->stick.get() : nullptr;
    if (stick && (!stick->enabled() || !stick->object()->activeInHierarchy())) stick = nullptr;
    if (!stick) {
        // The kept joystick is renamed and the other removed as the level opens: find it again.
        for (Joystick* j : rt.componentsOf<Joystick>())
            if (j->enabled() && !j->removing() && !j->object()->removing()) {
                stick = j;
                break;
            }
        if (r.level) r.level->stick = stick;
        if (!stick) return;
    }
    if (glm::length(ground) < 1e-4f) {
        if (r.holding) stick->letGo();
        r.holding = false;
        return;
    }
    // The stick moves the hero's steering point in the frame of "MovePointer".
    Quat frame(1, 0, 0, 0);
    if (Object* mp = r.level->movePointer.get()) frame = mp->transform().rotation();
    const Vec3 local = glm::inverse(frame) * Vec3(ground.x, 0.0f, ground.y);
    const Vec2 d(local.x, local.z);
    if (glm::length(d) < 1e-4f) return;
    stick->push(glm::normalize(d));
    r.holding = true;
}

} // namespace orc

/*
 * Drives the hero: joystick messages set a direction and a moving flag, and update turns those
 * into walking and animation. Trigger contacts lead to one of three outcomes, namely death, a
 * pickup or leaving by the exit. Both death and exit send "Finish" to the main camera, remove this
 * behaviour and disable the box collider, so the run ends once. Coins and keys are counted on the
 * shared GameMenu hub, while timed bonuses are added to the hero as components of their own.
 */
#include "game/level/Control.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/common/GameSounds.h"
#include "game/common/Placement.h"
#include "game/common/Pop.h"
#include "game/level/Die.h"
#include "game/level/GameMenu.h"
#include "game/pickups/AddGod.h"
#include "game/pickups/AddRunning.h"
#include "game/pickups/AddTime.h"
#include "game/pickups/OnShield.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void Control::declare(TypeBuilder<Control>& b) {
    b.field("speed", &Control::speed)
        .field("addspeed", &Control::addspeed)
        .field("god", &Control::god)
        .field("MovePointer", &Control::MovePointer)
        .field("point", &Control::point)
        .field("skin", &Control::skin)
        .field("moved", &Control::moved)
        .field("android", &Control::android)
        .field("anim", &Control::anim)
        .message("On_JoystickMoveStart", &Control::On_JoystickMoveStart)
        .message("On_JoystickMove", &Control::On_JoystickMove)
        .message("On_JoystickMoveEnd", &Control::On_JoystickMoveEnd);
}

void Control::awake() {
    MovePointer = runtime().find("MovePointer");
    point = runtime().find("point");
}

void Control::start() {
    const int32_t level = keys::heldTo(runtime().prefs(), keys::Speed, keys::SpeedTop);
    // Each level of the stored speed upgrade adds 7 per cent of the base speed: level 5 gives a
    // factor of 1.35.
    speed = speed * (static_cast<float>(level) * 7.0f / 100.0f + 1.0f);
    // Every child named "skin_orc" is taken in turn; the last one wins.
    for (auto& c : object()->children())
        if (c->name == "skin_orc") skin = c.get();
    if (Object* s = skin.get()) anim = s->get<Animation>();
    // Walking and idling play at double rate; dieBy sets the rate back to 1 for the death clip.
    if (Animation* a = anim.get()) a->setSpeed(2.0f);
    android = true;
}

void Control::update() {
    Transform& t = object()->transform();
    if (Object* mp = MovePointer.get()) mp->transform().setPosition(t.position());
    const Vec3 p = t.position();
    // Height is forced to 0 every frame, so neither physics nor a slope can lift or sink the hero.
    t.setPosition({p.x, 0.0f, p.z});
    if (moved) {
        // Leftover physics velocity is cleared so that the step below alone moves the hero.
        if (auto body = object()->get<Rigidbody>()) body->velocity = Vec3(0.0f);
        playClip("orc_walk");
        if (Object* target = point.get()) t.lookAt(target->transform().position());
        // Moves along the hero's own forward axis, which is why lookAt has to come first. The two
        // factors multiply, so a change to addspeed leaves speed untouched, the value SlowOn saves
        // and restores.
        t.translate({0.0f, 0.0f, runtime().deltaTime() * speed * addspeed});
    } else {
        playClip("orc_idle");
    }
}

void Control::playClip(const std::string& name) {
    Object* s = skin.get();
    if (!s) return;
    if (auto a = s->get<Animation>()) a->play(name);
}

void Control::onTrigger(Collider& other) {
    Object* o = other.object();
    if (!o) return;
    bool died = false;
    // With god set, a bullet is ignored here and does not end the run.
    if (o->tag == "bullet" && !god) {
        dieBy(*o);
        died = true;
    }
    if (o->tag == "bonus") pickUp(*o);
    // A harmful object named "exit" has already ended the run: one "Finish" per run.
    if (o->name == "exit" && !died) leaveByExit();
}

// Names are matched exactly, with the "(Clone)" ending for the power-ups and without it for coins
// and keys. An unknown name returns before the sound, the pop and the removal, so that object
// stays in the level.
void Control::pickUp(Object& other) {
    Runtime& rt = runtime();
    const std::string& name = other.name;
    const char* sound = sounds::Bonus;
    const char* pop = "PopBonus";
    if (name == "BONUS_Run(Clone)") {
        object()->add<AddRunning>();
    } else if (name == "BONUS_God(Clone)") {
        object()->add<AddGod>();
    } else if (name == "BONUS_time(Clone)") {
        object()->add<AddTime>();
    } else if (name == "BONUS_shield(Clone)") {
        const Transform& t = object()->transform();
        // The shield is a copy placed at the hero, and its OnShield is switched on explicitly. Its
        // "shield(Clone)" name is one of those OnStandartBullet looks for.
        if (Object* copy = rt.instantiate(rt.find("shield"), t.position(), t.rotation()))
            if (auto shield = copy->get<OnShield>()) shield->setEnabled(true);
    } else if (name == "coin") {
        if (GameMenu* hub = GameMenu::of(rt)) hub->coins += 1;
        sound = sounds::Coin;
        pop = "PopCoin";
    } else if (name == "key") {
        if (GameMenu* hub = GameMenu::of(rt)) hub->keys += 1;
        sound = sounds::Key;
        pop = "PopKey";
    } else {
        return;
    }
    playSound(rt, sound);
    // The pop takes its place from the pickup, so it is made before the pickup is destroyed.
    popAt(rt, pop, other.transform().position() + Vec3(0.0f, 1.6f, 0.0f));
    rt.destroy(&other);
}

void Control::dieBy(Object& other) {
    Runtime& rt = runtime();
    // Only a mine needs telling that it was touched; its Boom leaves the explosion.
    if (other.name == "Mine") rt.send(&other, "Boom");
    rt.log("Im DIE");
    playSound(rt, sounds::Hit);
    buzz(rt, buzzes::Death);
    popAt(rt, "HitBurst", object()->transform().position() + Vec3(0.0f, 0.6f, 0.0f));
    popOnScreen(rt, "HitFlash");
    if (Animation* a = anim.get()) a->setSpeed(1.0f);
    rt.send(rt.findWithTag("MainCamera"), "Finish", int32_t{0});
    playClip("orc_die");
    // From here Die takes over the hero. A SlowOn still running finds no Control on its next
    // update and removes itself.
    rt.destroy(this);
    object()->add<Die>();
    // No further contact reaches the hero, not even another bullet of this same physics step.
    if (auto box = object()->get<BoxCollider>()) box->setEnabled(false);
}

void Control::leaveByExit() {
    Runtime& rt = runtime();
    rt.send(rt.findWithTag("MainCamera"), "Finish", int32_t{0});
    // Without this behaviour the joystick no longer moves the hero, and no Die is added, so he
    // stays standing.
    rt.destroy(this);
    if (auto box = object()->get<BoxCollider>()) box->setEnabled(false);
    // A survival run shows its results from the finish. A campaign run left by the gate would
    // otherwise stand still with nothing on screen: it gets the defeat panel, whose buttons
    // lead on, as a death does (without the fall).
    GameMenu* hub = GameMenu::of(rt);
    if (hub && !hub->Survival) {
        setLocalY(rt.find("Defeat"), 0.0f);
        playSound(rt, sounds::Defeat);
    }
}

void Control::On_JoystickMoveStart() {
    // The flag only permits walking; the direction comes from the position of point, which
    // On_JoystickMove sets.
    if (android) moved = true;
}

void Control::On_JoystickMove(const MessageArg& deflection) {
    if (!android) return;
    const Vec2 d = messageVec2(deflection);
    // The stick's plane is laid onto the ground: a deflection of (0, 1) puts point at local (0, 0,
    // 1), and update turns the hero toward it. Its length does not affect the walking speed.
    if (Object* p = point.get()) p->transform().setLocalPosition({d.x, 0.0f, d.y});
}

void Control::On_JoystickMoveEnd() {
    // The next update then switches to the idle clip; point keeps its last place.
    if (android) moved = false;
}

ORC_COMPONENT(Control, "Control")

} // namespace orc

/*
 * Carries a mine shell from its launch point to the spot where the hero stood, then puts a mine in
 * its place. The two scene objects are looked up in awake, and start then freezes the end points,
 * the clock and the distance. From then on update rebuilds the flight description from those
 * fields every frame and acts once the step function reports the landing.
 */
#include "game/hazards/OnMineBullet.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"

namespace orc {

void OnMineBullet::declare(TypeBuilder<OnMineBullet>& b) {
    b.field("startMarker", &OnMineBullet::startMarker)
        .field("speed", &OnMineBullet::speed)
        .field("startTime", &OnMineBullet::startTime)
        .field("journeyLength", &OnMineBullet::journeyLength)
        .field("Target", &OnMineBullet::Target)
        .field("Hero", &OnMineBullet::Hero)
        .field("mine", &OnMineBullet::mine)
        .field("skin", &OnMineBullet::skin)
        .validate(&OnMineBullet::check);
}

void OnMineBullet::awake() {
    Hero = runtime().find("Hero");
    mine = runtime().find("Mine");
}

void OnMineBullet::start() {
    startMarker = object()->transform().position();
    Object* hero = Hero.get();
    // With no hero the shell drops straight down: from (2, 5, 3) the target is (2, 0, 3) and the
    // journey length is 5.
    Target = hero ? hero->transform().position() : Vec3(startMarker.x, 0.0f, startMarker.z);
    startTime = runtime().time();
    journeyLength = glm::distance(startMarker, Target);
    for (auto& c : object()->children())
        if (c->name == "skin") skin = c.get();
}

void OnMineBullet::update() {
    if (!stepLobbedFlight(flight(), *object(), skin.get(), runtime().time(), runtime().deltaTime())) return;
    // The transform is still read below, so this relies on the object outliving the call.
    runtime().destroy(object());
    playSound(runtime(), sounds::Land, 0.5f);
    const Transform& t = object()->transform();
    // The plain name matters: Control::dieBy sends "Boom" only to an object called exactly "Mine".
    if (Object* laid = runtime().instantiate(mine.get(), t.position(), t.rotation())) laid->name = "Mine";
}

LobbedFlight OnMineBullet::flight() const { return {startMarker, Target, startTime, journeyLength, speed}; }

void OnMineBullet::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    if (!object()->child("skin")) problems.push_back("no child \"skin\": the shell has no model and lands on arrival");
    if (ctx.prefab) return;
    Object* m = ctx.find("Mine");
    if (!m)
        problems.push_back("no object named \"Mine\": shells lay no mines");
    else if (!m->activeInHierarchy())
        problems.push_back("\"Mine\" is inactive, so it cannot be found by name");
}

ORC_COMPONENT(OnMineBullet, "OnMineBullet")

} // namespace orc

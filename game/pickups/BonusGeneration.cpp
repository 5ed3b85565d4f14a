/*
 * Drops a random bonus whenever a countdown runs out, then draws the length of the next countdown.
 * The centre of the drop area is taken once at start, so moving the spawner later does not move
 * the area. The template list is filled in from the scene data, and check reports entries that the
 * draw could not use properly.
 */
#include "game/pickups/BonusGeneration.h"

#include "engine/core/Runtime.h"

namespace orc {

namespace {
/// Kinds of bonus the draw chooses from.
constexpr int32_t kBonusKinds = 4;
} // namespace

void BonusGeneration::declare(TypeBuilder<BonusGeneration>& b) {
    b.field("bonuses", &BonusGeneration::bonuses)
        .field("minTimer", &BonusGeneration::minTimer)
        .field("maxTimer", &BonusGeneration::maxTimer)
        .field("timer", &BonusGeneration::timer)
        .field("x", &BonusGeneration::x)
        .field("z", &BonusGeneration::z)
        .validate(&BonusGeneration::check);
}

void BonusGeneration::start() {
    const Vec3 p = object()->transform().position();
    x = p.x;
    z = p.z;
    // The first drop comes after a fixed 5 seconds; minTimer and maxTimer govern only the later
    // ones.
    timer = 5.0f;
}

void BonusGeneration::update() {
    timer -= runtime().deltaTime();
    if (timer >= 0.0f) return;
    const int32_t i = runtime().random().range(0, kBonusKinds);
    // A missing template drops nothing; the countdown stays run out and the next frame draws again.
    Object* source = i < static_cast<int32_t>(bonuses.size()) ? bonuses[static_cast<size_t>(i)].get() : nullptr;
    if (!source) return;
    // With the spawner started at x 10, copies land between 6 and 14; their height is 0 whatever
    // the spawner's own.
    const float px = runtime().random().range(x - 4.0f, x + 4.0f);
    const float pz = runtime().random().range(z - 4.0f, z + 4.0f);
    runtime().instantiate(source, {px, 0.0f, pz}, object()->transform().rotation());
    timer = runtime().random().range(minTimer, maxTimer);
}

void BonusGeneration::check(const ValidateContext&, std::vector<std::string>& problems) const {
    if (bonuses.size() < static_cast<size_t>(kBonusKinds))
        problems.push_back("bonuses holds " + std::to_string(bonuses.size()) + " templates; " +
                           std::to_string(kBonusKinds) + " are drawn from");
    // Stops at the fourth entry, since later ones are never drawn and so need no check.
    for (size_t i = 0; i < bonuses.size() && i < static_cast<size_t>(kBonusKinds); ++i) {
        Object* t = bonuses[i].get();
        if (!t)
            problems.push_back("bonuses[" + std::to_string(i) + "] is empty");
        else if (t->activeInHierarchy())
            problems.push_back("the bonus template \"" + t->name +
                               "\" is live in the level; keep it under an inactive object");
    }
}

ORC_COMPONENT(BonusGeneration, "_BonusGeneration")

} // namespace orc

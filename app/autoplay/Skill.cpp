#include "app/autoplay/Skill.h"

namespace orc::autoplay {

std::optional<Skill> skillNamed(const std::string& name) {
    if (name == "skilled") return Skill{"skilled"};
    if (name == "novice") {
        Skill s{"novice"};
        // A first-time player: looks about four times a second, sees a shot a third of a
        // second late, pushes the stick roughly the right way and cuts things fine.
        s.decideEvery = 12;
        s.reaction = 0.3f;
        s.startDelay = 0.8f;
        s.aimError = 10.0f;
        s.horizon = 0.55f;
        s.margin = 0.05f;
        s.towerRoom = 1.2f;
        s.coinGreed = 0.6f;
        s.attention = 3;
        return s;
    }
    return std::nullopt;
}

} // namespace orc::autoplay

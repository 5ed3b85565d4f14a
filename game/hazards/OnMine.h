#pragma once
// A laid mine: lies in wait until the hero steps on it, then explodes.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Arms its trigger from its first frame; on "Boom" leaves an explosion and goes.
class OnMine : public Behaviour {
public:
    float timer = 0.1f; ///< Arming counter: counts up to 2, then rests at -1.
    ObjectRef expl;     ///< The explosion template.
    static void declare(TypeBuilder<OnMine>& b);

    void start() override;
    void update() override;

    /// The hero touched the mine.
    void Boom();

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc

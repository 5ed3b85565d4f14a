#pragma once
// A tower's firing step: each "Attack" copies the tower's projectile template.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Copies `bullet` just above the tower, aimed the way the tower faces. Towers that lob or
/// lay their shots start them straight above; all others also a little ahead.
class StandartBullet : public Behaviour {
public:
    ObjectRef bullet; ///< The projectile template every shot copies.
    static void declare(TypeBuilder<StandartBullet>& b);

    /// Fires one shot.
    void Attack();

    /// True for the tower names whose shots start straight above the tower.
    static bool firesFromAbove(const std::string& towerName);
    /// The sound of a tower firing `shot` (a copy of it leaves), by what kind of shot it is;
    /// null when the shot makes its own.
    static const char* shotSound(const Object& shot);

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc

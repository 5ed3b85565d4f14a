#pragma once
// The music object's choice of tune: the menu's in the menus, the level's in a level.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// Switches the looped clip of its object's AudioSource when a scene loads: `level` where the
/// scene has a level hub, `menu` elsewhere. A tune that is already right plays on unbroken.
class SceneMusic : public Behaviour {
public:
    std::string menu = "music";        ///< The clip of the menus (and the start-up scene).
    std::string level = "music_level"; ///< The clip of every level.
    std::string scene;                 ///< The scene the clip was last chosen for.
    static void declare(TypeBuilder<SceneMusic>& b);

    void update() override;
};

} // namespace orc

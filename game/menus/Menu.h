#pragma once
// The simple level menu: a panel raised by "b_play" whose level buttons load their scenes.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// Shows and hides the panel "menu_level" and loads the level tapped while it is up.
class Menu : public Behaviour {
public:
    std::string Name;     ///< Name of the button tapped this frame; empty otherwise.
    ObjectRef menu_level; ///< The level panel "menu_level": world y 100 up, 0 down.
    static void declare(TypeBuilder<Menu>& b);

    /// Finds "menu_level".
    void awake() override;
    /// Lowers the panel.
    void start() override;
    /// Picks the tap and acts on it by the panel's state.
    void update() override;
};

} // namespace orc

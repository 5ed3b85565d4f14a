#pragma once
// A text that shows its parent's name: the numbers on the level icons.
#include "engine/core/Behaviour.h"

namespace orc {

/// Runs after the icon grid has named its copies, so a copy shows its new name.
class TextAsParent : public Behaviour {
public:
    static void declare(TypeBuilder<TextAsParent>& b);

    /// Own text = the parent's name.
    void start() override;
};

} // namespace orc

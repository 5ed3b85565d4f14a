#pragma once
// A scene text in both languages; the stored language picks one when the scene starts.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// Puts `English` or `Russian` into its object's TextMesh before the first frame, then leaves.
class Lang : public Behaviour {
public:
    std::string Russian; ///< The text in Russian.
    std::string English; ///< The text in English.
    int32_t lang = 0;    ///< The stored language read at start-up: 0 English, 1 Russian.
    static void declare(TypeBuilder<Lang>& b);

    void start() override;
};

} // namespace orc

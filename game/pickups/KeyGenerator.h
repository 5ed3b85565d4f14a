#pragma once
// The key spawner: from the level's load on, a key every few seconds somewhere in its area.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Copies "key" to random points of a rectangle around itself.
class KeyGenerator : public Behaviour {
public:
    float rangeX = 5.0f;  ///< Half-width of the area along local x.
    float rangeZ = 5.0f;  ///< Half-depth of the area along local z.
    float minTime = 3.0f; ///< Shortest interval between two keys, seconds.
    float maxTime = 6.0f; ///< Longest interval, seconds.
    float timer = 0.0f;   ///< Seconds to the next key.
    ObjectRef key;        ///< The template "key".
    static void declare(TypeBuilder<KeyGenerator>& b);

    void awake() override;
    void start() override;
    void update() override;

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc

#pragma once
// A short burst of feedback where something happened: a "+1" over a pickup, a ring where the
// hero is hit, a red flash over the screen. It rises, swells, fades and goes.
#include "engine/core/Behaviour.h"

namespace orc {

/// Rises by `rise` units a second, swells by `grow` of its size a second, and over the second
/// half of its `life` fades every sprite, text and mesh below it to nothing; then it goes.
/// Templates keep it switched off; `popAt` and `popOnScreen` switch it on in each copy.
class Pop : public Behaviour {
public:
    float life = 0.8f;      ///< Seconds from the start to the removal.
    float rise = 1.2f;      ///< World units a second upwards.
    float grow = 0.6f;      ///< Share of its scale gained a second.
    bool faceCamera = true; ///< Turned to the main camera every frame (a pop in the world).
    float timer = 0.0f;     ///< Seconds since the start.
    static void declare(TypeBuilder<Pop>& b);

    /// Asks for the removal after `life`.
    void start() override;
    /// Rises, swells, fades and faces the camera.
    void update() override;
};

/// Lowers the alpha of every sprite, text (with its outline) and mesh in `root`'s tree by
/// `step`, down to 0.
void fadeTree(Object& root, float step);

/// Copies the template `name` (an active object found by name, its Pop switched off) to the
/// world point `at` and starts its Pop. Null when the level has no such template.
Object* popAt(Runtime& rt, const std::string& name, const Vec3& at);

/// Copies the template `name` under the main camera, where the template stands but at local
/// y 0 (templates wait out of view at another y), and starts its Pop.
Object* popOnScreen(Runtime& rt, const std::string& name);

} // namespace orc

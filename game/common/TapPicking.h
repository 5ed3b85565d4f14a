#pragma once
// Taps on the game's 3D buttons, for the level's HUD and the menu alike.
namespace orc {

class Object;
class Runtime;

/// How far a tap reaches into the world.
inline constexpr float kTapReach = 100.0f;

/// The object tagged "button" hit by this frame's tap (a ray from the main camera through the
/// pointer, `kTapReach` long, layer 2 passed through); null without a tap or such a hit.
Object* tappedButton(Runtime& runtime);

} // namespace orc

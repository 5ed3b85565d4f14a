/*
 * Turns each usable joystick into a few flat sprites appended to the list's screen layer.
 * Everything is sized from one length, the knob's travel in pixels, so the drawing scales with the
 * view's width. The order of the adds matters if later sprites cover earlier ones: plate, base
 * disc, ring, knob shadow, knob, knob highlight.
 */
#include "app/JoystickOverlay.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"

namespace orc {

void addJoysticks(Runtime& rt, RenderList& list) {
    const Vec2 screen = list.view;
    for (Joystick* j : rt.componentsOf<Joystick>()) {
        if (!j->enabled() || j->removing() || j->object()->removing()) continue;
        // The radius is a fraction of the view's width: 0.1 on a 540 pixel wide view gives 54
        // pixels of travel and a ring 135 across.
        const float travel = j->radius * screen.x;
        if (!(travel > 0.0f)) continue;
        const Vec2 centre = j->touched ? j->centre : j->restCentre(screen);
        // Deflection has y up while the view has y down, hence the flipped sign. A stick that is
        // not held keeps its knob in the middle whatever deflection it still stores.
        const Vec2 knob = centre + Vec2(j->deflection.x, -j->deflection.y) * travel * (j->held ? 1.0f : 0.0f);
        const float a = j->touched || j->held ? 1.0f : 0.65f;
        auto add = [&](const Vec2& at, float size, const Color& color, SpriteShape shape) {
            SpriteDraw s;
            s.model = glm::translate(Mat4(1.0f), Vec3(at, 0.0f));
            s.size = Vec2(size);
            s.color = color;
            s.shape = shape;
            list.screen.add(s);
        };
        // Where a finger takes this stick: its half of the bottom strip, a faint plate that
        // brightens while a thumb is on it.
        if (j->area > 0.0f) {
            const float inset = screen.x * 0.02f;
            // With a 540 by 960 view, area 0.4 and side "right", the half is 270 by 384 and its
            // centre lies at (405, 768). An area above 1 is cut to the full height.
            const Vec2 half(screen.x * 0.5f, screen.y * std::min(j->area, 1.0f));
            const float left = j->side == "right" ? screen.x * 0.5f : 0.0f;
            SpriteDraw zone;
            zone.model = glm::translate(Mat4(1.0f), Vec3(left + half.x * 0.5f, screen.y - half.y * 0.5f, 0.0f));
            zone.size = half - Vec2(inset * 2.0f);
            zone.color = j->touched || j->held ? Color(1.0f, 1.0f, 1.0f, 0.09f) : Color(1.0f, 1.0f, 1.0f, 0.035f);
            zone.shape = SpriteShape::Rounded;
            list.screen.add(zone);
        }
        add(centre, travel * 2.5f, Color(0.08f, 0.12f, 0.18f, 0.22f * a), SpriteShape::Circle);
        add(centre, travel * 2.5f, Color(1.0f, 1.0f, 1.0f, 0.55f * a), SpriteShape::Ring);
        add(knob + Vec2(0.0f, travel * 0.06f), travel * 1.0f, Color(0, 0, 0, 0.22f * a), SpriteShape::Circle);
        add(knob, travel * 0.92f, Color(0.98f, 0.97f, 0.92f, 0.85f * a), SpriteShape::Circle);
        add(knob, travel * 0.5f, Color(1.0f, 0.78f, 0.3f, 0.55f * a), SpriteShape::Circle);
    }
}

} // namespace orc

#pragma once
// Motion that answers the player in the interface, drawn on top: a pressed button dips and
// springs back, a panel that comes into view scales in. Runs on real time, so it moves in a
// pause too, and it never touches the objects' own transforms: it only gives the drawing
// draw-only transforms (see RenderListBuilder::setDrawExtras).
#include <unordered_map>

#include "engine/core/Math.h"

namespace orc {

class Runtime;
class Object;

class UiMotion {
public:
    static constexpr float kPanelIn = 0.2f;   ///< Seconds a panel takes to scale in.
    static constexpr float kPanelFrom = 0.8f; ///< Its scale when it appears.
    static constexpr float kDip = 0.9f;       ///< A pressed button's scale at the bottom of its dip.

    /// Before the runtime runs a frame (its input set): a pointer going down on a button
    /// starts that button's dip; the pointer held keeps it down.
    void beforeFrame(Runtime& rt);
    /// After the frame, before drawing: finds panels (objects with a child "panel_back") that
    /// came into view and works out this frame's draw-only transforms.
    void update(Runtime& rt);
    /// The draw-only transform of each moving object, in its own frame.
    const std::unordered_map<const Object*, Mat4>& extras() const { return extras_; }

    /// A button's scale `t` seconds after it went down, let go `held` seconds after the press
    /// (negative: still held).
    static float dipScale(float t, float held);
    /// A panel's scale `t` seconds after it came into view.
    static float panelScale(float t);

private:
    struct Press {
        double down = 0.0;
        double up = -1.0; ///< Negative while held.
    };
    struct Panel {
        Vec3 at{0.0f};
        double since = -1.0; ///< When it came into view; negative: no scale-in running.
    };
    std::unordered_map<const Object*, Press> presses_;
    std::unordered_map<const Object*, Panel> panels_;
    std::unordered_map<const Object*, Mat4> extras_;
};

} // namespace orc

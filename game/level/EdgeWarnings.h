#pragma once
// Warnings of what comes from off screen: an arrow at the screen's edge points to a tower that
// rose out of view, and to a shot, a shell or a monster heading for the hero from outside it,
// until the thing is in view.
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

class Camera;

/// Keeps a few arrows on the interface plane in front of the main camera, each pointing to one
/// threat outside the view; the nearest to the hero come first.
class EdgeWarnings : public Behaviour {
public:
    ObjectRef arrow;                                ///< The arrow template; its look points along +x.
    float distance = 3.05f;                         ///< How far in front of the camera the arrows stand.
    float inset = 0.1f;                             ///< Gap between an arrow's centre and the screen's edge.
    float topInset = 0.7f;                          ///< The same at the top edge, below the HUD's row.
    int32_t most = 4;                               ///< Arrows at once at most.
    Color towerColor{1.0f, 0.62f, 0.15f, 0.95f};    ///< A tower that rose out of view.
    Color shotColor{0.95f, 0.2f, 0.15f, 0.95f};     ///< A shot or shell on its way.
    Color monsterColor{0.72f, 0.25f, 0.85f, 0.95f}; ///< A monster on its way.
    ObjectRef hero;                                 ///< "Hero".
    std::vector<ObjectRef> arrows;                  ///< The arrows made so far, children of the camera.
    std::vector<ObjectRef> hiddenTowers;            ///< Towers still in the ground.
    std::vector<ObjectRef> unseenTowers;            ///< Towers that rose and have not been in view since.
    static void declare(TypeBuilder<EdgeWarnings>& b);

    void awake() override;
    void update() override;

private:
    struct Threat {
        Object* object;
        Color color;
        float nearness; ///< Distance to the hero: the nearest are shown first.
    };
    struct Spot {
        Vec2 edge;   ///< On the interface plane, in the camera's x and y.
        float angle; ///< Degrees about the camera's forward axis, from its x axis.
    };
    std::vector<Threat> threats_; ///< This frame's threats, kept so that a frame allocates nothing.
    std::vector<Spot> taken_;     ///< This frame's arrow spots, likewise.
    void trackTowers(const Camera& cam, std::vector<Threat>& out);
    void addMovers(const Camera& cam, std::vector<Threat>& out);
    /// Where the arrow for a thing at `world` stands and which way it points.
    Spot spotOf(const Camera& cam, const Vec3& world) const;
    /// Places arrow `i` for `threat` at `spot` (made when missing); false when none could be had.
    bool show(size_t i, const Camera& cam, const Threat& threat, const Spot& spot);
    void hideFrom(size_t first);
};

} // namespace orc

#pragma once
// The animation player: named clips of keyframed local transforms of the object's descendants.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// One key of a track: the local placement of the target at time `t`.
struct AnimKey {
    float t = 0.0f;               ///< Seconds from the clip's start.
    std::optional<Vec3> position; ///< Local position, if keyed.
    std::optional<Vec3> rotation; ///< Local Euler angles in degrees, if keyed.
    std::optional<Vec3> scale;    ///< Local scale, if keyed.
};

/// The keys of one object below the player, found by a path of names ("" for the player's own object).
struct AnimTrack {
    std::string path;          ///< Names joined by "/", from the player's object down.
    std::vector<AnimKey> keys; ///< In time order.
};

/// A named clip.
struct AnimClip {
    std::string name;              ///< Played by this name.
    float length = 1.0f;           ///< Seconds.
    bool loop = true;              ///< Starts again at its end; else holds its last pose.
    std::vector<AnimTrack> tracks; ///< What moves.
};

template <> struct FieldCodec<AnimClip> {
    static void load(AnimClip& v, const Json& j, LoadContext&);
    static Json save(const AnimClip& v);
    static void copy(const AnimClip& s, AnimClip& d, const CopyContext&) { d = s; }
};

/// Plays one clip at a time.
class Animation : public Behaviour {
public:
    std::vector<AnimClip> clips; ///< Every clip this player knows.
    std::string playing;         ///< Clip playing now ("" for none); set in a scene, it plays from the start.
    float speed = 1.0f;          ///< Playback speed of every clip.
    float clipTime = 0.0f;       ///< Seconds into the playing clip.
    static void declare(TypeBuilder<Animation>& b);

    void update() override;
    /// Plays a clip by name; a clip already playing keeps playing. Unknown names are ignored.
    void play(const std::string& name);
    /// True while a one-shot clip has not reached its end, or a looped clip plays.
    bool isPlaying() const;
    /// Sets the playback speed of every clip.
    void setSpeed(float s) { speed = s; }
    const AnimClip* clip(const std::string& name) const;

private:
    void apply(const AnimClip& c, float t);
};

} // namespace orc

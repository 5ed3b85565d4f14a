/*
 * Plays keyframed clips on an object and its descendants, and converts clips to and from JSON.
 * Loading sorts each track's keys by time, and the pose lookup relies on that order. Each update
 * advances the clip time by frame time times speed, wraps or clamps it, then poses every track
 * whose target is found. The current clip is held by name and targets by path, both looked up anew
 * each time, so no pointer outlives a call.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Runtime.h"

namespace orc {

namespace {

std::optional<Vec3> optVec3(const Json& j, const char* key) {
    if (!j.contains(key)) return std::nullopt;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3) throw FieldError(std::string("\"") + key + "\" expects [x, y, z]");
    return Vec3(jsonToFloat(v[0]), jsonToFloat(v[1]), jsonToFloat(v[2]));
}

Json vecJson(const Vec3& v) { return Json::array({shortFloat(v.x), shortFloat(v.y), shortFloat(v.z)}); }

Object* descendantByPath(Object* root, std::string_view path) {
    // Walked name by name every frame: views into the path, nothing copied.
    if (path.empty()) return root;
    Object* cur = root;
    while (cur) {
        const size_t slash = path.find('/');
        // For the last name slash is npos, and substr then takes all that remains. A missing child
        // makes cur null, which ends the walk with a null result.
        cur = cur->child(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) break; // "a/" names "a", as reading names up to each "/" does
    }
    return cur;
}

} // namespace

// Absent "length" and "loop" keep the values v already has, while tracks are always replaced. A
// FieldError thrown midway leaves v partly overwritten.
void FieldCodec<AnimClip>::load(AnimClip& v, const Json& j, LoadContext&) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) throw FieldError("a clip needs a \"name\"");
    v.name = j["name"].get<std::string>();
    if (j.contains("length")) v.length = jsonToFloat(j["length"]);
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw FieldError("\"loop\" expects true or false");
        v.loop = j["loop"].get<bool>();
    }
    v.tracks.clear();
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) throw FieldError("\"tracks\" expects an array");
        for (const Json& t : j["tracks"]) {
            AnimTrack track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) throw FieldError("a track's \"path\" is a text");
                track.path = t["path"].get<std::string>();
            }
            if (t.contains("keys")) {
                if (!t["keys"].is_array()) throw FieldError("\"keys\" expects an array");
                for (const Json& k : t["keys"]) {
                    AnimKey key;
                    if (!k.is_object() || !k.contains("t")) throw FieldError("a key needs \"t\"");
                    key.t = jsonToFloat(k["t"]);
                    key.position = optVec3(k, "position");
                    key.rotation = optVec3(k, "rotation");
                    key.scale = optVec3(k, "scale");
                    track.keys.push_back(key);
                }
            }
            // apply scans for the first key at or after t, so files may list keys in any order but
            // memory may not.
            std::sort(track.keys.begin(), track.keys.end(),
                      [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
            v.tracks.push_back(std::move(track));
        }
    }
}

Json FieldCodec<AnimClip>::save(const AnimClip& v) {
    Json tracks = Json::array();
    for (auto& t : v.tracks) {
        Json keys = Json::array();
        for (auto& k : t.keys) {
            // Channels without a value are left out rather than written as null, since optVec3
            // rejects anything but a three-element array.
            Json kj = {{"t", shortFloat(k.t)}};
            if (k.position) kj["position"] = vecJson(*k.position);
            if (k.rotation) kj["rotation"] = vecJson(*k.rotation);
            if (k.scale) kj["scale"] = vecJson(*k.scale);
            keys.push_back(kj);
        }
        tracks.push_back({{"path", t.path}, {"keys", keys}});
    }
    return {{"name", v.name}, {"length", shortFloat(v.length)}, {"loop", v.loop}, {"tracks", tracks}};
}

void Animation::declare(TypeBuilder<Animation>& b) {
    b.field("clips", &Animation::clips, false)
        .field("playing", &Animation::playing)
        .field("speed", &Animation::speed)
        .field("clipTime", &Animation::clipTime, false);
}

// With duplicate names the first clip wins. The pointer leads into clips and is valid only until
// that vector changes.
const AnimClip* Animation::clip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animation::play(const std::string& name) {
    const AnimClip* c = clip(name);
    if (!c) return;
    // Returning before the reset lets callers ask for the same clip every frame without holding it
    // at its start.
    if (playing == name) return;
    playing = name;
    clipTime = 0.0f;
    apply(*c, 0.0f);
}

bool Animation::isPlaying() const {
    const AnimClip* c = clip(playing);
    return c && (c->loop || clipTime < c->length);
}

void Animation::update() {
    const AnimClip* c = clip(playing);
    if (!c) return;
    clipTime += runtime().deltaTime() * speed;
    float t = clipTime;
    // A looped clip of zero length takes the other branch, as fmod by zero would give NaN.
    if (c->loop && c->length > 0.0f) {
        t = std::fmod(t, c->length);
        // fmod keeps the sign of its dividend, so playing backwards needs this: with length 2, a
        // time of -0.5 becomes 1.5.
        if (t < 0.0f) t += c->length;
        clipTime = t;
    } else {
        // Only the local t is clamped. clipTime runs on past the length, which is how isPlaying
        // sees that a one-shot clip has ended.
        t = std::clamp(t, 0.0f, c->length);
    }
    apply(*c, t);
}

void Animation::apply(const AnimClip& c, float t) {
    for (const AnimTrack& track : c.tracks) {
        if (track.keys.empty()) continue;
        Object* target = descendantByPath(object(), track.path);
        if (!target) continue;
        // Keys around t; before the first or after the last the end key holds.
        size_t hi = 0;
        while (hi < track.keys.size() && track.keys[hi].t < t) ++hi;
        // With keys at 0, 1 and 3, t = 2 gives hi = 2, so a is the key at 1, b the key at 3 and f
        // is 0.5. At t = 4 hi is 3, and both a and b are the last key.
        const AnimKey& b = track.keys[std::min(hi, track.keys.size() - 1)];
        const AnimKey& a = track.keys[hi == 0 ? 0 : hi - 1];
        const float span = b.t - a.t;
        // A span near zero, as when a and b are the same key, would divide by zero; b's value is
        // taken whole instead.
        const float f = span > 1e-6f ? std::clamp((t - a.t) / span, 0.0f, 1.0f) : 1.0f;
        Transform& tr = target->transform();
        // A channel is written only when both surrounding keys carry it; otherwise the target
        // keeps what it has.
        if (a.position && b.position) tr.setLocalPosition(glm::mix(*a.position, *b.position, f));
        if (a.rotation && b.rotation)
            tr.setLocalRotation(glm::slerp(quatFromEuler(*a.rotation), quatFromEuler(*b.rotation), f));
        if (a.scale && b.scale) tr.setLocalScale(glm::mix(*a.scale, *b.scale, f));
    }
}

ORC_COMPONENT(Animation, "Animation")

} // namespace orc

/*
 * Turns the live world into one JSON value by reading the runtime without changing its objects.
 * dumpWorld walks the runtime's flat object list, hands each component to dumpComponent, then adds
 * the preferences and the global clock and volume values. Hierarchy shows only through each
 * object's path, since children are not nested under parents.
 */
#include "engine/assets/Dump.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace orc {

namespace {

Json vec(const Vec3& v) { return Json::array({shortFloat(v.x), shortFloat(v.y), shortFloat(v.z)}); }

} // namespace

Json dumpComponent(const Component& c) {
    Json j = Json::object();
    j["type"] = c.typeName();
    j["enabled"] = c.enabled();
    // Fields are written after the two fixed keys, so a dumped field named "type" or "enabled"
    // would replace that entry.
    for (auto& f : c.type().fields)
        if (f.dumped) j[f.name] = f.save(c);
    return j;
}

Json dumpWorld(Runtime& rt, const std::vector<std::string>& only) {
    // Starts as an array so that a filter matching nothing yields [] and not null.
    Json objects = Json::array();
    for (Object* o : rt.allObjects()) {
        // Names match exactly and need not be unique: {"Coin"} keeps every object called Coin, but
        // not its children.
        if (!only.empty() && std::find(only.begin(), only.end(), o->name) == only.end()) continue;
        const Transform& t = o->transform();
        Json comps = Json::array();
        for (auto& c : o->components()) comps.push_back(dumpComponent(*c));
        objects.push_back({{"path", o->path()},
                           {"name", o->name},
                           {"active", o->activeSelf()},
                           {"activeInHierarchy", o->activeInHierarchy()},
                           {"tag", o->tag},
                           {"layer", o->layer},
                           {"position", vec(t.position())},
                           {"rotation", vec(t.eulerAngles())},
                           {"localPosition", vec(t.localPosition())},
                           {"localRotation", vec(t.localEulerAngles())},
                           {"localScale", vec(t.localScale())},
                           {"components", comps}});
    }
    Json prefs = Json::object();
    for (auto& [k, v] : rt.prefs().all()) {
        // Integers stay integers here; the last branch's std::get throws if the value holds
        // anything but a string.
        if (auto i = std::get_if<int32_t>(&v))
            prefs[k] = *i;
        else if (auto f = std::get_if<float>(&v))
            prefs[k] = shortFloat(*f);
        else
            prefs[k] = std::get<std::string>(v);
    }
    return {{"scene", rt.sceneName()},
            {"time", shortFloat(rt.time())},
            {"timeScale", shortFloat(rt.timeScale())},
            {"volume", shortFloat(rt.volume())},
            {"objects", objects},
            {"prefs", prefs}};
}

} // namespace orc

/*
 * Turns JSON numbers into float and int32 fields, throwing FieldError for a value that does not
 * fit, and answers lookups over the registered component types. Types arrive through
 * ComponentRegistry::add, which fills two maps: one from scene-file name to TypeInfo, one from C++
 * typeid name to scene-file name.
 */
#include "engine/core/Registry.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace orc {

float jsonToFloat(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    // A double beyond a float's range has no float value to become.
    const double d = j.get<double>();
    // The negated test also refuses NaN, which fails every comparison.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw FieldError("number out of range: " + j.dump());
    return static_cast<float>(d);
}

void FieldCodec<int32_t>::load(int32_t& v, const Json& j, LoadContext&) {
    // Read as a signed number, a value past 2^63 would wrap (18446744073709551615 to -1).
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw FieldError("whole number out of range: " + j.dump());
    if (j.is_number_integer()) {
        const auto x = j.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
            throw FieldError("whole number out of range: " + j.dump());
        v = static_cast<int32_t>(x);
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.0 loads as 3, while 2.5 falls through to the error. The bound comes before the cast
        // because casting an out-of-range double is undefined.
        if (std::floor(d) == d && std::abs(d) < 2147483648.0) {
            v = static_cast<int32_t>(d);
            return;
        }
    }
    throw FieldError("expected a whole number, got " + j.dump());
}

std::string objectPath(const Object* object) { return object ? object->path() : std::string(); }

// Matches the exact registered name, so asking for a base class does not find a derived one; the
// first match in component order wins.
Component* findComponentOfType(Object* object, const std::string& typeName) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so registrations made by static initialisers work in whatever order the
    // source files initialise.
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const std::string& ComponentRegistry::nameOf(const char* typeidName) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unknown = "?";
    auto it = typeNames_.find(typeidName);
    return it == typeNames_.end() ? unknown : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : byName_) out.push_back(k);
    return out;
}

void ComponentRegistry::attachType(Component& c, const TypeInfo* info) { c.type_ = info; }

} // namespace orc

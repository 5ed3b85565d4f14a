#pragma once
// The component registry: every component type declares its fields once, in declaration order,
// and that one declaration drives loading from scene files, template copies and dumps.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/Ref.h"

namespace orc {

using Json = nlohmann::ordered_json;
class Component;
class Object;

/// A field value in a scene file that cannot be used; the loader adds where it was found.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What loading a field needs: reference resolution, done once the whole file is built.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Asks for `id` to be resolved once every object of the file exists; `assign` gets the
    /// object, or is never called and the load fails when the id is unknown.
    virtual void deferRef(const std::string& id, std::function<void(Object*)> assign) = 0;
};

/// What a template copy needs: where each object of the template went in the copy.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `source` when it lies inside the copied tree, else `source` itself.
    virtual Object* mapObject(Object* source) const = 0;
    /// The copy of `source` when its object lies inside the copied tree, else `source` itself.
    virtual Component* mapComponent(Component* source) const = 0;
};

/// How one value type is read from a scene file, written to a dump and copied.
/// Specialise for further types (see engine/anim for animation clips).
template <class V, class Enable = void> struct FieldCodec;

/// Reads a JSON number as a float or fails with a clear message.
float jsonToFloat(const Json& j);
/// The object's path for dumps ("CameraPoint/Main Camera/b_pause").
std::string objectPath(const Object* object);

template <> struct FieldCodec<bool> {
    static void load(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
    static Json save(const bool& v) { return v; }
    static void copy(const bool& s, bool& d, const CopyContext&) { d = s; }
};

template <> struct FieldCodec<int32_t> {
    static void load(int32_t& v, const Json& j, LoadContext&);
    static Json save(const int32_t& v) { return v; }
    static void copy(const int32_t& s, int32_t& d, const CopyContext&) { d = s; }
};

template <> struct FieldCodec<float> {
    static void load(float& v, const Json& j, LoadContext&) { v = jsonToFloat(j); }
    static Json save(const float& v) { return shortFloat(v); }
    static void copy(const float& s, float& d, const CopyContext&) { d = s; }
};

/// The longest text a field holds, in bytes: far more than any label on a phone's screen, and
/// short enough that thousands of copies of it cannot fill the memory or the text renderer.
inline constexpr size_t kMaxTextBytes = 4096;

template <> struct FieldCodec<std::string> {
    static void load(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
        const auto& text = j.get_ref<const std::string&>();
        if (text.size() > kMaxTextBytes)
            throw FieldError("a text of " + std::to_string(text.size()) + " bytes; a text holds at most " +
                             std::to_string(kMaxTextBytes));
        v = text;
    }
    static Json save(const std::string& v) { return v; }
    static void copy(const std::string& s, std::string& d, const CopyContext&) { d = s; }
};

template <int N> struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static void load(V& v, const Json& j, LoadContext&) {
        // Colours may leave out alpha: [r, g, b] is opaque.
        const bool colourWithoutAlpha = (N == 4 && j.is_array() && j.size() == 3);
        if (!j.is_array() || (j.size() != static_cast<size_t>(N) && !colourWithoutAlpha))
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
        V out(1.0f);
        for (size_t i = 0; i < j.size(); ++i) out[static_cast<int>(i)] = jsonToFloat(j[i]);
        v = out;
    }
    static Json save(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(shortFloat(v[i]));
        return a;
    }
    static void copy(const V& s, V& d, const CopyContext&) { d = s; }
};
template <> struct FieldCodec<Vec2> : VecCodec<2> {};
template <> struct FieldCodec<Vec3> : VecCodec<3> {};
template <> struct FieldCodec<Vec4> : VecCodec<4> {};

/// Resolves a scene file reference to the component of type T on the referenced object.
Component* findComponentOfType(Object* object, const std::string& typeName);
/// The registered type name of component class T (via the registry).
template <class T> const std::string& typeNameOf();

template <class T> struct FieldCodec<Ref<T>> {
    static void load(Ref<T>& v, const Json& j, LoadContext& ctx);
    static Json save(const Ref<T>& v);
    static void copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx);
};

template <class V> struct FieldCodec<std::vector<V>> {
    static void load(std::vector<V>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array, got " + j.dump());
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::load(v[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json save(const std::vector<V>& v) {
        Json a = Json::array();
        for (const auto& x : v) a.push_back(FieldCodec<V>::save(x));
        return a;
    }
    static void copy(const std::vector<V>& s, std::vector<V>& d, const CopyContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::copy(s[i], d[i], ctx);
    }
};

/// One declared field of a component type.
struct FieldInfo {
    std::string name;                                                           ///< Name in scene files and dumps.
    std::function<void(Component&, const Json&, LoadContext&)> load;            ///< Reads the field; throws FieldError.
    std::function<Json(const Component&)> save;                                 ///< The field's dump value.
    std::function<void(const Component&, Component&, const CopyContext&)> copy; ///< Copies into another instance.
    bool dumped = true;                                                         ///< Listed in dumps.
};

using MessageHandler = std::function<void(Component&, const MessageArg&)>;

/// Hashes texts and views of texts alike, so a handler is found by a view with no copy made.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// What a `--validate` check may look at besides its own component.
struct ValidateContext {
    /// An object of the same scene file with this name, or null.
    std::function<Object*(const std::string&)> find;
    /// True while a prefab file is checked on its own: objects a scene supplies are not there.
    bool prefab = false;
};

/// Which steps a behaviour class has code for (flags of `TypeInfo::steps`): the frame loop
/// leaves out the steps a class does not have, which would do nothing.
enum StepFlags : uint8_t {
    kHasUpdate = 1,      ///< Has a frame step.
    kHasFixedUpdate = 2, ///< Has a physics step.
    kHearsContacts = 4,  ///< Has a contact handler.
};

/// The steps class T has code for; behaviours answer in Behaviour.h.
template <class T, class Enable = void> struct StepsOf { static constexpr uint8_t value = 0; };

/// Everything the engine knows about one component type.
struct TypeInfo {
    std::string name;                                   ///< Type name in scene files.
    uint32_t index = 0;                                 ///< Dense number, in order of registration.
    uint8_t steps = 0;                                  ///< StepFlags of the class.
    std::function<std::shared_ptr<Component>()> create; ///< A new instance with default values.
    std::vector<FieldInfo> fields;                      ///< In declaration order.
    std::unordered_map<std::string, MessageHandler, TextHash, std::equal_to<>> handlers; ///< Message name to handler.
    /// Checks a loaded instance for problems a level designer should hear of (`--validate`).
    std::function<void(const Component&, const ValidateContext&, std::vector<std::string>&)> validate;
    const FieldInfo* field(const std::string& fieldName) const;
};

/// Declares the fields and message handlers of component class T.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field, in declaration order.
    template <class V, class C> TypeBuilder& field(const std::string& name, V C::*member, bool dumped = true) {
        static_assert(std::is_base_of_v<C, T>, "a field of another class");
        FieldInfo f;
        f.name = name;
        f.dumped = dumped;
        f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<V>::load(static_cast<T&>(c).*member, j, ctx);
        };
        f.save = [member](const Component& c) { return FieldCodec<V>::save(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& s, Component& d, const CopyContext& ctx) {
            FieldCodec<V>::copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A message handler taking the message's argument.
    TypeBuilder& message(const std::string& name, void (T::*handler)(const MessageArg&)) {
        info_.handlers[name] = [handler](Component& c, const MessageArg& a) { (static_cast<T&>(c).*handler)(a); };
        return *this;
    }
    /// A message handler that ignores the argument.
    TypeBuilder& message(const std::string& name, void (T::*handler)()) {
        info_.handlers[name] = [handler](Component& c, const MessageArg&) { (static_cast<T&>(c).*handler)(); };
        return *this;
    }
    /// A check run by `--validate` on every loaded instance.
    TypeBuilder& validate(void (T::*check)(const ValidateContext&, std::vector<std::string>&) const) {
        info_.validate = [check](const Component& c, const ValidateContext& ctx, std::vector<std::string>& out) {
            (static_cast<const T&>(c).*check)(ctx, out);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

/// All component types. Filled once while the program starts (by ORC_COMPONENT) and only read
/// afterwards.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class T> const TypeInfo& add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->index = static_cast<uint32_t>(byName_.size());
        info->steps = StepsOf<T>::value;
        TypeInfo* raw = info.get();
        info->create = [raw]() -> std::shared_ptr<Component> {
            auto c = std::make_shared<T>();
            attachType(*c, raw);
            return c;
        };
        TypeBuilder<T> builder(*info);
        T::declare(builder);
        byName_[name] = std::move(info);
        typeNames_[typeid(T).name()] = name;
        return *raw;
    }

    /// The type registered under `name`, or null.
    const TypeInfo* find(const std::string& name) const;
    /// The registered name of a C++ class (by its typeid name).
    const std::string& nameOf(const char* typeidName) const;
    /// Number of registered types (one more than the highest `TypeInfo::index`).
    size_t count() const { return byName_.size(); }
    /// Every registered type name, sorted.
    std::vector<std::string> names() const;

private:
    static void attachType(Component& c, const TypeInfo* info);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::string, std::string> typeNames_;
};

template <class T> const std::string& typeNameOf() { return ComponentRegistry::instance().nameOf(typeid(T).name()); }

/// Registers component class `Class` under the scene-file type name `Name` (a text, which may
/// be a name C++ could not spell, such as "1112dd").
#define ORC_COMPONENT(Class, Name)                                                                                     \
    namespace {                                                                                                        \
    [[maybe_unused]] const ::orc::TypeInfo& orcRegistered_##Class =                                                    \
        ::orc::ComponentRegistry::instance().add<Class>(Name);                                                         \
    }

} // namespace orc

#include "engine/core/RegistryRef.inl"

// Reference fields: kept apart from Registry.h because they need Object.
#pragma once
#include "engine/core/Object.h"

namespace orc {

template <class T> void FieldCodec<Ref<T>>::load(Ref<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        throw FieldError("expected {\"ref\": \"ID\"} or null, got " + j.dump());
    const std::string id = j["ref"].get<std::string>();
    Ref<T>* slot = &v;
    ctx.deferRef(id, [slot, id](Object* target) {
        if constexpr (std::is_same_v<T, Object>) {
            slot->reset(target);
        } else {
            Component* c = findComponentOfType(target, typeNameOf<T>());
            if (!c) throw FieldError("object \"" + id + "\" has no " + typeNameOf<T>() + " component");
            slot->reset(static_cast<T*>(c));
        }
    });
}

template <class T> Json FieldCodec<Ref<T>>::save(const Ref<T>& v) {
    T* t = v.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return objectPath(t);
    } else {
        return objectPath(t->object());
    }
}

template <class T> void FieldCodec<Ref<T>>::copy(const Ref<T>& s, Ref<T>& d, const CopyContext& ctx) {
    T* t = s.get();
    if (!t) {
        d.reset();
        return;
    }
    if constexpr (std::is_same_v<T, Object>) {
        d.reset(ctx.mapObject(t));
    } else {
        d.reset(static_cast<T*>(ctx.mapComponent(t)));
    }
}

} // namespace orc

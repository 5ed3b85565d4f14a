#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace orc {

namespace fs = std::filesystem;

/// Builds object trees from scene JSON. Friend of Object: it fills objects before they enter
/// the world.
class SceneBuilder {
public:
    SceneBuilder(Runtime& rt, std::string dataDir) : rt_(rt), dataDir_(std::move(dataDir)) {}

    /// One file's worth of ids and the references waiting for them.
    struct Scope : LoadContext {
        std::map<std::string, Object*> ids;
        struct Pending {
            std::string id;
            std::string where;
            std::function<void(Object*)> assign;
        };
        std::vector<Pending> pending;
        std::string where; ///< Place being read, for messages.
        void deferRef(const std::string& id, std::function<void(Object*)> assign) override {
            pending.push_back({id, where, std::move(assign)});
        }
    };

    /// An error at a place of a file.
    struct LoadError {
        std::string message;
    };

    std::vector<std::shared_ptr<Object>> buildFile(const Json& doc, const std::string& label, bool prefab) {
        if (!doc.is_object()) fail(label, "", "a scene file is a JSON object with \"objects\"");
        for (auto& [k, v] : doc.items())
            if (k != "format" && k != "objects" && k != "comment") fail(label, "", "unknown key \"" + k + "\"");
        if (doc.contains("format") && !(doc["format"].is_number_integer() && doc["format"].get<int>() == 1))
            fail(label, "format", "only format 1 is known");
        if (!doc.contains("objects") || !doc["objects"].is_array()) fail(label, "", "missing the array \"objects\"");
        const Json& objects = doc["objects"];
        if (prefab && objects.size() != 1) fail(label, "objects", "a prefab holds exactly one object");
        Scope scope;
        std::vector<std::shared_ptr<Object>> roots;
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(buildObject(objects[i], label, "objects[" + std::to_string(i) + "]", scope, nullptr));
        resolve(scope, label);
        return roots;
    }

    std::vector<std::string> validateProblems; ///< Filled by `checkComponents`.

    void checkComponents(const std::vector<std::shared_ptr<Object>>& roots, const std::string& label, bool prefab) {
        std::vector<Object*> all;
        std::function<void(Object&)> walk = [&](Object& o) {
            all.push_back(&o);
            for (auto& c : o.children()) walk(*c);
        };
        for (auto& r : roots) walk(*r);
        ValidateContext ctx;
        ctx.prefab = prefab;
        ctx.find = [&](const std::string& n) -> Object* {
            for (Object* o : all)
                if (o->name == n) return o;
            return nullptr;
        };
        for (Object* o : all)
            for (auto& c : o->components())
                if (c->type().validate) {
                    std::vector<std::string> found;
                    c->type().validate(*c, ctx, found);
                    for (auto& f : found) validateProblems.push_back(label + ": " + o->path() + ": " + c->typeName() + ": " + f);
                }
    }

private:
    [[noreturn]] static void fail(const std::string& label, const std::string& where, const std::string& what) {
        throw LoadError{label + (where.empty() ? "" : ": " + where) + ": " + what};
    }

    static Vec3 readVec3(const Json& j, const std::string& label, const std::string& where) {
        if (!j.is_array() || j.size() != 3) fail(label, where, "expected [x, y, z], got " + j.dump());
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) fail(label, where, "expected [x, y, z], got " + j.dump());
            v[i] = j[i].get<float>();
        }
        return v;
    }

    Json loadPrefabJson(const std::string& name, const std::string& label, const std::string& where) {
        if (!isValidSceneName(name)) fail(label, where, "prefab name \"" + name + "\" is not a plain name");
        const std::string path = dataDir_ + "/prefabs/" + name + ".json";
        std::ifstream in(path);
        if (!in) fail(label, where, "prefab \"" + name + "\" not found (" + path + ")");
        std::stringstream ss;
        ss << in.rdbuf();
        Json doc = Json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded()) fail(path, "", "not valid JSON");
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
            fail(path, "objects", "a prefab holds exactly one object");
        return doc;
    }

    std::shared_ptr<Object> buildObject(const Json& j, const std::string& label, const std::string& where, Scope& scope,
                                        Object* parent) {
        if (!j.is_object()) fail(label, where, "an object is a JSON object");
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) fail(label, where + ".prefab", "expected a prefab name");
            const std::string prefabName = j["prefab"].get<std::string>();
            if (++prefabDepth_ > 16) fail(label, where, "prefabs nest too deep (a prefab includes itself?)");
            Json doc = loadPrefabJson(prefabName, label, where);
            const std::string prefabLabel = dataDir_ + "/prefabs/" + prefabName + ".json";
            Json merged = doc["objects"][0];
            for (auto& [k, v] : j.items())
                if (k != "prefab") merged[k] = v;
            // The prefab's own ids resolve inside it; an id given beside "prefab" names the
            // instance in the including file.
            Scope inner;
            Json innerObj = merged;
            innerObj.erase("id");
            auto obj = buildObject(innerObj, prefabLabel, "objects[0]", inner, parent);
            resolve(inner, prefabLabel);
            --prefabDepth_;
            if (j.contains("id")) registerId(j["id"], obj.get(), label, where, scope);
            return obj;
        }
        static const std::set<std::string> known = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                                     "scale", "components", "children", "comment"};
        for (auto& [k, v] : j.items())
            if (!known.count(k)) fail(label, where, "unknown key \"" + k + "\"");
        if (!j.contains("name") || !j["name"].is_string()) fail(label, where, "every object needs a \"name\" text");
        auto obj = std::make_shared<Object>(rt_, j["name"].get<std::string>());
        obj->parent_ = parent;
        if (j.contains("id")) registerId(j["id"], obj.get(), label, where, scope);
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) fail(label, where + ".tag", "expected a text");
            obj->tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
                fail(label, where + ".layer", "expected a whole number 0..31, got " + j["layer"].dump());
            obj->layer = j["layer"].get<int>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) fail(label, where + ".active", "expected true or false");
            obj->active_ = j["active"].get<bool>();
        }
        if (j.contains("position")) obj->transform().setLocalPosition(readVec3(j["position"], label, where + ".position"));
        if (j.contains("rotation")) obj->transform().setLocalEulerAngles(readVec3(j["rotation"], label, where + ".rotation"));
        if (j.contains("scale")) obj->transform().setLocalScale(readVec3(j["scale"], label, where + ".scale"));
        if (j.contains("components")) {
            const Json& cs = j["components"];
            if (!cs.is_array()) fail(label, where + ".components", "expected an array");
            for (size_t i = 0; i < cs.size(); ++i)
                buildComponent(*obj, cs[i], label, where + ".components[" + std::to_string(i) + "]", scope);
        }
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) fail(label, where + ".children", "expected an array");
            for (size_t i = 0; i < ch.size(); ++i)
                obj->children_.push_back(
                    buildObject(ch[i], label, where + ".children[" + std::to_string(i) + "]", scope, obj.get()));
        }
        return obj;
    }

    void registerId(const Json& id, Object* obj, const std::string& label, const std::string& where, Scope& scope) {
        if (!id.is_string() || id.get<std::string>().empty()) fail(label, where + ".id", "expected a text");
        const std::string s = id.get<std::string>();
        if (scope.ids.count(s)) fail(label, where + ".id", "id \"" + s + "\" is used twice");
        scope.ids[s] = obj;
    }

    void buildComponent(Object& obj, const Json& j, const std::string& label, const std::string& where, Scope& scope) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(label, where, "every component needs a \"type\" text");
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* info = ComponentRegistry::instance().find(typeName);
        if (!info) fail(label, where, "unknown component type \"" + typeName + "\"");
        auto c = info->create();
        for (auto& [key, value] : j.items()) {
            if (key == "type" || key == "comment") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) fail(label, where + ".enabled", "expected true or false");
                c->enabled_ = value.get<bool>();
                continue;
            }
            const FieldInfo* f = info->field(key);
            if (!f) fail(label, where, "unknown field \"" + key + "\" of " + typeName);
            scope.where = where + "." + key;
            try {
                f->load(*c, value, scope);
            } catch (const FieldError& e) {
                fail(label, where + "." + key, e.what());
            } catch (const Json::exception& e) {
                fail(label, where + "." + key, e.what());
            }
        }
        obj.attach(std::move(c));
    }

    static void resolve(Scope& scope, const std::string& label) {
        for (auto& p : scope.pending) {
            auto it = scope.ids.find(p.id);
            if (it == scope.ids.end()) fail(label, p.where, "reference to a missing id \"" + p.id + "\"");
            try {
                p.assign(it->second);
            } catch (const FieldError& e) {
                fail(label, p.where, e.what());
            }
        }
        scope.pending.clear();
    }

    Runtime& rt_;
    std::string dataDir_;
    int prefabDepth_ = 0;
};

bool isValidSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

namespace {

BuiltScene buildText(Runtime& rt, const std::string& dataDir, const std::string& text, const std::string& label,
                     bool prefab, std::vector<std::string>* problems) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the place of the syntax error.
        try {
            (void)Json::parse(text);
        } catch (const Json::parse_error& e) {
            // Keep the place ("line 4, column 19: syntax error ..."), drop the library's prefix.
            std::string what = e.what();
            auto pos = what.find("at line ");
            return label + ": " + (pos == std::string::npos ? what : what.substr(pos + 3));
        }
        return label + ": not valid JSON";
    }
    SceneBuilder builder(rt, dataDir);
    try {
        auto roots = builder.buildFile(doc, label, prefab);
        if (problems) {
            builder.checkComponents(roots, label, prefab);
            *problems = builder.validateProblems;
        }
        return roots;
    } catch (const SceneBuilder::LoadError& e) {
        return e.message;
    } catch (const std::exception& e) {
        return label + ": " + e.what();
    }
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

BuiltScene buildSceneFromFile(Runtime& runtime, const std::string& name) {
    if (!isValidSceneName(name)) return "scene name \"" + name + "\" is not a plain name (letters, digits, _)";
    const std::string path = runtime.dataDir() + "/scenes/" + name + ".json";
    std::string text;
    if (!readFile(path, text)) return path + ": no such scene file";
    return buildText(runtime, runtime.dataDir(), text, path, false, nullptr);
}

BuiltScene buildSceneFromText(Runtime& runtime, const std::string& text, const std::string& fileLabel) {
    return buildText(runtime, runtime.dataDir(), text, fileLabel, false, nullptr);
}

std::vector<std::string> validateData(Runtime& runtime, const std::string& dataDir) {
    std::vector<std::string> problems;
    for (const char* folder : {"scenes", "prefabs"}) {
        const fs::path dir = fs::path(dataDir) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            if (std::string(folder) == "scenes") problems.push_back(dir.string() + ": no scenes folder");
            continue;
        }
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            const std::string label = dataDir + "/" + folder + "/" + f.filename().string();
            if (!isValidSceneName(f.stem().string())) {
                problems.push_back(label + ": file name is not a plain name (letters, digits, _)");
                continue;
            }
            std::string text;
            if (!readFile(f.string(), text)) {
                problems.push_back(label + ": cannot be read");
                continue;
            }
            std::vector<std::string> found;
            auto built = buildText(runtime, dataDir, text, label, std::string(folder) == "prefabs", &found);
            if (auto err = std::get_if<std::string>(&built)) problems.push_back(*err);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    return problems;
}

} // namespace orc

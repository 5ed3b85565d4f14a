#include "engine/assets/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <variant>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace orc {

namespace fs = std::filesystem;

/// Arrays and objects one file may nest inside each other. Shipped levels nest 14 deep; the
/// loader, the object tree and the dump writer all recurse, so a deeper file is refused.
constexpr int kMaxJsonDepth = 64;
/// Objects nested inside each other in one load, prefabs included.
constexpr int kMaxObjectDepth = 64;
/// Objects one load may make, prefabs included: a level holds a few hundred, and prefabs that
/// include each other several times a level would otherwise grow without bound.
constexpr size_t kMaxObjects = 50000;
/// Bytes of prefab text one load may build, each prefab counted as often as it is used: a level
/// comes to well under a megabyte, and a large prefab used thousands of times would otherwise
/// fill the memory long before the object limit.
constexpr size_t kMaxExpandedBytes = size_t{16} << 20;
/// `text` cut to `limit` bytes, so that a message quoting a huge value stays one readable line.
std::string quote(const std::string& text, size_t limit = 80) {
    if (text.size() <= limit) return text;
    // Never cut inside a UTF-8 sequence.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xc0) == 0x80) --limit;
    return text.substr(0, limit) + "...";
}

/// The line and column where `text` first nests arrays and objects deeper than `limit`, if it
/// does. Brackets inside strings do not count; a text that is not JSON is left to the parser.
std::optional<std::pair<size_t, size_t>> nestsTooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    size_t line = 1, column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (c == '\\')
                ++i, ++column;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return std::make_pair(line, column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

/// Why the data file at `path` cannot be read into `out`; none when it was. Only a regular file
/// (through links) is read: a FIFO would block the load for ever and a device never ends.
std::optional<std::string> readFile(const std::string& path, std::string& out) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return std::string("no such file");
    if (!fs::is_regular_file(status)) return std::string("not a regular file (a folder, a FIFO, a device?)");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string("cannot be read");
    // Read whole in one go: copying through a string stream a character at a time costs a
    // phone's browser tens of milliseconds for the menu's scene.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::string("cannot be read");
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(out.data(), size)) return std::string("cannot be read");
    return std::nullopt;
}

/// The place and the name of the first key that one JSON object of `text` holds twice, if any:
/// the parser would keep the last silently, and a second "objects" would drop the first. Keys
/// are compared as written.
std::optional<std::string> repeatedKey(const std::string& text) {
    std::vector<std::pair<bool, std::set<std::string_view>>> open; // (is an object, its keys) per level
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            open.emplace_back(c == '{', std::set<std::string_view>());
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
        } else if (c == '"') {
            const size_t begin = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            if (i >= text.size()) return std::nullopt; // the parser names an open string
            size_t next = i + 1;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
            if (next >= text.size() || text[next] != ':' || open.empty() || !open.back().first) continue;
            const std::string_view key(text.data() + begin, i - begin);
            if (open.back().second.insert(key).second) continue;
            const size_t line =
                1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(begin), '\n'));
            const size_t lineStart = text.rfind('\n', begin);
            const size_t column = lineStart == std::string::npos ? begin : begin - lineStart - 1;
            return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": the key \"" +
                   quote(std::string(key)) + "\" is given twice in one object";
        }
    }
    return std::nullopt;
}

/// The JSON document in `text`, or the message naming `label` and the place: syntax errors,
/// numbers beyond a double's range and nesting deeper than the loader follows.
std::variant<Json, std::string> parseDocument(const std::string& text, const std::string& label) {
    if (auto at = nestsTooDeep(text, kMaxJsonDepth))
        return label + ": line " + std::to_string(at->first) + ", column " + std::to_string(at->second) +
               ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    if (auto repeated = repeatedKey(text)) return label + ": " + *repeated;
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Keep the place ("line 4, column 19: syntax error ..."), drop the library's prefix.
        std::string what = e.what();
        auto pos = what.find("at line ");
        return label + ": " + quote(pos == std::string::npos ? what : what.substr(pos + 3), 400);
    } catch (const Json::exception& e) {
        // A number beyond a double's range ("number overflow parsing '1e400'") is the one other
        // fault the parser reports, without a place: the place is where that number first stands.
        std::string what = e.what();
        auto pos = what.find("] ");
        what = pos == std::string::npos ? what : what.substr(pos + 2);
        std::string place;
        const auto open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            const auto at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string::npos) {
                const auto lineStart = text.rfind('\n', at);
                const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
                place = "line " + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n')) + ", column " +
                        std::to_string(column) + ": ";
            }
        }
        return label + ": " + place + quote(what, 400);
    }
}

/// A prefab file as an earlier load parsed it.
struct ParsedPrefab {
    std::string text;                ///< The file's text then.
    std::shared_ptr<const Json> doc; ///< What it parsed to.
};
/// The prefab files the loads of one runtime parsed, by path (kept by the runtime).
struct ParsedPrefabs {
    std::map<std::string, ParsedPrefab> byPath;
};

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
        if (doc.contains("format") && !(doc["format"].is_number_integer() && doc["format"].get<int64_t>() == 1))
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
                    for (auto& f : found)
                        validateProblems.push_back(label + ": " + o->path() + ": " + c->typeName() + ": " + f);
                }
    }

private:
    [[noreturn]] static void fail(const std::string& label, const std::string& where, const std::string& what) {
        // A message may quote the file's values; a huge one must not make a huge line.
        throw LoadError{label + (where.empty() ? "" : ": " + where) + ": " + quote(what, 400)};
    }

    static Vec3 readVec3(const Json& j, const std::string& label, const std::string& where) {
        if (!j.is_array() || j.size() != 3) fail(label, where, "expected [x, y, z], got " + quote(j.dump()));
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) fail(label, where, "expected [x, y, z], got " + quote(j.dump()));
            const double d = j[i].get<double>();
            if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
                fail(label, where, "number out of range: " + quote(j[i].dump()));
            v[i] = static_cast<float>(d);
        }
        return v;
    }

    /// The parsed prefab file, read once per load however often the load uses it. A file whose
    /// text is what an earlier load of this runtime parsed is not parsed again.
    const Json& loadPrefabJson(const std::string& name, const std::string& label, const std::string& where) {
        if (!isValidSceneName(name)) fail(label, where, "prefab name \"" + name + "\" is not a plain name");
        if (auto cached = prefabs_.find(name); cached != prefabs_.end()) return *cached->second;
        const std::string path = dataDir_ + "/prefabs/" + name + ".json";
        std::string text;
        if (auto why = readFile(path, text))
            fail(label, where,
                 "prefab \"" + name + "\" " + (*why == "no such file" ? "not found" : *why) + " (" + path + ")");
        ParsedPrefab& kept = rt_.kept<ParsedPrefabs>().byPath[path];
        if (!kept.doc || kept.text != text) {
            kept = {};
            auto parsed = parseDocument(text, path);
            if (auto message = std::get_if<std::string>(&parsed)) throw LoadError{*message};
            Json& doc = std::get<Json>(parsed);
            if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
                doc["objects"].size() != 1)
                fail(path, "objects", "a prefab holds exactly one object");
            kept = {text, std::make_shared<const Json>(std::move(doc))};
        }
        prefabBytes_[name] = text.size();
        return *prefabs_.emplace(name, kept.doc).first->second;
    }

    std::shared_ptr<Object> buildObject(const Json& j, const std::string& label, const std::string& where, Scope& scope,
                                        Object* parent) {
        if (!j.is_object()) fail(label, where, "an object is a JSON object");
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) fail(label, where + ".prefab", "expected a prefab name");
            const std::string prefabName = j["prefab"].get<std::string>();
            if (++prefabDepth_ > 16) fail(label, where, "prefabs nest too deep (a prefab includes itself?)");
            const Json& doc = loadPrefabJson(prefabName, label, where);
            countBytes(prefabBytes_[prefabName], label, where);
            const std::string prefabLabel = dataDir_ + "/prefabs/" + prefabName + ".json";
            // The prefab's own ids resolve inside it; an id given beside "prefab" names the
            // instance in the including file. One copy of the prefab's object is made.
            Json merged = doc["objects"][0];
            for (auto& [k, v] : j.items())
                if (k != "prefab" && k != "id") merged[k] = v;
            merged.erase("id");
            Scope inner;
            auto obj = buildObject(merged, prefabLabel, "objects[0]", inner, parent);
            resolve(inner, prefabLabel);
            --prefabDepth_;
            if (j.contains("id")) registerId(j["id"], obj.get(), label, where, scope);
            return obj;
        }
        static const std::set<std::string> known = {"name",     "id",    "tag",        "layer",    "active", "position",
                                                    "rotation", "scale", "components", "children", "comment"};
        for (auto& [k, v] : j.items())
            if (!known.count(k)) fail(label, where, "unknown key \"" + k + "\"");
        if (!j.contains("name") || !j["name"].is_string()) fail(label, where, "every object needs a \"name\" text");
        if (++objectCount_ > kMaxObjects)
            fail(label, where,
                 "the load would make more than " + std::to_string(kMaxObjects) +
                     " objects (prefabs that include each other too often?)");
        int depth = 1;
        for (Object* p = parent; p; p = p->parent_) ++depth;
        if (depth > kMaxObjectDepth)
            fail(label, where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        auto obj = std::make_shared<Object>(rt_, j["name"].get<std::string>());
        obj->parent_ = parent;
        if (j.contains("id")) registerId(j["id"], obj.get(), label, where, scope);
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) fail(label, where + ".tag", "expected a text");
            obj->tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const Json& layer = j["layer"];
            // Read at full width: a narrower read would take 4294967297 for 1.
            const bool inRange = layer.is_number_unsigned() ? layer.get<uint64_t>() <= 31
                                                            : layer.is_number_integer() && layer.get<int64_t>() >= 0 &&
                                                                  layer.get<int64_t>() <= 31;
            if (!inRange) fail(label, where + ".layer", "expected a whole number 0..31, got " + quote(layer.dump()));
            obj->layer = static_cast<int>(layer.get<int64_t>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) fail(label, where + ".active", "expected true or false");
            obj->active_ = j["active"].get<bool>();
        }
        if (j.contains("position"))
            obj->transform().setLocalPosition(readVec3(j["position"], label, where + ".position"));
        if (j.contains("rotation"))
            obj->transform().setLocalEulerAngles(readVec3(j["rotation"], label, where + ".rotation"));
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

    /// Counts `bytes` more of text built by this load; past the limit the load stops.
    void countBytes(size_t bytes, const std::string& label, const std::string& where) {
        expandedBytes_ += bytes;
        if (expandedBytes_ > kMaxExpandedBytes)
            fail(label, where,
                 "the load would build more than " + std::to_string(kMaxExpandedBytes >> 20) +
                     " MB of prefab text, each prefab counted every time it is used");
    }

    Runtime& rt_;
    std::string dataDir_;
    int prefabDepth_ = 0;
    size_t objectCount_ = 0;                                     ///< Objects made so far in this load.
    size_t expandedBytes_ = 0;                                   ///< Prefab text built so far, every use counted.
    std::map<std::string, std::shared_ptr<const Json>> prefabs_; ///< Prefab files read in this load, by name.
    std::map<std::string, size_t> prefabBytes_;                  ///< The size of each of those files.
};

bool isValidSceneName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

namespace {

BuiltScene buildParsed(Runtime& rt, const std::string& dataDir, const Json& doc, const std::string& label, bool prefab,
                       std::vector<std::string>* problems) {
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

BuiltScene buildText(Runtime& rt, const std::string& dataDir, const std::string& text, const std::string& label,
                     bool prefab, std::vector<std::string>* problems) {
    auto parsed = parseDocument(text, label);
    if (auto message = std::get_if<std::string>(&parsed)) return *message;
    return buildParsed(rt, dataDir, std::get<Json>(parsed), label, prefab, problems);
}

/// Scene files read and parsed ahead by prepareSceneFile, by path; each is used once.
std::map<std::string, Json>& preparedScenes() {
    static std::map<std::string, Json> prepared;
    return prepared;
}

} // namespace

BuiltScene buildSceneFromFile(Runtime& runtime, const std::string& name) {
    if (!isValidSceneName(name)) return "scene name \"" + name + "\" is not a plain name (letters, digits, _)";
    const std::string path = runtime.dataDir() + "/scenes/" + name + ".json";
    auto prepared = preparedScenes().find(path);
    if (prepared != preparedScenes().end()) {
        const Json doc = std::move(prepared->second);
        preparedScenes().erase(prepared);
        return buildParsed(runtime, runtime.dataDir(), doc, path, false, nullptr);
    }
    std::string text;
    if (auto why = readFile(path, text)) return path + ": " + (*why == "no such file" ? "no such scene file" : *why);
    return buildText(runtime, runtime.dataDir(), text, path, false, nullptr);
}

bool prepareSceneFile(const std::string& dataDir, const std::string& name) {
    if (!isValidSceneName(name)) return false;
    const std::string path = dataDir + "/scenes/" + name + ".json";
    std::string text;
    if (readFile(path, text)) return false; // the build names the fault
    auto parsed = parseDocument(text, path);
    if (!std::holds_alternative<Json>(parsed)) return false; // the build reports it as usual
    preparedScenes()[path] = std::move(std::get<Json>(parsed));
    return true;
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
            if (auto why = readFile(f.string(), text)) {
                problems.push_back(label + ": " + *why);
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

namespace {
// The runtime builds the scenes it is asked for from their files.
[[maybe_unused]] const bool orcSceneFilesBuildScenes = setSceneBuilder(&buildSceneFromFile);
} // namespace

} // namespace orc

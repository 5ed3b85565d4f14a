// Scene files: what a good one builds (defaults, prefabs, references), scene loads with objects
// that survive them, and the one message a bad file gets, never a half-loaded scene.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/assets/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "tests/TestKit.h"
#include "tests/engine/core/TestRecorder.h"

namespace orc::test {
namespace {

// Writes scene and prefab texts into a temporary data folder, loads them through the runtime and
// checks either the objects that come out or the error that comes back. The table of BadSceneFile
// loads each bad text twice over a running scene, at once and during play, and expects the same
// message and an untouched scene both times. The single tests after it cover size limits, files
// that are not regular, defaults and references, survivors, and the parsed files that are kept
// between loads. An error is an optional text, and no value means that the scene was loaded.
struct BadFileCase {
    const char* name;
    std::string scene;                 ///< Text of scenes/bad.json.
    std::string prefab;                ///< Text of prefabs/Thing.json ("" for none).
    std::vector<std::string> mentions; ///< Pieces the message must hold.
};

class BadSceneFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadSceneFile, IsRefusedWithOneMessageNamingFileAndPlace) {
    const BadFileCase& c = GetParam();
    World w;
    // This gives the world a scene to lose: one top object N under the scene name "main". The
    // checks below rely on both.
    w.loadFixture("rt_next");
    w.data.scene("bad", c.scene);
    // Without a text no file is written, which is how the case "prefab missing" gets its missing
    // file.
    if (!c.prefab.empty()) w.data.prefab("Thing", c.prefab);
    // The first scene has logged its own start, so the log must be emptied for a later line to
    // count against the bad file.
    w.log.clear();

    auto err = w.rt->loadSceneNow("bad");
    ASSERT_TRUE(err.has_value()) << c.name;
    for (auto& m : c.mentions) EXPECT_NE(err->find(m), std::string::npos) << c.name << ": " << *err << "\nlacks: " << m;
    EXPECT_EQ(err->find('\n'), std::string::npos) << "one line: " << *err;
    // Some cases hold up to 100000 brackets or a text of several thousand characters. A message
    // that quoted the faulty part in full would fail here.
    EXPECT_LT(err->size(), 1000u) << "a short line: " << err->substr(0, 2000);
    // Nothing of the bad file was made, the old scene stands.
    EXPECT_TRUE(w.log.empty()) << c.name << ": " << w.log.front();
    EXPECT_EQ(w.rt->sceneName(), "main");
    ASSERT_EQ(w.rt->roots().size(), 1u);
    EXPECT_EQ(w.rt->roots()[0]->name, "N");

    // Asked for during play, the load fails at the next frame with the same message in the log.
    w.rt->loadScene("bad");
    // loadScene only takes the request; the load itself happens inside this frame. The error then
    // goes to the log, since there is no caller left to return it to.
    w.frames(1);
    EXPECT_EQ(w.rt->sceneName(), "main");
    EXPECT_EQ(w.count("cannot load scene \"bad\": " + *err), 1) << (w.log.empty() ? "" : w.log.back());
    EXPECT_NE(w.find("N"), nullptr);
}

// A sound object to put before a faulty one. If the loader made objects while still reading, this
// recorder would log that it woke up and the empty-log check would catch it. It also moves the
// fault to objects[1], so the index in the message is tested with something other than 0.
const std::string kFine = R"({"name": "Fine", "components": [{"type": "TestRecorder"}]})";

/// A scene whose first object nests `depth` children inside each other, `innermost` the
/// children of the last one.
std::string nestedChildren(int depth, const std::string& innermost = "") {
    // A depth of 2 with X inside gives objects holding n, which holds n, which holds X. Every
    // bracket is closed again, so the text is valid JSON and can be refused only for its depth.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += innermost;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

/// A scene whose object's position is an array nested `depth` deep.
std::string nestedPosition(int depth) {
    // A depth of 3 gives the position [[[]]], again valid JSON with its brackets balanced.
    return R"({"objects": [{"name": "A", "position": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

// Many numbers are chosen by what a careless conversion would make of them. 4294967297 is 2^32 + 1
// and would turn into 1, 18446744073709551615 is 2^64 - 1 and would turn into -1, and 2147483648
// is one past the largest 32-bit int. 1e39 fits a double but not a float. Layer 32 is the first
// one past the range. In the last case the prefab uses itself 25 levels down, so the depth has to
// be counted across files. A fault in a prefab names the prefab's file, not the scene's.
INSTANTIATE_TEST_SUITE_P(
    Assets, BadSceneFile,
    ::testing::Values(
        BadFileCase{"syntax error",
                    "{\n  \"format\": 1,\n  \"objects\": [" + kFine + ",\n    {\"name\": \"B\",, }\n  ]\n}",
                    "",
                    {"scenes/bad.json", "line 4", "syntax error"}},
        BadFileCase{"unknown component type",
                    R"({"objects": [)" + kFine + R"(, {"name": "B", "components": [{"type": "Contrl"}]}]})",
                    "",
                    {"scenes/bad.json", "objects[1].components[0]", "unknown component type \"Contrl\""}},
        BadFileCase{"unknown field",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "valu": 3}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0]", "unknown field \"valu\""}},
        BadFileCase{"missing id reference",
                    R"({"objects": [)" + kFine +
                        R"(, {"name": "A", "components": [{"type": "TestRecorder", "other": {"ref": "nobody"}}]}]})",
                    "",
                    {"scenes/bad.json", "objects[1].components[0].other", "missing id \"nobody\""}},
        BadFileCase{"reference to an object without the component",
                    R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "SphereCollider"}]},
                                    {"name": "B", "components": [{"type": "TestRecorder", "peer": {"ref": "a"}}]}]})",
                    "",
                    {"scenes/bad.json", "objects[1].components[0].peer", "BoxCollider"}},
        BadFileCase{"text for a whole number",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "value": "7"}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].value", "whole number"}},
        BadFileCase{"fraction for a whole number",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "value": 7.5}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].value", "whole number"}},
        BadFileCase{"text in a number list",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [1, "x"]}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].numbers", "[1]"}},
        BadFileCase{"short vector deep in the tree",
                    R"({"objects": [{"name": "A", "children": [)" + kFine +
                        R"(, {"name": "C", "components": [{"type": "BoxCollider", "size": [1, 2]}]}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].children[1].components[0].size"}},
        BadFileCase{"bad position",
                    R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].position"}},
        BadFileCase{"layer out of range",
                    R"({"objects": [{"name": "A", "layer": 32}]})",
                    "",
                    {"scenes/bad.json", "objects[0].layer"}},
        BadFileCase{"enabled not a flag",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "enabled": 1}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].enabled"}},
        BadFileCase{"object without a name",
                    R"({"objects": [)" + kFine + R"(, {"tag": "x"}]})",
                    "",
                    {"scenes/bad.json", "objects[1]", "name"}},
        BadFileCase{"id used twice",
                    R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                    "",
                    {"scenes/bad.json", "objects[1].id", "\"x\""}},
        BadFileCase{"no objects", R"({"format": 1})", "", {"scenes/bad.json", "objects"}},
        BadFileCase{"unknown format", R"({"format": 2, "objects": []})", "", {"scenes/bad.json", "format"}},
        BadFileCase{"prefab missing",
                    R"({"objects": [)" + kFine + R"(, {"prefab": "Nope"}]})",
                    "",
                    {"scenes/bad.json", "objects[1]", "prefab \"Nope\" not found"}},
        BadFileCase{"prefab name is a path",
                    R"({"objects": [{"prefab": "../scenes/bad"}]})",
                    "",
                    {"scenes/bad.json", "objects[0]", "not a plain name"}},
        BadFileCase{"fault inside a prefab",
                    R"({"objects": [)" + kFine + R"(, {"prefab": "Thing"}]})",
                    R"({"objects": [{"name": "Thing", "components": [{"type": "TestRecorder", "value": true}]}]})",
                    {"prefabs/Thing.json", "objects[0].components[0].value"}},
        BadFileCase{"prefab with two objects",
                    R"({"objects": [{"prefab": "Thing"}]})",
                    R"({"objects": [{"name": "a"}, {"name": "b"}]})",
                    {"prefabs/Thing.json", "exactly one object"}},
        // Numbers that do not fit what reads them.
        BadFileCase{"number beyond a double",
                    "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
                    "",
                    {"scenes/bad.json", "line 2", "1e400"}},
        BadFileCase{"number beyond a double in a prefab",
                    R"({"objects": [{"prefab": "Thing"}]})",
                    R"({"objects": [{"name": "Thing", "scale": [1, -1e400, 1]}]})",
                    {"prefabs/Thing.json", "1e400"}},
        BadFileCase{"position beyond a float",
                    R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].position", "out of range"}},
        BadFileCase{"field beyond a float",
                    R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, 1, -1e300]}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].size", "out of range"}},
        BadFileCase{"layer that wraps to 1",
                    R"({"objects": [{"name": "A", "layer": 4294967297}]})",
                    "",
                    {"scenes/bad.json", "objects[0].layer", "4294967297"}},
        BadFileCase{"layer beyond 64 bits",
                    R"({"objects": [{"name": "A", "layer": 18446744073709551617}]})",
                    "",
                    {"scenes/bad.json", "objects[0].layer"}},
        BadFileCase{
            "format that wraps to 1", R"({"format": 4294967297, "objects": []})", "", {"scenes/bad.json", "format"}},
        BadFileCase{
            "whole number that wraps to minus 1",
            R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "value": 18446744073709551615}]}]})",
            "",
            {"scenes/bad.json", "objects[0].components[0].value", "out of range"}},
        BadFileCase{"whole number just past 32 bits",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "value": 2147483648}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].value", "out of range"}},
        // Keys given twice: the parser would keep the last without a word.
        BadFileCase{"a key given twice",
                    "{\"objects\": [\n  {\"name\": \"A\", \"name\": \"B\"}]}",
                    "",
                    {"scenes/bad.json", "line 2", "\"name\" is given twice"}},
        BadFileCase{"a second objects list",
                    R"({"objects": [{"name": "A"}], "objects": []})",
                    "",
                    {"scenes/bad.json", "\"objects\" is given twice"}},
        BadFileCase{"a field given twice in a prefab",
                    R"({"objects": [{"prefab": "Thing"}]})",
                    R"({"objects": [{"name": "T", "components": [{"type": "TestRecorder", "value": 1, "value": 2}]}]})",
                    {"prefabs/Thing.json", "\"value\" is given twice"}},
        // Sizes that would fill the memory.
        BadFileCase{"a text longer than a text holds",
                    R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "label": ")" +
                        std::string(4097, 'x') + R"("}]}]})",
                    "",
                    {"scenes/bad.json", "objects[0].components[0].label", "at most 4096"}},
        BadFileCase{"a large prefab used too often",
                    R"({"objects": [)" +
                        [] {
                            // One use of the prefab is a little over 200,000 bytes, which is
                            // accepted on its own, but 100 uses come to about 20 MB and cross the
                            // limit of 16 MB. The case looks for "objects[" without an index, so
                            // it does not fix which use is the one too many.
                            std::string uses;
                            for (int i = 0; i < 100; ++i) uses += std::string(i ? ", " : "") + R"({"prefab": "Thing"})";
                            return uses;
                        }() +
                        "]}",
                    R"({"objects": [{"name": "T", "comment": ")" + std::string(200000, 'x') + R"("}]})",
                    {"scenes/bad.json", "objects[", "16 MB"}},
        // Nesting the loader, the object tree and the dump writer would follow into a stack overflow.
        BadFileCase{"children 20000 deep", nestedChildren(20000), "", {"scenes/bad.json", "line 1", "nest deeper"}},
        BadFileCase{"position array 100000 deep", nestedPosition(100000), "", {"scenes/bad.json", "nest deeper"}},
        BadFileCase{"objects nested deep across prefabs",
                    nestedChildren(25, R"({"prefab": "Thing"})"),
                    nestedChildren(25, R"({"prefab": "Thing"})"),
                    {"prefabs/Thing.json", "objects nest deeper"}}),
    [](const auto& info) {
        // Test names may not hold spaces, and two cases with the same name would clash.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(SceneFile, PrefabsThatMultiplyAreStoppedAtTheObjectLimit) {
    // Six copies of the next prefab a level, seven levels: 279,936 objects if nothing stopped it.
    World w;
    // Each level holds six of the next: 1 + 6 + 36 + 216 + 1,296 + 7,776 + 46,656 makes 55,987
    // objects, just past the limit of 50,000. With one level less it would be 9,331 and the scene
    // would load, so the count of levels matters.
    for (int level = 1; level <= 7; ++level) {
        std::string children;
        // The last level adds no children, which ends the chain; without that check P7 would ask
        // for a P8 that does not exist.
        for (int i = 0; i < 6 && level < 7; ++i)
            children += std::string(i ? ", " : "") + R"({"prefab": "P)" + std::to_string(level + 1) + R"("})";
        // A prefab file must hold exactly one object, so the six copies go in as children of a
        // single "p".
        w.data.prefab("P" + std::to_string(level), R"({"objects": [{"name": "p", "children": [)" + children + "]}]}");
    }
    w.data.scene("bad", R"({"objects": [{"prefab": "P1"}]})");
    auto err = w.rt->loadSceneNow("bad");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("more than 50000 objects"), std::string::npos) << *err;
    // No scene was loaded before, so a single top object here would have to come from the refused
    // one.
    EXPECT_TRUE(w.rt->roots().empty()) << "nothing of it was made";
}

TEST(SceneFile, ValidationReportsHugeNumbersAndDeepNestingAsProblems) {
    World w;
    // A sound scene among the bad ones, which must add nothing to the list of problems.
    w.data.scene("good", R"({"objects": [{"name": "A"}]})");
    w.data.scene("huge", R"({"objects": [{"name": "A", "position": [0, 0, 1e400]}]})");
    // No scene uses this prefab, so it is reported only if validation reads the prefab files on
    // their own as well.
    w.data.prefab("deep", nestedPosition(50000));
    const auto problems = validateData(*w.rt, w.data.str());
    // An ASSERT, because the lines below index the list. The scene's problem comes before the
    // prefab's.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("scenes/huge.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("1e400"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("prefabs/deep.json"), std::string::npos) << problems[1];
    EXPECT_LT(problems[1].size(), 200u) << problems[1].substr(0, 400);
}

TEST(SceneFile, DataFilesThatAreNotRegularFilesAreRefusedWithOneLine) {
    // A FIFO would block the load for ever.
    World w;
    w.data.scene("fine", R"({"objects": [{"prefab": "pipe"}]})");
    // No prefab was written through the kit in this test, so the folder has to be made before
    // mkfifo can put a pipe in it. The scenes folder is there from the line above.
    std::filesystem::create_directories(w.data.path() / "prefabs");
    // If the pipe could not be made, the load would complain about a missing file instead, so the
    // test stops here on failure.
    ASSERT_EQ(::mkfifo((w.data.path() / "scenes" / "fifo.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((w.data.path() / "prefabs" / "pipe.json").c_str(), 0600), 0);
    auto err = w.rt->loadSceneNow("fifo");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("scenes/fifo.json: not a regular file"), std::string::npos) << *err;
    // The scene file itself is fine; the refusal has to come from the prefab it uses, before that
    // pipe is opened for reading.
    err = w.rt->loadSceneNow("fine");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("prefab \"pipe\" not a regular file"), std::string::npos) << *err;
    const auto problems = validateData(*w.rt, w.data.str());
    ASSERT_EQ(problems.size(), 3u); // the FIFO scene, the scene using the FIFO prefab, the FIFO prefab
    for (const auto& p : problems) EXPECT_NE(p.find("not a regular file"), std::string::npos) << p;
}

TEST(SceneFile, MissingSceneOrAPathForANameIsRefused) {
    World w;
    auto err = w.rt->loadSceneNow("nothing");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("scenes/nothing.json"), std::string::npos) << *err;
    // The name itself is refused, whether or not there is a file at the place it points to.
    err = w.rt->loadSceneNow("../etc/passwd");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("not a plain name"), std::string::npos) << *err;
}

TEST(SceneFile, DefaultsPrefabsAndReferences) {
    World w;
    // The component refers to "inner" before the child with that id appears in the text, so
    // references can be resolved only once the whole prefab has been read.
    w.data.prefab("Thing", R"({"objects": [{"name": "Thing", "tag": "bonus", "position": [1, 0, 0],
        "components": [{"type": "TestRecorder", "value": 3, "other": {"ref": "inner"}}],
        "children": [{"name": "Inner", "id": "inner"}]}]})");
    // Thing is used twice, and each use brings its own "inner" without a clash, while the same id
    // given twice in one file is an error. User refers to "second" and sets its other reference to
    // null outright, which is allowed.
    w.loadText(R"({"format": 1, "objects": [
        {"name": "Plain"},
        {"prefab": "Thing"},
        {"prefab": "Thing", "id": "second", "name": "Second", "position": [5, 0, 0], "active": false},
        {"name": "User", "components": [{"type": "TestRecorder", "other": {"ref": "second"}, "peer": null}]}
    ]})");
    Object* plain = w.find("Plain");
    ASSERT_NE(plain, nullptr);
    // From here to the empty component list these are the values of an object that gives nothing
    // but its name.
    EXPECT_EQ(plain->tag, "Untagged");
    EXPECT_EQ(plain->layer, 0);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(plain->transform().localPosition(), Vec3(0.0f));
    EXPECT_EQ(plain->transform().localScale(), Vec3(1.0f));
    EXPECT_TRUE(plain->components().empty());

    Object* thing = w.find("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->tag, "bonus");
    EXPECT_EQ(thing->get<TestRecorder>()->value, 3);
    EXPECT_EQ(thing->get<TestRecorder>()->other.get(), thing->child("Inner")) << "prefab ids resolve inside it";

    Object* second = nullptr;
    // The search goes over the full object list, inactive ones included, because Second is
    // switched off.
    for (Object* o : w.rt->allObjects())
        if (o->name == "Second") second = o;
    ASSERT_NE(second, nullptr) << "keys beside \"prefab\" replace the prefab's own";
    EXPECT_FALSE(second->activeSelf());
    // The position beside "prefab" replaces the prefab's own [1, 0, 0]; were the two added, x
    // would be 6.
    EXPECT_EQ(second->transform().localPosition(), Vec3(5, 0, 0));
    // The reference leads to the child of this copy and not to that of the first Thing.
    EXPECT_EQ(second->get<TestRecorder>()->other.get(), second->child("Inner"));
    EXPECT_EQ(w.find("User")->get<TestRecorder>()->other.get(), second) << "an id beside \"prefab\" names the instance";
    EXPECT_EQ(w.find("User")->get<TestRecorder>()->peer.get(), nullptr);
}

TEST(SceneFile, SurvivorsAreKeptAcrossLoadsAndFoundByName) {
    World w;
    // The file is in place before the first scene runs, since loadScene below finds it by name.
    w.data.scene("next", fixtureText("rt_next"));
    w.loadText(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "TestRecorder", "other": {"ref": "gone"}}],
         "children": [{"name": "KeeperChild"}]},
        {"name": "Gone", "id": "gone", "components": [{"type": "TestRecorder"}]}
    ]})");
    Object* keeper = w.find("Keeper");
    w.rt->keepOnSceneLoad(keeper->child("KeeperChild")); // marking a child keeps its whole top object
    // One frame in the old scene lets Keeper start and update once, so a second start after the
    // load would show in the log.
    w.frames(1);
    w.rt->loadScene("next");
    w.frames(1);
    EXPECT_EQ(w.rt->sceneName(), "next");
    // The pointer is compared, not just the name: the very same object has to live on, not a copy
    // of it.
    EXPECT_EQ(w.find("Keeper"), keeper);
    EXPECT_NE(w.find("KeeperChild"), nullptr);
    EXPECT_NE(w.find("N"), nullptr);
    EXPECT_EQ(w.find("Gone"), nullptr);
    EXPECT_EQ(keeper->get<TestRecorder>()->other.get(), nullptr) << "a reference into the old scene reads null";
    EXPECT_EQ(w.count("Keeper awake"), 1);
    EXPECT_EQ(w.count("Keeper start value=0"), 1) << "survivors do not start again";
    // One update comes from the frame before the load and one from the frame that does the load,
    // so a survivor does not miss a step while the scene changes.
    EXPECT_EQ(w.count("Keeper update"), 2) << "and keep stepping";
    // Survivors stay survivors through the next load too.
    w.rt->loadScene("next");
    w.frames(1);
    EXPECT_EQ(w.find("Keeper"), keeper);
    // Keeper and one N: the N of the load before is gone, although the scene has the same name.
    EXPECT_EQ(w.rt->roots().size(), 2u);
}

// The runtime keeps the prefab files it parsed for the next load; a file changed in between (to
// a text as long as before), made bad, or removed is read as it is now.
TEST(SceneFile, APrefabChangedBetweenLoadsIsReadAfresh) {
    World w;
    const std::string scene = R"({"objects": [{"prefab": "Thing"}]})";
    w.data.prefab("Thing", R"({"objects": [{"name": "AAAA"}]})");
    // loadText stores the text as the scene "main", the name that loadSceneNow is given further
    // down.
    w.loadText(scene);
    EXPECT_NE(w.find("AAAA"), nullptr);

    w.data.prefab("Thing", R"({"objects": [{"name": "BBBB"}]})");
    w.loadText(scene);
    EXPECT_EQ(w.find("AAAA"), nullptr);
    EXPECT_NE(w.find("BBBB"), nullptr);

    // The closing brackets are missing, so the text cannot be parsed. The load has to say so and
    // not fall back on the copy it parsed before.
    w.data.prefab("Thing", R"({"objects": [{"name": "BBBB"})");
    auto err = w.rt->loadSceneNow("main");
    ASSERT_TRUE(err.has_value()) << "a prefab cut short";
    EXPECT_NE(err->find("Thing.json"), std::string::npos) << *err;

    // A kept copy must not stand in for a file that is gone either.
    std::filesystem::remove(std::filesystem::path(w.data.str()) / "prefabs" / "Thing.json");
    err = w.rt->loadSceneNow("main");
    ASSERT_TRUE(err.has_value()) << "a prefab gone";
    EXPECT_NE(err->find("not found"), std::string::npos) << *err;
}

TEST(SceneFile, APreparedSceneIsBuiltFromItsParsedTextOnceAndABadOneIsNotKept) {
    World w;
    w.data.scene("ahead", R"({"objects": [{"name": "Ready"}]})");
    // The call takes a folder and a name but no runtime, so what it keeps lies outside w until a
    // load of that scene picks it up. It returns true when the text was parsed and kept.
    ASSERT_TRUE(prepareSceneFile(w.data.str(), "ahead"));
    // Gone from the folder: the prepared text builds it, once.
    std::filesystem::remove(std::filesystem::path(w.data.str()) / "scenes" / "ahead.json");
    w.loadNow("ahead");
    EXPECT_NE(w.find("Ready"), nullptr);
    // The first load used up the prepared text, so this one goes to the folder and finds no file
    // there.
    auto err = w.rt->loadSceneNow("ahead");
    ASSERT_TRUE(err.has_value()) << "a prepared scene is used once";
    EXPECT_NE(err->find("no such scene file"), std::string::npos) << *err;

    // A file that cannot be parsed is not kept: the load says what is wrong with it as ever.
    w.data.scene("broken", R"({"objects": [)");
    // False stands alike for a text that cannot be parsed, a missing file and a name that is a
    // path. The reason is not given here but by the load that follows.
    EXPECT_FALSE(prepareSceneFile(w.data.str(), "broken"));
    EXPECT_FALSE(prepareSceneFile(w.data.str(), "missing"));
    EXPECT_FALSE(prepareSceneFile(w.data.str(), "../scenes/ahead"));
    err = w.rt->loadSceneNow("broken");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("broken.json"), std::string::npos) << *err;
}

} // namespace
} // namespace orc::test

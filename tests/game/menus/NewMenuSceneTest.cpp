// The shipped start-up and menu scenes: every text in both languages, every button reachable.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimRunner.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderers.h"
#include "game/player_data/PrefKeys.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using nlohmann::json;

// Checks the shipped scenes in two ways: some tests read the scene JSON directly, others run the
// game on that data and compare what comes out. textsOf flattens a scene into a map from object
// path to texts, which the language tests and the bonus card test use as their reference. sim runs
// the command-line runner and turns each output line into JSON, from which the tests pick the
// scene, url, ad, quit and dump lines. In scripted runs the frame numbers in the input text and
// the dump frames depend on each other, so move them together.
struct SceneText {
    std::string english, russian; ///< Both empty: a text the code writes.
    std::string sceneText;        ///< The text as the file has it.
    bool translated = false;
};

/// Every TextMesh of a scene file by object path, with its Lang versions if it has them.
std::map<std::string, SceneText> textsOf(const std::string& scene) {
    std::ifstream in(std::string(ORCADE_DATA_DIR) + "/scenes/" + scene + ".json");
    // A missing or malformed scene file makes parse throw, so the calling test fails here instead
    // of going on with an empty map.
    const json file = json::parse(in);
    std::map<std::string, SceneText> out;
    std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& parent) {
        // Returning here drops the whole subtree, so children listed under a prefab object are not
        // visited either.
        if (o.contains("prefab")) return; // models from prefabs carry no texts
        const std::string path =
            parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        SceneText t;
        bool hasText = false;
        for (const json& c : o.value("components", json::array())) {
            if (c["type"] == "TextMesh") {
                hasText = true;
                t.sceneText = c.value("text", "");
            }
            if (c["type"] == "Lang") {
                // Set by the presence of a Lang component, not by its strings, so a Lang with an
                // empty version still counts as translated and the first test can report it.
                t.translated = true;
                t.english = c.value("English", "");
                t.russian = c.value("Russian", "");
            }
        }
        // Stored only after all components are read, because Lang may come before or after
        // TextMesh. A Lang without a TextMesh is dropped. Siblings with the same path share one
        // entry and the last one wins.
        if (hasText) out[path] = t;
        for (const json& ch : o.value("children", json::array())) walk(ch, path);
    };
    for (const json& o : file["objects"]) walk(o, "");
    return out;
}

// Tells wording from plain numbers: "+12" gives false, "Play" gives true. Symbols outside ASCII,
// such as a star, count as letters too.
bool hasLetters(const std::string& s) {
    // The unsigned type matters: isalpha is undefined for negative values, and with a signed char
    // the test against 0x80 could never hold.
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true; // any byte of a UTF-8 letter
    return false;
}

TEST(NewMenuScene, EveryTextAPlayerReadsHasBothLanguages) {
    const auto texts = textsOf("NewMenu");
    // Guards against a walk that finds little or nothing, since the loop below would pass on an
    // empty map.
    ASSERT_GT(texts.size(), 40u);
    for (const auto& [path, t] : texts) {
        SCOPED_TRACE(path);
        if (t.translated) {
            EXPECT_FALSE(t.english.empty());
            EXPECT_FALSE(t.russian.empty());
            EXPECT_NE(t.english, t.russian) << "one version was not translated";
        } else {
            EXPECT_FALSE(hasLetters(t.sceneText)) << "code writes only numbers here: \"" << t.sceneText << "\"";
        }
    }
}

TEST(NewMenuScene, TheSystemLanguageDecidesEveryText) {
    const auto texts = textsOf("NewMenu");
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        // Made afresh for each language so that nothing stored in the English run reaches the
        // Russian one. The config holds raw pointers to the store and the platform, so both are
        // declared before the runtime and outlive it.
        auto prefs = makeMemoryPrefStore();
        HeadlessPlatform platform;
        platform.lang = lang;
        platform.now = "03/05/2026 14:30:00";
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.prefs = prefs.get();
        cfg.platform = &platform;
        Runtime rt(cfg);
        rt.onLog = [](const std::string&) {};
        ASSERT_FALSE(rt.loadSceneNow("start"));
        // Six frames are allowed for the start scene to hand over to the menu; the next line stops
        // the test if it has not.
        for (int i = 0; i < 6; ++i) rt.frame(1.0 / 60.0);
        ASSERT_EQ(rt.sceneName(), "NewMenu");
        int checked = 0;
        for (Object* o : rt.allObjects()) {
            auto mesh = o->get<TextMesh>();
            if (!mesh) continue;
            // The daily gift objects joined the start panel at start-up: match on the end of the path.
            const std::string path = o->path();
            for (const auto& [filePath, t] : texts) {
                if (!t.translated) continue;
                // The size check comes first because the subtraction is unsigned and would wrap
                // for a shorter path. For path "start/gift/desc" (15) and file path "gift/desc"
                // (9), comparison starts at 15 - 9 - 1 = 5, the slash. Including that slash keeps
                // "start/biggift/desc" from matching.
                if (path != filePath &&
                    !(path.size() > filePath.size() &&
                      path.compare(path.size() - filePath.size() - 1, std::string::npos, "/" + filePath) == 0))
                    continue;
                EXPECT_EQ(mesh->text, std::string(lang) == "ru" ? t.russian : t.english) << path;
                ++checked;
            }
        }
        int translated = 0;
        for (const auto& [p, t] : texts) translated += t.translated;
        // Without this count the loop would pass if no object matched. A lower number means a text
        // is missing at run time, a higher one that a file path matched more than one object.
        EXPECT_EQ(checked, translated) << "every translated text was found";
    }
}

/// Runs orcade-sim's runner on the shipped data; its output lines as JSON.
std::vector<json> sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    // An EXPECT, not an ASSERT, because ASSERT needs a function returning void; after a failure
    // the lines printed so far are still parsed.
    EXPECT_EQ(runSim(args, out, err), 0) << err.str();
    std::vector<json> lines;
    std::istringstream in(out.str());
    // Every output line has to be a complete JSON value; a blank or plain text line makes parse
    // throw.
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
}

TEST(NewMenuScene, APlayerCanReachAndUseEveryButton) {
    const test::TempData folder;
    const std::string input = (folder.path() / "menu_walk.txt").string();
    // Each line is a frame, a command and an object, with a parent in front where the name alone
    // would be ambiguous, as in speed/buyS. The stream is a temporary, so the file is flushed and
    // closed before sim reads it. Order matters: 1_mines is bought at frame 80 and entered at 210.
    std::ofstream(input) << "10 tapobj Play\n"
                            "20 tapobj b_shop\n"
                            "30 tapobj speed/buyS\n"
                            "40 tapobj lucky/buyS\n"
                            "50 tapobj shield/buyS\n"
                            "60 tapobj back\n"
                            "70 tapobj b_bonus\n"
                            "80 tapobj 1_mines/buy\n"
                            "90 tapobj back\n"
                            "100 tapobj b_company\n"
                            "110 tapobj back\n"
                            "120 tapobj b_survival1\n"
                            "130 tapobj back\n"
                            "140 tapobj play_bonus\n"
                            "150 tapobj back\n"
                            "160 tapobj sounds\n"
                            "170 tapobj rightjoy\n"
                            "180 tapobj DailyBonus_button\n"
                            "190 tapobj Play\n"
                            "200 tapobj b_bonus\n"
                            "210 tapobj 1_mines\n";
    const auto lines = sim({"--scene", "start", "--frames", "300", "--input", input, "--now", "03/05/2026 14:30:00",
                            "--pref-int", "coins=500", "--dump-final", "--only", "coins"});
    std::vector<std::string> scenes, urls;
    // Stays null if no dump line arrives; indexing it then yields nulls, so the comparisons below
    // fail rather than pass.
    json prefs;
    for (const json& l : lines) {
        EXPECT_FALSE(l.contains("error")) << l.dump();
        if (l.contains("scene")) scenes.push_back(l["scene"]);
        if (l.contains("url")) urls.push_back(l["url"]);
        if (l.contains("dump")) prefs = l["dump"]["prefs"];
    }
    // The exact list also proves that none of the panel and back taps loaded another scene on the
    // way.
    EXPECT_EQ(scenes, (std::vector<std::string>{"start", "NewMenu", "1_mines"}));
    EXPECT_EQ(urls.size(), 1u) << "the review reward opened the store page";
    EXPECT_EQ(prefs["speed"], 1);
    EXPECT_EQ(prefs["lucky"], 1);
    EXPECT_EQ(prefs["shield"], 1);
    EXPECT_EQ(prefs["1_mines"], 1);
    EXPECT_EQ(prefs["bonus"], 1);
    EXPECT_EQ(prefs["Review"], 1);
    EXPECT_EQ(prefs["sounds"], 0);
    EXPECT_EQ(prefs["jr"], 1);
    // The 05 comes from the date passed with --now, so the two must change together.
    EXPECT_EQ(prefs["Gifta"], "05");
    // 500 - 30 - 30 - 50 (upgrades) - 100 (bonus level) + 10 (review) + 20 (gift)
    EXPECT_EQ(prefs["coins"], 320);
}

TEST(NewMenuScene, EachBonusLevelsCardNamesTheKeysThatWinIt) {
    const auto texts = textsOf("NewMenu");
    for (const char* level : {"1_mines", "2_laberint"}) {
        std::ifstream in(std::string(ORCADE_DATA_DIR) + "/scenes/" + level + ".json");
        const std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain text search that takes the first match and relies on the file having one space
        // after the colon.
        const auto at = scene.find("\"KeysNeed\": ");
        ASSERT_NE(at, std::string::npos) << level;
        // The searched text is 12 characters long, quotes, colon and space included, so the
        // substring starts at the number; stoi stops at the first non-digit.
        const int keys = std::stoi(scene.substr(at + 12));
        const SceneText& card = texts.at(std::string("MenuStage/s3/") + level + "/desc");
        // rfind with position 0 can only match at the start, so 0 means the text begins with the
        // prefix.
        EXPECT_EQ(card.english.rfind(std::to_string(keys) + " keys", 0), 0u) << level << ": " << card.english;
        // Only the stem of the Russian word is compared, because its ending changes with the
        // number.
        EXPECT_EQ(card.russian.rfind(std::to_string(keys) + " ключ", 0), 0u) << level << ": " << card.russian;
    }
}

TEST(NewMenuScene, LevelIconsShowTheirStarsAndTheFirstTapTakesTheCoinsTheyLeft) {
    const test::TempData folder;
    const std::string input = (folder.path() / "menu_stars.txt").string();
    std::ofstream(input) << "10 tapobj Play\n20 tapobj b_company\n40 tapobj levels/3\n80 tapobj levels/3\n";
    // The dumps at frames 30 and 60 lie on either side of the first tap on level 3 at frame 40;
    // the second tap at 80 comes after both.
    const auto lines = sim({"--scene",
                            "start",
                            "--frames",
                            "150",
                            "--input",
                            input,
                            "--pref-int",
                            "level=5",
                            "--pref-int",
                            "stars3=2",
                            "--pref-int",
                            "starcoins3=12",
                            "--pref-int",
                            "stars1_mines=3",
                            "--pref-int",
                            "coins=5",
                            "--dump-at",
                            "30,60",
                            "--only",
                            "stars,reward,amount",
                            "--dump-final",
                            "--only",
                            "stars,reward,amount"});
    std::vector<std::string> scenes;
    std::vector<json> dumps;
    for (const json& l : lines) {
        if (l.contains("scene")) scenes.push_back(l["scene"]);
        if (l.contains("dump")) dumps.push_back(l["dump"]);
    }
    // The final dump may add a third entry; only the first two, in output order, are used.
    ASSERT_GE(dumps.size(), 2u);
    // The return type is spelled out because the two returns differ in type. An unknown path gives
    // null, and reading components from it in the text helper throws, so a renamed object fails
    // the test.
    auto look = [](const json& dump, const std::string& path) -> json {
        for (const json& o : dump["objects"])
            if (o["path"] == path) return o;
        return nullptr;
    };
    auto text = [](const json& o) -> std::string {
        for (const json& c : o["components"])
            if (c["type"] == "TextMesh") return c["text"];
        // Differs from an empty string on purpose: level 4 must have a TextMesh whose text is
        // empty, not lack one.
        return "<none>";
    };
    const json& before = dumps[0];
    EXPECT_EQ(text(look(before, "MenuStage/s2/levels/3/stars")), "★★☆");
    EXPECT_EQ(text(look(before, "MenuStage/s2/levels/4/stars")), "") << "no stars yet";
    EXPECT_EQ(text(look(before, "MenuStage/s3/1_mines/stars")), "★★★");
    EXPECT_TRUE(look(before, "MenuStage/s2/levels/3/reward")["active"]);
    EXPECT_EQ(text(look(before, "MenuStage/s2/levels/3/reward/amount")), "+12");
    EXPECT_FALSE(look(before, "MenuStage/s2/levels/4/reward")["active"]);
    const json& after = dumps[1];
    EXPECT_FALSE(look(after, "MenuStage/s2/levels/3/reward")["active"]) << "taken by the first tap";
    // The 5 coins stored at the start plus the 12 waiting on level 3.
    EXPECT_EQ(after["prefs"]["coins"], 17);
    EXPECT_EQ(after["prefs"]["starcoins3"], 0);
    EXPECT_EQ(scenes, (std::vector<std::string>{"start", "NewMenu", "3"})) << "the second tap starts the level";
}

TEST(NewMenuScene, TheRewardedBonusAsksForAVideoAndExitQuitsAfterTheFade) {
    const test::TempData folder;
    const std::string input = (folder.path() / "menu_reward.txt").string();
    // The video is ready a second after the menu opens and covers the screen for five more.
    std::ofstream(input) << "100 tapobj Rewarded\n500 tapobj exit\n";
    // The dump at frame 300 reads the reward well before the exit tap at 500. That tap waits until
    // the video is over: shown at 100, five seconds of 60 frames end near 400.
    const auto lines = sim({"--scene", "start", "--frames", "700", "--input", input, "--now", "03/05/2026 14:30:00",
                            "--dump-at", "300", "--only", "coins"});
    // Starting at 0 makes a run that never quits fail the lower bound below.
    int rewarded = 0, quitFrame = 0;
    json prefs;
    for (const json& l : lines) {
        EXPECT_FALSE(l.contains("error")) << l.dump();
        if (l.value("ad", "") == "rewarded") ++rewarded;
        if (l.contains("quit")) quitFrame = l["frame"];
        if (l.contains("dump")) prefs = l["dump"]["prefs"];
    }
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(prefs["Rewarda"], "05");
    EXPECT_EQ(prefs["coins"], 10);
    // One second of fading at 1/60 s a frame.
    EXPECT_GE(quitFrame, 559);
    EXPECT_LE(quitFrame, 562);
}

TEST(NewMenuScene, FirstUpgradesAreWithinReachOfAFewLevels) {
    std::ifstream in(std::string(ORCADE_DATA_DIR) + "/scenes/NewMenu.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const json file = json::parse(text);
    int items = 0;
    std::function<void(const json&)> walk = [&](const json& o) {
        for (const json& c : o.value("components", json::array()))
            if (c["type"] == "OnItemShop") {
                ++items;
                // ASSERT returns only from this call of the lambda, so this object's children are
                // skipped while the walk goes on elsewhere. The price list may be longer than the
                // highest level, but not shorter.
                ASSERT_GE(c["CostLvl"].size(), c["MaxLvl"].get<size_t>());
                EXPECT_LE(std::stoi(c["CostLvl"][0].get<std::string>()), 60) << "a first upgrade after a few levels";
                // Starting at 0 also demands that the first price be positive. Prices 30, 50, 80
                // pass; 30, 30 fails at the second.
                int last = 0;
                for (const json& p : c["CostLvl"]) {
                    const int price = std::stoi(p.get<std::string>());
                    EXPECT_GT(price, last) << "each level costs more";
                    last = price;
                }
            }
        for (const json& ch : o.value("children", json::array())) walk(ch);
    };
    for (const json& o : file["objects"]) walk(o);
    // Proves the walk really met the shop items, as the checks inside never run if none is found.
    EXPECT_EQ(items, 3);
}

TEST(NewMenuScene, TheTopsPlayHoldsUpgradesToAreTheShopsHighestLevels) {
    // Play holds a stored upgrade level to what the shop sells; the two must not drift apart.
    std::ifstream in(std::string(ORCADE_DATA_DIR) + "/scenes/NewMenu.json");
    const json file = json::parse(in);
    std::map<std::string, int> tops;
    // Passes down the parent's bare name, not a path, because the shop component sits on a child
    // and the upgrade is named by the object above it.
    std::function<void(const json&, const std::string&)> walk = [&](const json& o, const std::string& parent) {
        for (const json& c : o.value("components", json::array()))
            if (c["type"] == "OnItemShop") tops[parent] = c["MaxLvl"].get<int>();
        for (const json& ch : o.value("children", json::array())) walk(ch, o.value("name", ""));
    };
    for (const json& o : file["objects"]) walk(o, "");
    // Comparing whole maps also fails when the shop gains or loses an upgrade, not just when a
    // level differs.
    EXPECT_EQ(tops, (std::map<std::string, int>{
                        {"lucky", keys::LuckyTop}, {"shield", keys::ShieldTop}, {"speed", keys::SpeedTop}}));
}

} // namespace
} // namespace orc

// The stored keys: a player's existing store is read back under the same names and types.
#include "game/player_data/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace orc {
namespace {

TEST(PrefKeys, TheTableKeepsTheStoredNamesAndTypesEachOnce) {
    // These names are in players' store files: renaming one loses what it holds.
    const std::pair<std::string_view, keys::PrefType> stored[] = {
        {"coins", keys::PrefType::Int},    {"level", keys::PrefType::Int},  {"lang", keys::PrefType::Int},
        {"sounds", keys::PrefType::Int},   {"jr", keys::PrefType::Int},     {"timer", keys::PrefType::Float},
        {"bonus", keys::PrefType::Int},    {"Review", keys::PrefType::Int}, {"speed", keys::PrefType::Int},
        {"lucky", keys::PrefType::Int},    {"shield", keys::PrefType::Int}, {"Gifta", keys::PrefType::Text},
        {"Rewarda", keys::PrefType::Text},
    };
    std::set<std::string_view> seen;
    for (const keys::PrefKey& k : keys::All) {
        EXPECT_TRUE(seen.insert(k.name).second) << k.name << " listed twice";
        EXPECT_FALSE(k.meaning.empty()) << k.name;
    }
    for (const auto& [name, type] : stored) {
        SCOPED_TRACE(std::string(name));
        const std::string_view wanted = name;
        const auto it = std::find_if(keys::All.begin(), keys::All.end(),
                                     [wanted](const keys::PrefKey& k) { return k.name == wanted; });
        ASSERT_NE(it, keys::All.end());
        EXPECT_EQ(it->type, type);
    }
}

TEST(PrefKeys, TypedAccessorsReadWhatTheStoreHoldsUnderTheRawName) {
    auto prefs = makeMemoryPrefStore();
    // Never written: the store's defaults.
    EXPECT_EQ(keys::Coins.get(*prefs), 0);
    EXPECT_EQ(keys::Timer.get(*prefs), 0.0f);
    EXPECT_EQ(keys::Gifta.get(*prefs), "");

    prefs->setInt("coins", 125);
    prefs->setFloat("timer", 61.5f);
    prefs->setString("Gifta", "24");
    EXPECT_EQ(keys::Coins.get(*prefs), 125);
    EXPECT_EQ(keys::Timer.get(*prefs), 61.5f);
    EXPECT_EQ(keys::Gifta.get(*prefs), "24");

    keys::Coins.set(*prefs, -1);
    keys::Timer.set(*prefs, 0.25f);
    keys::Rewarda.set(*prefs, "07");
    EXPECT_EQ(prefs->getInt("coins"), -1);
    EXPECT_EQ(prefs->getFloat("timer"), 0.25f);
    EXPECT_EQ(prefs->getString("Rewarda"), "07");
    // A key read as another type than it holds reads the default, as the store promises.
    EXPECT_EQ(prefs->getInt("timer"), 0);
}

} // namespace
} // namespace orc

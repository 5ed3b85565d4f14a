/*
 * Checks the preference store that openWebStoragePrefStore lays over a key and text storage, here
 * a map in memory. Each test fills or watches the map, opens a store on it, then compares what the
 * getters return, what text lies in the map and how many lines were logged. Opening another store
 * on the same map plays the next visit to the page: the map alone carries values from one store to
 * the next. Tests that damage stored text put it in the map before opening, because opening is
 * when it is read and set aside.
 */
#include "engine/prefs/WebStoragePrefStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace orc {
namespace {

/// A browser's local storage in a map; `refuse` makes it refuse writes, as a full one does.
class MapStorage : public TextStorage {
public:
    std::map<std::string, std::string> items;
    bool refuse = false;

    std::vector<std::string> keys() const override {
        std::vector<std::string> out;
        for (const auto& [k, v] : items) out.push_back(k);
        return out;
    }
    std::optional<std::string> get(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& key, const std::string& value) override {
        // A refused write leaves the old text in place; reading, listing and removing go on
        // working.
        if (refuse) return false;
        items[key] = value;
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }
};

struct Opened {
    std::unique_ptr<PrefStore> store;
    std::vector<std::string> log;
};

/// Where the store keeps the preference `key` of the app "orcade".
std::string storedKey(const std::string& key) { return "orcade.pref." + key; }

Opened open(MapStorage& storage) {
    Opened o;
    o.store = openWebStoragePrefStore(storage, "orcade", [&o](const std::string& l) { o.log.push_back(l); });
    return o;
}

TEST(WebStoragePrefStore, EveryValueSurvivesAReopenExactly) {
    MapStorage storage;
    // The zero character is added on its own because a plain literal holding one would end there
    // when made into a std::string.
    const std::string text = std::string("line one\nline two, \"quoted\", ") + '\0' + " and Привет";
    {
        auto o = open(storage);
        o.store->setInt("coins", 120);
        o.store->setInt("low", std::numeric_limits<int32_t>::min());
        o.store->setInt("high", std::numeric_limits<int32_t>::max());
        o.store->setFloat("volume", 0.1f);
        // The edges of the float format: the smallest denormal, the largest finite magnitude, NaN
        // and infinity must all come back from text.
        o.store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        o.store->setFloat("big", -std::numeric_limits<float>::max());
        o.store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        o.store->setFloat("inf", -std::numeric_limits<float>::infinity());
        o.store->setString("text", text);
        o.store->setString("empty", "");
        o.store->setString("", "the empty key");
        // Every write is in the storage when it returns, before the store goes away.
        EXPECT_EQ(storage.items.at(storedKey("coins")), "i:120");
        EXPECT_TRUE(o.log.empty());
    }
    auto o = open(storage);
    EXPECT_TRUE(o.log.empty());
    EXPECT_EQ(o.store->getInt("coins"), 120);
    EXPECT_EQ(o.store->getInt("low"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(o.store->getInt("high"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(o.store->getFloat("volume"), 0.1f);
    EXPECT_EQ(o.store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(o.store->getFloat("big"), -std::numeric_limits<float>::max());
    // NaN is unequal even to itself, so a comparison with EXPECT_EQ would fail on the right value.
    EXPECT_TRUE(std::isnan(o.store->getFloat("nan")));
    EXPECT_EQ(o.store->getFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(o.store->getString("text"), text);
    EXPECT_EQ(o.store->getString(""), "the empty key");
    // Three ints, five floats and three strings. The count also shows that "empty" was stored,
    // since getString gives "" for a missing key too.
    EXPECT_EQ(o.store->all().size(), 11u);
}

/// A storage that remembers what it held after each change: every one is where a page closed
/// in the middle of a transaction may leave it.
class RecordingStorage : public MapStorage {
public:
    std::vector<std::map<std::string, std::string>> after;
    bool set(const std::string& key, const std::string& value) override {
        const bool stored = MapStorage::set(key, value);
        // A copy of the whole map is taken after the change, so later changes cannot alter it.
        after.push_back(items);
        return stored;
    }
    void remove(const std::string& key) override {
        MapStorage::remove(key);
        after.push_back(items);
    }
};

TEST(WebStoragePrefStore, ATransactionCountsWholeWhereverThePageClosed) {
    RecordingStorage storage;
    {
        auto o = open(storage);
        o.store->setInt("coins", 100);
        // Drops the snapshot of the first write, which holds 100 coins and would fail the check
        // for 70 below.
        storage.after.clear();
        // A purchase: the price, the level and an odd key with the batch's own separators in it.
        o.store->transaction([&] {
            o.store->setInt("coins", o.store->getInt("coins") - 30);
            o.store->setInt("speed", 1);
            o.store->setString("5:x", "7:i:1");
        });
        EXPECT_TRUE(o.log.empty());
    }
    // Three values alone would make three changes; more than three means the batch entry was
    // written or removed as well. It also keeps the loop below from running on nothing.
    ASSERT_GT(storage.after.size(), 3u);
    for (size_t cut = 0; cut < storage.after.size(); ++cut) {
        SCOPED_TRACE("closed after change " + std::to_string(cut + 1));
        MapStorage left;
        // Even the first snapshot must open with all three new values, so the first change has to
        // carry the whole transaction. Were coins written alone first, this cut would read 70
        // coins but speed 0.
        left.items = storage.after[cut];
        auto o = open(left);
        EXPECT_TRUE(o.log.empty()) << o.log.front();
        EXPECT_EQ(o.store->getInt("coins"), 70);
        EXPECT_EQ(o.store->getInt("speed"), 1);
        EXPECT_EQ(o.store->getString("5:x"), "7:i:1");
        EXPECT_EQ(left.items.count("orcade.batch"), 0u) << "the finished batch is gone";
    }
}

TEST(WebStoragePrefStore, ABatchThatCannotBeReadIsSetAsideWithOneLine) {
    MapStorage storage;
    storage.items[storedKey("coins")] = "i:5";
    storage.items["orcade.batch"] = "9:coins";
    auto o = open(storage);
    ASSERT_EQ(o.log.size(), 1u);
    EXPECT_NE(o.log[0].find("orcade.unreadable.batch"), std::string::npos) << o.log[0];
    // An unreadable batch must not disturb the values stored under their own keys.
    EXPECT_EQ(o.store->getInt("coins"), 5);
    EXPECT_EQ(storage.items.count("orcade.batch"), 0u);
    EXPECT_EQ(storage.items.at("orcade.unreadable.batch"), "9:coins");
}

TEST(WebStoragePrefStore, MissingKeysAndOtherTypesReadTheDefaults) {
    MapStorage storage;
    auto o = open(storage);
    EXPECT_EQ(o.store->getInt("none"), 0);
    EXPECT_EQ(o.store->getFloat("none"), 0.0f);
    EXPECT_EQ(o.store->getString("none"), "");
    // The text would parse as a number, yet the number getters give 0: the stored type decides,
    // not the look of the text.
    o.store->setString("mixed", "12");
    EXPECT_EQ(o.store->getInt("mixed"), 0);
    EXPECT_EQ(o.store->getFloat("mixed"), 0.0f);
    // A write of another type replaces the value and its type.
    o.store->setInt("mixed", 12);
    EXPECT_EQ(o.store->getString("mixed"), "");
    EXPECT_EQ(o.store->getInt("mixed"), 12);
    EXPECT_EQ(open(storage).store->getInt("mixed"), 12);
}

TEST(WebStoragePrefStore, UnreadableValuesAreSetAsideWithOneLogLine) {
    MapStorage storage;
    // Only "coins" is good. 2147483648 is one above the largest int32_t, and strtof would accept
    // both the hexadecimal form and the leading space, so the store has to be stricter than that.
    storage.items = {
        {storedKey("coins"), "i:40"},         {storedKey("noType"), "40"},
        {storedKey("badType"), "x:1"},        {storedKey("tooBig"), "i:2147483648"},
        {storedKey("notANumber"), "i:12abc"}, {storedKey("emptyInt"), "i:"},
        {storedKey("hexFloat"), "f:0x1p3"},   {storedKey("spaceFloat"), "f: 1.5"},
        {"someone else's key", "left alone"},
    };
    // A value set aside before keeps its place: the new one goes beside it.
    storage.items["orcade.unreadable.noType"] = "older";
    auto o = open(storage);
    // Seven values are set aside, but they share one line.
    ASSERT_EQ(o.log.size(), 1u);
    EXPECT_NE(o.log[0].find("\"tooBig\""), std::string::npos) << o.log[0];
    EXPECT_EQ(o.store->getInt("coins"), 40);
    EXPECT_EQ(o.store->getInt("tooBig"), 0);
    EXPECT_EQ(o.store->all().size(), 1u);
    EXPECT_EQ(storage.items.at("orcade.unreadable.tooBig"), "i:2147483648");
    EXPECT_EQ(storage.items.at("orcade.unreadable.noType"), "older");
    // The plain name is taken by the older value, so this one gets the suffix ".2" and neither is
    // lost.
    EXPECT_EQ(storage.items.at("orcade.unreadable.noType.2"), "40");
    EXPECT_EQ(storage.items.count(storedKey("tooBig")), 0u);
    EXPECT_EQ(storage.items.at("someone else's key"), "left alone");
    // Set aside once: the next visit starts clean and quiet.
    EXPECT_TRUE(open(storage).log.empty());
}

TEST(WebStoragePrefStore, ARefusingStorageKeepsTheGameGoingAndSaysSoOnce) {
    MapStorage storage;
    auto o = open(storage);
    storage.refuse = true;
    o.store->setInt("coins", 5);
    o.store->setInt("coins", 6);
    o.store->setString("Gifta", "24");
    // The storage took neither write, so 6 can only come from the store's own memory.
    EXPECT_EQ(o.store->getInt("coins"), 6);
    ASSERT_EQ(o.log.size(), 1u);
    storage.refuse = false;
    // A write that succeeds ends the run of refusals, so the next refusal logs a second line.
    o.store->setInt("coins", 7);
    storage.refuse = true;
    o.store->setInt("coins", 8);
    EXPECT_EQ(o.log.size(), 2u) << "a new run of refusals is told again";
    EXPECT_EQ(storage.items.at(storedKey("coins")), "i:7");
}

} // namespace
} // namespace orc

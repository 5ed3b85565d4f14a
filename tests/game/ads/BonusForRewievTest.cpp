// The review offer stays away once its reward was taken.
#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

TEST(BonusForRewiev, RemovesTheReviewOfferOnlyWhenReviewReadsOne) {
    struct Case {
        const char* name;
        std::optional<int32_t> review; ///< Stored "Review"; none: never written.
        bool offerStays;
    };
    const Case cases[] = {
        {"never taken", std::nullopt, true},
        {"stored 0", 0, true},
        {"taken", 1, false},
        {"an unexpected 2", 2, true},
    };
    for (const auto& c : cases) {
        auto prefs = makeMemoryPrefStore();
        if (c.review) prefs->setInt("Review", *c.review);
        prefs->setInt("review", 1); // another key: letter case counts
        AdWorld w({{"start", "ads_start"}}, "start", "ads_deployment", true, prefs.get());
        ASSERT_NE(w.find("review"), nullptr) << c.name << ": the offer is there before the first frame";
        w.frame();
        EXPECT_EQ(w.find("review") != nullptr, c.offerStays) << c.name;
        EXPECT_EQ(w.find("play_bonus") != nullptr, c.offerStays) << c.name << ": its button goes with it";
    }
}

} // namespace
} // namespace orc::test

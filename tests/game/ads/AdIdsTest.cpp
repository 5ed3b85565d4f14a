// The advertising identifiers as deployment settings: what makes a deployment usable, and that
// no identifier ever reaches the log line about it.
#include <gtest/gtest.h>

#include "game/ads/AdIds.h"
#include "tests/TestKit.h"

namespace orc::test {
namespace {

// The two controllers have different values for the same keys, so a mix-up between them shows.
// "ads_go" has no rewarded unit and the deployment is still usable.
constexpr const char* kGood = R"({"storePageUrl": "https://example.org",
  "ads": {"CallAd": {"app": "S-app", "banner": "S-ban", "interstitial": "S-int", "rewarded": "S-rew"},
          "ads_go": {"app": "S-app2", "banner": "S-ban2", "interstitial": "S-int2"}}})";

TEST(AdIds, ReadsEachControllersOwnIdentifiers) {
    AdDataDir data({}, "");
    data.writeDeployment(kGood);
    // An empty result means the deployment is usable; otherwise the result holds the text of the
    // problem.
    EXPECT_FALSE(adDeploymentProblem(data.str()));
    auto callAd = adIdsFor(data.str(), "CallAd");
    ASSERT_TRUE(callAd);
    EXPECT_EQ(callAd->app, "S-app");
    EXPECT_EQ(callAd->banner, "S-ban");
    EXPECT_EQ(callAd->interstitial, "S-int");
    EXPECT_EQ(callAd->rewarded, "S-rew");
    auto adsGo = adIdsFor(data.str(), "ads_go");
    ASSERT_TRUE(adsGo);
    EXPECT_EQ(adsGo->app, "S-app2");
    EXPECT_EQ(adsGo->banner, "S-ban2");
    EXPECT_EQ(adsGo->interstitial, "S-int2");
    // A controller the file does not list gives an empty result, not a set of empty identifiers.
    EXPECT_FALSE(adIdsFor(data.str(), "Other"));
}

TEST(AdIds, ABrokenDeploymentGivesNoAdvertsAndOneLineWithoutIdentifiers) {
    struct Case {
        const char* name;
        const char* text; ///< nullptr: no file.
        const char* says; ///< Part of the line.
    };
    // From "no CallAd" on, each row spoils one required entry, and the line must name the
    // controller and the key. A number in place of a string and an empty string count as problems
    // just as a missing key does. The text cut off in mid-object contains an identifier, so a
    // parse error must not quote its input.
    const Case cases[] = {
        {"no file", nullptr, "cannot read"},
        {"not JSON", "{\"ads\": {\"CallAd\": {\"app\": \"S-app\"", "not a JSON object"},
        {"a list", "[1, 2]", "not a JSON object"},
        {"no ads", R"({"storePageUrl": "https://example.org"})", "no object \"ads\""},
        {"no CallAd", R"({"ads": {"ads_go": {"app": "S-a", "banner": "S-b", "interstitial": "S-i"}}})",
         "no object \"CallAd\""},
        {"rewarded missing",
         R"({"ads": {"CallAd": {"app": "S-a", "interstitial": "S-i"},
                     "ads_go": {"app": "S-a", "banner": "S-b", "interstitial": "S-i"}}})",
         "\"CallAd\".\"rewarded\""},
        {"a number",
         R"({"ads": {"CallAd": {"app": 7, "interstitial": "S-i", "rewarded": "S-r"},
                     "ads_go": {"app": "S-a", "banner": "S-b", "interstitial": "S-i"}}})",
         "\"CallAd\".\"app\""},
        {"empty banner",
         R"({"ads": {"CallAd": {"app": "S-a", "interstitial": "S-i", "rewarded": "S-r"},
                     "ads_go": {"app": "S-a", "banner": "", "interstitial": "S-i"}}})",
         "\"ads_go\".\"banner\""},
    };
    for (const auto& c : cases) {
        AdDataDir data({}, "");
        // The folder was made without a deployment fixture, so skipping the write leaves no file
        // at all.
        if (c.text) data.writeDeployment(c.text);
        auto problem = adDeploymentProblem(data.str());
        // Stops the test here when there is no problem text, because the checks below dereference
        // it.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.says), std::string::npos) << c.name << ": " << *problem;
        // Position 0 means that the line begins with these words; finding them further on would
        // fail.
        EXPECT_EQ(problem->find("no adverts"), 0u) << c.name << ": " << *problem;
        // Every identifier in these cases begins with "S-", so one search for the prefix covers
        // them all.
        EXPECT_EQ(problem->find("S-"), std::string::npos) << c.name << ": an identifier in " << *problem;
        EXPECT_EQ(problem->find('\n'), std::string::npos) << c.name;
    }
}

// The banner is required of "ads_go" but optional for "CallAd", where leaving it out reads back as
// an empty string instead of making the deployment unusable.
TEST(AdIds, CallAdNeedsNoBannerUnit) {
    AdDataDir data({}, "");
    data.writeDeployment(R"({"ads": {"CallAd": {"app": "S-a", "interstitial": "S-i", "rewarded": "S-r"},
                                      "ads_go": {"app": "S-a", "banner": "S-b", "interstitial": "S-i"}}})");
    EXPECT_FALSE(adDeploymentProblem(data.str()));
    auto ids = adIdsFor(data.str(), "CallAd");
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->banner, "");
}

} // namespace
} // namespace orc::test

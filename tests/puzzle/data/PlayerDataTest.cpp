/*
 * Checks how the player's record is loaded, defaulted and saved as JSON text under the key
 * playerData. The record is read when the world starts, so tests put text into storage, restart,
 * and then look at the getters or at what the next save writes. Fields are judged one by one: a
 * bad one keeps its default while the others load. Text that couldn't be taken in full is kept
 * under playerData.corrupt, since the next save replaces the original. The last test covers the
 * storage keys themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/records/JsonText.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataWorld.hpp"
#include "support/Fixture.hpp"

namespace {

using Json = nlohmann::ordered_json;
using puzzle::data::PlayerData;
using puzzle::data::SaveDataKeys;
using puzzledata_test::DataWorld;
using puzzledata_test::kFixtureLevels;

class PlayerRecord : public ::testing::Test {
protected:
    void SetUp() override { world.start(); }
    // The record is looked up on each call, so after a restart tests reach the new run's record. A
    // reference kept across a restart would still point at the earlier one.
    [[nodiscard]] PlayerData& player() { return *world.locator().dataManager()->playerData(); }
    // This needs a save first: it dereferences the stored value and expects a string in it, and
    // std::get throws on any other kind.
    [[nodiscard]] Json storedRecord() const {
        return core::records::JsonText::read(std::get<std::string>(*world.stored("playerData")));
    }
    // Writing alone changes nothing in the running record; the restart is what makes a new one
    // read the text.
    void storeRecord(const std::string& text) {
        world.storage->saveData("playerData", text);
        world.restart();
    }

    DataWorld world{kFixtureLevels};
};

TEST_F(PlayerRecord, AFreshRecordHoldsTheDefaults) {
    EXPECT_FALSE(world.stored("playerData")) << "nothing is written until a writer asks";
    EXPECT_TRUE(player().shouldAutoLogInToGameServices());
    EXPECT_EQ(player().unsubmittedHighScores(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
    // The middle slot, the interstitial time, begins at the start of the run instead of 0. That is
    // why a fresh player can watch an opt-in advert at once but not an interstitial one.
    EXPECT_EQ(player().timestampsLastWatchedAd(),
              (std::array<double, 3>{0, static_cast<double>(puzzledata_test::kWallStart), 0}));
    EXPECT_EQ(player().rateGameState(), 0);
    EXPECT_EQ(player().previousVersionPlayed(), "");
    EXPECT_TRUE(player().canWatchOptInAd());
    EXPECT_FALSE(player().canWatchInterstitialAd());
}

// Ten fields are set or defaulted with distinct values, but the session's level count and the
// consecutive declines belong to the current run and must not be written.
TEST_F(PlayerRecord, RoundTripsExactlyTheSavedFields) {
    player().setNumInterstitialAdsSeen(3);
    player().setNumLevelsFinishedInLifetime(41);
    player().setNumLevelsFinishedThisSession(4);
    player().setNumSessionsPlayedInLifetime(9);
    player().setPreviousVersionPlayed("1.0.36");
    player().setRateGameState(2);
    player().setTimestampsLastWatchedAd({5, 6, 7});
    player().setUnsubmittedHighScores({"1", "22", "333", "4444"});
    player().setNumConsecutiveExtraMovesDeclines(2);
    player().save();
    const Json saved = storedRecord();
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items()) keys.push_back(key);
    // Comparing the full list of keys catches a field that is saved by mistake as well as one that
    // is missing.
    EXPECT_EQ(keys, (std::vector<std::string>{"numInterstitialAdsSeen", "numLevelsFinishedInLifetime",
                                              "numSessionsPlayedInLifetime", "previousVersionPlayed", "rateGameState",
                                              "shouldAutoLogInToGameServices", "timestampsLastWatchedAd",
                                              "unsubmittedHighScores"}));

    // Moving the clock makes the second start differ from the first, so the middle timestamp can
    // be traced: 6 was saved, yet the start time plus 5000 comes back.
    world.clock().advance(5000);
    world.restart();
    EXPECT_EQ(player().numInterstitialAdsSeen(), 3);
    EXPECT_EQ(player().numLevelsFinishedInLifetime(), 41);
    EXPECT_EQ(player().numLevelsFinishedThisSession(), 0) << "this run's counters start at 0";
    EXPECT_EQ(player().numSessionsPlayedInLifetime(), 9);
    EXPECT_EQ(player().previousVersionPlayed(), "1.0.36");
    EXPECT_EQ(player().rateGameState(), 2);
    EXPECT_EQ(player().timestampsLastWatchedAd(),
              (std::array<double, 3>{5, static_cast<double>(puzzledata_test::kWallStart + 5000), 7}))
        << "the interstitial time is the start's";
    EXPECT_EQ(player().unsubmittedHighScores(), (std::array<std::string, 4>{"1", "22", "333", "4444"}));
    EXPECT_EQ(player().numConsecutiveExtraMovesDeclines(), 0);
}

// A save writes the record's own fields afresh and doesn't merge them into the stored text, so
// keys it doesn't know are lost at that point.
TEST_F(PlayerRecord, UnknownKeysAreDroppedByTheNextSave) {
    storeRecord(R"({"rateGameState": 1, "legacyFlag": true, "extra": [1, 2]})");
    EXPECT_EQ(player().rateGameState(), 1);
    player().save();
    EXPECT_FALSE(storedRecord().contains("legacyFlag"));
    EXPECT_FALSE(storedRecord().contains("extra"));
}

TEST_F(PlayerRecord, EachMalformedFieldKeepsItsDefaultAndTheOthersLoad) {
    struct Case {
        const char* record;
        int sessions;
        int rate;
        bool autoLogIn;
        std::array<std::string, 4> slots;
        double optInTime;
        const char* version;
    };
    // An integer may be written as 7.0, but 7.5, the string "7" and the too large 1e12 are
    // refused. The string "false" isn't a boolean, so that field stays true. In the score list
    // each slot stands alone: "5" is taken, the bare number 6, "x7" and "-8" leave "0", and the
    // fifth and sixth entries have no slot. A list that is too short fills the slots it reaches.
    const Case cases[] = {
        {"not json", 0, 0, true, {"0", "0", "0", "0"}, 0, ""},
        {"[1, 2, 3]", 0, 0, true, {"0", "0", "0", "0"}, 0, ""},
        {R"({"numSessionsPlayedInLifetime": "7", "rateGameState": 2})", 0, 2, true, {"0", "0", "0", "0"}, 0, ""},
        {R"({"numSessionsPlayedInLifetime": 7.5, "rateGameState": 1e12})", 0, 0, true, {"0", "0", "0", "0"}, 0, ""},
        {R"({"numSessionsPlayedInLifetime": 7.0, "shouldAutoLogInToGameServices": "false"})",
         7,
         0,
         true,
         {"0", "0", "0", "0"},
         0,
         ""},
        {R"({"shouldAutoLogInToGameServices": false, "previousVersionPlayed": 1037})",
         0,
         0,
         false,
         {"0", "0", "0", "0"},
         0,
         ""},
        {R"({"unsubmittedHighScores": "1,2,3,4", "previousVersionPlayed": "1.0.37"})",
         0,
         0,
         true,
         {"0", "0", "0", "0"},
         0,
         "1.0.37"},
        {R"({"unsubmittedHighScores": ["5", 6, "x7", "-8", "9", "10"]})", 0, 0, true, {"5", "0", "0", "0"}, 0, ""},
        {R"({"unsubmittedHighScores": ["5"]})", 0, 0, true, {"5", "0", "0", "0"}, 0, ""},
        {R"({"timestampsLastWatchedAd": [123, "x", null]})", 0, 0, true, {"0", "0", "0", "0"}, 123, ""},
        {R"({"timestampsLastWatchedAd": {"0": 5}, "rateGameState": 1})", 0, 1, true, {"0", "0", "0", "0"}, 0, ""},
    };
    for (const auto& c : cases) {
        storeRecord(c.record);
        EXPECT_EQ(player().numSessionsPlayedInLifetime(), c.sessions) << c.record;
        EXPECT_EQ(player().rateGameState(), c.rate) << c.record;
        EXPECT_EQ(player().shouldAutoLogInToGameServices(), c.autoLogIn) << c.record;
        EXPECT_EQ(player().unsubmittedHighScores(), c.slots) << c.record;
        EXPECT_EQ(player().timestampsLastWatchedAd()[0], c.optInTime) << c.record;
        // The clock isn't moved in this test, so the middle timestamp is the same start time in
        // each row, whatever the record says.
        EXPECT_EQ(player().timestampsLastWatchedAd()[1], static_cast<double>(puzzledata_test::kWallStart)) << c.record;
        EXPECT_EQ(player().previousVersionPlayed(), c.version) << c.record;
    }
}

/// `depth` arrays one inside the other, around a 0.
std::string nestedArrays(int depth) {
    // A depth of 2 gives [[0]]. The parentheses select the constructor that takes a count and a
    // character.
    return std::string(static_cast<std::size_t>(depth), '[') + "0" + std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(PlayerRecord, AMemberItCannotTakeIsDroppedOnItsOwnAndTheTextKeptAside) {
    struct Case {
        const char* name;
        std::string record;
        const char* logged;  // the one line about the member
    };
    // Well past the limit, so the member is too deep whether or not an object is wrapped around
    // it.
    const std::string deep = nestedArrays(core::records::JsonText::kMaxDepth + 88);
    // In the first row a good field follows the deep member, so reading has to carry on beyond it.
    // The rows differ in why the member is refused, but in each one the two good fields must load.
    const Case cases[] = {
        {"too deep and unknown", R"({"numLevelsFinishedInLifetime":40,"future":)" + deep + R"(,"rateGameState":1})",
         R"(PlayerData: the member "future" is nested deeper than 512 levels and is dropped)"},
        {"too deep inside an object",
         R"({"numLevelsFinishedInLifetime":40,"rateGameState":1,"future":{"a":)" + deep + "}}",
         R"(PlayerData: the member "future" is nested deeper than 512 levels and is dropped)"},
        {"unknown", R"({"numLevelsFinishedInLifetime":40,"rateGameState":1,"legacyFlag":true})",
         R"(PlayerData: the unknown member "legacyFlag" is dropped)"},
        {"of the wrong kind", R"({"numLevelsFinishedInLifetime":40,"rateGameState":1,"numInterstitialAdsSeen":"3"})",
         "numInterstitialAdsSeen,is not an integer"},
    };
    for (const auto& c : cases) {
        // The capture has to exist before the record is stored, because the lines are written
        // during the restart. A new one per row keeps the rows' lines apart.
        platform::trace::TraceCapture trace;
        storeRecord(c.record);
        EXPECT_EQ(player().numLevelsFinishedInLifetime(), 40) << c.name;
        EXPECT_EQ(player().rateGameState(), 1) << c.name;
        const auto lines = trace.lines();
        // Exactly one line must match, so both silence and a repeated report fail.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }),
                  1)
            << c.name;
        // The copy is the complete original text, not just the member that was dropped.
        EXPECT_EQ(world.stored("playerData.corrupt"), platform::store::StoreValue(c.record)) << c.name;
        // The next save keeps what was read.
        player().save();
        EXPECT_EQ(storedRecord()["numLevelsFinishedInLifetime"], 40) << c.name;
        // Clearing the copy keeps a row from passing on the text left by the row before it.
        world.storage->saveData("playerData.corrupt", std::monostate{});
    }
}

TEST_F(PlayerRecord, ATextThatIsNoRecordIsKeptAsideBeforeTheNextSave) {
    // The third text is only one level too deep, and here the whole text is the nesting, so there
    // are no members to rescue.
    const std::string texts[] = {"not json", "[1, 2]", nestedArrays(core::records::JsonText::kMaxDepth + 1)};
    for (const auto& text : texts) {
        storeRecord(text);
        EXPECT_EQ(world.stored("playerData.corrupt"), platform::store::StoreValue(text)) << text.substr(0, 20);
        player().save();
        // By now the save has replaced playerData, and the copy is the one place where the old
        // text remains.
        EXPECT_EQ(world.stored("playerData.corrupt"), platform::store::StoreValue(text)) << text.substr(0, 20);
    }
    // A record read whole sets nothing aside.
    world.storage->saveData("playerData.corrupt", std::monostate{});
    player().save();
    world.restart();
    // The key still holds the empty value written above, so the restart has put no copy there.
    EXPECT_EQ(world.stored("playerData.corrupt"), platform::store::StoreValue(std::monostate{}));
}

TEST_F(PlayerRecord, SavesOnRequestFromTheBusAndOnTheSignInWish) {
    world.bus->dispatchDisplayEventWith(PlayerData::REQUEST_SAVE_DATA);
    const auto first = world.stored("playerData");
    ASSERT_TRUE(first);
    // Spoiling the stored text first proves that the second request really writes; otherwise the
    // equal text could be left over from the first.
    world.storage->saveData("playerData", std::string("overwritten"));
    world.bus->dispatchDisplayEventWith(PlayerData::REQUEST_SAVE_DATA);
    EXPECT_EQ(world.stored("playerData"), first) << "the same text again";

    // This setter saves by itself, with no call to save() and no request on the bus.
    player().setShouldAutoLogInToGameServices(false);
    EXPECT_EQ(storedRecord()["shouldAutoLogInToGameServices"], false);

    // A record of an earlier run no longer hears the bus.
    world.restart();
    world.storage->saveData("playerData", std::string("untouched"));
    // Unlike the sign-in wish, this change stays in memory. If the stopped record still answered
    // the bus, its save would replace the "untouched" text.
    player().setRateGameState(1);
    world.stop();
    world.bus->dispatchDisplayEventWith(PlayerData::REQUEST_SAVE_DATA);
    EXPECT_EQ(world.stored("playerData"), platform::store::StoreValue(std::string("untouched")));
}

TEST_F(PlayerRecord, OptInAdvertsWaitThirtyMinutes) {
    world.clock().advance(1000);
    // The first slot is the opt-in time. It's set to the current clock, so the wait begins at this
    // moment.
    player().setTimestampsLastWatchedAd({static_cast<double>(puzzledata_test::kWallStart + 1000), 0, 0});
    EXPECT_FALSE(player().canWatchOptInAd());
    // One tick short of the interval is still too early, and the next tick is enough: the wait is
    // over when the elapsed time equals the interval.
    world.clock().advance(PlayerData::kOptInAdInterval - 1);
    EXPECT_FALSE(player().canWatchOptInAd());
    world.clock().advance(1);
    EXPECT_TRUE(player().canWatchOptInAd());
    player().onPlayerWatchInterstitialAd();
    EXPECT_EQ(player().numInterstitialAdsSeen(), 1);
    // Watching an interstitial advert both counts it and stores the record straight away.
    EXPECT_EQ(storedRecord()["numInterstitialAdsSeen"], 1);
}

// Saved data is found again by these exact texts, so changing one would cut players off from what
// was stored under it.
TEST(SaveKeys, BuildTheKeysOfEveryRecord) {
    struct Case {
        std::string key;
        const char* expected;
    };
    // Kinds of level are matched by exact spelling: "Stage" becomes "stage" in the key, while
    // "stage" itself and "DailyChallenge" aren't recognised and become "undefined". The index is
    // appended in either case.
    const Case cases[] = {
        {SaveDataKeys::highScore("Stage", 2), "highScoreLevel_stage2"},
        {SaveDataKeys::numCumulativeRoundsPlayedOfLevel("DailyChallenge", 0), "numCumulativeRoundsPlayed_undefined0"},
        {SaveDataKeys::hasPlayerSeenStageUnlock("Tutorial", 1), "hasPlayerSeenStageUnlock_tutorial1"},
        {SaveDataKeys::highScore("stage", 1), "highScoreLevel_undefined1"},
        {SaveDataKeys::dailyChallengeData(6), "dailyChallenge_6"},
        {SaveDataKeys::achievementSaveKey("firstMerge"), "achievementComplete_firstMerge"},
        {SaveDataKeys::sequence("seqTutorialOutOfMovesOffer"), "seq_seqTutorialOutOfMovesOffer"},
        {std::string(SaveDataKeys::PLAYER_DATA), "playerData"},
        {std::string(SaveDataKeys::IS_MUTED), "isMuted"},
        {std::string(SaveDataKeys::SPLIT_TEST), "SplitTest"},
        {std::string(SaveDataKeys::USER_ID), "SolivaUserID"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

}  // namespace

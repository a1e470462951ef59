// The outbox and the stand-in extension without a network: the cap drops the oldest with one line per spell,
// spans keep a batch together, damaged or foreign files are set aside, and what each tracker call sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/ext/analytics/MobileAnalyticsStandInService.hpp"
#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"
#include "platform/ext/analytics/UnsupportedMobileAnalyticsExtension.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/trace/Trace.hpp"
#include "support/ManualRuntime.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using platform::ext::analytics::HitOutbox;
using platform::ext::analytics::MobileAnalyticsStandInService;
using platform::ext::analytics::MobileHit;
using platform::ext::analytics::StandInMobileAnalyticsExtension;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Runs an outbox by hand. turn() moves the manual clock and lets the outbox hand over a batch,
// scripted() records that batch, and the test calls answers_[n] with true or false when it wants
// the delivery to end. Trace lines are collected for the checks on messages.
class OutboxTest : public e2e_test::TempFolderTest {
protected:
    [[nodiscard]] std::string file() const { return (dir_ / HitOutbox::kFileName).string(); }

    /// A delivery that keeps each batch's answer for the test to give.
    HitOutbox::Deliver scripted() {
        // Returns without answering, so the batch counts as out until the test calls the stored
        // function. Entry n of answers_ belongs to entry n of batches_.
        return [this](const std::vector<MobileHit>& batch, std::function<void(bool)> answered) {
            batches_.push_back(batch);
            answers_.push_back(std::move(answered));
        };
    }

    // The hits carry no id: take() gives the ids and returns them in the order of the hits. The
    // number in the action starts at 0 on each call.
    static std::vector<MobileHit> hits(std::size_t count, const std::string& tag = "h") {
        std::vector<MobileHit> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            out[i].trackingId = "UA-1";
            out[i].type = "event";
            out[i].fields = {{"action", tag + std::to_string(i)}};
        }
        return out;
    }

    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    void SetUp() override {
        TempFolderTest::SetUp();
        // The sink captures this fixture, so TearDown must put the earlier one back before the
        // fixture is destroyed.
        previous_ = platform::trace::Trace::setSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        platform::trace::Trace::setSink(std::move(previous_));
        TempFolderTest::TearDown();
    }

    // The clock moves first, so that work falling due at the new time is done by this very frame.
    void turn(double ms = 16) {
        manual_.clock->advance(ms);
        manual_.runtime->pumpFrame();
    }

    // The outboxes are locals of the tests and hold on to this runtime; as a fixture member it
    // outlives them.
    testing_support::ManualRuntime manual_;
    std::vector<std::vector<MobileHit>> batches_;
    std::vector<std::function<void(bool)>> answers_;
    std::vector<std::string> lines_;
    platform::trace::Trace::Sink previous_;
};

TEST_F(OutboxTest, BeyondTheCapTheOldestGoWithOneLinePerSpell) {
    HitOutbox outbox(*manual_.runtime, file(), scripted());
    // Fills the outbox exactly to its cap: the limit itself drops nothing.
    const auto first = outbox.take(hits(HitOutbox::kCapacity, "a"));
    ASSERT_EQ(first.size(), HitOutbox::kCapacity);
    EXPECT_EQ(outbox.waitingCount(), HitOutbox::kCapacity);
    EXPECT_TRUE(linesWith("dropped").empty());

    // The 10,001st and three more in the same spell: the four oldest go, one line counts them.
    const auto next = outbox.take(hits(1, "b"));
    EXPECT_EQ(outbox.waitingCount(), HitOutbox::kCapacity);
    // One hit over the cap pushes out first[0], so first[1] is now the oldest.
    EXPECT_EQ(outbox.waiting(1).front().id, first[1]);
    // Three separate calls push out first[1] to first[3]. Each call numbers from zero, which is
    // why the newest action is c0 and not c2.
    for (int i = 0; i < 3; ++i) (void)outbox.take(hits(1, "c"));
    EXPECT_EQ(outbox.waiting(1).front().id, first[4]);
    EXPECT_EQ(outbox.waiting().back().fields["action"], "c0");

    turn();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(batches_[0].size(), HitOutbox::kBatchSize);
    EXPECT_EQ(batches_[0][0].id, first[4]) << "a dropped hit was handed over";
    // Success takes the batch of 20 out, which brings the outbox below its cap and so ends the
    // spell.
    answers_[0](true);
    const auto dropped = linesWith("dropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_THAT(dropped[0], HasSubstr("4 oldest hits were dropped"));

    // A new spell gets its own line.
    (void)outbox.take(hits(HitOutbox::kBatchSize + 2, "d"));
    turn();
    ASSERT_EQ(answers_.size(), 2u);
    answers_[1](true);
    EXPECT_EQ(linesWith("dropped").size(), 2u);
    EXPECT_THAT(linesWith("dropped")[1], HasSubstr("2 oldest hits were dropped"));
}

TEST_F(OutboxTest, OneBatchAtATimeAndAHitLeavesOnlyWhenDelivered) {
    HitOutbox outbox(*manual_.runtime, file(), scripted());
    const auto ids = outbox.take(hits(45));
    EXPECT_TRUE(answers_.empty()) << "handed over inside take";
    turn();
    ASSERT_EQ(answers_.size(), 1u);
    (void)outbox.take(hits(3));
    // Even the longest back-off passing must not start another batch while the first is
    // unanswered.
    turn(HitOutbox::kMaxBackOffMs);
    EXPECT_EQ(answers_.size(), 1u) << "a second batch while one is out";
    // A failure removes nothing: the 45 hits and the 3 added meanwhile all wait.
    answers_[0](false);
    EXPECT_EQ(outbox.waitingCount(), 48u);
    answers_[0](true);  // a late second answer to the same batch changes nothing
    EXPECT_EQ(outbox.waitingCount(), 48u);
    // The failure set the first back-off, so one advance by that much brings the retry, which
    // starts again from the oldest hit.
    turn(HitOutbox::kFirstBackOffMs);
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(batches_[1][0].id, ids[0]);
    answers_[1](true);
    // 48 less the batch of 20. The next batch then begins at the twenty-first hit, ids[20].
    EXPECT_EQ(outbox.waitingCount(), 28u);
    turn();
    ASSERT_EQ(answers_.size(), 3u);
    EXPECT_EQ(batches_[2][0].id, ids[20]);
}

TEST_F(OutboxTest, WaitingHitsAndTheirIdsSurviveARestartAndNewIdsNeverRepeat) {
    std::vector<std::string> kept;
    {
        HitOutbox outbox(*manual_.runtime, file(), scripted());
        kept = outbox.take(hits(5));
        turn();
        answers_.at(0)(true);  // delivered: those ids are gone, but never given again
        // Replaces the five delivered ids, so kept names just the three hits still in the file
        // when the outbox closes.
        kept = outbox.take(hits(3));
    }
    // Forget the first outbox's batches, so that batches_[0] below is what the reopened one sends.
    answers_.clear();
    batches_.clear();
    HitOutbox again(*manual_.runtime, file(), scripted());
    ASSERT_EQ(again.waitingCount(), 3u);
    turn();
    ASSERT_EQ(batches_.size(), 1u);
    std::vector<std::string> sent;
    for (const auto& hit : batches_[0]) sent.push_back(hit.id);
    EXPECT_EQ(sent, kept);
    const auto fresh = again.take(hits(1));
    for (const auto& id : kept) EXPECT_NE(fresh.at(0), id);
    EXPECT_TRUE(linesWith("Error").empty());
}

TEST_F(OutboxTest, AnAnswerAfterTheOutboxHasGoneIsIgnored) {
    {
        HitOutbox outbox(*manual_.runtime, file(), scripted());
        (void)outbox.take(hits(2));
        // Puts the batch out. The outbox is then destroyed while the test still holds the answer
        // function.
        turn();
    }
    ASSERT_EQ(answers_.size(), 1u);
    // The late success must not take the hits out of the file, and the late failure must not lead
    // to a retry. The reopened outbox below still finds both hits.
    answers_[0](true);
    answers_[0](false);
    turn(HitOutbox::kMaxBackOffMs);
    EXPECT_EQ(answers_.size(), 1u);
    HitOutbox again(*manual_.runtime, file(), scripted());
    EXPECT_EQ(again.waitingCount(), 2u);
}

TEST_F(OutboxTest, ADamagedOrForeignFileIsSetAsideWithOneErrorLineAndAFreshOneStarts) {
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // outbox opens the file.
    const auto writeBytes = [this](const std::string& bytes) { std::ofstream(file(), std::ios::binary) << bytes; };
    const auto foreignStore = [this] {
        // Another program's SQLite database: our own shared-object store, moved into the outbox's place.
        platform::time::ManualClock clock;
        {
            platform::store::SqliteSharedObjectStore store(dir_.string(), clock);
            auto object = store.getLocal("Other");
            object->set("k", std::string("v"));
            object->flush();
        }
        // Renamed only after the block above has closed the store, so the file is a complete
        // SQLite database with tables that aren't the outbox's.
        std::filesystem::rename(dir_ / platform::store::SqliteSharedObjectStore::kFileName, file());
    };
    const auto truncatedOutbox = [this] {
        {
            HitOutbox outbox(*manual_.runtime, file(), scripted());
            (void)outbox.take(hits(200));
        }
        // SQLite could restore content from its write-ahead log, so the side files go before the
        // main file is cut. 1,500 bytes is no whole number of pages, whose sizes are powers of two
        // from 512 up.
        std::filesystem::remove(file() + "-wal");
        std::filesystem::remove(file() + "-shm");
        std::filesystem::resize_file(file(), 1500);
    };
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"random bytes", [&] { writeBytes(std::string(5000, '\x5a')); }},
        {"a text file", [&] { writeBytes("hits: none\n"); }},
        {"another program's database", foreignStore},
        {"an outbox cut short", truncatedOutbox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole folder, so a .damaged file from the case before can't satisfy the
        // checks of this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.make();
        const auto original = std::filesystem::file_size(file());
        // Making the file may itself have written trace lines; only those from opening it are to
        // count.
        lines_.clear();
        HitOutbox outbox(*manual_.runtime, file(), scripted());
        const auto errors = linesWith("Error: MobileAnalytics: the outbox");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("set aside as " + file() + ".damaged"));
        // The same size as before the opening: the old file was moved aside, not emptied or
        // rewritten.
        EXPECT_EQ(std::filesystem::file_size(file() + ".damaged"), original);
        EXPECT_EQ(outbox.path(), file());
        EXPECT_EQ(outbox.waitingCount(), 0u);
        // The replacement at the same path must work at once, not just open empty.
        EXPECT_EQ(outbox.take(hits(2)).size(), 2u);
        EXPECT_EQ(outbox.waitingCount(), 2u);
    }
}

TEST_F(OutboxTest, TheTrackerCallsBecomeHitsAndASpanKeepsThemTogether) {
    auto service = std::make_shared<MobileAnalyticsStandInService>(*manual_.clock);
    StandInMobileAnalyticsExtension analytics(*manual_.runtime, service, file());
    analytics.createService("UA-9");
    auto tracker = analytics.tracker("UA-9");
    {
        // A span is a batch walked from its last message to its first: kept the last tracked first.
        auto span = analytics.handOver();
        // The two NaN arguments are tax and shipping, which have to arrive as null, as does the
        // missing currency.
        tracker->transaction("id_1", "", 1.5, std::nan(""), std::nan(""), std::nullopt);
        {
            // A nested span. Its end keeps nothing by itself; the hits wait for the outer one, as
            // the zero count below shows.
            auto inner = analytics.handOver();
            tracker->item("id_1", "coins", "coins", 0.5, std::nullopt, 3, std::string("EUR"));
        }
        tracker->screenView("GamePanel");
        tracker->event("Game", "startedLevel_Stage_0", std::string("l"), 2.5, Json{{"p", 1}});
        EXPECT_EQ(analytics.outbox().waitingCount(), 0u) << "kept before the span ended";
    }
    // With no span open the hit is kept at once, behind the four from the span. Its null params
    // have to arrive as an empty object.
    tracker->event("c", "a", std::nullopt, std::nullopt, Json());
    ASSERT_EQ(analytics.outbox().waitingCount(), 5u);
    // Delivery takes some frames; the bound of ten makes a stuck outbox fail the checks below
    // instead of looping for ever.
    for (int i = 0; i < 10 && analytics.outbox().waitingCount() > 0; ++i) turn();
    ASSERT_EQ(service->receivedCount(), 5u);
    EXPECT_EQ(analytics.outbox().waitingCount(), 0u);
    const auto& got = service->received();
    // The span's four calls in reverse, so event, screen view, item, transaction, and then the
    // single event tracked after it.
    const Json expected[] = {
        {{"category", "Game"},
         {"action", "startedLevel_Stage_0"},
         {"label", "l"},
         {"value", 2.5},
         {"params", {{"p", 1}}}},
        {{"screenName", "GamePanel"}},
        {{"transactionId", "id_1"},
         {"name", "coins"},
         {"sku", "coins"},
         {"price", 0.5},
         {"category", nullptr},
         {"quantity", 3},
         {"currencyCode", "EUR"}},
        {{"transactionId", "id_1"},
         {"affiliation", ""},
         {"revenue", 1.5},
         {"tax", nullptr},
         {"shipping", nullptr},
         {"currencyCode", nullptr}},
        {{"category", "c"}, {"action", "a"}, {"label", nullptr}, {"value", nullptr}, {"params", Json::object()}},
    };
    const char* types[] = {"event", "screenview", "item", "transaction", "event"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, types[i]);
        EXPECT_EQ(got[i].trackingId, "UA-9");
        EXPECT_EQ(got[i].fields, expected[i]);
    }
}

TEST_F(OutboxTest, ATrackerKeptPastItsExtensionDropsItsHits) {
    std::shared_ptr<platform::ext::analytics::IMobileAnalyticsTracker> tracker;
    // Declared outside the block, so that the span is still open when the extension is destroyed.
    platform::ext::analytics::HitHandOver span;
    {
        auto service = std::make_shared<MobileAnalyticsStandInService>(*manual_.clock);
        StandInMobileAnalyticsExtension analytics(*manual_.runtime, service, file());
        tracker = analytics.tracker("UA-1");
        span = analytics.handOver();
        tracker->screenView("Kept");  // kept when the extension closes, the span still open
    }
    tracker->screenView("Dropped");
    // Ending the span after its extension has gone must neither store the kept hit a second time
    // nor bring in the dropped one, so the reopened outbox holds exactly one.
    span.finish();
    turn(HitOutbox::kMaxBackOffMs);
    HitOutbox outbox(*manual_.runtime, file(), scripted());
    ASSERT_EQ(outbox.waitingCount(), 1u);
    EXPECT_EQ(outbox.waiting()[0].fields["screenName"], "Kept");
}

TEST(UnsupportedMobileAnalytics, TakesEveryCallAndKeepsNothing) {
    platform::ext::analytics::UnsupportedMobileAnalyticsExtension analytics;
    EXPECT_FALSE(analytics.isSupported());
    analytics.createService("UA-1");
    auto span = analytics.handOver();
    analytics.tracker("UA-1")->event("c", "a", std::nullopt, std::nullopt, Json());
    // UA-2 was never passed to createService, yet tracker() must still return something that can
    // be called.
    analytics.tracker("UA-2")->screenView("x");
}

}  // namespace

// The mobile web analytics over https against the kit's collector, through the real curl transport and the
// outbox file: hits wait until a 2xx whatever the fault, back off 5 s doubling to 300 s on the manual clock, and
// arrive once the collector is back, also after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"
#include "platform/time/Clock.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/MobileCollectorFake.hpp"

namespace {

using namespace std::chrono_literals;
using platform::ext::analytics::HitOutbox;
using platform::ext::analytics::MobileHit;
using platform::ext::analytics::StandInMobileAnalyticsExtension;
using SteadyClock = std::chrono::steady_clock;

// Real milliseconds one request may take before the transport gives up. Waits in this file are
// built on it: frames() allows 1,900 ms by default, so a request that runs into its time-out still
// ends inside the wait.
constexpr long kTimeoutMs = 400;

class OutboxOverKit : public e2e_test::TempFolderTest {
protected:
    // The base runs first. The fatal assertion ends the set-up before the collector is mounted,
    // and GoogleTest then skips the test body.
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        collector_.mountOn(server_);
    }

    [[nodiscard]] std::string outboxFile() const { return (dir_ / HitOutbox::kFileName).string(); }

    std::unique_ptr<StandInMobileAnalyticsExtension> extension(kit::LoopbackRuntime& loop) {
        return std::make_unique<StandInMobileAnalyticsExtension>(loop.runtime, server_.origin(), outboxFile());
    }

    // Inside a span the outbox keeps hits in reverse, so counting down leaves them waiting in
    // rising order: a count of 3 tracks hit2, hit1, hit0, and hit0 waits at the front. The hits
    // reach the outbox when the span ends, on return from here.
    static void track(StandInMobileAnalyticsExtension& analytics, int count, const std::string& prefix = "hit") {
        // As a sender hands over a batch: from its last message to its first.
        auto span = analytics.handOver();
        auto tracker = analytics.tracker("UA-1");
        for (int i = count - 1; i >= 0; --i)
            tracker->event("cat", prefix + std::to_string(i), std::nullopt, std::nullopt, nlohmann::ordered_json{});
    }

    /// Frames of 16 ms until `done` holds, `limit` of real time at most.
    bool frames(kit::LoopbackRuntime& loop, const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds(kTimeoutMs) + 1500ms) {
        return server_.waitFor(done, SteadyClock::now() + limit, [&] { loop.frame(); });
    }

    static std::vector<std::string> idsOf(const std::vector<MobileHit>& hits) {
        std::vector<std::string> ids;
        for (const auto& hit : hits) ids.push_back(hit.id);
        return ids;
    }

    platform::time::SystemClock serviceClock_;
    kit::KitServer server_;
    // Its initialiser takes serviceClock_, so it must stay declared after that member. This clock
    // runs in real time, apart from the manual clock that drives the back-off.
    kit::MobileCollectorFake collector_{serviceClock_};
};

TEST_F(OutboxOverKit, EachFaultKeepsTheHitsUntilTheCollectorAnswersWithSuccess) {
    // The faults get 1,000 ms, 600 more than the client's time-out.
    for (const auto& fault : kit::clientFaults(std::chrono::milliseconds(kTimeoutMs + 600))) {
        SCOPED_TRACE(fault.name);
        // Each fault starts with no hits left from the one before. On the first pass there is no
        // such file, which remove() accepts.
        std::filesystem::remove(outboxFile());
        kit::LoopbackRuntime loop(server_, kTimeoutMs);
        auto analytics = extension(loop);
        // Server and collector live through all the faults, so the checks below compare with
        // counts taken here and not with zero.
        const std::size_t before = collector_.hitCount();
        const std::size_t heard = server_.hits(collector_.collectPath());
        // The fault is planned for one request, so the retry meets a working collector.
        server_.plan(collector_.collectPath(), fault.fault, 1);
        track(*analytics, 3);
        const auto waiting = idsOf(analytics->outbox().waiting());
        ASSERT_EQ(waiting.size(), 3u);
        // A back-off above zero is the sign that the failed answer has come back to the outbox.
        ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().backOffMs() > 0; })) << "no failure seen";
        EXPECT_EQ(server_.hits(collector_.collectPath()), heard + 1);
        EXPECT_EQ(collector_.hitCount(), before);
        EXPECT_EQ(analytics->outbox().waitingCount(), 3u);
        EXPECT_EQ(analytics->outbox().backOffMs(), HitOutbox::kFirstBackOffMs);

        // Jumps the manual clock over the whole 5,000 ms, so the retry falls due without a real
        // wait.
        loop.clock->advance(HitOutbox::kFirstBackOffMs);
        ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().waitingCount() == 0; })) << "never delivered";
        const auto ids = collector_.hitIds();
        // The same ids in the same order: the retry resends the waiting hits and gives them no new
        // ids.
        EXPECT_EQ(std::vector<std::string>(ids.end() - 3, ids.end()), waiting);
        EXPECT_EQ(analytics->outbox().backOffMs(), 0);
    }
}

TEST_F(OutboxOverKit, FailuresBackOffFromFiveSecondsDoublingToTheCap) {
    kit::LoopbackRuntime loop(server_, kTimeoutMs);
    auto analytics = extension(loop);
    // Far more than the nine requests that fail here, the first and eight retries, so the plan
    // can't run out midway.
    server_.plan(collector_.collectPath(), kit::Fault::withStatus(503), 1000);
    track(*analytics, 1);
    const std::string path = collector_.collectPath();
    ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().backOffMs() > 0; }));
    // The seventh value is the cap at work: 160,000 doubled would be 320,000, which is held to
    // 300,000 and stays there.
    const double expected[] = {5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000, 300000};
    std::vector<double> measured{analytics->outbox().backOffMs()};
    for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(analytics->outbox().backOffMs(), expected[i]);
        const std::size_t asked = server_.hits(path);
        // Stops 100 ms short of the retry. The wait below uses pumpFrame() and not loop.frame(),
        // since frames that move the clock by 16 ms would use up those 100 ms.
        loop.clock->advance(expected[i] - 100);
        loop.runtime.pumpFrame();
        server_.waitFor([] { return false; }, SteadyClock::now() + 20ms, [&] { loop.runtime.pumpFrame(); });
        EXPECT_EQ(server_.hits(path), asked) << "asked again before the back-off ended";
        loop.clock->advance(100);
        // The count at the server rises before the answer is back, hence the check on
        // delivering(). The back-off alone can't show a new failure either: from i = 6 on, the old
        // and the new value are both 300,000.
        ASSERT_TRUE(frames(loop, [&] {
            return server_.hits(path) == asked + 1 && !analytics->outbox().delivering() &&
                   analytics->outbox().backOffMs() == expected[i + 1];
        }));
        EXPECT_EQ(server_.hits(path), asked + 1);
        measured.push_back(analytics->outbox().backOffMs());
    }
    server_.clearPlan(path);
    // The last failure left a back-off of 300,000 ms, so this advance makes the next try due.
    loop.clock->advance(HitOutbox::kMaxBackOffMs);
    ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().waitingCount() == 0; }));
    EXPECT_EQ(collector_.hitCount(), 1u);
    std::string shown;
    for (const double ms : measured) shown += std::to_string(static_cast<long>(ms)) + " ";
    std::cout << "[ back-off on the manual clock, ms, each retry seen within 100 ms of it ] " << shown << '\n';
}

TEST_F(OutboxOverKit, HitsWaitingWhileTheCollectorIsDownArriveAfterARestart) {
    std::vector<std::string> waiting;
    // Down before anything is tracked, so all 25 hits must wait in the file.
    ASSERT_TRUE(server_.takeDown());
    {
        kit::LoopbackRuntime loop(server_, kTimeoutMs);
        auto analytics = extension(loop);
        track(*analytics, 25, "first");
        waiting = idsOf(analytics->outbox().waiting());
        ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().backOffMs() > 0; }));
        EXPECT_EQ(analytics->outbox().waitingCount(), 25u);
    }
    ASSERT_TRUE(server_.bringUp());
    kit::LoopbackRuntime loop(server_, kTimeoutMs);
    auto analytics = extension(loop);
    // Read before any frame has run: the new outbox has loaded the hits from the file, ids and
    // order unchanged.
    EXPECT_EQ(idsOf(analytics->outbox().waiting()), waiting);
    track(*analytics, 2, "second");
    ASSERT_TRUE(frames(loop, [&] { return analytics->outbox().waitingCount() == 0; }));
    const auto ids = collector_.hitIds();
    ASSERT_EQ(ids.size(), 27u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 25), waiting);
    // Batches of 20: 20, then the 5 left with the 2 new.
    const auto requests = server_.requests();
    // Attempts made while the server was down don't count here, so exactly two requests to the
    // collector are expected.
    std::vector<std::size_t> sizes;
    for (const auto& request : requests)
        if (request.path == collector_.collectPath())
            sizes.push_back(nlohmann::json::parse(request.body)["hits"].size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 7}));
    const auto hits = collector_.hits();
    EXPECT_EQ(hits.front().type, "event");
    EXPECT_EQ(hits.front().trackingId, "UA-1");
    // first0 was tracked last of the 25 but waits first, because the span reverses the order.
    EXPECT_EQ(hits.front().fields["action"], "first0");
}

}  // namespace

// The mobile outbox under SIGKILL: a child that tracks hits and delivers them to a slow collector over https is
// killed 20 times at random moments and restarted on the same folder; every hit it said it kept arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/time/Clock.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/MobileCollectorFake.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 20;
constexpr int kLineTimeoutMs = 5000;
// Holds back each answer, which widens the time in which a kill can hit a child whose batch is
// sent but not yet confirmed.
constexpr auto kCollectorDelay = std::chrono::milliseconds(25);

class OutboxKillTest : public e2e_test::TempFolderTest {};

TEST_F(OutboxKillTest, EveryKeptHitReachesTheCollectorThroughTwentyKills) {
    // A new seed each time; the trace prints it on failure, so the same random sequence can be
    // drawn again.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    kit::KitServer server;
    ASSERT_TRUE(server.ok());
    platform::time::SystemClock serviceClock;
    kit::MobileCollectorFake collector(serviceClock);
    collector.mountOn(server);
    // Slow: every request waits on the server thread before it is answered.
    server.setListener([](const kit::Recorded&) { std::this_thread::sleep_for(kCollectorDelay); });
    const std::string address = server.origin();
    const std::string ca = server.caFile().string();
    const std::string folder = dir_.string();
    std::set<std::string> kept;
    // Collects the labels the child reports: "kept R3-H7" adds R3-H7, and lines such as "ready 4"
    // are passed over.
    auto take = [&kept](const std::string& line) {
        if (line.rfind("kept ", 0) == 0) kept.insert(line.substr(5));
    };

    const std::string failure = kill_test::killEachRunAfterReady(
        SOLIVA_OUTBOX_KILL_CHILD, kKills, random, 100, 400, kLineTimeoutMs,
        [&](int run) {
            // The child builds its labels from the run number, so no two runs share one.
            return std::vector<std::string>{folder, std::to_string(run), address, ca};
        },
        take);
    ASSERT_EQ(failure, "");
    // In drain mode the child tracks nothing new and only delivers what the killed runs left in
    // the file.
    ASSERT_TRUE(
        kill_test::runUntilLine(SOLIVA_OUTBOX_KILL_CHILD, {folder, "0", address, ca, "drain"}, "drained", 15000))
        << "the last run never emptied the outbox";

    std::map<std::string, int> received;
    for (const auto& hit : collector.hits()) ++received[hit.fields.value("label", std::string())];
    ASSERT_LT(collector.hitCount(), platform::ext::analytics::MobileAnalyticsStandInService::kKeptHits)
        << "the collector's record no longer holds every hit";
    int duplicates = 0;
    // A child killed after the collector took a batch, but before it removed those hits, sends
    // them again. So repeats are counted, not failed: a label received 3 times adds 2.
    for (const auto& [label, times] : received) duplicates += times - 1;
    // Checked in this direction only, since a kill may fall between storing a hit and reporting
    // it.
    for (const auto& label : kept) EXPECT_EQ(received.count(label), 1u) << label << " was kept and never arrived";
    // Without a single kept hit the loop above would pass having checked nothing.
    EXPECT_FALSE(kept.empty());
    std::cout << "[ outbox kill test ] kills " << kKills << ", hits kept " << kept.size() << ", hits received "
              << received.size() << ", sent twice " << duplicates << '\n';
}

}  // namespace

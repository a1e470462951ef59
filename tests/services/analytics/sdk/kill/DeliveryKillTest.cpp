// Delivery under SIGKILL: a child that writes and drains its store to a slow collector over https is killed 20
// times at random moments and restarted on the same folder; every event it called durable reaches the collector.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/ChildProcess.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/CollectorFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 20;
constexpr int kLineTimeoutMs = 5000;
// The child sleeps about 2 ms a frame, so a reply held back for 25 ms spans several frames and
// gives a kill a fair chance to land while a batch is under way.
constexpr auto kCollectorDelay = std::chrono::milliseconds(25);

class DeliveryKillTest : public e2e_test::TempFolderTest {};

TEST_F(DeliveryKillTest, EveryDurableEventReachesTheCollectorThroughTwentyKills) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    kit::KitServer server;
    ASSERT_TRUE(server.ok());
    kit::CollectorFake collector;
    collector.mountOn(server);
    // Slow: every request waits on the server thread before it is answered.
    server.setListener([](const kit::Recorded&) { std::this_thread::sleep_for(kCollectorDelay); });
    const std::string base = collector.baseUrl(server);
    const std::string ca = server.caFile().string();
    const std::string folder = dir_.string();
    std::set<std::string> durable;
    auto take = [&durable](const std::string& line) {
        if (line.rfind("durable ", 0) == 0) durable.insert(line.substr(8));
    };

    const std::string failure = kill_test::killEachRunAfterReady(
        SOLIVA_DELIVERY_KILL_CHILD, kKills, random, 100, 500, kLineTimeoutMs,
        [&](int run) {
            return std::vector<std::string>{folder, std::to_string(run), base, ca};
        },
        take);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(kill_test::runUntilLine(SOLIVA_DELIVERY_KILL_CHILD, {folder, "0", base, ca, "drain"}, "drained", 15000))
        << "the last run never emptied the store";

    std::map<std::string, int> received;
    for (const auto& id : collector.accepted()) ++received[id];
    int duplicates = 0;
    for (const auto& [id, times] : received) duplicates += times - 1;
    for (const auto& id : durable) EXPECT_EQ(received.count(id), 1u) << id << " was durable and never arrived";
    EXPECT_FALSE(durable.empty());
    std::cout << "[ delivery kill test ] kills " << kKills << ", events durable " << durable.size() << ", ids received "
              << received.size() << ", duplicates " << duplicates << '\n';
}

}  // namespace

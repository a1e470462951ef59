// The queue worker over a real event store delivering through the HTTP sender to the kit's collector: nothing
// leaves the store before the collector took or declined it, and after an outage the queue drains and every id
// arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/HttpEventSender.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/QueueWorker.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/CollectorFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
using kit::CollectorFake;
using services::analytics::sdk::AirEnvironment;
using services::analytics::sdk::AirFileSystem;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::HttpEventSender;
using services::analytics::sdk::MemoryQueue;
using services::analytics::sdk::MixedQueue;
using services::analytics::sdk::PersistentQueue;
using services::analytics::sdk::QueueWorker;

// The client's limit for one request, in real milliseconds; the stalled ping below is held for
// longer than this so that it fails.
constexpr long kTimeoutMs = 300;

// Events go from the persistent queue through the worker and the HTTP sender to a fake collector
// on a local server. Requests take real time, while the worker's intervals follow the manual
// clock, so tests run frames until a condition holds and move the game clock only to make a ping
// due.
class DeliveryOverHttps : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server.ok());
        collector.mountOn(server);
        files = std::make_unique<platform::files::PrivateFiles>(dir_);
        environment = std::make_shared<AirEnvironment>(services::analytics::SessionInfo{"1.0", "app-1", "host-1"},
                                                       *files, world.runtime.ids(), AirEnvironment::DeviceFacts{});
        // The tests put events straight into this queue, while the worker sees it only through the
        // mixed queue built on top of it.
        important = std::make_shared<PersistentQueue>(
            std::make_shared<AirFileSystem>(*files, std::string(AirEnvironment::FOLDER)));
        queue = std::make_shared<MixedQueue>(important, std::make_shared<MemoryQueue>());
        sender = std::make_shared<HttpEventSender>(world.runtime, collector.baseUrl(server));
        worker = std::make_unique<QueueWorker>(world.runtime, queue, sender, environment,
                                               services::analytics::Settings(100, 3, 5, std::nullopt));
    }
    void TearDown() override {
        // The worker goes first, while the queue, sender and runtime it was built on still exist
        // and before the base class tears down the folder.
        worker.reset();
        TempFolderTest::TearDown();
    }

    // Numbering starts at 1 on each call, so a test calls this once; a second call would repeat
    // the ids.
    void store(int count) {
        for (int i = 1; i <= count; ++i) {
            auto m = std::make_shared<EventMessage>();
            m->eventName = "Custom";
            m->eventId = "ID-" + std::to_string(i);
            m->createTimeNumber = i;
            // The event's file must exist before the first frame, because the check on every frame
            // takes a missing file to mean that the event has left the store.
            important->enqueue(m);
            ids.push_back(*m->eventId);
        }
    }
    [[nodiscard]] bool onDisk(const std::string& id) const {
        return fs::exists(dir_ / AirEnvironment::FOLDER / (id + ".txt"));
    }
    /// Every stored id whose file is gone has been answered by the collector (it records before it replies).
    void checkNothingLeftEarly() {
        // This uses received rather than accepted, because it also holds the declined events, and
        // those may leave the store as well.
        const auto heard = collector.received();
        for (const auto& id : ids)
            if (!onDisk(id)) {
                EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const auto& r) { return r.eventId == id; }))
                    << id << " left the store before the collector answered";
            }
    }
    /// Frames (each one a delivery step, as the flush does) until `done`, checking the store on each.
    bool run(const std::function<bool()>& done, std::chrono::milliseconds within = 5s) {
        // Between looks at the condition the server's wait runs one frame, one delivery step and
        // the store check. The deadline is real time, and the result is false if it passes first.
        return server.waitFor(done, Steady::now() + within, [&] {
            world.frame();
            worker->sendEvents();
            checkNothingLeftEarly();
        });
    }
    /// Frames for a while, for answers that are due.
    void linger(long ms) {
        (void)run([] { return false; }, std::chrono::milliseconds(ms));
    }
    /// Game time past the reachability interval, so the offline worker pings.
    void pastPingInterval() {
        // The worker was built without a sleep interval of its own, so the default is the one to
        // step over.
        world.clock->advance(QueueWorker::kDefaultSleepIntervalMs);
        world.runtime.pumpFrame();
    }
    [[nodiscard]] std::set<std::string> arrived() const {
        const auto taken = collector.accepted();
        return {taken.begin(), taken.end()};
    }

    kit::KitServer server;
    CollectorFake collector;
    // Declared after the server it connects to, so it is built later and destroyed earlier.
    kit::LoopbackRuntime world{server, kTimeoutMs};
    std::unique_ptr<platform::files::PrivateFiles> files;
    std::shared_ptr<AirEnvironment> environment;
    std::shared_ptr<PersistentQueue> important;
    std::shared_ptr<MixedQueue> queue;
    std::shared_ptr<HttpEventSender> sender;
    std::unique_ptr<QueueWorker> worker;
    std::vector<std::string> ids;
};

TEST_F(DeliveryOverHttps, AnOutageLosesNothingAndTheQueueDrainsWhenTheCollectorIsBack) {
    store(7);
    // The events are stored before the server goes down, so the very first delivery already meets
    // the outage.
    ASSERT_TRUE(server.takeDown());
    worker->sendEvents();
    ASSERT_TRUE(run([&] { return environment->isOffline(); }));
    for (const auto& id : ids) EXPECT_TRUE(onDisk(id)) << id;

    // Back, but answering the ping with faults the worker must take as still offline.
    ASSERT_TRUE(server.bringUp());
    // One fault for each pass of the loop: the first ping is held for 1000 ms against a limit of
    // 300 and times out, the second is answered with a 503.
    server.plan(collector.pathOf(CollectorFake::kPing), kit::Fault::stall(1000ms));
    server.plan(collector.pathOf(CollectorFake::kPing), kit::Fault::withStatus(503));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The count is taken before the clock moves, so the wait below ends on a new ping and not
        // on an earlier one.
        const auto pings = server.hits(collector.pathOf(CollectorFake::kPing));
        pastPingInterval();
        ASSERT_TRUE(run([&] { return server.hits(collector.pathOf(CollectorFake::kPing)) > pings; }));
        // A hit only shows that the ping arrived. Waiting 300 + 200 = 500 ms lets the stalled one
        // time out, so the offline check comes after its outcome.
        linger(kTimeoutMs + 200);
        EXPECT_TRUE(environment->isOffline());
    }
    EXPECT_EQ(queue->count(), 7);

    // Reachable again, but the first batch is cut off in mid-reply: it stays stored too.
    server.plan(collector.pathOf(CollectorFake::kBatch), kit::Fault::of(kit::Fault::Kind::ResetMidBody, 32 * 1024));
    pastPingInterval();
    // The server was down for the first attempt, so this is the first batch it gets to see; being
    // offline again shows that the worker has dealt with the broken reply.
    ASSERT_TRUE(
        run([&] { return server.hits(collector.pathOf(CollectorFake::kBatch)) == 1 && environment->isOffline(); }));
    EXPECT_EQ(queue->count(), 7);
    for (const auto& id : ids) EXPECT_TRUE(onDisk(id)) << id;

    // No faults are left in the plan, so this ping succeeds and the stored events go out.
    pastPingInterval();
    // An empty queue alone is not enough: the worker must also have no request open.
    ASSERT_TRUE(run([&] { return queue->count() == 0 && !worker->isWaiting(); }));
    // Comparing sets lets an id arrive twice, which can happen if the collector had taken the
    // batch whose reply was cut off.
    EXPECT_EQ(arrived(), std::set<std::string>(ids.begin(), ids.end()));
    for (const auto& id : ids) EXPECT_FALSE(onDisk(id)) << id;
}

TEST_F(DeliveryOverHttps, ADeclinedIdLeavesTheStoreAndTheRestOfItsBatchArrives) {
    store(5);
    collector.decline("ID-2", 400);
    // One id gets a client error and the other a server error; both are final for a single event,
    // whereas a 503 to the ping only meant still offline.
    collector.decline("ID-4", 500);
    worker->sendEvents();
    ASSERT_TRUE(run([&] { return queue->count() == 0 && !worker->isWaiting(); }));
    EXPECT_EQ(arrived(), (std::set<std::string>{"ID-1", "ID-3", "ID-5"}));
    std::set<std::string> declined;
    for (const auto& r : collector.received())
        if (r.status != 200) declined.insert(r.eventId);
    // Both must have been answered with a refusal, so their absence above is not just a delivery
    // that never took place.
    EXPECT_TRUE(declined.count("ID-2") == 1 && declined.count("ID-4") == 1);
    for (const auto& id : ids) EXPECT_FALSE(onDisk(id)) << id;
    // A refused event says nothing about the connection, so the worker must stay online.
    EXPECT_FALSE(environment->isOffline());
}

}  // namespace

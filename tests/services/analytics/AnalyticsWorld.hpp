// A runtime on the manual clock over a temporary data folder, with the SDK started by the real analytics manager
// through a factory whose sender records what it is handed and answers "complete" on the next turn.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/time/Clock.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/AnalyticManager.hpp"
#include "services/analytics/sdk/AirTrackingFactory.hpp"
#include "services/analytics/sdk/Events.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace analytics_test {

namespace fs = std::filesystem;
using namespace services::analytics;

inline const std::string kAppId = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
inline const std::string kHostId = "11111111-2222-3333-4444-555555555555";

/// Keeps every message it is handed; answers each request on the next pump unless held.
class RecordingSender final : public sdk::IEventSender {
public:
    // Only queues the callback. Calling it here would answer inside the SDK's own send call,
    // whereas the tests need the answer to come on a later step.
    void send(const sdk::EventMessage& message, Callback callback) override {
        sent.push_back(message);
        pending.push_back(std::move(callback));
    }
    void sendBatch(const sdk::EventMessageBatch& batch, Callback callback) override {
        // Batches are unpacked, so the tests see the same flat list whether the SDK sent its
        // messages singly or together.
        for (const auto& message : batch.eventMessages) sent.push_back(message);
        pending.push_back(std::move(callback));
    }
    // A ping of the sender carries no message, so it leaves no trace in the sent list and only
    // waits for its answer.
    void sendPing(Callback callback) override { pending.push_back(std::move(callback)); }
    void answer() {
        // While held, requests stay unanswered but their messages are still recorded. Clearing the
        // flag answers all of them on the next call.
        if (hold) return;
        // A callback may send again and so append to the pending list. Moving the list out first
        // keeps the loop valid and leaves such new requests for the next turn.
        auto now = std::move(pending);
        pending.clear();
        for (auto& callback : now)
            if (callback) callback(std::string(COMPLETE));
    }

    std::vector<sdk::EventMessage> sent;
    std::vector<Callback> pending;
    bool hold = false;
};

class RecordingFactory final : public sdk::AirTrackingFactory {
public:
    RecordingFactory(platform::runtime::Runtime& runtime, const SessionInfo& session,
                     std::shared_ptr<RecordingSender> sender)
        : AirTrackingFactory(runtime, std::nullopt, nullptr, session), sender_(std::move(sender)) {}

protected:
    // Every request for a sender gets the same recorder, whatever string is passed, so a test has
    // one place to look.
    std::shared_ptr<sdk::IEventSender> makeEventSender(const std::string&) override { return sender_; }

private:
    std::shared_ptr<RecordingSender> sender_;
};

// An empty initialiser means the mobile provider alone, which is what most tests start with.
struct Providers {
    bool web = false;
    bool offerWall = false;
    bool mobile = true;
};

/// The shipped settings: 1000 offline and batch messages, a flush every 5 ms, validation raising errors.
inline Settings shippedSettings() {
    return Settings(1000, 1000, 5, ValidationOptions::RaiseErrors());
}

// Each provider record is present exactly when its switch is on, so the result is always usable.
// Tests of a mismatch build their own configuration.
inline std::shared_ptr<const AnalyticConfiguration> configuration(Providers on = {},
                                                                  std::string sessionId = "SESSION-1") {
    TAInfo ta(SessionInfo("1.0.37", kAppId, kHostId, std::move(sessionId)), "https://analytics.test/", std::nullopt,
              shippedSettings());
    return std::make_shared<const AnalyticConfiguration>(
        on.web, on.web ? std::optional<GAInfo>(GAInfo("soliva.test", "UA-1")) : std::nullopt, on.offerWall,
        on.offerWall ? std::optional<TapjoyInfo>(TapjoyInfo("sdk-key")) : std::nullopt, false, std::move(ta), on.mobile,
        on.mobile ? std::optional<GAMInfo>(GAMInfo("UA-2")) : std::nullopt);
}

class AnalyticsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable array and not a
        // string literal.
        char pattern[] = "/tmp/soliva-analytics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        makeRuntime();
    }
    void TearDown() override {
        // The SDK uses the runtime, so it stops first; the folder goes last, when nothing is left
        // that could write to it.
        sdk::EventsBase::resetForTests();
        runtime.reset();
        fs::remove_all(root);
    }
    // Builds the runtime over the existing root, so a second call within a test gives a new
    // process state on the same files.
    void makeRuntime() {
        platform::runtime::Runtime::Services services;
        auto ownedClock = std::make_unique<platform::time::ManualClock>();
        // The raw pointer is taken before ownership moves into the runtime. It is valid only as
        // long as that runtime and is replaced on the next call.
        clock = ownedClock.get();
        services.clock = std::move(ownedClock);
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(root);
        services.http = std::make_unique<platform::net::FakeHttpTransport>();
        services.ids = std::make_unique<platform::runtime::UuidGenerator>();
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
    /// A real manager started from the configuration, its reports reaching `sender`.
    std::shared_ptr<AnalyticManager> start(std::shared_ptr<const AnalyticConfiguration> conf) {
        // The lambda captures its own shared pointer to the sender and not the fixture, so the
        // factory can be made at any time during initialisation.
        auto manager = std::make_shared<AnalyticManager>(
            *runtime,
            [sender = sender](platform::runtime::Runtime& r, const std::shared_ptr<const AnalyticConfiguration>& c) {
                return std::make_shared<RecordingFactory>(r, c->taInfo->sessionInfo(), sender);
            });
        manager->initialize(std::move(conf));
        return manager;
    }
    /// Lets the background worker, the flush worker and the sender's answers run.
    void advance(double ms = 300) {
        // Runs in steps of 10 ms, so the default 300 gives 30 turns and 25 would give 3. The
        // answers come last in a turn, so work they trigger is picked up by the next one.
        for (double done = 0; done < ms; done += 10) {
            clock->advance(10);
            runtime->timers().advance();
            runtime->tasks().runPending();
            sender->answer();
        }
    }
    /// The messages sent, in order, without the SDK's own.
    [[nodiscard]] std::vector<sdk::EventMessage> reports() const {
        std::vector<sdk::EventMessage> out;
        for (const auto& m : sender->sent)
            if (m.eventName != "EnvironmentChanged") out.push_back(m);
        return out;
    }
    // Gives the first message with this name, or null. The pointer leads into the sent list and
    // may dangle once another message is recorded, so call advance() before and not after it.
    [[nodiscard]] const sdk::EventMessage* named(const std::string& name) const {
        for (const auto& m : sender->sent)
            if (m.eventName == name) return &m;
        return nullptr;
    }
    [[nodiscard]] std::size_t storedEvents() const {
        std::size_t count = 0;
        // directory_iterator throws on a missing folder, so a store that was never created counts
        // as empty.
        if (!fs::exists(root / "AnalyticsEvents")) return 0;
        for (const auto& entry : fs::directory_iterator(root / "AnalyticsEvents")) {
            const auto name = entry.path().filename().string();
            // The two id files and the log are not events; whatever else lies in the folder counts
            // as one event each.
            if (name != "UserId.txt" && name != "DeviceId.txt" && name != "log") ++count;
        }
        return count;
    }

    fs::path root;
    platform::time::ManualClock* clock = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
    // The recorder outlives each manager and runtime of a test, so messages of several starts add
    // up in one list.
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
};

}  // namespace analytics_test

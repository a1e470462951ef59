// The SDK's facade and assembly: one initialisation per process, the errors before it, failed assemblies and
// components, the queue stack from the settings, and a full start that delivers the first report.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirTrackingFactory.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/Events.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace {

namespace fs = std::filesystem;
using services::analytics::SessionInfo;
using services::analytics::Settings;
using services::analytics::ValidationOptions;
using namespace services::analytics::sdk;

// The last value is the session id, which the start test finds again in the payload under
// SessionId.
const SessionInfo kSession("1.0.37", "APP-ID", "HOST-ID", "session-1");

// Records what is sent; answers at once with `answer` when it is set, else never.
class ScriptedSender final : public IEventSender {
public:
    // The message is stored before the answer is given, so a callback that looks at sent already
    // finds it there.
    void send(const EventMessage& message, Callback done) override {
        sent.push_back(message);
        if (!answer.empty()) done(answer);
    }
    // Batches are flattened into sent, so tests count messages without regard to how the worker
    // grouped them. The batch still gets a single answer.
    void sendBatch(const EventMessageBatch& batch, Callback done) override {
        for (const auto& message : batch.eventMessages) sent.push_back(message);
        if (!answer.empty()) done(answer);
    }
    // Drops the callback and records nothing, so pings never show up in the counts of sent.
    void sendPing(Callback) override {}

    // Counts by name, because sent also holds events that the SDK reports on its own, such as
    // EnvironmentChanged.
    [[nodiscard]] std::size_t countOf(const std::string& name) const {
        std::size_t count = 0;
        for (const auto& message : sent) count += message.eventName == name ? 1 : 0;
        return count;
    }

    std::string answer;
    std::vector<EventMessage> sent;
};

// The default factory with the scripted sender in place of HTTP.
class ScriptedFactory final : public AirTrackingFactory {
public:
    // With failSender the assembly breaks partway, at the step that makes the sender.
    ScriptedFactory(platform::runtime::Runtime& runtime, std::shared_ptr<ScriptedSender> sender,
                    bool failSender = false)
        : AirTrackingFactory(runtime, std::nullopt, nullptr, kSession),
          sender_(std::move(sender)),
          failSender_(failSender) {}

protected:
    // Ignores its argument. The sender is shared with the fixture, which sets its answer and reads
    // what was sent.
    std::shared_ptr<IEventSender> makeEventSender(const std::string&) override {
        if (failSender_) throw std::runtime_error("no sender");
        return sender_;
    }

private:
    std::shared_ptr<ScriptedSender> sender_;
    bool failSender_;
};

class Component final : public IComponent {
public:
    explicit Component(bool fails) : fails_(fails) {}
    void initialize(std::shared_ptr<IComponentTarget>) override {
        // Set before the throw, so started means that initialize() was called and not that it
        // succeeded.
        started = true;
        if (fails_) throw std::runtime_error("broken part");
    }
    bool started = false;

private:
    bool fails_;
};

// Gives each test its own folder, runtime and hand-moved clock. The facade's state belongs to the
// process, so a test that leaves it initialised relies on TearDown() to reset it for the next one.
class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/soliva-facade-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        clock_ = clock.get();
        services.clock = std::move(clock);
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(root_);
        runtime_ = std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
    void TearDown() override {
        // The facade goes first because it was started on the runtime, then the runtime, and last
        // the folder that holds its files.
        EventsBase::resetForTests();
        runtime_.reset();
        fs::remove_all(root_);
    }
    void advance(double ms) {
        // Steps of 10 ms let timers that are set along the way fire near their own time, which one
        // big jump would not. advance(100) runs the timers ten times.
        for (double done = 0; done < ms; done += 10) {
            clock_->advance(10);
            runtime_->timers().advance();
        }
    }
    std::shared_ptr<ScriptedFactory> factory(bool failSender = false) {
        // Each factory gets the same sender_, so the messages of a second run land in the same
        // list.
        return std::make_shared<ScriptedFactory>(*runtime_, sender_, failSender);
    }
    [[nodiscard]] std::size_t storedEvents() const {
        std::size_t count = 0;
        // Iterating over a missing directory would throw, so a folder that does not exist counts
        // as no events.
        if (!fs::exists(root_ / "AnalyticsEvents")) return 0;
        for (const auto& entry : fs::directory_iterator(root_ / "AnalyticsEvents")) {
            const auto name = entry.path().filename().string();
            // The two id files share the folder with the stored events and must not be counted as
            // such.
            if (name != "UserId.txt" && name != "DeviceId.txt") ++count;
        }
        return count;
    }
    // Turns an AnalyticsException into its text. Any other exception passes through and fails the
    // test.
    static std::string errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const AnalyticsException& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path root_;
    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::shared_ptr<ScriptedSender> sender_ = std::make_shared<ScriptedSender>();
};

TEST_F(FacadeTest, UseBeforeInitialisationFails) {
    const std::string message = "Analytics is not initialized. Call Events.initialize at first.";
    EXPECT_EQ(errorOf([] { (void)Events::track(); }), message);
    EXPECT_EQ(errorOf([] { (void)Events::trackBase(); }), message);
    EXPECT_EQ(errorOf([] { (void)Events::environment(); }), message);
}

TEST_F(FacadeTest, SecondInitialisationFailsAndLeavesTheFirstWorking) {
    Events::initialize(*runtime_, kSession, nullptr, std::nullopt, std::nullopt, nullptr, std::nullopt, factory());
    // Kept as a reference so that its address can be compared after the refused calls: the same
    // manager has to be still in place.
    TrackingManager& first = Events::track();
    EXPECT_EQ(errorOf([&] {
                  Events::initialize(*runtime_, kSession, nullptr, std::nullopt, std::nullopt, nullptr, std::nullopt,
                                     factory());
              }),
              "Analytics is already initialized.");
    // Events and EventsBase share one initialised state, so neither of them can be used to start a
    // second time.
    EXPECT_EQ(errorOf([&] { EventsBase::initialize(*runtime_, factory()); }), "Analytics is already initialized.");
    EXPECT_EQ(&Events::track(), &first);
    // The status is Started and not yet Completed, because no timer has run since the call.
    EXPECT_EQ(first.pageView("Intro")->status(), AsyncStatus::Started());
}

// A throw during assembly leaves the facade marked as initialised but without a tracking manager.
// A retry is refused, and track() fails with another text than it has before any initialisation.
TEST_F(FacadeTest, FailedAssemblyStillCountsAsInitialised) {
    EXPECT_THROW(EventsBase::initialize(*runtime_, factory(true)), std::runtime_error);
    EXPECT_EQ(errorOf([&] { EventsBase::initialize(*runtime_, factory()); }), "Analytics is already initialized.");
    EXPECT_EQ(errorOf([] { (void)Events::track(); }),
              "Analytics is not initialized. Call TrackingManager.Initialize at first.");
}

// Components start in list order. A throw skips the ones after it, is logged, and does not leave
// initialize(), so tracking still works.
TEST_F(FacadeTest, FailingComponentStopsTheLaterOnesOnly) {
    auto before = std::make_shared<Component>(false);
    auto broken = std::make_shared<Component>(true);
    auto after = std::make_shared<Component>(false);
    platform::trace::TraceCapture trace;
    EventsBase::initialize(*runtime_, factory(), std::nullopt, {before, broken, after});
    EXPECT_TRUE(before->started);
    EXPECT_TRUE(broken->started);
    EXPECT_FALSE(after->started);
    bool logged = false;
    for (const auto& line : trace.lines()) {
        logged |= line.find("Can't initialize components. Because of : broken part") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    const auto action = Events::track().pageView("Intro");
    advance(100);
    // The sender never answers in this test, so Completed means that the SDK has taken the event
    // over, not that it was delivered.
    EXPECT_EQ(action->status(), AsyncStatus::Completed());
}

// As the sender never answers, the page view stays in its queue and can be counted: one file with
// the disk queue, none with the memory queue.
TEST_F(FacadeTest, StorageSettingChoosesDiskOrMemoryForTheImportantQueue) {
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "on disk" : "in memory");
        Settings settings = Settings::Default();
        settings.usePersistentStorage = persistent;
        EventsBase::initialize(*runtime_, factory(), settings);
        Events::track().pageView("Intro");
        advance(100);
        EXPECT_EQ(storedEvents(), persistent ? 1U : 0U);
        // Needed inside the loop, since a second initialisation would be refused. The folder is
        // removed too, or the file of the disk run would be counted in the memory run.
        EventsBase::resetForTests();
        fs::remove_all(root_ / "AnalyticsEvents");
    }
}

TEST_F(FacadeTest, RaisingValidationRejectsAnOverlongEventAndNoValidationAcceptsIt) {
    // Sixty characters are too many under RaiseErrors, while settings without validation options
    // let the same name through.
    const std::string longName(60, 'E');
    for (const bool validate : {true, false}) {
        SCOPED_TRACE(validate ? "RaiseErrors" : "none");
        Settings settings(100, 20, 1000, std::nullopt);
        if (validate) settings.validationOptions = ValidationOptions::RaiseErrors();
        EventsBase::initialize(*runtime_, factory(), settings);
        const auto action = Events::track().customEvent(longName);
        advance(100);
        // The rejection shows in the action's status once timers have run; customEvent() itself
        // does not throw.
        EXPECT_EQ(action->status(), validate ? AsyncStatus::Exception() : AsyncStatus::Completed());
        EventsBase::resetForTests();
    }
}

TEST_F(FacadeTest, StartOnADataFolderDeliversTheFirstEnvironmentReport) {
    Settings settings = Settings::Default();
    settings.flushTime = 5;
    Events::initialize(*runtime_, kSession, nullptr, std::nullopt, std::nullopt, nullptr, settings, factory());
    // The id file is there as soon as initialize() returns, before any timer has run.
    EXPECT_TRUE(fs::exists(root_ / "AnalyticsEvents" / "UserId.txt"));
    advance(200);
    ASSERT_FALSE(sender_->sent.empty());
    const EventMessage& first = sender_->sent.front();
    // The test tracks nothing itself, so this first report comes from the SDK's own start.
    EXPECT_EQ(first.eventName, "EnvironmentChanged");
    for (const char* key : {"WindowState", "InputState", "ScreenResolution", "ScreenOrientation", "Locale"}) {
        EXPECT_TRUE(first.payload.contains(key)) << key << " in " << first.payload.dump();
    }
    EXPECT_EQ(first.payload["SessionId"], "session-1");
    // Event numbers start at 0, and the environment report takes the first one.
    EXPECT_EQ(first.payload["EventNumber"], 0);
}

// A report made just before shutdown is still waiting for the background worker's next tick.
TEST_F(FacadeTest, ShutdownKeepsTheLastReportsAndTheNextRunDeliversThem) {
    // storedAfter is the number of event files that shutdown leaves behind; sentAtShutdown is the
    // number of messages the sender has seen by then.
    struct Case {
        const char* name;
        std::string answer;
        std::size_t storedAfter;
        std::size_t sentAtShutdown;
    };
    // Both tracked events are tried at shutdown in each case. Only the answer complete removes
    // them from the store; silence and an error are treated alike and leave 2 files.
    const std::vector<Case> cases = {
        {"sender answers complete at once", std::string(IEventSender::COMPLETE), 0, 2},
        {"sender never answers", "", 2, 2},
        {"sender answers error", std::string(IEventSender::ERROR), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sender outlives the single runs, so its list and its answer have to be set again for
        // each case.
        sender_->sent.clear();
        sender_->answer = c.answer;
        EventsBase::initialize(*runtime_, factory(), Settings::Default());
        const auto ended = Events::track().customEvent("endedLevel_Stage_0");
        const auto quit = Events::track().pageView("Quit");
        // No time has passed since the two calls, so nothing is on disk yet. Writing or delivering
        // the events is left to shutdown().
        EXPECT_EQ(storedEvents(), 0U);
        EventsBase::shutdown();
        EXPECT_FALSE(EventsBase::initialized());
        // Both actions finish during shutdown even when the sender stays silent or answers with an
        // error, as they do not depend on delivery.
        EXPECT_EQ(ended->status(), AsyncStatus::Completed());
        EXPECT_EQ(quit->status(), AsyncStatus::Completed());
        EXPECT_EQ(storedEvents(), c.storedAfter);
        EXPECT_EQ(sender_->sent.size(), c.sentAtShutdown);

        // The next run sends what the store kept, once, and empties it.
        sender_->sent.clear();
        sender_->answer = IEventSender::COMPLETE;
        Settings settings = Settings::Default();
        settings.flushTime = 5;
        // Starts again without resetForTests(), since shutdown() has ended the first
        // initialisation.
        Events::initialize(*runtime_, kSession, nullptr, std::nullopt, std::nullopt, nullptr, settings, factory());
        advance(300);
        // storedAfter counts both events together, while each name is counted alone below, so 2
        // stored files mean 1 of each. After a complete answer nothing may be sent again, hence 0.
        const std::size_t expected = c.storedAfter == 0 ? 0 : 1;
        EXPECT_EQ(sender_->countOf("endedLevel_Stage_0"), expected);
        EXPECT_EQ(sender_->countOf("PageView"), expected);
        EXPECT_EQ(storedEvents(), 0U);
        EventsBase::resetForTests();
    }
}

TEST_F(FacadeTest, NothingRunsAfterShutdown) {
    EventsBase::initialize(*runtime_, factory(), Settings::Default());
    Events::track().customEvent("late");
    EventsBase::shutdown();
    // Taken after shutdown, so the messages that shutdown itself sends are included and only later
    // ones would change the count.
    const std::size_t sent = sender_->sent.size();
    // Moves the clock on in a hundred steps, which would give a timer left over from the ended run
    // the chance to send.
    advance(1000);
    EXPECT_EQ(sender_->sent.size(), sent);
    // shutdown() may be called again when nothing is running any more.
    EXPECT_NO_THROW(EventsBase::shutdown());
}

}  // namespace

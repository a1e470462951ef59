// The queue worker against a scripted sender over a real event store: sends, batches, the answers, resends,
// reachability pings, restarts; and the debug logger.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/amf/Amf3.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/DebugEventLogger.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/QueueWorker.hpp"
#include "support/ManualRuntime.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using services::analytics::Settings;
using services::analytics::sdk::AirEnvironment;
using services::analytics::sdk::AirFileSystem;
using services::analytics::sdk::DebugEventLogger;
using services::analytics::sdk::EventCorruptedException;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessageBatch;
using services::analytics::sdk::EventMessagePtr;
using services::analytics::sdk::IEventSender;
using services::analytics::sdk::IPersistentQueue;
using services::analytics::sdk::MemoryQueue;
using services::analytics::sdk::MixedQueue;
using services::analytics::sdk::PersistentQueue;
using services::analytics::sdk::QueueWorker;

/// Records every request and keeps its callback for the test to answer; refuses corrupt messages as the HTTP
/// senders do.
class ScriptedSender final : public IEventSender {
public:
    // One recorded call. Tests address it by its position in requests, so the order of the
    // worker's calls is part of what they check. Messages are held by value, so a request still
    // shows what was sent after the queue has dropped the message.
    struct Request {
        std::string kind;  // "send", "batch" or "ping"
        std::vector<EventMessage> messages;
        // Stays here after it has been called, which lets a test answer the same request twice.
        Callback callback;
    };

    void send(const EventMessage& message, Callback callback) override {
        // The check runs before the request is recorded: a refused message leaves no entry and its
        // callback is never called. The worker learns of it solely from the exception, inside its
        // own call to send.
        if (!message.eventId || !message.eventName) throw EventCorruptedException("EventMessage must be not empty.");
        requests.push_back({"send", {message}, std::move(callback)});
    }
    void sendBatch(const EventMessageBatch& batch, Callback callback) override {
        // Checks just that the batch holds something, not what each message holds. A message
        // without a name therefore passes in a batch and is refused later, when it is sent alone.
        if (batch.eventMessages.empty()) throw EventCorruptedException("EventMessageBatch must be not empty.");
        requests.push_back({"batch", batch.eventMessages, std::move(callback)});
    }
    void sendPing(Callback callback) override { requests.push_back({"ping", {}, std::move(callback)}); }

    /// Answers the request at the position.
    void answer(std::size_t index, const std::string& word) { requests.at(index).callback(word); }
    [[nodiscard]] std::vector<std::string> ids(std::size_t index) const {
        std::vector<std::string> out;
        for (const auto& m : requests.at(index).messages) out.push_back(m.eventId.value_or("?"));
        return out;
    }

    std::vector<Request> requests;
};

// Reads by position with take, which removes nothing, so a test may look at the queue between
// steps. A message without an id shows as "?".
std::vector<std::string> ids(IPersistentQueue& queue) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < queue.count(); ++i) out.push_back(queue.take(i)->eventId.value_or("?"));
    return out;
}

class QueueWorkerTest : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        // The base set-up runs first because dir_ is read on the next line.
        TempFolderTest::SetUp();
        files = std::make_unique<platform::files::PrivateFiles>(dir_);
        // Made once per test and not by restart(), so its offline flag carries over from one
        // worker to the next.
        environment = std::make_shared<AirEnvironment>(services::analytics::SessionInfo{"1.0", "app-1", "host-1"},
                                                       *files, rt.runtime->ids(), AirEnvironment::DeviceFacts{});
        restart();
    }

    /// A new store, queues and worker over the same folder, as after the game was killed.
    void restart(std::int32_t batchCount = 20) {
        // The old worker goes first, so that two workers never share the folder.
        worker.reset();
        fileSystem = std::make_shared<AirFileSystem>(*files, std::string(AirEnvironment::FOLDER));
        important = std::make_shared<PersistentQueue>(fileSystem);
        // Starts empty each time: messages that are not important do not survive a restart, while
        // the persistent queue reads its own back from the folder.
        notImportant = std::make_shared<MemoryQueue>();
        queue = std::make_shared<MixedQueue>(important, notImportant);
        sender = std::make_shared<ScriptedSender>();
        // The settings are an offline limit of 100 messages, the batch limit, a flush time of 5 ms
        // and no validation option.
        worker = std::make_unique<QueueWorker>(*rt.runtime, queue, sender, environment,
                                               Settings(100, batchCount, 5, std::nullopt));
    }

    // With named false the event name stays unset, which makes the message one that
    // ScriptedSender::send refuses. Host id, app id and sent time are left unset in either case.
    EventMessagePtr message(const std::string& id, bool named = true) {
        auto m = std::make_shared<EventMessage>();
        if (named) m->eventName = "Custom";
        m->eventId = id;
        m->SDK = "Air.Analytics.SDK v.1.4.14.0";
        m->eventTime = "2027-01-01T00:00:00+00:00";
        m->createTimeNumber = 1;
        return m;
    }
    // Goes straight to the persistent queue. Enqueuing on the mixed queue would put the messages
    // in the memory queue, and no file would be written.
    void store(std::initializer_list<const char*> list) {
        for (const char* id : list) important->enqueue(message(id));
    }
    // Each stored message has a file named after its id, so the ids within a test must differ.
    [[nodiscard]] bool onDisk(const std::string& id) const {
        return fs::exists(dir_ / AirEnvironment::FOLDER / (id + ".txt"));
    }
    // The clock moves before the timers run; the other way round, the timers would be judged
    // against the old time.
    void advance(double ms) {
        rt.clock->advance(ms);
        rt.runtime->timers().advance();
    }

    // Members are destroyed in reverse order, so the worker, declared last, goes first while the
    // runtime, files and queues it was built on still exist. Keep that order when adding a member.
    testing_support::ManualRuntime rt;
    std::unique_ptr<platform::files::PrivateFiles> files;
    std::shared_ptr<AirEnvironment> environment;
    std::shared_ptr<AirFileSystem> fileSystem;
    std::shared_ptr<PersistentQueue> important;
    std::shared_ptr<MemoryQueue> notImportant;
    std::shared_ptr<MixedQueue> queue;
    std::shared_ptr<ScriptedSender> sender;
    std::unique_ptr<QueueWorker> worker;
};

TEST_F(QueueWorkerTest, OneMessageGoesAloneAndMoreAsABatchImportantFirst) {
    store({"A"});
    worker->sendEvents();
    ASSERT_EQ(sender->requests.size(), 1u);
    EXPECT_EQ(sender->requests[0].kind, "send");
    const auto& sent = sender->requests[0].messages[0];
    // message() sets none of these three, so they were filled in on the way from the queue to the
    // sender.
    EXPECT_EQ(sent.hostId, "host-1");
    EXPECT_EQ(sent.appId, "app-1");
    EXPECT_TRUE(sent.sentTime.has_value());
    // No step starts while the send is in flight.
    EXPECT_TRUE(worker->isWaiting());
    worker->sendEvents();
    EXPECT_EQ(sender->requests.size(), 1u);
    // Removal waits for this answer: until then the message is still stored, and a kill in between
    // would lose nothing.
    sender->answer(0, "complete");
    EXPECT_FALSE(worker->isWaiting());
    EXPECT_EQ(queue->count(), 0);
    EXPECT_FALSE(onDisk("A"));

    // With a batch limit of 2 and three messages waiting, the batch takes B and C although n1 was
    // queued before them. n1 is left for a later step.
    restart(2);
    notImportant->enqueue(message("n1"));
    store({"B", "C"});
    worker->sendEvents();
    ASSERT_EQ(sender->requests.size(), 1u);
    EXPECT_EQ(sender->requests[0].kind, "batch");
    EXPECT_EQ(sender->ids(0), (std::vector<std::string>{"B", "C"}));
    sender->answer(0, "complete");
    EXPECT_EQ(ids(*queue), std::vector<std::string>{"n1"});
}

// Runs one stored message through each kind of answer. A decline removes it just as "complete"
// does, since a single message is not tried again. An unknown word keeps it but, unlike "error",
// neither goes offline nor asks for a reachability check.
TEST_F(QueueWorkerTest, AnswersToASingleMessage) {
    struct Case {
        const char* word;
        // Whether the message remains, both in the queue and as a file.
        bool kept;
        bool offline;
        // Whether the worker then has a reachability check pending.
        bool check;
    };
    for (const Case& c : {Case{"complete", false, false, false}, Case{"server_decline", false, false, false},
                          Case{"error", true, true, true}, Case{"unknown word", true, false, false}}) {
        SCOPED_TRACE(c.word);
        // The "error" case leaves the shared environment offline, and an offline worker sends
        // nothing, so the next case would have no request to answer.
        environment->setOffline(false);
        // A new worker has no check pending from the case before. The restart also reads back any
        // "A" that the last case kept, hence the draining before a new one is stored.
        restart();
        while (queue->count() > 0) (void)queue->dequeue();
        store({"A"});
        worker->sendEvents();
        sender->answer(0, c.word);
        EXPECT_FALSE(worker->isWaiting());
        EXPECT_EQ(queue->count() == 1, c.kept);
        EXPECT_EQ(onDisk("A"), c.kept);
        EXPECT_EQ(environment->isOffline(), c.offline);
        EXPECT_EQ(worker->checkPending(), c.check);
        // A second answer to the same request changes nothing.
        sender->answer(0, "complete");
        EXPECT_EQ(queue->count() == 1, c.kept);
    }
}

// A declined batch does not say which message was at fault, so each one is sent again alone and
// judged by its own answer. Until then the messages stay queued and on disk, with the resend list
// kept beside the queue.
TEST_F(QueueWorkerTest, ADeclinedBatchStaysStoredUntilEachResendIsAnswered) {
    store({"A", "B", "C", "D"});
    worker->sendEvents();
    sender->answer(0, "server_decline");
    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(worker->resendCount(), 4u);

    worker->sendEvents();
    // One step sends the whole resend list: request 0 was the batch, and requests 1 to 4 are A, B,
    // C and D.
    ASSERT_EQ(sender->requests.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(sender->requests[i].kind, "send");
    // The resent messages are still queued: no batch goes out beside them.
    EXPECT_TRUE(worker->isWaiting());
    worker->sendEvents();
    EXPECT_EQ(sender->requests.size(), 5u);

    // A is accepted and B declined, so both leave the queue and the disk. C gets an error and is
    // kept; D is still unanswered.
    sender->answer(1, "complete");
    sender->answer(2, "server_decline");
    sender->answer(3, "error");
    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"C", "D"}));
    EXPECT_FALSE(onDisk("A"));
    EXPECT_FALSE(onDisk("B"));
    // An error on a resend asks for a check but does not go offline, unlike an error on a first
    // send.
    EXPECT_TRUE(worker->checkPending());
    EXPECT_FALSE(environment->isOffline());

    // Killed before D's answer: C and D are read back from the store.
    restart();
    // The resend list is not stored. After the restart C and D are ordinary waiting messages and
    // go out together as a batch again.
    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"C", "D"}));
    worker->sendEvents();
    EXPECT_EQ(sender->requests[0].kind, "batch");
    EXPECT_EQ(sender->ids(0), (std::vector<std::string>{"C", "D"}));
}

TEST_F(QueueWorkerTest, ErrorGoesOfflinePingsEveryIntervalThenResumes) {
    store({"A", "B"});
    worker->sendEvents();
    sender->answer(0, "error");
    EXPECT_TRUE(environment->isOffline());
    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"A", "B"}));
    // Offline, the step does nothing: the count stays at the one failed batch.
    worker->sendEvents();
    EXPECT_EQ(sender->requests.size(), 1u);

    // The check is due 60000 ms after the error. At 59999 ms nothing has been sent, and one more
    // millisecond brings the ping.
    advance(59999);
    EXPECT_EQ(sender->requests.size(), 1u);
    advance(1);
    ASSERT_EQ(sender->requests.size(), 2u);
    EXPECT_EQ(sender->requests[1].kind, "ping");
    // A failed ping leaves the worker offline and starts another full interval, so the next ping
    // comes after a further 60000 ms.
    sender->answer(1, "error");
    EXPECT_TRUE(environment->isOffline());
    advance(60000);
    ASSERT_EQ(sender->requests.size(), 3u);
    EXPECT_EQ(sender->requests[2].kind, "ping");
    sender->answer(2, "complete");
    EXPECT_FALSE(environment->isOffline());
    EXPECT_FALSE(worker->checkPending());
    // Two intervals pass without a ping, which shows that a successful answer ends the checks. The
    // waiting messages do not go out by themselves either; that takes the next sendEvents().
    advance(120000);
    EXPECT_EQ(sender->requests.size(), 3u);

    worker->sendEvents();
    ASSERT_EQ(sender->requests.size(), 4u);
    EXPECT_EQ(sender->ids(3), (std::vector<std::string>{"A", "B"}));
    sender->answer(3, "complete");
    EXPECT_EQ(queue->count(), 0);
}

// X has no event name. It gets through in the batch and fails when resent alone. One bad message
// must neither stop the others nor come back on every step.
TEST_F(QueueWorkerTest, ACorruptResendIsDroppedWithItsFileAndTheHeadStays) {
    important->enqueue(message("A"));
    important->enqueue(message("X", false));
    important->enqueue(message("B"));
    ASSERT_TRUE(onDisk("X"));
    worker->sendEvents();
    sender->answer(0, "server_decline");

    platform::trace::TraceCapture trace;
    EXPECT_NO_THROW(worker->sendEvents());
    // The batch, then A and B: X was refused before it could be recorded.
    ASSERT_EQ(sender->requests.size(), 3u);
    EXPECT_EQ(sender->ids(1), std::vector<std::string>{"A"});
    EXPECT_EQ(sender->ids(2), std::vector<std::string>{"B"});
    // X is taken out from the middle of the queue. Removing the head instead would have lost A,
    // which is still waiting for its answer.
    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(onDisk("X"));
    EXPECT_TRUE(onDisk("A"));
}

// The same kind of message, but on a first send. Here it is put back and not dropped, so X is
// still queued afterwards.
TEST_F(QueueWorkerTest, ASendRefusedAtOnceRollsBack) {
    important->enqueue(message("X", false));
    platform::trace::TraceCapture trace;
    EXPECT_NO_THROW(worker->sendEvents());
    // No callback will come for a refused send, so the worker has to clear its waiting state
    // itself or it would never start another step.
    EXPECT_FALSE(worker->isWaiting());
    EXPECT_EQ(ids(*queue), std::vector<std::string>{"X"});
    EXPECT_TRUE(std::any_of(trace.lines().begin(), trace.lines().end(), [](const std::string& line) {
        return line.find("Can't send events because of event was corrupted") != std::string::npos;
    }));
}

// The answer arrives after dispose(). It must not touch the queue, so A stays stored for the next
// run, and a disposed worker starts no new step.
TEST_F(QueueWorkerTest, NoAnswerIsActedOnAfterDispose) {
    store({"A"});
    worker->sendEvents();
    worker->dispose();
    sender->answer(0, "complete");
    EXPECT_EQ(ids(*queue), std::vector<std::string>{"A"});
    worker->sendEvents();
    EXPECT_EQ(sender->requests.size(), 1u);
}

// The logger is itself a sender wrapped around another one. It is driven directly here; the worker
// takes no part.
TEST_F(QueueWorkerTest, TheDebugLoggerForwardsAndAppendsEverySentMessage) {
    auto logger = std::make_shared<DebugEventLogger>(fileSystem, "log", sender);
    std::vector<std::string> words;
    logger->send(*message("A"), [&words](const std::string& w) { words.push_back(w); });
    EventMessageBatch batch;
    batch.eventMessages = {*message("B"), *message("C")};
    // An empty callback will do because this request and the ping are never answered; calling it
    // would throw.
    logger->sendBatch(batch, {});
    logger->sendPing({});
    ASSERT_EQ(sender->requests.size(), 3u);
    EXPECT_EQ(sender->requests[2].kind, "ping");
    sender->answer(0, "complete");
    // The caller's callback is passed through the logger, so the answer given to the inner sender
    // reaches it.
    EXPECT_EQ(words, std::vector<std::string>{"complete"});

    const auto read = files->read("AnalyticsEvents.log", std::size_t{1} << 20);
    const auto decoded = platform::amf::decodeAll(read.bytes);
    ASSERT_TRUE(decoded.ok);
    // One AMF value for each message: one for A, two for the batch of B and C, and none for the
    // ping.
    EXPECT_EQ(decoded.values.size(), 3u);
    // A refused message is not logged.
    EXPECT_THROW(logger->send(*message("Y", false), {}), EventCorruptedException);
    // Still three: the inner sender's refusal passes through the logger and leaves the file as it
    // was.
    EXPECT_EQ(platform::amf::decodeAll(files->read("AnalyticsEvents.log", std::size_t{1} << 20).bytes).values.size(),
              3u);
}

}  // namespace

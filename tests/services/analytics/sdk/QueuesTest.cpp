// The memory, combined and transactional queues, and the offline limit.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"
#include "services/analytics/sdk/LimitedQueue.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/TransactionalQueue.hpp"

namespace {

using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessagePtr;
using services::analytics::sdk::IEnvironment;
using services::analytics::sdk::IPersistentQueue;
using services::analytics::sdk::LimitedQueue;
using services::analytics::sdk::MemoryQueue;
using services::analytics::sdk::MixedQueue;
using services::analytics::sdk::TransactionalQueue;

EventMessagePtr message(const std::string& id) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "Custom";
    m->eventId = id;
    return m;
}

// Reads without removing. Unlike eventName, the id is dereferenced unchecked, so each queued
// message needs one.
std::vector<std::string> ids(IPersistentQueue& queue) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < queue.count(); ++i) out.push_back(*queue.take(i)->eventId);
    return out;
}

// Passes only for std::out_of_range with exactly this text. Another type of exception escapes to
// the test framework and fails the test there.
void expectRangeError(const std::function<void()>& call, const char* what) {
    try {
        call();
        ADD_FAILURE() << what << ": no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Index out of the range of queue") << what;
    }
}

// The calls treat a missing position differently: dequeue returns null, take throws, and removeAt
// does nothing.
TEST(MemoryQueueTest, PositionsOutsideTheQueue) {
    MemoryQueue queue;
    EXPECT_EQ(queue.dequeue(), nullptr);
    expectRangeError([&] { (void)queue.take(0); }, "take on empty");
    queue.enqueue(message("A"));
    queue.enqueue(message("B"));
    // With two messages the valid positions are 0 and 1, so these calls try the first one past
    // each end.
    queue.removeAt(2);
    queue.removeAt(-1);
    EXPECT_EQ(ids(queue), (std::vector<std::string>{"A", "B"}));
    expectRangeError([&] { (void)queue.take(-1); }, "take at -1");
    // Null is how dequeue reports an empty queue, so a stored null could not be told from the end.
    EXPECT_THROW(queue.enqueue(nullptr), std::invalid_argument);
    EXPECT_EQ(*queue.dequeue()->eventId, "A");
}

// Starts with A and B in the important queue and x in the other, which gives them the combined
// positions 0, 1 and 2.
class MixedQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        important_->enqueue(message("A"));
        important_->enqueue(message("B"));
        notImportant_->enqueue(message("x"));
    }
    std::shared_ptr<MemoryQueue> important_ = std::make_shared<MemoryQueue>();
    std::shared_ptr<MemoryQueue> notImportant_ = std::make_shared<MemoryQueue>();
    // Must stay below both queues: members are initialised in the order of declaration, and this
    // one is built from them.
    MixedQueue mixed_{important_, notImportant_};
};

TEST_F(MixedQueueTest, ReadsImportantFirst) {
    EXPECT_EQ(mixed_.count(), 3);
    EXPECT_EQ(ids(mixed_), (std::vector<std::string>{"A", "B", "x"}));
    // A message enqueued on the combined queue goes to the part that is not important. Important
    // ones have to be put in their own queue directly.
    mixed_.enqueue(message("y"));
    EXPECT_EQ(ids(*notImportant_), (std::vector<std::string>{"x", "y"}));
    // Drains the important queue before the other, and the null at the end stops the loop.
    std::vector<std::string> order;
    while (auto m = mixed_.dequeue()) order.push_back(*m->eventId);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "x", "y"}));
    EXPECT_EQ(mixed_.dequeue(), nullptr);
}

TEST_F(MixedQueueTest, RemovesByCombinedPosition) {
    // Position 2 lies past the two important messages, so it becomes 2 - 2 = 0 in the second queue
    // and removes x.
    mixed_.removeAt(2);
    EXPECT_EQ(notImportant_->count(), 0);
    // Position 0 is within the important queue, so A goes and B remains.
    mixed_.removeAt(0);
    EXPECT_EQ(ids(mixed_), (std::vector<std::string>{"B"}));
}

// Here removeAt throws as take does, whereas MemoryQueue::removeAt ignores such a position. With
// three messages, 3 is the first position past the end.
TEST_F(MixedQueueTest, PositionsOutsideBothQueuesAreRangeErrors) {
    for (std::int32_t index : {3, -1, 1000}) {
        const std::string what = "at " + std::to_string(index);
        expectRangeError([&] { (void)mixed_.take(index); }, ("take " + what).c_str());
        expectRangeError([&] { mixed_.removeAt(index); }, ("removeAt " + what).c_str());
    }
    EXPECT_EQ(mixed_.count(), 3);
}

// A transaction reads ahead in the inner queue without changing it. Commit removes what was read;
// rollback forgets both the reads and the pending messages, so they can be read again.
TEST(TransactionalQueueTest, ReadsWithoutRemovingAndCounts) {
    auto inner = std::make_shared<MemoryQueue>();
    inner->enqueue(message("A"));
    inner->enqueue(message("B"));
    TransactionalQueue transaction(inner);

    EXPECT_EQ(*transaction.dequeue()->eventId, "A");
    transaction.enqueue(message("P"));
    // The count is what is unread plus what is pending: 2 - 1 + 1 = 2. P has not reached the inner
    // queue, which still holds A and B.
    EXPECT_EQ(transaction.count(), 2);
    EXPECT_EQ(inner->count(), 2);
    EXPECT_EQ(*transaction.dequeue()->eventId, "B");
    EXPECT_EQ(transaction.dequeue(), nullptr) << "the pending message is not read";
    // Both inner messages are read now, so just the pending one counts: 2 - 2 + 1 = 1.
    EXPECT_EQ(transaction.count(), 1);

    transaction.rollback();
    EXPECT_EQ(ids(*inner), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(transaction.count(), 2) << "the pending message is dropped";
    EXPECT_EQ(*transaction.dequeue()->eventId, "A") << "read again after the rollback";
    // Removes A alone. B was read before the rollback, and that read no longer counts.
    transaction.commit();
    EXPECT_EQ(ids(*inner), (std::vector<std::string>{"B"}));
    EXPECT_EQ(transaction.readCount(), 0);
}

// A and B are read, then A is removed from the inner queue behind the transaction's back. Taking
// two messages off the head at commit would remove B and C; the commit must remove the messages it
// read, so C survives.
TEST(TransactionalQueueTest, ACommitSkipsAMessageRemovedMeanwhile) {
    auto inner = std::make_shared<MemoryQueue>();
    for (const char* id : {"A", "B", "C"}) inner->enqueue(message(id));
    TransactionalQueue transaction(inner);
    (void)transaction.dequeue();
    (void)transaction.dequeue();
    inner->removeAt(0);
    transaction.commit();
    EXPECT_EQ(ids(*inner), (std::vector<std::string>{"C"}));
}

/// Only the offline flag matters to the queues.
class OfflineFlag final : public IEnvironment {
public:
    // Public so that a test can flip it in the middle of a run.
    bool offline = false;

    [[nodiscard]] bool isOffline() const override { return offline; }
    void setOffline(bool value) override { offline = value; }

    [[nodiscard]] std::optional<services::analytics::sdk::WindowState> windowState() const override { return {}; }
    [[nodiscard]] services::analytics::sdk::InputState inputState() const override {
        return services::analytics::sdk::InputState::Undefined();
    }
    [[nodiscard]] const services::analytics::sdk::ScreenOrientation& screenOrientation() const override {
        return services::analytics::sdk::ScreenOrientation::None();
    }
    [[nodiscard]] const std::string& os() const override { return text_; }
    [[nodiscard]] const std::string& screenResolution() const override { return text_; }
    [[nodiscard]] const std::string& language() const override { return text_; }
    [[nodiscard]] const std::string& userId() const override { return text_; }
    [[nodiscard]] const std::string& player() const override { return text_; }
    [[nodiscard]] const std::string& appVersion() const override { return text_; }
    [[nodiscard]] const std::string& SDK() const override { return text_; }
    [[nodiscard]] const std::string& deviceId() const override { return text_; }
    [[nodiscard]] const std::optional<std::string>& gamePlayId() const override { return gamePlayId_; }
    void setGamePlayContext(std::shared_ptr<services::analytics::sdk::GamePlayContext>) override {}
    [[nodiscard]] std::shared_ptr<services::analytics::sdk::GamePlayContext> getGamePlayContext(
        const std::optional<std::string>&) const override {
        return nullptr;
    }
    void clearGamePlayContext(const std::string&) override {}
    [[nodiscard]] std::int32_t eventNumber() const override { return 0; }
    void setEventNumber(std::int32_t) override {}
    [[nodiscard]] const std::string& appId() const override { return text_; }
    [[nodiscard]] std::int32_t stepNumber() const override { return 0; }
    void setStepNumber(std::int32_t) override {}
    [[nodiscard]] const std::string& hostId() const override { return text_; }
    [[nodiscard]] const std::string& appInstanceId() const override { return text_; }
    [[nodiscard]] const std::string& sessionId() const override { return text_; }
    void setSessionId(std::string) override {}
    [[nodiscard]] bool silentMode() const override { return false; }
    void setSilentMode(bool) override {}

private:
    // The string getters return references, so they need a member that lives as long as the
    // object; a local string would dangle.
    std::string text_;
    std::optional<std::string> gamePlayId_;
};

// The limit of 3 applies when the flag is offline. Messages dropped in one offline spell are
// counted and logged as a single line once the spell is over.
TEST(LimitedQueueTest, DropsOnlyWhileOfflineAndFullAndLogsEachSpellOnce) {
    auto environment = std::make_shared<OfflineFlag>();
    auto inner = std::make_shared<MemoryQueue>();
    platform::trace::TraceCapture trace;
    // Held by unique_ptr so that the test can destroy the queue and see what its destructor logs.
    auto limited =
        std::make_unique<LimitedQueue>(inner, environment, services::analytics::Settings(3, 20, 1000, std::nullopt));
    int next = 0;
    // The number runs on across calls, so each message gets its own id: M0, M1 and so on.
    auto enqueue = [&](int times) {
        for (int i = 0; i < times; ++i) limited->enqueue(message("M" + std::to_string(next++)));
    };

    enqueue(4);
    EXPECT_EQ(inner->count(), 4) << "no limit online";

    environment->offline = true;
    // The queue already holds 4, above the limit of 3, so both are dropped. Going offline does not
    // trim what is there.
    enqueue(2);
    EXPECT_EQ(inner->count(), 4);
    (void)limited->dequeue();
    (void)limited->dequeue();
    // Two dequeues left 2 messages. The first new one fits and makes 3, the second is dropped,
    // which brings this spell to 2 + 1 = 3 dropped.
    enqueue(2);
    EXPECT_EQ(inner->count(), 3) << "room for one below the limit";
    EXPECT_TRUE(trace.lines().empty()) << "the spell is logged when it ends";

    environment->offline = false;
    // The spell ends at the first enqueue that finds the flag online: it logs the 3 drops and then
    // takes the message, 3 + 1 = 4.
    enqueue(1);
    EXPECT_EQ(inner->count(), 4);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("LimitedQueue => enqueue :: dropped 3 messages while offline"), std::string::npos)
        << trace.lines()[0];

    environment->offline = true;
    enqueue(1);
    enqueue(1);
    // The total runs over both spells, 3 + 2 = 5, while the second log line gives just the 2 of
    // its own spell.
    EXPECT_EQ(limited->droppedCount(), 5);
    // Still offline, so no later enqueue will close this spell. The destructor logs it, or its
    // count would be lost.
    limited.reset();
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_NE(trace.lines()[1].find("dropped 2 messages while offline"), std::string::npos) << trace.lines()[1];
}

}  // namespace

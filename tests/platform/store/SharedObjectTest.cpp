// SharedObject's flush, pending and failure rules, over the in-memory store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/store/SharedObject.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::store {
using namespace platform::events;
using namespace platform::time;
namespace {

struct Report {
    std::string code;
    std::string level;
};

class SharedObjectTest : public ::testing::Test {
protected:
    // Adds a listener that copies each net status into reports, so a test can count events as well
    // as read them. The listener holds the fixture's address.
    std::shared_ptr<SharedObject> open(const std::string& name = "save") {
        auto object = store.getLocal(name);
        object->addEventListener(NetStatusEvent::NET_STATUS, [this](Event& event) {
            auto* status = event.as<NetStatusEvent>();
            ASSERT_NE(status, nullptr);
            reports.push_back({status->code, status->level});
        });
        return object;
    }

    // Reads what was written, not what the object holds in memory. A store that was never written
    // and a key that is missing both give nullopt.
    [[nodiscard]] std::optional<StoreValue> onDevice(const std::string& key, const std::string& name = "save") const {
        auto values = store.deviceValues(name);
        if (!values) return std::nullopt;
        auto it = values->find(key);
        if (it == values->end()) return std::nullopt;
        return it->second;
    }

    // Declared before store, because members are built in this order and the store is constructed
    // with this clock.
    ManualClock clock;
    MemorySharedObjectStore store{clock};
    std::vector<Report> reports;
};

TEST(FlushStatusTextTest, NamesBothStatuses) {
    EXPECT_EQ(flushStatusText(FlushStatus::Flushed), "flushed");
    EXPECT_EQ(flushStatusText(FlushStatus::Pending), "pending");
}

TEST(NetStatusEventTest, CloneKeepsCodeAndLevel) {
    NetStatusEvent event(std::string(NetStatusEvent::FLUSH_FAILED), "error");
    auto copy = event.clone();
    auto* status = copy->as<NetStatusEvent>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->type(), "netStatus");
    EXPECT_EQ(status->code, "SharedObject.Flush.Failed");
    EXPECT_EQ(status->level, "error");
}

TEST_F(SharedObjectTest, NothingDirtyFlushesAtOnceWithoutTouchingTheDevice) {
    auto so = open();
    store.switches().pendingFlushes = 1;  // would turn any real write into "pending"
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_EQ(store.completedWrites(), 0);
    // The count is still 1, so flush returned before it tried a write that would have used it up.
    EXPECT_EQ(store.switches().pendingFlushes, 1);
}

TEST_F(SharedObjectTest, OnlyFlushedChangesReachTheDevice) {
    auto so = open();
    so->set("a", 1);
    so->set("b", std::string("x"));
    EXPECT_FALSE(onDevice("a"));
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    ASSERT_TRUE(onDevice("a"));
    EXPECT_EQ(std::get<std::int32_t>(*onDevice("a")), 1);

    so->set("later", true);
    // remove tells whether the key was there: true for "b", false for a key that was never set.
    EXPECT_TRUE(so->remove("b"));
    EXPECT_FALSE(so->remove("never"));
    // The handle must go before the reopen, since getLocal returns the same object while one is
    // held. Dropping it here writes nothing, because no flush is pending.
    so.reset();
    so = open();  // a fresh object reads the device
    EXPECT_TRUE(so->has("b"));
    EXPECT_FALSE(so->has("later"));
    EXPECT_FALSE(so->isDirty());
}

TEST_F(SharedObjectTest, RemoveAndClearReachTheDevice) {
    auto so = open();
    so->set("a", 1);
    so->set("b", 2);
    ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    so->remove("a");
    ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_FALSE(onDevice("a"));
    EXPECT_TRUE(onDevice("b"));

    so->set("c", 3);  // unflushed, and cleared with the rest
    // clear works without a flush: it empties the object and the device together, so nothing is
    // left dirty.
    so->clear();
    EXPECT_EQ(so->size(), 0u);
    EXPECT_FALSE(so->isDirty());
    EXPECT_TRUE(store.deviceValues("save")->empty());
}

TEST_F(SharedObjectTest, FailedFlushThrowsAndKeepsTheValuesDirty) {
    auto so = open();
    so->set("coins", 120);
    store.switches().failFlush = true;
    EXPECT_THROW(so->flush(), StoreError);
    EXPECT_TRUE(so->isDirty());
    // A failure that flush throws is settled at once: nothing stays pending, and no event is
    // reported for it either.
    EXPECT_FALSE(so->hasPendingFlush());
    EXPECT_EQ(std::get<std::int32_t>(*so->get("coins")), 120);

    store.switches().failFlush = false;
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    ASSERT_TRUE(onDevice("coins"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SharedObjectTest, FailedClearThrowsAndLeavesTheObjectAsItWas) {
    auto so = open();
    so->set("a", 1);
    ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    so->set("b", 2);
    store.switches().failFlush = true;
    EXPECT_THROW(so->clear(), StoreError);
    // The device refused, so memory must keep both the flushed "a" and the unflushed "b"; the next
    // flush can then still write "b".
    EXPECT_EQ(so->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(so->isDirty());
    store.switches().failFlush = false;
    ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(onDevice("b"));
}

TEST_F(SharedObjectTest, PendingFlushSucceedsOnPumpWithOneReport) {
    auto so = open();
    so->set("a", 1);
    // Two busy answers: flush takes the first and the first pump the second, so the second pump
    // does the write.
    store.switches().pendingFlushes = 2;
    EXPECT_EQ(so->flush(), FlushStatus::Pending);
    EXPECT_TRUE(so->hasPendingFlush());
    so->set("b", 2);  // joins the waiting write
    store.pump();     // still busy
    EXPECT_TRUE(reports.empty());
    store.pump();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, "SharedObject.Flush.Success");
    EXPECT_EQ(reports[0].level, "status");
    EXPECT_FALSE(so->hasPendingFlush());
    EXPECT_FALSE(so->isDirty());
    EXPECT_TRUE(onDevice("a"));
    EXPECT_TRUE(onDevice("b"));
    // The write is already settled, so another pump must not report it again.
    store.pump();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SharedObjectTest, PendingFlushGivesUpAfterFiveSecondsOfBusy) {
    auto so = open();
    so->set("a", 1);
    // Far more busy answers than the test uses, so that only the clock can end the wait.
    store.switches().pendingFlushes = 1000000;
    ASSERT_EQ(so->flush(), FlushStatus::Pending);
    // The limit includes its end: at 4999 ms the flush still waits, and at 4999 + 1 = 5000 ms the
    // next pump gives up.
    clock.advance(4999);
    store.pump();
    EXPECT_TRUE(reports.empty());
    clock.advance(1);
    store.pump();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, "SharedObject.Flush.Failed");
    EXPECT_EQ(reports[0].level, "error");
    EXPECT_FALSE(so->hasPendingFlush());
    EXPECT_TRUE(so->isDirty());  // nothing lost: a later flush writes it

    store.switches().pendingFlushes = 0;
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(onDevice("a"));
    // This flush gave its result through the return value, so the count stays at the one earlier
    // failure.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SharedObjectTest, HardFailureWhilePendingIsReportedNotThrownFromPump) {
    auto so = open();
    so->set("a", 1);
    store.switches().pendingFlushes = 1;
    ASSERT_EQ(so->flush(), FlushStatus::Pending);
    // Set after flush has returned Pending; set earlier, flush itself would throw and nothing
    // would be waiting for pump. The caller of flush is gone by now, so the failure goes out as an
    // event.
    store.switches().failFlush = true;
    EXPECT_NO_THROW(store.pump());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, "SharedObject.Flush.Failed");
    EXPECT_TRUE(so->isDirty());
}

TEST_F(SharedObjectTest, LaterFlushAnswersTheEarlierPendingOne) {
    auto so = open();
    so->set("a", 1);
    store.switches().pendingFlushes = 1;
    ASSERT_EQ(so->flush(), FlushStatus::Pending);
    // The one busy answer is used up, so this call writes. It returns Flushed to its own caller
    // and also reports the success that the pending call still owes.
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, "SharedObject.Flush.Success");
    EXPECT_FALSE(so->hasPendingFlush());
}

TEST_F(SharedObjectTest, DroppingAnObjectWithAPendingFlushWritesIt) {
    auto so = open();
    so->set("a", 1);
    store.switches().pendingFlushes = 1;
    ASSERT_EQ(so->flush(), FlushStatus::Pending);
    // No pump runs in between, so the write has to come from letting go of the last handle.
    so.reset();
    EXPECT_TRUE(onDevice("a"));
}

TEST_F(SharedObjectTest, FlushAllWritesEveryHeldObjectAndGoesOnPastAFailure) {
    auto save = open("save");
    auto other = open("other");
    save->set("a", 1);
    other->set("b", 2);
    store.flushAll();
    EXPECT_EQ(onDevice("a"), StoreValue(1));
    EXPECT_EQ(onDevice("b", "other"), StoreValue(2));
    EXPECT_FALSE(save->isDirty());

    // Comparing the number of writes shows that clean objects are skipped, which the stored values
    // alone would not show.
    const int writes = store.completedWrites();
    store.flushAll();  // nothing left to write
    EXPECT_EQ(store.completedWrites(), writes);

    save->set("a", 3);
    store.switches().failFlush = true;
    trace::TraceCapture trace;
    // Unlike flush, flushAll does not throw here. It traces the failure with the object's name and
    // leaves the values dirty. "other" is clean, so there is one line.
    store.flushAll();
    EXPECT_TRUE(save->isDirty());
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("SharedObject save not saved"), std::string::npos);
}

TEST_F(SharedObjectTest, GetLocalHandsOutOneObjectPerNameAndPath) {
    auto a = store.getLocal("save");
    EXPECT_EQ(store.getLocal("save"), a);
    // A path makes a separate object, even under the same name.
    auto scoped = store.getLocal("save", std::string("/levels"));
    EXPECT_NE(scoped, a);
    EXPECT_NE(store.getLocal("save", std::string("/other")), scoped);
    scoped->set("k", 1);
    ASSERT_EQ(scoped->flush(), FlushStatus::Flushed);
    EXPECT_FALSE(a->has("k"));
    // The unscoped object was never flushed, so its store has no device entry at all; the scoped
    // write must not create one.
    EXPECT_FALSE(store.deviceValues("save").has_value());
}

TEST_F(SharedObjectTest, OpenFailuresThrow) {
    // An empty name is refused before any failure switch is set.
    EXPECT_THROW((void)store.getLocal(""), StoreError);
    store.switches().failOpen = true;
    EXPECT_THROW((void)store.getLocal("save"), StoreError);
}

}  // namespace
}  // namespace platform::store

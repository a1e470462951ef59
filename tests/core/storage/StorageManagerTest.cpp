// The key-value store over the in-memory device: kinds, defaults, flush outcomes and the fall back to memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/store/SharedObjectBackend.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::storage::StorageManagerSharedObject;
using platform::store::MemorySharedObjectStore;
using platform::store::StoreBytes;
using platform::store::StoreValue;
using platform::time::ManualClock;
using platform::trace::TraceCapture;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kName = "SolivaSO";

class StorageManagerTest : public ::testing::Test {
protected:
    // Managers opened here share the fixture's store, so dropping one and opening another plays
    // the part of a restart while the device keeps its contents.
    std::unique_ptr<StorageManagerSharedObject> open(const std::optional<std::string>& path = std::nullopt) {
        return std::make_unique<StorageManagerSharedObject>(&store, kName, path);
    }

    // Looks at the device side of the store, past the manager's memory. An empty result means
    // either that no such store is on the device or that it lacks the key; a test that must tell
    // the two apart asks deviceValues itself.
    [[nodiscard]] std::optional<StoreValue> onDevice(const std::string& key,
                                                     const std::optional<std::string>& path = std::nullopt) const {
        auto values = store.deviceValues(kName, path);
        if (!values) return std::nullopt;
        auto it = values->find(key);
        if (it == values->end()) return std::nullopt;
        return it->second;
    }

    TraceCapture trace;
    // The store is built with the clock, so the clock has to be declared before it. It moves when
    // a test advances it, which lets time limits pass without waiting.
    ManualClock clock;
    MemorySharedObjectStore store{clock};
};

struct KindCase {
    const char* name;
    StoreValue value;
};

class StorageKindTest : public StorageManagerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(StorageKindTest, ValueComesBackOfTheSameKindFromMemoryAndDevice) {
    auto storage = open();
    storage->saveData("k", GetParam().value);
    EXPECT_EQ(storage->loadData("k"), GetParam().value);
    EXPECT_EQ(onDevice("k"), GetParam().value);
    // The first manager is gone before the second is opened, so the last check cannot be answered
    // from the first one's memory.
    storage.reset();
    EXPECT_EQ(open()->loadData("k"), GetParam().value);
}

// The values lie close together on purpose: 5 beside "5", and zero, false, empty text and null,
// which a loose comparison would mix up. A stored null has to come back as a value holding
// std::monostate, which is not the same as the empty optional of an absent key.
INSTANTIATE_TEST_SUITE_P(Kinds, StorageKindTest,
                         ::testing::Values(KindCase{"Int5", std::int32_t{5}}, KindCase{"Text5", std::string("5")},
                                           KindCase{"Number", 2.5}, KindCase{"True", true}, KindCase{"False", false},
                                           KindCase{"Zero", std::int32_t{0}}, KindCase{"EmptyText", std::string()},
                                           KindCase{"Bytes", StoreBytes{0, 255}}, KindCase{"Null", std::monostate{}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StorageManagerTest, AbsentKeyHasNoValue) {
    EXPECT_EQ(open()->loadData("never"), std::nullopt);
}

TEST_F(StorageManagerTest, EverySaveIsOnTheDeviceWhenItReturns) {
    auto storage = open();
    for (std::int32_t i = 1; i <= 3; ++i) {
        storage->saveData("count", i);
        // The device is checked inside the loop, so a save that was put off and merged with a
        // later one would fail here. Three saves then have to add up to three completed writes.
        EXPECT_EQ(onDevice("count"), StoreValue(i));
    }
    EXPECT_EQ(store.completedWrites(), 3);
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Saving data successful"), EndsWith(" Saving data successful"),
                                           EndsWith(" Saving data successful")));
}

TEST_F(StorageManagerTest, LocalPathNamesAnotherStore) {
    auto rooted = open(std::string("/"));
    rooted->saveData("SolivaUserID", std::string("id"));
    // The path is part of a store's identity. The key written under "/" is found there, while the
    // store of the same name without a path knows nothing of it, on the device or through a
    // manager.
    EXPECT_EQ(onDevice("SolivaUserID", std::string("/")), StoreValue(std::string("id")));
    EXPECT_EQ(onDevice("SolivaUserID"), std::nullopt);
    EXPECT_EQ(open()->loadData("SolivaUserID"), std::nullopt);
}

TEST_F(StorageManagerTest, DefaultIsStoredOnlyWhenNothingIsThere) {
    auto storage = open();
    // With nothing stored, the default 7 is both returned and written to the device. The second
    // call offers 9 and still gets 7, because a value is now there.
    EXPECT_EQ(storage->loadOrSetDefaultData("k", std::int32_t{7}), StoreValue(std::int32_t{7}));
    EXPECT_EQ(onDevice("k"), StoreValue(std::int32_t{7}));
    EXPECT_EQ(storage->loadOrSetDefaultData("k", std::int32_t{9}), StoreValue(std::int32_t{7}));

    // Zero, false and the empty text are real values and win over the defaults offered below. Null
    // counts as nothing there: the default 3 replaces it in the result and on the device.
    storage->saveData("zero", std::int32_t{0});
    storage->saveData("no", false);
    storage->saveData("empty", std::string());
    storage->saveData("null", std::monostate{});
    EXPECT_EQ(storage->loadOrSetDefaultData("zero", std::int32_t{1}), StoreValue(std::int32_t{0}));
    EXPECT_EQ(storage->loadOrSetDefaultData("no", true), StoreValue(false));
    EXPECT_EQ(storage->loadOrSetDefaultData("empty", std::string("x")), StoreValue(std::string()));
    EXPECT_EQ(storage->loadOrSetDefaultData("null", std::int32_t{3}), StoreValue(std::int32_t{3}));
    EXPECT_EQ(onDevice("null"), StoreValue(std::int32_t{3}));
}

TEST_F(StorageManagerTest, ClearRemovesEveryKeyFromMemoryAndDevice) {
    auto storage = open();
    storage->saveData("a", std::int32_t{1});
    storage->saveData("b", std::string("x"));
    storage->clearData();
    EXPECT_EQ(storage->loadData("a"), std::nullopt);
    EXPECT_EQ(storage->loadData("b"), std::nullopt);
    // Clearing leaves the store on the device with an empty set of values, which is why the result
    // can be dereferenced here.
    EXPECT_THAT(*store.deviceValues(kName), IsEmpty());
}

TEST_F(StorageManagerTest, FailedClearIsLoggedAndKeepsTheValues) {
    auto storage = open();
    storage->saveData("a", std::int32_t{1});
    // The failure is switched on after the first save, so there is a value on the device to lose.
    // A clear that cannot be written leaves memory as it was, unlike a failed save, which keeps
    // the new value in memory.
    store.switches().failFlush = true;
    trace.clear();
    storage->clearData();
    EXPECT_EQ(storage->loadData("a"), StoreValue(std::int32_t{1}));
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Error clearing shared object data.")));
}

TEST_F(StorageManagerTest, PendingSaveWarnsAndStaysReadable) {
    auto storage = open();
    // A single flush is held back: the one made by this save. The retry in pump then meets a free
    // device and completes the write. The trace is not cleared first, so the two expected lines
    // also show that opening logged nothing.
    store.switches().pendingFlushes = 1;
    storage->saveData("k", std::int32_t{4});
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Warning! Not enough space to save data"),
                                           HasSubstr("The save store is locked by another process")));
    EXPECT_EQ(storage->loadData("k"), StoreValue(std::int32_t{4}));
    EXPECT_EQ(onDevice("k"), std::nullopt);
    store.pump();  // the retry takes it
    EXPECT_EQ(onDevice("k"), StoreValue(std::int32_t{4}));
}

TEST_F(StorageManagerTest, FailedSaveIsReportedAsAnErrorNeverAsSuccess) {
    auto storage = open();
    store.switches().failFlush = true;
    storage->saveData("k", std::int32_t{4});
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Error saving shared object data.")));
    EXPECT_EQ(storage->loadData("k"), StoreValue(std::int32_t{4}));
    // Memory and device differ at this point: the manager answers with 4, while the device has no
    // such key.
    EXPECT_EQ(onDevice("k"), std::nullopt);

    // The device is back: the next save carries the earlier value with it.
    store.switches().failFlush = false;
    trace.clear();
    storage->saveData("other", true);
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Saving data successful")));
    // The second save named a different key, yet the earlier value has arrived as well, because a
    // flush writes what the shared object holds and not just the latest change.
    EXPECT_EQ(onDevice("k"), StoreValue(std::int32_t{4}));
}

// In each case below exactly one of the three flags is set, so the trace line can be tied to a
// single cause.
struct UnavailableCase {
    const char* name;
    bool noStore;
    bool noName;
    bool failOpen;
    const char* line;  // the one line that says so
};

class StorageUnavailableTest : public StorageManagerTest, public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(StorageUnavailableTest, RunsInMemoryAndWritesNothing) {
    const auto& c = GetParam();
    // The switch has to be set before the manager is built, because the store is opened in its
    // constructor.
    store.switches().failOpen = c.failOpen;
    std::optional<std::string> name;
    if (!c.noName) name = kName;
    StorageManagerSharedObject storage(c.noStore ? nullptr : &store, name, std::nullopt);
    EXPECT_THAT(trace.lines(), ElementsAre(HasSubstr(c.line)));
    trace.clear();
    storage.saveData("k", std::int32_t{5});
    EXPECT_EQ(storage.loadData("k"), StoreValue(std::int32_t{5}));
    EXPECT_EQ(storage.loadOrSetDefaultData("d", true), StoreValue(true));
    storage.clearData();
    EXPECT_EQ(storage.loadData("k"), std::nullopt);
    storage.saveData("again", std::int32_t{1});
    EXPECT_EQ(storage.loadData("again"), StoreValue(std::int32_t{1}));
    EXPECT_EQ(store.completedWrites(), 0);
    // The loss of the device is announced once, at opening. Later saves and clears in memory stay
    // silent and log neither success nor failure.
    EXPECT_THAT(trace.lines(), IsEmpty());

    // The device is made usable again before the new manager opens. An absent value then shows
    // that nothing was written, not merely that opening failed again.
    store.switches().failOpen = false;
    EXPECT_EQ(open()->loadData("again"), std::nullopt);  // nothing survives a restart
}

INSTANTIATE_TEST_SUITE_P(Causes, StorageUnavailableTest,
                         ::testing::Values(UnavailableCase{"NoStore", true, false, false,
                                                           "StorageManager: \"SolivaSO\" is kept in memory for the "
                                                           "rest of this run (there is no device store)"},
                                           UnavailableCase{"NoName", false, true, false,
                                                           "StorageManager: a store without a name is kept in memory "
                                                           "for the rest of this run (no store name was given)"},
                                           UnavailableCase{"OpenFails", false, false, true,
                                                           "StorageManager: \"SolivaSO\" is kept in memory for the "
                                                           "rest of this run (SharedObject \"SolivaSO\": cannot open "
                                                           "(failOpen))"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StorageManagerTest, EmptyNameRunsInMemory) {
    // An empty name is handled like a missing one: the manager works, but the store completes no
    // write.
    StorageManagerSharedObject storage(&store, std::string(), std::nullopt);
    storage.saveData("k", std::int32_t{5});
    EXPECT_EQ(storage.loadData("k"), StoreValue(std::int32_t{5}));
    EXPECT_EQ(store.completedWrites(), 0);
}

/// A store whose first write at opening goes pending: another holder left a change in the shared object.
class PendingAtOpeningTest : public StorageManagerTest {
protected:
    // The order matters. The unsaved change must exist before the manager opens, and the flush
    // must be held back before that too, or the opening write would go through at once. The
    // expectation confirms this starting state. The local hold ends on return, so a test that
    // needs the object to outlive the manager's own hold takes one itself beforehand.
    std::unique_ptr<StorageManagerSharedObject> openPending() {
        auto held = store.getLocal(kName);
        held->set("early", std::int32_t{1});
        store.switches().pendingFlushes = 1;
        auto storage = open();
        EXPECT_TRUE(held->hasPendingFlush());
        return storage;
    }
};

TEST_F(PendingAtOpeningTest, FailedPendingWriteFallsBackToMemoryWithTheCurrentValues) {
    auto held = store.getLocal(kName);
    auto storage = openPending();
    // A thousand held back flushes are far more than this test uses up, so neither the save nor
    // the retry can get through before the time limit ends the wait.
    store.switches().pendingFlushes = 1000;
    storage->saveData("level", std::int32_t{3});
    // One millisecond past the limit is enough for the next pump to give up instead of trying on.
    clock.advance(platform::store::SharedObjectBackend::kPendingGiveUpMs + 1);
    trace.clear();
    store.pump();  // gives up: "SharedObject.Flush.Failed"
    EXPECT_THAT(trace.lines(), ElementsAre(HasSubstr("StorageManager: \"SolivaSO\" is kept in memory for the rest of "
                                                     "this run (a save that waited for the device failed)")));

    // One value was set by the other holder and the other by the manager. Both are still readable
    // after the fall back, so the values of the shared object were taken over as they stood.
    EXPECT_EQ(storage->loadData("early"), StoreValue(std::int32_t{1}));
    EXPECT_EQ(storage->loadData("level"), StoreValue(std::int32_t{3}));
    // The device would accept writes again from here on. An unchanged write count therefore shows
    // that the manager has left it for good, not that a write is still stuck.
    store.switches().pendingFlushes = 0;
    const int writes = store.completedWrites();
    trace.clear();
    storage->saveData("after", true);
    EXPECT_EQ(storage->loadData("after"), StoreValue(true));
    EXPECT_EQ(store.completedWrites(), writes);  // memory only from now on
    EXPECT_THAT(trace.lines(), IsEmpty());
}

TEST_F(PendingAtOpeningTest, FailureReportDuringASaveKeepsThatSave) {
    auto storage = openPending();  // the manager is now the object's only holder
    store.switches().failFlush = true;
    storage->saveData("k", std::int32_t{8});  // the failure report drops the object inside its own flush
    // The order of the lines follows the calls: the failure report arrives while the save's flush
    // is still running, so the fall back is logged first and the save's own error after it. The
    // value being saved must survive that switch.
    EXPECT_THAT(trace.lines(), ElementsAre(HasSubstr("\"SolivaSO\" is kept in memory"),
                                           EndsWith(" Error saving shared object data.")));
    EXPECT_EQ(storage->loadData("k"), StoreValue(std::int32_t{8}));
    EXPECT_EQ(storage->loadData("early"), StoreValue(std::int32_t{1}));
}

TEST_F(PendingAtOpeningTest, SuccessfulPendingWriteKeepsTheDevice) {
    auto storage = openPending();
    store.pump();
    EXPECT_EQ(onDevice("early"), StoreValue(std::int32_t{1}));
    // A write that succeeds late must not trigger the fall back, and this later save reaching the
    // device proves that the manager is still attached to it.
    storage->saveData("k", std::int32_t{2});
    EXPECT_EQ(onDevice("k"), StoreValue(std::int32_t{2}));
}

TEST_F(PendingAtOpeningTest, DestroyedManagerNoLongerListens) {
    // This hold keeps the shared object and its waiting flush alive after the manager is gone, so
    // there is still something to fail when the store is pumped.
    auto held = store.getLocal(kName);
    auto storage = openPending();
    storage->destroy();
    // After destroy the manager is inert, which is less than running in memory: it forgets its
    // values, and a new save is not kept even for the next load.
    EXPECT_EQ(storage->loadData("early"), std::nullopt);
    storage->saveData("k", std::int32_t{1});
    EXPECT_EQ(storage->loadData("k"), std::nullopt);
    storage.reset();
    store.switches().failFlush = true;
    store.pump();  // a failure report with nobody listening
    // The failed flush is no longer waiting, so the report did run its course without the manager.
    EXPECT_FALSE(held->hasPendingFlush());
}

}  // namespace

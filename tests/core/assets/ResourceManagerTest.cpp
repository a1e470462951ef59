// The resource queue (ten loading, the rest waiting), resources, batches and resource lists.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/AssetsTestSupport.hpp"
#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/assets/resourceManager/ILoaderResourceList.hpp"
#include "core/assets/resourceManager/Loader.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "core/common/ErrorLog.hpp"

namespace {

using namespace core::assets::resourceManager;
using core::assets::fileManager::FileInfo;
using core::assets::fileManager::IResource;
using platform::events::Event;

/// A loader that ends when the test says so (or at once when told to answer synchronously).
class ScriptedLoader final : public Loader {
public:
    // The started list is a reference to the factory's vector, so the factory has to outlive the
    // use of its loaders. The order in that vector is the order in which loads began.
    ScriptedLoader(std::string id, std::string path, std::vector<std::string>& started, bool synchronous)
        : Loader(nullptr, std::move(id), std::move(path)), started_(started), synchronous_(synchronous) {}
    // The path is recorded before loadComplete(), because completing can promote and start a
    // waiting resource inside that call. Recorded afterwards, this loader would appear behind the
    // one it made room for.
    void load() override {
        started_.push_back(path_);
        ++loads;
        if (synchronous_) loadComplete();
    }
    // Stands in for the arrival of a result, and makes the moment and the order of the ends a
    // choice of the test.
    void finish(bool ok) { ok ? loadComplete() : loadError(); }
    int loads = 0;

private:
    std::vector<std::string>& started_;
    bool synchronous_;
};

// Builds loaders and remembers the latest one for each path, so that a test can reach it by name
// and end it. A second loader for the same path replaces the first in the map.
class ScriptedFactory final : public ILoaderFactory {
public:
    std::shared_ptr<ILoader> create(const std::string& resourceId, const std::string& path,
                                    const LoaderArgs& args) override {
        lastArgs = args;
        // Whether the loader is synchronous is fixed here, so a test has to fill synchronousPaths
        // before it creates the resource. The presence of the key decides; the stored bool is not
        // read.
        auto loader = std::make_shared<ScriptedLoader>(resourceId, path, started, synchronousPaths.count(path) != 0);
        loaders[path] = loader;
        return loader;
    }
    std::vector<std::string> started;
    std::map<std::string, std::shared_ptr<ScriptedLoader>> loaders;
    std::map<std::string, bool> synchronousPaths;
    LoaderArgs lastArgs;
};

// The manager shares ownership of the file manager, so files is declared first and exists when the
// manager is built. The scripted factory stands next to the manager's own file factories under the
// id "Scripted".
class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::common::ErrorLog::reset();
        files->initialize();
        manager->initialize();
        manager->registeredFactory("Scripted", factory);
    }

    // Creating a resource queues it. Its loader is made at this point, but load() on it waits for
    // initiateQueueLoading() or a direct load() on the resource.
    std::shared_ptr<IResource> make(const std::string& path) { return manager->createResource("Scripted", path); }

    assets_test::TestRuntime env;
    std::shared_ptr<core::assets::fileManager::FileManager> files =
        std::make_shared<core::assets::fileManager::FileManager>(*env.runtime);
    std::shared_ptr<ResourceManager> manager = std::make_shared<ResourceManager>(files);
    std::shared_ptr<ScriptedFactory> factory = std::make_shared<ScriptedFactory>();
};

// Of twelve resources ten take a slot and two wait. When r4 ends, r10 moves up and starts at once
// with no further walk; when r0 fails, r11 follows, so a failure frees a slot just as a success
// does. With both promoted, the loading count is back at 10.
TEST_F(ResourceManagerTest, TenLoadAtOnceAndEachEndPromotesOneWaitingInOrder) {
    std::vector<std::shared_ptr<IResource>> resources;
    for (int i = 0; i < 12; ++i) resources.push_back(make("r" + std::to_string(i)));
    EXPECT_TRUE(factory->started.empty()) << "nothing starts when queued";
    manager->initiateQueueLoading();
    ASSERT_EQ(factory->started.size(), 10U);
    EXPECT_EQ(manager->pendingCount(), 2U);
    factory->loaders["r4"]->finish(true);
    ASSERT_EQ(factory->started.size(), 11U);
    EXPECT_EQ(factory->started.back(), "r10");
    factory->loaders["r0"]->finish(false);
    ASSERT_EQ(factory->started.size(), 12U);
    EXPECT_EQ(factory->started.back(), "r11");
    EXPECT_EQ(manager->loadingCount(), 10U);
    EXPECT_TRUE(resources[0]->isLoaded()) << "finished, though failed";
}

// Id and path together identify a queued resource. The second call passes no arguments and never
// reaches the factory, which is why lastArgs still holds "x". Once the resource has finished it
// has left the queue, and the same pair produces a new one.
TEST_F(ResourceManagerTest, TheSameIdAndPathGiveTheQueuedResourceUntilItFinishes) {
    auto first = manager->createResource("Scripted", "a", {std::any(std::string("x"))});
    EXPECT_EQ(manager->createResource("Scripted", "a"), first);
    ASSERT_TRUE(factory->lastArgs);
    EXPECT_EQ(std::any_cast<std::string>(factory->lastArgs->front()), "x");
    manager->initiateQueueLoading();
    factory->loaders["a"]->finish(true);
    EXPECT_NE(manager->createResource("Scripted", "a"), first);
    EXPECT_NE(manager->createStringFile("s.txt"), manager->createStringFile("s.txt")) << "file resources never merge";
}

// The problem is reported twice over: the callback receives the text and the caller gets the
// exception.
TEST_F(ResourceManagerTest, AnUnknownFactoryIdIsAnError) {
    std::vector<std::string> reported;
    core::common::ErrorLog::callback = [&](const std::string& text) { reported.push_back(text); };
    EXPECT_THROW((void)manager->createResource("Nobody", "a"), UnknownLoaderFactoryError);
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_NE(reported[0].find("type factoryLoader not registered"), std::string::npos);
    // Drops the callback, which refers to the local vector and must not be called after this test
    // returns.
    core::common::ErrorLog::reset();
}

// Nine scripted resources plus "sync" fill the ten slots, so "waiting" has to wait. The walk
// starts "sync", which ends inside its own load() and changes the queue while it is being walked.
TEST_F(ResourceManagerTest, AFinishedResourceAnswersAgainAtOnceAndASynchronousEndDuringAWalkPromotes) {
    factory->synchronousPaths["sync"] = true;
    std::vector<std::shared_ptr<IResource>> resources;
    for (int i = 0; i < 9; ++i) resources.push_back(make("r" + std::to_string(i)));
    auto sync = make("sync");
    auto waiting = make("waiting");
    int completes = 0;
    sync->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    manager->initiateQueueLoading();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(factory->started.back(), "waiting") << "promoted and started during the walk";
    // Promotion already started it, so the walk must not start it a second time when it comes to
    // the slot.
    EXPECT_EQ(std::count(factory->started.begin(), factory->started.end(), "waiting"), 1);
    // The ten are r0 to r8 and "waiting".
    EXPECT_EQ(manager->loadingCount(), 10U) << "the finished slot left at the walk's end";
    // A finished resource that is asked to load again sends COMPLETE inside the call, so a later
    // holder is not left waiting.
    sync->load();
    EXPECT_EQ(completes, 2);
}

// Slots are taken on creation, so eleven resources give ten loading and one pending without any
// walk. Unloading r3 leaves nine and keeps r10 pending: it is the end of a load that promotes, not
// an unload. Unloading r10 then removes it from the waiting part.
TEST_F(ResourceManagerTest, UnloadingAQueuedResourceTakesItOutWithoutPromotion) {
    std::vector<std::shared_ptr<IResource>> resources;
    for (int i = 0; i < 11; ++i) resources.push_back(make("r" + std::to_string(i)));
    resources[3]->unload();
    EXPECT_EQ(manager->loadingCount(), 9U);
    EXPECT_EQ(manager->pendingCount(), 1U);
    resources[10]->unload();
    EXPECT_EQ(manager->pendingCount(), 0U);
}

// Shows both ways to start a file resource: the binary one through the queue walk, the text one by
// its own load(). The creating calls return the general type, and the cast gives access to the
// typed content.
TEST_F(ResourceManagerTest, BinaryFilesBecomeBinaryResourcesWithTheirBytes) {
    env.tree.write("data.bin", "\x01\x02\x03");
    auto resource = manager->createBinaryFile("data.bin");
    EXPECT_EQ(resource->resourceId(), "LoaderFactoryBinary");
    auto binary = std::dynamic_pointer_cast<ResourceBinary>(resource);
    ASSERT_NE(binary, nullptr);
    manager->initiateQueueLoading();
    env.pump();
    ASSERT_TRUE(binary->content());
    EXPECT_EQ(*binary->content(), (assets_test::Bytes{1, 2, 3}));
    env.tree.write("t.txt", "text");
    auto textResource = std::dynamic_pointer_cast<ResourceString>(manager->createStringFile("t.txt"));
    ASSERT_NE(textResource, nullptr);
    textResource->load();
    env.pump();
    EXPECT_EQ(textResource->content(), "text");
    EXPECT_FALSE(files->isLoadedFile("t.txt")) << "text loaders do not cache";
}

TEST_F(ResourceManagerTest, AnUnversionedImageIsRequestedWithoutTheQuery) {
    env.tree.write("p.png", assets_test::png(assets_test::solid(1, 1, 0xFFFFFFFF), 1, 1));
    auto versioned = manager->createImageFile("p.png");
    manager->initiateQueueLoading();
    env.pump();
    // Without this the second resource would be given the file still registered as "p.png", along
    // with its first, versioned info, and the read without the query would not happen.
    files->removeFile("p.png");
    auto plain = manager->createImageFile("p.png", false);
    manager->initiateQueueLoading();
    env.pump();
    ASSERT_EQ(env.files_->reads.size(), 2U);
    EXPECT_EQ(env.files_->reads[0], "p.png?v=0.0");
    EXPECT_EQ(env.files_->reads[1], "p.png");
    ASSERT_TRUE(std::dynamic_pointer_cast<ResourceImage>(plain)->content());
}

// The counters belong to the fixture and are shared by every batch that is watched in a test, so
// expected values add up over the batches.
class BatchTest : public ResourceManagerTest {
protected:
    struct Ends {
        int complete = 0;
        int error = 0;
    };
    // The listeners capture the fixture, which outlives the batches the tests create as locals.
    Ends& watch(BatchResourceLoader& batch) {
        batch.addEventListener(IResource::COMPLETE, [this](Event&) { ++ends.complete; });
        batch.addEventListener(IResource::ERROR, [this](Event&) { ++ends.error; });
        return ends;
    }
    Ends ends;
};

// A batch with nothing to wait for completes without a turn of the loop. An empty batch reports a
// progress of 1, so "nothing to do" reads as done rather than as not begun.
TEST_F(BatchTest, AnEmptyBatchAndABatchOfFinishedMembersCompleteInsideLoad) {
    BatchResourceLoader empty(manager);
    watch(empty);
    empty.load();
    EXPECT_EQ(ends.complete, 1);
    EXPECT_DOUBLE_EQ(empty.progress(), 1);

    factory->synchronousPaths["done"] = true;
    auto done = make("done");
    done->load();
    BatchResourceLoader finished(manager);
    finished.addEventListener(IResource::COMPLETE, [this](Event&) { ++ends.complete; });
    finished.add(done);
    finished.load();
    // The total of both batches: one from the empty batch and one from this.
    EXPECT_EQ(ends.complete, 2);
    EXPECT_DOUBLE_EQ(finished.progress(), 1);
}

// The batch mixes a plain file with two queue resources, giving three members once the repeated
// path is dropped. A failure is remembered and not reported until the last member has ended; then
// one ERROR is sent and COMPLETE is not.
TEST_F(BatchTest, AFailingMemberMakesOneErrorAfterEveryMemberEnded) {
    env.tree.write("ok.txt", "ok");
    auto file = files->createFileFromFileInfo(std::make_shared<FileInfo>("ok.txt"));
    auto a = make("a");
    auto b = make("b");
    BatchResourceLoader batch(manager);
    watch(batch);
    batch.add(file);
    batch.add(a);
    batch.add(b);
    batch.add(make("a"));  // the same path again: left out
    batch.load();
    // The two are "a" and "b"; the file does not come from the scripted factory and is not in this
    // list.
    EXPECT_EQ(factory->started.size(), 2U) << "load() walks the manager's queue";
    factory->loaders["a"]->finish(false);
    EXPECT_EQ(ends.error, 0) << "waits for every member";
    // Progress counts members that have ended, failed ones included: one of three.
    EXPECT_DOUBLE_EQ(batch.progress(), 1.0 / 3);
    env.pump();  // the file arrives
    factory->loaders["b"]->finish(true);
    EXPECT_EQ(ends.error, 1);
    EXPECT_EQ(ends.complete, 0);
    ASSERT_EQ(batch.getErrorLoadedResources().size(), 1U);
    EXPECT_EQ(batch.getErrorLoadedResources()[0], a);
    // After a failed end the progress goes back to 0, while the failed members and the loaded ones
    // can still be looked up.
    EXPECT_DOUBLE_EQ(batch.progress(), 0);
    EXPECT_EQ(batch.getResourceLoadeded("ok.txt"), file);
}

// A queue resource that has failed counts as finished, so the batch has nothing to wait for there
// and hears no ERROR from it. The outcome then rests on "fresh" alone. Code that needs earlier
// failures has to check for them before adding the member.
TEST_F(BatchTest, AMemberThatFailedBeforeLoadDoesNotFailTheBatch) {
    auto failed = make("failed");
    failed->load();
    factory->loaders["failed"]->finish(false);
    auto fresh = make("fresh");
    BatchResourceLoader batch(manager);
    watch(batch);
    batch.add(failed);
    batch.add(fresh);
    batch.load();
    factory->loaders["fresh"]->finish(true);
    EXPECT_EQ(ends.complete, 1);
    EXPECT_EQ(ends.error, 0);
}

// A member added between load() and the end is dropped without a signal, so the end of "a"
// completes the batch and "late" cannot be found in it. After COMPLETE the batch accepts members
// again, and a second load() gives a second COMPLETE.
TEST_F(BatchTest, AddingWhileLoadingIsRefusedAndACompletedBatchTakesMore) {
    auto a = make("a");
    BatchResourceLoader batch(manager);
    watch(batch);
    batch.add(a);
    batch.load();
    batch.add(make("late"));
    factory->loaders["a"]->finish(true);
    EXPECT_EQ(ends.complete, 1);
    EXPECT_EQ(batch.getResourceLoadeded("late"), nullptr);
    auto b = make("b");
    batch.add(b);
    batch.load();
    factory->loaders["b"]->finish(true);
    EXPECT_EQ(ends.complete, 2);
}

// Files and queue resources differ after a failure. A failed file is unloaded and does not count
// as finished, so the second batch waits for it. Its load() makes no new attempts but sends ERROR
// on a later turn, and this is what ends the second batch.
TEST_F(BatchTest, AFileThatFailsInABatchStillEndsIt) {
    auto missing = files->createFileFromFileInfo(std::make_shared<FileInfo>("missing.txt"));
    BatchResourceLoader batch(manager);
    watch(batch);
    batch.add(missing);
    batch.load();
    EXPECT_TRUE(env.pumpUntil([&] { return ends.error == 1; }));
    // A second batch over the same, now unloaded, file also ends.
    BatchResourceLoader again(manager);
    // A counter of its own, since the fixture's error count already stands at 1 from the first
    // batch.
    int errors = 0;
    again.addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
    again.add(missing);
    again.load();
    EXPECT_TRUE(env.pumpUntil([&] { return errors == 1; }));
}

// The batch was never loaded, yet destroy() unloads its members all the same. They may be shared
// with other holders, who then lose the content too.
TEST_F(BatchTest, DestroyUnloadsEveryMember) {
    auto a = make("a");
    int unloads = 0;
    a->addEventListener(Resource::UNLOAD, [&](Event&) { ++unloads; });
    BatchResourceLoader batch(manager);
    batch.add(a);
    batch.destroy();
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(batch.isLoaded());
}

// A list differs from a batch in two ways. Its load() leaves the queue alone, so nothing starts
// until initiateQueueLoading() is called. It also sends ERROR at the first failure, while "b" is
// still loading; the later success of "b" then brings no COMPLETE.
TEST_F(ResourceManagerTest, AResourceListNeedsTheQueueWalkedAndFailsAsAWhole) {
    auto list = manager->createResourceList();
    list->addResource("Scripted", "a");
    list->addResource("Scripted", "b");
    int completes = 0;
    int errors = 0;
    list->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    list->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
    list->load();
    EXPECT_TRUE(factory->started.empty()) << "the list does not walk the queue";
    manager->initiateQueueLoading();
    factory->loaders["a"]->finish(false);
    EXPECT_EQ(errors, 1);
    factory->loaders["b"]->finish(true);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(list->isLoaded());
}

}  // namespace

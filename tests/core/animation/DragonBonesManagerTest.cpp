// Skeletal-animation libraries: loading through the queue, a shared atlas image, armatures on the shared clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnimationTestSupport.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/animation/AnimationModule.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"

namespace {

using animation_test::AnimationEnvironment;
using core::assets::fileManager::IResource;
using core::assets::resourceManager::BatchResourceLoader;
using platform::events::Event;

// Every test gets a fresh fixture object and so its own environment: libraries, use counts and
// recorded reads never carry over from one test to another.
class DragonBonesManagerTest : public ::testing::Test {
protected:
    /// Loads the library through a batch; true for "complete".
    bool loadLibrary(const std::string& id, const std::string& skeleton = AnimationEnvironment::kSkeleton) {
        auto resource = a.animations->createLibraryFromUrls(id, AnimationEnvironment::kImage,
                                                            AnimationEnvironment::kAtlas, skeleton);
        // The batch below reports only through its events, so the key is checked here, before the
        // resource is handed over.
        EXPECT_EQ(resource->path(), id) << "a batch keys the resource by the library id";
        auto batch = std::make_shared<BatchResourceLoader>(a.resources);
        int completes = 0;
        int errors = 0;
        batch->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
        batch->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
        batch->add(resource);
        batch->load();
        // Pumping stops at the first event of either kind. Both counters then decide the result,
        // so an error, or a second "complete", gives false. The listeners refer to these local
        // counters and must not run after the return.
        a.env.pumpUntil([&] { return completes + errors > 0; });
        return completes == 1 && errors == 0;
    }
    std::size_t readsOf(const std::string& name) const {
        std::size_t n = 0;
        // With position 0, rfind can match only at the start, so this is a prefix test: a bare
        // path also counts reads that carry a "?v=" suffix.
        for (const auto& read : a.env.files_->reads) n += read.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    AnimationEnvironment a;
};

TEST_F(DragonBonesManagerTest, ALibraryLoadsThroughTheQueueAndBuildsDistinctArmaturesOnTheSharedClock) {
    ASSERT_TRUE(loadLibrary("dbTest"));
    EXPECT_EQ(a.textures->useCount(AnimationEnvironment::kImage), 1) << "the library holds one use of its image";
    EXPECT_EQ(readsOf(std::string(AnimationEnvironment::kImage) + "?v="), 1U) << "the image carries the version";
    EXPECT_EQ(a.files->getFile(AnimationEnvironment::kAtlas), nullptr) << "the descriptions are not kept";
    auto first = a.animations->getMovie("dbTest", "flag");
    auto second = a.animations->getMovie("dbTest", "flag");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(a.animations->clock().contains(first.get()));
    EXPECT_TRUE(a.animations->clock().contains(second.get()));
    // An unknown armature in a loaded library and an unknown library both give null.
    EXPECT_EQ(a.animations->getMovie("dbTest", "none"), nullptr);
    EXPECT_EQ(a.animations->getMovie("nothing", "flag"), nullptr);
}

TEST_F(DragonBonesManagerTest, ALibraryOverAnAlreadyRegisteredImageTakesItAndCountsOneMoreUse) {
    ASSERT_TRUE(loadLibrary("dbTest"));
    // Without this, the first load's reads would be counted too, and the zero expected for the
    // image could not hold.
    a.env.files_->reads.clear();
    ASSERT_TRUE(loadLibrary("dbSecond"));
    EXPECT_EQ(readsOf(AnimationEnvironment::kImage), 0U) << "no request for the registered image";
    // The descriptions were not kept after the first load, so the second library has to read its
    // atlas again, though it shares the image.
    EXPECT_EQ(readsOf(AnimationEnvironment::kAtlas), 1U);
    EXPECT_EQ(a.textures->useCount(AnimationEnvironment::kImage), 2);
    EXPECT_NE(a.animations->getMovie("dbSecond", "flag"), nullptr);

    // The count goes from 2 to 1: the image stays registered because "dbTest" still uses it.
    a.animations->removeLibrary("dbSecond");
    EXPECT_EQ(a.textures->useCount(AnimationEnvironment::kImage), 1);
    EXPECT_EQ(a.animations->getMovie("dbSecond", "flag"), nullptr);
    // Removing an unknown id must leave the counts of other libraries alone.
    a.animations->removeLibrary("neverRegistered");
    EXPECT_EQ(a.textures->useCount(AnimationEnvironment::kImage), 1);
}

TEST_F(DragonBonesManagerTest, PauseStopsTheClockResumeAndDestroyDoWhatTheySay) {
    ASSERT_TRUE(loadLibrary("dbTest"));
    auto armature = a.animations->getMovie("dbTest", "flag");
    ASSERT_TRUE(armature->play("intro"));  // 0.5 s, once
    a.animations->pause();
    // 40 x 16 = 640 ms, longer than the 500 ms of "intro", so an armature still playing shows that
    // the clock stood still. The same span after resume() finishes it.
    a.env.pump(40, 16);
    EXPECT_TRUE(armature->isPlaying());
    a.animations->resume();
    a.env.pump(40, 16);
    EXPECT_FALSE(armature->isPlaying());

    auto later = a.animations->getMovie("dbTest", "flag");
    ASSERT_TRUE(later->play("intro"));
    // The environment's destructor calls destroy() again, so a second call has to be harmless.
    a.animations->destroy();
    a.env.pump(40, 16);
    EXPECT_TRUE(later->isPlaying()) << "no longer advanced after destroy()";
}

TEST_F(DragonBonesManagerTest, ADescriptionThatIsNotJsonOrAMissingImageFailsTheLoadAndRegistersNothing) {
    a.env.tree.write("assets/animations/dbTest/broken.json", "{ not json");
    EXPECT_FALSE(loadLibrary("dbBroken", "assets/animations/dbTest/broken.json"));
    EXPECT_EQ(a.animations->getMovie("dbBroken", "flag"), nullptr);
    // The image file is present and valid here, so a count of 0 shows that a bad description alone
    // leaves no use behind.
    EXPECT_EQ(a.textures->useCount(AnimationEnvironment::kImage), 0) << "no use kept for a library never built";
    // This one parses as JSON but does not describe a skeleton, so the load has to fail after
    // parsing.
    a.env.tree.write("assets/animations/dbTest/wrong.json", R"({"armatures": 3})");
    EXPECT_FALSE(loadLibrary("dbWrong", "assets/animations/dbTest/wrong.json"));
    // Nothing was written under this name, so here the read of the skeleton itself fails, while
    // image and atlas are available.
    EXPECT_FALSE(loadLibrary("dbMissing", "assets/animations/dbTest/missing.json"));
}

TEST(AnimationModule, ServesTheManagerAfterTheAssetsModuleAndDependsOnIt) {
    assets_test::TestRuntime env;
    // Declared after the runtime, so it is destroyed first and its clock pointer stays valid
    // throughout.
    core::ApplicationContext context{&env.runtime->clock()};
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
    auto animation = std::make_shared<core::animation::AnimationModule>();
    // Added before the module it depends on, on purpose: initialization has to follow the declared
    // dependencies, not the order of adding.
    context.addModule(animation);
    context.addModule(std::make_shared<core::assets::AssetsModule>());
    context.initialize(params);
    ASSERT_TRUE(context.isInitialized());
    EXPECT_EQ(animation->getModuleInfo()->getVersion(), "0.0.1 dev");
    EXPECT_EQ(animation->getModuleInfo()->getDependencies(), std::vector<std::string>{"AssetsModule"});
    auto manager = context.getRealization<core::animation::IDragonBonesManager>();
    ASSERT_NE(manager, nullptr);
    auto resources = std::dynamic_pointer_cast<core::assets::resourceManager::ResourceManager>(
        context.getRealization<core::assets::resourceManager::IResourceManager>());
    // The factory is looked up in the assets module's resource manager, which shows that the
    // animation module registered it there during initialization.
    EXPECT_TRUE(resources->hasFactory("LoaderFactoryDragoneBones"));
    std::vector<std::string> reported;
    core::common::ErrorLog::callback = [&](const std::string& text) { reported.push_back(text); };
    // Asking for an interface this module does not serve gives an empty result and exactly one
    // report.
    EXPECT_FALSE(animation->getRealization("core.sounds::ISoundManager").has_value());
    // Reset before the assertion: a failing ASSERT leaves the test at once, and the callback would
    // keep a reference to the dead local vector.
    core::common::ErrorLog::reset();
    ASSERT_EQ(reported.size(), 1U);
    context.destroy();
}

}  // namespace

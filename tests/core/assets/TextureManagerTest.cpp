// The texture manager: use counts, the budget and eviction, the creation queue and its waiters, the region
// index and the prefix cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TextureTestSupport.hpp"
#include "core/assets/fileManager/FileContent.hpp"

namespace {

using namespace core::assets::textureManager;
using assets_test::solid;
using core::assets::fileManager::ByteArray;
using core::assets::fileManager::Picture;
using platform::display::TextureAtlas;

// The colour is packed as 0xRRGGBBAA; the default is opaque white, for tests in which the pixels
// do not matter.
std::shared_ptr<const Picture> picture(int width, int height, std::uint32_t rgba = 0xFFFFFFFF) {
    return std::make_shared<const Picture>(Picture{width, height, solid(width, height, rgba)});
}

class TextureManagerTest : public ::testing::Test {
protected:
    TextureManager& tm() { return *t.textures; }
    // Gives each name the same 1 x 1 rectangle, as these tests tell regions apart by name and not
    // by content. The size sets what the atlas weighs against the budget: 8 gives 8 x 8 x 6 = 384,
    // and 256 gives 393216.
    std::shared_ptr<TextureAtlas> atlasWith(const std::vector<std::string>& regions, int size = 8) {
        auto atlas = std::make_shared<TextureAtlas>(t.texture(size, size));
        for (const auto& name : regions) atlas->addRegion(name, {0, 0, 1, 1});
        return atlas;
    }
    assets_test::TextureEnvironment t;
};

TEST_F(TextureManagerTest, InitializeKeepsTheIntervalAtSixteenOrMoreAndSetsTheBudget) {
    // An interval of 10 is raised to 16, while 25 below is taken as it is. The second argument is
    // in megabytes, and the getter answers in bytes.
    tm().initialize(10, 256);
    EXPECT_EQ(tm().intervalCreateTextureMS(), 16);
    tm().initialize(25, 256);
    EXPECT_EQ(tm().intervalCreateTextureMS(), 25);
    EXPECT_EQ(tm().maxGpuMemorySize(), 256LL * 1024 * 1024);
    EXPECT_EQ(tm().sizeTextures(), 0);
}

TEST_F(TextureManagerTest, UseCountsGoUpWithEachFetchAndDownWithEachRemovalWithoutForce) {
    tm().addTexture("a", t.texture(4, 4), TextureManager::PRIORITY_LOW);
    tm().addTexture("b", t.texture(4, 4), TextureManager::PRIORITY_LOW);
    EXPECT_NE(tm().getTexture("a"), nullptr);
    EXPECT_NE(tm().getTexture("a"), nullptr);
    // The count goes 0, 1, 2 and back to 1. Without force a removal only lowers the count, so the
    // entry and its weight stay.
    tm().removeTexture("a");
    EXPECT_EQ(tm().useCount("a"), 1);
    tm().removeTexture("b");
    // The count is not held at zero: a removal without an earlier fetch takes it to -1, and the
    // entry is still registered.
    EXPECT_EQ(tm().useCount("b"), -1);
    // Two textures of 4 x 4 texels at a weight of 6 per texel, 192 in all. Neither removal above
    // has changed the total.
    EXPECT_EQ(tm().sizeTextures(), 2 * 16 * 6);

    std::vector<std::string> reported;
    // With the callback set, a failed lookup can be seen in two ways: the null result and the
    // reported text.
    core::common::ErrorLog::callback = [&](const std::string& text) { reported.push_back(text); };
    EXPECT_EQ(tm().getTexture("none"), nullptr);
    EXPECT_EQ(tm().getTextureAtlas("none"), nullptr);
    ASSERT_EQ(reported.size(), 2U);
    EXPECT_NE(reported[0].find("texture not found, name = none"), std::string::npos);
    EXPECT_NE(reported[1].find("atlas not found, name = none"), std::string::npos);

    // This fetch brings the count to 2, so the forced removal meets an entry in use. The pointer
    // kept here allows a look at the base after disposal.
    auto forced = tm().getTexture("a");
    tm().removeTexture("a", true);
    EXPECT_FALSE(tm().isTexture("a"));
    EXPECT_EQ(forced->base(), nullptr) << "disposed whatever its use count";
    EXPECT_EQ(tm().sizeTextures(), 16 * 6);
}

TEST_F(TextureManagerTest, OverBudgetUnusedEntriesGoByPriorityTwoSecondsAfterTheLastRegistrationOverIt) {
    // The budget is 1048576. Two of the pictures weigh 786432 and fit; the third brings the total
    // to 1179648 and starts the wait.
    tm().initialize(25, 1);  // 1 MB: three 256 x 256 pictures weigh 3 x 393216
    tm().addTexture("low", t.texture(256, 256), TextureManager::PRIORITY_LOW);
    tm().addTexture("high", t.texture(256, 256), TextureManager::PRIORITY_HIGH);
    // It has the same priority as "low", so the fetch that follows is the one thing that keeps it
    // from being evicted with it.
    tm().addTexture("inUse", t.texture(256, 256), TextureManager::PRIORITY_LOW);
    (void)tm().getTexture("inUse");
    ASSERT_TRUE(tm().evictionPending());
    t.env.pump(1, 1000);
    // The wait had run for 1000 ms. Starting again here moves the eviction from 2000 to 3000 ms,
    // so at 2999 ms "low" must still be there. The new entry is compressed and weighs just 64.
    tm().addTexture("atf.atf", t.texture(8, 8), TextureManager::PRIORITY_LOW, true);  // over again: restarts
    t.env.pump(1, 1999);
    EXPECT_TRUE(tm().isTexture("low")) << "2000 ms after the last registration over the budget";
    t.env.pump(1, 1);
    EXPECT_FALSE(tm().isTexture("low"));
    EXPECT_FALSE(tm().isTexture("atf.atf"));
    // Dropping the two unused low entries leaves 786432, so "high" is spared although nobody uses
    // it.
    EXPECT_TRUE(tm().isTexture("high")) << "the total is below the budget after the first pass";
    EXPECT_TRUE(tm().isTexture("inUse"));
    EXPECT_EQ(tm().sizeTextures(), 2 * 393216);
    EXPECT_FALSE(tm().evictionPending());
}

TEST_F(TextureManagerTest, EntriesInUseStayEvenWhenTheBudgetCannotBeMet) {
    tm().initialize(25, 1);
    // This texture alone weighs 512 x 512 x 6 = 1572864, more than the whole budget of 1048576.
    // Evicting the atlas cannot bring the total below the limit, yet the texture in use must stay.
    tm().addTexture("a", t.texture(512, 512), TextureManager::PRIORITY_MEDIUM);
    tm().addTextureAtlas("atlas", atlasWith({"x"}, 256), TextureManager::PRIORITY_HIGH);
    (void)tm().getTexture("a");
    t.env.pump(1, 2000);
    EXPECT_TRUE(tm().isTexture("a"));
    EXPECT_FALSE(tm().isTextureAtlas("atlas")) << "the pass of priority 3 runs when the others freed too little";
    // Evicting an atlas must also clear its names from the region index, or a lookup would hand
    // out a region of a disposed texture.
    EXPECT_EQ(tm().getTextureInAtlas("x"), nullptr);
}

TEST_F(TextureManagerTest, CreationRequestsAreServedOnePerTickHighPriorityFirst) {
    std::vector<std::string> order;
    // Makes a callback that records its name, with "!" added on failure. The name is captured by
    // value, since the parameter ends with this call; the list is captured by reference and has to
    // outlive the requests.
    auto note = [&](std::string name) { return [&order, name](bool ok) { order.push_back(name + (ok ? "" : "!")); }; };
    tm().createTexture("a", false, picture(2, 2), {}, TextureManager::PRIORITY_LOW, note("a"));
    tm().createTexture("b", false, picture(2, 2), {}, TextureManager::PRIORITY_MEDIUM, note("b"));
    tm().createTexture("c", false, picture(2, 2), {}, TextureManager::PRIORITY_HIGH, note("c"));
    // A second request for a name that is already queued adds a waiter, not another creation. Four
    // requests therefore need three ticks.
    tm().createTexture("a", false, picture(2, 2), {}, TextureManager::PRIORITY_LOW, note("a2"));
    EXPECT_TRUE(tm().isTexture("a", true));
    EXPECT_FALSE(tm().isTexture("a"));
    t.env.pump(1, 24);
    EXPECT_TRUE(order.empty());
    t.env.pump(1, 1);
    EXPECT_EQ(order, std::vector<std::string>{"c"});
    t.env.pump(2, 25);
    // Two ticks follow: the first answers both waiters of "a", the second makes "b". High priority
    // goes ahead of the rest, but medium does not overtake a low request made earlier.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "a2", "b"}));
    t.env.pump(1, 25);
    EXPECT_FALSE(tm().creationTimerRunning()) << "a tick that finds the queue empty stops the timer";
    // A request for a registered name is answered before createTexture returns.
    tm().createTexture("a", false, picture(2, 2), {}, TextureManager::PRIORITY_LOW, note("again"));
    EXPECT_EQ(order.back(), "again");
}

TEST_F(TextureManagerTest, EveryRequestPostponesTheFirstTickByAWholeInterval) {
    tm().createTexture("a", false, picture(1, 1), {}, 1, [](bool) {});
    t.env.pump(1, 20);
    // The first request would have ticked at 25 ms. This one, at 20 ms, moves the tick to 45 ms,
    // so nothing exists at 44 ms and "a" does one millisecond later.
    tm().createTexture("b", false, picture(1, 1), {}, 1, [](bool) {});
    t.env.pump(1, 24);
    EXPECT_FALSE(tm().isTexture("a"));
    t.env.pump(1, 1);
    EXPECT_TRUE(tm().isTexture("a"));
}

TEST_F(TextureManagerTest, CompressedRequestsAtTheHeadAllStartInOneTickWithTheFirstBitmapBehindThem) {
    const auto bytes = std::make_shared<const ByteArray>(assets_test::atf(solid(4, 4, 0xFF0000FF), 4, 4));
    tm().createTexture("one.atf", false, bytes, {}, 1, [](bool) {});
    tm().createTexture("two.atf", false, bytes, {}, 1, [](bool) {});
    tm().createTexture("pic", false, picture(2, 2), {}, 1, [](bool) {});
    tm().createTexture("later", false, picture(2, 2), {}, 1, [](bool) {});
    // One tick starts both compressed uploads, goes on to make "pic" and stops there. "later" is
    // the one request left in the queue.
    t.env.pump(1, 25);
    EXPECT_TRUE(tm().isTexture("pic"));
    // Between the start of an upload and its report, even the check that includes the queue
    // answers false. That answer alone does not mean that nothing is coming.
    EXPECT_FALSE(tm().isTexture("one.atf", true)) << "in flight: neither queued nor registered";
    EXPECT_EQ(tm().creationQueueLength(), 1U);
    t.env.pump(1, 1);  // the uploads report done on a later turn
    EXPECT_TRUE(tm().isTexture("one.atf"));
    EXPECT_TRUE(tm().isTexture("two.atf"));
    // Two compressed textures of 16 texels weigh 32 and the 2 x 2 picture weighs 24, 56 in all.
    // "later" adds nothing, as its tick is not due yet.
    EXPECT_EQ(tm().sizeTextures(), 2 * 16 + 4 * 6) << "compressed texels weigh 1";
}

TEST_F(TextureManagerTest, AFailedCreationReleasesItsWaitersWithAnErrorAndAllowsALaterRequest) {
    std::vector<std::string> reported;
    core::common::ErrorLog::callback = [&](const std::string& text) { reported.push_back(text); };
    t.context->setRenderContext(nullptr);  // no GPU context
    std::vector<bool> answers;
    tm().createTexture("x", false, picture(2, 2), {}, 1, [&](bool ok) { answers.push_back(ok); });
    tm().createTexture("x", false, picture(2, 2), {}, 1, [&](bool ok) { answers.push_back(ok); });
    t.env.pump(1, 25);
    // One failed creation answers both waiters of the name, each exactly once.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported[0].find("error create texture"), std::string::npos);
    EXPECT_FALSE(tm().isTexture("x"));

    t.context->setRenderContext(&t.canvas.context());
    // The failure must have removed the name from the queue and dropped its waiters. Otherwise
    // this request would join a dead entry, or the old callbacks would be answered again.
    tm().createTexture("x", false, picture(2, 2), {}, 1, [&](bool ok) { answers.push_back(ok); });
    t.env.pump(1, 25);
    EXPECT_EQ(answers.back(), true);
    EXPECT_TRUE(tm().isTexture("x"));

    // An atlas whose description does not parse fails the same way.
    tm().createTexture("bad", true, picture(2, 2), "<TextureAtlas><SubTexture x='1'/>", 1,
                       [&](bool ok) { answers.push_back(ok); });
    // The picture is good and the render context is back, so the unclosed root element of the
    // description is what makes this creation fail.
    t.env.pump(1, 25);
    EXPECT_EQ(answers.back(), false);
    EXPECT_FALSE(tm().isTextureAtlas("bad"));
}

TEST_F(TextureManagerTest, RemovingANameWhileItsUploadIsInFlightAnswersItsWaiters) {
    const auto bytes = std::make_shared<const ByteArray>(assets_test::atf(solid(2, 2, 0xFFFFFFFF), 2, 2));
    std::vector<bool> answers;
    tm().createTexture("up.atf", false, bytes, {}, 1, [&](bool ok) { answers.push_back(ok); });
    // Starts the upload without letting it finish; its report needs a further turn. The removal
    // below falls into that gap.
    t.env.pump(1, 25);
    tm().removeTexture("up.atf");
    // The waiter is answered inside removeTexture(), before any further pump, so nobody is left
    // waiting for a name that was given up.
    EXPECT_EQ(answers, std::vector<bool>{false});
    t.env.pump(1, 1);
    EXPECT_TRUE(tm().isTexture("up.atf")) << "the upload still registers";
    EXPECT_EQ(answers.size(), 1U) << "and calls nobody";
}

TEST_F(TextureManagerTest, TheAtlasThatEnteredARegionNameFirstServesIt) {
    // Both atlases have a "shared" region, and registration order decides which of them serves it.
    // The expectations below depend on "first" being added before "second".
    tm().addTextureAtlas("first", atlasWith({"shared", "one"}), 1);
    tm().addTextureAtlas("second", atlasWith({"shared", "two"}), 1);
    const auto firstAtlas = tm().getTextureAtlas("first");
    EXPECT_EQ(tm().getTextureInAtlas("shared"), firstAtlas->getTexture("shared"));
    EXPECT_NE(tm().getTextureInAtlas("two"), nullptr);
    EXPECT_EQ(tm().getTextureInAtlas("nothing"), nullptr);

    tm().removeTextureAtlas("second");  // without force: still registered, its own names unserved
    EXPECT_TRUE(tm().isTextureAtlas("second"));
    // Asking for the atlas by name still works after the removal without force; what stops is the
    // lookup of its own region names.
    EXPECT_NE(tm().getTextureAtlas("second"), nullptr);
    EXPECT_EQ(tm().getTextureInAtlas("two"), nullptr);
    EXPECT_EQ(tm().getTextureInAtlas("shared"), firstAtlas->getTexture("shared"))
        << "a name the first atlas entered stays served";

    tm().removeTextureAtlas("first", true);
    // "second" is still registered and has a "shared" region too, but it does not inherit the
    // name. A freed name stays unserved until another atlas is added.
    EXPECT_EQ(tm().getTextureInAtlas("shared"), nullptr);
    tm().addTextureAtlas("third", atlasWith({"shared"}), 1);
    EXPECT_EQ(tm().getTextureInAtlas("shared"), tm().getTextureAtlas("third")->getTexture("shared"))
        << "freed names go to atlases registered later";
}

TEST_F(TextureManagerTest, PrefixListsAreCachedUntilAContributingAtlasGoes) {
    tm().addTextureAtlas("a", atlasWith({"flower1", "flower2", "leaf"}), 1);
    // This is a copy of the list, so it still holds the two original textures when later results
    // are compared with it.
    const auto first = tm().getTextures("flower");
    EXPECT_EQ(first.size(), 2U);
    // "flower3" matches the prefix but does not reach the cached list: adding an atlas does not
    // drop the cache. A caller that needs the new region will not find it through this prefix yet.
    tm().addTextureAtlas("b", atlasWith({"flower3"}), 1);
    // A list holding one null entry. If the call appended to it or returned it, the result would
    // differ from the cached list.
    std::vector<std::shared_ptr<platform::display::Texture>> given{nullptr};
    EXPECT_EQ(tm().getTextures("flower", given), first) << "the cached list, whatever list is given";
    EXPECT_TRUE(tm().getTextures("none").empty());
    tm().removeTextureAtlas("a", true);
    // Removing "a", which had contributed to the list, drops the cached result. The list is built
    // anew and now finds "flower3" alone.
    EXPECT_EQ(tm().getTextures("flower").size(), 1U);
}

TEST_F(TextureManagerTest, ClearAllTexturesDisposesEverythingAndLeavesAUsableManager) {
    auto texture = t.texture(2, 2);
    tm().addTexture("a", texture, 1);
    std::vector<bool> answers;
    // No time is pumped after this request, so it is still in the queue when everything is
    // cleared.
    tm().createTexture("queued", false, picture(1, 1), {}, 1, [&](bool ok) { answers.push_back(ok); });
    tm().clearAllTextuere();
    // The local pointer keeps the object itself alive; its missing base shows that the manager
    // disposed it instead of merely letting it go.
    EXPECT_EQ(texture->base(), nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a waiter hears that nothing will come";
    EXPECT_EQ(tm().sizeTextures(), 0);
    tm().addTexture("b", t.texture(2, 2), 1);
    EXPECT_TRUE(tm().isTexture("b"));
    // The interval has its usual value after the clearing, so the manager can be used again
    // without another initialize().
    EXPECT_EQ(tm().intervalCreateTextureMS(), 25);
}

TEST_F(TextureManagerTest, WhilePausedRequestsQueueAndNothingIsMade) {
    tm().pauseCreateTextures(true);
    tm().createTexture("a", false, picture(1, 1), {}, 1, [](bool) {});
    // Three whole intervals pass, enough for a tick if the timer still created anything. The
    // request has to survive them in the queue.
    t.env.pump(3, 25);
    EXPECT_FALSE(tm().isTexture("a"));
    EXPECT_TRUE(tm().isTexture("a", true));
    tm().pauseCreateTextures(false);
    // One interval after the pause ends the waiting request is served, without being made again.
    t.env.pump(1, 25);
    EXPECT_TRUE(tm().isTexture("a"));
}

}  // namespace

// Texture loaders through the resource queue, and the restore of images and .atf textures after a lost context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TextureTestSupport.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/assets/textureManager/TextureLoaderFactories.hpp"

namespace {

using namespace core::assets::textureManager;
using assets_test::Bytes;
using assets_test::solid;
using core::assets::fileManager::IResource;
using core::assets::resourceManager::BatchResourceLoader;
using platform::events::Event;

// Two 2 x 2 regions that tile the 4 x 2 image of redBlue() exactly, so the colour a region shows
// tells whether its x offset was applied.
constexpr const char* kAtlasXml =
    "<TextureAtlas imagePath='atlas.png'>"
    "<SubTexture name='red' x='0' y='0' width='2' height='2'/>"
    "<SubTexture name='blue' x='2' y='0' width='2' height='2'/>"
    "</TextureAtlas>";

/// 4 x 2 pixels: the left half red, the right half blue.
Bytes redBlue() {
    Bytes px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Pixels go in row by row, so both rows read red, red, blue, blue. Building the image
            // as two solid blocks would give a red row above a blue one, and the regions of
            // kAtlasXml would no longer have one colour each.
            const Bytes one = solid(1, 1, x < 2 ? 0xFF0000FF : 0x0000FFFF);
            px.insert(px.end(), one.begin(), one.end());
        }
    return px;
}

// The test framework builds a new fixture for each test, so files, recorded reads and registered
// textures do not carry over from one test to the next.
class TextureLoadersTest : public ::testing::Test {
protected:
    TextureManager& tm() { return *t.textures; }
    /// Loads a resource to its end through the queue; true for "complete".
    bool loadToEnd(const std::shared_ptr<IResource>& resource) {
        // The listeners go on before load(), because a resource whose texture is already
        // registered completes inside that call. If neither event has come when the pump returns,
        // both counts are 0 and the result is false.
        int completes = 0;
        int errors = 0;
        resource->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
        resource->addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
        resource->load();
        t.env.pumpUntil([&] { return completes + errors > 0; });
        // The listeners capture the two local counters by reference and must be gone before this
        // function returns, as the caller may keep the resource. This also removes listeners the
        // caller had added.
        resource->removeAllEventListeners();
        return completes == 1 && errors == 0;
    }
    // Counts recorded requests that start with the prefix. A prefix is needed because versioned
    // requests carry a suffix: "single.png" also matches "single.png?v=0.0". rfind with position 0
    // can match at the start alone.
    std::size_t readsOf(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& read : t.env.files_->reads) n += read.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    assets_test::TextureEnvironment t;
};

TEST_F(TextureLoadersTest, ASingleTextureLoadsVersionedAndIsRegisteredUnderTheNameGiven) {
    t.env.tree.write("pics/a.png", assets_test::png(solid(2, 2, 0x00FF00FF), 2, 2));
    auto resource = tm().createTextureFromUrl("pics/a.png");
    EXPECT_EQ(resource, tm().createTextureFromUrl("pics/a.png")) << "the queued resource for the same path";
    EXPECT_DOUBLE_EQ(resource->progress(), 0);
    // load() runs here and again inside loadToEnd() below, while the first load is still under
    // way. The single recorded read shows that the second call joins that load and does not ask
    // for the file again.
    resource->load();
    t.env.pump(1, 1);  // the file arrives; the texture waits for its tick
    EXPECT_DOUBLE_EQ(resource->progress(), 0.4);
    ASSERT_TRUE(loadToEnd(resource));
    EXPECT_DOUBLE_EQ(resource->progress(), 1);
    EXPECT_TRUE(tm().isTexture("pics/a.png"));
    EXPECT_EQ(t.shownColour(tm().getTexture("pics/a.png")), 0x00FF00U);
    ASSERT_EQ(t.env.files_->reads.size(), 1U);
    EXPECT_EQ(t.env.files_->reads[0], "pics/a.png?v=0.0");

    // Already registered: complete at once, no request.
    auto again = tm().createTextureFromUrl("pics/a.png");
    int completes = 0;
    // This must be attached before load(): the event is dispatched during the call, and there is
    // no pump afterwards that could deliver it.
    again->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    again->load();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.env.files_->reads.size(), 1U);
}

TEST_F(TextureLoadersTest, AnUnversionedTextureIsRequestedWithoutTheSuffix) {
    t.env.tree.write("b.png", assets_test::png(solid(1, 1, 0xFFFFFFFF), 1, 1));
    ASSERT_TRUE(loadToEnd(tm().createTextureFromUrl("b.png", false)));
    ASSERT_EQ(t.env.files_->reads.size(), 1U);
    EXPECT_EQ(t.env.files_->reads[0], "b.png");
    EXPECT_TRUE(tm().isTexture("b.png"));
}

TEST_F(TextureLoadersTest, TheGameAtlasLoadsAsACompressedAtlasFromBytesAndText) {
    const std::string image = "assets/textures/1x/game-atlas.atf";
    t.env.tree.write(image, assets_test::atf(redBlue(), 4, 2));
    t.env.tree.write("assets/textures/1x/game-atlas.xml", kAtlasXml);
    auto resource = tm().createTextureAtlasFromUrl(image, "assets/textures/1x/game-atlas.xml");
    ASSERT_TRUE(loadToEnd(resource));
    ASSERT_TRUE(tm().isTextureAtlas(image));
    // 4 x 2 texels at weight 1 make 8. Counted at the weight of 6 per texel that uncompressed
    // textures have, the same image would make 48.
    EXPECT_EQ(tm().sizeTextures(), 8) << "compressed texels weigh 1";
    EXPECT_EQ(t.shownColour(tm().getTextureInAtlas("blue")), 0x0000FFU);
    EXPECT_FALSE(t.files->isLoadedFile(image)) << "the atlas loader's files are not cached";
}

TEST_F(TextureLoadersTest, AMissingFileFailsTheLoadAndLeavesTheManagerAlone) {
    auto single = tm().createTextureFromUrl("missing.png");
    auto atlas = tm().createTextureAtlasFromUrl("missing-atlas.png", "missing-atlas.xml");
    // Both resources fail, yet the batch is expected to report through its own ERROR event, so the
    // count waited for is 1 and not 2.
    BatchResourceLoader batch(t.resources);
    int errors = 0;
    batch.addEventListener(IResource::ERROR, [&](Event&) { ++errors; });
    batch.add(single);
    batch.add(atlas);
    batch.load();
    EXPECT_TRUE(t.env.pumpUntil([&] { return errors == 1; }));
    EXPECT_EQ(tm().sizeTextures(), 0);
    // The second argument also looks into the creation queue, so this shows that the failed load
    // left no request waiting there.
    EXPECT_FALSE(tm().isTexture("missing.png", true));
}

TEST_F(TextureLoadersTest, APictureThatCannotBecomeATextureFailsItsLoad) {
    t.env.tree.write("big.png", assets_test::png(solid(2, 2, 0xFFFFFFFF), 2, 2));
    // The file exists and decodes, so with the render context taken away the creation of the
    // texture is the step that fails.
    t.context->setRenderContext(nullptr);
    EXPECT_FALSE(loadToEnd(tm().createTextureFromUrl("big.png")));
    t.context->setRenderContext(&t.canvas.context());
    // Asking for the same path again works only if the failed resource and its creation request no
    // longer occupy the name.
    EXPECT_TRUE(loadToEnd(tm().createTextureFromUrl("big.png"))) << "a later request may try again";
}

TEST_F(TextureLoadersTest, UnloadingASingleTexturesResourceDisposesItButAnAtlasStays) {
    t.env.tree.write("a.png", assets_test::png(solid(1, 1, 0xFFFFFFFF), 1, 1));
    t.env.tree.write("atlas.png", assets_test::png(redBlue(), 4, 2));
    t.env.tree.write("atlas.xml", kAtlasXml);
    auto single = tm().createTextureFromUrl("a.png");
    auto atlas = tm().createTextureAtlasFromUrl("atlas.png", "atlas.xml");
    ASSERT_TRUE(loadToEnd(single));
    ASSERT_TRUE(loadToEnd(atlas));
    // Two fetches raise the use count, so the unload below is seen to dispose the texture in spite
    // of its users. Holding the pointer keeps the object alive, so its base can still be read
    // after disposal.
    auto texture = tm().getTexture("a.png");
    (void)tm().getTexture("a.png");
    single->unload();
    EXPECT_FALSE(tm().isTexture("a.png"));
    EXPECT_EQ(texture->base(), nullptr);
    atlas->unload();
    EXPECT_TRUE(tm().isTextureAtlas("atlas.png"));
}

TEST_F(TextureLoadersTest, ATextureFromBytesInMemoryDecodesOnALaterTurn) {
    const auto bytes = std::make_shared<const Bytes>(assets_test::png(solid(2, 2, 0xFF00FFFF), 2, 2));
    auto resource = tm().createTextureFromBinary("memory:pic", bytes);
    int completes = 0;
    resource->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    resource->load();
    // Although the bytes are already in memory, load() returns before the texture exists. Callers
    // have to wait for the event here just as they do for a file.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.env.pumpUntil([&] { return completes == 1; }));
    EXPECT_EQ(t.shownColour(tm().getTexture("memory:pic")), 0xFF00FFU);
    // Three bytes that are no picture end the load in ERROR, which loadToEnd() turns into false.
    EXPECT_FALSE(loadToEnd(tm().createTextureFromBinary("memory:bad", std::make_shared<const Bytes>(Bytes{1, 2, 3}))));
}

class RestoreTest : public TextureLoadersTest {};

TEST_F(RestoreTest, ImagesReloadFromTheirFilesAndAtfTexturesFromMemoryAfterALostContext) {
    t.env.tree.write("single.png", assets_test::png(solid(2, 2, 0x00FF00FF), 2, 2));
    t.env.tree.write("atlas.png", assets_test::png(redBlue(), 4, 2));
    t.env.tree.write("atlas.xml", kAtlasXml);
    t.env.tree.write("game.atf", assets_test::atf(redBlue(), 4, 2));
    t.env.tree.write("game.xml", kAtlasXml);
    // A file with the name of the in-memory texture made below. A restore that wrongly went to the
    // file system would show up in readsOf("bytes").
    t.env.tree.write("bytes.png", "");
    ASSERT_TRUE(loadToEnd(tm().createTextureFromUrl("single.png")));
    ASSERT_TRUE(loadToEnd(tm().createTextureAtlasFromUrl("atlas.png", "atlas.xml")));
    ASSERT_TRUE(loadToEnd(tm().createTextureAtlasFromUrl("game.atf", "game.xml")));
    ASSERT_TRUE(loadToEnd(tm().createTextureFromBinary(
        "bytes.png", std::make_shared<const Bytes>(assets_test::png(solid(1, 1, 0xFFFF00FF), 1, 1)))));
    const auto single = tm().getTexture("single.png");
    const auto fromBytes = tm().getTexture("bytes.png");
    const auto atlasRegion = tm().getTextureInAtlas("red");  // atlas.png entered "red" first
    // Both atlases have a "blue" region, and a lookup by region name would answer from atlas.png.
    // Going through the atlas itself gets the region of game.atf.
    const auto gameRegion = tm().getTextureAtlas("game.atf")->getTexture("blue");
    // The baselines are taken after the fetches above, since those count as uses too. Any further
    // fetch before the final checks would break the "+ 1".
    const auto singleUses = *tm().useCount("single.png");
    const auto atlasUses = *tm().useCount("atlas.png", true);
    // Forgets the requests of the first loads, so the counts below are those made by the restore.
    t.env.files_->reads.clear();

    // There is no pump between the restore and the next four checks: textures kept in memory must
    // be whole by the time restore() returns.
    t.canvas.context().simulateLoss();
    t.canvas.context().restore();
    EXPECT_EQ(t.shownColour(gameRegion), 0x0000FFU) << "whole again at once, from its kept bytes";
    EXPECT_EQ(t.shownColour(fromBytes), 0xFFFF00U) << "pictures from memory keep their pixels";
    EXPECT_EQ(readsOf("game"), 0U);
    EXPECT_EQ(readsOf("bytes"), 0U);

    // Images that come from files need turns of the loop for their reads to arrive, so their
    // colours are checked after this pump and not before.
    t.env.pump(3, 1);
    EXPECT_EQ(t.shownColour(single), 0x00FF00U);
    EXPECT_EQ(t.shownColour(atlasRegion), 0xFF0000U);
    EXPECT_EQ(readsOf("single.png"), 1U);
    EXPECT_EQ(readsOf("atlas.png"), 1U);
    EXPECT_EQ(readsOf("atlas.xml"), 0U) << "an atlas restore reads only its image";
    EXPECT_EQ(*tm().useCount("single.png"), singleUses + 1) << "each restore counts a use";
    EXPECT_EQ(*tm().useCount("atlas.png", true), atlasUses + 1);
}

TEST_F(RestoreTest, WithoutLostContextHandlingNothingIsKeptOrReloaded) {
    // An environment of its own, built with the handling switched off. loadToEnd() pumps t.env and
    // would wait on the wrong loop, so this test attaches its listener and pumps off.env itself.
    assets_test::TextureEnvironment off(false);
    off.env.tree.write("single.png", assets_test::png(solid(2, 2, 0x00FF00FF), 2, 2));
    auto resource = off.textures->createTextureFromUrl("single.png");
    int completes = 0;
    resource->addEventListener(IResource::COMPLETE, [&](Event&) { ++completes; });
    resource->load();
    ASSERT_TRUE(off.env.pumpUntil([&] { return completes == 1; }));
    // keepsData() and onRestore are reached through the concrete type, hence the cast. The
    // assertion after it stops the test before a null pointer is used.
    auto texture =
        std::dynamic_pointer_cast<platform::display::ConcreteTexture>(off.textures->getTexture("single.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->keepsData());
    EXPECT_FALSE(texture->onRestore);
    off.env.files_->reads.clear();
    off.canvas.context().simulateLoss();
    off.canvas.context().restore();
    // Gives a reload time to appear. Without these turns the empty list of reads would prove
    // little.
    off.env.pump(3, 1);
    EXPECT_TRUE(off.env.files_->reads.empty());
}

}  // namespace

// A real atlas and armature loaded from fixture files through the queue, drawn headless against a golden.
#include <gtest/gtest.h>

#include <memory>

#include "AnimationTestSupport.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "platform/display/Image.hpp"
#include "support/GoldenImage.hpp"

namespace {

using animation_test::AnimationEnvironment;
using core::assets::fileManager::IResource;
using platform::events::Event;

constexpr const char* kAtlasImage = "assets/textures/1x/test-atlas.atf";
constexpr const char* kAtlasXml = "assets/textures/1x/test-atlas.xml";

/// 16 x 12 for atlas.xml: a green tile, an orange tile, a white bar with a dark left end.
assets_test::Bytes atlasPixels() {
    // Pixels go in row by row from the top, 16 x 12 = 192 of them, the same width and height that
    // the test hands to atf() with these bytes.
    assets_test::Bytes px;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows 0 to 7 split at x = 8 into the two tiles; rows 8 to 11 are the bar. So (9, 3)
            // is orange, (1, 9) dark and (2, 9) white.
            const std::uint32_t rgba = y < 8 ? (x < 8 ? 0x30C040FF : 0xF09020FF) : (x < 2 ? 0x202020FF : 0xFFFFFFFF);
            const auto one = assets_test::solid(1, 1, rgba);
            px.insert(px.end(), one.begin(), one.end());
        }
    return px;
}

TEST(LibraryGolden, AtlasRegionsAndAnArmatureLoadedThroughTheQueueMatchTheirGolden) {
    AnimationEnvironment a(96, 96, platform::runtime::RendererBackend::Gles2);
    a.env.tree.write(kAtlasImage, assets_test::atf(atlasPixels(), 16, 12));
    a.env.tree.write(kAtlasXml, animation_test::fixture("atlas.xml"));

    auto batch = std::make_shared<core::assets::resourceManager::BatchResourceLoader>(a.resources);
    batch->add(a.textures->createTextureAtlasFromUrl(kAtlasImage, kAtlasXml));
    batch->add(a.animations->createLibraryFromUrls("dbTest", AnimationEnvironment::kImage, AnimationEnvironment::kAtlas,
                                                   AnimationEnvironment::kSkeleton));
    bool complete = false;
    // The listener goes on before load(), so "complete" cannot be missed, however soon it comes.
    // It sets a local by reference, which lives until the test ends.
    batch->addEventListener(IResource::COMPLETE, [&](Event&) { complete = true; });
    batch->load();
    // Nothing below can work on a half-loaded batch, so a load that never completes ends the test
    // here.
    ASSERT_TRUE(a.env.pumpUntil([&] { return complete; }));

    platform::display::Sprite root;
    const char* regions[] = {"tile_green", "tile_orange", "bar"};
    for (int i = 0; i < 3; ++i) {
        auto texture = a.textures->getTextureInAtlas(regions[i]);
        ASSERT_NE(texture, nullptr) << regions[i];
        auto image = std::make_shared<platform::display::Image>(texture);
        image->x = 4 + 20 * i;
        image->y = 80;
        // The tiles are doubled and the bar keeps its size: 2 - 0 for i = 0 and 1, 2 - 1 for i =
        // 2. The left edges stand at x = 4, 24 and 44.
        image->scaleX = image->scaleY = 2 - (i == 2 ? 1 : 0);
        root.addChild(image);
    }
    auto armature = a.animations->getMovie("dbTest", "flag");
    ASSERT_NE(armature, nullptr);
    ASSERT_TRUE(armature->play("wave"));
    // With these offsets the root bone lands at (45, 60) on the canvas: 100 - 55 and 50 + 10.
    armature->display()->x = -55;  // the root bone stands at (100, 50) of the armature
    armature->display()->y = 10;
    root.addChild(armature->display());
    // A quarter second on the shared clock, one frame at a time.
    for (int frame = 0; frame < 15; ++frame) a.env.pump(1, 1000.0 / 60);

    a.canvas.draw(root, 0x405060);
    // Two pixels inside the first tile's corner at (4, 80). The mask drops the top byte, so only
    // the colour is compared.
    const std::uint32_t green = a.canvas.pixel(6, 82) & 0xFFFFFF;
    EXPECT_EQ(green, 0x30C040U);
    // Six pixels right of the bar's edge at 44, past its two dark columns.
    EXPECT_EQ(a.canvas.pixel(50, 81) & 0xFFFFFF, 0xFFFFFFU) << "the bar, at its own scale";
    EXPECT_TRUE(render_test::matchesGolden(a.canvas.surface(), "library_atlas_and_armature"));
}

}  // namespace

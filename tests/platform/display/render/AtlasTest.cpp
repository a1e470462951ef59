// Texture atlases from their XML description.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextureAtlas.hpp"
#include "support/SoftwareCanvas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;
using render_test::SoftwareCanvas;

// Builds texture atlases from an XML description, or region by region, and checks what they answer
// by name. Each test takes a plain 64 x 64 texture from the fixture's software canvas and hands it
// to an atlas together with this text; lookups then give regions, frames, rotation and
// sub-textures. The entries stand out of name order on purpose of the ordering checks, and between
// them cover a plain region, a framed one and a rotated one. The canvas owns the context, so its
// texture count shows what disposal gave back.
constexpr const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- packed by the atlas packer -->
<TextureAtlas imagePath="game-atlas.png">
  <SubTexture name="tile_b" x="32" y="0" width="16" height="16"/>
  <SubTexture name="tile_a" x="0" y="0" width="32" height="16" frameX="-2" frameY="-4" frameWidth="36" frameHeight="24"/>
  <SubTexture name="button" x="0" y="16" width="8" height="24" rotated="true"/>
  <SubTexture name="tile_c" x="48" y="0" width="16" height="16"/>
</TextureAtlas>)";

class Atlas : public ::testing::Test {
protected:
    SoftwareCanvas canvas{8, 8};
    std::shared_ptr<ConcreteTexture> texture(double scale) {
        // Four bytes a pixel, all 0xFF: opaque white, as these checks read geometry and not
        // colour.
        const std::vector<std::uint8_t> px(std::size_t{64} * 64 * 4, 0xFF);
        return Texture::fromPixels(canvas.context(), px, 64, 64, scale);
    }
};

TEST_F(Atlas, ReadsRegionsFramesAndRotation) {
    TextureAtlas atlas(texture(1), kXml);
    EXPECT_EQ(atlas.getRegion("tile_b"), (Rectangle{32, 0, 16, 16}));
    EXPECT_FALSE(atlas.getFrame("tile_b").has_value());
    EXPECT_EQ(atlas.getFrame("tile_a"), (Rectangle{-2, -4, 36, 24}));
    EXPECT_TRUE(atlas.getRotation("button"));
    EXPECT_FALSE(atlas.getRotation("tile_a"));

    // The frame decides the size: the region is 32 x 16, but the texture reports 36 x 24.
    auto a = atlas.getTexture("tile_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 36);  // the frame's size
    EXPECT_EQ(a->height(), 24);
    auto button = atlas.getTexture("button");
    // Stored as 8 wide and 24 high, so turned upright it measures 24 x 8.
    EXPECT_EQ(button->width(), 24);  // shown upright
    EXPECT_EQ(button->height(), 8);
    EXPECT_EQ(button->base(), atlas.texture()->base());
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    EXPECT_FALSE(atlas.getRegion("missing").has_value());
}

TEST_F(Atlas, ValuesArePixelsDividedByTheScale) {
    TextureAtlas atlas(texture(2), kXml);
    // At scale 2 the 32 and 16 of the XML become 16 and 8 points; negative frame offsets are
    // divided as well, -2 to -1.
    EXPECT_EQ(atlas.getRegion("tile_b"), (Rectangle{16, 0, 8, 8}));
    EXPECT_EQ(atlas.getFrame("tile_a"), (Rectangle{-1, -2, 18, 12}));
    // The native size stays in pixels: 8 points times 2.
    EXPECT_EQ(atlas.getTexture("tile_b")->nativeWidth(), 16);
}

TEST_F(Atlas, NamesAndTexturesByPrefixComeInNameOrder) {
    TextureAtlas atlas(texture(1), kXml);
    EXPECT_EQ(atlas.getNames("tile_"), (std::vector<std::string>{"tile_a", "tile_b", "tile_c"}));
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"button", "tile_a", "tile_b", "tile_c"}));
    EXPECT_TRUE(atlas.getNames("zzz").empty());
    const auto tiles = atlas.getTextures("tile_");
    ASSERT_EQ(tiles.size(), 3u);
    // Pointers are compared here, so asking twice for one name must return the same object.
    EXPECT_EQ(tiles[0], atlas.getTexture("tile_a"));
    EXPECT_EQ(tiles[2], atlas.getTexture("tile_c"));
}

TEST_F(Atlas, RegionsCanBeAddedAndRemoved) {
    TextureAtlas atlas(texture(1));
    atlas.addRegion("b", {0, 0, 4, 4});
    atlas.addRegion("a", {4, 0, 4, 4}, Rectangle{-1, -1, 6, 6});
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"a", "b"}));
    atlas.removeRegion("a");
    EXPECT_EQ(atlas.getTexture("a"), nullptr);
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"b"}));
}

TEST_F(Atlas, DisposeReleasesTheTextureAndHandsOutNothing) {
    TextureAtlas atlas(texture(1), kXml);
    // Held across the disposal: the sub-texture object outlives the atlas's hold on it, but its
    // base must be gone.
    auto kept = atlas.getTexture("tile_a");
    atlas.dispose();
    EXPECT_EQ(atlas.getTexture("tile_a"), nullptr);
    EXPECT_TRUE(atlas.getNames().empty());
    EXPECT_EQ(kept->base(), nullptr);
    EXPECT_EQ(canvas.context().textureCount(), 0u);
}

TEST_F(Atlas, RefusesBrokenDescriptions) {
    const char* cases[] = {
        R"(<TextureAtlas><SubTexture name="a" x="0")",                                     // does not parse
        R"(<TextureAtlas><SubTexture x="0" y="0" width="1" height="1"/></TextureAtlas>)",  // no name
        R"(<Atlas/>)",                                                                     // not an atlas
        R"(<TextureAtlas><SubTexture name="a" x="zero" width="1" height="1"/></TextureAtlas>)",
        R"(<TextureAtlas><SubTexture name="a" width="-4" height="1"/></TextureAtlas>)",
    };
    // Each description gets a texture of its own, and the text is printed when no exception comes.
    for (const char* xml : cases) EXPECT_THROW(TextureAtlas(texture(1), xml), TextureError) << xml;
    EXPECT_THROW(TextureAtlas(nullptr, kXml), TextureError);
}

}  // namespace

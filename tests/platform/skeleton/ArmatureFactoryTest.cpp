/*
 * Builds armatures from example skeleton data and an atlas texture, and checks the display objects
 * they show and the errors reported when something is missing. A software SDL renderer drawing
 * into memory supplies real textures. The fixture registers the skeleton data and the atlas under
 * the same name, "example", which is how buildArmature brings the two together; one test then
 * replaces and removes them to force failures.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/SkeletonTestData.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"

using namespace platform;
using platform::skeleton::ArmatureFactory;

namespace {

/// A memory surface with SDL's software renderer: real textures without a window.
class SoftwareContext {
public:
    // Members are initialised in declaration order, so the surface exists before the renderer that
    // draws into it, and the renderer before the context. A failed SDL call leaves a null
    // renderer, so check ok() before asking for a texture.
    SoftwareContext()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          context_(std::make_unique<display::RenderContext>(renderer_)) {}
    // Tears down in the opposite order to construction: the context is built on the renderer, and
    // the renderer draws into the surface, so neither may be freed while its user is alive.
    ~SoftwareContext() {
        context_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    // A copy would destroy the same SDL objects a second time.
    SoftwareContext(const SoftwareContext&) = delete;
    SoftwareContext& operator=(const SoftwareContext&) = delete;
    [[nodiscard]] bool ok() const { return renderer_ != nullptr; }

    /// The atlas picture: 32 x 32 opaque white texels.
    std::shared_ptr<display::Texture> atlasTexture() {
        const std::vector<std::uint8_t> rgba(std::size_t{32} * 32 * 4, 0xFF);
        return display::Texture::fromPixels(*context_, rgba, 32, 32);
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<display::RenderContext> context_;
};

class ArmatureFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on both
        // the renderer and the atlas.
        ASSERT_TRUE(gpu.ok()) << SDL_GetError();
        auto atlas = ArmatureFactory::parseTextureAtlas(
            gpu.atlasTexture(), nlohmann::json::parse(skeleton_test::readFile("example-atlas.json")));
        ASSERT_TRUE(atlas) << atlas.error;
        factory.addSkeletonData("example", skeleton_test::example());
        factory.addTextureAtlas("example", atlas.atlas);
    }
    // Declared before the factory and so destroyed after it: the factory lets go of its atlas
    // texture while the renderer still exists.
    SoftwareContext gpu;
    ArmatureFactory factory;
};

TEST_F(ArmatureFactoryTest, BuildsEachArmatureAnewWithAtlasImagesInDrawOrder) {
    auto first = factory.buildArmature("flag", "example");
    ASSERT_TRUE(first) << first.error;
    auto second = factory.buildArmature("flag", "example");
    EXPECT_NE(first.armature, second.armature);

    const auto& sprite = first.armature->display();
    ASSERT_EQ(sprite->numChildren(), 2U);  // the pole and the red flag; the empty slot shows nothing
    auto* pole = dynamic_cast<display::Image*>(sprite->getChildAt(0).get());
    auto* flag = dynamic_cast<display::Image*>(sprite->getChildAt(1).get());
    ASSERT_NE(pole, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(pole->pivotY, 40);         // from the data
    EXPECT_DOUBLE_EQ(flag->pivotX, 10);  // the picture's centre by default
    EXPECT_DOUBLE_EQ(flag->pivotY, 6);
    EXPECT_DOUBLE_EQ(flag->x, 120);

    // Starting the animation applies its first key at once, so the tint is red without advancing
    // time.
    first.armature->play("wave");
    EXPECT_EQ(flag->tint(), 0xFF0000U);
}

TEST_F(ArmatureFactoryTest, UnknownNamesAndMissingTexturesAreReported) {
    auto noLibrary = factory.buildArmature("flag", "dbFrames");
    EXPECT_FALSE(noLibrary);
    EXPECT_EQ(noLibrary.error, "no skeleton data \"dbFrames\"");
    auto noArmature = factory.buildArmature("btn_flight", "example");
    EXPECT_FALSE(noArmature);
    EXPECT_EQ(noArmature.error, "library \"example\" has no armature \"btn_flight\"");

    auto partial = ArmatureFactory::parseTextureAtlas(
        gpu.atlasTexture(),
        nlohmann::json::parse(R"({"SubTexture":[{"name":"pole","x":0,"y":0,"width":4,"height":40}]})"));
    ASSERT_TRUE(partial);
    // Registering under a known name replaces the earlier atlas. The new one has "pole" but not
    // "flagRed", so the build gets past the first slot and fails at "flagImage"; with no atlas at
    // all, further down, it already fails at "poleImage".
    factory.addTextureAtlas("example", partial.atlas);
    auto missing = factory.buildArmature("flag", "example");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error,
              "armature \"flag\": slot \"flagImage\": no texture \"flagRed\" in the atlas of \"example\"");

    factory.removeTextureAtlas("example");
    EXPECT_EQ(factory.buildArmature("flag", "example").error,
              R"(armature "flag": slot "poleImage": no texture atlas "example")");
    factory.removeSkeletonData("example");
    EXPECT_EQ(factory.getSkeletonData("example"), nullptr);
}

TEST(TextureAtlasJsonTest, BadDescriptionsAreReported) {
    SoftwareContext gpu;
    ASSERT_TRUE(gpu.ok()) << SDL_GetError();
    const auto texture = gpu.atlasTexture();
    struct Case {
        const char* json;
        const char* message;
    };
    // A width given as the string "2" counts as lacking rather than being converted to a number.
    for (const Case& c : {Case{R"([])", "not a JSON object"}, Case{R"({"name":"x"})", "missing \"SubTexture\" list"},
                          Case{R"({"SubTexture":[{"x":0}]})", "a region without a name"},
                          Case{R"({"SubTexture":[{"name":"a","x":0,"y":0,"width":"2","height":2}]})",
                               "region \"a\" lacks x, y, width or height"},
                          Case{R"({"SubTexture":[{"name":"a","x":0,"y":0,"width":-1,"height":2}]})",
                               "region \"a\" has a negative or non-finite size"},
                          Case{R"({"SubTexture":[{"name":"a","x":0,"y":0,"width":2,"height":-0.5}]})",
                               "region \"a\" has a negative or non-finite size"}}) {
        const auto result = ArmatureFactory::parseTextureAtlas(texture, nlohmann::json::parse(c.json));
        EXPECT_FALSE(result) << c.json;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    EXPECT_FALSE(ArmatureFactory::parseTextureAtlas(nullptr, nlohmann::json::object()));
}

}  // namespace

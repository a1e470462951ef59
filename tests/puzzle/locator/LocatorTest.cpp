// The locator's own pieces: the face and its class-wide instance, the measured screen geometry, and the game
// services with their once-logged misses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/panels/PanelGeometry.hpp"
#include "support/FakeTexture.hpp"
#include "platform/trace/Trace.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTextureManager.hpp"

namespace {

using puzzle::locator::CommonManagers;
using puzzle::locator::GameServices;
using puzzle::locator::ScreenGeometry;
using MissLine = GameServices::MissLine;

// The first face built claims the class-wide slot, and a later one leaves a taken slot alone.
// Emptying a face does not give the slot up; only its destruction or a reset does.
TEST(ServiceLocator, TheFirstFaceIsTheInstanceUntilItGoesOrIsReset) {
    // The slot outlives a single test, so it is emptied first; a face left by an earlier test
    // would otherwise stop the first one here from claiming it.
    CommonManagers::resetInstance();
    EXPECT_EQ(CommonManagers::instance(), nullptr);
    {
        CommonManagers first;
        EXPECT_EQ(CommonManagers::instance(), &first);
        CommonManagers second;
        EXPECT_EQ(CommonManagers::instance(), &first) << "a second face does not take over";
        first.clear();
        EXPECT_EQ(CommonManagers::instance(), &first) << "emptied, it stays the instance";
        // Both earlier faces are still alive, yet neither is promoted: after a reset the slot
        // waits for the next construction, which is the third face's.
        CommonManagers::resetInstance();
        EXPECT_EQ(CommonManagers::instance(), nullptr);
        CommonManagers third;
        EXPECT_EQ(CommonManagers::instance(), &third);
    }
    // Locals are destroyed in reverse order, so the third face, the current instance, goes first
    // and empties the slot. The other two then go without filling it again.
    EXPECT_EQ(CommonManagers::instance(), nullptr) << "the instance went with its object";
}

// A new face holds null for each manager until a setter is called, so callers must be ready for
// null. The clock is the exception and works without a runtime.
TEST(ServiceLocator, HoldsWhatItIsGivenAndMakesNothing) {
    CommonManagers managers;
    EXPECT_EQ(managers.dataManager(), nullptr);
    EXPECT_EQ(managers.gameServices(), nullptr);
    EXPECT_EQ(managers.runtime(), nullptr);
    // Without a runtime the clock is the system's.
    EXPECT_GT(managers.clock().wallClockMs(), 0);
    auto data = std::make_shared<puzzle::data::DataManager>();
    managers.setDataManager(data);
    EXPECT_EQ(managers.dataManager(), data);
    managers.clear();
    EXPECT_EQ(managers.dataManager(), nullptr);
    // Only the test's own pointer is left. A higher count would mean that clear() had kept a
    // reference and prolonged the data manager's life.
    EXPECT_EQ(data.use_count(), 1) << "cleared, it shares nothing any more";
    CommonManagers::resetInstance();
}

// The base canvas is 480 by 762. The background scale is the larger of the two stage-to-base
// ratios, so it covers the stage; the content scale is the smaller, so it fits inside. Each size
// in canvas units is the stage divided by its scale.
TEST(ScreenGeometry, CoversAndFitsTheCanvasAtSeveralSizes) {
    ScreenGeometry screen;
    struct Case {
        double w, h;
        double background, content;
        double bgW, bgH, contentW, contentH, offsetX, offsetY;
    };
    // For 540x960 the ratios are 540/480 = 1.125 and 960/762, about 1.26. Content takes 1.125 and
    // the background 1.26. The content is then 762 * 1.125 = 857.25 high, which leaves 102.75
    // pixels and so an offset of 51.375 above it.
    const Case cases[] = {
        {480, 762, 1, 1, 480, 762, 480, 762, 0, 0},
        {960, 1524, 2, 2, 480, 762, 480, 762, 0, 0},
        {240, 381, 0.5, 0.5, 480, 762, 480, 762, 0, 0},
        {540, 960, 960.0 / 762, 1.125, 540 / (960.0 / 762), 762, 480, 960 / 1.125, 0, 51.375},
        {600, 800, 1.25, 800.0 / 762, 480, 640, 600 / (800.0 / 762), 762, (600 - 480 * (800.0 / 762)) / 2, 0},
    };
    // One geometry object serves all sizes, so updateScaleFactors() must derive every value afresh
    // from StageDimensions; anything carried over from the previous size would fail the next row.
    for (const auto& c : cases) {
        screen.StageDimensions = {c.w, c.h};
        screen.updateScaleFactors();
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_DOUBLE_EQ(screen.BackgroundScaleFactor, c.background) << at;
        EXPECT_DOUBLE_EQ(screen.ContentScaleFactor, c.content) << at;
        EXPECT_DOUBLE_EQ(screen.BackgroundDimensions.x, c.bgW) << at;
        EXPECT_DOUBLE_EQ(screen.BackgroundDimensions.y, c.bgH) << at;
        // The scrim is a tenth larger than the background on both axes, so 480 by 762 gives 528 by
        // 838.2.
        EXPECT_DOUBLE_EQ(screen.ScrimDimensions.x, c.bgW * 1.1) << at;
        EXPECT_DOUBLE_EQ(screen.ScrimDimensions.y, c.bgH * 1.1) << at;
        EXPECT_DOUBLE_EQ(screen.ContentDimensions.x, c.contentW) << at;
        EXPECT_DOUBLE_EQ(screen.ContentDimensions.y, c.contentH) << at;
        // The offset is a difference of nearly equal products. Where it should be zero, rounding
        // can leave a tiny remainder that a comparison in units of the last place would reject,
        // hence the absolute tolerance.
        EXPECT_NEAR(screen.ContentPositionOffset.x, c.offsetX, 1e-9) << at;
        EXPECT_NEAR(screen.ContentPositionOffset.y, c.offsetY, 1e-9) << at;
        EXPECT_TRUE(screen.IsPortraitMode);
        // updateScaleFactors() also publishes its scales to the shared panel geometry, so
        // measuring the screen changes how panels built afterwards are laid out.
        const auto& panels = core::panels::PanelGeometry::current();
        EXPECT_DOUBLE_EQ(panels.contentScaleFactor, c.content) << "the panel bases lay out by the same scales";
        EXPECT_DOUBLE_EQ(panels.backgroundScaleFactor, c.background);
    }
    // The worked examples, to their printed precision.
    screen.StageDimensions = {540, 960};
    screen.updateScaleFactors();
    EXPECT_NEAR(screen.BackgroundDimensions.x, 428.62, 0.005);
    EXPECT_NEAR(screen.ScrimDimensions.x, 471.49, 0.005);
    EXPECT_NEAR(screen.ScrimDimensions.y, 838.2, 0.005);
    EXPECT_NEAR(screen.ContentDimensions.y, 853.33, 0.005);
    screen.StageDimensions = {600, 800};
    screen.updateScaleFactors();
    EXPECT_NEAR(screen.ContentDimensions.x, 571.5, 0.005);
    EXPECT_NEAR(screen.ContentPositionOffset.x, 48.03, 0.005);
    // The shared panel geometry would otherwise keep the 600x800 scales and pass them on to
    // whichever test runs next.
    core::panels::PanelGeometry::setCurrent(core::panels::PanelGeometry{});
}

/// Services over a texture manager with one region and an animation manager with no library.
struct ServicesWorld {
    // The default member initialisers have already run when this body starts, so the fakes exist
    // and can be handed over. The test keeps its own pointers to them and can change or inspect
    // them behind the services' back.
    ServicesWorld() {
        textures->regions["glassSpace1"] = display_test::FakeTexture::make(64, 64);
        GameServices::Managers managers;
        managers.textures = textures;
        managers.movies = movies;
        managers.sounds = sounds;
        managers.texts = texts;
        managers.tweens = tweens;
        services = std::make_unique<GameServices>(std::move(managers));
    }
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::shared_ptr<support_test::FakeAnimations> movies = std::make_shared<support_test::FakeAnimations>();
    std::shared_ptr<puzzledata_test::FakeSoundManager> sounds = std::make_shared<puzzledata_test::FakeSoundManager>();
    std::shared_ptr<puzzledata_test::FakeLocalization> texts = std::make_shared<puzzledata_test::FakeLocalization>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::unique_ptr<GameServices> services;
};

// The asker's line is part of what makes a miss new: the same name missed for Pictures and for
// Scenery gives two entries, while repeating either gives none.
TEST(GameServices, AMissIsLoggedOncePerNameInTheLineOfWhoAsked) {
    ServicesWorld world;
    platform::trace::TraceCapture trace;
    EXPECT_NE(world.services->texture("glassSpace1", MissLine::Pictures), nullptr);
    EXPECT_NE(world.services->image("glassSpace1", MissLine::Scenery), nullptr);
    // The second pass repeats the same four failing lookups and must add nothing. With "other"
    // below, nine misses leave five lines.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(world.services->texture("nothing", MissLine::Pictures), nullptr);
        EXPECT_EQ(world.services->image("nothing", MissLine::Scenery), nullptr);
        EXPECT_EQ(world.services->movie("dbFrames", "none", MissLine::Pictures), nullptr);
        EXPECT_EQ(world.services->movie("dbFrames", "none", MissLine::Scenery), nullptr);
    }
    EXPECT_EQ(world.services->texture("other", MissLine::Pictures), nullptr);
    std::vector<std::string> misses;
    // Only the miss lines are kept, cut after the " : " separator, so the prefix of a trace line
    // cannot upset the comparison. The order of the lines still counts.
    for (const auto& line : trace.lines())
        if (line.find("missing") != std::string::npos || line.find("not found") != std::string::npos)
            misses.push_back(line.substr(line.find(" : ") + 3));
    EXPECT_EQ(misses, (std::vector<std::string>{
                          " Board pictures: missing,texture,nothing", " texture not found, name = nothing",
                          " Board pictures: missing,armature,dbFrames/none", " movie dbFrames not found, name = none",
                          " Board pictures: missing,texture,other"}));
}

// The capture spans both runs while the services are rebuilt in each. A record shared by the whole
// class would silence the second run and give one line instead of two.
TEST(GameServices, EachObjectKeepsItsOwnRecordOfMisses) {
    platform::trace::TraceCapture trace;
    for (int run = 0; run < 2; ++run) {
        ServicesWorld world;
        (void)world.services->texture("nothing", MissLine::Pictures);
    }
    std::size_t lines = 0;
    for (const auto& line : trace.lines()) lines += line.find("missing,texture,nothing") != std::string::npos;
    EXPECT_EQ(lines, 2u);
}

// Calls are passed on with their defaults filled in: a sound without a volume arrives with -1, and
// one without a pan arrives with 0.
TEST(GameServices, SoundsTextsAndTweensGoToTheirManagers) {
    ServicesWorld world;
    world.services->playSound("TileMerge");
    world.services->playSound("TileSwap", 0.4);
    ASSERT_EQ(world.sounds->plays.size(), 2u);
    EXPECT_EQ(world.sounds->plays[0].name, "TileMerge");
    EXPECT_EQ(world.sounds->plays[0].volume, -1);
    EXPECT_EQ(world.sounds->plays[1].volume, 0.4);
    EXPECT_EQ(world.sounds->plays[1].pan, 0);
    world.texts->texts["utility_bigNumber_delimiter"] = ".";
    EXPECT_EQ(world.services->text("utility_bigNumber_delimiter"), ".");
    EXPECT_EQ(world.services->text("absent"), "");
    // From here the fake throws on a lookup, even for the key that has just succeeded. The
    // services must catch that and answer with the same empty text as for an absent key.
    world.texts->ready = false;
    EXPECT_EQ(world.services->text("utility_bigNumber_delimiter"), "") << "a text manager that throws gives nothing";
    EXPECT_EQ(world.services->tweens(), world.tweens);
}

// All the managers are null here. Sounds and texts are dropped silently, while the texture, the
// image and the movie each log a miss, which makes the three lines.
TEST(GameServices, WithoutManagersEveryLookupIsEmpty) {
    GameServices services;
    platform::trace::TraceCapture trace;
    EXPECT_EQ(services.texture("glassSpace1", MissLine::Pictures), nullptr);
    EXPECT_EQ(services.image("whiteSquare32", MissLine::Scenery), nullptr);
    EXPECT_EQ(services.movie("dbFrames", "tile_flower", MissLine::Pictures), nullptr);
    services.playSound("TileMerge");
    EXPECT_EQ(services.text("anything"), "");
    EXPECT_EQ(services.tweens(), nullptr);
    EXPECT_EQ(trace.lines().size(), 3u) << "each miss is still logged";
}

}  // namespace

// The board drives its pieces' pictures through the art it is given, on the headless display tree.
#include <gtest/gtest.h>

#include "support/EngineWorld.hpp"
#include "platform/display/Stage.hpp"
#include "puzzle/engine/pieces/MamaMatchTile.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace engine_test {
namespace {

using namespace puzzle::engine::pieces;

/// Counts what is asked of every picture; the disappearances as "col,row after delay", in call order.
struct Log {
    // Keyed by method name. Reading a name that was never counted gives 0, so a missing call fails
    // as a wrong number.
    std::map<std::string, int> calls;
    // The layer indices in the order they were asked for, whichever tile asked.
    std::vector<int> layers;
    std::vector<std::pair<std::string, double>> disappears;
};

class LoggingTilePicture final : public ITilePicture {
public:
    // Only references are kept, so the log and the tile must both outlive the picture.
    LoggingTilePicture(Log& log, const Tile& tile) : log_(log), tile_(tile) {}
    void putIntoDepthLayer(int layerIndex) override {
        ++log_.calls["putIntoDepthLayer"];
        log_.layers.push_back(layerIndex);
    }
    void moveOverTutorialLayer() override {}
    void onStartDraggingMe() override { ++log_.calls["onStartDraggingMe"]; }
    void onStopDraggingMe() override { ++log_.calls["onStopDraggingMe"]; }
    void easeToNewLocation() override { ++log_.calls["easeToNewLocation"]; }
    void placeAtCell() override { ++log_.calls["placeAtCell"]; }
    void onMoveTileInDirectionFail(bool) override { ++log_.calls["onMoveTileInDirectionFail"]; }
    void shakeMeFromPreventingTileDraggingMove(int, int) override { ++log_.calls["shake"]; }
    void updateShadowFromMe(const Tile*, const Tile*) override {}
    void onMatch(double, double) override { ++log_.calls["onMatch"]; }
    void animateIn(double, double) override { ++log_.calls["animateIn"]; }
    void animateInInitialBoard(double) override { ++log_.calls["animateInInitialBoard"]; }
    void disappear(double delay) override {
        ++log_.calls["disappear"];
        // The cell is read when the call comes, so it is where the tile stands then, not where it
        // was made.
        log_.disappears.emplace_back(std::to_string(tile_.col()) + "," + std::to_string(tile_.row()), delay);
    }
    void checkHighestValueTiles(const core::common::BigInt&, double) override {}
    void onTakeDamage(int) override { ++log_.calls["onTakeDamage"]; }
    void updateMovedMarker(bool) override {}
    void addHasBeenMovedIcon() override {}
    void destroyHasBeenMovedIcon() override {}
    [[nodiscard]] bool hasBeenMovedIconExists() const override { return false; }
    void addFUECalloutBorder() override {}
    void removeFUECalloutBorder() override {}
    void addFUECalloutHighlight() override {}
    void removeFUECalloutHighlight() override {}
    void update(double) override {}
    void destroy() override { ++log_.calls["destroy"]; }

private:
    Log& log_;
    const Tile& tile_;
};

// Only tiles get a real picture. The other makers return null, so the board also has to work
// without toxin, glass, frame, particle and overlay pictures.
class LoggingArt final : public IPieceArt {
public:
    Log log;
    std::unique_ptr<ITilePicture> makeTilePicture(const Tile& tile, const BoardLayers& layers) override {
        ++log.calls["makeTilePicture"];
        // The layers must be built before the first piece asks for its picture.
        EXPECT_NE(layers.grid, nullptr);
        return std::make_unique<LoggingTilePicture>(log, tile);
    }
    std::unique_ptr<IToxinPicture> makeToxinPicture(const Tile&, int, const BoardLayers&) override {
        ++log.calls["makeToxinPicture"];
        return nullptr;
    }
    std::unique_ptr<IGlassPicture> makeGlassPicture(const GlassSpace&, const BoardLayers&) override {
        ++log.calls["makeGlassPicture"];
        return nullptr;
    }
    std::unique_ptr<IMamaMatchPicture> makeMamaMatchPicture(const MamaMatchTile& tile, const BoardLayers&) override {
        ++log.calls["makeMamaMatchPicture"];
        mamaSize = tile.size;
        return nullptr;
    }
    std::unique_ptr<IBoardFrame> makeBoardFrame(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IGridBacking> makeGridBacking(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IParticles> makeParticles(const BoardLayers&) override { return nullptr; }
    std::unique_ptr<IBoardOverlays> makeBoardOverlays(const BoardLayers&, bool silhouette) override {
        withSilhouette = silhouette;
        return nullptr;
    }
    int mamaSize = 0;
    bool withSilhouette = false;
};

// Runs one board from set-up to destruction with counting pictures: making, the intro, two drags,
// the vertical slide, the level end and the removal from the stage.
TEST(PicturesTest, TheBoardMakesAndDrivesPicturesOnTheDisplayTree) {
    EngineWorld w(
        "<MaxTileSize>1</MaxTileSize><GridLayout>1oo\noo2\n|2o\no1o</GridLayout>"
        "<_gGlassSpaces>s..\n...</_gGlassSpaces>"
        "<SpecificTiles><Tile col=\"2\" row=\"3\" color=\"3\" numToxins=\"2\"/></SpecificTiles>");
    auto art = std::make_shared<LoggingArt>();
    puzzle::engine::board::BoardServices services{w.dm, w.data.bus, w.data.tweens, w.data.locator().gameServices(),
                                                  art,  &w.host};
    // The world's own board is taken down before another is built on the same services, so the two
    // never run side by side.
    w.board->destroy();
    // A fixed seed makes the board's random choices the same on every run.
    core::common::util::RandomSeed::seed(1);
    w.board = std::make_shared<Board>(services);
    // initialize returns a refusal when the level cannot be played, so an empty result means
    // success.
    ASSERT_FALSE(w.board->initialize(w.dm->currentLevelData()));
    auto stage = std::make_shared<platform::display::Stage>(480, 762);
    // Gives the board a parent, which the check after destroy() needs to show that it was taken
    // off the stage.
    stage->addChild(w.board);
    const auto& layers = w.board->layers();
    EXPECT_EQ(layers.tileLayer->parent(), w.board.get());
    // The layers sit at the grid's offset inside the board, so pieces are drawn relative to the
    // grid and not to the board's corner.
    EXPECT_EQ(layers.tileLayer->x, w.board->gridProperties().gridX);
    EXPECT_EQ(layers.glassLayer->y, w.board->gridProperties().gridY);
    EXPECT_EQ(layers.depthLayers[8]->parent(), layers.tileLayer.get());
    EXPECT_EQ(art->log.calls["makeTilePicture"], static_cast<int>(w.board->tiles().size()));
    // One tile with numToxins 2 asks for two toxin pictures; the single s in the glass layout asks
    // for one glass picture.
    EXPECT_EQ(art->log.calls["makeToxinPicture"], 2);
    EXPECT_EQ(art->log.calls["makeGlassPicture"], 1);
    // The vertical tile standing on rows 2 and 3 is drawn in the layer of row 3.
    EXPECT_NE(std::find(art->log.layers.begin(), art->log.layers.end(), 3), art->log.layers.end());
    w.start();
    EXPECT_EQ(art->log.calls["animateInInitialBoard"], static_cast<int>(w.board->tiles().size()));
    // Two drags with their steps, releases and cascades.
    w.dragFinger(2, 1, 0, 1, 2);
    w.release();
    // Lets the first cascade finish, since the second drag needs a board at rest.
    w.settle();
    w.dragFinger(1, 3, -1, 0);
    w.release();
    w.advance(0.3);
    // Lower bounds only: the exact numbers depend on the steps and merges along the way.
    EXPECT_GE(art->log.calls["onStartDraggingMe"], 2);
    EXPECT_GE(art->log.calls["onStopDraggingMe"], 2);
    EXPECT_GE(art->log.calls["easeToNewLocation"], 1);
    w.settle();
    w.board->tweenBoardToPositionY(500, 0.7, 0.1);
    // 0.85 s is past 0.7 + 0.1 = 0.8 s, so the slide has ended and the layers stand exactly at
    // 500.
    w.data.tweens->advanceTime(0.85);
    EXPECT_DOUBLE_EQ(layers.tileLayer->y, 500);
    EXPECT_DOUBLE_EQ(layers.glassLayer->y, 500);
    EXPECT_DOUBLE_EQ(layers.particleLayer->y, 0) << "the particles stay at the board's origin";
    w.board->onGameEnd();
    // Every tile still on the board is told to go exactly once; earlier merges must not add to the
    // count.
    EXPECT_EQ(art->log.calls["disappear"], static_cast<int>(w.board->tiles().size()));
    w.board->destroy();
    EXPECT_EQ(w.board->parent(), nullptr);
    EXPECT_TRUE(art->withSilhouette);  // stage 1, never played yet
}

// The layout has three open cells, (1,0), (0,1) and (0,5). The specific tiles enter the list as
// (1,0), (0,5), (0,1), so going by list order would give a different result from going by column
// and row.
TEST(PicturesTest, AtTheLevelEndTheTilesGoColumnByColumnTopDownPointZeroTwoSecondsApart) {
    // The specific tiles come first in the board's list, in another order than the level end's.
    EngineWorld w(
        "<GridLayout>#o\no#\n##\n##\n##\no#</GridLayout><SpecificTiles><Tile col=\"1\" row=\"0\" color=\"1\"/>"
        "<Tile col=\"0\" row=\"5\" color=\"2\"/><Tile col=\"0\" row=\"1\" color=\"3\"/></SpecificTiles>");
    auto art = std::make_shared<LoggingArt>();
    puzzle::engine::board::BoardServices services{w.dm, w.data.bus, w.data.tweens, w.data.locator().gameServices(),
                                                  art,  &w.host};
    w.board->destroy();
    w.board = std::make_shared<Board>(services);
    ASSERT_FALSE(w.board->initialize(w.dm->currentLevelData()));
    // Confirms that the list really starts in column 1; without that the order check below would
    // prove nothing.
    ASSERT_EQ(w.board->tiles().front()->col(), 1);
    w.start();
    w.board->onGameEnd();
    const auto& gone = art->log.disappears;
    // Guards the indexing of the three entries.
    ASSERT_EQ(gone.size(), 3U);
    const std::vector<std::string> order{gone[0].first, gone[1].first, gone[2].first};
    EXPECT_EQ(order, (std::vector<std::string>{"0,1", "0,5", "1,0"}));
    // The first tile waits 0.3 s and each further one 0.02 s more: 0.3, 0.32, 0.34. The step
    // counts tiles, not cells, so the three closed rows between (0,1) and (0,5) add no delay.
    EXPECT_NEAR(gone[0].second, 0.3, 1e-12);
    EXPECT_NEAR(gone[1].second, 0.32, 1e-12);
    EXPECT_NEAR(gone[2].second, 0.34, 1e-12);
}

// One column of ten rows is a layout the board refuses, and the refusal must reach the player as a
// request to open the level select panel.
TEST(PicturesTest, ARefusedLevelSendsThePlayerBackToLevelSelect) {
    EngineWorld w("<GridLayout>1\n2\n1\n2\n1\n2\n1\n2\n1\n2</GridLayout>");
    int opened = 0;
    // Listening starts before build, because the request is sent while the board is being set up.
    w.data.bus->addDisplayEventListener(
        puzzle::events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL,
        core::eventbus::IVelEventBus::DisplayCallback([&](platform::display::Event&) { ++opened; }));
    w.build(1);
    EXPECT_TRUE(w.refusal);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace engine_test

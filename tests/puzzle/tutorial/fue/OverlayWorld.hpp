// The tutorial overlay on a game panel over the panel world's fakes: a board that holds real tiles, forces the tile
// on the overlay's move, records the tutorial operations and lets the test play a drag; a HUD that records the
// score hiding and the moves lift; the manual clock, the recording analytics and atlas regions without pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TouchEvent.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/tutorial/fue/CalloutArrow.hpp"
#include "puzzle/tutorial/fue/FUESweetMove.hpp"
#include "puzzle/tutorial/fue/FUEUI.hpp"
#include "support/FakeTexture.hpp"
#include "support/PanelWorld.hpp"

namespace overlay_test {

using puzzle::engine::pieces::Tile;
using puzzle::tutorial::fue::FUEUI;

/// Holds tiles by cell; the forced tile, the dragged tile and the swaps of the drag are the test's to set, as the
/// real board would set them.
class TileBoard : public gamepanel_test::FakeBoard {
public:
    explicit TileBoard(gamepanel_test::Log& log) : FakeBoard(log), log_(log) {
        grid.gridX = 27;
        grid.gridY = 203;
        grid.unitSize = 68;
        grid.cols = 6;
        grid.rows = 7;
    }

    std::vector<std::unique_ptr<Tile>> tiles;
    const Tile* forced = nullptr;
    const Tile* dragging = nullptr;
    std::int32_t movesMade = 0;
    std::shared_ptr<platform::display::Sprite> tiles_ = std::make_shared<platform::display::Sprite>();
    std::vector<std::string> calls;

    /// A tile with its top-left at (col, row); size in cells as the board counts it (2x2 = 3).
    Tile& addTile(int col, int row, int color = 2, int size = 1, bool isVertical = false) {
        auto tile = std::make_unique<Tile>();
        tile->initialize(grid, col, row, color, size, isVertical, false, std::nullopt, true, 0);
        tiles.push_back(std::move(tile));
        return *tiles.back();
    }
    [[nodiscard]] Tile* tileAt(int col, int row) const {
        for (const auto& tile : tiles)
            for (const auto& rel : tile->relativeSpacesOccupied())
                if (tile->col() + rel.col == col && tile->row() + rel.row == row) return tile.get();
        return nullptr;
    }

    [[nodiscard]] double gridX() const override { return grid.gridX; }
    [[nodiscard]] double gridY() const override { return grid.gridY; }
    [[nodiscard]] double unitSize() const override { return grid.unitSize; }
    [[nodiscard]] const Tile* fueTileForcedToDrag() const override { return forced; }
    [[nodiscard]] const Tile* tileDragging() const override { return dragging; }
    [[nodiscard]] std::int32_t movesMadeThisTileDrag() const override { return movesMade; }
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> tileLayer() const override { return tiles_; }

    void FUELogic_forceSweetMoveTileToDrag() override {
        const auto* move = panel != nullptr && panel->fueUI() ? panel->fueUI()->currentSweetMove() : nullptr;
        forced = move != nullptr ? tileAt(move->tileLoc[0], move->tileLoc[1]) : nullptr;
        calls.push_back("force");
    }
    void FUE_calloutSweetMoveTiles(bool border, bool lift, bool other) override {
        calls.push_back(std::string("callout ") + (border ? "b" : "-") + (lift ? "l" : "-") + (other ? "o" : "-"));
    }
    void FUE_returnAllTilesToTheirDepthLayer() override { calls.push_back("returnAll"); }
    void FUE_removeAllTileCalloutBorders() override { calls.push_back("removeBorders"); }
    void FUE_removeAllTileCalloutHighlights() override { calls.push_back("removeHighlights"); }

    /// The calls since the last take.
    std::vector<std::string> take() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }

private:
    gamepanel_test::Log& log_;
};

class OverlayHUD : public gamepanel_test::FakeGameUI {
public:
    explicit OverlayHUD(gamepanel_test::Log& log) : FakeGameUI(log) {}
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    bool scoreHidden = false;
    /// Where the moves display was last put.
    platform::display::Sprite* movesIn = nullptr;

    [[nodiscard]] std::shared_ptr<platform::display::Sprite> hudLayer() const override { return layer; }
    void addMovesLayerToSprite(const std::shared_ptr<platform::display::Sprite>& sprite) override {
        movesIn = sprite.get();
    }
    void hideScoreUI() override { scoreHidden = true; }
};

class OverlayWorld {
public:
    /// With `art`, every region the overlay draws exists (no pixels); without, none does.
    explicit OverlayWorld(bool art = true) {
        if (art) {
            auto& regions = world.data.textures->regions;
            regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
            regions["whiteCircle64"] = display_test::FakeTexture::make(64, 64);
            regions["pathFollowerIcon"] = display_test::FakeTexture::make(40, 40);
            regions["tileCalloutBorder_1x2"] = display_test::FakeTexture::make(100, 180);
            regions["tileCalloutBorder_2x2"] = display_test::FakeTexture::make(180, 180);
            regions["calloutArrow"] = display_test::FakeTexture::make(90, 120);
        }
        for (const char* key :
             {"level2fue_caterpillarNewlyHatched", "level2fue_oneMoveMakePinkGiant",
              "level2fue_efficientlyCreateOrangeGiant", "level2fue_finallyCreateAnotherPinkGiant",
              "level2fue_mergeThePinksInOneMove", "level2fue_prevailTriumphPossibilites", "level3fue_thePlayerSlows",
              "level3fue_giantsNoLongerSplit", "level3fue_beginsWithGiant", "level3fue_thenSecondGiant",
              "level3fue_withMountingConfidence", "level3fue_impressedByMammoths", "level3fue_proceedsToFormMammoth",
              "level3fue_pinkOne", "level3fue_giantIsForceOfPower", "level3fue_boldlyMovesGiant",
              "level3fue_eagerToPracticeGiants", "level1fue_keepEyeOnMoves"})
            world.data.texts->texts[key] = std::string("text of ") + key;
        world.board = board;
    }
    ~OverlayWorld() {
        if (world.panel) world.panel->destroy();
        world.panel.reset();
    }
    OverlayWorld(const OverlayWorld&) = delete;
    OverlayWorld& operator=(const OverlayWorld&) = delete;

    /// Opens a tutorial level carrying `fueLevelID` (-1: none) with the real overlay.
    FUEUI& open(std::int32_t fueLevelID, std::string_view type = "Tutorial", std::int32_t index = 1) {
        auto& dm = world.dm();
        dm.setCurrentLevelData(type, index);
        dm.setFueLevelID(fueLevelID);
        puzzle::engine::panel::GamePanelParts parts;
        parts.board = [this](const auto&) { return board; };
        parts.gameUI = [this] { return hud; };
        parts.fueUI = [this] {
            overlay = std::make_shared<FUEUI>(world.data.locator());
            return overlay;
        };
        parts.messagingHandler = [this](core::IApplicationContext*) { return world.script; };
        world.panel =
            std::make_shared<gamepanel_test::GamePanel>(world.data.context.get(), parts, world.data.locator());
        world.panel->initialize("GamePanel", {}, 480, 762);
        return *overlay;
    }

    /// A touch-down and up anywhere, through the panel's input gate.
    void tap() {
        world.panel->onInputDown(240, 700);
        world.panel->onInputUp(240, 700);
    }
    /// Moves the clock on, in 10 ms frames (the panel's 30 ms tick included).
    void run(double ms) { world.run(ms); }
    /// Waits out the tap lock of a line, then taps.
    void tapAfterLine() {
        run(900);
        tap();
    }
    /// A finished move as the board reports it: the counts, then the panel's hook.
    void finishMove(int mamaMatches = -1) {
        auto& dm = world.dm();
        dm.setNumMovesMade(dm.numMovesMade() + 1);
        if (mamaMatches >= 0) dm.setMamaMatchesMade(mamaMatches);
        world.panel->onMergingSequenceFinish(true);
    }

    /// The "FUE_" page views so far.
    [[nodiscard]] std::vector<std::string> pageViews() const {
        std::vector<std::string> out;
        for (const auto& name : world.analytics->names("page"))
            if (name.rfind("FUE_", 0) == 0) out.push_back(name);
        return out;
    }
    /// The data of every "fueNextButtonClicked" as (section, step).
    [[nodiscard]] std::vector<std::pair<int, int>> nextClicks() const { return clicks; }

    /// Starts listening to the overlay's "fueNextButtonClicked".
    void listen() {
        clickListener = overlay->subscribe(FUEUI::FUE_NEXT_BUTTON_CLICKED, [this](platform::display::Event& e) {
            if (const auto* d = e.dataAs<puzzle::events::FueNextButtonData>())
                clicks.emplace_back(d->currentFUESection, d->currentFUEStep);
        });
    }

    [[nodiscard]] int sounds(std::string_view name) const {
        int n = 0;
        for (const auto& play : world.data.sounds->plays) n += play.name == name ? 1 : 0;
        return n;
    }

    gamepanel_test::PanelWorld world;
    std::shared_ptr<TileBoard> board = std::make_shared<TileBoard>(world.log);
    std::shared_ptr<OverlayHUD> hud = std::make_shared<OverlayHUD>(world.log);
    std::shared_ptr<FUEUI> overlay;
    std::vector<std::pair<int, int>> clicks;
    platform::events::Subscription clickListener;
};

}  // namespace overlay_test

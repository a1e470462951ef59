// The tutorial script as the game panel and the board use it; its commands and lift requests go out as events
// on itself.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/EventDispatcher.hpp"

namespace puzzle::engine::pieces {
class Tile;
}

namespace puzzle::engine::panel {

/// Owns its view, which it puts on the layer given to initialize().
class IZorbelMessagingHandler : public platform::display::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "puzzle.engine.panel::IZorbelMessagingHandler";
    static constexpr std::string_view FINISH_TUTORIAL_LEVEL = "finishTutorialLevel";
    // Lift requests.
    static constexpr std::string_view LIFT_BOARD = "board";
    static constexpr std::string_view LIFT_COLORED_TILES = "coloredTiles";
    static constexpr std::string_view LIFT_MOVES_UI = "movesui";
    static constexpr std::string_view LIFT_SCORE_UI = "scoreui";

    /// Taps come from `touchLayer`, the view joins `parentLayer` (both borrowed from the panel).
    virtual void initialize(const std::shared_ptr<platform::display::Sprite>& touchLayer,
                            const std::shared_ptr<platform::display::Sprite>& parentLayer,
                            std::string_view fontName) = 0;
    virtual void onGamePanelOpened() = 0;
    virtual void update(double elapsedSeconds, std::string_view gameState) = 0;
    virtual void onMergingSequenceFinish(bool didAnyTilesMerge) = 0;
    virtual void onUndoLastMove() = 0;
    /// False while a step waits for a tap.
    [[nodiscard]] virtual bool isBoardInputAllowed() const = 0;
    /// While true, the board takes back a released drag when calculateNumUnmovedRelevantTiles() of its tiles is
    /// above 0.
    [[nodiscard]] virtual bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const = 0;
    /// Of the given tiles (borrowed for the call), those carrying the moved marker less those moved in this drag.
    [[nodiscard]] virtual int calculateNumUnmovedRelevantTiles(const std::vector<pieces::Tile*>& tiles) const = 0;
    /// True when it starts the offer's tutorial (which then asks for the banner itself).
    virtual bool showOutOfMovesPopupFUE() = 0;
    /// Lifts the objects above the script's scrim; untouchable unless `touchable`.
    virtual void addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>& objects,
                                   bool touchable) = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::panel

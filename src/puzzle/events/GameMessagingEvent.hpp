// The tutorial protocol: the board's notices on the bus and the tutorial script's commands to the board, with the
// data records of the types that carry data. A type without a record carries no data.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Event.hpp"

namespace puzzle::events {

/// One tile of "onUpdateNumUnmovedRelevantTiles", as the tutorial counts it.
struct UnmovedTile {
    int col = 0;
    int row = 0;
    /// The tile carries the tutorial's moved marker.
    bool hasBeenMovedIconExists = false;
    /// A step of the current drag moved the tile.
    bool hasBeenMoved = false;
};

/// "onUpdateNumUnmovedRelevantTiles": every tile of the board, in the board's order.
struct UnmovedRelevantTilesData {
    std::vector<UnmovedTile> tiles;
};

/// "onMergingSequenceFinish".
struct MergingSequenceFinishData {
    bool didAnyTilesMerge = false;
};

/// "forceTileDrag": with nullifyForcedTile the forced tile goes; else the fields pick it (absent or -1: any).
struct ForceTileDragData {
    bool nullifyForcedTile = false;
    std::optional<int> col;
    std::optional<int> row;
    std::optional<int> color;
    std::optional<int> size;
};

/// "pointArrowAtDraggableTile", which may also come without data.
struct PointArrowData {
    std::optional<double> xOffset;
    std::optional<double> yOffset;
};

/// "replaceBoardWithSpecificLayout", which may also come without data; the board does not read the name.
struct SpecificLayoutData {
    std::string layoutName;
};

/// Data comes before the bubbles flag.
class GameMessagingEvent : public platform::display::Event {
public:
    // Board notices on the bus.
    static constexpr std::string_view ON_SET_TILE_DRAGGING = "onSetTileDragging";
    static constexpr std::string_view ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES = "onUpdateNumUnmovedRelevantTiles";
    static constexpr std::string_view ON_RELEASE_TILE_DRAGGING = "onReleaseTileDragging";
    static constexpr std::string_view ON_MERGING_SEQUENCE_FINISH = "onMergingSequenceFinish";
    static constexpr std::string_view ON_MAMA_MATCH = "onMamaMatch";
    static constexpr std::string_view GOAL_CRITERIA_UPDATED = "goalCriteriaUpdated";

    // Tutorial commands, sent on the script itself.
    static constexpr std::string_view ADD_VERY_FIRST_TWO_TILES = "addVeryFirstTwoTiles";
    static constexpr std::string_view FORCE_TILE_DRAG = "forceTileDrag";
    static constexpr std::string_view POINT_ARROW_AT_DRAGGABLE_TILE = "pointArrowAtDraggableTile";
    static constexpr std::string_view POPULATE_BOARD_WITH_THREE1X1S = "populateBoardWithThree1x1s";
    static constexpr std::string_view POPULATE_BOARD_WITH_MOSTLY1X1S = "populateBoardWithMostly1x1s";
    static constexpr std::string_view REPLACE_BOARD_WITH_SPECIFIC_LAYOUT = "replaceBoardWithSpecificLayout";
    static constexpr std::string_view ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES =
        "addHasBeenMovedIconsToAllColoredTiles";
    static constexpr std::string_view REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES =
        "removeHasBeenMovedIconsFromAllTiles";
    static constexpr std::string_view REMOVE_TILE_HIGHLIGHTS = "removeTileHighlights";
    static constexpr std::string_view ADD_FIRST_TWO_TILES_WITH_SCORE = "addFirstTwoTilesWithScore";
    static constexpr std::string_view ADD1X1_TILES_IF_NECESSARY = "add1x1TilesIfNecessary";
    static constexpr std::string_view ADD_RANDOM_VALUE_SIZE1_TILES = "addRandomValueSize1Tiles";
    static constexpr std::string_view FINISH_TUTORIAL_LEVEL = "finishTutorialLevel";

    // Types of the level-select tutorial, which never starts a sequence.
    static constexpr std::string_view LEVEL_SELECTED = "levelSelected";
    static constexpr std::string_view LEVEL_SELECT_GO_TO_PAGE = "levelSelectGoToPage";
    static constexpr std::string_view LEVEL_SELECT_CURRENT_PAGE_FINISH_TWEENING =
        "levelSelectCurrentPageFinishTweening";
    static constexpr std::string_view GENDER_PRONOUN_SELECTED = "genderPronounSelected";

    explicit GameMessagingEvent(std::string_view type, std::any data = {}, bool bubbles = false)
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace puzzle::events

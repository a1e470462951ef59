// The per-level tutorial overlay: on a level with a tutorial id it runs that id's short script of narrator lines
// under a game scrim, scripted moves with a drawn path, a follower, a future-tile border and a callout arrow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "puzzle/engine/panel/IFUEUI.hpp"

namespace core::localization {
class ILocalizationManager;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class Narrator;
}
namespace services::analytics {
class IAnalyticManager;
}

namespace puzzle::tutorial::fue {

class CalloutArrow;
class FUESweetMove;

/// Owns every piece it builds (scrim, narrator, arrow, path, follower, border) until destroy(); borrows the panel
/// and the board from initialize() until destroy(), after which nothing of it runs and every call does nothing.
/// Shares the services it takes from the locator at construction.
class FUEUI : public engine::panel::IFUEUI {
public:
    // Tutorial ids, as a level's FUELevelID element gives them.
    static constexpr std::int32_t LEVEL_LEVEL_1 = 1;
    static constexpr std::int32_t LEVEL_LEVEL_2 = 2;
    static constexpr std::int32_t LEVEL_MOVES_CALLOUT = 3;
    static constexpr std::int32_t LEVEL_INTRO_TO_UNDO_BUTTON = 4;
    static constexpr std::int32_t LEVEL_INTRO_TO_MAMA_MATCH = 5;
    static constexpr std::int32_t LEVEL_MINI_MAMA_ADVICE = 6;

    /// Seconds a narrator line shows before a tap may dismiss it.
    static constexpr double MIN_TIME_TAP_THROUGH_DIALOGUE = 0.8;
    /// Id 6: the idle seconds after which the hint shows, and the hint itself (not a text key).
    static constexpr double MINI_MAMA_ADVICE_IDLE_SECONDS = 20;
    static constexpr std::string_view MINI_MAMA_ADVICE =
        "Stumped? You can always make a Mini Mama to open up options. :)";

    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr std::string_view SCRIM_TEXTURE = "whiteSquare32";
    static constexpr std::string_view BAR_TEXTURE = "whiteSquare32";
    static constexpr std::string_view DOT_TEXTURE = "whiteCircle64";
    static constexpr std::string_view FOLLOWER_TEXTURE = "pathFollowerIcon";
    static constexpr std::string_view BORDER_1X2_TEXTURE = "tileCalloutBorder_1x2";
    static constexpr std::string_view BORDER_2X2_TEXTURE = "tileCalloutBorder_2x2";
    /// The future-tile border's tints: in the right spot, and otherwise.
    static constexpr std::uint32_t GREEN = 0x30DB00;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;

    explicit FUEUI(const locator::CommonManagers& managers);
    ~FUEUI() override;

    void initialize(engine::panel::GamePanel& panel, engine::panel::IPlayBoard& board) override;
    void onStartNewGame() override;
    void update(double elapsedSeconds) override;
    [[nodiscard]] bool isGameplayAllowed() const override;
    void onInputDown(double x, double y) override;
    void onInputUp(double x, double y) override;
    void onMergingSequenceFinish() override;
    void onUndoLastMove() override;
    void onMamaMatch() override;
    void onSetTileDragging() override;
    void destroy() override;

    void onReleaseTileDragging() override;
    void onReleaseForcedTileDraggingInCorrectPlace() override;
    void onForcedTileMoved(bool isForcedTileInRightSpot) override;
    void redrawForcedTileDragPath() override;
    void removeForcedTileDragPath() override;
    [[nodiscard]] const engine::board::SweetMove* currentSweetMove() const override;
    [[nodiscard]] int currentFUESection() const override;
    void showCalloutArrowAtTile(const engine::pieces::Tile* tile) override;
    void offsetCalloutArrow(int xOffset, int yOffset, double rotation) override;

    /// The scrim shows and fades from its alpha to `scrimAlpha` in 0.4 s.
    void showGameScrim(double scrimAlpha = 0.6);
    /// The scrim fades out in 0.3 s and turns invisible only then; lifted tiles go back to the board at once.
    void hideGameScrim();

    /// The record of the move in progress; null: none.
    [[nodiscard]] const FUESweetMove* currentFUESweetMove() const;
    [[nodiscard]] std::int32_t currentFUEStep() const;
    /// Null before initialize() and after destroy().
    [[nodiscard]] const std::shared_ptr<CalloutArrow>& calloutArrow() const;

    // The pieces, for looking at; null when not made (or after destroy()).
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& gameScrim() const { return gameScrim_; }
    [[nodiscard]] const std::shared_ptr<widgets::Narrator>& narrator() const { return narrator_; }
    /// The drawn path: its outlines, then its bars, then the dot, as three children.
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& forcedTileDragPath() const {
        return forcedTileDragPath_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& dragPathFollower() const {
        return dragPathFollower_;
    }
    [[nodiscard]] std::int32_t dragPathFollowerProgress() const { return dragPathFollowerProgress_; }
    [[nodiscard]] const std::shared_ptr<platform::display::DisplayObject>& futureTileBorder() const {
        return futureTileBorder_;
    }
    /// The border's tint, GREEN or WHITE (kept also when its picture is missing).
    [[nodiscard]] std::uint32_t futureTileBorderColor() const { return futureTileBorderColor_; }
    [[nodiscard]] bool isNarratorVisible() const;

private:
    void onTapLevel2();
    void onTapMovesCallout();
    void onTapIntroToMamaMatch();
    void showNarratorSpeechAt(double x, double y, const std::string& text, bool doShowGameScrim = true,
                              double delay = 0, double fontSize = 28, double targetWidth = 0, double targetHeight = 0,
                              bool showClickInstructions = true);
    void hideNarrator();
    void hideNarratorBody();
    /// Tiles lifted above the scrim go back onto the board's tile layer, last first.
    void returnLiftedTiles();
    void beginSweetMove(const FUESweetMove& move);
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> makeBar(double fromX, double fromY, double stepX,
                                                                            double stepY, double thickness,
                                                                            std::uint32_t color);
    void resetDragPathFollower();
    void tweenDragPathFollowerToNextNode();
    void addFutureTileBorder();
    void hideFutureTileBorder();
    void removeFutureTileBorder();
    void setFutureTileBorderColor(std::uint32_t color);
    void hideScoreDisplay();
    void logAnalytics(int stageNum, int stepNum, std::string_view stepName);
    [[nodiscard]] std::string text(std::string_view key, bool doSubstitutions = false) const;
    [[nodiscard]] std::int32_t fueLevelID() const;
    [[nodiscard]] bool isFUELevel() const;
    [[nodiscard]] double midY() const;
    void stopTweensOf(const platform::display::DisplayObject* target);

    const locator::CommonManagers* managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<services::analytics::IAnalyticManager> analytics_;
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<core::localization::ILocalizationManager> localization_;
    engine::panel::GamePanel* panel_ = nullptr;
    engine::panel::IPlayBoard* board_ = nullptr;
    double contentWidth_ = 480;
    double contentHeight_ = 762;

    std::int32_t currentFUEStep_ = 0;
    std::int32_t currentFUESection_ = 0;
    /// One of the shared moves, or null.
    const FUESweetMove* currentSweetMove_ = nullptr;
    double timeSinceLastNewDialogue_ = 0;
    double timeSinceMadeAMove_ = 0;
    bool didShowMiniMamaAdvice_ = false;
    std::int32_t dragPathFollowerProgress_ = 0;

    std::shared_ptr<platform::display::DisplayObject> gameScrim_;
    std::shared_ptr<widgets::Narrator> narrator_;
    std::shared_ptr<CalloutArrow> calloutArrow_;
    std::shared_ptr<platform::display::DisplayObject> futureTileBorder_;
    std::uint32_t futureTileBorderColor_ = WHITE;
    std::shared_ptr<platform::display::Sprite> forcedTileDragPath_;
    std::shared_ptr<platform::display::DisplayObject> dragPathFollower_;
    bool destroyed_ = false;
};

}  // namespace puzzle::tutorial::fue

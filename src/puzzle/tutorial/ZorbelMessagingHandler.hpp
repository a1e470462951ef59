// The game screen's tutorial script: the five lessons of the first tutorial level, the stage intros, the
// out-of-moves lesson, the sample-move hint and the two rules the board consults during the lessons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/panel/IZorbelMessagingHandler.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/tutorial/messaging/MessagingHandler.hpp"

namespace core::localization {
class ILocalizationManager;
}
namespace services::analytics {
class IAnalyticManager;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::engine::panel {
class IPlayBoard;
}
namespace puzzle::tutorial::fue {
class FUEMiniMamaUI;
class FUETilesMovedUI;
}  // namespace puzzle::tutorial::fue

namespace puzzle::tutorial {

/// One per game screen. Owns its view and the two widgets it shows (on the view) until destroy(); shares the
/// locator's services. Board commands, lift requests, "finishTutorialLevel" and "sequenceComplete" go out on its
/// IZorbelMessagingHandler face. Reads the board of the game panel that holds its touch layer. After destroy()
/// none of its delayed calls, tweens or listeners runs.
class ZorbelMessagingHandler : public messaging::MessagingHandler, public engine::panel::IZorbelMessagingHandler {
public:
    static constexpr std::string_view SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE = "seqTutorialLevel1_FirstMerge";
    static constexpr std::string_view SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1 = "seqTutorialLevel1_MoveAllTiles1";
    static constexpr std::string_view SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2 = "seqTutorialLevel1_MoveAllTiles2";
    static constexpr std::string_view SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE = "seqTutorialLevel1IntroToScore";
    static constexpr std::string_view SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS = "seqTutorialLevel1MakeGiants";
    static constexpr std::string_view SEQ_STAGE1_SCORE_INTRO = "seqStage1ScoreIntro";
    static constexpr std::string_view SEQ_STAGE1_MOVES_INTRO = "seqStage1MovesIntro";
    static constexpr std::string_view SEQ_STAGE4_SOLIVA_INTRO = "seqStage4SolivaIntro";
    static constexpr std::string_view SEQ_TUTORIAL_OUT_OF_MOVES_OFFER = "seqTutorialOutOfMovesOffer";

    static constexpr std::string_view STATE_PLAYING = "statePlaying";
    /// Idle seconds after a move before the sample-move hint fires.
    static constexpr double kSampleMoveIdleSeconds = 30;
    static constexpr std::int32_t kSampleMoveNonMergingMoves = 3;
    /// The delayed step of the score lesson.
    static constexpr double kAutoStepSeconds = 0.2;
    static constexpr double kMiniMamaMoveSeconds = 0.65;
    static constexpr std::int32_t kGiantsToMake = 5;
    /// Design-canvas centre.
    static constexpr double kCenterX = 240;
    static constexpr double kCenterY = 381;

    /// One message as the script asked the narrator for it.
    struct Message {
        std::string key;
        bool doSubstitutions = false;
        double y = 0;
        bool showHint = true;
        double fontSize = 28;
        double targetWidth = 0;
    };

    explicit ZorbelMessagingHandler(const locator::CommonManagers& managers);
    ~ZorbelMessagingHandler() override;

    // The panel's hooks.
    void initialize(const std::shared_ptr<platform::display::Sprite>& touchLayer,
                    const std::shared_ptr<platform::display::Sprite>& parentLayer, std::string_view fontName) override;
    void onGamePanelOpened() override;
    void update(double elapsedSeconds, std::string_view gameState) override;
    void onMergingSequenceFinish(bool didAnyTilesMerge) override;
    void onUndoLastMove() override;
    [[nodiscard]] bool isBoardInputAllowed() const override;
    bool showOutOfMovesPopupFUE() override;
    void addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>& objects,
                           bool touchable) override;
    void destroy() override;

    // The board's rules.
    [[nodiscard]] bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const override {
        return doUndoMoveIfNotAllColoredTilesHaveBeenTouched_;
    }
    [[nodiscard]] int calculateNumUnmovedRelevantTiles(const std::vector<engine::pieces::Tile*>& tiles) const override;
    /// The same count over the records of "onUpdateNumUnmovedRelevantTiles".
    [[nodiscard]] static int calculateNumUnmovedRelevantTiles(const std::vector<events::UnmovedTile>& tiles);

    // Read by tests.
    [[nodiscard]] bool canShowSampleMovePopup() const { return canShowSampleMovePopup_; }
    [[nodiscard]] std::int32_t numConsecutiveNonMergingMoves() const { return numConsecutiveNonMergingMoves_; }
    [[nodiscard]] std::int32_t numTimesReleasedTileDraggingThisStep() const {
        return numTimesReleasedTileDraggingThisStep_;
    }
    /// Every message shown on this level, oldest first.
    [[nodiscard]] const std::vector<Message>& messages() const { return messages_; }
    [[nodiscard]] const std::shared_ptr<fue::FUEMiniMamaUI>& miniMamaUI() const { return miniMamaUI_; }
    [[nodiscard]] const std::shared_ptr<fue::FUETilesMovedUI>& tilesMovedUI() const { return tilesMovedUI_; }
    /// The commands' dispatcher (the face the board and the panel listen on).
    [[nodiscard]] engine::panel::IZorbelMessagingHandler& commands() { return *this; }

protected:
    void stepToNextMessage() override;
    [[nodiscard]] platform::display::EventDispatcher& notices() override { return commands(); }

private:
    void stepFirstMerge(std::int32_t step);
    void stepMoveAllTiles1(std::int32_t step);
    void stepMoveAllTiles2(std::int32_t step);
    void stepIntroToScore(std::int32_t step);
    void stepMakeGiants(std::int32_t step);
    void stepStage1ScoreIntro(std::int32_t step);
    void stepStage1MovesIntro(std::int32_t step);
    void stepStage4SolivaIntro(std::int32_t step);
    void stepOutOfMovesOffer(std::int32_t step);

    void onFirstMergeFinished(platform::display::Event& event);
    /// Branch B of the two lessons in moving every marked tile; `second` picks the second lesson.
    void listenForPushThrough(bool second);
    void onPushThroughReleased(bool second);
    void onScoreLessonFinished(platform::display::Event& event);
    void onGiantMade(platform::display::Event& event);

    void showSampleMovePopup();
    /// A text of the given key, centred at x 240.
    void say(std::string_view key, bool doSubstitutions, double y, bool showHint, double fontSize = 28,
             double targetWidth = 0);
    void pageView(int stage, int step, std::string_view name);
    void send(std::string_view command, std::any data = {});
    void lift(std::string_view request);
    void forceTileDrag(events::ForceTileDragData fields);
    void addTilesMovedUI();
    void removeTilesMovedUI();
    void addMiniMamaUI();
    void moveMiniMamaUI();

    /// Whether the running sequence and step are these.
    [[nodiscard]] bool at(std::string_view sequence, std::int32_t step) const;
    [[nodiscard]] const engine::panel::IPlayBoard* board() const;
    /// Halfway between the canvas top and the grid's top edge.
    [[nodiscard]] double aboveTheGrid() const;
    [[nodiscard]] bool isStage(std::int32_t index) const;

    const locator::CommonManagers* managers_ = nullptr;
    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<core::localization::ILocalizationManager> localization_;
    std::shared_ptr<fue::FUEMiniMamaUI> miniMamaUI_;
    std::shared_ptr<fue::FUETilesMovedUI> tilesMovedUI_;
    std::weak_ptr<platform::display::Sprite> touchLayer_;
    std::vector<Message> messages_;

    bool canShowSampleMovePopup_ = false;
    bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched_ = false;
    double timeSinceMadeAMove_ = 0;
    std::int32_t numConsecutiveNonMergingMoves_ = 0;
    std::int32_t numTimesReleasedTileDraggingThisStep_ = 0;

    platform::tween::TweenHandle autoStep_;
    platform::tween::TweenHandle miniMamaMove_;
    bool destroyed_ = false;
};

}  // namespace puzzle::tutorial

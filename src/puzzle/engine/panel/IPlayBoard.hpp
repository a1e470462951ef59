// The board as the game panel drives it: set-up, intro, tick, touches, score, slides and the level end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Event.hpp"

namespace puzzle::engine::panel {

class GamePanel;
class IZorbelMessagingHandler;

/// Its view is a display object that sends "onCompleteIntroAnimation" on itself; the panel adds the view to its
/// element layer and owns the board.
class IPlayBoard {
public:
    static constexpr std::string_view ON_COMPLETE_INTRO_ANIMATION = "onCompleteIntroAnimation";

    virtual ~IPlayBoard() = default;

    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> view() const = 0;
    /// Sets the board up and has the level built; panel and script are borrowed for the board's life.
    virtual void initialize(GamePanel& panel, IZorbelMessagingHandler& script) = 0;
    virtual void onStartNewGame(bool longIntro) = 0;
    /// `now` in seconds since the start, `dt` the seconds since the previous tick.
    virtual void update(double now, double dt) = 0;
    virtual void onInputDown(double x, double y) = 0;
    virtual void onInputMove(double x, double y) = 0;
    virtual void onInputUp(double x, double y) = 0;
    /// A release that may not reach the board (the input gate is closed): a drag still open is taken back.
    virtual void cancelDrag() = 0;
    [[nodiscard]] virtual core::common::BigInt processScoreBasedOnTiles() = 0;
    virtual void tweenBoardToPositionY(double y, double duration, double delay) = 0;
    virtual void onGameEnd() = 0;
    virtual void onFUENextButtonClicked(platform::display::Event& event) = 0;
    [[nodiscard]] virtual std::vector<std::shared_ptr<platform::display::DisplayObject>> getAllColoredTilesAsAnArray()
        const = 0;
    // The grid in element-layer units.
    [[nodiscard]] virtual double gridX() const = 0;
    [[nodiscard]] virtual double gridY() const = 0;
    [[nodiscard]] virtual double gridWidthWithMargins() const = 0;
    [[nodiscard]] virtual double gridHeight() const = 0;
    [[nodiscard]] virtual std::int32_t gridCols() const = 0;
    [[nodiscard]] virtual std::int32_t gridRows() const = 0;
    [[nodiscard]] virtual double unitSize() const = 0;
    /// Releases what the board holds and cancels its pending steps; nothing of it runs afterwards.
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::panel

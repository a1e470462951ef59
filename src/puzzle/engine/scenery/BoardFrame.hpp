// The double frame of thin lines that draws itself around the grid when a level starts and shrinks away at
// its end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/scenery/GridGeometry.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::scenery {

/// A sprite, a child of the board, which moves it vertically when the board slides. Owns its lines, its tweens
/// and its delayed steps: once disappear() or dispose() has run, or the frame is gone, none of them fires.
class BoardFrame : public platform::display::Sprite {
public:
    static constexpr int kLinesPerFrame = 8;
    static constexpr double ORBIT_DISTANCE = 20;
    static constexpr double INNER_ORBIT_RATIO = 0.7;
    static constexpr double INNER_BEVEL_RATIO = 0.9;
    static constexpr double LINE_THICKNESS = 1.1;
    static constexpr double kBevel = 20;
    static constexpr double kFirstStepDelay = 0.5;
    static constexpr double kSecondStepDelay = 2;
    static constexpr double kStagger = 0.03;
    static constexpr double kLineSeconds = 1;
    static constexpr double kOuterShrinkDelay = 0.05;

    /// Draws on `services`, which it shares.
    explicit BoardFrame(std::shared_ptr<locator::GameServices> services);
    ~BoardFrame() override;
    BoardFrame(const BoardFrame&) = delete;
    BoardFrame& operator=(const BoardFrame&) = delete;

    /// The frame layer and the sixteen lines (inner k, then outer k, in pairs).
    void initialize();
    /// Hidden at once; draws itself around `grid` in the colour of the stage colour index after `delay`
    /// seconds.
    void onStartNewGame(double delay, const GridGeometry& grid, std::int32_t colorIndex);
    /// Shrinks every line away at once (outer ones 0.05 s later); `delay` is not waited for.
    void disappear(double delay);
    /// Cancels everything pending, then disposes.
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& frameLayer() const { return frameLayer_; }
    /// Null where the atlas lacks the line art.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& innerLine(int k) const { return inner_.at(k); }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& outerLine(int k) const { return outer_.at(k); }

private:
    void animateIn();
    void animateLinesWithBevel(double bevel, double stagger);
    void positionAndScaleLine(const std::shared_ptr<platform::display::Image>& line, int k, double delay,
                              double thickness, double orbit, double bevel);
    /// Drops the pending start and line steps and stops every line tween.
    void cancelAll();
    /// Schedules `step` on the engine under this frame's key; it runs only while the frame lives (at once
    /// without an engine).
    void later(double seconds, std::function<void(BoardFrame&)> step);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::display::Sprite> frameLayer_;
    std::array<std::shared_ptr<platform::display::Image>, kLinesPerFrame> inner_;
    std::array<std::shared_ptr<platform::display::Image>, kLinesPerFrame> outer_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
    GridGeometry grid_;
    std::int32_t colorIndex_ = 0;
};

}  // namespace puzzle::engine::scenery

/*
 * Draws two nested outlines round the grid, each made of four straight sides and four corner
 * lines, and animates them in two passes. initialize() has to run first, as it fetches the tween
 * engine and makes the lines. onStartNewGame() then hides the frame and schedules animateIn(),
 * which collapses the lines and schedules the passes: square corners first, then sides that
 * shorten while the corner lines open into bevels. Starting, drawing in, shrinking and disposing
 * each cancel pending work first. Without an engine, steps run at once and lines jump to their end
 * state.
 */
#include "puzzle/engine/scenery/BoardFrame.hpp"

#include <cmath>
#include <numbers>

#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/scenery/StageColors.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::scenery {

namespace {

using platform::display::DisplayObject;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

TweenVars lineVars(double delay) {
    TweenVars vars;
    vars.delay = delay;
    vars.ease = Ease::QuartInOut;
    return vars;
}

}  // namespace

BoardFrame::BoardFrame(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

BoardFrame::~BoardFrame() {
    cancelAll();
}

void BoardFrame::initialize() {
    // The layer doubles as the mark that setup is done, so a second call does not add another set
    // of lines.
    if (isDisposed() || frameLayer_) return;
    tweens_ = services_->tweens();
    frameLayer_ = std::make_shared<platform::display::Sprite>();
    addChild(frameLayer_);
    for (int k = 0; k < kLinesPerFrame; ++k) {
        for (auto* lines : {&inner_, &outer_}) {
            auto line = services_->image("whiteRectangle512x4", locator::GameServices::MissLine::Scenery);
            // Without the art the slot stays null, which is why the loops over the lines test each
            // one.
            if (!line) continue;
            // A centred pivot lets rotation and scaling work about the line's middle, so a side
            // grows evenly towards both corners.
            line->pivotX = line->texture()->width() / 2;
            line->pivotY = line->texture()->height() / 2;
            frameLayer_->addChild(line);
            (*lines)[static_cast<std::size_t>(k)] = std::move(line);
        }
    }
}

// The frame is passed to the step as an argument, so steps need not capture it and cannot keep it
// alive. Without an engine the step runs inside this call, before later() returns.
void BoardFrame::later(double seconds, std::function<void(BoardFrame&)> step) {
    const auto tweens = tweens_.lock();
    if (!tweens) {
        step(*this);
        return;
    }
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tweens->delayedCall(
        seconds,
        [weak, step = std::move(step)] {
            const auto self = std::static_pointer_cast<BoardFrame>(weak.lock());
            if (self && !self->isDisposed()) step(*self);
        },
        this);
}

void BoardFrame::cancelAll() {
    const auto tweens = tweens_.lock();
    if (!tweens) return;
    // Delayed calls are keyed by this frame, while tweens are keyed by the line they move, so both
    // kinds need their own cancelling.
    tweens->killDelayedCallsTo(this);
    for (const auto* lines : {&inner_, &outer_})
        for (const auto& line : *lines)
            if (line) tweens->killTweensOf(line);
}

void BoardFrame::onStartNewGame(double delay, const GridGeometry& grid, std::int32_t colorIndex) {
    if (isDisposed()) return;
    grid_ = grid;
    colorIndex_ = colorIndex;
    alpha = 0;
    // Must come before later(), or it would drop the start just scheduled. It also stops a
    // previous level's steps from drawing over the new one.
    cancelAll();
    later(delay, [](BoardFrame& self) { self.animateIn(); });
}

void BoardFrame::animateIn() {
    alpha = 1;
    if (!frameLayer_) return;
    frameLayer_->x = grid_.centerX();
    frameLayer_->y = grid_.centerY();
    cancelAll();
    const auto color = byColorIndex(puzzle::constants::Colors::LEVEL_UI, colorIndex_);
    for (const auto* lines : {&inner_, &outer_})
        for (const auto& line : *lines) {
            if (!line) continue;
            line->setTint(color);
            // Lines start collapsed so that the first pass has something to grow;
            // positionAndScaleLine() sets the thickness again at once.
            line->setScale(0);
        }
    later(kFirstStepDelay, [](BoardFrame& self) { self.animateLinesWithBevel(0, kStagger); });
    // The first pass starts at 0.5 s, its last line waits 0.45 s and runs for 1 s, so it ends at
    // 1.95 s, just before this one begins. A longer stagger or line time would make the passes
    // overlap.
    later(kSecondStepDelay, [](BoardFrame& self) { self.animateLinesWithBevel(kBevel, 0); });
}

// The delay runs on from the inner lines to the outer ones: with a stagger of 0.03 the inner lines
// start at 0 to 0.21 s and the outer ones at 0.24 to 0.45 s. A stagger of 0 moves all sixteen
// together.
void BoardFrame::animateLinesWithBevel(double bevel, double stagger) {
    double t = 0;
    const double innerOrbit = ORBIT_DISTANCE * INNER_ORBIT_RATIO;
    for (int k = 0; k < kLinesPerFrame; ++k) {
        positionAndScaleLine(inner_[static_cast<std::size_t>(k)], k, t, LINE_THICKNESS, innerOrbit,
                             INNER_BEVEL_RATIO * bevel);
        t += stagger;
    }
    for (int k = 0; k < kLinesPerFrame; ++k) {
        positionAndScaleLine(outer_[static_cast<std::size_t>(k)], k, t, LINE_THICKNESS, ORBIT_DISTANCE, bevel);
        t += stagger;
    }
}

void BoardFrame::positionAndScaleLine(const std::shared_ptr<platform::display::Image>& line, int k, double delay,
                                      double thickness, double orbit, double bevel) {
    if (!line) return;
    // Eighth turns clockwise from the top: even k are sides, odd k are corners. Rounding turns a
    // corner's 0.707 into 1, so k = 1 gives (1, 1) and is anchored at the full top right corner,
    // not on a circle.
    const double angle = k * std::numbers::pi / 4;
    const double sx = std::round(std::sin(angle));
    const double cy = std::round(std::cos(angle));
    const double anchorX = sx * (grid_.gridWidth() / 2 + orbit);
    const double anchorY = -cy * (grid_.gridHeight() / 2 + orbit);
    const double textureWidth = line->texture()->width();
    const double textureHeight = line->texture()->height();
    // Thickness is the line's own, whatever its turn.
    line->scaleY = textureHeight != 0 ? thickness / textureHeight : 0;
    line->rotation = angle;
    const auto tweens = tweens_.lock();
    if (k % 2 == 0) {
        line->x = anchorX;
        line->y = anchorY;
        const double side = (k == 2 || k == 6) ? grid_.gridHeight() : grid_.gridWidth();
        // The orbit lengthens a side at both ends and the bevel cuts both ends. For a grid 400
        // wide with orbit 20, the length is 440 with bevel 0 and 400 with bevel 20.
        const double length = side + 2 * orbit - 2 * bevel;
        const double scale = textureWidth != 0 ? length / textureWidth : 0;
        if (tweens) {
            tweens->to(line, kLineSeconds, {prop<&DisplayObject::scaleX>(scale)}, lineVars(delay));
        } else {
            line->scaleX = scale;
        }
        return;
    }
    // Corner lines have nothing to show while the corners are square; the first pass only moves
    // them into place.
    line->visible = bevel > 0;
    const double width = bevel > 0 ? bevel + 0.5 : 0;
    // Half the bevel back towards the centre on each axis is the middle of the cut corner: with
    // bevel 20 the line sits 10 in from both sides.
    const double x = anchorX - sx * bevel / 2;
    const double y = anchorY + cy * bevel / 2;
    if (!tweens) {
        line->setWidth(width);
        line->x = x;
        line->y = y;
        return;
    }
    // The width ignores the stagger and starts at once; only the move to the corner waits for its
    // turn.
    tweens->to(line, kLineSeconds, {prop<&DisplayObject::width, &DisplayObject::setWidth>(width)}, lineVars(0));
    tweens->to(line, kLineSeconds, {prop<&DisplayObject::x>(x), prop<&DisplayObject::y>(y)}, lineVars(delay));
}

void BoardFrame::disappear(double /*delay*/) {
    if (isDisposed()) return;
    // A drawing pass still pending would otherwise grow the lines again after they had shrunk.
    cancelAll();
    const auto tweens = tweens_.lock();
    for (const auto* lines : {&inner_, &outer_}) {
        const double delay = lines == &inner_ ? 0 : kOuterShrinkDelay;
        for (const auto& line : *lines) {
            if (!line) continue;
            if (tweens) {
                tweens->to(line, kLineSeconds, {prop<&DisplayObject::scaleX>(0)}, lineVars(delay));
            } else {
                line->scaleX = 0;
            }
        }
    }
}

void BoardFrame::dispose() {
    if (isDisposed()) return;
    // Has to run while the arrays still hold the lines, since their tweens are found through them.
    cancelAll();
    inner_ = {};
    outer_ = {};
    frameLayer_.reset();
    Sprite::dispose();
}

}  // namespace puzzle::engine::scenery

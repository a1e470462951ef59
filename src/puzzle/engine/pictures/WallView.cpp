/*
 * Shows a wall as a flower whose animation is picked from the hits left. A build clears the old
 * flower and body, makes new ones and sets a still pose; later hits and the board's opening play
 * moving ones, through one method that ignores a missing or disposed flower. Delayed steps must be
 * cancelled before teardown.
 */
#include "puzzle/engine/pictures/WallView.hpp"

#include "platform/skeleton/Armature.hpp"
#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

constexpr int kPetals = 5;

}  // namespace

std::string WallView::restingPose(int hitsLeft) {
    if (hitsLeft <= 0) return "close";
    if (hitsLeft >= kPetals) return "introStop";
    return "petal" + std::to_string(kPetals - hitsLeft) + "Stop";
}

// With 3 hits left two petals have fallen, so this gives "petal2", while the matching resting pose
// is "petal2Stop".
std::string WallView::hitAnimation(int hitsLeft) {
    const int fallen = kPetals - hitsLeft;
    if (fallen <= 0) return "intro";
    if (fallen >= kPetals) return "close";
    return "petal" + std::to_string(fallen);
}

void WallView::buildWall(const TileLook& look, const TileMeasures& measures, int hitsLeft) {
    if (flower_) flower_->dispose();
    flower_.reset();
    if (body_) body_->removeFromParent(true);
    body_.reset();
    TileLook wall = look;
    // The caller's look is copied and stripped of colour, value, movement and toxins; its other
    // fields, such as the footprint, reach the build unchanged.
    wall.color = 0;
    wall.colorIndex = 0;
    wall.generation = core::common::BigInt();
    wall.isMovable = false;
    wall.numToxins = 0;
    // A wall has no appear animation: it is built as at a time factor of 0.
    build(wall, measures, 0);
    play(restingPose(hitsLeft));
}

void WallView::makeTileImage() {
    const double unit = measures_.unit;
    bodyWidth_ = unit * look_.gridWidth;
    bodyHeight_ = unit * look_.gridHeight;
    depth_ = 0;
    body_ = std::make_shared<platform::display::Sprite>();
    flower_ = services_->movie("dbFrames", "tile_flower", locator::GameServices::MissLine::Pictures);
    if (flower_) {
        const auto& display = flower_->display();
        // Each axis is scaled by itself: at unit 66 a wall 2 wide and 1 high gets 1.32 across and
        // 0.66 down.
        display->scaleX = bodyWidth_ / kFlowerArtSize;
        display->scaleY = bodyHeight_ / kFlowerArtSize;
        display->touchable = false;
        body_->addChild(display);
    }
    addChild(body_);
}

void WallView::play(const std::string& animation) {
    if (flower_ && !flower_->isDisposed()) flower_->play(animation);
}

void WallView::showHit(int hitsLeft) {
    play(hitAnimation(hitsLeft));
}

void WallView::animateInInitialBoard(double baseDelay) {
    if (destroyed_) return;
    refreshCell();
    // Walls open in diagonal waves: with a base of 0.5, column 2 and row 3 start at 0.95.
    const double start = baseDelay + (col_ + row_) * 0.09;
    // Must precede the tween, which without an engine sets alpha to 1 at once.
    alpha = 0;
    const auto self = std::static_pointer_cast<WallView>(shared_from_this());
    platform::tween::TweenVars fade;
    fade.ease = platform::tween::Ease::QuadInOut;
    fade.delay = start;
    using platform::display::DisplayObject;
    using platform::tween::prop;
    tweenTo<WallView>(engine().get(), self, 0.2, {prop<&DisplayObject::alpha>(1)}, fade);
    if (body_) {
        body_->setScale(1.2);
        platform::tween::TweenVars grow;
        grow.ease = platform::tween::Ease::ElasticOut;
        grow.delay = start;
        tweenTo<platform::display::Sprite>(engine().get(), body_, 2.1,
                                           {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)}, grow);
    }
    afterDelay(start, [this] {
        visible = true;
        play("intro");
    });
}

void WallView::shake(int /*directionX*/, int /*directionY*/) {}

void WallView::destroyWall() {
    // The pending intro step holds a bare this, so it has to go before the object does.
    killDelayedSteps();
    if (flower_) flower_->dispose();
    flower_.reset();
    destroy();
}

}  // namespace puzzle::engine::pictures

/*
 * Builds a layered backdrop around its own origin and animates it for level select, game start and
 * game end. The constructor makes the back square; the add methods put decor, glow and gradients
 * on top in the order they are called, and start them hidden or transparent. Colour and intro
 * methods act on what has been added so far, so they belong after the add calls. Fades and the
 * final move run on the shared tween engine, or jump to their end values when there is none.
 * destroy() stops those tweens before it lets go of the objects they act on.
 */
#include "puzzle/engine/scenery/GameBackground.hpp"

#include <cmath>
#include <numbers>

#include "platform/display/BlendMode.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/scenery/StageColors.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::engine::scenery {

namespace {

using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;
// The pivot is taken from the texture's own size, so it stays the middle however the image is
// stretched later.
void centrePivot(platform::display::Image& image) {
    image.pivotX = image.texture()->width() / 2;
    image.pivotY = image.texture()->height() / 2;
}

void fadeTo(const std::shared_ptr<platform::tween::TweenEngine>& tweens,
            const std::shared_ptr<platform::display::Image>& image, double alpha, double duration, double delay = 0) {
    // Without an engine the end value is set at once, and both duration and delay are ignored.
    if (!tweens) {
        image->alpha = alpha;
        return;
    }
    TweenVars vars;
    vars.delay = delay;
    tweens->to(image, duration, {prop<&DisplayObject::alpha>(alpha)}, vars);
}

}  // namespace

GameBackground::GameBackground(std::shared_ptr<locator::GameServices> services,
                               std::shared_ptr<const locator::ScreenGeometry> geometry)
    : services_(std::move(services)), geometry_(std::move(geometry)) {
    // The parameters have been moved from by now, so the body must go through services_.
    backImage_ = services_->image("whiteSquare32", locator::GameServices::MissLine::Scenery);
    if (!backImage_) return;
    centrePivot(*backImage_);
    backImage_->smoothing = platform::display::TextureSmoothing::None;
    backImage_->setTint(kBackTint);
    backImage_->setWidth(contentWidth());
    backImage_->setHeight(contentHeight());
    addChild(backImage_);
}

void GameBackground::addDecor() {
    if (destroyed_) return;
    for (int k = 0; k < kDecorPieces; ++k) {
        auto armature = services_->movie("dbFrames", "background_decor", locator::GameServices::MissLine::Scenery);
        // A missing piece is skipped, but k still counts on, so the others keep their own angle
        // and mirroring.
        if (!armature) continue;
        armature->stop();
        const auto& piece = armature->display();
        // The piece is drawn up and left of its origin: its right-bottom corner is the rosette's centre.
        const auto bounds = piece->getBounds(piece.get());
        piece->pivotX = bounds.x + bounds.width;
        piece->pivotY = bounds.y + bounds.height;
        // Odd pieces are mirrored, and each pair shares one quarter turn. For k = 5 the piece is
        // mirrored and quarterTurns is 2, so it is turned by pi.
        piece->scaleX = (k % 2 == 1 ? -1 : 1) * kDecorScale;
        piece->scaleY = kDecorScale;
        const int quarterTurns = k / 2;  // the pairs turn by quarter turns
        piece->rotation = std::numbers::pi / 2 * quarterTurns;
        // Stays hidden until showDecorIntro() makes it visible and starts its clip.
        piece->visible = false;
        piece->alpha = kDecorAlpha;
        addChild(piece);
        decorArmatures_.push_back(std::move(armature));
    }
}

void GameBackground::setDecorColor(std::int32_t levelIndex) {
    // The armature sets its slots' colours on its images at every pose, which would undo a tint of the images
    // as soon as the intro plays; the tint goes on each piece as a whole instead.
    for (const auto& armature : decorArmatures_)
        armature->display()->filter = platform::display::ColorFilter::tint(byColorIndex(GRADIENT_COLORS, levelIndex));
}

void GameBackground::addGlow() {
    if (destroyed_) return;
    auto glow = services_->image("ui_glow", locator::GameServices::MissLine::Scenery);
    if (!glow) return;
    centrePivot(*glow);
    glow->setWidth(2 * contentWidth());
    glow->setHeight(1.8 * contentHeight());
    glow->alpha = 0;
    addChild(glow);
    glow_ = std::move(glow);
}

void GameBackground::setGlowColor(std::int32_t levelIndex) {
    if (glow_) glow_->setTint(byColorIndex(GLOW_COLORS, levelIndex));
}

void GameBackground::hideGlow() {
    if (glow_) fadeTo(services_->tweens(), glow_, 0, 0.6);
}

// Adds two gradients that meet at the centre line. The pivot is the middle of the top edge, so the
// half turn makes the first one reach upwards while the second reaches down.
void GameBackground::addGradient(std::int32_t levelIndex) {
    if (destroyed_) return;
    for (int i = 0; i < 2; ++i) {
        auto gradient = services_->image("whiteGradient512", locator::GameServices::MissLine::Scenery);
        if (!gradient) return;
        gradient->pivotX = gradient->texture()->width() / 2;
        gradient->pivotY = 0;
        gradient->setWidth(contentWidth() + 100);
        gradient->setHeight(contentHeight() * 0.5);
        gradient->alpha = 0;
        gradient->setTint(byColorIndex(GRADIENT_COLORS, levelIndex));
        const double height = gradient->height();
        if (i == 0) {
            // Opaque edge at the centre line, fading upwards over the upper half.
            gradient->rotation = std::numbers::pi;
            // The halves overlap slightly. With a content height of 1000 each is 500 high: the
            // upper one starts at y = 5, the lower one at y = -5, so they share a band of 10
            // units.
            gradient->y = 0.01 * height;
        } else {
            gradient->y = -0.01 * height;
        }
        addChild(gradient);
        gradients_.push_back(std::move(gradient));
    }
}

void GameBackground::showDecorIntro() {
    for (const auto& armature : decorArmatures_) {
        armature->display()->visible = true;
        armature->play("intro");
    }
}

void GameBackground::playLevelSelectIntroAnimations() {
    if (glow_) fadeTo(services_->tweens(), glow_, 1, 1);
    services_->playSound("UIZappingIn");
    showDecorIntro();
}

// Brings in the gradients where the level-select intro brings in the glow; they wait half a second
// so that the decor starts first.
void GameBackground::playGameIntroAnimations() {
    services_->playSound("UIZappingIn");
    showDecorIntro();
    for (const auto& gradient : gradients_) fadeTo(services_->tweens(), gradient, 1, 1, 0.5);
}

// Starts from a fresh, transparent glow, whose scale of 0.8 replaces the size addGlow() derived
// from the content area.
void GameBackground::onGameEnd() {
    if (destroyed_) return;
    addGlow();
    if (glow_) {
        glow_->setTint(0xFFFFFF);
        glow_->setScale(0.8);
        fadeTo(services_->tweens(), glow_, 0.9, 1, 1.5);
    }
    // These locals hide the inherited x and y, hence the explicit this-> below.
    const double x = contentWidth() * 0.5;
    const double y = contentHeight() * 0.5;
    const auto tweens = services_->tweens();
    if (!tweens) {
        this->x = x;
        this->y = y;
        return;
    }
    TweenVars vars;
    vars.delay = 0.2;
    vars.ease = platform::tween::Ease::QuartOut;
    auto self = std::static_pointer_cast<GameBackground>(shared_from_this());
    tweens->to(self, 1, {prop<&DisplayObject::x>(x), prop<&DisplayObject::y>(y)}, vars);
}

void GameBackground::onResize() {
    if (backImage_) {
        // The square is centred on the origin, so the extra size spreads to both sides. With a
        // content height of 1000 and the origin at 550, it spans -50 to 1150.
        backImage_->setWidth(1.2 * contentWidth());
        backImage_->setHeight(1.2 * contentHeight());
    }
    for (const auto& gradient : gradients_) {
        gradient->setWidth(1.1 * contentWidth());
        gradient->setHeight(0.55 * contentHeight());
    }
}

void GameBackground::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Needs the object to be owned by a shared_ptr. Without this reference, removeFromParent()
    // could delete the object before dispose() runs.
    const auto keepAlive = shared_from_this();  // the parent may hold the last reference
    if (const auto tweens = services_->tweens()) {
        // Covers the move started by onGameEnd(); the fades target the glow and the gradients, so
        // those are stopped separately.
        tweens->killTweensOf(this);
        if (glow_) tweens->killTweensOf(glow_);
        for (const auto& gradient : gradients_) tweens->killTweensOf(gradient);
    }
    if (glow_) {
        glow_->removeFromParent(true);
        glow_.reset();
    }
    for (const auto& armature : decorArmatures_) armature->dispose();
    decorArmatures_.clear();
    gradients_.clear();
    backImage_.reset();
    removeFromParent();
    dispose();
}

// Read from the geometry on every call, so onResize() picks up whatever size it holds by then.
double GameBackground::contentWidth() const {
    return geometry_ ? geometry_->ContentDimensions.x : 0;
}

double GameBackground::contentHeight() const {
    return geometry_ ? geometry_->ContentDimensions.y : 0;
}

}  // namespace puzzle::engine::scenery

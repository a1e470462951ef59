/*
 * Runs a popup from a dimming scrim and a centred container through its appearance, disappearance
 * and release. Loading builds the parts, positions them and starts the appearance; disappear()
 * fades the scrim out and then announces completion with an event holding the popup itself. Both
 * fades share fadeScrim(), which also works without a tween engine. destroy() and dispose() share
 * releaseParts(), whose null checks let it run more than once.
 */
#include "core/panels/BasePopup.hpp"

#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "platform/display/Image.hpp"

namespace core::panels {

namespace {

// Gives null without a context or a texture manager, so callers need to test only the result.
std::shared_ptr<platform::display::Texture> atlasTexture(IApplicationContext* context, std::string_view name) {
    if (context == nullptr) return nullptr;
    const auto textures = context->getRealization<assets::textureManager::ITextureManager>();
    return textures ? textures->getTextureInAtlas(name) : nullptr;
}

}  // namespace

void BasePopup::loadAssets() {
    // The layers must exist first: buildElements() indexes layers_ directly, so numLayers() has to
    // cover both the scrim and the popup layer.
    BaseGamePanel::loadAssets();
    if (context_ != nullptr) soundManager_ = context_->getRealization<sounds::ISoundManager>();
    buildElements();
    positionElements();
    appear();
}

void BasePopup::buildElements() {
    makeScrim();
    popupContainer_ = std::make_shared<platform::display::Sprite>();
    layers_[POPUP_LAYER]->addChild(popupContainer_);
}

void BasePopup::makeScrim() {
    const PanelGeometry& g = PanelGeometry::current();
    if (auto texture = atlasTexture(context_, "whiteSquare32")) {
        auto image = std::make_shared<platform::display::Image>(texture);
        image->smoothing = platform::display::TextureSmoothing::None;
        image->setTint(SCRIM_COLOR);
        scrim_ = image;
    } else {
        common::Logger::log("BasePopup: no whiteSquare32 in the atlas; the scrim is a plain quad");
        scrim_ = std::make_shared<platform::display::Quad>(32, 32, SCRIM_COLOR);
    }
    scrim_->alpha = SCRIM_ALPHA;
    scrim_->setWidth(g.scrimDimensions.x);
    scrim_->setHeight(g.scrimDimensions.y);
    scrim_->touchable = true;
    layers_[SCRIM_LAYER]->addChild(scrim_);
}

void BasePopup::makeCloseButton() {
    auto up = atlasTexture(context_, "icon_close");
    auto down = atlasTexture(context_, "icon_no");
    // The backing gives the button its position and the container gives it a parent, so both must
    // be made before this call; otherwise there is no button.
    if (!back_ || !up || !popupContainer_) {
        common::Logger::log("BasePopup.makeCloseButton: needs the backing and the icon_close texture");
        return;
    }
    closeButton_ = std::make_shared<platform::display::Button>(up, "", down);
    closeButton_->initialize();
    closeButton_->setScale(0.6);
    closeButton_->alignPivot();
    // Measured from the centre of the backing, 14 units in from its top right corner: a backing of
    // 400 by 300 puts the button's pivot at x = 186, y = -136.
    closeButton_->x = back_->width() * 0.5 - 14;
    closeButton_->y = -back_->height() * 0.5 + 14;
    closeListener_ = closeButton_->subscribe(
        platform::display::Event::TRIGGERED, [this](platform::display::Event& e) { onCloseButtonClicked(e); }, this);
    popupContainer_->addChild(closeButton_);
}

void BasePopup::positionElements() {
    if (!popupContainer_) return;
    const PanelGeometry& g = PanelGeometry::current();
    popupContainer_->x = g.contentDimensions.x * 0.5;
    popupContainer_->y = g.contentDimensions.y * 0.5;
}

void BasePopup::resizeStageHandler() {
    // The base call also reaches this class's positionElements(), so the container is centred
    // again before the scrim is resized.
    BaseGamePanel::resizeStageHandler();
    if (!scrim_) return;
    const PanelGeometry& g = PanelGeometry::current();
    scrim_->setWidth(g.scrimDimensions.x);
    scrim_->setHeight(g.scrimDimensions.y);
}

// `done` also runs when there is no scrim or no engine, and then before this method returns, so
// callers must be ready for an immediate callback.
void BasePopup::fadeScrim(double to, std::function<void()> done) {
    if (!scrim_) {
        if (done) done();
        return;
    }
    auto engine = tweens();
    if (!engine) {  // no engine served: the fade ends at once
        scrim_->alpha = to;
        if (done) done();
        return;
    }
    engine->killTweensOf(scrim_.get());  // the running fade stops now, at its current alpha
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::AllOnStart;
    vars.onComplete = std::move(done);
    std::shared_ptr<platform::display::DisplayObject> target = scrim_;
    engine->to(target, FADE_SECONDS, {platform::tween::prop<&platform::display::DisplayObject::alpha>(to)},
               std::move(vars));
}

void BasePopup::appear() {
    if (isDisposed()) return;
    if (soundManager_) soundManager_->playSound(APPEAR_SOUND);
    // makeScrim() leaves the scrim at its final alpha, so it is set to 0 here to give the fade a
    // range to cross.
    if (scrim_) scrim_->alpha = 0;
    fadeScrim(SCRIM_ALPHA, nullptr);
    if (back_) back_->appear();
}

void BasePopup::disappear() {
    if (isDisposed()) return;
    if (back_) back_->disappear();
    // The fade may finish after the popup is gone. The callback therefore holds only a weak
    // reference and locks it before touching any member; a strong one would let the pending tween
    // keep the popup alive.
    std::weak_ptr<platform::display::DisplayObject> self = weak_from_this();
    fadeScrim(0, [this, self] {
        const auto alive = self.lock();
        if (alive && !isDisposed()) onDisappearComplete();
    });
}

void BasePopup::onDisappearComplete() {
    platform::display::Event event(std::string(POPUP_DISAPPEAR_COMPLETE), false, disappearReport());
    dispatchEvent(event);
}

BasePopup::DisappearReport BasePopup::disappearReport() {
    // shared_from_this() requires the popup to be owned by a shared_ptr; the report then keeps it
    // alive while the event carries it.
    return {std::static_pointer_cast<BasePopup>(shared_from_this())};
}

void BasePopup::releaseParts() {
    if (scrim_) {
        // The scrim's fade is stopped while scrim_ is still set, since the engine finds the tween
        // by that pointer.
        if (auto engine = tweens()) engine->killTweensOf(scrim_.get());
    }
    closeListener_.reset();
    if (back_) {
        back_->removeFromParent();
        back_->destroy();
        back_->dispose();
        back_.reset();
    }
}

void BasePopup::destroy() {
    // Must come before the resets below: once scrim_ is null, releaseParts() could no longer stop
    // its fade.
    releaseParts();
    if (popupContainer_) popupContainer_->removeFromParent(true);
    if (scrim_) scrim_->removeFromParent(true);
    popupContainer_.reset();
    scrim_.reset();
    soundManager_.reset();
    BaseGamePanel::destroy();
}

void BasePopup::dispose() {
    // Covers a popup disposed without destroy(); after destroy() the scrim and backing are already
    // null, and this call finds nothing left to release.
    releaseParts();
    BaseGamePanel::dispose();
}

}  // namespace core::panels

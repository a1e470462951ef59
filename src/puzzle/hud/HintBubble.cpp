/*
 * Works as a two-state switch: open() and close() each act only in the opposite state and return
 * whether they did. The frame plays its own intro and close while the text's alpha is tweened
 * here, and the end of the closing fade is what finally hides the whole bubble.
 */
#include "puzzle/hud/HintBubble.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;

HintBubble::HintBubble(const locator::CommonManagers& managers, double backingScale, double textShare,
                       std::string_view fontName, double fontSize)
    : HudPart(managers) {
    popupBacking_ = std::make_shared<widgets::PopupBacking>(managers);
    popupBacking_->initialize(LIBRARY, MOVIE);
    popupBacking_->setScale(backingScale);
    addChild(popupBacking_);
    auto size = popupBacking_->originalDimensions();
    // Keeps the text box from collapsing to nothing. With the fallback of 360 by 100, a scale of 1
    // and a share of 0.85 give a box of 306 by 85.
    if (size.x <= 0 || size.y <= 0) size = {kFallbackWidth, kFallbackHeight};
    textField_ =
        makeField(size.x * backingScale * textShare, size.y * backingScale * textShare, fontName, fontSize, 0xFFFFFF);
    textField_->setAutoScale(true);
    textField_->alpha = 0;
    addChild(textField_);
    visible = false;
    touchable = false;
}

HintBubble::~HintBubble() = default;

bool HintBubble::open() {
    if (isVisible_ || !textField_) return false;
    isVisible_ = true;
    visible = true;
    popupBacking_->appear();
    // A closing fade stops here, before it hides the bubble.
    stopTweensOf(textField_, {"alpha"});
    tween(textField_, kFadeSeconds, {prop<&DisplayObject::alpha>(1)});
    return true;
}

bool HintBubble::close() {
    if (!isVisible_ || !textField_) return false;
    isVisible_ = false;
    popupBacking_->disappear();
    stopTweensOf(textField_, {"alpha"});
    TweenVars vars;
    // isVisible_ is already false while this fade runs, so open() can still turn it round midway.
    vars.onComplete = [this] { visible = false; };
    tween(textField_, kFadeSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
    return true;
}

void HintBubble::destroy() {
    if (isDisposed()) return;
    removeFromParent(true);
    // Covers a bubble that leaving its parent did not dispose.
    if (!isDisposed()) dispose();
}

void HintBubble::dispose() {
    if (isDisposed()) return;
    stopAnimations();
    if (popupBacking_) popupBacking_->destroy();
    popupBacking_.reset();
    if (textField_) textField_->removeFromParent(true);
    textField_.reset();
    HudPart::dispose();
}

}  // namespace puzzle::hud

/*
 * Runs a press and hover state machine over three display objects, one of which is shown at a time
 * inside contents_, behind the label. onTouch() reads the touch phase and calls goUp(), goHover()
 * or goDown(); each swaps the display through show() and then sets pressed_ and hovered_, which
 * are never both true. Scaling is applied to contents_, so the label shrinks with the picture
 * while the control's own scale stays free for its user.
 */
#include "core/ui/guiSystem/button/UICustomButton.hpp"

#include <stdexcept>

#include "core/touch/MouseCursor.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::ui::guiSystem::button {

using platform::display::TouchPhase;

UICustomButton::UICustomButton(std::string_view name, IApplicationContext* context,
                               std::shared_ptr<platform::display::DisplayObject> upState, const std::string& text,
                               std::shared_ptr<platform::display::DisplayObject> downState,
                               std::shared_ptr<platform::display::DisplayObject> hoverState,
                               std::shared_ptr<platform::display::DisplayObject> focusImage)
    : Control(name, context, std::move(focusImage)),
      scaleWhenDown(downState ? 1.0 : 0.9),
      contents_(std::make_shared<platform::display::Sprite>()) {
    if (!upState) throw std::invalid_argument("Texture cannot be null");
    up_ = std::move(upState);
    down_ = downState ? std::move(downState) : up_;
    hover_ = hoverState ? std::move(hoverState) : down_;
    // Measured in the up state's own space, so its position and scale do not affect the size of
    // the text box.
    const auto b = up_->getBounds(up_.get());
    textBounds_ = {0, 0, b.width, b.height};
    addChild(contents_);
    show(up_, false);
    addEventListener(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { onTouch(e); }, this);
    if (!text.empty()) setText(text);
}

void UICustomButton::show(const std::shared_ptr<platform::display::DisplayObject>& state, bool shrink) {
    if (shown_ != state) {
        // The parent is checked because the state displays are shared and one may have been moved
        // elsewhere meanwhile.
        if (shown_ && shown_->parent() == contents_.get()) contents_->removeChild(shown_.get());
        shown_ = state;
        contents_->addChildAt(shown_, 0);  // behind the label
    }
    if (shrink) {
        // Measured in the space of contents_, so the current scale of contents_ does not distort
        // it. At 0.9 a width of 100 gives x = 5, and the 90 wide picture is centred from 5 to 95.
        const auto b = shown_->getBounds(shown_->parent());
        contents_->setScale(scaleWhenDown);
        contents_->x = (1 - scaleWhenDown) / 2 * b.width;
        contents_->y = (1 - scaleWhenDown) / 2 * b.height;
    } else {
        contents_->setScale(1);
        contents_->x = 0;
        contents_->y = 0;
    }
}

void UICustomButton::goUp() {
    show(up_, false);
    pressed_ = false;
    hovered_ = false;
}

void UICustomButton::goHover() {
    show(hover_, true);
    hovered_ = true;
    pressed_ = false;
}

void UICustomButton::goDown() {
    show(down_, true);
    pressed_ = true;
    hovered_ = false;
}

void UICustomButton::setUpState(std::shared_ptr<platform::display::DisplayObject> state) {
    if (!state || state == up_) return;
    up_ = std::move(state);
    if (!pressed_) show(up_, false);
}

void UICustomButton::setDownState(std::shared_ptr<platform::display::DisplayObject> state) {
    if (!state || state == down_) return;
    // A hover state that defaulted to the old down display keeps it, and scaleWhenDown is not
    // worked out again.
    down_ = std::move(state);
    if (pressed_) show(down_, true);
}

void UICustomButton::setHoverState(std::shared_ptr<platform::display::DisplayObject> state) {
    if (!state || state == hover_) return;
    hover_ = std::move(state);
    if (hovered_) show(hover_, true);
}

void UICustomButton::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    contents_->alpha = value ? 1 : alphaWhenDisabled;
    // Clears the press as well, so a finger held down while the button is disabled sends no
    // "triggered" on release.
    goUp();
}

void UICustomButton::setText(const std::string& value) {
    label_.setText(*contents_, textBounds_, value);
}

void UICustomButton::setTextBounds(const platform::geom::Rectangle& bounds) {
    // Refreshes the label's box at once, making the field if there is none, but does not attach
    // it.
    textBounds_ = bounds;
    (void)label_.field(textBounds_);
}

bool UICustomButton::isInsideButton(const platform::display::Touch& touch) const {
    // Stage coordinates match the touch's global ones. With bounds from 100 to 180, x from 50 to
    // 230 still counts as inside, edges included.
    const auto b = getBounds(stage());
    return !(touch.globalX < b.x - MAX_DRAG_DIST || touch.globalX > b.x + b.width + MAX_DRAG_DIST ||
             touch.globalY < b.y - MAX_DRAG_DIST || touch.globalY > b.y + b.height + MAX_DRAG_DIST);
}

void UICustomButton::onTouch(platform::display::Event& event) {
    auto* touchEvent = event.as<platform::display::TouchEvent>();
    if (touchEvent == nullptr) return;
    const platform::display::Touch* touch = touchEvent->getTouch(this);
    // Set before the early returns so that the cursor goes back to "auto" when the pointer leaves
    // or the button is disabled.
    touch::MouseCursor::set(useHandCursor && enabled_ && touch != nullptr ? "button" : "auto");
    if (enabled_ && hovered_ && touch == nullptr) goUp();
    if (!enabled_ || touch == nullptr) return;
    if (touch->phase == TouchPhase::Hover) {
        if (!hovered_) goHover();
    } else if (touch->phase == TouchPhase::Began && !pressed_) {
        goDown();
    } else if (touch->phase == TouchPhase::Moved && pressed_) {
        // Dragging past the margin drops the press for good: returning and releasing then finds
        // pressed_ false and sends nothing.
        if (!isInsideButton(*touch)) goUp();
    } else if (touch->phase == TouchPhase::Ended && pressed_) {
        if (!isInsideButton(*touch)) {
            goUp();
        } else {
            goHover();
            // The drag margin accepts releases beside the button, where no hover should remain.
            // The bounds are taken after goHover(), so they include its shrink.
            if (!getBounds(stage()).contains(touch->globalX, touch->globalY)) goUp();  // the pointer left it
        }
        // Sent last, when pressed_ is already false, so listeners see the finished state.
        dispatchEventWith(platform::display::Event::TRIGGERED, true);
    }
}

void UICustomButton::destroy() {
    Control::destroy();
    dispose();
}

void UICustomButton::dispose() {
    // The touch listener captures this object, so it is removed before the label and the base are
    // torn down.
    removeEventListenersOf(this);
    label_.dispose();
    Control::dispose();
}

}  // namespace core::ui::guiSystem::button

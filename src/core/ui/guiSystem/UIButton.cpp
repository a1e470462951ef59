/*
 * Wraps a VelButton in a control and can override its touch states with a hit shape. Without a
 * collider the touch handler here returns at once and the inner button runs its states alone. With
 * one, the first touch of an event drives goUp, goHovered and goDown, which push texture, enabled
 * flag and cursor into button_ and keep down_ and hovered_ in step. Both listeners sit on button_
 * under this control as owner, so destroy() can drop them together.
 */
#include "core/ui/guiSystem/UIButton.hpp"

#include "core/ui/guiSystem/buttonColliders/CircleCollider.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::ui::guiSystem {

using button::VelButton;
using platform::display::TouchPhase;

UIButton::UIButton(std::string_view name, IApplicationContext* context,
                   std::shared_ptr<platform::display::Texture> upTexture,
                   std::shared_ptr<platform::display::Texture> downTexture,
                   const std::optional<UITextFormat>& textFormat,
                   std::shared_ptr<platform::display::DisplayObject> focusImage,
                   std::shared_ptr<platform::display::Texture> overTexture)
    : Control(name, context, std::move(focusImage)) {
    // Must run before downTexture is moved from below. If both are null, VelButton falls back to
    // the up texture for over and down.
    if (!overTexture) overTexture = downTexture;
    button_ = std::make_shared<VelButton>(std::move(upTexture), "", std::move(overTexture), std::move(downTexture));
    // With an empty text the setters still make the label's field, but it joins the display only
    // once a text is set.
    if (textFormat) {
        button_->setText(textFormat->text);
        button_->setFontName(textFormat->fontName);
        button_->setFontSize(textFormat->fontSize);
        button_->setFontColor(textFormat->color);
        button_->setFontBold(textFormat->bold);
    }
    addChild(button_);
    button_->addEventListener(
        platform::display::Event::TRIGGERED, [this](platform::display::Event& e) { onButtonClicked(e); }, this);
    button_->addEventListener(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { onButtonTouch(e); }, this);
}

void UIButton::addCircleCollider(double radius) {
    addCustomCollider(std::make_shared<buttonColliders::CircleCollider>(radius));
}

void UIButton::addCustomCollider(std::shared_ptr<buttonColliders::BaseCollider> collider) {
    if (!collider) return;
    customCollider_ = std::move(collider);
    // The centre is taken from the bounds at this moment, so 80 by 40 gives (40, 20); a later
    // change of size does not move it.
    const auto b = getBounds(this);
    customCollider_->x = b.width / 2;
    customCollider_->y = b.height / 2;
    // goUp() disables the inner button as part of normal tracking, so without full alpha it would
    // fade whenever the pointer left.
    button_->alphaWhenDisabled = 1;
    button_->useHandCursor = false;
}

void UIButton::goUp() {
    // A disabled VelButton ignores touches, so it cannot send "triggered" until goHovered() or
    // goDown() enables it again.
    button_->setEnabled(false);
    button_->useHandCursor = false;
    button_->setContents(VelButton::UP_STATE);
    down_ = false;
    hovered_ = false;
}

void UIButton::goHovered() {
    // Enabling resets the inner button to its up look, so the wanted contents have to be set
    // afterwards.
    button_->setEnabled(true);
    button_->useHandCursor = true;
    button_->setContents(VelButton::OVER_STATE);
    hovered_ = true;
    down_ = false;
}

void UIButton::goDown() {
    button_->setEnabled(true);
    button_->useHandCursor = true;
    button_->setContents(VelButton::DOWN_STATE);
    down_ = true;
    hovered_ = false;
}

void UIButton::onButtonTouch(platform::display::Event& event) {
    if (!customCollider_) return;
    auto* touchEvent = event.as<platform::display::TouchEvent>();
    if (touchEvent == nullptr || touchEvent->touches().empty()) return;
    const platform::display::Touch& touch = touchEvent->touches().front();
    const bool touchesControl = touchEvent->getTouch(this) != nullptr;
    if (button_->enabled() && hovered_ && !touchesControl) goUp();
    // Both points are in global coordinates, so the collider gets the offset from its centre: a
    // touch at (310, 195) with the centre at (300, 200) gives (10, -5).
    const platform::geom::Point centre = localToGlobal({customCollider_->x, customCollider_->y});
    const bool inside = customCollider_->hitTestPoint({touch.globalX - centre.x, touch.globalY - centre.y});
    if (touch.phase == TouchPhase::Hover && !hovered_) {
        goHovered();
    } else if (touch.phase == TouchPhase::Began && !down_) {
        goDown();
    } else if (touch.phase == TouchPhase::Moved && down_) {
        if (!inside) goUp();
    } else if (touch.phase == TouchPhase::Ended && down_) {
        if (!inside) {
            goUp();
        } else {
            goHovered();
            // A collider may reach past the control's bounds, so a release inside it can still be
            // off the control. The null test comes first because the bounds are measured against
            // the stage.
            if (stage() == nullptr || !getBounds(stage()).contains(touch.globalX, touch.globalY)) goUp();
        }
    }
}

void UIButton::destroy() {
    removeChildren();
    // The listeners capture this control by raw pointer, and button() shares the inner button with
    // callers who may hold it longer, so they must go before the control does.
    button_->removeEventListenersOf(this);
    button_->dispose();
    Control::destroy();
}

std::shared_ptr<Control> UIButton::clone(IApplicationContext* context, bool recursive) {
    UITextFormat format(0, 0, button_->text(), button_->fontName(), button_->fontSize(), button_->fontColor(),
                        button_->textHAlign(), button_->fontBold());
    // Only the up texture is handed over, so the copy uses it for over and down too and shrinks to
    // 0.9 when pressed.
    auto copy = std::make_shared<UIButton>(name, context, button_->upState(), nullptr, format);
    shallowCopy(*this, *copy);
    if (recursive) deepCopy(this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem

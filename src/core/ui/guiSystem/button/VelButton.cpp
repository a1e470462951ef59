/*
 * Draws a button from three textures on one background image and turns touches into "triggered"
 * events. The single value state_ drives everything: onTouch() picks the next state and
 * setContents() applies its texture, scale and offset. UIButton also calls setContents() and
 * setEnabled() from outside, so the touch logic has to accept states it did not set itself. Label
 * settings are stored in label_ and pushed to its field after each change.
 */
#include "core/ui/guiSystem/button/VelButton.hpp"

#include <stdexcept>

#include "core/touch/MouseCursor.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::ui::guiSystem::button {

using platform::display::TouchPhase;

namespace {
// Runs inside the initialiser list, before the image and the text bounds use the up texture, so a
// null throws instead of being dereferenced.
std::shared_ptr<platform::display::Texture> checked(std::shared_ptr<platform::display::Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    return texture;
}
}  // namespace

VelButton::VelButton(std::shared_ptr<platform::display::Texture> upState, const std::string& text,
                     std::shared_ptr<platform::display::Texture> overState,
                     std::shared_ptr<platform::display::Texture> downState)
    : scaleWhenDown(downState ? 1.0 : 0.9),
      up_(checked(std::move(upState))),
      over_(overState ? std::move(overState) : up_),
      down_(downState ? std::move(downState) : up_),
      contents_(std::make_shared<platform::display::Sprite>()),
      background_(std::make_shared<platform::display::Image>(up_)),
      textBounds_{0, 0, up_->width(), up_->height()} {
    contents_->addChild(background_);
    addChild(contents_);
    addEventListener(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { onTouch(e); }, this);
    if (!text.empty()) setText(text);
}

VelButton::~VelButton() = default;

// Changes only the look and state_; it sends no event and does not check enabled_.
void VelButton::setContents(std::uint32_t state) {
    state_ = state;
    if (state == DOWN_STATE) {
        background_->setTexture(down_);
        contents_->setScale(scaleWhenDown);
        // Half of the lost size on each side keeps the picture centred: 120 by 40 at 0.9 is drawn
        // 108 by 36, offset by (6, 2).
        contents_->x = (1 - scaleWhenDown) / 2 * background_->width();
        contents_->y = (1 - scaleWhenDown) / 2 * background_->height();
        return;
    }
    // Any value other than down or over shows the up texture.
    background_->setTexture(state == OVER_STATE ? over_ : up_);
    contents_->x = 0;
    contents_->y = 0;
    contents_->setScale(1);
}

void VelButton::setUpState(std::shared_ptr<platform::display::Texture> texture) {
    // Unlike in the constructor, null is ignored here. Over and down textures that defaulted to
    // the old up texture keep it.
    if (!texture || texture == up_) return;
    up_ = std::move(texture);
    if (state_ == UP_STATE) setContents(UP_STATE);
}

void VelButton::setOverState(std::shared_ptr<platform::display::Texture> texture) {
    if (!texture || texture == over_) return;
    over_ = std::move(texture);
    if (state_ == OVER_STATE) setContents(OVER_STATE);
}

void VelButton::setDownState(std::shared_ptr<platform::display::Texture> texture) {
    if (!texture || texture == down_) return;
    down_ = std::move(texture);
    if (state_ == DOWN_STATE) setContents(DOWN_STATE);
}

void VelButton::setEnabled(bool value) {
    // An unchanged value leaves the current look alone; a real change always returns to the up
    // state, so callers wanting another look set it afterwards.
    if (value == enabled_) return;
    enabled_ = value;
    // The alpha is read at the moment of the change, so a new alphaWhenDisabled shows only at the
    // next switch to disabled.
    contents_->alpha = value ? 1 : alphaWhenDisabled;
    setContents(UP_STATE);
}

void VelButton::setText(const std::string& value) {
    // The label lives in contents_ and so shrinks and fades with the background.
    label_.setText(*contents_, textBounds_, value);
}

// Called for its side effect: field() applies all stored settings, and makes a detached field when
// there is none yet.
void VelButton::updateLabel() {
    (void)label_.field(textBounds_);
}

void VelButton::setFontName(const std::string& value) {
    label_.fontName = value;
    updateLabel();
}

void VelButton::setFontSize(double value) {
    label_.fontSize = value;
    updateLabel();
}

void VelButton::setFontColor(std::uint32_t value) {
    label_.fontColor = value;
    updateLabel();
}

void VelButton::setFontBold(bool value) {
    label_.fontBold = value;
    updateLabel();
}

void VelButton::setTextVAlign(const std::string& value) {
    label_.textVAlign = value;
    updateLabel();
}

void VelButton::setTextHAlign(const std::string& value) {
    label_.textHAlign = value;
    updateLabel();
}

void VelButton::setTextBounds(const platform::geom::Rectangle& bounds) {
    textBounds_ = bounds;
    updateLabel();
}

void VelButton::onTouch(platform::display::Event& event) {
    auto* touchEvent = event.as<platform::display::TouchEvent>();
    if (touchEvent == nullptr) return;
    const platform::display::Touch* touch = touchEvent->getTouch(this);
    // Comes before the returns so that leaving or disabling the button restores the "auto" cursor.
    touch::MouseCursor::set(useHandCursor && enabled_ && touch != nullptr ? "button" : "auto");
    // No touch on this button means the pointer has left, which ends hovering.
    if (enabled_ && touch == nullptr && state_ != UP_STATE) {
        setContents(UP_STATE);
        return;
    }
    if (!enabled_ || touch == nullptr) return;
    if (touch->phase == TouchPhase::Hover) {
        if (state_ != OVER_STATE) setContents(OVER_STATE);
    } else if (touch->phase == TouchPhase::Began && (state_ == UP_STATE || state_ == OVER_STATE)) {
        setContents(DOWN_STATE);
    } else if (touch->phase == TouchPhase::Moved && state_ == DOWN_STATE) {
        // The box is measured while the button is drawn at its pressed scale, then widened by the
        // margin on all four sides.
        const platform::geom::Rectangle b = getBounds(stage());
        const platform::geom::Rectangle held{b.x - MAX_DRAG_DIST, b.y - MAX_DRAG_DIST, b.width + 2 * MAX_DRAG_DIST,
                                             b.height + 2 * MAX_DRAG_DIST};
        // Falling back to up cancels the press, since a release in the up state is ignored below.
        if (!held.contains(touch->globalX, touch->globalY)) setContents(UP_STATE);
    } else if (touch->phase == TouchPhase::Ended && (state_ == DOWN_STATE || state_ == OVER_STATE)) {
        setContents(UP_STATE);
        // The state is reset first, so a listener that changes the button is not overwritten
        // afterwards. Bubbling lets listeners on the enclosing control receive it.
        dispatchEventWith(platform::display::Event::TRIGGERED, true);
    }
}

void VelButton::dispose() {
    // The touch listener holds a raw pointer to this button, so it goes first; the base class is
    // disposed last, after the label it may still contain.
    removeEventListenersOf(this);
    label_.dispose();
    DisplayObjectContainer::dispose();
}

}  // namespace core::ui::guiSystem::button

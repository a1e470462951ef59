/*
 * Turns touches on a picture into button states and sends TRIGGERED when a press completes.
 * initialize() builds contents_ around the image and subscribes onTouch(), which moves the button
 * between states through setState(); that applies texture, alpha and scale together. The label
 * sits in the same contents_, so it shrinks and fades with the picture. Text and font set before
 * initialize() are kept, and the label joins the tree once contents_ exists.
 */
#include "platform/display/Button.hpp"

#include <stdexcept>

#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace platform::display {

Button::Button(std::shared_ptr<Texture> up, std::string text, std::shared_ptr<Texture> down,
               std::shared_ptr<Texture> over)
    : up_(std::move(up)), down_(std::move(down)), over_(std::move(over)), text_(std::move(text)) {
    if (!up_) throw std::invalid_argument("Texture cannot be null");
    // The fallbacks copy the pointer, so a later setUpState() leaves them on the first texture.
    if (!down_) down_ = up_;
    if (!over_) over_ = up_;
    textBounds_ = {0, 0, up_->width(), up_->height()};
}

void Button::initialize() {
    // A second call stops here, so the touch listener is registered only once.
    if (contents_) return;
    contents_ = std::make_shared<Sprite>();
    image_ = std::make_shared<Image>(up_);
    contents_->addChild(image_);
    addChild(contents_);
    addEventListener(
        TouchEvent::TOUCH, [this](Event& e) { onTouch(e); }, this);
    // Runs setText() now that contents_ exists, since a label made earlier could not be attached.
    if (!text_.empty()) setText(std::move(text_));
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    up_ = std::move(texture);
    // Disabled shows the up texture too, so both states refresh. Before initialize() there is no
    // image and only the pointer is stored.
    if (image_ && (state_ == State::Up || state_ == State::Disabled)) image_->setTexture(up_);
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    down_ = std::move(texture);
    if (image_ && state_ == State::Down) image_->setTexture(down_);
}

void Button::setOverState(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    over_ = std::move(texture);
    if (image_ && state_ == State::Over) image_->setTexture(over_);
}

void Button::setEnabled(bool enabled) {
    // An unchanged value must not reach setState(): enabling an enabled button would cancel a
    // press in progress. Disabling does cancel it, and the release then triggers nothing.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setState(enabled ? State::Up : State::Disabled);
}

void Button::setState(State state) {
    state_ = state;
    if (!contents_) return;
    contents_->alpha = state == State::Disabled ? alphaWhenDisabled : 1;
    switch (state) {
        case State::Up:
        case State::Disabled:
            image_->setTexture(up_);
            break;
        case State::Over:
            image_->setTexture(over_);
            break;
        case State::Down:
            image_->setTexture(down_);
            break;
    }
    if (state == State::Down) {
        // Shrunk about the centre of the picture.
        const double w = image_->width();
        const double h = image_->height();
        contents_->setScale(scaleWhenDown);
        // Half of the lost size goes on each side. With scale 0.9 and a 100 x 40 picture the
        // offset is (5, 2), so the picture spans 5 to 95 and keeps its centre at 50.
        contents_->x = (1 - scaleWhenDown) / 2 * w;
        contents_->y = (1 - scaleWhenDown) / 2 * h;
    } else {
        contents_->setScale(1);
        contents_->x = 0;
        contents_->y = 0;
    }
}

void Button::onTouch(Event& event) {
    auto* touchEvent = event.as<TouchEvent>();
    if (touchEvent == nullptr || !enabled_) return;
    const Touch* touch = touchEvent->getTouch(this);
    if (touch == nullptr) {
        if (state_ == State::Over) setState(State::Up);  // the pointer went elsewhere
        return;
    }
    switch (touch->phase) {
        case TouchPhase::Hover:
            if (state_ == State::Up) setState(State::Over);
            break;
        case TouchPhase::Began:
            if (state_ == State::Up || state_ == State::Over) setState(State::Down);
            break;
        case TouchPhase::Moved:
            if (state_ == State::Down && stage() != nullptr) {
                const geom::Rectangle b = getBounds(stage());
                // The bounds grow by the drag distance on every side: a 100 x 40 button at (200,
                // 100) is held within 200 x 140 at (150, 50).
                const geom::Rectangle held{b.x - MAX_DRAG_DIST, b.y - MAX_DRAG_DIST, b.width + 2 * MAX_DRAG_DIST,
                                           b.height + 2 * MAX_DRAG_DIST};
                // Leaving this area ends the press for good. Coming back does not restore Down, so
                // the release sends nothing until a new touch begins.
                if (!held.contains(touch->globalX, touch->globalY)) setState(State::Up);
            }
            break;
        case TouchPhase::Ended:
            if (state_ == State::Down) {
                // The state changes before the event goes out, so a listener sees the button
                // released, and one that disables it is not overruled afterwards.
                setState(State::Up);
                dispatchEventWith(Event::TRIGGERED, true);
            }
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Button::setText(std::string text) {
    text_ = std::move(text);
    if (text_.empty()) {
        if (label_) label_->removeFromParent();
        return;
    }
    if (!label_) {
        label_ =
            std::make_shared<TextField>(textBounds_.width, textBounds_.height, text_, font_, fontSize_, fontColor_);
        label_->initialize();
        label_->touchable = false;
        label_->setAutoScale(true);
        label_->x = textBounds_.x;
        label_->y = textBounds_.y;
    } else {
        label_->setText(text_);
    }
    // Covers both a new label and one that was detached while the text was empty.
    if (contents_ && label_->parent() == nullptr) contents_->addChild(label_);
}

void Button::setFont(std::shared_ptr<BitmapFont> font, double fontSize, std::uint32_t color) {
    font_ = std::move(font);
    fontSize_ = fontSize;
    fontColor_ = color;
    if (label_) {
        label_->setFont(font_);
        label_->setFontSize(fontSize_);
        label_->setColor(fontColor_);
    }
}

void Button::setTextBounds(const geom::Rectangle& bounds) {
    textBounds_ = bounds;
    if (label_) {
        label_->setBoxSize(bounds.width, bounds.height);
        label_->x = bounds.x;
        label_->y = bounds.y;
    }
}

void Button::dispose() {
    removeEventListenersOf(this);
    // A label detached for empty text is no longer under contents_, so it is disposed directly.
    if (label_) label_->dispose();
    DisplayObjectContainer::dispose();
}

}  // namespace platform::display

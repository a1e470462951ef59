/*
 * Builds a button from three centred children and turns a press and release into a sound and an
 * event. initialize() must come first, because the layout methods and setText() work on the
 * children it creates; either alignment can then replace its stacked layout. Sizes follow from the
 * backing, and a missing image counts as size 0. Touches arrive through one subscription on the
 * button itself, and destroyed_ is checked around each step that can run outside code.
 */
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

#include <cmath>
#include <cstdint>

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::widgets {


using platform::display::TouchPhase;

// The services are never null after this, but the geometry may be, which isOverButton() allows
// for.
ButtonWithIconAndText::ButtonWithIconAndText(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      geometry_(managers.screenGeometry()) {}

ButtonWithIconAndText::~ButtonWithIconAndText() = default;

void ButtonWithIconAndText::initialize(std::string_view backName, std::string_view iconName, std::string_view message) {
    if (destroyed_) return;
    buttonBacking_ = services_->image(backName, locator::GameServices::MissLine::Scenery);
    if (buttonBacking_) {
        buttonBacking_->alignPivot();
        buttonBacking_->setScale(BACKING_SCALE);
        addChild(buttonBacking_);
    }

    buttonIcon_ = services_->image(iconName, locator::GameServices::MissLine::Scenery);
    if (buttonIcon_) {
        buttonIcon_->alignPivot();
        buttonIcon_->setScale(ICON_SCALE);
        // Read after scaling, so the offset follows the displayed height: an icon 40 high is
        // placed at y = -18.
        buttonIcon_->y = -0.45 * buttonIcon_->height();
        addChild(buttonIcon_);
    }

    // The label's width comes from the backing, which must therefore exist by now: a backing 200
    // wide gives a label of 180.
    buttonText_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(0.9 * backingWidth()), static_cast<int>(LABEL_HEIGHT), core::common::util::StringUtility::upperCase(message),
        constants::FontTypes::MEDIUM_SMALL, LABEL_FONT_SIZE, 0xFFFFFF, false);
    buttonText_->setAutoScale(true);
    buttonText_->setHAlign("center");
    buttonText_->setVAlign("center");
    buttonText_->pivotX = 0.5 * buttonText_->boxWidth();
    buttonText_->pivotY = 0.5 * buttonText_->boxHeight();
    buttonText_->x = 0;
    // For a box 25 high the pivot is at 12.5 and the label's centre lies 15 below the button's
    // origin.
    buttonText_->y = 0.6 * buttonText_->boxHeight();
    buttonText_->touchable = false;
    addChild(buttonText_);

    // The handler captures a bare this, so the subscription is kept in a member and released on
    // disposal.
    touchListener_ = subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

void ButtonWithIconAndText::setText(std::string value) {
    if (buttonText_) buttonText_->setText(std::move(value));
}

double ButtonWithIconAndText::backingWidth() const {
    return buttonBacking_ ? buttonBacking_->width() : 0;
}
double ButtonWithIconAndText::backingHeight() const {
    return buttonBacking_ ? buttonBacking_->height() : 0;
}
double ButtonWithIconAndText::iconWidth() const {
    return buttonIcon_ ? buttonIcon_->width() : 0;
}

// The pivot is worked out again after the resize; with the old one the label would sit off its x
// and y by half the change in size.
void ButtonWithIconAndText::reshapeLabel(double width, double height, double fontSize) {
    if (!buttonText_) return;
    buttonText_->setFontSize(fontSize);
    buttonText_->setWidth(width);
    buttonText_->setHeight(height);
    buttonText_->pivotX = 0.5 * buttonText_->boxWidth();
    buttonText_->pivotY = 0.5 * buttonText_->boxHeight();
}

void ButtonWithIconAndText::alignElementsHorizontallyFixed() {
    if (destroyed_) return;
    if (buttonIcon_) {
        // Puts the icon 5 units in from the backing's left edge. With a backing of 200 and an icon
        // of 30, x = -100 + 15 + 5 = -80, so the icon spans -95 to -65.
        buttonIcon_->x = -0.5 * backingWidth() + 0.5 * iconWidth() + 5;
        buttonIcon_->y = 0;
    }
    reshapeLabel(0.75 * backingWidth(), 0.9 * backingHeight(), FIXED_FONT_SIZE);
    if (buttonText_) {
        // Shifts the label away from the icon: for a backing of 200 the box is 150 wide and
        // centred at 22, spanning -53 to 97.
        buttonText_->x = 0.11 * backingWidth();
        buttonText_->y = 0;
    }
}

void ButtonWithIconAndText::alignElementsHorizontallyDynamic() {
    if (destroyed_) return;
    // Must precede the measurement below, because the text's bounds depend on the new font size
    // and box.
    reshapeLabel(0.8 * backingWidth(), 0.9 * backingHeight(), DYNAMIC_FONT_SIZE);
    double textWidth = 0;
    if (buttonText_) {
        buttonText_->x = 0.5 * iconWidth();
        buttonText_->y = 0;
        textWidth = buttonText_->textBounds().width;
    }
    if (buttonIcon_) {
        // Uses the width of the text, not of its box. For text 80 wide and an icon of 30, the
        // label is centred at 15 and the icon at -55.
        buttonIcon_->x = -0.5 * textWidth - 0.5 * iconWidth();
        buttonIcon_->y = 0;
    }
}

bool ButtonWithIconAndText::isOverButton(platform::geom::Point stagePoint) const {
    double scale = 1;
    // A missing geometry or a factor that is zero, negative or not finite leaves the scale at 1.
    if (geometry_ && std::isfinite(geometry_->ContentScaleFactor) && geometry_->ContentScaleFactor > 0)
        scale = geometry_->ContentScaleFactor;
    const platform::geom::Point origin = localToGlobal({0, 0});
    // A button 100 wide at a factor of 2 reaches 100 pixels to each side, so with its origin at x
    // = 300 it accepts 200 to 400, edges included.
    const double halfWidth = 0.5 * width() * scale;
    const double halfHeight = 0.5 * height() * scale;
    return stagePoint.x >= origin.x - halfWidth && stagePoint.x <= origin.x + halfWidth &&
           stagePoint.y >= origin.y - halfHeight && stagePoint.y <= origin.y + halfHeight;
}

void ButtonWithIconAndText::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_) return;
    const auto* touch = event.getTouch(this);
    if (touch == nullptr) return;
    // Other phases change nothing: a finger dragged off the button leaves it pressed until the
    // touch ends.
    if (touch->phase == TouchPhase::Began) {
        setScale(buttonDownScale_);
    } else if (touch->phase == TouchPhase::Ended) {
        // Restored before the hit test, which then measures the button at its normal size and not
        // at the smaller pressed one.
        setScale(buttonUpScale_);
        if (!isOverButton({touch->globalX, touch->globalY})) return;
        // A listener may destroy the button: keep it alive until the dispatch returns.
        const auto keep = weak_from_this().lock();
        services_->playSound(CLICK_SOUND);
        // Checked again because the sound call comes between the first check and the event.
        if (!destroyed_) dispatchEventWith(TRIGGERED, false);
    }
}

void ButtonWithIconAndText::destroy() {
    if (destroyed_) return;
    touchListener_.reset();
    // The parent may hold the last reference; this one keeps the button alive until dispose() has
    // finished. The flag is left to dispose(), which would otherwise return at once.
    const auto keep = weak_from_this().lock();
    removeFromParent(false);
    dispose();
}

void ButtonWithIconAndText::dispose() {
    if (destroyed_) return;
    // Set before anything is released, so a repeated or nested call returns immediately. Disposing
    // the button directly also ends its touch handling, but unlike destroy() does not itself take
    // it out of its parent first.
    destroyed_ = true;
    touchListener_.reset();
    buttonBacking_.reset();
    buttonIcon_.reset();
    buttonText_.reset();
    Sprite::dispose();
}

}  // namespace puzzle::widgets

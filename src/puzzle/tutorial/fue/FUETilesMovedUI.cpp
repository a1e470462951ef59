/*
 * Shows either a number with its label or a release line, switching between them by visibility
 * rather than by rebuilding. initialize() creates and places the fields once; from then on
 * updateText() drives the display, letting the new number rise into place while a copy of the old
 * one floats up and fades. The cached count tells it whether anything changed and whether there is
 * an old number to float away.
 */
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"

#include <string>

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/constants/FontTypes.hpp"

namespace puzzle::tutorial::fue {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;

namespace {

// The first stage's colours, whatever the level.
constexpr std::uint32_t kLabelColor = constants::Colors::LEVEL_UI_LIGHT[0];
constexpr std::uint32_t kValueColor = constants::Colors::LEVEL_UI_LIGHTEST[0];

}  // namespace

FUETilesMovedUI::FUETilesMovedUI(const locator::CommonManagers& managers) : FueWidget(managers) {}

FUETilesMovedUI::~FUETilesMovedUI() = default;

void FUETilesMovedUI::initialize() {
    if (nameText_ || isDisposed()) return;
    const std::string& font = constants::FontTypes::MEDIUM;
    nameText_ = makeField(kLabelWidth, kLabelHeight, font, kLabelFontSize, kLabelColor);
    nameText_->setHAlign("left");
    nameText_->pivotX = 0;
    // The leading space is the gap between the two, since the number ends exactly where this field
    // begins.
    nameText_->setText(" " + text(REMAINING_KEY));
    valueText_ = makeField(kValueWidth, kValueHeight, font, kValueFontSize, kValueColor);
    valueText_->setHAlign("right");
    // With the pivot on the right edge, x is where the number ends, so more digits grow to the
    // left, away from the label.
    valueText_->pivotX = kValueWidth;
    releaseText_ = makeField(kReleaseWidth, kReleaseHeight, font, kReleaseFontSize, kValueColor);
    releaseText_->setText(text(RELEASE_KEY));
    addChild(nameText_);
    addChild(valueText_);
    addChild(releaseText_);
    placeValue();
}

void FUETilesMovedUI::placeValue() {
    // The pair is centred on the origin as if the number had one digit; the number ends where the label begins.
    const double labelWidth = nameText_->textBounds().width;
    // Takes a digit as 0.6 of the font size: 46 * 0.6 = 27.6. With a label 120 wide, labelLeft is
    // (27.6 - 120) / 2 = -46.2, so digit and label together span -73.8 to 73.8.
    const double digitWidth = kValueFontSize * 0.6;
    const double labelLeft = (digitWidth - labelWidth) / 2;
    nameText_->x = labelLeft;
    // The label's baseline sits on the number's.
    nameText_->y = (kValueHeight - kLabelHeight) / 2 - 4;
    valueText_->x = labelLeft;
    valueRestY_ = 0;
    valueText_->y = valueRestY_;
}

void FUETilesMovedUI::updateText(std::int32_t numLeft) {
    if (!valueText_ || isDisposed() || numLeft == cachedNumLeft_) return;
    if (numLeft > 0) {
        // On the first update, or after the release line, no old number is on show and no copy is
        // needed.
        if (cachedNumLeft_ > 0) {
            auto ghost = makeField(kValueWidth, kValueHeight, valueText_->fontName(), valueText_->fontSize(),
                                   valueText_->color());
            ghost->setHAlign("right");
            ghost->pivotX = kValueWidth;
            ghost->setText(std::to_string(cachedNumLeft_));
            ghost->x = valueText_->x;
            ghost->y = valueRestY_;
            // Taking the number's own index puts the copy behind it.
            addChildAt(ghost, static_cast<std::size_t>(getChildIndex(valueText_.get())));
            std::weak_ptr<VelTextField> gone = ghost;
            TweenVars vars;
            vars.onComplete = [gone] {
                if (auto field = gone.lock()) field->removeFromParent(true);
            };
            tween(ghost, kRiseSeconds,
                  {prop<&DisplayObject::alpha>(0), prop<&DisplayObject::y>(valueRestY_ - kGhostRise)}, std::move(vars));
        }
        // When counts change quickly the last rise may still be running and would fight over y and
        // alpha.
        stopTweensOf(valueText_);
        valueText_->setText(std::to_string(numLeft));
        valueText_->y = valueRestY_ + kValueRise;
        valueText_->alpha = 0;
        TweenVars vars;
        vars.ease = Ease::BackOut;
        tween(valueText_, kRiseSeconds, {prop<&DisplayObject::alpha>(1), prop<&DisplayObject::y>(valueRestY_)},
              std::move(vars));
    }
    // At 0 or less the number keeps its old text and is merely hidden.
    nameText_->visible = numLeft > 0;
    valueText_->visible = numLeft > 0;
    releaseText_->visible = numLeft <= 0;
    cachedNumLeft_ = numLeft;
}

}  // namespace puzzle::tutorial::fue

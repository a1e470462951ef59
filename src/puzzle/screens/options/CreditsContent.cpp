/*
 * Lays out a page with a title, two text columns and a back button in shares of the frame's size,
 * and fades them in and out with staggered delays. The base class makes the elements transparent,
 * so the page shows nothing until appear() runs. initialize() must come first, since the fades use
 * the elements it stores.
 */
#include "puzzle/screens/options/CreditsContent.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::options {

using constants::FontTypes;

void CreditsContent::initialize(const widgets::PopupBacking& back) {
    const auto size = back.originalDimensions();
    header_ = addText(size.x, TITLE_HEIGHT, text("options_credits_title", false), FontTypes::BOOK_SMALL,
                      TITLE_FONT_SIZE, TITLE_COLOR, 0, -0.33 * size.y);
    // Two columns of lines from their top-left corners: the left one reads from the left, the right one from the
    // right.
    const auto column = [&](std::string_view key, std::string_view align, double left) {
        auto field =
            addText(0.47 * size.x, size.y, text(key, true), FontTypes::BOOK_SMALL, COLUMN_FONT_SIZE, TEXT_COLOR, 0, 0);
        field->setHAlign(align);
        field->setVAlign("top");
        // addText() centres the pivot; back at 0, x and y place the box's top-left corner instead.
        field->pivotX = 0;
        field->pivotY = 0;
        field->x = left;
        field->y = -0.20 * size.y;
        return field;
    };
    // With a frame 500 wide each box is 235 wide: the left one spans -215 to 20, the right one -10
    // to 225. The boxes overlap by 30 in the middle, while their texts are aligned to the outer
    // sides.
    creditsLeftText_ = column("options_credits1_text", "left", -0.43 * size.x);
    creditsRightText_ = column("options_credits2_text", "right", -0.02 * size.x);
    backButton_ =
        addButton("orangeButton_up", "icon_back", text("options_button_back", false), 0, 0.33 * size.y, [this] {
            playClick();
            signal(events::GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED);
        });
    backButton_->setButtonUpScale(BACK_SCALE);
    backButton_->setButtonDownScale(BACK_PRESSED_SCALE);
    backButton_->setScale(BACK_SCALE);
}

// Does nothing before initialize(). At a frame height of 600 the title moves from -198 to -210.
void CreditsContent::increaseHeaderSize(const widgets::PopupBacking& back) {
    if (!header_) return;
    header_->setFontSize(LARGE_TITLE_FONT_SIZE);
    header_->y = -0.35 * back.originalDimensions().y;
}

void CreditsContent::appear(std::function<void()> onShown) {
    if (isDestroyed()) return;
    pageView(PAGE_VIEW);
    // The button's fade ends last, at 0.5 + 0.2 = 0.7 s, the moment touches are taken.
    fadeIn(0.2, {{header_, 0.3}, {creditsLeftText_, 0.4}, {creditsRightText_, 0.4}, {backButton_, 0.5}}, 0.7,
           std::move(onShown));
}

void CreditsContent::disappear(std::function<void()> onComplete) {
    // The end is tied to the left column, so onComplete runs at 0.2 + 0.2 = 0.4 s, before the
    // title's own fade would end at 0.6 s.
    fadeOut(0.2, {{backButton_, 0.1}, {creditsLeftText_, 0.2}, {creditsRightText_, 0.2}, {header_, 0.4}},
            creditsLeftText_, std::move(onComplete));
}

}  // namespace puzzle::screens::options

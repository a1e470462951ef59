/*
 * Builds a popup from a scaled frame, two texts and one button, all placed around the centre of
 * popupContainer_, and closes it when the button is pressed. buildElements() lays the parts out
 * from top to bottom, since the explanation's place depends on the title's measured text. The
 * button's listener leads to disappear(), which passes the closing on to the base. closing_ and
 * released_ decide whether a close request still counts: disappear() sets the first, destroy() and
 * dispose() set the second before they let go of anything.
 */
#include "puzzle/screens/messages/SampleMovePopup.hpp"

#include "core/ui/text/ButtonLabel.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::messages {

namespace {

constexpr double kTextAlpha = 0.9;
constexpr double kTextHeight = 200;
constexpr double kTitleTop = 10;
constexpr double kExplanationGap = 8;
constexpr double kButtonBottom = 10;
constexpr double kButtonScale = 0.4;

// The width loses its fraction: 0.96 * 470 = 451.2 gives a box 451 wide. The box is 200 high
// whatever the text, so what goes below a field has to be placed by its text bounds, not by its
// box.
std::shared_ptr<core::ui::text::VelTextField> makeField(double width, std::string_view text, double fontSize) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(kTextHeight),
                                                                std::string(text), constants::FontTypes::MEDIUM,
                                                                fontSize, 0xFFFFFF);
    field->setHAlign("center");
    field->setVAlign("top");
    field->alpha = kTextAlpha;
    field->touchable = false;
    return field;
}

}  // namespace

SampleMovePopup::SampleMovePopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

SampleMovePopup::~SampleMovePopup() = default;

void SampleMovePopup::buildElements() {
    GamePopup::buildElements();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_QUIT_CONFIRM_POPUP);

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, FRAME_MOVIE);
    const auto original = backing_->originalDimensions();
    // A frame without a measured size keeps its scale, which also avoids a division by zero.
    // Otherwise each axis is stretched on its own: an original 940 wide gets the factor 470 / 940
    // = 0.5.
    if (original.x > 0 && original.y > 0) {
        backing_->scaleX *= FRAME_WIDTH / original.x;
        backing_->scaleY *= FRAME_HEIGHT / original.y;
    }
    back_ = backing_;
    popupContainer_->addChild(backing_);

    // The centre is 0 and y grows downwards, so the top edge is -300 and the title starts at -290.
    const double top = -FRAME_HEIGHT / 2;
    title_ = makeField(FRAME_WIDTH, TITLE, 28);
    title_->x = -FRAME_WIDTH / 2;
    title_->y = top + kTitleTop;
    popupContainer_->addChild(title_);

    explanation_ = makeField(0.96 * FRAME_WIDTH, EXPLANATION, 32);
    explanation_->x = -0.48 * FRAME_WIDTH;
    // Uses the height the title's text really takes. With bounds starting at 0 and 34 high, the
    // explanation starts at -290 + 0 + 34 + 8 = -248; the title's full box would push it down to
    // -82.
    const auto laidOut = title_->textBounds();
    explanation_->y = title_->y + laidOut.y + laidOut.height + kExplanationGap;
    popupContainer_->addChild(explanation_);

    std::shared_ptr<locator::GameServices> services = managers_.gameServices();
    // Without services or the texture the popup is still built, but has no button: button() stays
    // null and disappear() has to be called from elsewhere.
    if (auto face = services ? services->texture("redButton_up", locator::GameServices::MissLine::Scenery) : nullptr) {
        button_ = std::make_shared<platform::display::Button>(face);
        button_->initialize();
        core::ui::text::ButtonLabel::addTextToButton(*button_, BUTTON_LABEL, constants::FontTypes::MEDIUM);
        button_->alignPivot();
        button_->setScale(kButtonScale);
        button_->x = 0.25 * FRAME_WIDTH;
        // The height is read after the scale is set. A height of 60 gives 300 - 10 - 30 = 260.
        button_->y = FRAME_HEIGHT / 2 - kButtonBottom - button_->height() / 2;
        popupContainer_->addChild(button_);
        // The listener holds a plain pointer to the popup, so it has to be gone before the popup
        // is; destroy() and dispose() both clear the set.
        listeners_.add(button_->subscribe(
            platform::display::Event::TRIGGERED,
            [this](platform::display::Event& event) {
                event.stopPropagation();
                disappear();
            },
            this));
    }
    resizeStageHandler();
}

// Calls after the first, or after a release, do nothing, so the base's closing is started once
// from here. Touches are refused first, so that no further press arrives while it runs.
void SampleMovePopup::disappear() {
    if (released_ || isDisposed() || closing_) return;
    closing_ = true;
    touchable = false;
    if (popupContainer_) popupContainer_->touchable = false;
    GamePopup::disappear();
}

void SampleMovePopup::destroy() {
    released_ = true;
    listeners_.clear();
    title_.reset();
    explanation_.reset();
    button_.reset();
    backing_.reset();
    GamePopup::destroy();
}

// Unlike destroy(), this keeps the texts and the button, so their getters still return them
// afterwards.
void SampleMovePopup::dispose() {
    released_ = true;
    listeners_.clear();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::messages

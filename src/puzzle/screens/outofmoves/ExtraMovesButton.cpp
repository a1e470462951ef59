/*
 * Builds a pack button from a scaled face and a label laid over it, then turns a press on the face
 * into an event carrying the pack's index. The index is fixed at construction and selects the
 * number of moves, which in turn selects the wording. The label is sized from the face, so the
 * face is made first. After destroy() the button stays displayed but is silent.
 */
#include "puzzle/screens/outofmoves/ExtraMovesButton.hpp"

#include <algorithm>
#include <string>

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/engine/board/GameProperties.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/hud/TargetScoreText.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::outofmoves {

namespace {

// The shown size of the faces, for a label without its face.
constexpr double kFaceHeight = 59;
constexpr double kWideFaceWidth = 99;
constexpr double kFaceWidth = 83;

}  // namespace

// Without services from the locator an empty set stands in, so services_ is never null and needs
// no checks later.
ExtraMovesButton::ExtraMovesButton(const locator::CommonManagers& managers, bool isLarge, std::int32_t packIndex)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      isLarge_(isLarge) {
    const auto& sizes = engine::board::GameProperties::EXTRA_MOVES_PACK_SIZES;
    // Out-of-range indices go to the nearest pack: with three sizes, -1 becomes 0 and 5 becomes 2.
    // The table must not be empty.
    packIndex_ = std::clamp<std::int32_t>(packIndex, 0, static_cast<std::int32_t>(sizes.size()) - 1);
    packSize_ = sizes[static_cast<std::size_t>(packIndex_)];

    // Fallback measures, replaced below by the real ones when the face's texture is found.
    double width = isLarge ? kWideFaceWidth : kFaceWidth;
    double height = kFaceHeight;
    if (auto face = services_->texture(isLarge ? WIDE_FACE : FACE, locator::GameServices::MissLine::Scenery)) {
        button_ = std::make_shared<platform::display::Button>(face);
        button_->initialize();
        // Scaled before width() and height() are read, so the label is fitted to the face as
        // shown.
        button_->setScale(FACE_SCALE);
        button_->alignPivot();
        addChild(button_);
        width = button_->width();
        height = button_->height();
        triggered_ = button_->subscribe(
            platform::display::Event::TRIGGERED, [this](platform::display::Event&) { onTriggered(); }, this);
    }

    std::string word;
    if (const auto& texts = managers.localizationManager())
        word = hud::TargetScoreText::textOf(*texts, packSize_ == 1 ? SINGULAR_KEY : PLURAL_KEY);
    // The sizes are cut to whole numbers: a wide face of 99 by 59 gives a box of 79 by 32. Without
    // a localization manager the text is just the number, such as "+5 ".
    label_ = std::make_shared<core::ui::text::VelTextField>(
        static_cast<int>(0.8 * width), static_cast<int>(0.55 * height), "+" + std::to_string(packSize_) + " " + word,
        constants::FontTypes::BOOK_SMALL, LABEL_FONT_SIZE, 0x000000);
    label_->setAutoScale(true);
    label_->setHAlign("center");
    label_->setVAlign("center");
    label_->pivotX = label_->boxWidth() / 2;
    label_->pivotY = label_->boxHeight() / 2;
    // Slightly above the middle: 8.85 up on a face 59 high.
    label_->y = -0.15 * height;
    // Lets presses on the text reach the face beneath it.
    label_->touchable = false;
    addChild(label_);
}

ExtraMovesButton::~ExtraMovesButton() = default;

void ExtraMovesButton::setColor(std::uint32_t rgb) {
    // Remembered even when there is no face to tint, so color() still answers with the last value.
    color_ = rgb;
    if (button_ && button_->image()) button_->image()->setTint(rgb);
}

void ExtraMovesButton::onTriggered() {
    if (destroyed_) return;
    services_->playSound(CLICK_SOUND);
    platform::display::Event event(std::string(events::GameEvent::EXTRA_MOVES_PACK_CHOSEN), false,
                                   PackChosenData{packIndex_});
    dispatchEvent(event);
}

void ExtraMovesButton::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Ends the subscription whose callback holds a bare pointer to this button.
    triggered_.reset();
    touchable = false;
}

void ExtraMovesButton::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::outofmoves

/*
 * Shows a title and a message picked by a message type, with a button that closes the popup.
 * buildElements() reads the type from the screen data and passes it to setMessageType(), which can
 * be called again later to swap both texts. The message is built transparent and appear() fades it
 * in, so the elements must be built before appear() runs. destroy() and dispose() both begin with
 * release(), whose released_ flag turns later calls to appear(), disappear() and setMessageType()
 * into no-ops.
 */
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"

#include <any>
#include <exception>

#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/LocalText.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/messages/PopupFade.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::messages {

namespace {

// The pivot sits in the middle of the box, so the x and y a caller sets give the field's centre.
// Only y is set below, which leaves the fields centred on the container's x of 0.
std::shared_ptr<core::ui::text::VelTextField> makeField(double width, double height, double fontSize,
                                                        std::uint32_t color) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height), "",
                                                                constants::FontTypes::BOOK, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = field->boxWidth() / 2;
    field->pivotY = height / 2;
    field->touchable = false;
    return field;
}

}  // namespace

// The engine is picked up once, here. Without game services it stays null, and the message's fade
// then ends at once instead of running.
SimpleMessagePopup::SimpleMessagePopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {}

// Dropped without destroy(): the listeners go with the members, the fades hold it weakly.
SimpleMessagePopup::~SimpleMessagePopup() = default;

std::string SimpleMessagePopup::text(std::string_view key) const {
    return localText(managers_, key, true);
}

void SimpleMessagePopup::buildElements() {
    GamePopup::buildElements();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_SIMPLE_MESSAGE_POPUP);

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, FRAME_MOVIE);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE, widgets::PopupBacking::DEFAULT_HEADER_OFFSET);
    // The layout is in shares of the frame's original size, measured from its centre. With a
    // height of 600 the title lands at -210, the message at -78 and the button at 180.
    const double w = backing_->originalDimensions().x;
    const double h = backing_->originalDimensions().y;
    back_ = backing_;
    popupContainer_->addChild(backing_);

    title_ = makeField(0.8 * w, 100, FONT_SIZE, TITLE_COLOR);
    title_->y = -0.35 * h;
    popupContainer_->addChild(title_);

    message_ = makeField(0.85 * w, 200, FONT_SIZE, MESSAGE_COLOR);
    message_->y = -0.13 * h;
    // Stays invisible until appear() fades it to 1; the title has no fade of its own.
    message_->alpha = 0;
    popupContainer_->addChild(message_);

    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type. The type is then an empty string, which leaves both texts empty.
    const auto* given = std::any_cast<ScreenData>(&data());
    // Comes after both fields are made, because setMessageType() skips a field that is still null.
    setMessageType(given != nullptr ? given->messageType : std::string());

    continueButton_ = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    continueButton_->initialize("orangeButton_up", "icon_play", text("button_continue"));
    continueButton_->y = 0.3 * h;
    popupContainer_->addChild(continueButton_);
    listeners_.add(continueButton_->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED, [this](platform::display::Event&) { disappear(); }, this));
    resizeStageHandler();
}

void SimpleMessagePopup::setMessageType(std::string_view messageType) {
    if (released_) return;
    messageType_ = std::string(messageType);
    std::string title;
    std::string message;
    // Both known types share one branch and differ only in their keys. Any other type leaves the
    // two strings empty, which clears texts set earlier.
    const bool attempt = messageType == GC_USER_AUTH_ATTEMPT;
    if (attempt || messageType == GC_AUTH_FAILED) {
        // Defined before the title and the body are looked up, so the tag already has its value by
        // then.
        if (const auto& texts = managers_.localizationManager())
            texts->defineSubstitution(GAME_SERVICE_TAG, text("game_services_googleGames"));
        title = text(attempt ? "game_services_auth_attempt_title" : "game_services_auth_failed_title");
        message = text(attempt ? "game_services_auth_attempt_body" : "game_services_auth_failed_body");
    }
    if (title_) title_->setText(std::move(title));
    if (message_) message_->setText(std::move(message));
}

void SimpleMessagePopup::appear() {
    if (released_ || isDisposed()) return;
    GamePopup::appear();
    // The fade starts 0.5 s after this call and ends at 0.5 + 0.2 = 0.7 s.
    PopupFade::run(tweens_, message_, 1, MESSAGE_IN_SECONDS, MESSAGE_IN_DELAY, nullptr);
}

// closing_ is not set back here, so a second press or a second call while the popup is closing
// does not start the base's closing again.
void SimpleMessagePopup::disappear() {
    if (released_ || isDisposed() || closing_) return;
    closing_ = true;
    touchable = false;
    if (popupContainer_) popupContainer_->touchable = false;
    GamePopup::disappear();
}

// Runs its steps once, so dispose() after destroy() is harmless here. The flag is set first, so
// that a call coming back during the teardown already finds the popup released.
void SimpleMessagePopup::release() {
    if (released_) return;
    released_ = true;
    listeners_.clear();
    // Needs the element's address, so it must run before destroy() resets message_.
    if (tweens_ && message_) tweens_->killTweensOf(message_.get());
    if (continueButton_) continueButton_->destroy();
}

void SimpleMessagePopup::destroy() {
    release();
    title_.reset();
    message_.reset();
    continueButton_.reset();
    backing_.reset();
    GamePopup::destroy();
}

// Lets go of the backing only; title(), message() and continueButton() still return their objects,
// the button already destroyed by release().
void SimpleMessagePopup::dispose() {
    release();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::messages

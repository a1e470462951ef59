/*
 * Shows a popup while Facebook login and score syncing go on, and closes it according to how they
 * end. Once built, it listens to the Facebook manager and the event bus: a failure changes the
 * message and closes after a delay, readiness closes after its own delay, and a completed sync
 * queues the level select panel and closes at once. These paths and the back button meet in
 * disappear(), which runs once, stops the listening and fades the contents out. destroy() and
 * dispose() share release(), which stops timers, listeners and fades.
 */
#include "puzzle/screens/friends/FacebookDataSyncPopup.hpp"

#include <exception>

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/events/Event.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/LocalText.hpp"
#include "puzzle/screens/messages/PopupFade.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::screens::friends {

using messages::PopupFade;

namespace {

constexpr double kFade = 0.2;
// Start times of the three staggered fades, in seconds. With kFade they overlap: 0.05 to 0.25,
// 0.15 to 0.35 and 0.25 to 0.45. Opening runs title, message, button; closing runs the reverse.
constexpr double kFirstAt = 0.05;
constexpr double kSecondAt = 0.15;
constexpr double kThirdAt = 0.25;
constexpr double kTextHeight = 100;

}  // namespace

// tweens_ is null without game services; closeLater() then sets no timer. The context may be null
// too, in which case listen() skips the Facebook manager.
FacebookDataSyncPopup::FacebookDataSyncPopup(core::IApplicationContext* context,
                                             const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      tweens_(managers.gameServices() ? managers.gameServices()->tweens() : nullptr) {}

// Dropped without destroy(): the listeners go with the members, every timed step holds it weakly.
FacebookDataSyncPopup::~FacebookDataSyncPopup() = default;

std::string FacebookDataSyncPopup::text(std::string_view key) const {
    return localText(managers_, key, true);
}

// The base class goes first, as popupContainer_ is used below without a check.
void FacebookDataSyncPopup::buildElements() {
    GamePopup::buildElements();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_FACEBOOK_DATA_SYNC_POPUP);

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, FRAME_MOVIE);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE, widgets::PopupBacking::DEFAULT_HEADER_OFFSET);
    // Read before the stretch, so the places below are shares of the unstretched frame. With h =
    // 400 the title stands at -128 and the button at 140.
    const double w = backing_->originalDimensions().x;
    const double h = backing_->originalDimensions().y;
    // Stretches the frame alone: the texts and the button are added to popupContainer_ beside it,
    // not inside it, and keep their proportions.
    backing_->scaleY *= FRAME_STRETCH;
    back_ = backing_;
    popupContainer_->addChild(backing_);

    // Builds a text centred on the given y, invisible until appear() fades it in. It captures
    // locals by reference, so it must not outlive this function.
    const auto makeField = [&](std::string_view key, double y) {
        auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(0.8 * w),
                                                                    static_cast<int>(kTextHeight), text(key),
                                                                    constants::FontTypes::BOOK, FONT_SIZE, TEXT_COLOR);
        field->setHAlign("center");
        field->setVAlign("center");
        field->setAutoScale(true);
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = kTextHeight / 2;
        field->y = y;
        field->alpha = 0;
        field->touchable = false;
        popupContainer_->addChild(field);
        return field;
    };
    header_ = makeField("facebook_title", -0.32 * h);
    message_ = makeField("facebook_syncing", 0);

    backButton_ = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    backButton_->initialize("orangeButton_thin_up", "icon_back", text("options_button_back"));
    backButton_->y = 0.35 * h;
    backButton_->alpha = 0;
    popupContainer_->addChild(backButton_);
    // Needs no check of its own, because disappear() ignores calls once closing has begun.
    listeners_.add(backButton_->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED, [this](platform::display::Event&) { disappear(); }, this));

    // Follows the creation of message_: a failure reported earlier would have no field to write
    // to, and the syncing text would then be shown instead.
    listen();
    resizeStageHandler();
}

// Failures of the dialog and the login come from the Facebook manager itself, the rest from the
// bus. Without a bus only those two are heard.
void FacebookDataSyncPopup::listen() {
    if (context_ != nullptr) facebook_ = context_->getRealization<services::social::IFacebookManager>();
    if (facebook_) {
        for (const auto type : {services::social::IFacebookManager::FB_DIALOG_FAILED,
                                services::social::IFacebookManager::LOGGED_IN_FB_FAILED})
            listeners_.add(facebook_->subscribe(
                type, [this](platform::events::Event&) { showErrorMessage(); }, this));
    }
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    using Callback = core::eventbus::IVelEventBus::DisplayCallback;
    // Subscribes a member function behind a shared check. onReady() and onSyncCompleted() rely on
    // it, having none of their own: without it a late event could set a new timer after
    // disappear() had cleared them. The stored callback copies this and react, so it may outlive
    // the helper.
    const auto on = [&](std::string_view type, void (FacebookDataSyncPopup::*react)()) {
        listeners_.add(bus->subscribeDisplay(type, Callback([this, react](platform::display::Event&) {
                                                 if (!closing_ && !released_) (this->*react)();
                                             })));
    };
    on(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY, &FacebookDataSyncPopup::onReady);
    on(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED,
       &FacebookDataSyncPopup::showErrorMessage);
    on(data::DataSyncManager::LEADERBOARD_SCORE_SYNC_COMPLETED, &FacebookDataSyncPopup::onSyncCompleted);
    on(data::DataSyncManager::LEADERBOARD_SCORE_SYNC_FAILED, &FacebookDataSyncPopup::showErrorMessage);
}

// May run inside one of the callbacks it removes, as onSyncCompleted() gets here through
// disappear(). Code added to those callbacks must not use their captures after the reaction
// returns.
void FacebookDataSyncPopup::stopListening() {
    listeners_.clear();
    facebook_.reset();
}

// Checks the state itself because the Facebook listeners call it directly. A further failure
// writes the text again but does not extend the time to closing.
void FacebookDataSyncPopup::showErrorMessage() {
    if (closing_ || released_) return;
    failureShown_ = true;
    if (message_) message_->setText(text("facebook_auth_failed"));
    closeLater(FAILURE_CLOSE_DELAY, failureClose_);
}

// Leaves the popup up for a while instead of closing it, so a completed or failed sync can still
// be heard until the timer fires.
void FacebookDataSyncPopup::onReady() {
    closeLater(READY_CLOSE_DELAY, readyClose_);
}

// Sends the follow-up event wrapped as data of a queue event, then closes without a delay. If a
// handler has already begun closing the popup, the last call does nothing.
void FacebookDataSyncPopup::onSyncCompleted() {
    if (const auto& bus = managers_.eventBus()) {
        events::GameFlowData data;
        data.event = std::string(events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
        events::GameFlowEvent event(events::GameFlowEvent::QUEUE_GAME_FLOW_EVENT, false, data);
        bus->dispatchDisplayEvent(event);
    }
    disappear();
}

// The timer is passed by reference so that failure and readiness each keep their own handle.
// Without a tween engine nothing is set.
void FacebookDataSyncPopup::closeLater(double seconds, platform::tween::TweenHandle& timer) {
    // The first timer of each kind stays; the earlier of the two closes the popup.
    if (!tweens_ || tweens_->isActive(timer)) return;
    // The popup is the target of the call, which lets killDelayedCallsTo(this) remove both timers
    // together.
    timer = tweens_->delayedCall(seconds, whileAlive([this] { disappear(); }), this);
}

bool FacebookDataSyncPopup::isClosePending() const {
    return tweens_ && (tweens_->isActive(failureClose_) || tweens_->isActive(readyClose_));
}

void FacebookDataSyncPopup::appear() {
    if (released_ || isDisposed()) return;
    GamePopup::appear();
    PopupFade::run(tweens_, header_, 1, kFade, kFirstAt, nullptr);
    PopupFade::run(tweens_, message_, 1, kFade, kSecondAt, nullptr);
    PopupFade::run(tweens_, backButton_, 1, kFade, kThirdAt, nullptr);
}

// closing_ is set before anything else and is not cleared here, so the first caller wins and later
// timers, events or presses return at once.
void FacebookDataSyncPopup::disappear() {
    if (released_ || isDisposed() || closing_) return;
    closing_ = true;
    // Removes the other close timer as well, whichever path led here.
    if (tweens_) tweens_->killDelayedCallsTo(this);
    stopListening();
    touchable = false;
    if (popupContainer_) popupContainer_->touchable = false;
    PopupFade::run(tweens_, backButton_, 0, kFade, kFirstAt, nullptr);
    // The base class's closing starts when the message has faded, at 0.15 + 0.2 = 0.35 s, while
    // the title still has 0.1 s to go. The wrapper drops the step if the popup is gone by then.
    PopupFade::run(tweens_, message_, 0, kFade, kSecondAt, whileAlive([this] { GamePopup::disappear(); }));
    PopupFade::run(tweens_, header_, 0, kFade, kThirdAt, nullptr);
}

// The common first half of destroy() and dispose(), done once whichever comes first. It leaves the
// pointers set, since the callers reset them afterwards.
void FacebookDataSyncPopup::release() {
    if (released_) return;
    released_ = true;
    stopListening();
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        // The list type is spelled out because the elements are of different classes and a bare
        // braced list could not be deduced.
        for (const auto& element :
             std::initializer_list<std::shared_ptr<platform::display::DisplayObject>>{header_, message_, backButton_})
            if (element) tweens_->killTweensOf(element.get());
    }
    if (backButton_) backButton_->destroy();
}

// release() has to come before the resets, as it reaches the fades and the button through these
// pointers.
void FacebookDataSyncPopup::destroy() {
    release();
    header_.reset();
    message_.reset();
    backButton_.reset();
    backing_.reset();
    GamePopup::destroy();
}

void FacebookDataSyncPopup::dispose() {
    release();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::friends

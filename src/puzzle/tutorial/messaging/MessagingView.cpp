#include "puzzle/tutorial/messaging/MessagingView.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/tutorial/messaging/CalloutArrow.hpp"
#include "puzzle/widgets/Narrator.hpp"

namespace puzzle::tutorial::messaging {

MessagingView::MessagingView(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      eventBus_(managers.eventBus()) {}

MessagingView::~MessagingView() = default;

void MessagingView::initialize(const std::shared_ptr<platform::display::Sprite>& /*touchListenLayer*/,
                               const std::shared_ptr<platform::display::Sprite>& /*parentLayer*/,
                               std::string_view /*fontName*/, std::string_view /*clickSfxName*/) {}
void MessagingView::addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>&, bool) {}
void MessagingView::destroy() {
    destroyed_ = true;
}
bool MessagingView::isInSequenceNotListeningForEvent() const {
    return currentSequenceName_.has_value() && !eventsToListenTo_.has_value();
}
void MessagingView::showScrim(double) {}
void MessagingView::showBlackScrim(double) {}
void MessagingView::hideScrim(bool) {}
void MessagingView::returnDisplayObjectsAboveScrimToParents() {}
void MessagingView::showSpeechAt(double, double, std::string_view, std::string_view, double, double, double, bool) {}
void MessagingView::hideNarrator() {}
void MessagingView::hideNarratorBody() {}
void MessagingView::hideSpeechText() {}
void MessagingView::showCalloutArrowAt(double, double, double) {}
void MessagingView::hideCalloutArrow() {}
void MessagingView::showSpecialImageAt(std::string_view, double, double) {}
void MessagingView::removeSpecialImage() {}
void MessagingView::hideEverything() {}
void MessagingView::addBranchingPath(std::string_view, BusCallback) {}
void MessagingView::onStepToNextMessageEventToListenToTriggered(platform::display::Event&) {
    stepToNextMessage();
}
void MessagingView::stepToNextMessage() {}
void MessagingView::stopListeningForEvents() {
    eventsToListenTo_.reset();
}
void MessagingView::onTouch(platform::display::TouchEvent&) {}
void MessagingView::releaseLockLater() {}
void MessagingView::clear() {}

}  // namespace puzzle::tutorial::messaging

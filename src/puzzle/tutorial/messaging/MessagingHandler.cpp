#include "puzzle/tutorial/messaging/MessagingHandler.hpp"

#include <stdexcept>

#include "core/storage/IStorageManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::tutorial::messaging {

MessagingHandler::MessagingHandler(const locator::CommonManagers& managers)
    : MessagingView(managers), storageManager_(managers.storageManager()) {}

MessagingHandler::~MessagingHandler() = default;

void MessagingHandler::destroy() {
    storageManager_.reset();
    MessagingView::destroy();
}
void MessagingHandler::startSequence(std::string_view) {}
void MessagingHandler::addSequenceToQueue(std::string_view) {}
void MessagingHandler::completeSequence() {}
bool MessagingHandler::haveShownSequence(std::string_view) const {
    return false;
}

}  // namespace puzzle::tutorial::messaging

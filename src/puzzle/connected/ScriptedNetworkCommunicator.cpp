#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/runtime/Timer.hpp"

namespace puzzle::connected {

ScriptedNetworkCommunicator::ScriptedNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context,
                                                         SocialFixture fixture)
    : context_(std::move(context)), fixture_(std::move(fixture)) {}

ScriptedNetworkCommunicator::~ScriptedNetworkCommunicator() {
    destroy();
}

void ScriptedNetworkCommunicator::initialize() {}
bool ScriptedNetworkCommunicator::isFBPossibleToUse() const {
    return fixture_.login != SocialFixture::Login::Unavailable;
}
void ScriptedNetworkCommunicator::loginToFB() {}
void ScriptedNetworkCommunicator::loadLeaderboardDataById(std::string_view, BoardHandler, bool, std::string_view, int,
                                                          int, bool) {}
void ScriptedNetworkCommunicator::removeLoadingLeaderboardCallback(const BoardHandler&) {}
void ScriptedNetworkCommunicator::saveLeaderboard(std::string_view, double) {}
void ScriptedNetworkCommunicator::sendFBInvite(const std::vector<std::string>&, const std::optional<std::string>&,
                                               const std::optional<std::string>&, InviteCallback) {}
void ScriptedNetworkCommunicator::destroy() {
    destroyed_ = true;
    waiting_.clear();
    timers_.clear();
}
std::size_t ScriptedNetworkCommunicator::pending() const {
    return waiting_.size();
}
void ScriptedNetworkCommunicator::answerPending() {}
void ScriptedNetworkCommunicator::setPages(std::vector<SocialFixture::Page> pages) {
    fixture_.pages = std::move(pages);
}
void ScriptedNetworkCommunicator::finishLogin(bool) {}

}  // namespace puzzle::connected

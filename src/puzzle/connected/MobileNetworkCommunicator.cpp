/*
 * Takes the player from a social login to a working leaderboard and passes the results to the bus.
 * initialize() builds one parameter set, which the later steps share and update, then waits for
 * the login outcome or goes on at once if the player is already logged in. From there control runs
 * in a chain: platform login, profile, two friend lists requested side by side, then a new
 * leaderboard communicator. A failed login ends in the failure notice, while a failed profile or
 * friends reply lets the chain go on with less data. Delayed calls and replies check a liveness
 * token, and chain replies a chain number too, so late ones do nothing.
 */
#include "puzzle/connected/MobileNetworkCommunicator.hpp"

#include <algorithm>
#include <any>

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/modules/Parameters.hpp"
#include "platform/display/Event.hpp"
#include "platform/events/Event.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/IAuthService.hpp"
#include "services/platformservice/ICommonService.hpp"
#include "services/platformservice/INetworkServiceCreator.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/social/FacebookManagerEvent.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IUserCluster.hpp"
#include "services/social/graph/GraphApiNetworkCall.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "services/social/leaderboards/FacebookLeaderboardCommunicator.hpp"

namespace puzzle::connected {

namespace {

using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::social::FacebookManagerEvent;
using services::social::graph::ISocialUserData;
using services::social::graph::SocialUserDataList;
using services::social::leaderboards::FacebookLeaderboardCommunicator;
using Event = platform::events::Event;
using BoardEvent = platform::display::Event;
using lbEvent = services::social::leaderboards::LeaderboardCommunicatorEvent;

constexpr int kFlushSeconds = 120;
constexpr int kCheckAlways = 0;
constexpr std::int32_t kAppFriendsLimit = 100;
constexpr std::int32_t kInvitableLimit = 5000;

/// The leaderboard communicator's event data, sent on with the bus notice.
std::any dataOf(const BoardEvent& event) {
    // Copies the JSON, so the notice does not depend on the event that carried it. An event with
    // no data, or data of another type, gives an empty any, and the notice still goes out.
    if (const auto* data = event.dataAs<nlohmann::ordered_json>()) return *data;
    return {};
}

/// The ids a sent invitation reached; none for a failed or cancelled dialog.
std::optional<std::vector<std::string>> invitedIds(const ResultData& result) {
    // A null result or a reply of another type makes the cast null, so it counts as a failed
    // dialog, just like a reply with an "error_code" field.
    const auto reply = std::dynamic_pointer_cast<services::platformservice::calls::JsonReply>(result);
    if (!reply || !reply->value.is_object() || reply->value.contains("error_code")) return std::nullopt;
    // Stays empty, which is not the same as none, when the reply is a valid object that names
    // nobody.
    std::vector<std::string> ids;
    // "toUsers" comes first; "to" is read only if the first key gave no ids, so the two lists are
    // never mixed.
    for (const char* key : {"toUsers", "to"}) {
        const auto found = reply->value.find(key);
        if (found == reply->value.end()) continue;
        if (found->is_array()) {
            for (const auto& id : *found)
                if (id.is_string()) ids.push_back(id.get<std::string>());
        } else if (found->is_string()) {
            std::string text = found->get<std::string>();
            // Splits at commas and skips empty pieces. "12,,34" gives "12" (0 to 2), nothing at 3,
            // then "34" (4 to 6); from becomes 7, past the size of 6, and the loop ends. Taking
            // min with the size turns "no comma found" into the end of the text.
            for (std::size_t from = 0; from <= text.size();) {
                const auto comma = std::min(text.find(',', from), text.size());
                if (comma > from) ids.push_back(text.substr(from, comma - from));
                from = comma + 1;
            }
        }
        if (!ids.empty()) break;
    }
    return ids;
}

}  // namespace

MobileNetworkCommunicator::MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context)
    : context_(std::move(context)) {
    if (!context_) return;
    eventBus_ = context_->getRealization<core::eventbus::IVelEventBus>();
    const auto params = context_->getInitParameters();
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    // Only a raw pointer is kept, so the stage's runtime must outlive this object. Without a stage
    // it stays null, and failLater() then reports at once.
    if (stage != nullptr && *stage != nullptr) runtime_ = &(*stage)->runtime();
}

MobileNetworkCommunicator::~MobileNetworkCommunicator() {
    destroy();
}

// A missing context, a missing parameter and one that is not a string all read as empty text,
// which lets callers test for empty before using a default.
std::string MobileNetworkCommunicator::initText(std::string_view key) const {
    if (!context_) return {};
    const auto params = context_->getInitParameters();
    const auto* text = core::modules::parameterAs<std::string>(params.get(), key);
    return text != nullptr ? *text : std::string();
}

void MobileNetworkCommunicator::initialize() {
    // Runs once, and not at all after destroy(); a second run would add the login listeners again.
    if (initialized_ || destroyed_) return;
    initialized_ = true;
    if (context_) {
        if (auto creator = context_->getRealization<services::platformservice::INetworkServiceCreator>())
            commonService_ = creator->getCommonService(std::nullopt);
    }

    // Trailing slashes are dropped before the service path is appended: "root//" becomes "root".
    std::string root = initText(PARAM_PLATFORM_URL);
    while (!root.empty() && root.back() == '/') root.pop_back();
    const std::string base = root + std::string(SERVICE_PATH);
    std::string orvenaKey = initText(PARAM_ORVENA_KEY);
    if (orvenaKey.empty()) orvenaKey = DEFAULT_ORVENA_KEY;
    std::string gameKey = initText(PARAM_GAME_KEY);
    if (gameKey.empty()) gameKey = DEFAULT_GAME_KEY;
    const std::string common = base + "/Service.Api/OrvenaCommon.svc";

    params_ = std::make_shared<ServiceParams>(runtime_);
    // Holds until the platform login succeeds; onPlatformOutcome() then changes it to "fb" and
    // fills in the login, which starts out empty here.
    params_->setData(ServiceParams::AUTHORIZATION_KEY, "device");
    params_->setData(ServiceParams::ORVENA_COMMON_SERVICE, common);
    params_->setData(ServiceParams::FB_API_SERVICE, base + "/Service.Api/FBApi.svc");
    params_->setData(ServiceParams::MD_5_SIGN, initText(PARAM_SIGNING_SALT));
    params_->setData(ServiceParams::ASSET_SERVICE, base + "/Asset.Api/AssetService.svc");
    params_->setData(ServiceParams::ORVENA_KEY, orvenaKey);
    params_->setData(ServiceParams::GAME_KEY, gameKey);
    params_->setData(ServiceParams::LOGIN, "");
    params_->setData(ServiceParams::PING_URL, common + "/" + orvenaKey + "/misc/ping");
    // Without it the graph calls would go to the real social network's graph.
    if (const std::string graph = initText(PARAM_GRAPH_URL); !graph.empty())
        params_->setData(services::social::graph::GraphApiNetworkCall::GRAPH_URL_KEY, graph);

    if (context_) facebookManager_ = context_->getRealization<services::social::IFacebookManager>();
    if (!facebookManager_) return;
    // An existing login may send no further login event, so the chain is started directly, and
    // only when the platform login is still to be done.
    if (facebookManager_->isFBLogged()) {
        if (!facebookManager_->isPlatformLogged()) onSocialOutcome();
        return;
    }
    // Success and failure share one handler, which asks the manager for its state instead of
    // reading the event type. Passing this as owner lets destroy() remove both listeners in one
    // call.
    for (const auto type : {FacebookManagerEvent::LOGGED_IN_FB_SUCCESSED, FacebookManagerEvent::LOGGED_IN_FB_FAILED})
        facebookManager_->addEventListener(
            type, [this](Event&) { onSocialOutcome(); }, this);
}

bool MobileNetworkCommunicator::isFbLeaderBoardCommunicatorReady() const {
    return fbCommunicator_ && fbCommunicator_->initialized();
}

bool MobileNetworkCommunicator::isFBLoginInProgress() const {
    return facebookManager_ && facebookManager_->isLoginInProgress();
}

bool MobileNetworkCommunicator::isFBLogged() const {
    return facebookManager_ && facebookManager_->isFBLogged();
}

bool MobileNetworkCommunicator::isFBPossibleToUse() const {
    return facebookManager_ && facebookManager_->isPossibleToUse();
}

// The result of a started login arrives through the listeners added in initialize(). A login that
// cannot start is reported as a failure on the bus.
void MobileNetworkCommunicator::loginToFB() {
    if (destroyed_) return;
    if (facebookManager_ && facebookManager_->isInitialized() && facebookManager_->isPossibleToUse()) {
        facebookManager_->logInToFB();
        return;
    }
    failLater();
}

void MobileNetworkCommunicator::fail() {
    if (!destroyed_ && eventBus_) eventBus_->dispatchDisplayEventWith(LEADERBOARD_COMMUNICATOR_FAILED);
}

// Posting lets the caller of loginToFB() return before the failure notice goes out. With no
// runtime there is no queue, and the notice is sent inside the call.
void MobileNetworkCommunicator::failLater() {
    if (runtime_ == nullptr) {
        fail();
        return;
    }
    // The task holds the token weakly. destroy() drops the only lasting reference, so a task still
    // queued then finishes without touching this object.
    runtime_->tasks().post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) fail();
    });
}

void MobileNetworkCommunicator::onSocialOutcome() {
    if (destroyed_) return;
    if (!facebookManager_->isFBLogged()) {
        fail();
        return;
    }
    // A new chain: replies of an earlier one are dropped, and nothing of its lists is kept.
    ++chain_;
    // The flags must be cleared with the new chain: if one were left true, the first friends reply
    // would build the board before the second list had arrived.
    invFriendsReady_ = false;
    appFriendsReady_ = false;
    invitableFriends_.reset();
    appFriends_.reset();

    std::shared_ptr<services::platformservice::IAuthService> auth;
    if (context_) {
        if (auto creator = context_->getRealization<services::platformservice::INetworkServiceCreator>())
            auth = creator->getAuthService(std::nullopt);
    }
    if (!auth) {
        fail();
        return;
    }
    // A later chain finds the service initialized and skips this step.
    if (!auth->isInitialized()) auth->initialize(true, kFlushSeconds, params_, true, kCheckAlways);
    // Added once for all chains, since a second pair would run onPlatformOutcome() twice per
    // login. They go in before loginToPlatform(), so an outcome reported during that call is heard
    // too.
    if (!platformListening_) {
        platformListening_ = true;
        for (const auto type : {FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL,
                                FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_SUCCESS})
            facebookManager_->addEventListener(
                type, [this](Event& event) { onPlatformOutcome(event); }, this);
    }
    facebookManager_->loginToPlatform(auth, params_);
}

// Any type other than success counts as failure.
void MobileNetworkCommunicator::onPlatformOutcome(const Event& event) {
    if (destroyed_) return;
    if (event.type() != FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_SUCCESS) {
        fail();
        return;
    }
    // The player's credentials go into the shared parameters first, because the common service and
    // the clusters are then initialized with them. Missing values are stored as empty text.
    currentUserId_ = facebookManager_->userId().value_or("");
    params_->setData(ServiceParams::LOGIN, currentUserId_);
    params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, facebookManager_->accessToken().value_or(""));
    params_->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
    params_->setData(ServiceParams::USER_AUTH_TOKEN, facebookManager_->platformAuthToken().value_or(""));
    if (commonService_) commonService_->initialize(true, kFlushSeconds, params_, true, kCheckAlways);
    facebookManager_->initializeClusters(commonService_, params_);
    requestProfile();
}

// Asks for the player's own profile before the friends, because requestFriends() adds that profile
// to the friends list.
void MobileNetworkCommunicator::requestProfile() {
    const auto users = facebookManager_->userCluster();
    if (!users) {
        // No cluster to ask: the chain goes on as after failed replies.
        userSocialData_ = std::make_shared<services::social::graph::SocialUserData>();
        appFriendsReady_ = true;
        invFriendsReady_ = true;
        onFriendsReply();
        return;
    }
    // The request remembers the chain number it was made under. If a second login raises chain_
    // from 1 to 2, a reply still holding 1 is dropped. The token is checked first, as the other
    // tests read members of this object.
    users->callGetUserInfoNetworkCall(
        "me", [this, alive = std::weak_ptr<int>(alive_), chain = chain_](const ResultData& result) {
            if (!alive.lock() || destroyed_ || chain != chain_) return;
            userSocialData_ = std::dynamic_pointer_cast<ISocialUserData>(result);
            if (!userSocialData_) userSocialData_ = std::make_shared<services::social::graph::SocialUserData>();
            requestFriends();
        });
}

void MobileNetworkCommunicator::requestFriends() {
    const auto users = facebookManager_->userCluster();
    const std::string login = params_->getData(ServiceParams::LOGIN).value_or("");
    // Each friends callback gets a copy of this check, with the chain number fixed now, not when
    // the reply arrives.
    const auto guard = [this, alive = std::weak_ptr<int>(alive_), chain = chain_] {
        return alive.lock() && !destroyed_ && chain == chain_;
    };
    users->callGetAppFriends(
        login,
        [this, guard](const ResultData& result) {
            if (!guard()) return;
            // Set even when the cast below gives null: a failed reply still counts as received,
            // otherwise the board would never be built.
            appFriendsReady_ = true;
            appFriends_ = std::dynamic_pointer_cast<SocialUserDataList>(result);
            // Puts the player among their own friends, before onFriendsReply() can pass the list
            // to the board. If the list request failed, there is nothing to add to.
            if (appFriends_ && userSocialData_) appFriends_->users.push_back(userSocialData_);
            onFriendsReply();
        },
        false, kAppFriendsLimit, 0);
    users->callGetInvitableFriends(
        login,
        [this, guard](const ResultData& result) {
            if (!guard()) return;
            invFriendsReady_ = true;
            // Also kept for sendFBInvite(), which takes its default recipients from this list.
            invitableFriends_ = std::dynamic_pointer_cast<SocialUserDataList>(result);
            onFriendsReply();
        },
        kInvitableLimit, 0);
}

void MobileNetworkCommunicator::onFriendsReply() {
    // The replies may come in either order; the first finds the other flag false and does nothing,
    // the second builds the board.
    if (appFriendsReady_ && invFriendsReady_) buildLeaderboardCommunicator();
}

void MobileNetworkCommunicator::buildLeaderboardCommunicator() {
    // Detaches from the board of an earlier chain so that its events no longer reach the bus.
    // Clearing the load flag makes the next load attach its listeners to the new board.
    if (fbCommunicator_) fbCommunicator_->removeEventListenersOf(this);
    loadListening_ = false;
    fbCommunicator_ = std::make_shared<FacebookLeaderboardCommunicator>(
        facebookManager_, commonService_, currentUserId_, appFriends_, invitableFriends_, params_);
    const auto board = fbCommunicator_;
    const std::weak_ptr<FacebookLeaderboardCommunicator> weakBoard = board;
    // The listener's id is known only once addEventListener() returns, after the lambda has been
    // made, so both share it through this pointer. The board is captured weakly, since a strong
    // reference in its own listener would keep it alive forever.
    auto readyId = std::make_shared<platform::events::ListenerId>(platform::events::kNoListener);
    *readyId = board->addEventListener(
        lbEvent::INITIALIZED,
        [this, weakBoard, readyId](BoardEvent&) {
            if (destroyed_) return;
            // Removes itself on the first event, so the ready notice goes out once per board.
            if (auto held = weakBoard.lock()) held->removeEventListener(*readyId);
            if (eventBus_) eventBus_->dispatchDisplayEventWith(LEADERBOARD_COMMUNICATOR_IS_READY);
        },
        this);
    board->addEventListener(
        lbEvent::SAVE_COMPLETED,
        [this](BoardEvent& event) {
            if (!destroyed_ && eventBus_)
                eventBus_->dispatchDisplayEventWith(LEADERBOARD_SCORE_SAVE_COMPLETED, dataOf(event));
        },
        this);
    board->addEventListener(
        lbEvent::SAVE_FAILED,
        [this](BoardEvent& event) {
            if (!destroyed_ && eventBus_)
                eventBus_->dispatchDisplayEventWith(LEADERBOARD_SCORE_SAVE_FAILED, dataOf(event));
        },
        this);
    // Comes last so that the listeners above are in place for whatever the board reports while
    // starting.
    board->initialize();
}

void MobileNetworkCommunicator::loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached,
                                                        std::string_view timeFrame, int pageSize, int offset,
                                                        bool useFriends) {
    // Before the board is ready, the handler is answered with null inside this call and no notice
    // is sent.
    if (destroyed_ || !isFbLeaderBoardCommunicatorReady()) {
        if (handler && *handler) (*handler)(nullptr);
        return;
    }
    // Attached on the first accepted load of each board; later loads reuse them, so one result
    // gives one notice.
    if (!loadListening_) {
        loadListening_ = true;
        // Completed and failed loads send the same bus notice, so a receiver can tell them apart
        // only by the data.
        for (const auto type : {lbEvent::LOAD_COMPLETED, lbEvent::LOAD_FAILED})
            fbCommunicator_->addEventListener(
                type,
                [this](BoardEvent& event) {
                    if (!destroyed_ && eventBus_)
                        eventBus_->dispatchDisplayEventWith(LEADERBOARD_SCORE_LOADED, dataOf(event));
                },
                this);
    }
    fbCommunicator_->loadLeaderboardDataById(key, std::move(handler), usecached, timeFrame, pageSize, offset,
                                             useFriends);
}

void MobileNetworkCommunicator::removeLoadingLeaderboardCallback(const BoardHandler& handler) {
    if (fbCommunicator_) fbCommunicator_->removeLoadCallback(handler);
}

void MobileNetworkCommunicator::saveLeaderboard(std::string_view key, double score) {
    // Unlike loading, saving does not wait for the board to be initialized; with no board yet, the
    // score is dropped without a notice.
    if (!destroyed_ && fbCommunicator_) fbCommunicator_->saveLeaderboard(key, score);
}

void MobileNetworkCommunicator::sendFBInvite(const std::vector<std::string>& to,
                                             const std::optional<std::string>& title,
                                             const std::optional<std::string>& message, InviteCallback callback) {
    // Without a social login the callback is answered with none before this method returns.
    if (destroyed_ || !facebookManager_ || !facebookManager_->isFBLogged()) {
        if (callback) callback(std::nullopt);
        return;
    }
    std::vector<std::string> tokens = to;
    // An empty recipient list means all invitable friends loaded by the last chain; those without
    // an invite token are skipped.
    if (tokens.empty() && invitableFriends_) {
        for (const auto& friendData : invitableFriends_->users)
            if (friendData && friendData->invite_token()) tokens.push_back(*friendData->invite_token());
    }
    services::social::IFacebookManager::Callback answer;
    if (callback) {
        // Holds the callback and the token but not this object. A reply that comes after destroy()
        // is dropped, and the callback is not called.
        answer = [callback = std::move(callback), alive = std::weak_ptr<int>(alive_)](const ResultData& result) {
            if (alive.lock()) callback(invitedIds(result));
        };
    }
    facebookManager_->sendInvite(std::move(tokens), title, message, std::move(answer));
}

// Safe to repeat, as the destructor calls it too. Dropping the token silences queued tasks and
// pending replies; removing by owner detaches this object from the manager and the current board.
void MobileNetworkCommunicator::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    if (facebookManager_) facebookManager_->removeEventListenersOf(this);
    if (fbCommunicator_) fbCommunicator_->removeEventListenersOf(this);
}

}  // namespace puzzle::connected

// The device communicator over a scripted social-network manager and the real service creator on a manual runtime:
// the service parameters, the login chain's notices, repeated chains, and what passes through to the boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonContextParams.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "platform/display/Event.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "services/platformservice/NetworkServiceCreator.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/social/FacebookManagerEvent.hpp"
#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IUserCluster.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "support/DataWorld.hpp"
#include "support/ManualRuntime.hpp"

namespace puzzle::connected {
namespace {

using services::platformservice::calls::CallCallback;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::social::FacebookManagerEvent;
using services::social::INetworkCommunicator;
using services::social::graph::SocialUserData;
using services::social::graph::SocialUserDataList;

// Lets each test play the outside world: it calls the communicator, then ends every waiting step
// itself through the manager's outcome methods, the user cluster's answer, or turn for work left
// to the runtime. World puts these pieces in one context and stores the ready and failed notices
// from the bus in arrival order, so a test can compare the whole sequence. A full login needs this
// order: initialize, loginToFB, social outcome, platform outcome, the "me" reply, then the "app"
// and "invitable" replies in either order. Users can be asked only after initializeClusters has
// run, because the manager returns no user cluster before that.
std::shared_ptr<SocialUserData> user(const std::string& id, const std::string& token = {}) {
    nlohmann::ordered_json json{{"id", id}, {"name", "Name " + id}};
    if (!token.empty()) json["invite_token"] = token;
    return std::make_shared<SocialUserData>(json);
}

// With no users this still returns a list object, so list({}) means a reply with nobody in it,
// while the tests pass nullptr for a failed reply.
std::shared_ptr<SocialUserDataList> list(std::vector<std::shared_ptr<SocialUserData>> users) {
    auto l = std::make_shared<SocialUserDataList>();
    for (auto& u : users) l->users.push_back(std::move(u));
    return l;
}

/// Keeps every request's callback until the test answers it.
class ScriptedUsers final : public services::social::clusters::IUserCluster {
public:
    // The text in what is the key that answer and waiting compare: "me" for the profile, "app" for
    // playing friends, "invitable" for friends who can be invited.
    struct Asked {
        std::string what;
        std::string id;
        Callback callback;
    };
    // Kept in the order of asking, and an entry leaves as soon as it is answered, so the size is
    // the number of requests still open.
    std::vector<Asked> asked;

    // The overrides with empty bodies drop their callback, so code that waits for one of them
    // never hears back. Give them a body like the one below before testing such a path.
    void callGetUserAccessToken(TokenCallback /*callback*/) override {}
    void callGetUserInfoNetworkCall(const std::string& userId, Callback callback, const std::string&) override {
        asked.push_back({"me", userId, std::move(callback)});
    }
    void callGetUsersInfoNetworkCall(const std::vector<std::string>&, Callback, Friends) override {}
    void callGetUsersPictureNetworkCall(const std::vector<std::string>&, Callback, const std::string&,
                                        Friends) override {}
    void callUserActionObjectDelete(const std::string&, Callback) override {}
    void callUserActionObjectGetList(const std::string&, Callback) override {}
    void callUserActionObjectSave(const std::string&, const std::string&, const std::string&,
                                  const std::optional<std::string>&, Callback) override {}
    // The flag and the two numbers are not recorded, so no test here can tell two "app" requests
    // apart by them.
    void callGetAppFriends(const std::string& userId, Callback callback, bool, std::int32_t, std::int32_t) override {
        asked.push_back({"app", userId, std::move(callback)});
    }
    void callGetInvitableFriends(const std::string& userId, Callback callback, std::int32_t, std::int32_t) override {
        asked.push_back({"invitable", userId, std::move(callback)});
    }

    /// Answers the oldest waiting request of that kind; false when none waits.
    bool answer(const std::string& what, const ResultData& result) {
        for (auto it = asked.begin(); it != asked.end(); ++it) {
            if (it->what != what) continue;
            // The callback is moved out and its entry erased before the call, because the callback
            // may ask again at once. That would push into asked and could move its storage,
            // leaving the iterator invalid.
            auto callback = std::move(it->callback);
            asked.erase(it);
            // A request made with an empty callback still counts as answered and gives true.
            if (callback) callback(result);
            return true;
        }
        return false;
    }
    [[nodiscard]] int waiting(const std::string& what) const {
        int n = 0;
        for (const auto& a : asked) n += a.what == what ? 1 : 0;
        return n;
    }
};

/// A manager whose logins end when the test says so.
class ScriptedManager final : public services::social::IFacebookManager {
public:
    // The defaults describe a manager that is ready for use with nobody logged in. A test changes
    // these fields before the step that reads them.
    bool initialized = true;
    bool possible = true;
    bool fbLogged = false;
    bool platformLogged = false;
    int logins = 0;
    int platformLogins = 0;
    std::vector<std::string> invited;
    bool inviteAsked = false;
    std::shared_ptr<ScriptedUsers> users = std::make_shared<ScriptedUsers>();

    void initialize() override {}
    // Only counts the call. The login stays open until the test calls socialOutcome, which lets a
    // test look at the state in between.
    void logInToFB() override { ++logins; }
    void loginToPlatform(std::shared_ptr<services::platformservice::IAuthService> auth,
                         services::platformservice::calls::ServiceParamsPtr params) override {
        ++platformLogins;
        // Only the presence of the service is kept, which is enough to show that the communicator
        // supplied one.
        authGiven = auth != nullptr;
        // Keeps the pointer itself, so a test can check that the manager received the
        // communicator's own parameter object and not a copy.
        bag = std::move(params);
    }
    void initializeClusters(std::shared_ptr<services::platformservice::ICommonService>,
                            services::platformservice::calls::ServiceParamsPtr) override {
        // From here on userCluster returns the scripted users. The same users object serves later
        // logins too.
        clustersMade = true;
    }
    void sendInvite(std::optional<Texts> toFriends, std::optional<std::string>, std::optional<std::string>,
                    Callback callBack) override {
        inviteAsked = true;
        // A missing list and an empty list both end up as an empty vector here, so inviteAsked is
        // what shows that the call happened.
        invited = toFriends.value_or(Texts{});
        inviteAnswer = std::move(callBack);
    }
    // Holds the callback of the latest sendInvite. A test calls it directly to play the end of the
    // invite dialog.
    Callback inviteAnswer;
    [[nodiscard]] bool isLoginInProgress() const override { return false; }
    [[nodiscard]] bool isPossibleToUse() const override { return possible; }
    [[nodiscard]] std::optional<std::string> platformAuthToken() const override {
        // The token exists only while the platform flag is set, just as userId and accessToken
        // depend on the social flag. A step that reads one too early gets no value.
        return platformLogged ? std::optional<std::string>("platform-token") : std::nullopt;
    }
    [[nodiscard]] bool isPlatformLogged() const override { return platformLogged; }
    [[nodiscard]] bool isFBLogged() const override { return fbLogged; }
    [[nodiscard]] bool isInitialized() const override { return initialized; }
    [[nodiscard]] std::optional<std::string> userId() const override {
        return fbLogged ? std::optional<std::string>("10001") : std::nullopt;
    }
    [[nodiscard]] std::optional<std::string> accessToken() const override {
        return fbLogged ? std::optional<std::string>("social-token") : std::nullopt;
    }
    // Follows the platform login, whereas isLoggedIn below follows the social one. Between the two
    // outcomes they differ: after socialOutcome(true) alone, isLoggedIn is true and
    // isAuthenticated is false.
    [[nodiscard]] bool isAuthenticated() const override { return platformLogged; }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IAchievementCluster> achievementCluster() const override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IUserCluster> userCluster() const override {
        // Null before initializeClusters and again after logOut, so each new login chain has to
        // make the clusters anew.
        return clustersMade ? users : nullptr;
    }
    [[nodiscard]] std::shared_ptr<services::social::clusters::IRequestCluster> requestCluster() const override {
        return nullptr;
    }
    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool isLoggedIn() const override { return fbLogged; }
    [[nodiscard]] const std::string& apiVersion() const override { return version_; }
    void destroy() override {}

    /// The social login's outcome, sent as the manager sends it.
    void socialOutcome(bool ok) {
        // The flag changes before the event goes out, because listeners run inside the dispatch
        // and may read isFBLogged, userId or accessToken there.
        fbLogged = ok;
        dispatchEventType(ok ? FacebookManagerEvent::LOGGED_IN_FB_SUCCESSED
                             : FacebookManagerEvent::LOGGED_IN_FB_FAILED);
    }
    void platformOutcome(bool ok) {
        // Set before the dispatch for the same reason: a listener that reads platformAuthToken
        // during the success event must find the token.
        platformLogged = ok;
        dispatchEventType(ok ? FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_SUCCESS
                             : FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL);
    }
    void logOut() {
        // No event is sent, and requests already waiting in users stay there. Tests rely on this
        // to deliver replies of the old login after a new one has begun.
        fbLogged = false;
        platformLogged = false;
        clustersMade = false;
    }

    bool authGiven = false;
    bool clustersMade = false;
    services::platformservice::calls::ServiceParamsPtr bag;

private:
    std::string version_ = "2.1";
};

/// A manual runtime, a context with its stage, a bus, the real service creator and (optionally) the manager.
struct World {
    // A test that passes its own texts replaces both defaults, not just one. Leaving out the salt
    // is how the first test gets an empty md5Sign.
    explicit World(bool withManager = true,
                   std::vector<std::pair<std::string, std::string>> texts = {
                       {std::string(MobileNetworkCommunicator::PARAM_PLATFORM_URL), "https://platform.test/"},
                       {std::string(MobileNetworkCommunicator::PARAM_SIGNING_SALT), "Salt0123456789abcd"}}) {
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &loop.runtime->stage();
        for (auto& [key, value] : texts) (*params)[key] = value;
        context->initialize(params);
        bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
        context->put<core::eventbus::IVelEventBus>(bus);
        context->put<services::platformservice::INetworkServiceCreator>(creator);
        // Services are stored under their interface type, the type they are looked up by. Without
        // this entry the context has no manager, although the manager member still exists.
        if (withManager) context->put<services::social::IFacebookManager>(manager);
        // The listeners are added before the communicator is built, so even a notice sent during
        // initialize would be recorded.
        for (const auto type : {INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED})
            bus->addDisplayEventListener(type, [this, type](platform::display::Event&) { notices.emplace_back(type); });
        communicator = std::make_shared<MobileNetworkCommunicator>(context);
    }
    ~World() {
        // The communicator goes first, while the creator it was given is still usable. In
        // NothingRunsAfterDestroy this is the second destroy, so that call has to tolerate being
        // repeated.
        communicator->destroy();
        creator->destroy();
    }
    // The bus listeners hold this object's address, so a copy or a move would leave them writing
    // into the wrong world.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void turn() { loop.runtime->pumpFrame(); }
    [[nodiscard]] std::string param(std::string_view key) const {
        return communicator->params()->getData(key).value_or("<none>");
    }
    /// The social and platform logins succeed and the profile arrives; the two friends requests wait.
    void loginUntilFriends() {
        // Needs initialize first. It can be called again after logOut, when it runs a second chain
        // on the same manager.
        communicator->loginToFB();
        manager->socialOutcome(true);
        manager->platformOutcome(true);
        manager->users->answer("me", user("10001"));
    }

    // Declared first and so destroyed last: the context holds a raw pointer to this runtime's
    // stage, and the later members may still use it while they go away.
    testing_support::ManualRuntime loop;
    std::shared_ptr<puzzledata_test::MapContext> context = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<core::eventbus::EventBusProxy> bus;
    std::shared_ptr<services::platformservice::NetworkServiceCreator> creator =
        std::make_shared<services::platformservice::NetworkServiceCreator>();
    std::shared_ptr<ScriptedManager> manager = std::make_shared<ScriptedManager>();
    std::shared_ptr<MobileNetworkCommunicator> communicator;
    std::vector<std::string> notices;
};

// Written out as text instead of using the constants, so changing an event's name makes these
// tests fail.
const std::vector<std::string> kReady{"leaderboard_communicator_is_ready"};
const std::vector<std::string> kFailed{"leaderboard_communicator_failed"};

TEST(MobileNetworkCommunicator, WritesTheServiceParameters) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> texts;
        const char* orvenaKey;
        const char* gameKey;
    };
    // Both cases must give this same root, although one configured address ends with a slash and
    // the other does not. The join therefore yields exactly one slash.
    const std::string root = "https://platform.test/service/6.27";
    for (const Case& c : std::vector<Case>{
             {"defaults", {{"networkCommunicator.platformUrl", "https://platform.test/"}}, "Soliva", "soliva"},
             {"given keys",
              {{"networkCommunicator.platformUrl", "https://platform.test"},
               {"networkCommunicator.orvenaKey", "Other"},
               {"networkCommunicator.gameKey", "other"}},
              "Other",
              "other"},
         }) {
        // No manager is given, which shows that the service parameters do not depend on the social
        // network.
        World world(false, c.texts);
        world.communicator->initialize();
        const std::string common = root + "/Service.Api/OrvenaCommon.svc";
        EXPECT_EQ(world.param("authorizationKey"), "device") << c.name;
        EXPECT_EQ(world.param("orvenaCommonService"), common) << c.name;
        EXPECT_EQ(world.param("fbApiService"), root + "/Service.Api/FBApi.svc") << c.name;
        EXPECT_EQ(world.param("assetService"), root + "/Asset.Api/AssetService.svc") << c.name;
        EXPECT_EQ(world.param("orvenaKey"), c.orvenaKey) << c.name;
        EXPECT_EQ(world.param("gameKey"), c.gameKey) << c.name;
        EXPECT_EQ(world.param("login"), "") << c.name;
        // Built from orvenaKey, not gameKey: the first case ends in
        // OrvenaCommon.svc/Soliva/misc/ping and the second in OrvenaCommon.svc/Other/misc/ping.
        EXPECT_EQ(world.param("pingUrl"), common + "/" + c.orvenaKey + "/misc/ping") << c.name;
        EXPECT_EQ(world.param("md5Sign"), "") << c.name;
        EXPECT_EQ(world.param("userAuthToken"), "<none>") << c.name;
        // The parameter object also carries the runtime, and it must be the very one that the
        // tests pump.
        EXPECT_EQ(world.communicator->params()->runtime(), world.loop.runtime.get()) << c.name;
    }
}

TEST(MobileNetworkCommunicator, WithoutAManagerAnswersNoneAndFailsALoginOnALaterTurn) {
    World world(false);
    world.communicator->initialize();
    EXPECT_EQ(world.param("md5Sign"), "Salt0123456789abcd");
    EXPECT_FALSE(world.communicator->isFBLogged());
    EXPECT_FALSE(world.communicator->isFBLoginInProgress());
    EXPECT_FALSE(world.communicator->isFBPossibleToUse());
    EXPECT_FALSE(world.communicator->isFbLeaderBoardCommunicatorReady());

    int boards = 0;
    int invites = 0;
    // Without a manager the handler is called with a null board inside this call. The count is
    // checked before any turn, so a deferred answer would fail the test.
    world.communicator->loadLeaderboardDataById("egg", INetworkCommunicator::makeHandler([&](auto board) {
                                                    EXPECT_EQ(board, nullptr);
                                                    ++boards;
                                                }));
    world.communicator->sendFBInvite({}, std::nullopt, std::nullopt, [&](auto invited) {
        EXPECT_FALSE(invited.has_value());
        ++invites;
    });
    world.communicator->saveLeaderboard("egg", 10);
    // A null handler has to be accepted here and change nothing.
    world.communicator->removeLoadingLeaderboardCallback(nullptr);
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(invites, 1);
    // Shows that initialize and the calls above left no notice waiting. Only the login below may
    // cause one.
    world.turn();
    EXPECT_TRUE(world.notices.empty());

    world.communicator->loginToFB();
    // The failure is not reported from inside loginToFB, so a caller can finish its own work
    // before the notice arrives on the next turn.
    EXPECT_TRUE(world.notices.empty());
    world.turn();
    EXPECT_EQ(world.notices, kFailed);
    // One more turn proves that the deferred notice was sent once and does not repeat.
    world.turn();
    EXPECT_EQ(world.notices, kFailed);
}

TEST(MobileNetworkCommunicator, ALoginThatCannotStartFailsOnALaterTurn) {
    struct Case {
        const char* name;
        bool initialized;
        bool possible;
    };
    for (const Case& c : {Case{"not initialised", false, true}, Case{"network not usable", true, false}}) {
        World world;
        world.manager->initialized = c.initialized;
        world.manager->possible = c.possible;
        world.communicator->initialize();
        world.communicator->loginToFB();
        // The manager must not be asked to log in at all in either case. The communicator checks
        // both conditions beforehand.
        EXPECT_EQ(world.manager->logins, 0) << c.name;
        EXPECT_TRUE(world.notices.empty()) << c.name;
        world.turn();
        EXPECT_EQ(world.notices, kFailed) << c.name;
    }
}

TEST(MobileNetworkCommunicator, EachFailedLoginSendsOneFailedNotice) {
    World world;
    world.communicator->initialize();
    world.communicator->loginToFB();
    EXPECT_EQ(world.manager->logins, 1);
    world.manager->socialOutcome(false);
    world.communicator->loginToFB();
    world.manager->socialOutcome(false);
    // Two logins and two failures give exactly two notices, with no turn in between: a failure
    // reported by the manager is passed on at once, unlike one that stops the login from starting.
    EXPECT_EQ(world.notices, (std::vector<std::string>{kFailed[0], kFailed[0]}));

    // A cancelled login sends only the manager's dialog event: no notice.
    world.manager->dispatchEventType(FacebookManagerEvent::FB_DIALOG_FAILED);
    EXPECT_EQ(world.notices.size(), 2u);

    // The platform login failing ends the chain the same way.
    world.communicator->loginToFB();
    world.manager->socialOutcome(true);
    // The platform login starts inside the social success event, so it is visible without a turn.
    EXPECT_EQ(world.manager->platformLogins, 1);
    EXPECT_TRUE(world.manager->authGiven);
    // Compares pointers. Values the communicator writes later, such as tokens, are therefore
    // visible to whoever holds this object.
    EXPECT_EQ(world.manager->bag, world.communicator->params());
    world.manager->platformOutcome(false);
    EXPECT_EQ(world.notices.size(), 3u);
    EXPECT_EQ(world.notices.back(), kFailed[0]);
    // A failed platform login must stop the chain before the profile is requested.
    EXPECT_EQ(world.manager->users->asked.size(), 0u);
}

TEST(MobileNetworkCommunicator, TheChainEndsInOneReadyNoticeWithTheBagFilled) {
    World world;
    world.communicator->initialize();
    // The starting value, checked so that the change to "fb" further down is known to come from
    // the login.
    EXPECT_EQ(world.param("authorizationKey"), "device");
    world.loginUntilFriends();
    ASSERT_NE(world.communicator->userSocialData(), nullptr);
    EXPECT_EQ(world.communicator->userSocialData()->id(), "10001");
    EXPECT_EQ(world.manager->users->waiting("app"), 1);
    EXPECT_EQ(world.manager->users->waiting("invitable"), 1);
    // Both friends requests use the id from the profile reply.
    for (const auto& asked : world.manager->users->asked) EXPECT_EQ(asked.id, "10001") << asked.what;

    // Either order of the two replies: the notice follows the second.
    world.manager->users->answer("invitable", list({user("i1", "tok-1"), user("i2", "tok-2")}));
    // One list is not enough. A notice here would tell listeners that the boards are ready while
    // the playing friends are still unknown.
    EXPECT_TRUE(world.notices.empty());
    EXPECT_FALSE(world.communicator->isFbLeaderBoardCommunicatorReady());
    world.manager->users->answer("app", list({user("2"), user("3")}));
    EXPECT_EQ(world.notices, kReady);
    EXPECT_TRUE(world.communicator->isFbLeaderBoardCommunicatorReady());

    EXPECT_EQ(world.param("login"), "10001");
    EXPECT_EQ(world.param("authorizationKey"), "fb");
    EXPECT_EQ(world.param("fb_app_accesstoken"), "social-token");
    EXPECT_EQ(world.param("userAuthToken"), "platform-token");

    // The invite without a list goes to every invitable friend, in order.
    world.communicator->sendFBInvite();
    EXPECT_TRUE(world.manager->inviteAsked);
    // These are the invite_token values of the users in the reply, not their ids i1 and i2.
    EXPECT_EQ(world.manager->invited, (std::vector<std::string>{"tok-1", "tok-2"}));
    world.communicator->sendFBInvite({"x"});
    EXPECT_EQ(world.manager->invited, (std::vector<std::string>{"x"}));
    // Extra turns would reveal a second ready notice left waiting on the runtime.
    for (int i = 0; i < 3; ++i) world.turn();
    EXPECT_EQ(world.notices, kReady);
}

TEST(MobileNetworkCommunicator, FailedProfileAndFriendsRepliesStillEndReady) {
    World world;
    world.communicator->initialize();
    world.communicator->loginToFB();
    world.manager->socialOutcome(true);
    world.manager->platformOutcome(true);
    world.manager->users->answer("me", nullptr);
    ASSERT_NE(world.communicator->userSocialData(), nullptr);
    // A failed profile reply leaves a profile object without an id, not a null pointer, so readers
    // of userSocialData must check the id as well.
    EXPECT_FALSE(world.communicator->userSocialData()->id().has_value());
    // The loop below ends when no "app" request is waiting. A communicator that asked again after
    // every failed reply would keep it running forever.
    world.manager->users->answer("app", nullptr);
    world.manager->users->answer("invitable", nullptr);
    // No playing friends: the leaderboard communicator asks for them itself before it is ready.
    while (world.manager->users->answer("app", nullptr)) {
    }
    EXPECT_EQ(world.notices, kReady);
    EXPECT_TRUE(world.communicator->isFbLeaderBoardCommunicatorReady());
}

TEST(MobileNetworkCommunicator, ASecondChainAfterALogoutSendsOneReadyNoticeFromItsOwnLists) {
    World world;
    world.communicator->initialize();
    world.loginUntilFriends();
    world.manager->users->answer("app", list({user("2")}));
    world.manager->users->answer("invitable", list({user("i1", "old")}));
    ASSERT_EQ(world.notices, kReady);

    world.manager->logOut();
    world.loginUntilFriends();
    // One reply of the new chain never pairs with the other list of the old one.
    world.manager->users->answer("app", list({user("3")}));
    // Still the single notice of the first chain. If the old invitable list had been kept, the new
    // "app" reply would complete the pair and send a second one too early.
    EXPECT_EQ(world.notices, kReady);
    world.manager->users->answer("invitable", list({user("i2", "new")}));
    EXPECT_EQ(world.notices, (std::vector<std::string>{kReady[0], kReady[0]}));
    world.communicator->sendFBInvite();
    // The token "old" must be gone, so a new chain replaces the invitable list and does not add to
    // it.
    EXPECT_EQ(world.manager->invited, std::vector<std::string>{"new"});
}

TEST(MobileNetworkCommunicator, RepliesOfAnEarlierChainAreDropped) {
    World world;
    world.communicator->initialize();
    world.loginUntilFriends();  // both friends requests of the first chain wait
    world.manager->logOut();
    // The steps are written out instead of using loginUntilFriends, because the second profile
    // reply has to wait until the late replies have arrived.
    world.communicator->loginToFB();
    world.manager->socialOutcome(true);
    world.manager->platformOutcome(true);
    // The first chain's two replies arrive late, then the second chain's profile and friends.
    world.manager->users->answer("app", list({user("old")}));
    // Requests are answered oldest first, and the second chain has not asked for friends yet, so
    // this reply and the one before it can only reach the first chain's callbacks.
    world.manager->users->answer("invitable", list({user("i-old", "old")}));
    EXPECT_TRUE(world.notices.empty());
    world.manager->users->answer("me", user("10001"));
    // The old requests have been erased by now, so the same key finds the request of the second
    // chain.
    world.manager->users->answer("app", list({user("2")}));
    world.manager->users->answer("invitable", list({user("i-new", "new")}));
    EXPECT_EQ(world.notices, kReady);
    world.communicator->sendFBInvite();
    EXPECT_EQ(world.manager->invited, std::vector<std::string>{"new"});
}

TEST(MobileNetworkCommunicator, AlreadyLoggedInToTheSocialNetworkGoesStraightToThePlatform) {
    World world;
    world.manager->fbLogged = true;
    world.communicator->initialize();
    // There is no loginToFB call in this test: initialize sees the existing social login and
    // continues from there.
    EXPECT_EQ(world.manager->platformLogins, 1);
    world.manager->platformOutcome(true);
    EXPECT_EQ(world.manager->users->waiting("me"), 1);
}

TEST(MobileNetworkCommunicator, LoadsAnswerNoneUntilReadyAndPassThroughAfter) {
    World world;
    world.communicator->initialize();
    int answered = 0;
    // One handler serves both phases, since a load before readiness and a load whose reply fails
    // both answer with a null board.
    const auto handler = INetworkCommunicator::makeHandler([&](auto board) {
        EXPECT_EQ(board, nullptr);
        ++answered;
    });
    world.communicator->loadLeaderboardDataById("egg", handler);
    EXPECT_EQ(answered, 1);
    world.loginUntilFriends();
    world.manager->users->answer("app", list({user("2")}));
    world.manager->users->answer("invitable", list({}));
    ASSERT_EQ(world.notices, kReady);

    std::vector<std::string> heard;
    for (const auto type : {MobileNetworkCommunicator::LEADERBOARD_SCORE_LOADED,
                            MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_COMPLETED,
                            MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_FAILED})
        world.bus->addDisplayEventListener(type, [&heard](platform::display::Event& e) {
            const auto* data = e.dataAs<nlohmann::ordered_json>();
            heard.push_back(e.type() + " " + (data != nullptr ? data->dump() : "-"));
        });
    // Counts the HTTP requests sent so far whose address contains the given method name.
    const auto sent = [&](std::string_view method) {
        int n = 0;
        for (const auto& r : world.loop.http->requests()) n += r.url.find(method) != std::string::npos ? 1 : 0;
        return n;
    };

    // A ready communicator hands the read on: it is answered from the platform's reply (here a failed one).
    world.communicator->loadLeaderboardDataById("egg", handler, false, "week");
    // Still 1, the answer from before the login. Once ready, the result comes on a later turn and
    // not inside the call.
    EXPECT_EQ(answered, 1);
    int dropped = 0;
    const auto removed = INetworkCommunicator::makeHandler([&](auto) { ++dropped; });
    world.communicator->loadLeaderboardDataById("egg", removed);
    // Removing the handler only silences the answer. The read itself still goes out, which is why
    // at least two GetPage requests are expected below.
    world.communicator->removeLoadingLeaderboardCallback(removed);
    world.communicator->saveLeaderboard("egg", 500);
    for (int i = 0; i < 3; ++i) world.turn();
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(dropped, 0);
    EXPECT_GE(sent("GameLeaderboard/GetPage"), 2);
    EXPECT_EQ(sent("GameLeaderboard/Save"), 1);
    // Searched for instead of compared by position, so other events and their order do not matter.
    // The load event names its time frame, while the failed save carries just the id.
    EXPECT_NE(std::find(heard.begin(), heard.end(), R"(leaderboard_score_loaded {"id":"egg","timeFrame":"week"})"),
              heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), R"(leaderboard_score_save_failed {"id":"egg"})"), heard.end());
}

TEST(MobileNetworkCommunicator, TheInviteAnswerNamesTheInvitedOrNone) {
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* name;
        ResultData reply;
        std::optional<std::vector<std::string>> heard;
    };
    const auto reply = [](Json value) { return std::make_shared<services::platformservice::calls::JsonReply>(value); };
    const std::vector<Case> cases{
        {"sent, recipients as a list", reply({{"request", "1"}, {"to", {"a", "b"}}}), {{"a", "b"}}},
        {"sent, recipients as a text", reply({{"request", "1"}, {"to", "a,b"}}), {{"a", "b"}}},
        {"cancelled", reply({{"toUsers", {"a"}}, {"error_code", 4201}}), std::nullopt},
        {"no reply", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        World world;
        world.communicator->initialize();
        world.loginUntilFriends();
        std::vector<std::optional<std::vector<std::string>>> heard;
        world.communicator->sendFBInvite({"a", "b"}, std::nullopt, std::nullopt,
                                         [&](auto invited) { heard.push_back(std::move(invited)); });
        // Stops the test here if no callback was stored, because the next line calls it.
        ASSERT_TRUE(world.manager->inviteAnswer) << c.name;
        world.manager->inviteAnswer(c.reply);
        // Comparing against a vector of one entry checks the value and also that the answer came
        // exactly once.
        EXPECT_EQ(heard, (std::vector<std::optional<std::vector<std::string>>>{c.heard})) << c.name;
    }
}

TEST(MobileNetworkCommunicator, NothingRunsAfterDestroy) {
    World world;
    world.communicator->initialize();
    world.loginUntilFriends();
    // Both friends requests are still open here, and their callbacks stay with the scripted
    // cluster, so the lines below can run them after the communicator has ended.
    world.communicator->destroy();
    world.manager->users->answer("app", list({user("2")}));
    world.manager->users->answer("invitable", list({}));
    // A manager event after destroy must not produce the failed notice it would cause in a live
    // communicator.
    world.manager->socialOutcome(false);
    world.communicator->loginToFB();
    // Needed because a refused login reports on a later turn. Without it, a notice queued by the
    // call above would go unseen.
    world.turn();
    EXPECT_TRUE(world.notices.empty());
    EXPECT_FALSE(world.communicator->isFbLeaderBoardCommunicatorReady());
}

}  // namespace
}  // namespace puzzle::connected

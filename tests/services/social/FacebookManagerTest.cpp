/*
 * Drives the manager through login, platform login, invites and teardown, with the test playing
 * the other side. The scripted extension and the fake authentication service record what they are
 * asked and answer when the test dispatches their events, or inside the call if answerAtOnce is
 * set. ManagerWorld joins manager and extension and turns the manager's events into short strings,
 * so a test can state the expected sequence as a list. A full login runs initialize, logInToFB,
 * LOGGED_IN, profile answer, and the platform login needs it done first. Many tests empty the list
 * between steps, so that an expectation covers the latest step alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/UnsupportedSocialNetworkExtension.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/IAuthService.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"
#include "services/social/FacebookManager.hpp"
#include "services/social/FacebookManagerEvent.hpp"
#include "services/social/FacebookModule.hpp"
#include "services/social/requests/IRequestsManager.hpp"
#include "support/ManualRuntime.hpp"

namespace {

using platform::ext::ISocialNetworkExtension;
using services::platformservice::calls::ServiceParams;
using services::platformservice::service::NetworkManagerEvent;
using services::social::FacebookManager;
using services::social::FacebookManagerEvent;
using Json = nlohmann::ordered_json;

using Data = platform::ext::SocialNetworkExtensionEvent::Data;

// A distinctive text, so that a search through the captured trace cannot match by chance.
constexpr const char* kSecretToken = "EAAB-secret-token-77";

/// A supported social network whose notifications the test sends.
class ScriptedExtension final : public platform::ext::UnsupportedSocialNetworkExtension {
public:
    // The switches are read at each call, so a test can change them after construction and the
    // next query sees the new value.
    [[nodiscard]] bool isSupported() const override { return supported; }
    void create() override { ++creates; }
    [[nodiscard]] bool isSocialNetworkSupported() const override { return networkSupported; }
    void init(const std::string& appId, const std::string& suffix) override { inits.push_back(appId + "|" + suffix); }
    [[nodiscard]] bool isAuthenticated() const override { return authenticated; }
    void authenticate(const std::string& permissions) override { authentications.push_back(permissions); }
    void requestMe() override { ++profileRequests; }
    // Gives an empty string before authentication, while the manager's own accessToken is expected
    // to give nullopt at that point.
    [[nodiscard]] std::string accessToken() const override { return authenticated ? kSecretToken : ""; }
    // The parameters come as message, then title, while Dialog stores the title first. An absent
    // recipient list is recorded as an empty string; the unnamed parameters are dropped.
    void showGameRequestDialog(const std::string& message, const std::string& title, const std::string& data,
                               const std::optional<std::string>&, const std::optional<std::string>& toUsers,
                               const std::optional<std::string>&) override {
        dialogs.push_back({title, message, data, toUsers.value_or("")});
    }

    // The event goes out inside the call, and the tests assert on the manager's reaction in the
    // very next statement, with no loop to pump.
    void notify(std::string_view type, Data data = {}) {
        platform::ext::SocialNetworkExtensionEvent event(std::string(type), std::move(data));
        dispatchEvent(event);
    }
    /// The profile answer.
    void answerProfile(Json profile) {
        // The fields are the error text, the flag for telling the user, the text for the user, the
        // name of the request or dialog, and the answer itself. A profile answer fills only the
        // last two.
        notify(RAW_RESPONSE, {"", false, "", std::string(ME_PATH), std::move(profile)});
    }
    void failProfile(std::string message) { notify(REQUEST_FAILED, {std::move(message), false, "", "me", nullptr}); }
    /// The login dialog accepted: authenticated, then logged in.
    void acceptLogin() {
        // Set before the notification, so a listener that reads isAuthenticated or accessToken
        // while handling LOGGED_IN already sees the logged-in state.
        authenticated = true;
        notify(LOGGED_IN);
    }

    bool supported = true;
    bool networkSupported = true;
    bool authenticated = false;
    int creates = 0;
    int profileRequests = 0;
    std::vector<std::string> inits;
    std::vector<std::string> authentications;
    struct Dialog {
        std::string title, message, data, toUsers;
    };
    std::vector<Dialog> dialogs;
};

/// Records the login it is asked for and the bag as it was then; the test answers.
class FakeAuthService final : public services::platformservice::IAuthService {
public:
    void authentiticate(std::optional<std::string> IP, std::optional<std::string> location,
                        std::optional<std::string> rs) override {
        calls.push_back({IP.value_or("<none>"), location.value_or("<none>"), rs.value_or("<none>")});
        if (answerAtOnce) answer(true);
    }
    // The default body has the token under Result.AuthToken, where the manager is expected to find
    // it. A failure may pass a body of its own; without one it carries this same body, and only
    // the event type differs.
    void answer(bool ok, Json data = {{"errorCode", 0}, {"Result", {{"AuthToken", "PLATFORM-TOKEN"}}}}) {
        NetworkManagerEvent event(std::string(ok ? NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE
                                                 : NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED),
                                  std::move(data));
        dispatchEvent(event);
    }
    // From here on the overrides are inert: they let the class be instantiated, and the tests read
    // nothing from them.
    void initialize(bool, double, services::platformservice::calls::ServiceParamsPtr, bool, int) override {}
    void setFlushInterval(double) override {}
    void batchCall(std::shared_ptr<services::platformservice::calls::AbstractNetworkCall>) override {}
    void flushBatch(services::platformservice::calls::CallCallback) override {}
    [[nodiscard]] bool ifBatchHasCalls() const override { return false; }
    void removeCallBack(const services::platformservice::calls::CallCallback&) override {}
    [[nodiscard]] std::int64_t getServerTime() const override { return 0; }
    void getSecurityTransactionUniqId(std::optional<std::string>,
                                      services::platformservice::calls::CallCallback) override {}
    [[nodiscard]] bool isInitialized() const override { return true; }
    void setServiceParams(services::platformservice::calls::ServiceParamsPtr) override {}
    void executeCall(std::shared_ptr<services::platformservice::calls::AbstractNetworkCall>) override {}
    void invalidateSession() override {}
    void destroy() override {}

    struct Call {
        std::string ip, location, rs;
    };
    std::vector<Call> calls;
    bool answerAtOnce = false;
};

/// A manager over a scripted extension, with every event it sends on itself recorded (type and data).
struct ManagerWorld {
    // extension is declared before manager, so its initialiser has run when the default manager is
    // built with it; with the two members swapped, the constructor would read a pointer that does
    // not exist yet. When a test passes its own manager, this world's extension is not the one
    // that manager talks to.
    explicit ManagerWorld(std::shared_ptr<FacebookManager> made = nullptr)
        : manager(made ? std::move(made)
                       : std::make_shared<FacebookManager>("fb-app", "Android", "Android_store", "2.5", extension)) {
        for (const auto type : {FacebookManagerEvent::MANAGER_INITIATED, FacebookManagerEvent::LOGGED_IN_FB_SUCCESSED,
                                FacebookManagerEvent::LOGGED_IN_FB_FAILED, FacebookManagerEvent::FB_DIALOG_FAILED,
                                FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_SUCCESS,
                                FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL})
            subscriptions.push_back(manager->subscribe(type, [this](platform::events::Event& e) {
                const auto* typed = e.as<FacebookManagerEvent>();
                // Null data leaves the type alone, other data adds " {}": a cancelled dialog reads
                // "facebookmanagerevent.fbDialogFailed", a finished start "managerInitiated {}".
                // An event of a different class would get the suffix too.
                heard.push_back(e.type() + (typed != nullptr && typed->data().is_null() ? "" : " {}"));
            }));
    }
    /// Initialised, the login dialog accepted and the profile answered.
    void logIn(Json profile = {{"id", "1001"}, {"name", "Ann"}}) {
        manager->initialize();
        manager->logInToFB();
        extension->acceptLogin();
        extension->answerProfile(std::move(profile));
        // Drops the events of the start and of the login, so that a test's first expectation sees
        // only what it caused itself.
        heard.clear();
    }

    std::shared_ptr<ScriptedExtension> extension = std::make_shared<ScriptedExtension>();
    std::shared_ptr<FacebookManager> manager;
    std::vector<std::string> heard;
    std::vector<platform::events::Subscription> subscriptions;
};

using Heard = std::vector<std::string>;

// Ends each line with a line break, so a searched phrase cannot match across the end of one line
// and the start of the next.
std::string textOf(const platform::trace::TraceCapture& capture) {
    std::string text;
    for (const auto& line : capture.lines()) text += line + "\n";
    return text;
}

// A repeated initialize must still answer its caller but leave the extension alone: two calls give
// two events, yet one create and one init.
TEST(FacebookManagerLogin, InitializeStartsTheExtensionOnceAndAnswersEveryCall) {
    ManagerWorld w;
    w.manager->initialize();
    w.manager->initialize();
    EXPECT_EQ(w.heard, (Heard{"managerInitiated {}", "managerInitiated {}"}));
    EXPECT_EQ(w.extension->creates, 1);
    // The recorded text is the application id, a bar and the suffix, which is empty here.
    EXPECT_EQ(w.extension->inits, (std::vector<std::string>{"fb-app|"}));
    EXPECT_TRUE(w.manager->isInitialized());
    EXPECT_TRUE(w.manager->isPossibleToUse());

    // The second initialize did not subscribe twice: one login-failed notification gives one event.
    w.heard.clear();
    w.extension->notify(ISocialNetworkExtension::LOGIN_FAILED);
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbFailed {}"}));
}

TEST(FacebookManagerLogin, WithoutTheSocialNetworkEveryLoginFailsAtOnce) {
    struct Case {
        const char* name;
        bool noExtension, supported, networkSupported;
    };
    // The first row leaves both flags true and passes a null extension, so the missing pointer
    // alone decides. The other two rows each switch off one of the two support queries.
    for (const Case c : {Case{"no extension", true, true, true}, Case{"extension unsupported", false, false, true},
                         Case{"network unsupported", false, true, false}}) {
        SCOPED_TRACE(c.name);
        const auto extension = std::make_shared<ScriptedExtension>();
        extension->supported = c.supported;
        extension->networkSupported = c.networkSupported;
        ManagerWorld w(std::make_shared<FacebookManager>("fb-app", "Android", "Android_store", "2.1",
                                                         c.noExtension ? nullptr : extension));
        w.manager->initialize();
        EXPECT_FALSE(w.manager->isPossibleToUse());
        w.manager->logInToFB();
        // The failure goes out inside logInToFB, so no login is left in progress for a later
        // notification to finish.
        EXPECT_EQ(w.heard, (Heard{"managerInitiated {}", "facebookmanagerevent.loggedInFbFailed {}"}));
        EXPECT_FALSE(w.manager->isAuthenticated());
        EXPECT_FALSE(w.manager->isLoginInProgress());
        EXPECT_TRUE(extension->authentications.empty());
    }
}

// Follows one login step by step and checks after each step what is already known, because user
// id, token and app-request manager must stay absent until the profile has arrived.
TEST(FacebookManagerLogin, ALoginAsksThePermissionsThenTheProfile) {
    ManagerWorld w;
    w.manager->initialize();
    w.heard.clear();
    w.manager->logInToFB();
    EXPECT_EQ(w.extension->authentications, (std::vector<std::string>{"public_profile,user_friends"}));
    EXPECT_TRUE(w.manager->isLoginInProgress());
    EXPECT_EQ(w.manager->userId(), std::nullopt);
    EXPECT_EQ(w.manager->accessToken(), std::nullopt);
    EXPECT_EQ(w.manager->socialRequests(), nullptr);

    w.extension->acceptLogin();
    EXPECT_EQ(w.extension->profileRequests, 1);
    // LOGGED_IN alone is not yet a success. The manager asks for the profile and keeps silent
    // until its answer, which is where the user id comes from.
    EXPECT_TRUE(w.heard.empty());
    w.extension->answerProfile({{"id", "1001"}, {"name", "Ann"}});
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbSuccessed {}"}));
    EXPECT_TRUE(w.manager->isFBLogged());
    EXPECT_FALSE(w.manager->isLoginInProgress());
    EXPECT_EQ(w.manager->userId(), "1001");
    EXPECT_EQ(w.manager->accessToken(), kSecretToken);
    EXPECT_NE(w.manager->socialRequests(), nullptr);

    // Logged in with a profile: a second login answers at once and asks nothing.
    w.heard.clear();
    w.manager->logInToFB();
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbSuccessed {}"}));
    EXPECT_EQ(w.extension->authentications.size(), 1U);
    EXPECT_EQ(w.extension->profileRequests, 1);
}

// When the extension already reports a session, the permission request is skipped and the login
// begins with the profile request.
TEST(FacebookManagerLogin, AnAuthenticatedExtensionGoesStraightToTheProfile) {
    ManagerWorld w;
    w.extension->authenticated = true;
    w.manager->initialize();
    w.manager->logInToFB();
    EXPECT_TRUE(w.extension->authentications.empty());
    EXPECT_EQ(w.extension->profileRequests, 1);
}

TEST(FacebookManagerLogin, TheExtensionsOutcomesEndTheLoginAsTheTableSays) {
    struct Case {
        std::string_view notification;
        Heard heard;
    };
    // Outcomes of a dialog and a cancelled login are sent without data, a failed login with data.
    // DIALOG_FINISHED gives no event at all, yet it still ends the login that was in progress.
    const std::vector<Case> cases = {
        {ISocialNetworkExtension::LOGIN_CANCELLED, {"facebookmanagerevent.fbDialogFailed"}},
        {ISocialNetworkExtension::LOGIN_FAILED, {"facebookmanagerevent.loggedInFbFailed {}"}},
        {ISocialNetworkExtension::DIALOG_CANCELLED, {"facebookmanagerevent.fbDialogFailed"}},
        {ISocialNetworkExtension::DIALOG_FAILED, {"facebookmanagerevent.fbDialogFailed"}},
        {ISocialNetworkExtension::DIALOG_FINISHED, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notification));
        ManagerWorld w;
        w.manager->initialize();
        w.manager->logInToFB();
        w.heard.clear();
        // The same payload goes with each type, so the differences in the outcome can come from
        // the type alone.
        w.extension->notify(c.notification, {"boom", true, "Try later", "apprequests", nullptr});
        EXPECT_EQ(w.heard, c.heard);
        EXPECT_FALSE(w.manager->isLoginInProgress());
        EXPECT_FALSE(w.manager->isFBLogged());
    }
}

// userId reads as absent after a logout although the profile itself is not thrown away: the next
// test logs in again on a profile kept this way.
TEST(FacebookManagerLogin, ALogoutClearsOnlyTheLoginFlag) {
    ManagerWorld w;
    w.logIn();
    w.extension->notify(ISocialNetworkExtension::LOGGED_OUT);
    EXPECT_FALSE(w.manager->isFBLogged());
    EXPECT_EQ(w.manager->userId(), std::nullopt);
    EXPECT_TRUE(w.heard.empty());
}

// A failed request is judged by what is held at that moment: no profile means a failed login, a
// profile from an earlier answer means a login with that one. The steps below must therefore run
// in this order, failure first, then a good answer, then failure again.
TEST(FacebookManagerLogin, AFailedProfileRequestKeepsTheEarlierProfile) {
    ManagerWorld w;
    w.manager->initialize();
    w.manager->logInToFB();
    w.extension->acceptLogin();
    w.heard.clear();
    // The first profile request fails: no profile is held, so the login fails.
    w.extension->failProfile("timeout");
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbFailed {}"}));
    EXPECT_FALSE(w.manager->isFBLogged());

    w.heard.clear();
    // The notification is enough without acceptLogin, since the extension's authenticated flag is
    // still set from the first attempt.
    w.extension->notify(ISocialNetworkExtension::LOGGED_IN);
    w.extension->answerProfile({{"id", "1001"}});
    // Kept for an address comparison further down, not for use: later logins replace the object
    // behind it.
    const auto* first = w.manager->socialRequests();
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbSuccessed {}"}));

    // Logged out and in again; this profile answer fails, and the earlier profile still logs the player in.
    w.extension->notify(ISocialNetworkExtension::LOGGED_OUT);
    w.heard.clear();
    w.extension->notify(ISocialNetworkExtension::LOGGED_IN);
    w.extension->failProfile("timeout");
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.loggedInFbSuccessed {}"}));
    EXPECT_EQ(w.manager->userId(), "1001");
    EXPECT_NE(w.manager->socialRequests(), nullptr);
    // Here the login was settled with the earlier profile after a failed request, and the
    // app-request manager is a new one all the same.
    EXPECT_NE(w.manager->socialRequests(), first) << "each successful profile answer makes a new app-request manager";

    // A profile answer that is not an object holds no profile either.
    ManagerWorld fresh;
    fresh.manager->initialize();
    fresh.manager->logInToFB();
    fresh.extension->acceptLogin();
    fresh.heard.clear();
    // The array even contains the id, which shows that the kind of value decides and not its
    // content.
    fresh.extension->answerProfile(Json::array({"1001"}));
    EXPECT_EQ(fresh.heard, (Heard{"facebookmanagerevent.loggedInFbFailed {}"}));
}

// The login was complete with id 1001 when the second answer arrives, so 666 must neither replace
// the user nor send a second success event.
TEST(FacebookManagerLogin, OnlyTheFirstAnswerIsTheProfile) {
    ManagerWorld w;
    w.logIn({{"id", "1001"}});
    // A later raw response (some graph request) is only logged.
    w.extension->answerProfile({{"id", "666"}});
    EXPECT_EQ(w.manager->userId(), "1001");
    EXPECT_TRUE(w.heard.empty());
}

TEST(FacebookManagerPlatform, BeforeTheSocialLoginItFailsAndCallsNothing) {
    ManagerWorld w;
    w.manager->initialize();
    w.heard.clear();
    const auto auth = std::make_shared<FakeAuthService>();
    const auto bag = std::make_shared<ServiceParams>();
    w.manager->loginToPlatform(auth, bag);
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.platfrom_authentificated_fail {}"}));
    EXPECT_TRUE(auth->calls.empty());
    // The early failure must also leave the bag alone: the token key is still unset, so nothing
    // was prepared for a request that never went out.
    EXPECT_EQ(bag->getData(ServiceParams::FB_APP_ACCESSTOKEN), std::nullopt);
    EXPECT_FALSE(w.manager->isPlatformLogged());
}

TEST(FacebookManagerPlatform, TheLoginSendsTheTokenAndKeepsThePlatformToken) {
    ManagerWorld w;
    w.logIn();
    const auto auth = std::make_shared<FakeAuthService>();
    const auto bag = std::make_shared<ServiceParams>();
    w.manager->loginToPlatform(auth, bag);
    ASSERT_EQ(auth->calls.size(), 1U);
    EXPECT_EQ(auth->calls[0].ip, "");
    EXPECT_EQ(auth->calls[0].location, "Android");
    EXPECT_EQ(auth->calls[0].rs, "Android_store");
    // authentiticate has no parameter for the token, so the token and the authorization key travel
    // in the bag and must be in it by the time the request is made.
    EXPECT_EQ(bag->getData(ServiceParams::FB_APP_ACCESSTOKEN), kSecretToken);
    EXPECT_EQ(bag->getData(ServiceParams::AUTHORIZATION_KEY), "fb");
    EXPECT_TRUE(w.heard.empty());

    auth->answer(true);
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.platfrom_authentificated_success {}"}));
    EXPECT_TRUE(w.manager->isPlatformLogged());
    EXPECT_EQ(w.manager->platformAuthToken(), "PLATFORM-TOKEN");

    // The manager stopped listening after the answer.
    w.heard.clear();
    // A listener left over from the first request would turn this stray answer into a failure
    // event and clear the platform login.
    auth->answer(false);
    EXPECT_TRUE(w.heard.empty());

    // A later failed platform login clears the platform flag; the social login stays.
    w.manager->loginToPlatform(auth, bag);
    auth->answer(false, {{"errorCode", 3}});
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.platfrom_authentificated_fail {}"}));
    EXPECT_FALSE(w.manager->isPlatformLogged());
    EXPECT_TRUE(w.manager->isFBLogged());
}

// The answer arrives before authentiticate has returned, so the manager has to listen before it
// asks. With the two steps the other way round, the success would be lost.
TEST(FacebookManagerPlatform, AServiceThatAnswersInsideTheCallIsHeard) {
    ManagerWorld w;
    w.logIn();
    auto auth = std::make_shared<FakeAuthService>();
    auth->answerAtOnce = true;
    const auto bag = std::make_shared<ServiceParams>();
    w.manager->loginToPlatform(auth, bag);
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.platfrom_authentificated_success {}"}));
}

TEST(FacebookManagerPlatform, AbsentSettingsKeepTheDefaults) {
    // The module without the location, rs and version settings.
    core::ApplicationContext context;
    services::social::FacebookModule module;
    const auto params = std::make_shared<core::modules::Parameters>();
    (*params)["facebook.app.id"] = std::string("fb-app");
    module.initialize(context, params);
    // The realization comes as a std::any that holds a shared pointer to the interface. any_cast
    // needs exactly that type and throws for another, so the concrete class is reached by a
    // second, dynamic cast.
    const auto manager =
        std::dynamic_pointer_cast<FacebookManager>(std::any_cast<std::shared_ptr<services::social::IFacebookManager>>(
            module.getRealization(services::social::FacebookModule::INTERFACE_FACEBOOK_MANAGER)));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->authenticateLocation(), "Android");
    EXPECT_EQ(manager->authenticateResource(), "Android_store");
    EXPECT_EQ(manager->apiVersion(), "2.1");
    // The test never initialises the manager itself: module.initialize has already done it.
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_FALSE(manager->isPossibleToUse()) << "no stage, no extension";
    const auto bag = std::make_shared<ServiceParams>();
    manager->initializeClusters(nullptr, bag);
    EXPECT_EQ(bag->getData(ServiceParams::FB_API_VERSION), "v2.1");
    module.destroy();
}

TEST(FacebookManagerPlatform, ClustersGoIntoTheBagKeptByThePlatformLogin) {
    ManagerWorld w;
    w.logIn();
    const auto auth = std::make_shared<FakeAuthService>();
    const auto bag = std::make_shared<ServiceParams>();
    w.manager->loginToPlatform(auth, bag);
    auth->answer(true);
    EXPECT_EQ(w.manager->userCluster(), nullptr);
    // Both arguments are null, so the version must go into the bag remembered from
    // loginToPlatform. The expectation below reads "v2.5" from that bag.
    w.manager->initializeClusters(nullptr, nullptr);
    EXPECT_EQ(bag->getData(ServiceParams::FB_API_VERSION), "v2.5");
    const auto first = w.manager->requestCluster();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(w.manager->userCluster(), nullptr);
    w.manager->initializeClusters(nullptr, bag);
    EXPECT_NE(w.manager->requestCluster(), first) << "a repeated call replaces the clusters";
}

// The null result arrives inside sendInvite, which is why the counter can be checked right after
// the call. The caller gets exactly one answer even though no invite is sent.
TEST(FacebookManagerInvite, BeforeTheLoginTheCallbackGetsNoneAtOnce) {
    ManagerWorld w;
    w.manager->initialize();
    int answers = 0;
    w.manager->sendInvite(std::vector<std::string>{"a"}, std::nullopt, std::nullopt,
                          [&](const services::platformservice::calls::ResultData& result) {
                              ++answers;
                              EXPECT_EQ(result, nullptr);
                          });
    EXPECT_EQ(answers, 1);
}

TEST(FacebookManagerInvite, AfterTheClustersOneDialogOf49OpensAndItsCancelReachesBoth) {
    testing_support::ManualRuntime runtime;
    ManagerWorld w;
    // Registers the manager's own extension with the runtime, so that code which looks it up there
    // reaches the same recorder. With two separate objects, one cancel notification could not
    // reach both the manager and the open dialog.
    runtime.runtime->extensions().setSocialNetwork([&w](platform::runtime::Runtime&) { return w.extension; });
    w.logIn();
    const auto auth = std::make_shared<FakeAuthService>();
    // This bag is given the runtime, unlike the default-built bags in the tests above, because an
    // invite that really opens a dialog needs an extension to open it on.
    const auto bag = std::make_shared<ServiceParams>(runtime.runtime.get());
    w.manager->loginToPlatform(auth, bag);
    auth->answer(true);
    w.manager->initializeClusters(nullptr, bag);
    w.heard.clear();

    std::vector<std::string> friends;
    for (int i = 0; i < 120; ++i) friends.push_back("t" + std::to_string(i));
    std::vector<services::platformservice::calls::ResultData> answers;
    w.manager->sendInvite(friends, std::nullopt, std::nullopt,
                          [&](const services::platformservice::calls::ResultData& r) { answers.push_back(r); });
    ASSERT_EQ(w.extension->dialogs.size(), 1U);
    const auto& dialog = w.extension->dialogs[0];
    EXPECT_EQ(dialog.title, "Invite");
    EXPECT_EQ(dialog.message, "Invite");
    // 48 commas separate 49 recipients, so of the 120 friends 120 - 49 = 71 are not in the dialog.
    EXPECT_EQ(std::count(dialog.toUsers.begin(), dialog.toUsers.end(), ','), 48);
    // The fixed parts take 15 characters and the variable part 16, which makes 31. The variable
    // part begins after "u=", so the tail starts at 2 + 16 = 18, the offset used in the next
    // check.
    EXPECT_EQ(dialog.data.size(), std::string("u=;type=invite;").size() + 16) << dialog.data;
    EXPECT_EQ(dialog.data.substr(18), ";type=invite;");

    // A new login while the dialog is open replaces the app-request manager; the open dialog still answers.
    const auto* before = w.manager->socialRequests();
    w.extension->notify(ISocialNetworkExtension::LOGGED_IN);
    w.extension->answerProfile({{"id", "1001"}});
    EXPECT_NE(w.manager->socialRequests(), before);
    w.heard.clear();

    // One notification has two hearers: the manager, which reports fbDialogFailed, and the open
    // invite, which answers its caller through the callback.
    w.extension->notify(ISocialNetworkExtension::DIALOG_CANCELLED, {"", false, "", "apprequests", nullptr});
    EXPECT_EQ(w.heard, (Heard{"facebookmanagerevent.fbDialogFailed"}));
    ASSERT_EQ(answers.size(), 1U);
    const auto* reply = dynamic_cast<const services::platformservice::calls::JsonReply*>(answers[0].get());
    ASSERT_NE(reply, nullptr);
    // The lookup falls back to 0, so 600 proves that the field is present. The reply also names
    // the 49 people the dialog was opened for.
    EXPECT_EQ(reply->value.value("error_code", 0), 600);
    EXPECT_EQ(reply->value["toUsers"].size(), 49U);
    EXPECT_EQ(w.extension->dialogs.size(), 1U) << "the other 71 get nothing";
    w.manager->destroy();
}

// Walks through success, cancel and failure paths while the token is in use, so that the lines
// most likely to quote a token are in the capture when it is searched.
TEST(FacebookManagerLog, NoLineHoldsTheToken) {
    platform::trace::TraceCapture capture;
    ManagerWorld w;
    w.manager->initialize();
    w.manager->logInToFB();
    w.extension->acceptLogin();
    w.extension->answerProfile({{"id", "1001"}});
    w.extension->notify(ISocialNetworkExtension::DIALOG_CANCELLED, {"", false, "", "apprequests", nullptr});
    w.extension->notify(ISocialNetworkExtension::DIALOG_FAILED, {"no network", false, "", "apprequests", nullptr});
    w.extension->notify(ISocialNetworkExtension::LOGIN_FAILED, {"expired", true, "Log in again", "", nullptr});
    w.extension->notify(ISocialNetworkExtension::LOGGED_IN);
    // The failed request falls back on the profile taken earlier, so the manager counts as logged
    // in again and the platform login below really sends the token.
    w.extension->failProfile("bad gateway");
    const auto auth = std::make_shared<FakeAuthService>();
    w.manager->loginToPlatform(auth, std::make_shared<ServiceParams>());
    auth->answer(true);
    const std::string text = textOf(capture);
    // These phrases must be present first of all: they prove that the capture recorded the run,
    // without which finding no token would mean nothing. The last one shows how empty fields
    // appear between the bars.
    for (const char* line :
         {"Facebook Extension: Init facebook...", "Facebook Extension: Facebook dialog 'apprequests' canceled.",
          "Facebook Extension: dialog err:no network",
          "Facebook Extension: Login failed:expired(notify? true Log in again)",
          "Facebook Extension: Facebook 'me' failed:bad gateway",
          "Facebook Extension: onFacebookEventsocialNetwork.dialogFailed||no network||"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find(kSecretToken), std::string::npos) << text;
    EXPECT_EQ(text.find("PLATFORM-TOKEN"), std::string::npos) << text;

    // The two remaining phrases are each looked for in a capture begun just before their cause,
    // with a new manager that has no earlier login behind it.
    platform::trace::TraceCapture cancelled;
    ManagerWorld other;
    other.manager->initialize();
    other.manager->logInToFB();
    other.extension->notify(ISocialNetworkExtension::LOGIN_CANCELLED);
    EXPECT_NE(textOf(cancelled).find("Facebook Extension: Canceled facebook login."), std::string::npos);

    platform::trace::TraceCapture unsupported;
    // Only the application id is passed, so this manager has no extension, and initialize says so
    // in the trace.
    FacebookManager none("fb-app");
    none.initialize();
    EXPECT_NE(textOf(unsupported).find("Facebook Extension is not supported on this platform."), std::string::npos);
}

TEST(FacebookManagerLifecycle, NothingIsSentAfterDestroy) {
    ManagerWorld w;
    w.manager->initialize();
    w.manager->logInToFB();
    const auto auth = std::make_shared<FakeAuthService>();
    // The manager is destroyed while a login is waiting for the extension, so both the login and
    // the profile answer arrive too late.
    w.manager->destroy();
    w.heard.clear();
    w.extension->acceptLogin();
    w.extension->answerProfile({{"id", "1001"}});
    w.extension->notify(ISocialNetworkExtension::LOGIN_FAILED);
    // Starting again after destroy must not revive the manager, neither by an event nor by new
    // subscriptions.
    w.manager->initialize();
    w.manager->logInToFB();
    EXPECT_TRUE(w.heard.empty());
    // Asks the extension itself, because an empty list of events could also come from a manager
    // that is still subscribed and merely keeps silent.
    EXPECT_FALSE(w.extension->hasEventListener(ISocialNetworkExtension::LOGIN_FAILED));
    EXPECT_FALSE(w.extension->hasEventListener(ISocialNetworkExtension::RAW_RESPONSE));
}

}  // namespace

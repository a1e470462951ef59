/*
 * Exercises a manager that was given no social network extension, through its public surface: the
 * events it sends on itself, the state it reports and the version it writes into the parameter
 * bag. Listeners are attached before the first call, because the outcomes go out inside the calls
 * and a late subscriber would miss them. The event class is checked on its own, by cloning one and
 * reading its text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/FacebookManager.hpp"
#include "services/social/FacebookManagerEvent.hpp"

namespace {

using services::social::FacebookManager;
using services::social::FacebookManagerEvent;

TEST(FacebookManager, WithoutAnExtensionItSendsItsOutcomesOnItself) {
    FacebookManager manager("app", "loc", "rs", "2.5");
    std::vector<std::string> heard;
    std::vector<platform::events::Subscription> subscriptions;
    for (const auto type : {FacebookManagerEvent::MANAGER_INITIATED, FacebookManagerEvent::LOGGED_IN_FB_FAILED,
                            FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL})
        subscriptions.push_back(
            manager.subscribe(type, [&](platform::events::Event& e) { heard.push_back(e.type()); }));
    manager.initialize();
    manager.logInToFB();
    // Null service and null bag are accepted here: without a social login the attempt ends in the
    // failure event.
    manager.loginToPlatform(nullptr, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"managerInitiated", "facebookmanagerevent.loggedInFbFailed",
                                               "facebookmanagerevent.platfrom_authentificated_fail"}));
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_FALSE(manager.isFBLogged());
    EXPECT_EQ(manager.userId(), std::nullopt);

    int invites = 0;
    manager.sendInvite(std::nullopt, std::nullopt, std::nullopt, [&](const auto& result) {
        ++invites;
        EXPECT_EQ(result, nullptr);
    });
    EXPECT_EQ(invites, 1);

    // heard already holds three entries, so a fourth would show that the second initialize still
    // sent its event.
    manager.destroy();
    manager.initialize();
    EXPECT_EQ(heard.size(), 3U) << "nothing is sent after destroy";
}

TEST(FacebookManager, ClustersComeWithTheBagsVersion) {
    FacebookManager manager("app", "loc", "rs", "2.5");
    EXPECT_EQ(manager.userCluster(), nullptr);
    EXPECT_EQ(manager.requestCluster(), nullptr);
    const auto bag = std::make_shared<services::platformservice::calls::ServiceParams>();
    // The constructor's "2.5" reaches the bag with a v in front, as "v2.5", and the achievement
    // cluster stays null even after this call.
    manager.initializeClusters(nullptr, bag);
    EXPECT_NE(manager.userCluster(), nullptr);
    EXPECT_NE(manager.requestCluster(), nullptr);
    EXPECT_EQ(manager.achievementCluster(), nullptr);
    EXPECT_EQ(bag->getData(services::platformservice::calls::ServiceParams::FB_API_VERSION), "v2.5");
}

TEST(FacebookManagerEvent, CloneAndText) {
    const FacebookManagerEvent event(std::string(FacebookManagerEvent::FB_DIALOG_FAILED), nullptr, true, false);
    const auto copy = event.clone();
    // clone hands back a base event, so the typed view proves that the copy kept its concrete
    // class.
    const auto* typed = copy->as<FacebookManagerEvent>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type(), "facebookmanagerevent.fbDialogFailed");
    EXPECT_TRUE(typed->data().is_null());
    EXPECT_TRUE(typed->bubbles());
    EXPECT_EQ(event.toString(),
              "[FacebookManagerEvent type=\"facebookmanagerevent.fbDialogFailed\" data=null bubbles=true "
              "cancelable=false eventPhase=0]");
}

}  // namespace

// The ads module: its parameters, the start flag, the provider it serves and its teardown; the provider's
// answers without a publisher key; the provider event.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CommonContextParams.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/ads/IAdMediationExtension.hpp"
#include "platform/ext/ads/UnsupportedAdMediationExtension.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/ads/AdsModuleHeyzap.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"
#include "services/ads/HeyzapAdEvent.hpp"
#include "support/EventBusTestSupport.hpp"

namespace {

using services::ads::AdsModuleHeyzap;
using services::ads::AdsProviderHeyzapMobileImpl;
using services::ads::IHeyzapProvider;

// The pointer form of any_cast gives null instead of throwing when the any is empty or holds
// another type, so an unanswered lookup and a wrongly typed one both come back as null. The match
// is on the exact type: a shared_ptr to the implementation class inside the any would not be found
// here.
std::shared_ptr<IHeyzapProvider> served(const AdsModuleHeyzap& module) {
    const std::any found = module.getRealization(IHeyzapProvider::kQualifiedName);
    const auto* provider = std::any_cast<std::shared_ptr<IHeyzapProvider>>(&found);
    return provider != nullptr ? *provider : nullptr;
}

// Each row builds its own context, parameters and module, so no flag carries over. The type held
// by the any decides as much as its value: bool true gives start flag 1, while the text "true" and
// the int 1 give 0, like false and an absent parameter.
TEST(AdsModule, OnlyTheBooleanTrueTurnsAutomaticFetchingOff) {
    struct Row {
        const char* name;
        std::any value;
        int flags;
    };
    const Row rows[] = {
        {"absent", std::any{}, 0}, {"true", true, 1}, {"false", false, 0}, {"the text true", std::string("true"), 0},
        {"the number 1", 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        eventbus_test::FakeContext context;
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(AdsModuleHeyzap::PARAM_APP_ID)] = std::string("0123456789abcdef0123456789abcdef");
        // An empty any stands for "absent": the key is left out of the map altogether, not stored
        // with an empty value.
        if (row.value.has_value()) (*params)[std::string(AdsModuleHeyzap::PARAM_DISABLE_AUTO_FETCH)] = row.value;
        AdsModuleHeyzap module;
        module.initialize(context, params);
        // The shared_ptr from served() is a temporary that ends with this statement, so the raw
        // pointer relies on the module holding its own reference for the rest of the iteration.
        const auto* provider = dynamic_cast<AdsProviderHeyzapMobileImpl*>(served(module).get());
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->startFlags(), row.flags);
    }
}

// An empty parameter set is enough for a provider to be served; the application id is not a
// condition for the lookup to succeed.
TEST(AdsModule, ServesTheProviderUnderItsOneInterface) {
    AdsModuleHeyzap module;
    EXPECT_EQ(served(module), nullptr) << "nothing before initialisation";
    eventbus_test::FakeContext context;
    module.initialize(context, std::make_shared<core::modules::Parameters>());
    EXPECT_NE(served(module), nullptr);
    // Near misses, such as a bare class name or a name with a trailing space, must yield an empty
    // any, so the lookup may not trim or match in part.
    for (const char* other : {"", "IHeyzapProvider", "core.ads::IAdMediator", "core.ads::IHeyzapProvider "})
        EXPECT_FALSE(module.getRealization(other).has_value()) << other;
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.0");
    EXPECT_TRUE(module.getModuleInfo()->getDependencies().empty());
    EXPECT_EQ(std::string(AdsModuleHeyzap::MODULE_NAME), "AdsModuleHeyzap");
}

/// Records what the provider asks of each channel; availability is scripted per channel.
class RecordingChannel : public platform::ext::ads::IIncentivizedAdChannel {
public:
    // A missing tag is written as "-", which lets one string show both the call and whether a tag
    // came with it: "fetch InterstitialAd" against "fetch -".
    void fetch(const std::optional<std::string>& tag) override { calls.push_back("fetch " + tag.value_or("-")); }
    // The query is logged too, so a test can prove that the provider answered without asking the
    // channel.
    [[nodiscard]] bool isAvailable(const std::optional<std::string>& tag) const override {
        calls.push_back("isAvailable " + tag.value_or("-"));
        return available;
    }
    void show(const std::optional<std::string>& tag) override { calls.push_back("show " + tag.value_or("-")); }
    void setUserIdentifier(const std::string& id) override { calls.push_back("setUserIdentifier " + id); }
    // Plays the part of the ad network: listeners run inside this call, so a test can check the
    // results on the next line.
    void notify(std::string_view kind, std::optional<std::string> tag) {
        platform::ext::ads::AdMediationEvent event{std::string(kind), std::move(tag)};
        dispatchEvent(event);
    }
    // False by default, so a test that expects a true answer has to switch on the channel it
    // means.
    bool available = false;
    // Mutable because isAvailable is const and still has to add its entry; one shared list keeps
    // the order across all the methods.
    mutable std::vector<std::string> calls;
};

// Hands out references to its own member channels, so the extension has to stay alive while anyone
// uses them. The tests keep a shared_ptr to it and can inspect the channels even after the
// provider is destroyed.
class RecordingExtension : public platform::ext::ads::IAdMediationExtension {
public:
    [[nodiscard]] bool isSupported() const override { return true; }
    // Every call is appended, so a second start would show up as an extra element instead of
    // overwriting the first.
    void start(const std::string& key, int flags) override { starts.emplace_back(key, flags); }
    [[nodiscard]] platform::ext::ads::IAdChannel& interstitial() override { return interstitialChannel; }
    [[nodiscard]] platform::ext::ads::IIncentivizedAdChannel& incentivized() override { return incentivizedChannel; }
    std::vector<std::pair<std::string, int>> starts;
    RecordingChannel interstitialChannel;
    RecordingChannel incentivizedChannel;
};

const std::string kKey = "0123456789abcdef0123456789abcdef";

// A copy of the event's fields, taken while the listener runs, so that the comparison afterwards
// does not depend on the event still existing.
struct Heard {
    std::string type;
    int adType;
    std::optional<std::string> tag;
    // Lets whole vectors be compared, which checks order and count along with the contents.
    bool operator==(const Heard&) const = default;
};

// Follows the path from the runtime to the provider: the stage parameter leads the module to the
// runtime, whose factory supplies the extension.
TEST(AdsModule, StartsTheRuntimesExtensionAndDestroyDropsTheSubscriptions) {
    platform::runtime::Runtime runtime;
    auto extension = std::make_shared<RecordingExtension>();
    // The factory has to be set before initialize, since the extension is expected to be started
    // by the time that call returns.
    runtime.extensions().setAdMediation([extension](platform::runtime::Runtime&) { return extension; });
    eventbus_test::FakeContext context;
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
    (*params)[std::string(AdsModuleHeyzap::PARAM_APP_ID)] = kKey;
    AdsModuleHeyzap module;
    module.initialize(context, params);
    // With the auto-fetch parameter left out the flag is 0, and the single element shows one
    // start.
    EXPECT_EQ(extension->starts, (std::vector<std::pair<std::string, int>>{{kKey, 0}}));
    EXPECT_EQ(extension->interstitialChannel.listenerCount(platform::ext::ads::IAdChannel::DID_HIDE), 1u);
    module.destroy();
    EXPECT_EQ(extension->interstitialChannel.listenerCount(platform::ext::ads::IAdChannel::DID_HIDE), 0u);
    EXPECT_EQ(extension->incentivizedChannel.listenerCount(platform::ext::ads::IAdChannel::DID_HIDE), 0u);
}

TEST(AdsProvider, StartsTheExtensionOnceWithTheKeyAndFlag) {
    for (const bool disable : {false, true}) {
        auto extension = std::make_shared<RecordingExtension>();
        AdsProviderHeyzapMobileImpl provider(kKey, disable, extension);
        EXPECT_EQ(extension->starts, (std::vector<std::pair<std::string, int>>{{kKey, disable ? 1 : 0}}));
        EXPECT_TRUE(provider.supported());
    }
}

// Only 1 selects the interstitial channel. Zero, negative and unknown numbers are not rejected but
// fall through to the incentivized one: 7 leaves three entries there and none on the interstitial.
TEST(AdsProvider, AdTypeOneIsTheInterstitialChannelAndAnyOtherTheIncentivized) {
    struct Row {
        int adType;
        bool interstitial;
    };
    for (const Row row : {Row{1, true}, Row{2, false}, Row{0, false}, Row{7, false}, Row{-1, false}}) {
        SCOPED_TRACE(row.adType);
        auto extension = std::make_shared<RecordingExtension>();
        AdsProviderHeyzapMobileImpl provider(kKey, false, extension);
        auto& chosen = row.interstitial ? extension->interstitialChannel : extension->incentivizedChannel;
        auto& other = row.interstitial ? extension->incentivizedChannel : extension->interstitialChannel;
        // Only the expected channel is available, so a true answer cannot have come from the other
        // one.
        chosen.available = true;
        provider.fetch(row.adType, std::string("InterstitialAd"));
        EXPECT_TRUE(provider.isAvailable(row.adType, std::string("OptInAd")));
        provider.show(row.adType);
        // The tags differ between fetch and isAvailable, and show has none, so a tag remembered
        // from an earlier call would be caught.
        EXPECT_EQ(chosen.calls, (std::vector<std::string>{"fetch InterstitialAd", "isAvailable OptInAd", "show -"}));
        EXPECT_TRUE(other.calls.empty());
    }
    auto extension = std::make_shared<RecordingExtension>();
    AdsProviderHeyzapMobileImpl provider(kKey, false, extension);
    provider.setUserIdentifier("player-1");
    EXPECT_EQ(extension->incentivizedChannel.calls, (std::vector<std::string>{"setUserIdentifier player-1"}));
}

// Checks the translation of channel notifications into provider events: the type gains the
// "event.heyzap." prefix, the ad type tells which channel spoke (1 interstitial, 2 incentivized),
// and the tag passes through, a missing one staying missing.
TEST(AdsProvider, ResendsEveryNotificationOfBothChannelsUntilDestroyed) {
    auto extension = std::make_shared<RecordingExtension>();
    AdsProviderHeyzapMobileImpl provider(kKey, false, extension);
    std::vector<Heard> heard;
    for (const auto type : services::ads::HeyzapAdEvent::ALL_TYPES)
        provider.addEventListener(type, [&heard](platform::events::Event& e) {
            const auto* ad = e.as<services::ads::HeyzapAdEvent>();
            // A fatal assertion in a lambda returns from the lambda alone; it keeps the lines
            // below from using a null pointer, while the test itself goes on.
            ASSERT_NE(ad, nullptr);
            EXPECT_FALSE(e.bubbles());
            EXPECT_FALSE(e.cancelable());
            heard.push_back({e.type(), ad->adType(), ad->tag()});
        });
    std::vector<Heard> expected;
    // Both channels speak in turn for each kind, and the expected list is built in the same order,
    // so a swapped channel or a doubled event breaks the comparison.
    for (const auto kind : platform::ext::ads::IAdChannel::kNotifications) {
        extension->interstitialChannel.notify(kind, std::string("InterstitialAd"));
        extension->incentivizedChannel.notify(kind, std::nullopt);
        expected.push_back({"event.heyzap." + std::string(kind), 1, std::string("InterstitialAd")});
        expected.push_back({"event.heyzap." + std::string(kind), 2, std::nullopt});
    }
    EXPECT_EQ(heard, expected);
    for (const auto& h : heard)
        EXPECT_NE(std::find(services::ads::HeyzapAdEvent::ALL_TYPES.begin(),
                            services::ads::HeyzapAdEvent::ALL_TYPES.end(), h.type),
                  services::ads::HeyzapAdEvent::ALL_TYPES.end())
            << h.type;

    // Teardown must remove the listeners for every kind on both channels, because the extension is
    // shared and lives on after the provider.
    provider.destroy();
    for (const auto kind : platform::ext::ads::IAdChannel::kNotifications) {
        EXPECT_EQ(extension->interstitialChannel.listenerCount(kind), 0u);
        EXPECT_EQ(extension->incentivizedChannel.listenerCount(kind), 0u);
    }
    // Emptied first, so that whatever is found after the notification could only have been sent
    // after destroy.
    heard.clear();
    extension->interstitialChannel.notify(platform::ext::ads::IAdChannel::DID_HIDE, std::nullopt);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(extension->starts.size(), 1u);
}

TEST(AdsProvider, WithoutAPublisherKeyNothingIsAvailableAndItSaysSoOnce) {
    // The capture must exist before the provider, or a line traced by the constructor would be
    // missed.
    platform::trace::TraceCapture trace;
    auto extension = std::make_shared<RecordingExtension>();
    // With both channels scripted as available, a false answer below can only be the provider's
    // own.
    extension->interstitialChannel.available = extension->incentivizedChannel.available = true;
    AdsProviderHeyzapMobileImpl provider("", false, extension);
    EXPECT_FALSE(provider.supported());
    EXPECT_TRUE(extension->starts.empty()) << "the extension is not started";
    for (const int adType : {1, 2}) {
        provider.fetch(adType, std::string("InterstitialAd"));
        EXPECT_FALSE(provider.isAvailable(adType, std::string("InterstitialAd")));
        EXPECT_FALSE(provider.isAvailable(adType));
        provider.show(adType);
    }
    EXPECT_TRUE(extension->interstitialChannel.calls.empty());
    EXPECT_TRUE(extension->incentivizedChannel.calls.empty());
    // Eight calls were made, four for each ad type, yet one line is expected: the message belongs
    // to the provider, not to each call.
    EXPECT_EQ(trace.lines().size(), 1u);
}

// The key is present here, so the null extension alone makes the provider unsupported;
// construction and queries must cope with it.
TEST(AdsProvider, WithoutAnExtensionNothingIsAvailable) {
    AdsProviderHeyzapMobileImpl provider(kKey, false, nullptr);
    EXPECT_FALSE(provider.supported());
    EXPECT_FALSE(provider.isAvailable(1, std::string("InterstitialAd")));
}

TEST(AdsProvider, ThePublisherKeyIsNeverTraced) {
    platform::trace::TraceCapture trace;
    // The elements are cast to the interface because a braced list in a range-for needs one common
    // type.
    for (auto extension :
         {std::shared_ptr<platform::ext::ads::IAdMediationExtension>(std::make_shared<RecordingExtension>()),
          std::shared_ptr<platform::ext::ads::IAdMediationExtension>(
              std::make_shared<platform::ext::ads::UnsupportedAdMediationExtension>())}) {
        AdsProviderHeyzapMobileImpl provider(kKey, true, extension);
        provider.fetch(1, std::string("InterstitialAd"));
        (void)provider.isAvailable(2, std::string("OptInAd"));
        provider.show(2, std::string("OptInAd"));
        // Destroyed inside the loop so that lines traced during teardown are searched as well.
        provider.destroy();
    }
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

// Covers an event with a tag and one without, so a clone that turned a missing tag into an empty
// text would fail.
TEST(HeyzapAdEventTest, ACloneKeepsTypeChannelAndTag) {
    const services::ads::HeyzapAdEvent withTag(std::string(services::ads::HeyzapAdEvent::EVENT_DID_HIDE), 2,
                                               std::string("OptInAd"));
    const services::ads::HeyzapAdEvent noTag(std::string(services::ads::HeyzapAdEvent::EVENT_ON_ERROR), 1);
    for (const auto* original : {&withTag, &noTag}) {
        // The clone is held in a local because the typed pointer taken from it below does not own
        // it.
        const auto copy = original->clone();
        const auto* ad = copy->as<services::ads::HeyzapAdEvent>();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->type(), original->type());
        EXPECT_EQ(ad->adType(), original->adType());
        EXPECT_EQ(ad->tag(), original->tag());
        EXPECT_FALSE(ad->bubbles());
        EXPECT_FALSE(ad->cancelable());
    }
}

}  // namespace

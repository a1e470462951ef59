// The ads module: its parameters, the start flag, the provider it serves and its teardown; the provider's
// answers without a publisher key; the provider event.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "platform/trace/Trace.hpp"
#include "services/ads/AdsModuleHeyzap.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"
#include "services/ads/HeyzapAdEvent.hpp"
#include "support/EventBusTestSupport.hpp"

namespace {

using services::ads::AdsModuleHeyzap;
using services::ads::AdsProviderHeyzapMobileImpl;
using services::ads::IHeyzapProvider;

std::shared_ptr<IHeyzapProvider> served(const AdsModuleHeyzap& module) {
    const std::any found = module.getRealization(IHeyzapProvider::kQualifiedName);
    const auto* provider = std::any_cast<std::shared_ptr<IHeyzapProvider>>(&found);
    return provider != nullptr ? *provider : nullptr;
}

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
        if (row.value.has_value()) (*params)[std::string(AdsModuleHeyzap::PARAM_DISABLE_AUTO_FETCH)] = row.value;
        AdsModuleHeyzap module;
        module.initialize(context, params);
        const auto* provider = dynamic_cast<AdsProviderHeyzapMobileImpl*>(served(module).get());
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->startFlags(), row.flags);
        EXPECT_TRUE(provider->supported());
    }
}

TEST(AdsModule, ServesTheProviderUnderItsOneInterface) {
    AdsModuleHeyzap module;
    EXPECT_EQ(served(module), nullptr) << "nothing before initialisation";
    eventbus_test::FakeContext context;
    module.initialize(context, std::make_shared<core::modules::Parameters>());
    EXPECT_NE(served(module), nullptr);
    for (const char* other : {"", "IHeyzapProvider", "core.ads::IAdMediator", "core.ads::IHeyzapProvider "})
        EXPECT_FALSE(module.getRealization(other).has_value()) << other;
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.0");
    EXPECT_TRUE(module.getModuleInfo()->getDependencies().empty());
    EXPECT_EQ(std::string(AdsModuleHeyzap::MODULE_NAME), "AdsModuleHeyzap");
}

TEST(AdsModule, AfterDestroyTheProviderStillAnswersNo) {
    eventbus_test::FakeContext context;
    AdsModuleHeyzap module;
    module.initialize(context, std::make_shared<core::modules::Parameters>());
    auto provider = served(module);
    module.destroy();
    // The provider stays usable for whoever holds it, and answers no.
    EXPECT_FALSE(provider->isAvailable(1, std::string("InterstitialAd")));
}

TEST(AdsProvider, WithoutAPublisherKeyNothingIsAvailableAndItSaysSoOnce) {
    platform::trace::TraceCapture trace;
    AdsProviderHeyzapMobileImpl provider("");
    EXPECT_FALSE(provider.supported());
    for (const int adType : {1, 2, 7}) {
        provider.fetch(adType, std::string("InterstitialAd"));
        EXPECT_FALSE(provider.isAvailable(adType, std::string("InterstitialAd")));
        EXPECT_FALSE(provider.isAvailable(adType));
        provider.show(adType);
    }
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find("unsupported"), std::string::npos);
}

TEST(AdsProvider, ThePublisherKeyIsNeverTraced) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    platform::trace::TraceCapture trace;
    {
        AdsProviderHeyzapMobileImpl provider(key, true);
        provider.fetch(1, std::string("InterstitialAd"));
        (void)provider.isAvailable(2, std::string("OptInAd"));
        provider.show(2, std::string("OptInAd"));
        provider.destroy();
    }
    for (const auto& line : trace.lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST(HeyzapAdEventTest, ACloneKeepsTypeChannelAndTag) {
    const services::ads::HeyzapAdEvent withTag(std::string(services::ads::HeyzapAdEvent::EVENT_DID_HIDE), 2,
                                               std::string("OptInAd"));
    const services::ads::HeyzapAdEvent noTag(std::string(services::ads::HeyzapAdEvent::EVENT_ON_ERROR), 1);
    for (const auto* original : {&withTag, &noTag}) {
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

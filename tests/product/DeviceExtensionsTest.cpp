// Which mobile web analytics a run gets from its settings: the stand-in needs both its collector and the tracking
// id; its outbox goes into the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/runtime/Runtime.hpp"
#include "product/DeviceExtensions.hpp"
#include "support/TempFolderTest.hpp"

namespace {

// The fixture's dir_ stands for the data folder here, since the outbox is a real file and its
// presence is half of what the test checks.
class DeviceExtensionsTest : public e2e_test::TempFolderTest {};

TEST_F(DeviceExtensionsTest, TheMobileAnalyticsNeedsItsCollectorAndTrackingId) {
    const struct {
        std::optional<std::string> standIn;
        std::optional<std::string> trackingId;
        bool supported;
    } cases[] = {
        {"local", "UA-1", true},
        {std::nullopt, "UA-1", false},
        {"local", std::nullopt, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standIn.value_or("-") + " " + c.trackingId.value_or("-"));
        // All rows share one dir_, so an outbox left by a supported row has to go first. Row 1
        // expects the file to exist; without this removal row 2 would still find it and fail its
        // check for false.
        std::filesystem::remove_all(dir_ / platform::ext::analytics::HitOutbox::kFileName);
        product::Settings settings;
        settings.analyticsMobileStandIn = c.standIn;
        settings.analyticsTrackingId = c.trackingId;
        platform::runtime::Runtime::Services services;
        services.extensions = product::DeviceExtensions::make(settings, dir_.string());
        // Support is asked through a runtime that took over the services, so a row covers the
        // hand-over as well as the choice made by make().
        platform::runtime::Runtime runtime(std::move(services));
        EXPECT_EQ(runtime.extensions().mobileAnalytics().isSupported(), c.supported);
        // Tied to the same flag as isSupported(): with "local" but no tracking id there must be no
        // file at all, not an empty one.
        EXPECT_EQ(std::filesystem::exists(dir_ / platform::ext::analytics::HitOutbox::kFileName), c.supported);
    }
}

}  // namespace

namespace {

TEST(DeviceExtensionsAds, TheAdMediationNeedsItsStandInAndThePublisherKey) {
    const struct {
        std::optional<std::string> standIn;
        std::optional<std::string> key;
        bool supported;
    } cases[] = {
        {"local", "0123456789abcdef0123456789abcdef", true},
        {std::nullopt, "0123456789abcdef0123456789abcdef", false},
        {"local", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standIn.value_or("-") + " " + c.key.value_or("-"));
        product::Settings settings;
        settings.adsStandIn = c.standIn;
        settings.adsPublisherKey = c.key;
        platform::runtime::Runtime::Services services;
        services.extensions = product::DeviceExtensions::make(settings, {});
        platform::runtime::Runtime runtime(std::move(services));
        EXPECT_EQ(runtime.extensions().adMediation().isSupported(), c.supported);
    }
}

}  // namespace

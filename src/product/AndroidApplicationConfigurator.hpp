// The product's configurator on the device: the base modules and parameters, the device properties, the
// installation user id, then the social network, ads, game services, analytics and cross-promotion with their
// settings.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "product/AnalyticsServerSettings.hpp"
#include "product/BaseApplicationConfigurator.hpp"
#include "product/Settings.hpp"
#include "puzzle/connected/SocialFixture.hpp"

namespace product {
class DeviceProperties;
}
namespace puzzle::locator {
struct GameSession;
}

namespace product {

/// Make it with ApplicationConfigurator::create<AndroidApplicationConfigurator>(actions, runtime, settings). Owns
/// the device-properties reader it starts; makes the run's analytics session record, which it shares with the game.
/// Settings that are absent leave their service off, one debug line each.
class AndroidApplicationConfigurator : public product::BaseApplicationConfigurator {
public:
    static constexpr std::string_view USER_ID_KEY = "SolivaUserID";
    static constexpr std::string_view USER_ID_STORE_PATH = "/";
    static constexpr std::string_view FACEBOOK_API_VERSION = "2.5";
    static constexpr std::string_view CROSS_PROMO_MANIFEST_PATH =
        "/assets/playshed/orvena/heap/vel_xpromo_android_config.xml";
    static constexpr std::string_view SAVE_ERROR_LINE =
        "AndroidApplicationConfigurator.initialize() -- Error saving SharedObject data";

    AndroidApplicationConfigurator(core::app::preloader::PreloaderActions actions, platform::runtime::Runtime& runtime,
                                   Settings settings);
    ~AndroidApplicationConfigurator() override;

    [[nodiscard]] std::shared_ptr<core::app::IGame> createGame(const core::modules::ParametersPtr& params) override;
    [[nodiscard]] const Settings& settings() const { return settings_; }
    /// The run's session record, made while the configurator initialises; null before.
    [[nodiscard]] const std::shared_ptr<puzzle::locator::GameSession>& gameSession() const { return session_; }
    [[nodiscard]] const AnalyticsServerSettings& analyticsServer() const { return analyticsServer_; }
    /// Testing only: the game it makes plays the social network from this fixture.
    void setSocialFixture(std::optional<puzzle::connected::SocialFixture> fixture) {
        socialFixture_ = std::move(fixture);
    }

protected:
    void initialize() override;

private:
    void writeUserId();
    void logAbsentSettings() const;

    Settings settings_;
    AnalyticsServerSettings analyticsServer_;
    std::shared_ptr<puzzle::locator::GameSession> session_;
    std::unique_ptr<product::DeviceProperties> deviceProperties_;
    std::optional<puzzle::connected::SocialFixture> socialFixture_;
};

}  // namespace product

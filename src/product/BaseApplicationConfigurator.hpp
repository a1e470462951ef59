// The product's base configurator: the twelve framework modules, their parameters and the device's locale.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/app/ApplicationConfigurator.hpp"
#include "platform/tween/EngineDriver.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/game/GameLaunch.hpp"

namespace platform::runtime {
class Runtime;
}

namespace product {

/// Make it with ApplicationConfigurator::create<...>(actions, runtime). The runtime (its system language) must
/// outlive the configurator.
class BaseApplicationConfigurator : public core::app::ApplicationConfigurator {
public:
    static constexpr std::string_view DEFAULT_LOCALE = "en-US";
    static constexpr std::string_view SHARED_OBJECT_NAME = "SolivaSO";

    BaseApplicationConfigurator(core::app::preloader::PreloaderActions actions, platform::runtime::Runtime& runtime);

    /// A new game object on the launch level, initialised.
    [[nodiscard]] std::shared_ptr<core::app::IGame> createGame(const core::modules::ParametersPtr& params) override;
    /// The level the game opens at start and the seed of its draws (the level's pieces come from the game's art
    /// when the launch names none).
    void setLaunch(puzzle::game::GameLaunch launch) { launch_ = std::move(launch); }
    [[nodiscard]] const puzzle::game::GameLaunch& launch() const { return launch_; }

    /// The locale handed to the texts: the language, "-" and its region: "US" for "en", "BR" for "pt", else the
    /// language in upper case (ja: ja-JA, EN: EN-EN); the case of the language is kept. A language that already
    /// names its region ("zh-CN", "en_GB") is passed on as it is, with "-" between; any other form gives
    /// DEFAULT_LOCALE.
    [[nodiscard]] static std::string localeFor(std::string_view systemLanguage);

protected:
    void initialize() override;
    /// GlobalParams::baseURL + "assets/".
    [[nodiscard]] std::string getBaseLocation() const;
    [[nodiscard]] platform::runtime::Runtime& productRuntime() const { return runtime_; }

private:
    [[nodiscard]] std::string getLocale() const;

    platform::runtime::Runtime& runtime_;
    puzzle::game::GameLaunch launch_;
    /// The game's tweening engine, served to the context, and its step in every frame (declared after it).
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::unique_ptr<platform::tween::EngineDriver> tweenDriver_;
};

}  // namespace product

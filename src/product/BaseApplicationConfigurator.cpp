/*
 * Prepares what the application needs before any product service is added. initialize() creates
 * the tween engine, lists the framework modules and fills in their parameters, with the locale
 * derived from the system language; derived configurators call it first and append to the same
 * modules_ and parameters_. createGame() is a separate, later step that builds a plain game from
 * the stored launch. localeFor() depends on nothing but its argument, so it can be used without a
 * configurator.
 */
#include "product/BaseApplicationConfigurator.hpp"

#include <cctype>

#include "core/animation/AnimationModule.hpp"
#include "core/app/params/GlobalParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/crypto/EncryptionModule.hpp"
#include "core/eventbus/EventBusModule.hpp"
#include "core/fsm/FSMModule.hpp"
#include "core/localization/LocalizationModule.hpp"
#include "core/panels/PanelManagerModule.hpp"
#include "core/poolmanager/PoolManagerModule.hpp"
#include "core/sounds/SoundModule.hpp"
#include "core/storage/StorageModule.hpp"
#include "core/ui/guiSystem/GuiModule.hpp"
#include "platform/runtime/Runtime.hpp"
#include "puzzle/game/Game.hpp"
#include "puzzle/game/GameParts.hpp"
#include "services/platformservice/NetworkServiceModule.hpp"

namespace product {

namespace {

// True for a non-empty run of letters only; the empty case matters to localeFor(), where "en-" has
// an empty region. The cast is needed because isalpha() is undefined for negative char values.
bool letters(std::string_view text) {
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) return false;
    return !text.empty();
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

BaseApplicationConfigurator::BaseApplicationConfigurator(core::app::preloader::PreloaderActions actions,
                                                         platform::runtime::Runtime& runtime)
    : ApplicationConfigurator(std::move(actions)), runtime_(runtime) {}

void BaseApplicationConfigurator::initialize() {
    // Runs before anything is added to modules_ or written through parameters_, both of which come
    // from the base class.
    ApplicationConfigurator::initialize();
    // The game's tweens and delayed calls run on one engine, stepped by the frame's animation phase.
    tweens_ = std::make_shared<platform::tween::TweenEngine>();
    // The driver gets the engine by reference, so the engine must outlive it; the order of the
    // members sees to that by destroying the driver first.
    tweenDriver_ = std::make_unique<platform::tween::EngineDriver>(runtime_, *tweens_);
    // Publishes this very engine to the context, so tweens started through it are the ones the
    // driver steps.
    addRealizationFor<platform::tween::TweenEngine>(tweens_);
    modules_.push_back(std::make_shared<core::animation::AnimationModule>());
    modules_.push_back(std::make_shared<core::assets::AssetsModule>());
    modules_.push_back(std::make_shared<core::eventbus::EventBusModule>());
    modules_.push_back(std::make_shared<core::fsm::FSMModule>());
    modules_.push_back(std::make_shared<core::ui::guiSystem::GuiModule>());
    modules_.push_back(std::make_shared<core::localization::LocalizationModule>());
    modules_.push_back(std::make_shared<services::platformservice::NetworkServiceModule>());
    modules_.push_back(std::make_shared<core::panels::PanelManagerModule>());
    modules_.push_back(std::make_shared<core::poolmanager::PoolManagerModule>());
    modules_.push_back(std::make_shared<core::sounds::SoundModule>());
    modules_.push_back(std::make_shared<core::storage::StorageModule>());
    modules_.push_back(std::make_shared<core::crypto::EncryptionModule>());

    auto& params = *parameters_;
    params[std::string(core::eventbus::EventBusModule::PARAM_USE_POOLMANAGER)] = true;
    // The address is worked out now and stored as text, so a later change of GlobalParams::baseURL
    // does not reach the localization.
    params[std::string(core::localization::LocalizationModule::PARAM_BASE_URL)] = getBaseLocation();
    params[std::string(core::localization::LocalizationModule::PARAM_DEFAULT_LOCALE)] = std::string(DEFAULT_LOCALE);
    params[std::string(core::localization::LocalizationModule::PARAM_LOCALE)] = getLocale();
    // AndroidApplicationConfigurator::writeUserId() opens its store by this same name, so changing
    // the constant affects the saved user id as well as the storage module.
    params[std::string(core::storage::StorageModule::PARAM_SHAREDOBJECT_NAME)] = std::string(SHARED_OBJECT_NAME);
}

std::shared_ptr<core::app::IGame> BaseApplicationConfigurator::createGame(const core::modules::ParametersPtr& params) {
    // Works on a copy, so the default parts never enter launch_ and a further call starts from the
    // same launch.
    auto launch = launch_;
    if (!launch.parts.board) launch.parts = puzzle::game::GameParts::make();
    auto game = std::make_shared<puzzle::game::Game>(params, std::move(launch));
    game->initialize();
    return game;
}

std::string BaseApplicationConfigurator::getBaseLocation() const {
    // Plain joining, so the base URL has to bring its own trailing slash: "x/" gives "x/assets/",
    // and an empty one gives the relative "assets/".
    return core::app::params::GlobalParams::baseURL + "assets/";
}

std::string BaseApplicationConfigurator::getLocale() const {
    return localeFor(runtime_.system().language());
}

std::string BaseApplicationConfigurator::localeFor(std::string_view systemLanguage) {
    // Only the first separator counts; whatever follows it, further separators included, is taken
    // as the region.
    const auto cut = systemLanguage.find_first_of("-_");
    if (cut == std::string_view::npos) {
        if (!letters(systemLanguage)) return std::string(DEFAULT_LOCALE);
        const std::string language(systemLanguage);
        // The comparison is case-sensitive and only these two languages have a region of their
        // own; "fr" takes the general way and becomes "fr-FR".
        const std::string region = language == "en" ? "US" : language == "pt" ? "BR" : upper(language);
        return language + "-" + region;
    }
    // Already with a region: passed on as it is (a "_" read as "-") when it is one language and one region of
    // letters.
    const std::string_view language = systemLanguage.substr(0, cut);
    const std::string_view region = systemLanguage.substr(cut + 1);
    // Codes with a script or a numeric region fall back here: "zh-Hans-CN" splits into "zh" and
    // "Hans-CN", whose hyphen is no letter, and "es-419" fails on its digits, so both give
    // "en-US".
    if (!letters(language) || !letters(region)) return std::string(DEFAULT_LOCALE);
    return std::string(language) + "-" + std::string(region);
}

}  // namespace product

#include "puzzle/game/Game.hpp"

#include <algorithm>
#include <string>

#include "core/IApplicationContext.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/panels/BaseGamePanel.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/containers/ScratchVector.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/flow/GamePanelRegistry.hpp"
#include "puzzle/game/GameManagers.hpp"
#include "puzzle/game/GameParts.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::game {

using constants::PanelNames;
using core::common::Logger;

namespace {

constexpr std::string_view kAtlasPath = "assets/textures/{r}x/game-atlas.atf";
constexpr std::string_view kFontFolder = "assets/config/fonts/";

}  // namespace

Game::Game(const core::modules::ParametersPtr& params, GameLaunch launch, std::shared_ptr<locator::GameSession> session)
    : BaseGame(params), launch_(std::move(launch)) {
    managers_ = std::make_unique<locator::CommonManagers>();
    GameManagers::make(*managers_, appContext(), std::move(session));
}

Game::~Game() {
    if (!destroyed_) destroy();
}

void Game::initialize() {
    installServices(*managers_);
    GameManagers::initialize(*managers_);
    updateStageSize();
    if (auto* runtime = managers_->runtime())
        listeners_.add(runtime->stage().subscribe(
            platform::events::Event::RESIZE, [this](platform::events::Event&) { updateStageSize(); }, this));
    registerFonts();
    if (const auto& panels = managers_->panelManager())
        flow::GamePanelRegistry::registerPanels(*panels, GameParts::withStandIns(launch_.parts), *managers_);
    listenToFlowCommands();
    openLaunchLevel();
}

void Game::updateStageSize() {
    auto* runtime = managers_ ? managers_->runtime() : nullptr;
    const auto& geometry = managers_ ? managers_->screenGeometry() : nullptr;
    if (runtime == nullptr || !geometry) return;
    const auto& stage = runtime->stage();
    geometry->StageDimensions = {static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
    geometry->updateScaleFactors();
    for (const auto& screen : openScreens()) screen->resizeStageHandler();
}

void Game::registerFonts() {
    const auto& textures = managers_->textureManager();
    const auto& files = managers_->fileManager();
    if (!textures || !files) return;
    std::string path(kAtlasPath);
    const auto& resolver = managers_->screenResolutionResolver();
    path.replace(path.find("{r}"), 3, std::to_string(resolver ? resolver->getAssetsSubFolderIndexForTextures() : 1));
    auto atlas = textures->getTextureAtlas(path);
    if (!atlas) {
        Logger::log("Game: no game atlas for the fonts", path);
        return;
    }
    if (const auto& texts = managers_->localizationManager();
        texts && constants::FontTypes::isCyrillicLanguage(texts->currentLanguage()))
        constants::FontTypes::useCyrillicFaces();
    for (const std::string* face : {&constants::FontTypes::BOOK, &constants::FontTypes::BOOK_SMALL,
                                    &constants::FontTypes::MEDIUM, &constants::FontTypes::MEDIUM_SMALL}) {
        const auto file = files->getFile(std::string(kFontFolder) + *face + ".xml");
        if (!file) {
            Logger::log("Game: font description not loaded", *face);
            continue;
        }
        core::ui::text::VelTextField::registerBitmapFont(
            std::make_shared<core::ui::text::VelBitmapFont>(atlas, file->content().asText()), *face);
    }
}

void Game::listenToFlowCommands() {
    const auto& bus = managers_->eventBus();
    if (!bus) return;
    // What the flow director will do for the level's popups, until it arrives.
    const auto opener = [this](std::string_view panelName) {
        return core::eventbus::IVelEventBus::DisplayCallback(
            [this, name = std::string(panelName)](platform::display::Event&) {
                if (const auto& panels = managers_->panelManager()) panels->open(name);
            });
    };
    listeners_.add(
        bus->subscribeDisplay(events::GameFlowEvent::OPEN_OUT_OF_MOVES_POPUP, opener(PanelNames::OUT_OF_MOVES_POPUP)));
    listeners_.add(
        bus->subscribeDisplay(events::GameFlowEvent::OPEN_GAME_OVER_POPUP, opener(PanelNames::GAME_OVER_POPUP)));
}

void Game::openLaunchLevel() {
    const auto& data = managers_->dataManager();
    const auto& panels = managers_->panelManager();
    if (!data || !panels) return;
    if (!launch_.parts.board) {
        Logger::log("Game: no board to play a level on");
        return;
    }
    const std::string type = launch_.levelType.value_or(std::string(constants::LevelTypes::STAGE));
    const std::int32_t index = launch_.levelType ? launch_.levelIndex : 0;
    data->setCurrentLevelData(type, index);
    const auto level = data->currentLevelData();
    if (!level) {
        Logger::log("Game: no level " + type + ":" + std::to_string(index));
        return;
    }
    data->setCurrentDailyChallengeData(nullptr);
    if (level->isDailyChallenge() && data->levelsData())
        for (const auto& day : data->levelsData()->dailyChallengeDatas())
            if (day->levelData() == level) {
                data->setCurrentDailyChallengeData(day);
                break;
            }
    const std::uint32_t seed = launch_.seed.value_or(static_cast<std::uint32_t>(managers_->clock().wallClockMs()));
    core::common::util::RandomSeed::seed(static_cast<double>(seed));
    data->setIsReplay(data->previousLevelType() == type && data->previousLevelIndex() == index);
    data->setPreviousLevelIndex(index);
    data->setPreviousLevelType(type);
    Logger::log("Game: opening " + type + ":" + std::to_string(index) + " with seed " + std::to_string(seed));
    panels->open(std::string(PanelNames::GAME_PANEL));
}

template <class Fn>
void Game::forEachOpenScreen(Fn&& fn) {
    const auto& panels = managers_ ? managers_->panelManager() : nullptr;
    if (!panels) return;
    platform::containers::ScratchVector<std::shared_ptr<core::panels::panelManager::IPanel>> open;
    panels->findPanels(PanelNames::GAME_PANEL, *open);
    for (const auto& panel : *open)  // the handles keep a screen that closes meanwhile alive to the loop's end
        if (auto* screen = dynamic_cast<core::panels::BaseGamePanel*>(panel.get())) fn(*screen);
}

std::vector<std::shared_ptr<core::panels::BaseGamePanel>> Game::openScreens() const {
    std::vector<std::shared_ptr<core::panels::BaseGamePanel>> screens;
    const auto& panels = managers_ ? managers_->panelManager() : nullptr;
    if (!panels) return screens;
    std::vector<std::shared_ptr<core::panels::panelManager::IPanel>> open;
    panels->findPanels(PanelNames::GAME_PANEL, open);
    for (const auto& panel : open)
        if (auto screen = std::dynamic_pointer_cast<core::panels::BaseGamePanel>(panel)) screens.push_back(screen);
    return screens;
}

std::shared_ptr<core::panels::BaseGamePanel> Game::gamePanel() const {
    const auto screens = openScreens();
    return screens.empty() ? nullptr : screens.back();
}

void Game::pause() {
    BaseGame::pause();
    if (const auto& sounds = managers_->soundManager()) sounds->pauseAllSounds();
    for (const auto& screen : openScreens()) screen->deactivate();
}

void Game::resume() {
    BaseGame::resume();
    if (const auto& sounds = managers_->soundManager()) sounds->resumeAllSounds();
    for (const auto& screen : openScreens()) screen->activate();
}

void Game::updateLogic(double dT) {
    forEachOpenScreen([dT](core::panels::BaseGamePanel& screen) { screen.updateLogic(dT); });
}

void Game::render(double phase) {
    forEachOpenScreen([phase](core::panels::BaseGamePanel& screen) { screen.renderDisplay(phase); });
}

void Game::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    if (const auto& panels = managers_->panelManager()) {
        if (const auto& context = appContext())
            if (auto engine = context->getRealization<platform::tween::TweenEngine>()) engine->killAll();
        auto screens = openScreens();
        std::reverse(screens.begin(), screens.end());
        for (const auto& screen : screens) {
            screen->destroy();
            panels->close(screen);
        }
    }
    GameManagers::destroy(*managers_);
}

}  // namespace puzzle::game

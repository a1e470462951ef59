/*
 * Carries the game from construction to teardown around two objects: the service locator, made in
 * the constructor, and the flow director, made at the end of initialize(). Stage keys, resizes,
 * ticks, renders, pauses and resumes arrive here and pass on to the director, each behind a null
 * check because some can come before it exists. Everything the first screen may need, such as
 * managers, text substitutions, fonts and the stage's measure, is ready before the director
 * starts. Teardown runs the other way, the director before the locator it borrows.
 */
#include "puzzle/game/Game.hpp"

#include <string>

#include "core/app/IScreenResolutionResolver.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/panels/BaseGamePanel.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/flow/GameFlowDirector.hpp"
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

// An earlier destroy() leaves nothing to do here. A virtual call in a destructor runs this class's
// own version, so an override in a platform's subclass is not reached this way.
Game::~Game() {
    if (!destroyed_) destroy();
}

// Takes the place of the mobile communicator that the constructor put in. Set after initialize(),
// it would miss its own set-up, and data sync would already have been given the other one.
void Game::useSocialFixture(const connected::SocialFixture& fixture) {
    managers_->setNetworkCommunicator(std::make_shared<connected::ScriptedNetworkCommunicator>(appContext(), fixture));
}

void Game::initialize() {
    // Comes first so that a service the platform swaps in is the one that gets initialised and
    // handed to the others.
    installServices(*managers_);
    GameManagers::initialize(*managers_);
    defineSubstitutions();
    registerFonts();
    if (auto* runtime = managers_->runtime()) {
        auto& stage = runtime->stage();
        // Listening starts before the director is made, hence the check inside the handler: a key
        // pressed until then is dropped.
        listeners_.add(stage.subscribe(
            platform::events::KeyboardEvent::KEY_DOWN,
            [this](platform::events::Event& event) {
                if (director_) director_->onKeyDown(event);
            },
            this));
        listeners_.add(stage.subscribe(
            platform::events::Event::RESIZE, [this](platform::events::Event&) { onResize(); }, this));
    }
    // No resize event need arrive at the start, so the stage is measured once by hand. The
    // director is still null here, and only the geometry is updated.
    onResize();
    flow::GameFlowDirector::Launch first{
        .levelType = launch_.levelType, .levelIndex = launch_.levelIndex, .seed = launch_.seed};
    // Stored before its initialize() runs, because that opens the first screen, and a key or
    // resize arriving meanwhile must already find the director.
    director_ = std::make_unique<flow::GameFlowDirector>(*managers_, GameParts::withStandIns(launch_.parts), first);
    director_->initialize();
}

void Game::defineSubstitutions() {
    const auto& texts = managers_->localizationManager();
    if (!texts) return;
    texts->defineSubstitution(NEWLINE_TAG, std::string("\n"));
    texts->defineSubstitution(SPACE_TAG, std::string(" "));
}

// The order matters: the scale factors are worked out from the new stage size, and the screens are
// resized last so that they find both up to date.
void Game::onResize() {
    auto* runtime = managers_ ? managers_->runtime() : nullptr;
    const auto& geometry = managers_ ? managers_->screenGeometry() : nullptr;
    if (runtime == nullptr || !geometry) return;
    const auto& stage = runtime->stage();
    geometry->StageDimensions = {static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
    geometry->updateScaleFactors();
    if (director_) director_->resizePanels();
}

void Game::registerFonts() {
    const auto& textures = managers_->textureManager();
    const auto& files = managers_->fileManager();
    if (!textures || !files) return;
    std::string path(kAtlasPath);
    const auto& resolver = managers_->screenResolutionResolver();
    // With a resolver answering 2 the path becomes "assets/textures/2x/game-atlas.atf"; with no
    // resolver it is the 1x folder. The placeholder must stay in kAtlasPath: if find() fails,
    // replace() throws std::out_of_range.
    path.replace(path.find("{r}"), 3, std::to_string(resolver ? resolver->getAssetsSubFolderIndexForTextures() : 1));
    auto atlas = textures->getTextureAtlas(path);
    if (!atlas) {
        Logger::log("Game: no game atlas for the fonts", path);
        return;
    }
    // Must precede the loop, which reads the face names from FontTypes and uses them both as file
    // names and as registered names.
    if (const auto& texts = managers_->localizationManager();
        texts && constants::FontTypes::isCyrillicLanguage(texts->currentLanguage()))
        constants::FontTypes::useCyrillicFaces();
    for (const std::string* face : {&constants::FontTypes::BOOK, &constants::FontTypes::BOOK_SMALL,
                                    &constants::FontTypes::MEDIUM, &constants::FontTypes::MEDIUM_SMALL}) {
        const auto file = files->getFile(std::string(kFontFolder) + *face + ".xml");
        // A missing description costs only its own face, while a missing atlas above ends the
        // whole registration, since all four faces draw from it.
        if (!file) {
            Logger::log("Game: font description not loaded", *face);
            continue;
        }
        core::ui::text::VelTextField::registerBitmapFont(
            std::make_shared<core::ui::text::VelBitmapFont>(atlas, file->content().asText()), *face);
    }
}

std::shared_ptr<core::panels::BaseGamePanel> Game::gamePanel() const {
    return director_ ? director_->getPanelByKey(PanelNames::GAME_PANEL) : nullptr;
}

void Game::pause() {
    BaseGame::pause();
    if (const auto& sounds = managers_->soundManager()) sounds->pauseAllSounds(-1);
    if (director_) director_->pause();
}

void Game::resume() {
    BaseGame::resume();
    if (const auto& sounds = managers_->soundManager()) sounds->resumeAllSounds(-1);
    if (director_) director_->resume();
}

void Game::updateLogic(double dT) {
    if (director_) director_->updateLogic(dT);
}

void Game::render(double phase) {
    if (director_) director_->renderDisplay(phase);
}

// The flag is set before anything is taken down, so a second call, even one made from within the
// teardown, returns at once. The director goes first because closing its screens still needs the
// managers. Its object stays until the game is destroyed, so director() does not turn null here.
void Game::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (director_) director_->destroy();
    listeners_.clear();
    GameManagers::destroy(*managers_);
}

}  // namespace puzzle::game

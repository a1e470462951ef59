/*
 * Picks cross-promotion widgets from a downloaded manifest and shows them as panels, one at a
 * time. The synchroniser's reports update the status and mode and are relayed to this manager's
 * own listeners. A caller first gets a ready widget from findReadyToRunWidget and passes it to
 * runWidget, which checks it again, registers its textures, opens the panel and listens to it. A
 * close or hit area press ends the run through stopWidget, while a menu press is only passed on.
 * Texture bookkeeping spans runs: ownTextures_ knows the names this manager registered, and
 * runTextures_ those of the latest run.
 */
#include "services/crosspromo/BaseCrossPromotionManager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/assets/textureManager/TextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/panelManager/Panel.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "services/crosspromo/CrossPromotionConstants.hpp"
#include "services/crosspromo/manifest/CrossPromoConfiguration.hpp"
#include "services/crosspromo/manifest/CrossPromoImage.hpp"
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"
#include "services/crosspromo/manifest/CrossPromoWidget.hpp"
#include "services/crosspromo/manifest/CrossPromoWidgetAssets.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"
#include "services/crosspromo/panel/FullScreenWithMenuWidgetPanel.hpp"
#include "services/crosspromo/panel/FullScreenWithMenuWidgetParams.hpp"
#include "services/crosspromo/panel/FullscreenWidgetPanel.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetPanel.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetParams.hpp"
#include "services/crosspromo/sync/IAssetsSynchronizer.hpp"

namespace services::crosspromo {

using core::common::Logger;
using manifest::CrossPromoConfiguration;
using manifest::CrossPromoWidget;
using panel::CrossPromoWidgetEvent;

namespace {

// Changes only the letters A to Z, whatever the locale, so "PopUp" becomes "popup" and other
// bytes, such as those of UTF-8 text, pass unchanged. The lambda takes an unsigned char so that
// bytes above 127 do not turn negative.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return out;
}

/// The panel key of a lower-cased widget type; empty for a type no panel shows.
std::string_view panelKeyOf(std::string_view type) {
    // The keys returned here are the ones the constructor registers panels under and stopWidget
    // closes; a new widget type has to be added in all three places, and in hasWidget too.
    if (type == CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN)
        return BaseCrossPromotionManager::WIDGET_NAME_FULLSCREEN;
    if (type == CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN_WITH_MENU)
        return BaseCrossPromotionManager::WIDGET_NAME_FULLSCREEN_WITH_MENU;
    if (type == CrossPromotionConstants::WIDGET_TYPE_POPUP_WITH_MENU)
        return BaseCrossPromotionManager::WIDGET_NAME_POPUP_WITH_MENU;
    return {};
}

}  // namespace

/// A (configuration, widget) pair of the manifest in hand; the pointers share the manifest's ownership.
struct BaseCrossPromotionManager::Candidate {
    std::shared_ptr<const CrossPromoConfiguration> configuration;
    std::shared_ptr<const CrossPromoWidget> widget;
};

BaseCrossPromotionManager::BaseCrossPromotionManager(std::shared_ptr<sync::IAssetsSynchronizer> synchronizer,
                                                     Services services)
    : asn_(std::move(synchronizer)), services_(std::move(services)) {
    // The panel manager is optional: without it nothing is registered, and
    // preparePanelBeforeWidgetRun later refuses to open a widget.
    if (const auto& pm = services_.panelManager) {
        pm->registerPanel<panel::FullscreenWidgetPanel>(std::string(WIDGET_NAME_FULLSCREEN));
        pm->registerPanel<panel::FullScreenWithMenuWidgetPanel>(std::string(WIDGET_NAME_FULLSCREEN_WITH_MENU));
        pm->registerPanel<panel::PopupWithMenuWidgetPanel>(std::string(WIDGET_NAME_POPUP_WITH_MENU));
    }
    // The subscriptions are made before init below, so a report sent while init is still running
    // is not missed.
    if (asn_) {
        synchronizerListeners_.add(
            asn_->subscribe(CrossPromoEvent::TYPE_INITIALIZATION_FINISHED,
                            [this](platform::events::Event&) { handleInitializationFinished(); }));
        synchronizerListeners_.add(asn_->subscribe(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS,
                                                   [this](platform::events::Event&) { handleSyncSuccess(); }));
        synchronizerListeners_.add(asn_->subscribe(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED,
                                                   [this](platform::events::Event&) { handleSyncFail(); }));
    }
    // Set before init, because a synchroniser that finishes within that call has already moved the
    // status on, and a later assignment would overwrite it.
    status_ = CrossPromotionConstants::STATUS_NOT_INITIALIZED;
    init(-1);
}

BaseCrossPromotionManager::~BaseCrossPromotionManager() = default;

// Gives up the synchroniser subscriptions, whose handlers capture this object. An open widget and
// its panel listeners are left as they are.
void BaseCrossPromotionManager::destroy() {
    synchronizerListeners_.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// The synchroniser's reports.

void BaseCrossPromotionManager::relay(std::string_view type) {
    // Sends a fresh event of the given type from this manager, so its listeners need not know the
    // synchroniser or the panel it came from.
    CrossPromoEvent event(type);
    dispatchEvent(event);
}

void BaseCrossPromotionManager::detectModeFromManifest() {
    // Uses asn_ unchecked, since it runs from handlers subscribed on asn_ itself. Without a
    // manifest the earlier mode stays. The lower-cased text is what findReadyToRunWidget compares
    // with MODE_RANDOM.
    if (const auto manifest = asn_->getManifest()) mode_ = lowerCase(manifest->promoType());
}

void BaseCrossPromotionManager::handleInitializationFinished() {
    Logger::log("--- CrossPromoManager initialization finished ---");
    // The mode and status are updated before the relay, so a listener that reacts by asking for a
    // widget already meets the new state.
    detectModeFromManifest();
    status_ = CrossPromotionConstants::STATUS_INITIALIZED;
    relay(CrossPromoEvent::TYPE_INITIALIZATION_FINISHED);
}

void BaseCrossPromotionManager::handleSyncSuccess() {
    Logger::log("--- CrossPromoManager synchronization success ---");
    // The mode is read again here, because a synchronisation may have brought a different manifest
    // than the one known at initialization.
    detectModeFromManifest();
    status_ = CrossPromotionConstants::STATUS_ASSETS_SYNCHRONIZED;
    relay(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS);
}

void BaseCrossPromotionManager::handleSyncFail() {
    Logger::log("--- CrossPromoManager synchronization failed ---");
    // Only the status changes; the mode detected earlier stays in use, and widgets whose files are
    // present can still be found and run.
    status_ = CrossPromotionConstants::STATUS_ASSETS_SYNCHRONIZATION_FAILED;
    relay(CrossPromoEvent::TYPE_ALL_SYNCRONIZATION_FAILED);
}

// ---------------------------------------------------------------------------------------------------------------
// The synchroniser's operations.

void BaseCrossPromotionManager::init(int texturesSetIndex) {
    // Starts the rotation over: outside random mode the next pick is index -1 + 1 = 0, the first
    // candidate.
    lastRunWidgetIndex_ = -1;
    texturesSetIndex_ = texturesSetIndex;
    if (!asn_) return;
    // The synchroniser is given the index before its init. The same value is kept in
    // texturesSetIndex_ to select a widget's assets, so both sides work on the same texture set.
    asn_->setTexturesSetIndex(texturesSetIndex);
    asn_->init();
}

void BaseCrossPromotionManager::synchronize() {
    // Set before the call, so that a result reported during synchronizeData is not overwritten by
    // the in-progress status.
    status_ = CrossPromotionConstants::STATUS_ASSETS_SYNCHRONIZATION_INPROGRESS;
    if (asn_) asn_->synchronizeData();
}

void BaseCrossPromotionManager::clearCache() {
    if (asn_) asn_->clearCache();
}

int BaseCrossPromotionManager::getContentVersion() const {
    // A result of 0 stands for no synchroniser or no manifest yet, and cannot be told apart from a
    // manifest whose version is 0.
    const auto manifest = asn_ ? asn_->getManifest() : nullptr;
    return manifest ? manifest->version() : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Choosing a widget.

bool BaseCrossPromotionManager::isWidgetReadyToRun(const Candidate& candidate) const {
    const CrossPromoConfiguration& configuration = *candidate.configuration;
    const CrossPromoWidget& widget = *candidate.widget;
    // A widget is ready only if it has images for the current texture set; an empty image list
    // counts as not ready.
    const auto assets = widget.getAssets(texturesSetIndex_);
    if (!assets || assets->images().empty()) return false;
    // asn_ is not checked here. Both callers see to it: candidates stops without a manifest, which
    // needs asn_, and runWidget tests it first.
    if (!asn_->getGUIConfigFileForWidget(configuration, widget)) return false;
    // Without a texture manager only the name clash test is skipped; the widget may then count as
    // ready, but reloadTexturesBeforeWidgetRun will refuse to run it.
    const auto& textures = services_.textureManager;
    for (const auto& image : assets->images()) {
        const std::string& name = image->name();
        // One missing file rules out the whole widget. Names in ownTextures_ are exempt from the
        // clash test below, or a widget whose textures were kept after closing could not be run
        // again.
        if (!asn_->getFileForWidgetAsset(configuration, widget, name)) return false;
        // A name the game already uses would shadow its texture and be disposed with the widget.
        if (textures && !ownTextures_.contains(name) && textures->isTexture(name, true)) return false;
    }
    return true;
}

std::vector<BaseCrossPromotionManager::Candidate> BaseCrossPromotionManager::candidates(
    std::string_view widgetType) const {
    // Collects matches in manifest order, which the rotation in findReadyToRunWidget relies on.
    // The list is rebuilt on each call, so its length can change as files arrive or are cleared.
    std::vector<Candidate> found;
    const auto manifest = asn_ ? asn_->getManifest() : nullptr;
    if (!manifest) return found;
    for (const auto& configuration : manifest->configurations()) {
        for (const auto& widget : configuration->widgets()) {
            Candidate candidate{configuration, widget};
            // The widget's type is lower-cased but widgetType is not, so callers have to pass
            // lower case or nothing matches. The type is compared first, which spares other
            // widgets the file lookups.
            if (lowerCase(widget->type()) == widgetType && isWidgetReadyToRun(candidate))
                found.push_back(std::move(candidate));
        }
    }
    return found;
}

bool BaseCrossPromotionManager::hasWidget() const {
    // Only looks: the rotation index is not moved, so asking does not affect which widget comes
    // next.
    for (const std::string_view type :
         {CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN, CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN_WITH_MENU,
          CrossPromotionConstants::WIDGET_TYPE_POPUP_WITH_MENU}) {
        if (!candidates(type).empty()) return true;
    }
    return false;
}

// Picks one ready widget of the type, or returns null if there is none. The choice is recorded at
// once, so a widget that is found but never run still uses up its turn.
std::shared_ptr<WidgetConfiguration> BaseCrossPromotionManager::findReadyToRunWidget(std::string_view widgetType) {
    auto found = candidates(widgetType);
    if (found.empty()) return nullptr;
    const int n = static_cast<int>(found.size());
    int i = 0;
    if (mode_ == CrossPromotionConstants::MODE_RANDOM) {
        // Deliberately skewed: the first candidate gets half a share, the last two and a half.
        const double r = services_.random != nullptr ? services_.random->next() : 0;
        // With n = 4, r = 0.05 gives floor(0.75) = 0, r = 0.5 gives floor(3.0) = 3, and r = 0.95
        // gives floor(5.25) = 5, which the next line brings back to 3. Without a random source r
        // is 0 and the first candidate is taken.
        i = static_cast<int>(std::floor(r * (n + 1) + 0.5));
        if (i >= n) i = n - 1;
        if (i < 0) i = 0;
    } else {
        // Takes turns: with three candidates, 0, 1 and 2 are followed by 0 again. The index is
        // shared by all widget types, so after index 2 of one type, a type with two candidates
        // starts at 0, as 3 is past its end.
        i = lastRunWidgetIndex_ + 1;
        if (i >= n || i < 0) i = 0;
    }
    lastRunWidgetIndex_ = i;
    // The pair can be moved out because found is a local list. The result shares ownership of both
    // objects, so it stays valid after the manager lets go of the manifest.
    auto& chosen = found[static_cast<std::size_t>(i)];
    return std::make_shared<ReadyToRunConfiguration>(std::move(chosen.configuration), std::move(chosen.widget));
}

// ---------------------------------------------------------------------------------------------------------------
// Running a widget.

void BaseCrossPromotionManager::runWidget(const std::shared_ptr<WidgetConfiguration>& configuration) {
    // The cast yields null both for a null argument and for a configuration of another class, so
    // one test covers them.
    auto run = std::dynamic_pointer_cast<ReadyToRunConfiguration>(configuration);
    if (!run || !run->configuration() || !run->widget() || !asn_) {
        Logger::log("--- CrossPromoManager: runWidget without a widget of this manager, ignored ---");
        return;
    }
    // Keeps runs from overlapping, since the run's textures, configuration and listeners are held
    // in single members.
    if (widgetOpen_) {
        Logger::log("--- CrossPromoManager: a widget is already open, runWidget ignored ---");
        return;
    }
    // Time may have passed since the widget was found, and a clearCache or a new synchronisation
    // in between can have taken its files away.
    if (!isWidgetReadyToRun(Candidate{run->configuration(), run->widget()})) {
        Logger::log("--- CrossPromoManager: widget '" + run->widget()->id() + "' is no longer ready ---");
        return;
    }
    // The textures are registered before the panel opens; if one cannot be made, no panel is
    // opened.
    if (!reloadTexturesBeforeWidgetRun(*run)) return;
    preparePanelBeforeWidgetRun(run);
}

bool BaseCrossPromotionManager::reloadTexturesBeforeWidgetRun(const ReadyToRunConfiguration& run) {
    runTextures_.clear();
    const auto& textures = services_.textureManager;
    const auto assets = run.widget()->getAssets(texturesSetIndex_);
    if (!textures || !assets) return false;
    for (const auto& image : assets->images()) {
        const std::string& name = image->name();
        // A texture kept from an earlier run is used again only if this manager registered it, it
        // is still alive and its name is still in the texture manager. It joins runTextures_ too,
        // so closing this run can remove it.
        if (const auto own = ownTextures_.find(name);
            own != ownTextures_.end() && !own->second.expired() && textures->isTexture(name)) {
            runTextures_.push_back(name);
            continue;
        }
        const auto file = asn_->getFileForWidgetAsset(*run.configuration(), *run.widget(), name);
        const auto picture = file ? file->content().picture() : nullptr;
        std::shared_ptr<platform::display::Texture> texture;
        if (picture && services_.makeTexture) {
            // An exception from makeTexture is logged and leaves the texture null, so it ends in
            // the same refusal as a missing picture or factory.
            try {
                texture = services_.makeTexture(*picture);
            } catch (const std::exception& e) {
                Logger::log("--- CrossPromoManager: no texture for '" + name + "': " + e.what() + " ---");
            }
        }
        if (!texture) {
            Logger::log("--- CrossPromoManager: widget image '" + name + "' cannot be shown ---");
            // Takes back what this run has listed so far, so that a refused widget does not leave
            // half of its images registered.
            removeRunTextures();
            return false;
        }
        textures->addTexture(name, texture, core::assets::textureManager::TextureManager::PRIORITY_LOW);
        ownTextures_.emplace(name, texture);
        runTextures_.push_back(name);
    }
    return true;
}

void BaseCrossPromotionManager::preparePanelBeforeWidgetRun(const std::shared_ptr<ReadyToRunConfiguration>& run) {
    const CrossPromoConfiguration& configuration = *run->configuration();
    const CrossPromoWidget& widget = *run->widget();
    const auto layoutFile = asn_->getGUIConfigFileForWidget(configuration, widget);
    std::string layout = layoutFile ? layoutFile->content().asText() : std::string();
    // The panel of an earlier run is let go, not closed.
    closeListener_ = {};
    hitAreaListener_ = {};
    menuListener_ = {};
    runningWidget_.reset();

    const std::string type = lowerCase(widget.type());
    const std::string_view key = panelKeyOf(type);
    // An unknown type and a missing panel manager end here alike, with the same warning and before
    // any run state is set.
    if (key.empty() || !services_.panelManager) {
        Logger::log("Warning! Widget type '" + widget.type() + "' is not supported");
        return;
    }
    std::shared_ptr<panel::FullScreenWidgetPanelParams> params;
    // The last branch needs no test of its own: a type without a key has already returned, so only
    // the popup with menu is left.
    if (type == CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN) {
        params = std::make_shared<panel::FullScreenWidgetPanelParams>(
            std::move(layout), widget.closeButtonName(), widget.hitAreaButtonName(), configuration.landingPageURL());
    } else if (type == CrossPromotionConstants::WIDGET_TYPE_FULLSCREEN_WITH_MENU) {
        params = std::make_shared<panel::FullScreenWithMenuWidgetParams>(
            std::move(layout), widget.closeButtonName(), widget.hitAreaButtonName(), configuration.landingPageURL(),
            panel::FullScreenWithMenuWidgetParams::MenuButtons(widget.menuButtons()));
    } else {
        params = std::make_shared<panel::PopupWithMenuWidgetParams>(
            std::move(layout), widget.closeButtonName(), widget.hitAreaButtonName(), configuration.landingPageURL(),
            panel::FullScreenWithMenuWidgetParams::MenuButtons(widget.menuButtons()));
    }
    auto opened = services_.panelManager->open(std::string(key), params);
    // widgetOpen_ is still false at this point, so a later runWidget is free to try again.
    if (!opened) {
        Logger::log("--- CrossPromoManager: the panel '" + std::string(key) + "' did not open ---");
        return;
    }
    currentRunConfiguration_ = run;
    runningWidget_ = std::move(opened);
    // Set before the open event goes out, so a listener that calls runWidget in response is
    // refused.
    widgetOpen_ = true;
    listenToPanel();
    auto open = CrossPromoEvent::widgetOpen(std::string(key));
    dispatchEvent(open);
}

void BaseCrossPromotionManager::listenToPanel() {
    // Subscribing needs the EventDispatcher side of the panel, which the cast looks up at run
    // time; a panel without it gets no subscriptions.
    auto* dispatcher = dynamic_cast<platform::display::EventDispatcher*>(runningWidget_.get());
    if (dispatcher == nullptr) return;
    closeListener_ = dispatcher->subscribe(CrossPromoWidgetEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED,
                                           [this](platform::display::Event&) { handleWidgetClosed(); });
    hitAreaListener_ = dispatcher->subscribe(CrossPromoWidgetEvent::TYPE_WIDGET_HIT_AREA_PRESSED,
                                             [this](platform::display::Event&) { handleWidgetHitAreaPressed(); });
    menuListener_ =
        dispatcher->subscribe(CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED,
                              [this](platform::display::Event& event) { handleWidgetMenuButtonPressed(event); });
}

void BaseCrossPromotionManager::handleWidgetClosed() {
    // Both ending listeners are dropped first, so a further close or hit area press during the
    // relay cannot end the run twice.
    closeListener_ = {};
    hitAreaListener_ = {};
    relay(CrossPromoEvent::TYPE_WIDGET_CLOSE_BUTTON_PRESSED);
    stopWidget();
}

void BaseCrossPromotionManager::handleWidgetHitAreaPressed() {
    closeListener_ = {};
    hitAreaListener_ = {};
    // The press is relayed before stopWidget, so listeners hear the cause first and
    // TYPE_WIDGET_CLOSED after it. During this relay widgetOpen_ is still true and a new runWidget
    // is refused.
    relay(CrossPromoEvent::TYPE_WIDGET_HIT_AREA_PRESSED);
    stopWidget();
}

void BaseCrossPromotionManager::handleWidgetMenuButtonPressed(platform::display::Event& event) {
    // The button info is copied into the new event, so it does not depend on the panel's event. If
    // that event carries something else, the data stays empty and the press is still reported. The
    // widget remains open.
    std::any data;
    if (const auto* button = event.dataAs<WidgetButtonInfo>()) data = *button;
    CrossPromoEvent pressed(CrossPromoEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED, 0, std::nullopt, std::move(data));
    dispatchEvent(pressed);
}

void BaseCrossPromotionManager::stopWidget() {
    // Cleared before the closing event at the end, so a listener of TYPE_WIDGET_CLOSED may start
    // the next widget straight away.
    widgetOpen_ = false;
    if (const auto& pm = services_.panelManager) {
        // All three names are closed, so the method does not need to know which kind is running.
        pm->closeByName(std::string(WIDGET_NAME_FULLSCREEN));
        pm->closeByName(std::string(WIDGET_NAME_FULLSCREEN_WITH_MENU));
        pm->closeByName(std::string(WIDGET_NAME_POPUP_WITH_MENU));
    }
    // Comes after the panels are told to close, as they show these textures. With the flag off the
    // textures stay registered, and a later run can pick them up again.
    if (currentRunConfiguration_ && currentRunConfiguration_->clearTexturesAfterCloseWidget) removeRunTextures();
    relay(CrossPromoEvent::TYPE_WIDGET_CLOSED);
}

void BaseCrossPromotionManager::removeRunTextures() {
    const auto& textures = services_.textureManager;
    // Works on the latest run's names only, so textures kept from other widgets are not touched.
    for (const std::string& name : runTextures_) {
        const auto own = ownTextures_.find(name);
        if (own == ownTextures_.end()) continue;
        // The entry holds a weak reference, so lock gives null once the texture is gone. The entry
        // is erased either way, and from then on the name is no longer treated as this manager's
        // own.
        const auto mine = own->second.lock();
        ownTextures_.erase(own);
        if (!textures || !mine || !textures->isTexture(name)) continue;
        // Only the texture this manager registered goes; one the game put under the name since stays.
        const auto held = textures->getTexture(name);
        if (held == mine) {
            textures->removeTexture(name, true);
        } else {
            textures->removeTexture(name);
        }
    }
    runTextures_.clear();
}

}  // namespace services::crosspromo

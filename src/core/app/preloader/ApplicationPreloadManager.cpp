/*
 * Loads the listed assets, runs the preloader actions and reports progress on the way. Control
 * passes through the main manifest, its assets, the platform manifest, its assets and then the
 * actions one by one, to end in a complete or a failed event. Each loading stage has a batch of
 * its own in batch_, and stage_ tells the shared callbacks which stage has just ended. An
 * unreadable manifest or a missing main asset stops the chain, while a missing platform asset or a
 * failed action does not. initialize() starts the chain, and destroy() detaches the manager from
 * it.
 */
#include "core/app/preloader/ApplicationPreloadManager.hpp"

#include <algorithm>

#include "core/IApplicationContext.hpp"
#include "core/animation/IDragonBonesManager.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/app/preloader/ApplicationPreloaderActionEvent.hpp"
#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/common/util/NumberText.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"

namespace core::app::preloader {

using common::Logger;
using platform::events::Event;

namespace {

// Every message given to fail() begins with this text.
constexpr std::string_view kCannotStart = IApplicationPreloadManager::CANNOT_START;

// This is plain concatenation, so any separator has to be part of one of the two strings.
std::string manifestPath(std::string_view folder) {
    return std::string(folder) + std::string(ApplicationPreloadManager::ASSETS_CONFIG_FILE);
}

}  // namespace

ApplicationPreloadManager::ApplicationPreloadManager(std::shared_ptr<IApplicationContext> context,
                                                     PreloaderActions actions, platform::runtime::Runtime& runtime,
                                                     LoadingScreenPictures pictures)
    : context_(std::move(context)), runtime_(runtime), pictures_(pictures), actions_(std::move(actions)) {
    // Looked up once, at construction; with no resolver, substituted() uses index 1.
    if (context_) resolver_ = context_->getRealization<IScreenResolutionResolver>();
    for (const auto& action : actions_)
        if (action) actionsWeight_ += action->getProgressWeight();
    // Weights of 0.7 and 0.6 add up to 1.3 and are cut to 1, so completeLoading() begins the
    // actions at 0 and not at -0.3.
    actionsWeight_ = std::min(actionsWeight_, 1.0);
}

ApplicationPreloadManager::~ApplicationPreloadManager() {
    destroy();
}

// Made at the first request and then kept, so a caller who asks before initialize() gets the same
// view that later shows progress and errors.
std::shared_ptr<ApplicationPreloaderView> ApplicationPreloadManager::getView() const {
    if (!view_) view_ = createView();
    return view_;
}

std::shared_ptr<ApplicationPreloaderView> ApplicationPreloadManager::createView() const {
    return std::make_shared<ApplicationPreloaderView>(runtime_.stage().stageWidth(), runtime_.stage().stageHeight(),
                                                      pictures_, runtime_);
}

double ApplicationPreloadManager::now() const {
    return static_cast<double>(runtime_.clock().getTimer());
}

void ApplicationPreloadManager::initialize() {
    // A run starts only from Idle, so a second call does nothing, even after a failure. A null
    // context, which destroy() also leaves behind, returns without sending an event.
    if (stage_ != Stage::Idle || !context_) return;
    (void)getView();
    // The view exists by now, so this first report reaches it as well as the listeners.
    sendProgress(0);
    startTime_ = now();
    frameListener_ = runtime_.stage().subscribe(
        Event::ENTER_FRAME,
        [this](Event&) {
            Logger::log("ApplicationPreloadManager :: assetsProgress=" +
                        common::util::numberToText(batch_ ? batch_->progress() : 0));
        },
        this);
    // Fetched here and not in the constructor, so the managers may be registered up to this call.
    // The file and resource managers are required; without one of the other two, the entries that
    // need it are logged and skipped.
    fileManager_ = context_->getRealization<assets::fileManager::IFileManager>();
    resourceManager_ = context_->getRealization<assets::resourceManager::IResourceManager>();
    textureManager_ = context_->getRealization<assets::textureManager::ITextureManager>();
    dragonBonesManager_ = context_->getRealization<animation::IDragonBonesManager>();
    if (textureManager_) textureManager_->pauseCreateTextures(false);
    loadAssetsConfig(ASSETS_FOLDER);
}

void ApplicationPreloadManager::loadAssetsConfig(std::string_view folder) {
    folder_ = std::string(folder);
    // The folder decides the stage: initialize() passes the main one, and onAssetsLoaded() comes
    // back with the platform one.
    stage_ = folder == ASSETS_FOLDER ? Stage::MainManifest : Stage::PlatformManifest;
    if (!fileManager_ || !resourceManager_) {
        fail(std::string(kCannotStart) + "no file manager to read " + manifestPath(folder) + ".");
        return;
    }
    replaceBatch();
    batch_->add(
        fileManager_->createFileFromFileInfo(std::make_shared<assets::fileManager::FileInfo>(manifestPath(folder))));
    // Both listeners are attached before load(), so a result that arrives inside that call would
    // still be heard.
    batch_->addEventListener(
        Event::COMPLETE, [this](Event&) { onManifestLoaded(true); }, this);
    batch_->addEventListener(
        assets::fileManager::IResource::ERROR, [this](Event&) { onManifestLoaded(false); }, this);
    batch_->load();
}

void ApplicationPreloadManager::onManifestLoaded(bool ok) {
    const bool main = stage_ == Stage::MainManifest;
    if (ok) {
        Logger::log(main ? "ApplicationPreloadManager :: onCompleteLoadAssetsConfig"
                         : "ApplicationPreloadManager :: onCompleteLoadPlatformSpecificAssetsConfig");
    } else {
        Logger::log(main ? "ApplicationPreloadManager :: onErrorLoadAssetsConfig"
                         : "ApplicationPreloadManager :: onErrorLoadPlatformSpecificAssetsConfig");
    }
    // Once detached, this batch cannot report a second time and advance the chain twice.
    stopListeningToBatch();
    if (!ok) {
        fail(std::string(kCannotStart) + "its file list " + manifestPath(folder_) + " could not be read.");
        return;
    }
    startAssetsLoading(folder_);
}

void ApplicationPreloadManager::startAssetsLoading(std::string_view folder) {
    const std::string path = manifestPath(folder);
    stage_ = folder == ASSETS_FOLDER ? Stage::MainAssets : Stage::PlatformAssets;
    startTimer();
    replaceBatch();
    // The keys are raw pointers to the previous batch's resources. After those are freed, a new
    // resource could get the same address and be reported under an old path.
    entryPaths_.clear();
    Logger::log("folder=" + path);
    // The manifest was loaded under this same path, so both places have to build it with
    // manifestPath().
    const auto file = fileManager_->getFile(path);
    const std::string text = file ? file->content().asText() : std::string();
    pugi::xml_document manifest;
    // A missing or empty file, malformed XML and a document without a root element all count as
    // unreadable.
    if (text.empty() || !manifest.load_string(text.c_str()) || !manifest.document_element()) {
        Logger::log("ApplicationPreloadManager :: " + path + " is not an asset list");
        stopTimer();
        fail(std::string(kCannotStart) + "its file list " + path + " could not be read.");
        return;
    }
    // Comments and text nodes are passed over. The element's own name plays no part, as addEntry()
    // goes by the type attribute.
    for (const pugi::xml_node entry : manifest.document_element().children())
        if (entry.type() == pugi::node_element) addEntry(entry);
    batch_->addEventListener(
        Event::COMPLETE, [this](Event&) { onAssetsLoaded(true); }, this);
    batch_->addEventListener(
        assets::fileManager::IResource::ERROR, [this](Event&) { onAssetsLoaded(false); }, this);
    batch_->load();
}

std::string ApplicationPreloadManager::substituted(std::string text) const {
    // Only the first token is replaced: with index 1, "a/{r}/b/{r}" becomes "a/1/b/{r}".
    const auto at = text.find(SUB_FOLDER_TOKEN);
    if (at == std::string::npos) return text;
    const int index = resolver_ ? resolver_->getAssetsSubFolderIndexForTextures() : 1;
    return text.replace(at, SUB_FOLDER_TOKEN.size(), std::to_string(index));
}

void ApplicationPreloadManager::addEntry(const pugi::xml_node& entry) {
    const std::string type = entry.attribute("type").as_string();
    // A missing attribute reads as an empty string and raises no error here.
    const auto read = [&](const char* name) { return substituted(entry.attribute(name).as_string()); };
    std::shared_ptr<assets::fileManager::IResource> resource;
    std::string path;
    if (type == "file" || type == "font") {
        // A font entry is loaded as a plain file, through its config attribute.
        path = read(type == "file" ? "path" : "config");
        resource = fileManager_->createFileFromFileInfo(std::make_shared<assets::fileManager::FileInfo>(path));
    } else if (type == "texture") {
        path = read("image");
        if (textureManager_) resource = textureManager_->createTextureAtlasFromUrl(path, read("config"));
    } else if (type == "animation") {
        // For an animation the path variable holds the library's name, so that is what a log line
        // or failure message shows.
        path = read("name");
        if (dragonBonesManager_)
            resource =
                dragonBonesManager_->createLibraryFromUrls(path, read("image"), read("config"), read("skeleton"));
    } else {
        // An entry with an unknown or missing type is skipped without a log line.
        return;  // not an entry of ours
    }
    if (resource) {
        // Kept so that a failure message can name the file as the manifest does, with the folder
        // index filled in.
        entryPaths_.emplace_back(resource.get(), path);
        batch_->add(resource);
    } else {
        Logger::log("ApplicationPreloadManager :: no manager loads the " + type + " entry " + path);
    }
}

void ApplicationPreloadManager::onAssetsLoaded(bool ok) {
    const bool main = stage_ == Stage::MainAssets;
    if (ok) {
        Logger::log(main ? "ApplicationPreloadManager :: onCompleteAssetBatchLoad"
                         : "ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad");
    } else {
        Logger::log(main ? "ApplicationPreloadManager :: onErrorAssetBatchLoad"
                         : "ApplicationPreloadManager :: onErrorPlatformSpecificAssetBatchLoad");
    }
    std::vector<std::shared_ptr<assets::fileManager::IResource>> failed;
    // Taken before the next stage replaces the batch; the shared pointers keep the failed
    // resources alive while the message is built.
    if (batch_) failed = batch_->getErrorLoadedResources();
    stopListeningToBatch();
    if (main) {
        stopTimer();
        if (!ok) {
            std::string message =
                std::string(kCannotStart) + std::to_string(failed.size()) + " of its files could not be loaded";
            if (!failed.empty()) {
                // Only the first failed resource is named, beside the total count. If it has no
                // recorded entry, its own path is used.
                const auto named = std::find_if(entryPaths_.begin(), entryPaths_.end(),
                                                [&](const auto& entry) { return entry.first == failed.front().get(); });
                message += " (" + (named != entryPaths_.end() ? named->second : failed.front()->path()) + ")";
            }
            fail(message + ".");
            return;
        }
        loadAssetsConfig(PLATFORM_SPECIFIC_ASSETS_ROOT_FOLDER);
        return;
    }
    completeLoading();  // a failing platform batch goes on as if it had loaded
}

void ApplicationPreloadManager::completeLoading() {
    stopTimer();
    stage_ = Stage::Actions;
    // Action weights adding up to 0.2 put progress at 0.8 here, and each action that ends then
    // adds its own weight.
    actionsProgress_ = 1 - actionsWeight_;
    sendProgress(actionsProgress_);
    if (std::any_of(actions_.begin(), actions_.end(), [](const auto& action) { return action != nullptr; })) {
        startNextPreloaderAction();
    } else {
        completePreloaderActions();
    }
}

void ApplicationPreloadManager::startNextPreloaderAction() {
    // The index is kept between calls, so each call goes on behind the action that ended last and
    // passes over null slots.
    while (++actionIndex_ < static_cast<int>(actions_.size())) {
        const auto& action = actions_[static_cast<std::size_t>(actionIndex_)];
        if (!action) continue;
        action->addEventListener(
            ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, [this](Event& e) { onActionEnded(e, false); },
            this);
        action->addEventListener(
            ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED, [this](Event& e) { onActionEnded(e, true); }, this);
        // An action that ends inside execute() comes back into this method through
        // onActionEnded(), so nothing may follow the call but the return.
        action->execute(*context_);
        return;
    }
    completePreloaderActions();
}

void ApplicationPreloadManager::onActionEnded(Event& event, bool failed) {
    auto* ended = event.as<ApplicationPreloaderActionEvent>();
    IApplicationPreloaderAction* action = ended != nullptr ? ended->action() : nullptr;
    // An event that names no action, or that comes outside the action stage, must not move the
    // chain.
    if (action == nullptr || stage_ != Stage::Actions) return;
    // Removes both listeners, so one action cannot be counted twice.
    action->removeEventListenersOf(this);
    if (failed) Logger::log("-- preloader action failed" + action->getId());
    // A failed action adds its weight as well, and the next one still runs.
    actionsProgress_ += action->getProgressWeight();
    sendProgress(actionsProgress_);
    startNextPreloaderAction();
}

void ApplicationPreloadManager::completePreloaderActions() {
    stage_ = Stage::Finished;
    Logger::log("total initialization time " + std::to_string(static_cast<std::int64_t>(now() - startTime_)));
    // Sent as an exact 1, whatever the added weights came to.
    sendProgress(1);
    // Comes last because a listener may destroy the manager's state.
    dispatchEventType(Event::COMPLETE);
}

void ApplicationPreloadManager::sendProgress(double value) {
    const double current = now();
    // The logged time is the span since the previous report, not since the start.
    Logger::log("progress", value, "time", static_cast<std::int64_t>(current - lastReportTime_));
    lastReportTime_ = current;
    if (view_) view_->progress(value);
    platform::net::ProgressEvent event(std::string(platform::net::ProgressEvent::PROGRESS), value, 1.0);
    dispatchEvent(event);
}

void ApplicationPreloadManager::startTimer() {
    // The timer is made once and used again for the platform assets, so its listener is attached a
    // single time.
    if (!timer_) {
        timer_ = std::make_unique<platform::runtime::Timer>(runtime_.timers(), PROGRESS_TIMER_MS);
        timer_->addEventListener(
            platform::runtime::TimerEvent::TIMER, [this](Event&) { onTimer(); }, this);
    }
    timer_->start();
}

void ApplicationPreloadManager::stopTimer() {
    if (timer_) timer_->stop();
}

void ApplicationPreloadManager::onTimer() {
    if (!batch_) return;
    // A batch at 0.5 contributes a quarter of ASSETS_PROGRESS_SHARE. The weight subtracted here is
    // the same one that completeLoading() takes off 1.
    sendProgress(CONTEXT_PROGRESS_SHARE + batch_->progress() * ASSETS_PROGRESS_SHARE * 0.5 - actionsWeight_);
}

void ApplicationPreloadManager::stopListeningToBatch() {
    // The batch stays the current one: the frame line reads its progress until the next stage replaces it.
    if (batch_) batch_->removeEventListenersOf(this);
}

void ApplicationPreloadManager::replaceBatch() {
    releaseBatch();
    batch_ = std::make_shared<assets::resourceManager::BatchResourceLoader>(resourceManager_);
}

void ApplicationPreloadManager::releaseBatch() {
    if (!batch_) return;
    // The old batch lives on until the posted task is dropped, so it must lose its listeners first
    // or it could still call this object.
    batch_->removeEventListenersOf(this);
    // We may be inside the batch's own dispatch: it goes on the next loop turn.
    runtime_.tasks().post([retired = std::move(batch_)] {});
    batch_.reset();
}

void ApplicationPreloadManager::fail(const std::string& message) {
    // The stage, the message and the view are all set before the event goes out, so a listener
    // finds the failure complete.
    stage_ = Stage::Failed;
    stopTimer();
    frameListener_.reset();
    failure_ = message;
    Logger::log("ApplicationPreloadManager :: " + message);
    if (view_) view_->showError(message);
    dispatchEventType(EVENT_FAILED);
}

void ApplicationPreloadManager::destroy() {
    frameListener_.reset();
    releaseBatch();
    // The actions are shared with the configurator and can outlive this object, while their
    // listeners capture this.
    for (const auto& action : actions_)
        if (action) action->removeEventListenersOf(this);
    if (timer_) {
        timer_->stop();
        // destroy() may come from a listener of the timer's own tick.
        runtime_.tasks().post([retired = std::shared_ptr<platform::runtime::Timer>(std::move(timer_))] {});
    }
    context_.reset();
    fileManager_.reset();
    resourceManager_.reset();
    textureManager_.reset();
    dragonBonesManager_.reset();
    // The resolver may be the configurator itself, which the manager helps to keep alive until
    // this point.
    resolver_.reset();
}

}  // namespace core::app::preloader

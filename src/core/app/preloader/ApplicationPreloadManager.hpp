// The asset preloader: loads both asset manifests and everything they name, then runs the preloader actions one
// after the other, with the loading screen showing progress.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/preloader/IApplicationPreloadManager.hpp"
#include "core/app/preloader/IApplicationPreloaderAction.hpp"
#include "core/app/preloader/LoadingScreenPictures.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::runtime {
class Runtime;
class Timer;
}  // namespace platform::runtime
namespace core {
class IApplicationContext;
}
namespace core::app {
class IScreenResolutionResolver;
}
namespace core::assets::fileManager {
class IFileManager;
class IResource;
}  // namespace core::assets::fileManager
namespace core::assets::resourceManager {
class BatchResourceLoader;
class IResourceManager;
}  // namespace core::assets::resourceManager
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::animation {
class IDragonBonesManager;
}

namespace core::app::preloader {

using PreloaderActions = std::vector<std::shared_ptr<IApplicationPreloaderAction>>;

/// Every stage starts on the "complete" of the one before: main manifest, main assets, platform manifest,
/// platform assets, the actions, finished. A failing main manifest, main batch or platform manifest stops
/// there: the message goes on the loading screen and to the debug log, and "preloadFailed" is sent; a failing
/// platform batch goes on as if it had loaded. The context, the runtime and the actions must outlive the
/// manager; it shares the view with the application.
class ApplicationPreloadManager : public IApplicationPreloadManager {
public:
    static constexpr std::string_view ASSETS_FOLDER = "assets/";
    static constexpr std::string_view PLATFORM_SPECIFIC_ASSETS_ROOT_FOLDER = "assetsPlatformSpecific/";
    static constexpr std::string_view ASSETS_CONFIG_FILE = "config/assets.xml";
    static constexpr std::string_view SUB_FOLDER_TOKEN = "{r}";
    static constexpr double CONTEXT_PROGRESS_SHARE = 0.1;
    static constexpr double ASSETS_PROGRESS_SHARE = 0.9;
    static constexpr double PROGRESS_TIMER_MS = 16;

    ApplicationPreloadManager(std::shared_ptr<IApplicationContext> context, PreloaderActions actions,
                              platform::runtime::Runtime& runtime, LoadingScreenPictures pictures = {});
    ~ApplicationPreloadManager() override;
    ApplicationPreloadManager(const ApplicationPreloadManager&) = delete;
    ApplicationPreloadManager& operator=(const ApplicationPreloadManager&) = delete;

    void initialize() override;
    /// Made on the first call by createView().
    [[nodiscard]] std::shared_ptr<ApplicationPreloaderView> getView() const override;
    void destroy() override;
    [[nodiscard]] std::string failure() const override { return failure_; }

    /// Sum of the actions' weights, capped at 1.
    [[nodiscard]] double actionsWeight() const { return actionsWeight_; }

protected:
    [[nodiscard]] virtual std::shared_ptr<ApplicationPreloaderView> createView() const;

private:
    enum class Stage { Idle, MainManifest, MainAssets, PlatformManifest, PlatformAssets, Actions, Finished, Failed };

    void loadAssetsConfig(std::string_view folder);
    void startAssetsLoading(std::string_view folder);
    void onManifestLoaded(bool ok);
    void onAssetsLoaded(bool ok);
    /// Adds the resource of one manifest entry to the batch; false for an entry that adds nothing.
    void addEntry(const pugi::xml_node& entry);
    [[nodiscard]] std::string substituted(std::string text) const;
    void completeLoading();
    void startNextPreloaderAction();
    void onActionEnded(platform::events::Event& event, bool failed);
    void completePreloaderActions();
    void sendProgress(double value);
    void onTimer();
    void startTimer();
    void stopTimer();
    /// Stops listening to the current batch, which stays current.
    void stopListeningToBatch();
    /// A new empty batch becomes the current one; the old one is released on a later loop turn.
    void replaceBatch();
    void releaseBatch();
    void fail(const std::string& message);
    [[nodiscard]] double now() const;

    std::shared_ptr<IApplicationContext> context_;
    platform::runtime::Runtime& runtime_;
    LoadingScreenPictures pictures_;
    std::shared_ptr<IScreenResolutionResolver> resolver_;
    mutable std::shared_ptr<ApplicationPreloaderView> view_;
    PreloaderActions actions_;
    int actionIndex_ = -1;
    double actionsWeight_ = 0;
    double actionsProgress_ = 0;
    double startTime_ = 0;
    double lastReportTime_ = 0;
    Stage stage_ = Stage::Idle;
    std::string folder_;
    std::string failure_;
    std::shared_ptr<assets::resourceManager::BatchResourceLoader> batch_;
    /// The path each entry of the current batch was made from (a failed file forgets its own).
    std::vector<std::pair<const assets::fileManager::IResource*, std::string>> entryPaths_;
    std::shared_ptr<assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<assets::resourceManager::IResourceManager> resourceManager_;
    std::shared_ptr<assets::textureManager::ITextureManager> textureManager_;
    std::shared_ptr<animation::IDragonBonesManager> dragonBonesManager_;
    std::unique_ptr<platform::runtime::Timer> timer_;
    platform::events::Subscription frameListener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace core::app::preloader

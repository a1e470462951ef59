// The texture manager: registries, use counts, the budget with delayed eviction, the creation queue on its
// timer tick, waiters per name, the region index and prefix cache, and restore routines after a lost context.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/assets/textureManager/ITextureContext.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/assets/textureManager/Item.hpp"
#include "core/assets/textureManager/TextureCreateData.hpp"

namespace platform::runtime {
class Runtime;
class Timer;
}  // namespace platform::runtime

namespace core::assets::textureManager {

/// Runs on the runtime's timers and task queue; the runtime and the texture context must outlive it.
/// Holds the resource manager and the file manager; the loader factories it registers hold it weakly.
class TextureManager : public ITextureManager, public std::enable_shared_from_this<TextureManager> {
public:
    static constexpr int PRIORITY_LOW = 1;
    static constexpr int PRIORITY_MEDIUM = 2;
    static constexpr int PRIORITY_HIGH = 3;
    static constexpr double EVICTION_DELAY_MS = 2000;
    static constexpr int MIN_INTERVAL_MS = 16;

    TextureManager(std::shared_ptr<resourceManager::IResourceManager> resourceManager,
                   std::shared_ptr<fileManager::IFileManager> fileManager, platform::runtime::Runtime& runtime,
                   std::shared_ptr<const ITextureContext> textureContext);
    ~TextureManager() override;

    [[nodiscard]] std::int64_t sizeTextures() const override { return sizeTexture_; }
    [[nodiscard]] bool loadAsynkAtfTexture() const override { return loadAsynkAtfTexture_; }
    void setLoadAsynkAtfTexture(bool value) override { loadAsynkAtfTexture_ = value; }
    void initialize(int intervalCreateTextureMS, int maxGpuMemorySizeMB) override;
    void destroy() override;
    [[nodiscard]] bool isTexture(std::string_view name, bool checkToCreateList = false) const override;
    [[nodiscard]] std::shared_ptr<platform::display::Texture> getTexture(std::string_view name) override;
    void addTexture(const std::string& name, std::shared_ptr<platform::display::Texture> texture, int priority,
                    bool atf = false) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createTextureFromUrl(const std::string& url,
                                                                               bool useVersion = true) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createTextureFromBinary(
        const std::string& name, std::shared_ptr<const fileManager::ByteArray> data) override;
    void removeTexture(std::string_view name, bool force = false) override;
    [[nodiscard]] bool isTextureAtlas(std::string_view name) const override;
    void addTextureAtlas(const std::string& name, std::shared_ptr<platform::display::TextureAtlas> atlas, int priority,
                         bool atf = false) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createTextureAtlasFromUrl(const std::string& textureUrl,
                                                                                    const std::string& xmlUrl) override;
    [[nodiscard]] std::shared_ptr<platform::display::TextureAtlas> getTextureAtlas(std::string_view name) override;
    void removeTextureAtlas(std::string_view name, bool force = false) override;
    void clearAllTextuere() override;
    [[nodiscard]] std::vector<std::shared_ptr<platform::display::Texture>> getTextures(
        std::string_view prefix, std::vector<std::shared_ptr<platform::display::Texture>> result = {}) override;
    [[nodiscard]] std::shared_ptr<platform::display::Texture> getTextureInAtlas(std::string_view name) const override;
    void pauseCreateTextures(bool value) override;

    // For the texture loaders.
    /// Queues a creation request; `callback` runs once the name is registered (at once when it is already),
    /// or with false when the creation fails or the name is removed first.
    void createTexture(const std::string& nameTexture, bool isAtlas, TextureCreateData::Source data,
                       const std::string& config, int priority, TextureCallback callback, bool keepsOwnData = false);
    /// Registers a finished texture for a request and answers the name's waiters.
    void applayCreateTexture(std::shared_ptr<platform::display::ConcreteTexture> texture,
                             const std::shared_ptr<TextureCreateData>& dataTexture);

    [[nodiscard]] const std::shared_ptr<resourceManager::IResourceManager>& resourceManager() const {
        return resourceManager_;
    }
    [[nodiscard]] const ITextureContext& textureContext() const { return *textureContext_; }
    [[nodiscard]] platform::runtime::Runtime& runtime() const { return runtime_; }

    // Read-outs for tests and the debug overlay.
    [[nodiscard]] int intervalCreateTextureMS() const { return intervalCreateTextureMS_; }
    [[nodiscard]] std::int64_t maxGpuMemorySize() const { return maxGpuMemorySize_; }
    [[nodiscard]] std::size_t creationQueueLength() const { return listCreateTexture_.size(); }
    [[nodiscard]] bool creationTimerRunning() const;
    [[nodiscard]] bool evictionPending() const { return timerCheckRemove_ != nullptr; }
    /// The use count of a single texture (textures) or an atlas; none when not registered.
    [[nodiscard]] std::optional<int> useCount(std::string_view name, bool atlas = false) const;

private:
    struct CachedTexturesObject {
        std::vector<std::weak_ptr<TextureAtlasItem>> textureAtlasNames;
        std::vector<std::shared_ptr<platform::display::Texture>> cachedTextures;
    };

    void resetRegistries();
    void registerFactories();
    void timerCreateTextureHandler();
    /// False when the texture could not be made (reported, waiters answered).
    bool createNow(const std::shared_ptr<TextureCreateData>& request);
    void startAsyncAtf(const std::shared_ptr<TextureCreateData>& request);
    void creationFailed(const std::string& name, const std::string& why);
    void answerWaiters(const std::string& name, bool created);
    void dropWaiters(std::string_view name);
    void giveReloadRoutine(platform::display::ConcreteTexture& texture, const std::string& name, bool atlas);
    void registered(std::int64_t weight);
    void startCreationTimer();
    void stopCreationTimer();
    void onEvictionTimer();
    void evictAtlas(std::map<std::string, std::shared_ptr<TextureAtlasItem>, std::less<>>::iterator it);
    void dropCachesOf(const TextureAtlasItem* item);
    void removeRegionNames(const std::string& atlasName, const platform::display::TextureAtlas& atlas);
    static void disposeQuietly(const std::shared_ptr<platform::display::Texture>& texture);
    /// A timer that may be firing is let go on a later loop turn.
    void retireTimer(std::unique_ptr<platform::runtime::Timer> timer);

    std::shared_ptr<resourceManager::IResourceManager> resourceManager_;
    std::shared_ptr<fileManager::IFileManager> fileManager_;
    platform::runtime::Runtime& runtime_;
    std::shared_ptr<const ITextureContext> textureContext_;

    std::int64_t maxGpuMemorySize_ = 0;
    std::int64_t sizeTexture_ = 0;
    std::map<std::string, std::shared_ptr<TextureItem>, std::less<>> listTexture_;
    std::map<std::string, std::shared_ptr<TextureAtlasItem>, std::less<>> listTextureAtlas_;
    std::map<std::string, CachedTexturesObject, std::less<>> listCachedTextures_;
    std::unique_ptr<platform::runtime::Timer> timerCheckRemove_;
    std::deque<std::shared_ptr<TextureCreateData>> listCreateTexture_;
    std::unique_ptr<platform::runtime::Timer> timerCreateTexture_;
    int intervalCreateTextureMS_ = 25;
    std::map<std::string, std::vector<TextureCallback>, std::less<>> listLoadCreateTexture_;
    std::map<std::string, std::shared_ptr<TextureCreateData>, std::less<>> listAsyncCreateCommand_;
    bool pauseCreateTextures_ = false;
    bool loadAsynkAtfTexture_ = true;
    std::map<std::string, std::string, std::less<>> atlasNameByTextureName_;
    /// Bumped by destroy(): asynchronous creations of an earlier generation register nothing.
    std::uint64_t generation_ = 0;
};

}  // namespace core::assets::textureManager

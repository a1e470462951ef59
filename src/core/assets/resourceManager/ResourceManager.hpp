// The resource manager: at most ten resources loading, the rest waiting in order of creation.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/resourceManager/IResourceManager.hpp"

namespace core::assets::resourceManager {

// Holds requested resources in two containers, loading_ for the ones admitted and pending_ for the
// ones behind them, and keeps factories in maps keyed by a string id. The owning pointers sit in
// those containers, while the end-of-load and unload handlers receive a bare pointer that gives
// them no ownership. The object has to be owned by a shared_ptr before a pointer to itself is
// asked for: otherwise shared_from_this throws and weak_from_this is empty.
class ResourceManager : public IResourceManager, public std::enable_shared_from_this<ResourceManager> {
public:
    static constexpr std::size_t MAX_LOADING_QUEUE = 10;

    explicit ResourceManager(std::shared_ptr<fileManager::IFileManager> fileManager);
    ~ResourceManager() override;

    void initialize() override;
    void destroy() override;
    void registeredFactory(const std::string& id, std::shared_ptr<ILoaderFactory> loaderFactory,
                           std::shared_ptr<IResourceFactory> resourceFactory = nullptr) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createStringFile(const std::string& path) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createImageFile(const std::string& path,
                                                                          bool useVersion = true) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createBinaryFile(const std::string& path) override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> createResource(const std::string& id, const std::string& path,
                                                                         std::vector<std::any> extra = {}) override;
    [[nodiscard]] std::shared_ptr<ILoaderResourceList> createResourceList() override;
    void initiateQueueLoading() override;

    /// Resources in the loading queue (empty slots of a walk included) and waiting behind it.
    [[nodiscard]] std::size_t loadingCount() const { return loading_.size(); }
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }
    // Looks at loader factories alone, so an id registered without a resource factory still
    // answers true.
    [[nodiscard]] bool hasFactory(const std::string& id) const { return loaderFactories_.count(id) != 0; }

private:
    std::shared_ptr<fileManager::IResource> queue(const std::shared_ptr<ILoader>& loader);
    void admit(const std::shared_ptr<Resource>& resource);
    // The pointer is borrowed: once its slot lets go, the resource may die unless a caller still
    // holds it.
    void onFinished(Resource* resource);
    void onUnload(Resource* resource);
    [[nodiscard]] std::shared_ptr<ILoaderFactory> factory(const std::string& id) const;

    std::shared_ptr<fileManager::IFileManager> fileManager_;
    // Slots can be null during a walk, so code going through this vector has to test each pointer
    // before using it.
    std::vector<std::shared_ptr<Resource>> loading_;
    std::deque<std::shared_ptr<Resource>> pending_;
    std::map<std::string, std::shared_ptr<ILoaderFactory>, std::less<>> loaderFactories_;
    std::map<std::string, std::shared_ptr<IResourceFactory>, std::less<>> resourceFactories_;
    std::shared_ptr<IResourceFactory> baseFactory_;
    bool walking_ = false;
};

}  // namespace core::assets::resourceManager

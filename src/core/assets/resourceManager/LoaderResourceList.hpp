// The resource list over the resource manager.
#pragma once

#include <memory>
#include <vector>

#include "core/assets/resourceManager/ILoaderResourceList.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"

namespace core::assets::resourceManager {

/// Shares its resources with the manager's queue while they wait there.
class LoaderResourceList : public ILoaderResourceList, public std::enable_shared_from_this<LoaderResourceList> {
public:
    explicit LoaderResourceList(std::shared_ptr<IResourceManager> resourceManager);
    ~LoaderResourceList() override;

    void addStringFile(const std::string& path) override;
    void addImageFile(const std::string& path) override;
    void addBinaryFile(const std::string& path) override;
    // An unregistered id lets the manager's UnknownLoaderFactoryError pass through, and nothing is
    // added.
    void addResource(const std::string& id, const std::string& path, std::vector<std::any> extra = {}) override;
    void load() override;
    [[nodiscard]] bool isLoaded() const override;
    [[nodiscard]] std::shared_ptr<fileManager::IResource> getResource(std::string_view path) const override;

private:
    void onComplete();
    void onError();
    void stopListening();

    // Weak, so a list does not keep the manager alive; each add method locks it for the length of
    // its call.
    std::weak_ptr<IResourceManager> resourceManager_;
    // In the order of adding, which decides which one getResource() finds when a path occurs
    // twice. Emptied by a failure.
    std::vector<std::shared_ptr<fileManager::IResource>> resources_;
    // Not reset anywhere, so a list serves one load.
    bool loadCalled_ = false;
    // Set by onError() and kept, so isLoaded() stays false even if members are added later.
    bool failed_ = false;
};

}  // namespace core::assets::resourceManager

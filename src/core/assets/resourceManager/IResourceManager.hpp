// The loader-factory registry and the bounded loading queue of resources.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/IResource.hpp"
#include "core/assets/resourceManager/LoaderFactories.hpp"

namespace core::assets::resourceManager {

class ILoaderResourceList;

/// Thrown by createResource for an id no loader factory is registered under.
class UnknownLoaderFactoryError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Shares the resources it makes with their callers; holds queued ones until they finish or unload.
class IResourceManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.assets.resourceManager::IResourceManager";

    virtual void initialize() = 0;
    virtual void destroy() = 0;
    /// Without a resource factory the manager makes plain resources for that id.
    virtual void registeredFactory(const std::string& id, std::shared_ptr<ILoaderFactory> loaderFactory,
                                   std::shared_ptr<IResourceFactory> resourceFactory = nullptr) = 0;
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createStringFile(const std::string& path) = 0;
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createImageFile(const std::string& path,
                                                                                  bool useVersion = true) = 0;
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createBinaryFile(const std::string& path) = 0;
    /// The resource already queued for the same id and path, or a new queued one. Throws
    /// UnknownLoaderFactoryError (after the error-log line) for an unregistered id.
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createResource(const std::string& id,
                                                                                 const std::string& path,
                                                                                 std::vector<std::any> extra = {}) = 0;
    [[nodiscard]] virtual std::shared_ptr<ILoaderResourceList> createResourceList() = 0;
    /// Starts every resource waiting in the loading queue.
    virtual void initiateQueueLoading() = 0;
};

}  // namespace core::assets::resourceManager

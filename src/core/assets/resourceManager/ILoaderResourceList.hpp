// A simple ordered group of resources over the resource manager that fails as a whole at the first failure.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/IResource.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::assets::resourceManager {

/// Sends "complete" once every resource has finished, or "error" at the first failure.
class ILoaderResourceList : public platform::events::EventDispatcher {
public:
    virtual void addStringFile(const std::string& path) = 0;
    virtual void addImageFile(const std::string& path) = 0;
    virtual void addBinaryFile(const std::string& path) = 0;
    virtual void addResource(const std::string& id, const std::string& path, std::vector<std::any> extra = {}) = 0;
    /// Acts on its first call only; does not walk the manager's queue.
    virtual void load() = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    /// The first resource of that path; "this path not founded" to the error log and null otherwise.
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> getResource(std::string_view path) const = 0;
};

}  // namespace core::assets::resourceManager

// The base of every loader: resource id, path, progress and the two ways a load ends.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/ILoader.hpp"

namespace core::assets::resourceManager {

/// Thrown by the base load(), which every loader replaces.
class LoaderError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Shares the file manager; the file manager outlives its loaders in the assets module.
class Loader : public ILoader, public std::enable_shared_from_this<Loader> {
public:
    Loader(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path);

    [[nodiscard]] std::string resourceId() const override { return resourceId_; }
    [[nodiscard]] std::string path() const override { return path_; }
    [[nodiscard]] double progress() const override { return progress_; }
    /// Throws LoaderError "Error: must be overridden".
    void load() override;
    void destroy() override {}

protected:
    /// Progress 1, then "completeLoad".
    void loadComplete();
    /// "errorLoad".
    void loadError();

    std::shared_ptr<fileManager::IFileManager> fileManager_;
    std::string resourceId_;
    std::string path_;
    double progress_ = 0;
};

}  // namespace core::assets::resourceManager

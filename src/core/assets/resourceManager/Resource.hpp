// A resource of the loading queue: wraps one loader and turns its end into "complete" or "error".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/assets/fileManager/FileContent.hpp"
#include "core/assets/fileManager/IResource.hpp"
#include "core/assets/resourceManager/ILoader.hpp"

namespace core::assets::resourceManager {

/// Owns its loader. Finished means the loader answered, successfully or not (isLoaded reads true either way).
/// A load() after the end sends the result again at once; unload() sends "unload" and allows a new load.
class Resource : public fileManager::IResource, public std::enable_shared_from_this<Resource> {
public:
    static constexpr std::string_view UNLOAD = "unload";

    explicit Resource(std::shared_ptr<ILoader> loader);
    ~Resource() override;

    [[nodiscard]] std::string resourceId() const override { return loader_ ? loader_->resourceId() : std::string(); }
    [[nodiscard]] std::string path() const override { return loader_ ? loader_->path() : std::string(); }
    [[nodiscard]] double progress() const override { return loader_ ? loader_->progress() : 0; }
    [[nodiscard]] bool isLoaded() const override { return finished_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool started() const { return started_; }
    void load() override;
    void unload() override;

    [[nodiscard]] const std::shared_ptr<ILoader>& loader() const { return loader_; }

protected:
    /// The loader's content when it is a file loader; empty otherwise.
    [[nodiscard]] fileManager::FileContent loaderContent() const;

private:
    void onLoaderEnd(bool ok);

    std::shared_ptr<ILoader> loader_;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

/// The byte array of a binary file loader.
class ResourceBinary final : public Resource {
public:
    using Resource::Resource;
    [[nodiscard]] std::shared_ptr<const fileManager::ByteArray> content() const { return loaderContent().bytes(); }
};

/// The decoded picture of an image file loader.
class ResourceImage final : public Resource {
public:
    using Resource::Resource;
    [[nodiscard]] std::shared_ptr<const fileManager::Picture> content() const { return loaderContent().picture(); }
};

/// The text of a string file loader.
class ResourceString final : public Resource {
public:
    using Resource::Resource;
    [[nodiscard]] std::string content() const { return loaderContent().asText(); }
};

}  // namespace core::assets::resourceManager

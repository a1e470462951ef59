// Loader and resource factories: the registry entries of the resource manager, and its three file factories.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/ILoader.hpp"
#include "core/assets/resourceManager/Resource.hpp"

namespace core::assets::resourceManager {

/// The caller's extra arguments of createResource, in the order given; none from the create...File operations.
using LoaderArgs = std::optional<std::vector<std::any>>;

/// Makes one new loader per call; the caller owns it.
class ILoaderFactory {
public:
    virtual ~ILoaderFactory() = default;
    // The id is stored in the loader, and the manager later reads it back to pick the resource
    // factory, so an implementation must pass it on unchanged. A null result makes the manager
    // return a null resource. Defaults on virtual methods follow the static type of the call,
    // which is why the overrides repeat nullopt.
    [[nodiscard]] virtual std::shared_ptr<ILoader> create(const std::string& resourceId, const std::string& path,
                                                          const LoaderArgs& args = std::nullopt) = 0;
};

/// The same loader for files requested without the assets version.
class IUnversionedLoaderFactory {
public:
    // The manager looks for this interface with a dynamic_cast on the registered loader factory,
    // so a factory offers it by deriving from both interfaces.
    virtual ~IUnversionedLoaderFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<ILoader> createUnversioned(const std::string& resourceId,
                                                                     const std::string& path,
                                                                     const LoaderArgs& args = std::nullopt) = 0;
};

/// Wraps a loader into a resource; the caller owns it.
class IResourceFactory {
public:
    virtual ~IResourceFactory() = default;
    // Must not return null, because the manager adds its listeners to the result at once.
    [[nodiscard]] virtual std::shared_ptr<Resource> create(std::shared_ptr<ILoader> loader) = 0;
};

// R must derive from Resource and be constructible from a loader. Id is a pointer to a named array
// because a string literal cannot be a template argument; two different arrays give two different
// types even for the same R.
template <class R, const char* Id>
class TypedResourceFactory final : public IResourceFactory {
public:
    // The view's length is counted up to the terminating null of the array.
    static constexpr std::string_view ID = Id;
    [[nodiscard]] std::shared_ptr<Resource> create(std::shared_ptr<ILoader> loader) override {
        return std::make_shared<R>(std::move(loader));
    }
};

// The address of each array is part of the factory type that uses it. Being inline, an array has
// one address in the whole program, so the aliases below name the same type in every source file.
inline constexpr char kResourceFactoryBase[] = "ResourceFactoryBase";
inline constexpr char kResourceFactoryBinary[] = "ResourceFactoryBinary";
inline constexpr char kResourceFactoryImage[] = "ResourceFactoryImage";
inline constexpr char kResourceFactoryString[] = "ResourceFactoryString";
using ResourceFactoryBase = TypedResourceFactory<Resource, kResourceFactoryBase>;
using ResourceFactoryBinary = TypedResourceFactory<ResourceBinary, kResourceFactoryBinary>;
using ResourceFactoryImage = TypedResourceFactory<ResourceImage, kResourceFactoryImage>;
using ResourceFactoryString = TypedResourceFactory<ResourceString, kResourceFactoryString>;

/// Text files (LoaderStringFile).
class LoaderFactoryString final : public ILoaderFactory {
public:
    // Serves both as the key in the manager's registry and as the resource id that
    // createStringFile() gives the loader, so the two lookups agree.
    static constexpr std::string_view ID = "LoaderFactoryString";
    explicit LoaderFactoryString(std::shared_ptr<fileManager::IFileManager> fileManager)
        : fileManager_(std::move(fileManager)) {}
    [[nodiscard]] std::shared_ptr<ILoader> create(const std::string& resourceId, const std::string& path,
                                                  const LoaderArgs& args = std::nullopt) override;

private:
    // Shared with each loader made here. A null is passed on as well, and the loader then ends in
    // "errorLoad" when it is started.
    std::shared_ptr<fileManager::IFileManager> fileManager_;
};

/// Pictures (LoaderImageFile), versioned or not.
class LoaderFactoryImage final : public ILoaderFactory, public IUnversionedLoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryImage";
    explicit LoaderFactoryImage(std::shared_ptr<fileManager::IFileManager> fileManager)
        : fileManager_(std::move(fileManager)) {}
    [[nodiscard]] std::shared_ptr<ILoader> create(const std::string& resourceId, const std::string& path,
                                                  const LoaderArgs& args = std::nullopt) override;
    // Reached from createImageFile(path, false); createResource() goes through create() and
    // therefore gets the versioned loader.
    [[nodiscard]] std::shared_ptr<ILoader> createUnversioned(const std::string& resourceId, const std::string& path,
                                                             const LoaderArgs& args = std::nullopt) override;

private:
    std::shared_ptr<fileManager::IFileManager> fileManager_;
};

/// Byte files (LoaderBinaryFile).
class LoaderFactoryBinary final : public ILoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryBinary";
    explicit LoaderFactoryBinary(std::shared_ptr<fileManager::IFileManager> fileManager)
        : fileManager_(std::move(fileManager)) {}
    [[nodiscard]] std::shared_ptr<ILoader> create(const std::string& resourceId, const std::string& path,
                                                  const LoaderArgs& args = std::nullopt) override;

private:
    std::shared_ptr<fileManager::IFileManager> fileManager_;
};

}  // namespace core::assets::resourceManager

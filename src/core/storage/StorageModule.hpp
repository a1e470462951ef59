// The module that opens the game's key-value store and serves it as IStorageManager; it shares the manager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/storage/StorageManagerSharedObject.hpp"

namespace core::storage {

/// The store comes from the runtime of the "stage" parameter; without one the manager runs in memory.
/// initialize() reports ready before it returns, whether or not the store opened.
class StorageModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "StorageModule";
    static constexpr std::string_view INTERFACE_STORAGE_MANAGER = IStorageManager::kQualifiedName;
    /// Text: the shared object's name ("Storge" as the product writes it).
    static constexpr std::string_view PARAM_SHAREDOBJECT_NAME = "param.StorgeModule.sharedObjectName";
    /// Text: the shared object's local path; absent means the store's default place.
    static constexpr std::string_view PARAM_PATH = "param.StorageModule.path";

    StorageModule();

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr<IStorageManager> for INTERFACE_STORAGE_MANAGER once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Destroys the manager and drops it.
    void destroy() override;

private:
    std::shared_ptr<StorageManagerSharedObject> storageManager_;
};

}  // namespace core::storage

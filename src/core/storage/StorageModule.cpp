/*
 * Turns the module parameters into one storage manager and hands it out by interface name.
 * initialize() takes the stage, the name and the path from the parameters, builds the manager from
 * them and only then reports ready. getRealization() shares that manager until destroy() shuts it
 * down.
 */
#include "core/storage/StorageModule.hpp"

#include <optional>
#include <string>

#include "core/CommonContextParams.hpp"
#include "core/storage/StorageModuleInfo.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::storage {

namespace {

// Takes the text as a std::string or as a const char*; a null pointer counts as absent and gives
// nullopt.
std::optional<std::string> textParameter(const modules::Parameters* params, std::string_view key) {
    if (const auto* text = modules::parameterAs<std::string>(params, key)) return *text;
    if (const auto* chars = modules::parameterAs<const char*>(params, key); chars != nullptr && *chars != nullptr)
        return std::string(*chars);
    return std::nullopt;
}

platform::store::ISharedObjectStore* storeOf(const modules::Parameters* params) {
    const auto* stage = modules::parameterAs<platform::native::NativeStage*>(params, CommonContextParams::PARAM_STAGE);
    if (stage == nullptr || *stage == nullptr) return nullptr;
    return &(*stage)->runtime().sharedObjects();
}

}  // namespace

StorageModule::StorageModule() {
    info_ = std::make_shared<StorageModuleInfo>();
    interfaces_.emplace_back(INTERFACE_STORAGE_MANAGER);
}

void StorageModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    const modules::Parameters* values = params.get();
    storageManager_ = std::make_shared<StorageManagerSharedObject>(
        storeOf(values), textParameter(values, PARAM_SHAREDOBJECT_NAME), textParameter(values, PARAM_PATH));
    handleModuleInitialization();
}

std::any StorageModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_STORAGE_MANAGER || !storageManager_) return {};
    // std::any_cast matches the exact stored type, so the pointer is converted to the interface
    // first; stored as the derived type, it would not be found by a caller asking for
    // IStorageManager.
    return std::shared_ptr<IStorageManager>(storageManager_);
}

void StorageModule::destroy() {
    BaseModule::destroy();
    if (storageManager_) storageManager_->destroy();
    storageManager_.reset();
}

}  // namespace core::storage

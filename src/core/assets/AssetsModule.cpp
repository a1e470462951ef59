/*
 * Builds the three asset managers of a module from its start-up parameters and hands them out by
 * interface name. The helpers at the top turn loosely typed parameters into numbers or text, and
 * initialize() uses them to configure the managers, the root path and the assets version. The
 * managers stack up: the resource manager works on the file manager, and the texture manager on
 * both. getRealization() returns an empty value for them before initialize() and again after
 * destroy().
 */
#include "core/assets/AssetsModule.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModuleInfo.hpp"
#include "core/assets/AssetsVersion.hpp"
#include "core/assets/TextureContextParameter.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/common/util/NumberText.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::assets {

namespace {

/// A parameter as a number: any arithmetic kind, or text that reads as one; none otherwise.
std::optional<double> numberParameter(const modules::Parameters* params, std::string_view key) {
    using modules::parameterAs;
    if (const auto* v = parameterAs<int>(params, key)) return *v;
    if (const auto* v = parameterAs<long>(params, key)) return static_cast<double>(*v);
    if (const auto* v = parameterAs<long long>(params, key)) return static_cast<double>(*v);
    if (const auto* v = parameterAs<unsigned>(params, key)) return *v;
    if (const auto* v = parameterAs<double>(params, key)) return *v;
    if (const auto* v = parameterAs<float>(params, key)) return *v;
    const std::string* text = parameterAs<std::string>(params, key);
    // Declared outside the branch because `text` may point at it until the parsing below is done.
    std::string fromChars;
    if (text == nullptr)
        if (const auto* chars = parameterAs<const char*>(params, key); chars != nullptr && *chars != nullptr) {
            fromChars = *chars;
            text = &fromChars;
        }
    if (text == nullptr || text->empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be the number: "12" gives 12, while "12px" or " 12" gives none.
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

/// The value, or the default when it is missing, 0, empty or not a finite number.
int positiveOr(const modules::Parameters* params, std::string_view key, int fallback, int maximum) {
    const auto value = numberParameter(params, key);
    // Text such as "inf" or "nan" does parse as a number, hence the finite check.
    if (!value || !std::isfinite(*value) || *value == 0) return fallback;
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. With a maximum of 1 << 30, 1e12 becomes 1073741824.
    return static_cast<int>(std::clamp(*value, -1.0 * maximum, 1.0 * maximum));
}

/// The text form of a parameter value, or none for a missing value, empty text or 0.
std::optional<std::string> versionParameter(const modules::Parameters* params, std::string_view key) {
    if (params == nullptr || params->find(key) == params->end()) return std::nullopt;
    if (const auto* text = modules::parameterAs<std::string>(params, key))
        return text->empty() || *text == "0" ? std::nullopt : std::optional<std::string>(*text);
    if (const auto* chars = modules::parameterAs<const char*>(params, key); chars != nullptr && *chars != nullptr) {
        const std::string text = *chars;
        return text.empty() || text == "0" ? std::nullopt : std::optional<std::string>(text);
    }
    // Reached for values that are not text: a numeric 0 counts as no version, like the text "0"
    // above.
    if (const auto number = numberParameter(params, key))
        return *number == 0 ? std::nullopt : std::optional<std::string>(common::util::numberToText(*number));
    return std::nullopt;
}

// Unlike versionParameter(), this passes empty text on as a value, so an empty base URL still
// reaches setRootPath().
std::optional<std::string> textParameter(const modules::Parameters* params, std::string_view key) {
    if (const auto* text = modules::parameterAs<std::string>(params, key)) return *text;
    if (const auto* chars = modules::parameterAs<const char*>(params, key); chars != nullptr && *chars != nullptr)
        return std::string(*chars);
    return std::nullopt;
}

}  // namespace

AssetsModule::AssetsModule() {
    info_ = std::make_shared<AssetsModuleInfo>(std::string(MODULE_NAME));
    interfaces_.emplace_back(INTERFACE_FILE_MANAGER);
    interfaces_.emplace_back(INTERFACE_RESOURCE_MANAGER);
    interfaces_.emplace_back(INTERFACE_TEXTURE_MANAGER);
}

AssetsModule::~AssetsModule() {
    destroy();
}

void AssetsModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    const modules::Parameters* values = params.get();
    platform::runtime::Runtime* runtime = nullptr;
    if (const auto* stage =
            modules::parameterAs<platform::native::NativeStage*>(values, CommonContextParams::PARAM_STAGE);
        stage != nullptr && *stage != nullptr)
        runtime = &(*stage)->runtime();
    // Without a stage the module makes a runtime of its own, so the managers can still be
    // constructed with one.
    if (runtime == nullptr) {
        common::ErrorLog::add("AssetsModule: no stage parameter, files cannot be read");
        ownRuntime_ = std::make_unique<platform::runtime::Runtime>();
        runtime = ownRuntime_.get();
    }

    // Construction follows the dependencies, as each manager takes the ones made before it.
    fileManager_ = std::make_shared<fileManager::FileManager>(*runtime);
    resourceManager_ = std::make_shared<resourceManager::ResourceManager>(fileManager_);
    textureManager_ = std::make_shared<textureManager::TextureManager>(resourceManager_, fileManager_, *runtime,
                                                                       textureContextOf(values));
    fileManager_->initialize();
    resourceManager_->initialize();
    textureManager_->initialize(
        positiveOr(values, INTERVAL_CREATION_TEXTURE_MS, DEFAULT_INTERVAL_MS, 1 << 30),
        positiveOr(values, GPU_MEMORY_LIMIT, DEFAULT_GPU_MEMORY_LIMIT_MB, MAX_GPU_MEMORY_LIMIT_MB));
    if (auto baseUrl = textParameter(values, PARAM_BASE_URL)) fileManager_->setRootPath(std::move(*baseUrl));
    // The version is set through the class, not on a manager, and destroy() here does not reset
    // it.
    if (auto version = versionParameter(values, ASSETS_VERSION))
        assets_module_namespace::AssetsVersion::set(std::move(*version));
    // Comes last, when the managers, the root path and the version are in place.
    handleModuleInitialization();
}

// The std::any holds a shared_ptr to the interface, not to the concrete class. std::any_cast
// matches exact types, so a caller must ask for std::shared_ptr of that interface.
std::any AssetsModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName == INTERFACE_FILE_MANAGER && fileManager_)
        return std::shared_ptr<fileManager::IFileManager>(fileManager_);
    if (interfaceName == INTERFACE_RESOURCE_MANAGER && resourceManager_)
        return std::shared_ptr<resourceManager::IResourceManager>(resourceManager_);
    if (interfaceName == INTERFACE_TEXTURE_MANAGER && textureManager_)
        return std::shared_ptr<textureManager::ITextureManager>(textureManager_);
    // Only an unknown name is logged; a known one whose manager does not exist gives an empty
    // result silently.
    if (interfaceName != INTERFACE_FILE_MANAGER && interfaceName != INTERFACE_RESOURCE_MANAGER &&
        interfaceName != INTERFACE_TEXTURE_MANAGER)
        common::ErrorLog::add("interface not registred");
    return {};
}

// The null checks let this run before initialize() and again from the destructor after an explicit
// call.
void AssetsModule::destroy() {
    BaseModule::destroy();
    if (resourceManager_) resourceManager_->destroy();
    if (textureManager_) textureManager_->destroy();
    if (fileManager_) fileManager_->destroy();
    resourceManager_.reset();
    textureManager_.reset();
    fileManager_.reset();
    // The module's own runtime goes last, since the file and texture managers were constructed
    // with a reference to it.
    ownRuntime_.reset();
}

}  // namespace core::assets

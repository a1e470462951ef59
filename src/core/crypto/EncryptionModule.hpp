// The module that makes the text cipher and serves it as IEncryptionManager; it shares the manager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/crypto/EcryptionManager.hpp"
#include "core/crypto/IEncryptionManager.hpp"
#include "core/modules/BaseModule.hpp"

namespace core::crypto {

/// initialize() reports ready before it returns, with or without a key; a key the manager refuses is logged
/// (never its value) and the module reports ready with errors, serving a manager without a key.
class EncryptionModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "EncryptionModule";
    static constexpr std::string_view INTERFACE_IENCRYPTION = IEncryptionManager::kQualifiedName;
    /// Text: the key as Base64 of at least 16 bytes; absent or empty leaves the manager without a key.
    static constexpr std::string_view PARAM_KEY = "param.EncryptionModule.key";

    EncryptionModule();

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr<IEncryptionManager> for INTERFACE_IENCRYPTION once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Keeps the manager: it is not destroyed.
    void destroy() override { BaseModule::destroy(); }

private:
    std::shared_ptr<EcryptionManager> manager_;
};

}  // namespace core::crypto

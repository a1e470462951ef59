/*
 * Makes the cipher manager, gives it the key parameter if there is one, and serves it by interface
 * name. initialize() reports readiness on either the normal or the error path. getRealization()
 * returns an empty std::any until the manager exists.
 */
#include "core/crypto/EncryptionModule.hpp"

#include <string>

#include "core/common/Logger.hpp"
#include "core/crypto/CryptoError.hpp"
#include "core/crypto/EncryptionModuleInfo.hpp"

namespace core::crypto {

EncryptionModule::EncryptionModule() {
    info_ = std::make_shared<EncryptionModuleInfo>();
    interfaces_.emplace_back(INTERFACE_IENCRYPTION);
}

void EncryptionModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    manager_ = std::make_shared<EcryptionManager>();
    const auto* key = modules::parameterAs<std::string>(params.get(), PARAM_KEY);
    if (key != nullptr && !key->empty()) {
        try {
            manager_->setKey(*key);
        } catch (const CryptoError& error) {
            common::Logger::log("EncryptionModule: the key of " + std::string(PARAM_KEY) + " was refused (" +
                                error.what() + ")");
            handleModuleInitializationWithErrors();
            // Returning here keeps the normal ready report from following the one with errors;
            // manager_ stays set, but encrypt() and decrypt() throw until a valid key is given.
            return;
        }
    }
    handleModuleInitialization();
}

std::any EncryptionModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_IENCRYPTION || !manager_) return {};
    return std::shared_ptr<IEncryptionManager>(manager_);
}

}  // namespace core::crypto

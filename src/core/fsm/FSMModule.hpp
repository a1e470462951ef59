// The state-machine module: makes the one IFSMFactory from the context's bus and pool manager and shares it.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/fsm/DefaultFSMFactory.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "core/modules/BaseModule.hpp"

namespace core::fsm {

class FSMModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "FSMModule";
    static constexpr std::string_view INTERFACE_FSMFACTORY = IFSMFactory::kQualifiedName;

    FSMModule();

    /// Takes IVelEventBus and IPoolManager (which may be absent) from the context, makes the factory and
    /// reports ready before returning.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<IFSMFactory> for INTERFACE_FSMFACTORY once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Drops the factory; machines already made keep working.
    void destroy() override { factory_.reset(); }

private:
    std::shared_ptr<DefaultFSMFactory> factory_;
};

}  // namespace core::fsm

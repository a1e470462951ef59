// Makes configured state machines; the caller owns each machine it gets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/fsm/IFSM.hpp"
#include "core/fsm/IFSMConfiguration.hpp"

namespace core::fsm {

class IFSMFactory {
public:
    static constexpr std::string_view kQualifiedName = "core.fsm::IFSMFactory";
    virtual ~IFSMFactory() = default;
    /// A machine in its initial state (entered once, no event sent). An error of the configuration check
    /// reaches the caller and no machine is returned.
    [[nodiscard]] virtual std::shared_ptr<IFSM> createFSM(
        const std::string& name, const std::shared_ptr<IFSMConfiguration>& configuration,
        const std::optional<std::string>& eventTopic = std::nullopt) = 0;
};

}  // namespace core::fsm

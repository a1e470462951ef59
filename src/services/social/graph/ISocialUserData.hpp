// The record of one social-network user that the graph calls build from their replies; shared with the callers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/platformservice/calls/BaseEntity.hpp"

namespace services::social::graph {

class ISocialUserData : public platformservice::calls::BaseEntity {
public:
    using Text = std::optional<std::string>;

    /// Fills the record from a completed reply entry (none is a missing member).
    virtual void parseSocialData(const nlohmann::ordered_json& object) = 0;
    [[nodiscard]] virtual const Text& firstName() const = 0;
    [[nodiscard]] virtual const Text& id() const = 0;
    [[nodiscard]] virtual bool isAppUser() const = 0;
    [[nodiscard]] virtual const Text& lastName() const = 0;
    [[nodiscard]] virtual const Text& locale() const = 0;
    [[nodiscard]] virtual const Text& fullName() const = 0;
    [[nodiscard]] virtual const Text& pic() const = 0;
    [[nodiscard]] virtual const Text& picBig() const = 0;
    [[nodiscard]] virtual const Text& picSmall() const = 0;
    [[nodiscard]] virtual const Text& picSquare() const = 0;
    [[nodiscard]] virtual const Text& sex() const = 0;
    [[nodiscard]] virtual const Text& uid() const = 0;
    [[nodiscard]] virtual bool isMine() const = 0;
    [[nodiscard]] virtual const Text& invite_token() const = 0;
};

}  // namespace services::social::graph

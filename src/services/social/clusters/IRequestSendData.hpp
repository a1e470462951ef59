// The content of one request dialog, made by the app-request sender and read by the request dialog call.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace services::social::clusters {

class IRequestSendData {
public:
    using Texts = std::vector<std::string>;
    virtual ~IRequestSendData() = default;
    [[nodiscard]] virtual const std::optional<Texts>& excludeUsers() const = 0;
    [[nodiscard]] virtual std::int32_t maxRecipients() const = 0;
    /// An object of named members.
    [[nodiscard]] virtual const nlohmann::ordered_json& data() const = 0;
    [[nodiscard]] virtual const std::optional<Texts>& filters() const = 0;
    /// User ids, or invite tokens of invitable friends.
    [[nodiscard]] virtual const Texts& toUsers() const = 0;
    [[nodiscard]] virtual const std::optional<std::string>& message() const = 0;
    [[nodiscard]] virtual const std::optional<std::string>& title() const = 0;
};

}  // namespace services::social::clusters

// One request dialog's content: title, message, recipients, filters, data, batch size and excluded users.
#pragma once

#include <utility>

#include "services/social/clusters/IRequestSendData.hpp"

namespace services::social::clusters {

// Carries the content of one request from the sender to the dialog call and has no setters, so it
// stays as constructed. The getters for texts, lists and data return references into the object,
// which are valid only while it lives. An absent optional is kept distinct from an empty one, and
// the data is always a JSON object.
class RequestSendData final : public IRequestSendData {
public:
    static constexpr std::int32_t kDefaultMaxRecipients = 49;

    // Data of any other kind, such as an array or null, is replaced by {}, so readers can go
    // through named members without checking. The condition is evaluated before the chosen branch,
    // so is_object() sees the value before it is moved from.
    RequestSendData(std::optional<std::string> title, std::optional<std::string> message, Texts toUsers,
                    std::optional<Texts> filters, nlohmann::ordered_json data,
                    std::int32_t maxRecipients = kDefaultMaxRecipients,
                    std::optional<Texts> excludeUsers = std::nullopt)
        : _title(std::move(title)),
          _message(std::move(message)),
          _toUsers(std::move(toUsers)),
          _filters(std::move(filters)),
          _data(data.is_object() ? std::move(data) : nlohmann::ordered_json::object()),
          _maxRecipients(maxRecipients),
          _excludeUsers(std::move(excludeUsers)) {}

    [[nodiscard]] const std::optional<Texts>& excludeUsers() const override { return _excludeUsers; }
    [[nodiscard]] std::int32_t maxRecipients() const override { return _maxRecipients; }
    [[nodiscard]] const nlohmann::ordered_json& data() const override { return _data; }
    [[nodiscard]] const std::optional<Texts>& filters() const override { return _filters; }
    [[nodiscard]] const Texts& toUsers() const override { return _toUsers; }
    [[nodiscard]] const std::optional<std::string>& message() const override { return _message; }
    [[nodiscard]] const std::optional<std::string>& title() const override { return _title; }

private:
    std::optional<std::string> _title;
    std::optional<std::string> _message;
    Texts _toUsers;
    std::optional<Texts> _filters;
    nlohmann::ordered_json _data;
    std::int32_t _maxRecipients;
    std::optional<Texts> _excludeUsers;
};

}  // namespace services::social::clusters

// Asks the hosting page for the saved data ("data_load"); its sender holds it shared.
#pragma once

#include <string>

#include "services/platformservice/bridge/AbstractCommunicationRequest.hpp"

namespace services::platformservice::bridge {

/// Successful only with code 0 and a digest that matches the received, escaped value.
class LoadDataRequest final : public AbstractCommunicationRequest {
public:
    static constexpr std::string_view REQUEST_ID = "data_load";
    static constexpr std::string_view CALLBACK_ID = "data_load_result";

    LoadDataRequest();

    void execute() override;
    void externalCallBack(const std::optional<std::string>& value = std::nullopt) override;

    [[nodiscard]] bool successed() const { return successed_; }
    /// The loaded data, unescaped; set with code 0 even when the digests differ (test successed first).
    [[nodiscard]] const std::string& value() const { return value_; }
    [[nodiscard]] std::string toString() const override;

private:
    bool successed_ = false;
    std::string value_;
};

}  // namespace services::platformservice::bridge

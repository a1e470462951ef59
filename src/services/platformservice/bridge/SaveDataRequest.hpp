// Sends the whole data set to the hosting page ("data_save"); its sender holds it shared.
#pragma once

#include <string>
#include <string_view>

#include "services/platformservice/bridge/AbstractCommunicationRequest.hpp"

namespace services::platformservice::bridge {

class SaveDataRequest final : public AbstractCommunicationRequest {
public:
    static constexpr std::string_view REQUEST_ID = "data_save";
    static constexpr std::string_view CALLBACK_ID = "data_save_result";
    static constexpr std::string_view PAYLOAD_PARAMETER = "data_save_payload=";

    /// Escapes the content at once.
    explicit SaveDataRequest(std::string_view content);

    void execute() override;
    void externalCallBack(const std::optional<std::string>& value = std::nullopt) override;

    [[nodiscard]] bool successed() const { return successed_; }
    [[nodiscard]] const std::string& escapedContent() const { return escapedContent_; }
    /// The payload before its own escaping: `{ "value":"<escaped content>","hash":"<digest>"}`.
    [[nodiscard]] static std::string payloadJson(std::string_view escapedContent, std::string_view digest);
    [[nodiscard]] std::string toString() const override;

private:
    std::string escapedContent_;
    bool successed_ = false;
};

}  // namespace services::platformservice::bridge

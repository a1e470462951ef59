/*
 * Sends a data set to the hosting page as an escaped JSON payload with a digest, and reads the
 * page's answer. The constructor escapes the content; execute digests that text and passes the
 * payload to the base, or completes at once without a configuration that has data on. The answer
 * arrives in externalCallBack, which completes the request even when the answer can't be read.
 */
#include "services/platformservice/bridge/SaveDataRequest.hpp"

#include "services/platformservice/bridge/EcmaEscape.hpp"
#include "services/platformservice/bridge/IConfiguration.hpp"
#include "services/platformservice/bridge/RequestHelper.hpp"

namespace services::platformservice::bridge {

SaveDataRequest::SaveDataRequest(std::string_view content)
    : AbstractCommunicationRequest(std::string(REQUEST_ID), std::string(CALLBACK_ID)),
      escapedContent_(EcmaEscape::escape(content)) {}

std::string SaveDataRequest::payloadJson(std::string_view escapedContent, std::string_view digest) {
    // Escaped text holds no quote or backslash, so it needs no JSON escaping.
    std::string json = R"({ "value":")";
    json += escapedContent;
    json += R"(","hash":")";
    json += digest;
    json += "\"}";
    return json;
}

void SaveDataRequest::execute() {
    const auto config = configuration();
    if (!config || !config->isData()) {
        completeRequest();
        return;
    }
    const std::string digest = dataDigest(escapedContent_, config->gameSecret());
    parameters_ = {std::string(PAYLOAD_PARAMETER) + EcmaEscape::escape(payloadJson(escapedContent_, digest))};
    AbstractCommunicationRequest::execute();
}

void SaveDataRequest::externalCallBack(const std::optional<std::string>& value) {
    if (completed()) return;
    setResponceResult(value);
    if (const auto answer = RequestHelper::parseAnswer(value)) {
        // A missing "error_code" reads as 0 and so counts as success; an unreadable one leaves
        // successed_ false.
        if (const auto code = RequestHelper::answerCode(*answer)) {
            setResponce(*code, RequestHelper::answerMessage(*answer));
            successed_ = *code == 0;
        }
    }
    completeRequest();
}

std::string SaveDataRequest::toString() const {
    std::string text = AbstractCommunicationRequest::toString();
    // Goes in before the base text's last character, so that text must not be empty.
    text.insert(text.size() - 1, std::string(" successed=") + (successed_ ? "true" : "false"));
    return text;
}

}  // namespace services::platformservice::bridge

/*
 * Asks the page for saved data and checks the answer before calling it successful. The base class
 * posts the message; the answer is then parsed by RequestHelper, its digest compared, its value
 * unescaped, and the request completed whatever the outcome.
 */
#include "services/platformservice/bridge/LoadDataRequest.hpp"

#include "services/platformservice/bridge/EcmaEscape.hpp"
#include "services/platformservice/bridge/IConfiguration.hpp"
#include "services/platformservice/bridge/RequestHelper.hpp"

namespace services::platformservice::bridge {

LoadDataRequest::LoadDataRequest() : AbstractCommunicationRequest(std::string(REQUEST_ID), std::string(CALLBACK_ID)) {}

void LoadDataRequest::execute() {
    const auto config = configuration();
    if (!config || !config->isData()) {
        // Completes without posting anything. The error code is still 0 here, so success must be
        // judged by successed, not by the code.
        completeRequest();
        return;
    }
    AbstractCommunicationRequest::execute();
}

void LoadDataRequest::externalCallBack(const std::optional<std::string>& value) {
    // An answer arriving after completion, such as after a timeout, must not alter the results.
    if (completed()) return;
    setResponceResult(value);
    if (const auto answer = RequestHelper::parseAnswer(value)) {
        const auto code = RequestHelper::answerCode(*answer);
        if (code) {
            setResponce(*code, RequestHelper::answerMessage(*answer));
            const auto result = answer->find("result");
            // A missing error_code also counts as 0, so such an answer can still deliver data.
            if (*code == 0 && result != answer->end() && result->is_object()) {
                const auto data = result->find("value");
                const auto hash = result->find("hash");
                if (data != result->end() && data->is_string() && hash != result->end() && hash->is_string()) {
                    const auto config = configuration();
                    const std::string escaped = data->get<std::string>();
                    // The digest covers the text as received, so it is computed before unescaping:
                    // for "%7B%7D" it is taken over those six characters, not over "{}".
                    successed_ = config && dataDigest(escaped, config->gameSecret()) == hash->get<std::string>();
                    value_ = EcmaEscape::unescape(escaped);
                }
            }
        }
    }
    // Comes last because completion notifies listeners, who read the results, and then destroys
    // the request, which drops the manager that configuration() needs.
    completeRequest();
}

std::string LoadDataRequest::toString() const {
    std::string text = AbstractCommunicationRequest::toString();
    // Inserts before the base text's last character, so that text must not be empty.
    text.insert(text.size() - 1, " value=" + value_);
    return text;
}

}  // namespace services::platformservice::bridge

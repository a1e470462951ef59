/*
 * Runs one request dialog from prepared content to a single JSON reply. The constructor builds the
 * data text, start() shows a dialog and subscribes to its three outcomes, and answer() drops those
 * subscriptions, shapes the result and passes it to the callback. A missing request or a refused
 * dialog takes the same path through answer(), so the caller sees one reply format for every
 * outcome. start() calls shared_from_this(), so the object must already be owned by a shared_ptr.
 */
#include "services/social/clusters/AppRequestNetworkCall.hpp"

#include <exception>
#include <utility>

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/social/util/FacebookSocialUtility.hpp"

namespace services::social::clusters {

namespace {

// An absent list stays absent, while a present but empty list becomes an empty text. {"a", "b"}
// gives "a,b".
std::optional<std::string> joined(const std::optional<IRequestSendData::Texts>& texts) {
    if (!texts) return std::nullopt;
    std::string text;
    for (const auto& item : *texts) {
        if (!text.empty()) text += ',';
        text += item;
    }
    return text;
}

std::string substituted(const std::optional<std::string>& text) {
    return text ? util::FacebookSocialUtility::substitute(*text) : std::string();
}

}  // namespace

AppRequestNetworkCall::AppRequestNetworkCall(std::shared_ptr<const IRequestSendData> requestData,
                                             platformservice::calls::CallCallback callBack, std::string uniqueId)
    : requestData_(std::move(requestData)), callBack_(std::move(callBack)) {
    dataText_ = "u=" + uniqueId + ";";
    if (requestData_ && requestData_->data().is_object()) {
        // ordered_json iterates in insertion order, so the pairs appear in the order the members
        // were added.
        for (const auto& [name, value] : requestData_->data().items())
            dataText_ += name + "=" + platformservice::calls::valueText(value) + ";";
    }
}

void AppRequestNetworkCall::start(platform::ext::ISocialNetworkExtension& extension) {
    // A second start is ignored, so one call shows its dialog once.
    if (started_) return;
    started_ = true;
    if (!requestData_) {
        answer(platform::ext::SocialNetworkExtensionEvent(
            std::string(platform::ext::ISocialNetworkExtension::DIALOG_FAILED), {}));
        return;
    }
    const std::string message = substituted(requestData_->message());
    const std::string title = substituted(requestData_->title());
    const auto filters = joined(requestData_->filters());
    // The wrapped list is never absent, so a request without recipients passes an empty text, not
    // nullopt.
    const auto toUsers = joined(std::optional<IRequestSendData::Texts>(requestData_->toUsers()));
    const auto excluded = joined(requestData_->excludeUsers());
    try {
        extension.showGameRequestDialog(message, title, dataText_, filters, toUsers, excluded);
    } catch (const std::exception&) {
        // Any std::exception from the first dialog leads here, and the plain dialog gets the same
        // arguments. Only when that throws too is the request answered as failed.
        try {
            extension.showRequestDialog(message, title, dataText_, filters, toUsers, excluded);
        } catch (const std::exception& e) {
            core::common::Logger::log("AppRequestNetworkCall - no request dialog: ", e.what());
            answer(platform::ext::SocialNetworkExtensionEvent(
                std::string(platform::ext::ISocialNetworkExtension::DIALOG_FAILED), {}));
            return;
        }
    }
    // The extension answers on a later loop turn, so subscribing after the show misses nothing.
    // The extension's listeners keep the call until it is answered, and no longer than the extension lives.
    const auto self = shared_from_this();
    // The captured pointer makes a cycle: the listeners own the call and the call owns their
    // subscriptions. Resetting the three subscriptions in answer() or destroy() breaks it.
    const auto listen = [self](const platform::events::Event& event) { self->answer(event); };
    finished_ = extension.subscribe(platform::ext::ISocialNetworkExtension::DIALOG_FINISHED, listen);
    cancelled_ = extension.subscribe(platform::ext::ISocialNetworkExtension::DIALOG_CANCELLED, listen);
    failed_ = extension.subscribe(platform::ext::ISocialNetworkExtension::DIALOG_FAILED, listen);
}

void AppRequestNetworkCall::answer(const platform::events::Event& event) {
    // Resetting the subscriptions can release the last listener that owns this call, so this
    // reference keeps the members valid to the end of the method.
    const auto keepAlive = weak_from_this().lock();
    finished_.reset();
    cancelled_.reset();
    failed_.reset();
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    if (const auto* social = event.as<platform::ext::SocialNetworkExtensionEvent>();
        social != nullptr && social->data().data.is_object())
        result = social->data().data;
    nlohmann::ordered_json recipients = nlohmann::ordered_json::array();
    if (requestData_)
        for (const auto& user : requestData_->toUsers()) recipients.push_back(user);
    // A finished dialog's data passes through unchanged; the original recipients and an error code
    // are added only for the other two outcomes.
    if (event.type() == platform::ext::ISocialNetworkExtension::DIALOG_CANCELLED) {
        result["toUsers"] = std::move(recipients);
        result["error_code"] = kCancelledCode;
    } else if (event.type() == platform::ext::ISocialNetworkExtension::DIALOG_FAILED) {
        result["error_code"] = kFailedCode;
        result["toUsers"] = std::move(recipients);
    }
    // The callback is taken out before it runs, so an answer that arrives during or after it finds
    // none to call.
    if (auto callBack = std::exchange(callBack_, {})) {
        try {
            callBack(std::make_shared<platformservice::calls::JsonReply>(std::move(result)));
        } catch (const std::exception& e) {
            core::common::Logger::log("AppRequestNetworkCall callback threw: ", e.what());
        }
    }
}

void AppRequestNetworkCall::destroy() {
    finished_.reset();
    cancelled_.reset();
    failed_.reset();
    callBack_ = {};
}

}  // namespace services::social::clusters

/*
 * Answers ad fetches from scripted fills and records the starts, fetches and shows it accepts.
 * serve checks a request through requestOf before recording it, so a refused one leaves no record,
 * and fillFor then picks the script for a fetch. The delay is only reported in the reply; nothing
 * here waits for it. wrongReplyField is the counterpart for the other side, checking a reply's
 * fields.
 */
#include "platform/ext/standin/AdMediationStandInService.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

// Compared with the string's size(), so it counts bytes: 256 pass and 257 are refused, and a
// non-ASCII character in UTF-8 takes more than one.
constexpr std::size_t kMaxTagChars = 256;
/// The longest fill delay a reply may ask for.
constexpr double kMaxDelayMs = 60.0 * 1000.0;

// find on a body that is no object gives end(), so such a body counts as lacking the field.
bool isText(const Json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string();
}

/// The request's type and tag, or an error text.
std::optional<AdMediationStandInService::Request> requestOf(const Json& body, std::string& error) {
    if (!isText(body, "adType")) {
        error = "\"adType\" must be a text";
        return std::nullopt;
    }
    const auto& type = body["adType"].get_ref<const std::string&>();
    if (type != AdMediationStandInService::INTERSTITIAL && type != AdMediationStandInService::INCENTIVIZED) {
        error = "\"adType\" must be \"interstitial\" or \"incentivized\"";
        return std::nullopt;
    }
    // The tag starts empty, and a missing or null one leaves it so.
    AdMediationStandInService::Request request{type, {}};
    const auto tag = body.find("tag");
    if (tag != body.end() && !tag->is_null()) {
        if (!tag->is_string() || tag->get_ref<const std::string&>().size() > kMaxTagChars) {
            error = "\"tag\" must be a short text or null";
            return std::nullopt;
        }
        request.tag = tag->get<std::string>();
    }
    return request;
}

}  // namespace

AdMediationStandInService::AdMediationStandInService(const time::IClock& clock)
    : StandInService(std::string(NAME), clock) {}

void AdMediationStandInService::setFill(std::string adType, std::optional<std::string> tag, Fill fill) {
    fills_[{std::move(adType), std::move(tag)}] = std::move(fill);
}

const AdMediationStandInService::Fill& AdMediationStandInService::fillFor(const Request& request) const {
    // The most exact script wins: type with tag, then type alone, then the default. A request
    // without a tag looks for "" first, so a script set for "" covers only untagged requests,
    // while one set for no tag covers every placement without its own.
    if (const auto it = fills_.find({request.adType, request.tag}); it != fills_.end()) return it->second;
    if (const auto it = fills_.find({request.adType, std::nullopt}); it != fills_.end()) return it->second;
    return defaultFill_;
}

StandInReply AdMediationStandInService::serve(std::string_view op, const Json& body) {
    if (op == SIGN_IN) return {};
    if (op == START) {
        // contains has to come first, since operator[] on a const JSON object must not be given a
        // missing key.
        if (!body.contains("flags") || !body["flags"].is_number_integer())
            return badRequest("\"flags\" must be an integer");
        starts_.push_back(body["flags"].get<int>());
        return {};
    }
    if (op != FETCH && op != SHOW) return unknownOp(op);
    std::string error;
    auto request = requestOf(body, error);
    if (!request) return badRequest(error);
    if (op == SHOW) {
        shows_.push_back(std::move(*request));
        return {};
    }
    // The fill is looked up before the request is moved into the record, as the lookup reads its
    // type and tag.
    const Fill& fill = fillFor(*request);
    fetches_.push_back(std::move(*request));
    StandInReply reply;
    reply.body["outcome"] = fill.outcome;
    reply.body["delayMs"] = fill.delayMs;
    reply.body["error"] = fill.error;
    return reply;
}

std::string AdMediationStandInService::wrongReplyField(std::string_view op, const Json& body) {
    if (op != FETCH) return {};
    if (!isText(body, "outcome")) return "outcome";
    const auto& outcome = body["outcome"].get_ref<const std::string&>();
    if (outcome != FILL && outcome != NO_FILL && outcome != ERROR) return "outcome";
    // Written as not >= 0 so that NaN, which fails every comparison, is refused too. 0 and 60000
    // pass; -1 and 60001 don't.
    if (!body.contains("delayMs") || !body["delayMs"].is_number() || !(body["delayMs"].get<double>() >= 0) ||
        body["delayMs"].get<double>() > kMaxDelayMs)
        return "delayMs";
    if (!isText(body, "error")) return "error";
    return {};
}

}  // namespace platform::ext::standin

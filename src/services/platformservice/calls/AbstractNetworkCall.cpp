/*
 * Carries a call from its parameters to its result and makes sure that it ends only once. The
 * engine starts it, a transport or the base's own executeInternal reports reply text to
 * handleCallComplete, and processData turns that text into the result. finishCall then runs the
 * complete-callback, the callback and destroy, in that order; stop joins the same path with a
 * ready result. The started, finished and destroyed flags guard these steps, since callbacks may
 * call back into the call. The unique number comes from a plain counter without locking.
 */
#include "services/platformservice/calls/AbstractNetworkCall.hpp"

#include <algorithm>
#include <exception>
#include <limits>

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::platformservice::calls {

namespace {

std::int32_t nextUniqueId = 0;

nlohmann::ordered_json badResult() {
    return nlohmann::ordered_json{{"ErrorCode", ServiceErrorCodes::BAD_RESULT}};
}

/// True when the brackets outside strings nest deeper than `limit`.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before the test: with limit 2, "[[1]]" passes and "[[[1]]]" is
            // refused at its third bracket.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Either closing bracket lowers the depth; whether the pairs match is left to the JSON
            // parser.
            --depth;
        }
    }
    return false;
}

std::int32_t clampedSize(std::size_t size) {
    // A size above 2147483647 is reported as that number instead of wrapping to a negative one.
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void network_ns::Engine::setServiceParams(AbstractNetworkCall& call, const ServiceParamsPtr& params) {
    if (call.destroyed_) return;
    call.setServiceParams(params);
}

void network_ns::Engine::execute(AbstractNetworkCall& call) {
    if (call.destroyed_ || call.started_ || call.finished_) return;
    // Set before the call runs, so a nested start from inside execute returns at the guard above.
    call.started_ = true;
    // execute may finish the call at once, and a callback may then drop the last outside owner;
    // this reference keeps the object valid until the function returns.
    const auto keepAlive = call.weak_from_this().lock();
    try {
        call.execute();
    } catch (const std::exception& e) {
        core::common::Logger::log("Call ", call.id(), " failed to start: ", e.what());
        // A failed start ends like a normal reply, so the callbacks still hear of it. If the call
        // had already finished before it threw, this does nothing.
        call.handleCallComplete(R"({"ErrorCode":1005})");
    } catch (...) {
        core::common::Logger::log("Call ", call.id(), " failed to start");
        call.handleCallComplete(R"({"ErrorCode":1005})");
    }
}

AbstractNetworkCall::AbstractNetworkCall(std::string id, std::vector<KeyValuePair> params, CallCallback callback,
                                         bool useCachedData, bool preventDuplicateSends)
    : uniqueId_(nextUniqueId++),
      id_(std::move(id)),
      callback_(std::move(callback)),
      useCachedData_(useCachedData),
      preventDuplicateSends_(preventDuplicateSends) {
    setParams(std::move(params));
}

AbstractNetworkCall::~AbstractNetworkCall() = default;

void AbstractNetworkCall::resetUniqueIds() {
    nextUniqueId = 0;
}

void AbstractNetworkCall::setCompleteCallback(CompleteCallback callback) {
    if (destroyed_) return;
    completeCallback_ = std::move(callback);
}

void AbstractNetworkCall::stop(ResultData data) {
    if (destroyed_ || finished_) return;
    const auto keepAlive = weak_from_this().lock();
    // The given data becomes the result without passing through processData; with the default
    // argument the callback receives null.
    resultData_ = std::move(data);
    finishCall();
}

void AbstractNetworkCall::optimizeBatchCall(INetworkCall& /*other*/) {}

nlohmann::ordered_json AbstractNetworkCall::getParamValue(std::string_view key) const {
    const auto it = lookup_.find(key);
    // An absent key and a key stored with null look the same to the caller.
    return it != lookup_.end() ? it->second : nlohmann::ordered_json(nullptr);
}

void AbstractNetworkCall::setParamValue(std::string_view key, nlohmann::ordered_json value) {
    if (destroyed_) return;
    const auto first =
        std::find_if(params_.begin(), params_.end(), [&](const KeyValuePair& p) { return p.key == key; });
    // Null removes the parameter from both the lookup and the list, which must change together
    // because requests are built from the list.
    if (value.is_null()) {
        const auto it = lookup_.find(key);
        if (it != lookup_.end()) lookup_.erase(it);
        if (first != params_.end()) params_.erase(first);
        return;
    }
    // The lookup takes a copy first, because the value is moved into the list below.
    lookup_.insert_or_assign(std::string(key), value);
    if (first != params_.end())
        first->value = std::move(value);
    else
        params_.emplace_back(std::string(key), std::move(value));
}

std::string AbstractNetworkCall::batchMethodName() const {
    std::string name = id_;
    // "Misc/BatchExecute" becomes "MiscBatchExecute".
    std::erase(name, '/');
    return name;
}

const std::string& AbstractNetworkCall::hash() {
    static const std::string kNone;
    if (destroyed_) return kNone;
    // Built from the id and the values, without the keys, on first use and then kept: parameters
    // changed later do not alter it until destroy drops it.
    if (!hash_) {
        std::string key = id_;
        for (const auto& pair : params_) {
            key += ',';
            key += valueText(pair.value);
        }
        hash_ = std::move(key);
    }
    return *hash_;
}

void AbstractNetworkCall::destroy() {
    destroyed_ = true;
    callback_ = {};
    completeCallback_ = {};
    id_.clear();
    hash_.reset();
    params_.clear();
    lookup_.clear();
    resultData_.reset();
    serviceParams_.reset();
    useCachedData_ = false;
    preventDuplicateSends_ = false;
    markedForDelete_ = false;
}

std::vector<nlohmann::ordered_json> AbstractNetworkCall::paramList() const {
    std::vector<nlohmann::ordered_json> list;
    list.reserve(params_.size() + 1);
    list.emplace_back(id_);
    for (const auto& pair : params_) list.push_back(pair.value);
    return list;
}

void AbstractNetworkCall::setParams(std::vector<KeyValuePair> params) {
    params_ = std::move(params);
    lookup_.clear();
    // For a repeated key the list keeps both entries while the lookup holds the last: a=1, a=2
    // looks up as 2.
    for (const auto& pair : params_) lookup_.insert_or_assign(pair.key, pair.value);
}

void AbstractNetworkCall::setServiceParams(const ServiceParamsPtr& params) {
    serviceParams_ = params;
}

void AbstractNetworkCall::execute() {
    executeInternal();
}

void AbstractNetworkCall::executeInternal() {
    handleCallComplete();
}

void AbstractNetworkCall::handleCallComplete(std::optional<std::string> text) {
    if (destroyed_ || finished_) return;
    const auto keepAlive = weak_from_this().lock();
    generateResultData(text);
    finishCall();
}

void AbstractNetworkCall::generateResultData(const std::optional<std::string>& text) {
    // Missing or empty text leaves the byte count as it was.
    if (text && !text->empty()) bytesTotal_ = clampedSize(text->size());
    try {
        resultData_ = processData(text);
    } catch (const std::exception& e) {
        core::common::Logger::log("Call ", id_, " could not read its reply: ", e.what());
        try {
            // A second pass without text lets an overriding processData build its own result type
            // for the failure; only if that throws too is the plain bad result used.
            resultData_ = processData(std::nullopt);
        } catch (...) {
            resultData_ = std::make_shared<JsonReply>(badResult());
        }
    }
}

void AbstractNetworkCall::finishCall() {
    if (destroyed_ || finished_) return;
    // Set before the hooks run, so a hook that calls stop cannot finish the call a second time.
    finished_ = true;
    const auto keepAlive = weak_from_this().lock();
    // Each hook runs once and may throw; the call still ends and destroys itself.
    if (CompleteCallback hook = std::move(completeCallback_)) {
        completeCallback_ = {};
        try {
            hook(*this);
        } catch (const std::exception& e) {
            core::common::Logger::log("Call ", id_, " complete-callback threw: ", e.what());
        } catch (...) {
            core::common::Logger::log("Call ", id_, " complete-callback threw");
        }
    }
    // The complete-callback may have destroyed the call, and then no callback is left to run.
    if (!destroyed_) {
        if (CallCallback callback = std::move(callback_)) {
            callback_ = {};
            // This copy keeps the result alive if the callback destroys the call.
            const ResultData result = resultData_;
            try {
                callback(result);
            } catch (const std::exception& e) {
                core::common::Logger::log("Call ", id_, " callback threw: ", e.what());
            } catch (...) {
                core::common::Logger::log("Call ", id_, " callback threw");
            }
        }
    }
    destroy();
}

ResultData AbstractNetworkCall::processData(const std::optional<std::string>& reply) {
    return std::make_shared<JsonReply>(parseReply(reply));
}

nlohmann::ordered_json AbstractNetworkCall::parseReply(const std::optional<std::string>& reply) {
    if (!reply) return badResult();
    if (reply->empty()) return "";
    if (nestsDeeperThan(*reply, kMaxReplyDepth)) return badResult();
    // With exceptions turned off, a parse failure comes back as a discarded value, tested next.
    auto value = nlohmann::ordered_json::parse(*reply, nullptr, false);
    if (value.is_discarded()) return badResult();
    return value;
}

}  // namespace services::platformservice::calls

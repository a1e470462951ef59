// The base of every platform and social call: parameters, the cache key, and the life cycle built, given
// settings, sent, ended, finished, destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::platformservice::calls {

class AbstractNetworkCall;

namespace network_ns {

/// The engine's scope: only the services and the call classes hand a call its settings and start it.
struct Engine {
    static void setServiceParams(AbstractNetworkCall& call, const ServiceParamsPtr& params);
    static void execute(AbstractNetworkCall& call);
};

}  // namespace network_ns

/// Made with std::make_shared (a call keeps itself alive while it finishes). A destroyed call is inert.
class AbstractNetworkCall : public INetworkCall, public std::enable_shared_from_this<AbstractNetworkCall> {
public:
    /// Takes the next number of the process-wide counter.
    AbstractNetworkCall(std::string id, std::vector<KeyValuePair> params, CallCallback callback = {},
                        bool useCachedData = true, bool preventDuplicateSends = true);
    ~AbstractNetworkCall() override;
    AbstractNetworkCall(const AbstractNetworkCall&) = delete;
    AbstractNetworkCall& operator=(const AbstractNetworkCall&) = delete;

    /// The counter starts again from 0 (tests only).
    static void resetUniqueIds();

    void setCompleteCallback(CompleteCallback callback) override;
    void stop(ResultData data = nullptr) override;
    void optimizeBatchCall(INetworkCall& other) override;
    [[nodiscard]] nlohmann::ordered_json getParamValue(std::string_view key) const override;
    void setParamValue(std::string_view key, nlohmann::ordered_json value) override;
    [[nodiscard]] bool logEnabled() const override { return true; }
    [[nodiscard]] std::int32_t bytesSent() const override { return bytesSent_; }
    [[nodiscard]] std::int32_t bytesTotal() const override { return bytesTotal_; }
    [[nodiscard]] std::int32_t uniqueId() const override { return uniqueId_; }
    [[nodiscard]] const std::string& id() const override { return id_; }
    [[nodiscard]] std::string executeMethodName() const override { return id_; }
    [[nodiscard]] std::string batchMethodName() const override;
    [[nodiscard]] const CallCallback& callback() const override { return callback_; }
    void setCallback(CallCallback callback) override { callback_ = std::move(callback); }
    [[nodiscard]] const ResultData& resultData() const override { return resultData_; }
    [[nodiscard]] bool useCachedData() const override { return useCachedData_; }
    [[nodiscard]] bool preventDuplicateSends() const override { return preventDuplicateSends_; }
    [[nodiscard]] const std::string& hash() override;
    [[nodiscard]] bool batchable() const override { return true; }
    [[nodiscard]] bool batchOptimization() const override { return false; }
    [[nodiscard]] std::string_view requestMethod() const override { return "POST"; }
    [[nodiscard]] bool markedForDelete() const override { return markedForDelete_; }
    void setMarkedForDelete(bool marked) override { markedForDelete_ = marked; }
    /// Drops the id, hash, callbacks, parameters and result and clears the three flags.
    void destroy() override;

    /// The parameters in the order given or added.
    [[nodiscard]] const std::vector<KeyValuePair>& paramData() const { return params_; }
    /// The id, then every parameter value in list order.
    [[nodiscard]] std::vector<nlohmann::ordered_json> paramList() const;
    [[nodiscard]] bool destroyed() const { return destroyed_; }

protected:
    friend struct network_ns::Engine;

    /// Keeps the list and rebuilds the lookup.
    void setParams(std::vector<KeyValuePair> params);
    /// Keeps the bag; call classes add their parameters from it here.
    virtual void setServiceParams(const ServiceParamsPtr& params);
    /// Runs executeInternal.
    virtual void execute();
    /// The base has no transport: it ends at once without reply text.
    virtual void executeInternal();
    /// The transport's end: generateResultData, then finishCall.
    void handleCallComplete(std::optional<std::string> text = std::nullopt);
    /// bytesTotal becomes the text's length when there is text; resultData becomes processData(text).
    void generateResultData(const std::optional<std::string>& text);
    /// The complete-callback with the call, the callback with the result, then destroy.
    virtual void finishCall();
    /// None gives {"ErrorCode":1006}; "" stays ""; else the parsed JSON, or {"ErrorCode":1006} when it does
    /// not parse.
    [[nodiscard]] virtual ResultData processData(const std::optional<std::string>& reply);
    /// The value the base processing gives: {"ErrorCode":1006} for none, text that is not JSON or nests deeper
    /// than kMaxReplyDepth; "" for ""; else the parsed value.
    [[nodiscard]] static nlohmann::ordered_json parseReply(const std::optional<std::string>& reply);

    /// Replies nested deeper than this are refused as not JSON (copying and printing them recurse).
    static constexpr std::size_t kMaxReplyDepth = 256;

    [[nodiscard]] const ServiceParamsPtr& serviceParams() const { return serviceParams_; }
    void setResultData(ResultData data) { resultData_ = std::move(data); }
    void setBytesSent(std::int32_t bytes) { bytesSent_ = bytes; }

private:
    std::int32_t uniqueId_;
    std::string id_;
    std::vector<KeyValuePair> params_;
    std::map<std::string, nlohmann::ordered_json, std::less<>> lookup_;
    CallCallback callback_;
    CompleteCallback completeCallback_;
    bool useCachedData_;
    bool preventDuplicateSends_;
    std::optional<std::string> hash_;
    ResultData resultData_;
    bool markedForDelete_ = false;
    std::int32_t bytesSent_ = 0;
    std::int32_t bytesTotal_ = 0;
    ServiceParamsPtr serviceParams_;
    bool started_ = false;
    bool finished_ = false;
    bool destroyed_ = false;
};

}  // namespace services::platformservice::calls

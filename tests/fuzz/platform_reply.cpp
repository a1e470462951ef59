// libFuzzer target: building a platform call's result from hostile reply bytes, with the reply-signature check,
// for a signed call and for the batch. It must not throw, and every reply gives a platform result.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/calls/BatchCallResult.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace {

using services::platformservice::calls::AbstractPlatformNetworkCall;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;

/// Checks "Key" and "Value" of the Result, row by row for a list, as the catalogue's signed reads do.
class ReplyCall final : public AbstractPlatformNetworkCall {
public:
    explicit ReplyCall(std::string path) : AbstractPlatformNetworkCall(std::move(path), {}) {}
    ResultData build(const std::optional<std::string>& reply) { return processData(reply); }
    void give(const std::shared_ptr<ServiceParams>& params) {
        services::platformservice::calls::network_ns::Engine::setServiceParams(*this, params);
    }

protected:
    [[nodiscard]] std::vector<std::string> signatureKeys(const nlohmann::ordered_json& result) const override {
        std::vector<std::string> keys;
        const auto add = [&](const nlohmann::ordered_json& row) {
            if (!row.is_object()) return;
            for (const char* name : {"Key", "Value"}) {
                const auto it = row.find(name);
                keys.push_back(it != row.end() ? services::platformservice::calls::valueText(*it) : "");
            }
        };
        if (result.is_array()) {
            for (const auto& row : result) add(row);
        } else {
            add(result);
        }
        return keys;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const auto params = [] {
        auto bag = std::make_shared<ServiceParams>();
        bag->setData(ServiceParams::MD_5_SIGN, "TestSalt0123456789");
        return bag;
    }();
    // The first byte picks the call; the rest is the reply text.
    const bool batch = (data[0] & 1U) != 0;
    const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto call = std::make_shared<ReplyCall>(batch ? "Misc/BatchExecute" : "User/OrvenaData/GetList");
    call->give(params);
    const ResultData result = call->build(reply);
    const auto* platform = dynamic_cast<const services::platformservice::calls::PlatformCallResult*>(result.get());
    if (platform == nullptr) __builtin_trap();
    if (const auto* list = dynamic_cast<const services::platformservice::calls::BatchCallResult*>(platform)) {
        if (list->results)
            for (const auto& item : *list->results)
                if (!item) __builtin_trap();
    }
    if (!services::platformservice::calls::errorCodeOf(result)) __builtin_trap();
    result->destroy();

    (void)services::platformservice::calls::NetworkManagerUtil::msFromServerTime(reply);
    return 0;
}

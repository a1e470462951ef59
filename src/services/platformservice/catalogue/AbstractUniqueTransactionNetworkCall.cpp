/*
 * Puts an id request in front of a call: execute sends the request, its callback leads to
 * transactionIdArrived, and that lets the subclass add its values before the base class sends the
 * call itself. The request is held in idCall_, which also marks the call as started. Destroying
 * the call at any point in between stops the sequence.
 */
#include "services/platformservice/catalogue/AbstractUniqueTransactionNetworkCall.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/catalogue/SecurityTransactionUniqIdCreateNetworkCall.hpp"

namespace services::platformservice::catalogue {

AbstractUniqueTransactionNetworkCall::AbstractUniqueTransactionNetworkCall(
    std::string_view methodPath, std::vector<nlohmann::ordered_json> arguments, calls::CallCallback callback,
    bool useCachedData, bool preventDuplicateSends)
    : CatalogueNetworkCall(methodPath, std::move(arguments), std::move(callback), useCachedData,
                           preventDuplicateSends) {}

std::int64_t AbstractUniqueTransactionNetworkCall::transactionIdOf(const calls::ResultData& result) {
    auto platform = std::dynamic_pointer_cast<calls::PlatformCallResult>(result);
    if (!platform || platform->ErrorCode != calls::ServiceErrorCodes::SUCCESS || !platform->Result) return 0;
    const auto& id = *platform->Result;
    if (id.is_number_integer()) return id.get<std::int64_t>();
    if (id.is_number_unsigned()) {
        auto value = id.get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? static_cast<std::int64_t>(value)
                   : 0;
    }
    if (id.is_number_float()) {
        auto value = id.get<double>();
        // Below this limit a double holds every whole number exactly. So 12.0 gives 12, while
        // 12.5, NaN and 2^53 itself give 0.
        constexpr double kLimit = 9007199254740992.0;  // 2^53
        return std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kLimit
                   ? static_cast<std::int64_t>(value)
                   : 0;
    }
    if (id.is_string()) {
        const auto& text = id.get_ref<const std::string&>();
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number that fits: "42" gives 42, while "42x", " 42", an empty
        // text and an overflow give 0.
        return error == std::errc{} && end == text.data() + text.size() ? value : 0;
    }
    return 0;
}

void AbstractUniqueTransactionNetworkCall::execute() {
    // idCall_ is cleared only by destroy, so a second execute sends neither a second id request
    // nor the call again.
    if (destroyed() || idCall_) return;
    // This call owns the id call, which owns the callback; a shared pointer captured there would
    // close a cycle and keep both alive.
    std::weak_ptr<calls::AbstractNetworkCall> weak = weak_from_this();
    auto idCall = std::make_shared<SecurityTransactionUniqIdCreateNetworkCall>(
        std::nullopt,
        [weak](const calls::ResultData& result) {
            if (auto self = std::static_pointer_cast<AbstractUniqueTransactionNetworkCall>(weak.lock())) {
                self->transactionIdArrived(result);
            }
        },
        false, false);
    // Stored before sending, so that destroy can reach the request while it runs; the local
    // pointer keeps the object alive even if idCall_ is emptied meanwhile.
    idCall_ = idCall;
    calls::network_ns::Engine::setServiceParams(*idCall, serviceParams());
    calls::network_ns::Engine::execute(*idCall);
}

void AbstractUniqueTransactionNetworkCall::transactionIdArrived(const calls::ResultData& result) {
    if (destroyed()) return;
    // Runs inside the id call's callback, which swallows what escapes: answer here as the engine would.
    try {
        onGetTransactionId(result);
        // Checked again because onGetTransactionId may have destroyed the call. The base version
        // is named explicitly: the override would see idCall_ set and return without sending.
        if (!destroyed()) CatalogueNetworkCall::execute();
    } catch (const std::exception& e) {
        core::common::Logger::log("Call ", id(), " failed to start: ", e.what());
        handleCallComplete(R"({"ErrorCode":1005})");
    }
}

void AbstractUniqueTransactionNetworkCall::destroy() {
    // The member is emptied first, so a destroy that comes back here during the id call's own
    // destroy finds nothing left to do.
    if (auto idCall = std::exchange(idCall_, nullptr)) idCall->destroy();
    CatalogueNetworkCall::destroy();
}

}  // namespace services::platformservice::catalogue

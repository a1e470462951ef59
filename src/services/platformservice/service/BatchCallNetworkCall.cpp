/*
 * Collects platform calls into one request and hands each its own item of the reply. Calls are
 * queued through add, process then fills slots from the cache and turns the rest into "methods"
 * records, and finishCall gives the reply's results to the still empty slots in the same order.
 * The order of queue_ must therefore not change between process and finishCall. A call displaced
 * by a newer one waits in replaced_ under its id and is answered with the result of the queued
 * call that shares that id.
 */
#include "services/platformservice/service/BatchCallNetworkCall.hpp"

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/BatchCallResult.hpp"

namespace services::platformservice::service {

using calls::AbstractPlatformNetworkCall;
using calls::ResultData;

BatchCallNetworkCall::BatchCallNetworkCall()
    : AbstractPlatformNetworkCall(std::string(kMethodPath), {}, {}, false, false) {}

bool BatchCallNetworkCall::add(std::shared_ptr<calls::AbstractNetworkCall> call) {
    auto platformCall = std::dynamic_pointer_cast<AbstractPlatformNetworkCall>(std::move(call));
    if (!platformCall || destroyed()) return false;
    if (platformCall->batchOptimization()) {
        // Walks from the newest entry to the oldest, so erasing one leaves the indexes still to be
        // visited unchanged.
        for (std::size_t i = queue_.size(); i-- > 0;) {
            platformCall->optimizeBatchCall(*queue_[i].call);
            if (queue_[i].call->markedForDelete()) {
                // The displaced call is no longer sent, but its callback still waits for a result,
                // so it is kept here before its queue entry goes.
                replaced_[queue_[i].call->id()].push_back(queue_[i].call);
                queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    queue_.push_back(Queued{std::move(platformCall), nullptr});
    return true;
}

void BatchCallNetworkCall::process(calls::CallCallback callback, const CacheLookup& cache) {
    setCallback(std::move(callback));
    nlohmann::ordered_json methods = nlohmann::ordered_json::array();
    for (auto& queued : queue_) {
        if (queued.call->useCachedData() && cache) queued.slot = cache(*queued.call);
        // A filled slot gets no record, and finishCall skips it in the same way. With A, B and C
        // queued and B cached, "methods" holds A and C, so result 0 belongs to A and result 1 to
        // C.
        if (queued.slot) continue;
        nlohmann::ordered_json params = nlohmann::ordered_json::array();
        for (const auto& pair : queued.call->paramData()) {
            params.push_back({{"Name", pair.key}, {"Value", pair.value}});
        }
        methods.push_back({{"MethodName", queued.call->batchMethodName()}, {"Params", std::move(params)}});
    }
    setParamValue("methods", std::move(methods));
}

ResultData BatchCallNetworkCall::processData(const std::optional<std::string>& reply) {
    // Lets finishCall tell an answered batch from one that ends without a reply, where the queued
    // calls' callbacks are not run.
    replied_ = true;
    return AbstractPlatformNetworkCall::processData(reply);
}

namespace {

// A callback that throws does not keep the other calls of the batch from their answers.
void run(const calls::CallCallback& callback, const ResultData& result, const std::string& id) {
    try {
        callback(result);
    } catch (const std::exception& e) {
        core::common::Logger::log("Call ", id, " callback threw: ", e.what());
    } catch (...) {
        core::common::Logger::log("Call ", id, " callback threw");
    }
}

}  // namespace

void BatchCallNetworkCall::answer(const Queued& queued) {
    const calls::CallCallback callback = queued.call->callback();
    if (callback) run(callback, queued.slot, queued.call->id());
    const auto it = replaced_.find(queued.call->id());
    if (it == replaced_.end()) return;
    // Taken out of the map before any callback runs, so a callback that destroys the batch cannot
    // disturb this loop.
    const auto replaced = std::move(it->second);
    replaced_.erase(it);
    for (const auto& call : replaced) {
        const calls::CallCallback replacedCallback = call->callback();
        if (!replacedCallback) continue;
        run(replacedCallback, queued.slot, call->id());
        call->destroy();
    }
}

void BatchCallNetworkCall::finishCall() {
    // A stop from inside one of the answers below (the service destroyed) finishes without answering again.
    if (replied_ && !answering_) {
        answering_ = true;
        const auto batchResult = std::dynamic_pointer_cast<calls::BatchCallResult>(resultData());
        std::size_t nextItem = 0;
        // By index: a callback may destroy the batch, which empties the queue.
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            // nextItem advances only for slots the cache left empty. If the reply has fewer
            // results than calls sent, the remaining slots stay null and their callbacks receive
            // null.
            if (!queue_[i].slot) {
                if (batchResult) {
                    if (batchResult->results && nextItem < batchResult->results->size()) {
                        queue_[i].slot = (*batchResult->results)[nextItem++];
                    }
                } else {
                    core::common::Logger::log("Warning: batch call at position " + std::to_string(i) + " (" +
                                              queue_[i].call->batchMethodName() + ") got no result");
                }
            }
            // A copy, because the callback may empty queue_ while the call and its result are
            // still in use.
            const Queued queued = queue_[i];
            answer(queued);
        }
    }
    AbstractPlatformNetworkCall::finishCall();
}

void BatchCallNetworkCall::destroy() {
    // Both containers are emptied before any call is destroyed, so a nested destroy finds nothing
    // to do twice and a running finishCall loop ends at its next size check.
    auto queue = std::move(queue_);
    queue_.clear();
    auto replaced = std::move(replaced_);
    replaced_.clear();
    for (auto& queued : queue) queued.call->destroy();
    for (auto& [id, calls] : replaced) {
        for (auto& call : calls) call->destroy();
    }
    AbstractPlatformNetworkCall::destroy();
}

}  // namespace services::platformservice::service

/*
 * Turns one batch reply into a platform result per array item. The base parses the shared fields
 * first, because the items are then read from the Result it has stored.
 */
#include "services/platformservice/calls/BatchCallResult.hpp"

namespace services::platformservice::calls {

BatchCallResult::BatchCallResult(const nlohmann::ordered_json& record) : PlatformCallResult(nullptr) {
    if (!record.is_null()) BatchCallResult::deserializeObject(record);
}

void BatchCallResult::deserializeObject(const nlohmann::ordered_json& record) {
    PlatformCallResult::deserializeObject(record);
    // A reused object must not keep its old items when the new Result is no array.
    results.reset();
    if (!Result || !Result->is_array()) return;
    std::vector<std::shared_ptr<PlatformCallResult>> items;
    items.reserve(Result->size());
    for (const auto& item : *Result) {
        const auto method = item.is_object() ? item.find("MethodResult") : item.end();
        // An item without a MethodResult still gets a result object, so positions in results match
        // those in Result.
        items.push_back(std::make_shared<PlatformCallResult>(
            item.is_object() && method != item.end() ? *method : nlohmann::ordered_json(nullptr)));
    }
    results = std::move(items);
}

void BatchCallResult::destroy() {
    if (results) {
        for (const auto& item : *results) {
            if (item) item->destroy();
        }
    }
    PlatformCallResult::destroy();
}

}  // namespace services::platformservice::calls

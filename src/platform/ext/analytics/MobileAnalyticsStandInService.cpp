/*
 * Checks a batch of hits as a whole, records it in memory and keeps a running total beside the
 * capped list. Requests come in through serve; it and restore both record through keep, so the cap
 * is held in one place. state writes out the hits still kept together with the total, and restore
 * replaces the present record with such a snapshot.
 */
#include "platform/ext/analytics/MobileAnalyticsStandInService.hpp"

namespace platform::ext::analytics {

using Json = nlohmann::ordered_json;

MobileAnalyticsStandInService::MobileAnalyticsStandInService(const time::IClock& clock)
    : StandInService(std::string(NAME), clock) {}

std::vector<std::string> MobileAnalyticsStandInService::receivedIds() const {
    std::vector<std::string> ids;
    ids.reserve(received_.size());
    for (const auto& hit : received_) ids.push_back(hit.id);
    return ids;
}

// The total runs on while the list is capped: after 1001 hits receivedCount_ is 1001 and the list
// holds 1000, without the first.
void MobileAnalyticsStandInService::keep(MobileHit hit) {
    received_.push_back(std::move(hit));
    ++receivedCount_;
    while (received_.size() > kKeptHits) received_.pop_front();
}

standin::StandInReply MobileAnalyticsStandInService::serve(std::string_view op, const Json& body) {
    if (op == SIGN_IN) return {};
    if (op != COLLECT) return unknownOp(op);
    const auto hits = body.find("hits");
    if (hits == body.end() || !hits->is_array() || hits->empty()) return badRequest("hits must be a non-empty array");
    if (hits->size() > kMaxHitsPerRequest) return badRequest("at most 100 hits per request");
    // The whole batch is parsed before anything is recorded, so one bad hit among 20 refuses all
    // 20 and neither the observer nor the list sees them. fromJson lets an empty id pass, hence
    // the extra check.
    std::vector<MobileHit> batch;
    for (const auto& value : *hits) {
        MobileHit hit;
        if (!MobileHit::fromJson(value, hit) || hit.id.empty()) return badRequest("a hit is not of the hit's shape");
        batch.push_back(std::move(hit));
    }
    if (observer_) observer_(batch);
    for (auto& hit : batch) keep(std::move(hit));
    standin::StandInReply reply;
    // The hits were moved from, but the vector still has its elements, so size() is the number
    // taken.
    reply.body = {{"received", batch.size()}};
    return reply;
}

Json MobileAnalyticsStandInService::state() const {
    Json hits = Json::array();
    for (const auto& hit : received_) hits.push_back(hit.toJson());
    return {{"received", hits}, {"receivedCount", receivedCount_}};
}

void MobileAnalyticsStandInService::restore(const Json& state) {
    received_.clear();
    receivedCount_ = 0;
    if (!state.is_object()) return;
    const auto hits = state.find("received");
    if (hits == state.end() || !hits->is_array()) return;
    for (const auto& value : *hits) {
        MobileHit hit;
        if (MobileHit::fromJson(value, hit)) keep(std::move(hit));
    }
    // keep has counted the restored hits by now. With 1000 hits kept out of 1500 received, the
    // count rises from 1000 to the saved 1500; a missing or smaller number leaves it at 1000.
    const auto count = state.find("receivedCount");
    if (count != state.end() && count->is_number_unsigned())
        receivedCount_ = std::max(receivedCount_, count->get<std::size_t>());
}

}  // namespace platform::ext::analytics

// The service's user-details step and its transaction-id request: the two places where the engine makes calls of
// the catalogue itself.
#include <vector>

#include "core/common/util/NumberText.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/catalogue/SecurityTransactionUniqIdCreateNetworkCall.hpp"
#include "services/platformservice/catalogue/UserDetailsGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/UserDetailsSaveNetworkCall.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"

namespace services::platformservice::service {

using calls::ResultData;
using calls::ServiceErrorCodes;
using calls::ServiceParams;
using Text = std::optional<std::string>;

namespace {

// Matched against the call's id in runUserDetailsStep; a call with another id leaves the step
// untouched.
constexpr std::string_view kUserInfoCall = "GetUserInfo";

// The text of a record member; none when it is absent or null.
Text member(const nlohmann::ordered_json& record, std::string_view key) {
    // A null or non-object record yields none for any key, so callers can pass an empty record
    // without checking it first.
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // Numbers become text so that both records compare alike: an integer 5 and the string "5"
    // count as equal.
    if (it->is_number_integer()) return it->dump();
    if (it->is_number()) return core::common::util::numberToText(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    // What is left here is an array or an object, which is kept as its JSON text.
    return it->dump();
}

// The payload of a result: a platform result's Result, or a plain reply's value.
nlohmann::ordered_json payloadOf(const ResultData& result) {
    // A null result fails both casts and ends as JSON null, as does a platform result whose Result
    // is not set.
    if (const auto* platformResult = dynamic_cast<const calls::PlatformCallResult*>(result.get())) {
        return platformResult->Result.value_or(nullptr);
    }
    if (const auto* reply = dynamic_cast<const calls::JsonReply*>(result.get())) return reply->value;
    return nullptr;
}

// Only an absent social value falls back to the stored one. An empty social string still counts as
// a value and wins.
Text either(const Text& social, const Text& stored) {
    return social ? social : stored;
}

}  // namespace

// Starts when the info call about the logged-in user completes. It keeps that reply as the social
// record, then asks for the stored details; onUserDetails merges the two and saves if something
// differs. Once a details list has arrived, userDetailsSucceeded_ turns later runs away.
void BaseNetworkService::runUserDetailsStep(calls::INetworkCall& call) {
    if (userDetailsSucceeded_ || call.id() != kUserInfoCall || !params_) return;
    const auto login = params_->getData(ServiceParams::LOGIN);
    const auto userId = call.getParamValue("userID");
    // The type is tested before get<std::string>(), which throws on a JSON value that isn't a
    // string. Info about another user, or a missing login, ends the step here.
    if (!login || !userId.is_string() || userId.get<std::string>() != *login) return;
    // Must be set before the list call starts, because onUserDetails reads it when the reply
    // comes.
    socialUserRecord_ = payloadOf(call.resultData());
    // The callback holds the service weakly, so a pending call doesn't keep it alive and a late
    // reply finds nothing to run on.
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    executeCall(std::make_shared<catalogue::UserDetailsGetListNetworkCall>(*login, [weak](const ResultData& result) {
        if (const auto self = weak.lock()) self->onUserDetails(result);
    }));
}

void BaseNetworkService::onUserDetails(const ResultData& result) {
    // A failed reply leaves userDetailsSucceeded_ unset, so the next matching info call tries
    // again.
    if (destroyed_ || calls::errorCodeOf(result) != ServiceErrorCodes::SUCCESS) return;
    userDetailsSucceeded_ = true;
    const auto list = payloadOf(result);
    // Only the first record is used. With an empty list or a non-array payload the stored record
    // is null, every stored field reads as none, and any social value counts as a change.
    const nlohmann::ordered_json stored = list.is_array() && !list.empty() ? list.front() : nlohmann::ordered_json();
    const auto& social = socialUserRecord_;

    // The social value has priority in each of these fields; the stored one fills the gaps.
    const Text fullName = either(member(social, "name"), member(stored, "FullName"));
    const Text firstName = either(member(social, "first_name"), member(stored, "FirstName"));
    const Text lastName = either(member(social, "last_name"), member(stored, "LastName"));
    const Text gender = either(member(social, "gender"), member(stored, "Gender"));
    const Text birthday = either(member(social, "birthday_date"), member(stored, "Birthday"));
    const Text email = either(member(social, "email"), member(stored, "Email"));
    // Tied to the social email alone: a stored email fills the field above but leaves the flag at
    // 0.
    const std::int32_t subscriptionFlag = member(social, "email") ? 1 : 0;
    Text city = member(stored, "City");
    Text state = member(stored, "State");
    // The social location replaces city and state as a pair. If it has only a city, the state
    // becomes none rather than keeping the stored state, which could belong to another place.
    // contains() comes first because operator[] on a const object needs the key to exist.
    if (social.is_object() && social.contains("current_location") && social["current_location"].is_object()) {
        city = member(social["current_location"], "city");
        state = member(social["current_location"], "state");
    }
    Text country = member(stored, "Country");
    if (const auto locale = member(social, "locale")) {
        const auto cut = locale->find('_');
        // Takes the country only from a locale with exactly one underscore: "en_US" gives "US",
        // while "en" and "zh_Hant_TW" keep the stored country.
        if (cut != std::string::npos && locale->find('_', cut + 1) == std::string::npos) {
            country = locale->substr(cut + 1);
        }
    }

    // The stored subscription counts as 1, whatever the record holds.
    const bool changed = email != member(stored, "Email") || subscriptionFlag != 1 ||
                         fullName != member(stored, "FullName") || firstName != member(stored, "FirstName") ||
                         lastName != member(stored, "LastName") || gender != member(stored, "Gender") ||
                         birthday != member(stored, "Birthday") || city != member(stored, "City") ||
                         state != member(stored, "State") || country != member(stored, "Country");
    // Skips the save when the merged values equal the stored ones. Since the flag is compared with
    // 1, a social record without an email always leads to a save, even if all texts match.
    if (!changed) return;
    executeCall(std::make_shared<catalogue::UserDetailsSaveNetworkCall>(
        fullName, fullName, firstName, lastName, gender, birthday, email, subscriptionFlag, city, state, country,
        std::nullopt, calls::CallCallback{}, false, true));
}

// Makes the call directly on the engine instead of through executeCall, so this method does its
// own bookkeeping in directCalls_ and passes the service params itself.
void BaseNetworkService::getSecurityTransactionUniqId(std::optional<std::string> settings,
                                                      calls::CallCallback callback) {
    // The callback needs the call's id, which exists only after the call is built with that
    // callback. The shared holder bridges this: it starts at -1 and gets the real id before
    // execute.
    auto holder = std::make_shared<std::int32_t>(-1);
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    auto call = std::make_shared<catalogue::SecurityTransactionUniqIdCreateNetworkCall>(
        std::move(settings),
        [weak, holder, callback = std::move(callback)](const ResultData& result) {
            // The entry is removed before the caller's callback runs, so that callback already
            // sees the call as finished. The callback runs even if the service is gone.
            if (const auto self = weak.lock()) self->directCalls_.erase(*holder);
            if (callback) callback(result);
        },
        false, false);
    *holder = call->uniqueId();
    // Registered before execute, so a call that completes at once still finds its entry to erase.
    directCalls_[call->uniqueId()] = call;
    if (params_) calls::network_ns::Engine::setServiceParams(*call, params_);
    calls::network_ns::Engine::execute(*call);
}

}  // namespace services::platformservice::service

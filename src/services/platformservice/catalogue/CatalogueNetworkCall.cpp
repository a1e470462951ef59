/*
 * Builds platform calls from catalogue rows and positional arguments. Construction checks the
 * argument count, makes the parameters and starts the sign values; setServiceParams later adds the
 * row's send-time values from the bag; signatureKeys picks the reply texts the signature covers.
 * The row stays in the catalogue and is only pointed to, while the arguments are owned until
 * destroy. signParams_ is shared by these steps and grows in row order, so the order of a row's
 * entries decides what gets signed.
 */
#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/platformservice/catalogue/CallCatalogue.hpp"

namespace services::platformservice::catalogue {

namespace {

using nlohmann::ordered_json;

bool missingOrEmpty(const ordered_json& value) {
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// Runs while the base is being initialised, before description_ and arguments_ exist, so both
// inputs are passed in. The count check must come first: the positions from argumentIndex are used
// below as unchecked vector indexes.
std::vector<calls::KeyValuePair> constructionParams(const CallDescription& row,
                                                    const std::vector<ordered_json>& arguments) {
    if (arguments.size() != row.arguments.size()) {
        throw std::logic_error("call " + std::string(row.methodPath) + " takes " +
                               std::to_string(row.arguments.size()) + " arguments");
    }
    std::vector<calls::KeyValuePair> params;
    params.reserve(row.construction.size());
    for (const auto& param : row.construction) {
        const auto& value = arguments[row.argumentIndex(param.name)];
        if (!param.whenEmpty.empty() && missingOrEmpty(value)) {
            params.emplace_back(std::string(param.name), std::string(param.whenEmpty));
        } else {
            params.emplace_back(std::string(param.name), value);
        }
    }
    return params;
}

}  // namespace

CatalogueNetworkCall::CatalogueNetworkCall(std::string_view methodPath, std::vector<ordered_json> arguments,
                                           calls::CallCallback callback, bool useCachedData, bool preventDuplicateSends)
    : CatalogueNetworkCall(CallCatalogue::row(methodPath), std::move(arguments), std::move(callback), useCachedData,
                           preventDuplicateSends) {}

// Bases are initialised before members, so constructionParams reads the arguments before they are
// moved away. The body must read arguments_, since the parameter has been moved from by then.
CatalogueNetworkCall::CatalogueNetworkCall(const CallDescription& row, std::vector<ordered_json> arguments,
                                           calls::CallCallback callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(std::string(row.methodPath), constructionParams(row, arguments), std::move(callback),
                                  useCachedData, preventDuplicateSends),
      description_(&row),
      arguments_(std::move(arguments)) {
    for (auto name : row.signedArguments) signParams_.push_back(arguments_[row.argumentIndex(name)]);
}

std::string_view CatalogueNetworkCall::requestMethod() const {
    return description_->requestMethod;
}

ordered_json CatalogueNetworkCall::argument(std::string_view name) const {
    // After destroy there is nothing left to index. The name is not looked up either, so even one
    // the row lacks gives null here instead of throwing.
    if (arguments_.empty()) return nullptr;
    return arguments_[description_->argumentIndex(name)];
}

void CatalogueNetworkCall::destroy() {
    arguments_.clear();
    signParams_.clear();
    AbstractPlatformNetworkCall::destroy();
}

ordered_json CatalogueNetworkCall::text(const std::optional<std::string>& value) {
    if (!value) return nullptr;
    return *value;
}

ordered_json CatalogueNetworkCall::number(double value) {
    constexpr double kExact = 9007199254740992.0;  // 2^53: every whole double below it is exact
    // The range test guards the cast, which is undefined for a double beyond 64 bits. So 500.0
    // becomes 500, while 2.5, 2^53 and infinity stay doubles.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kExact) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

ordered_json CatalogueNetworkCall::date(std::optional<std::int64_t> msSince1970) {
    if (!msSince1970) return nullptr;
    return *msSince1970;
}

void CatalogueNetworkCall::setServiceParams(const calls::ServiceParamsPtr& params) {
    AbstractPlatformNetworkCall::setServiceParams(params);
    // A destroyed call has dropped its arguments, so they would all read as null in addValues.
    if (destroyed()) return;
    addValues(description_->atSend);
}

// Order matters where signing is involved: a TransactionId entry appends to signParams_, so a Sign
// entry after it covers the id and one before it does not.
void CatalogueNetworkCall::addValues(const std::vector<SendValue>& values, std::int64_t transactionId) {
    const auto& bag = serviceParams();
    auto fromBag = [&bag](std::string_view key) -> std::optional<std::string> {
        if (!bag) return std::nullopt;
        return bag->getData(key);
    };
    for (const auto& value : values) {
        switch (value.source) {
            case SendSource::Service:
            case SendSource::ServerTime:
                if (auto text = fromBag(value.key)) setParamValue(value.name, *text);
                break;
            case SendSource::Sign:
                setParamValue(value.name, signWithServerTime());
                break;
            case SendSource::Argument: {
                auto given = argument(value.name);
                if (!value.whenEmpty.empty() && missingOrEmpty(given)) given = std::string(value.whenEmpty);
                if (!given.is_null()) setParamValue(value.name, std::move(given));
                break;
            }
            case SendSource::True:
                setParamValue(value.name, true);
                break;
            case SendSource::LoginWhenMe: {
                auto given = argument(value.name);
                // When the argument is "me" and the bag has no login, nothing is set; the literal
                // "me" is not passed on from here.
                if (given.is_string() && given.get_ref<const std::string&>() == "me") {
                    if (auto login = fromBag(value.key)) setParamValue(value.name, *login);
                } else if (!given.is_null()) {
                    setParamValue(value.name, std::move(given));
                }
                break;
            }
            case SendSource::LoginWhenMissing:
                if (missingOrEmpty(argument(value.name))) {
                    if (auto login = fromBag(value.key)) setParamValue(value.name, *login);
                }
                break;
            case SendSource::TransactionId:
                setParamValue(value.name, transactionId);
                // The parameter and the signed text differ for 0: the parameter is set to 0 while
                // "" is signed. An id of 42 is set as 42 and signed as "42".
                signParams_.emplace_back(transactionId == 0 ? std::string() : std::to_string(transactionId));
                break;
        }
    }
}

// An absent member still adds an empty text, so every key keeps its position. With perRow, keys
// Key and Value and two rows, the order is Key, Value, Key, Value.
std::vector<std::string> CatalogueNetworkCall::signatureKeys(const ordered_json& result) const {
    const auto& check = description_->replyCheck;
    std::vector<std::string> texts;
    if (check.keys.empty()) return texts;
    auto addRow = [&](const ordered_json& row) {
        for (auto key : check.keys) {
            const std::string name(key);
            texts.push_back(row.is_object() && row.contains(name) ? calls::valueText(row.at(name)) : std::string());
        }
    };
    if (check.perRow && result.is_array()) {
        for (const auto& row : result) addRow(row);
    } else if (!check.perRow || !result.is_null()) {
        addRow(result);
    }
    return texts;
}

}  // namespace services::platformservice::catalogue

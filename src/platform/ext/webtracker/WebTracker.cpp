/*
 * Turns page views, events and orders into lists of named parameters and hands each list to the
 * hit request. Every hit starts from common(), so session count and custom variables are read when
 * the hit is built. Orders are different: addItem() and addTrans() only collect them by order id,
 * and nothing goes out until trackTrans(). The remaining methods keep the five custom variable
 * slots and build linker URLs.
 */
#include "platform/ext/webtracker/WebTracker.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform::ext::webtracker {
namespace {

std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

}  // namespace

WebTracker::WebTracker(std::string account, std::shared_ptr<HitRequest> request)
    : account_(std::move(account)), request_(std::move(request)) {}

// The parameters that open every hit; callers append their own, and send() adds the visitor, host
// and counter last.
IHitSink::Parameters WebTracker::common(const std::string& type) const {
    IHitSink::Parameters parameters{{"v", "1"}, {"tid", account_}, {"t", type}};
    parameters.emplace_back("sn", std::to_string(request_->buffer()->sessionCount));
    for (std::size_t i = 0; i < request_->config()->customVariables.size(); ++i) {
        const auto& variable = request_->config()->customVariables[i];
        if (!variable) continue;
        // Slots are numbered from 1 on the wire: element 1 holding plan and pro goes out as cv2
        // with the value "plan=pro". Empty slots are skipped without renumbering the others, and
        // the scope is not sent.
        parameters.emplace_back("cv" + std::to_string(i + 1), variable->name + "=" + variable->value);
    }
    return parameters;
}

void WebTracker::trackPageview(const std::string& pageUrl) {
    auto parameters = common("pageview");
    parameters.emplace_back("dp", pageUrl.empty() ? "/" : pageUrl);
    const auto& environment = *request_->environment();
    if (request_->config()->detectTitle && !environment.title.empty()) parameters.emplace_back("dt", environment.title);
    request_->send(std::move(parameters));
}

// True means the hit was handed to the request, not that it arrived. A missing label leaves "el"
// out, while an empty one is sent as empty; "ev" is always present, "0" by default.
bool WebTracker::trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, double value) {
    if (category.empty() || action.empty()) return false;
    auto parameters = common("event");
    parameters.emplace_back("ec", category);
    parameters.emplace_back("ea", action);
    if (label) parameters.emplace_back("el", *label);
    parameters.emplace_back("ev", numberText(value));
    request_->send(std::move(parameters));
    return true;
}

std::unique_ptr<WebTracker::EventTracker> WebTracker::createEventTracker(const std::string& category) {
    return std::make_unique<EventTracker>(*this, category);
}

// Finds the order or appends a blank one, so items and totals may come in either order and orders
// keep the sequence in which they were first named. The reference is good only until the next
// order is appended, which may move the vector's elements.
WebTracker::Transaction& WebTracker::transaction(const std::string& orderId) {
    const auto found = std::find_if(transactions_.begin(), transactions_.end(),
                                    [&](const Transaction& t) { return t.orderId == orderId; });
    if (found != transactions_.end()) return *found;
    transactions_.push_back(Transaction{});
    transactions_.back().orderId = orderId;
    return transactions_.back();
}

void WebTracker::addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                         const std::string& category, double price, int quantity) {
    if (orderId.empty()) return;
    transaction(orderId).items.push_back({sku, name, category, price, quantity});
}

void WebTracker::addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax,
                          double shipping, const std::string& city, const std::string& state,
                          const std::string& country) {
    if (orderId.empty()) return;
    // Overwrites the order's earlier totals and address but leaves its items alone, so a second
    // call for the same id corrects the first.
    auto& t = transaction(orderId);
    t.affiliation = affiliation;
    t.total = total;
    t.tax = tax;
    t.shipping = shipping;
    t.city = city;
    t.state = state;
    t.country = country;
}

void WebTracker::trackTrans() {
    // The list is emptied before anything is sent, because a sink may answer at once and a handler
    // may then add orders; those wait for the next call. clear() gives the moved-from vector a
    // known state.
    const auto pending = std::move(transactions_);
    transactions_.clear();
    for (const auto& t : pending) {
        auto parameters = common("transaction");
        parameters.insert(parameters.end(), {{"ti", t.orderId},
                                             {"ta", t.affiliation},
                                             {"tr", numberText(t.total)},
                                             {"tt", numberText(t.tax)},
                                             {"ts", numberText(t.shipping)},
                                             {"tci", t.city},
                                             {"tst", t.state},
                                             {"tco", t.country}});
        request_->send(std::move(parameters));
        // Each item is a hit of its own, tied to its order by "ti": an order with two items makes
        // three hits and raises the hit counter by three.
        for (const auto& item : t.items) {
            auto itemParameters = common("item");
            itemParameters.insert(itemParameters.end(), {{"ti", t.orderId},
                                                         {"ic", item.sku},
                                                         {"in", item.name},
                                                         {"iv", item.category},
                                                         {"ip", numberText(item.price)},
                                                         {"iq", std::to_string(item.quantity)}});
            request_->send(std::move(itemParameters));
        }
    }
}

bool WebTracker::setCustomVar(int index, const std::string& name, const std::string& value, int scope) {
    // Index 1 maps to element 0 and 5 to element 4; 0, 6 or an empty name changes nothing. An
    // empty value is accepted, and a filled slot is replaced.
    if (index < 1 || index > static_cast<int>(config().customVariables.size()) || name.empty()) return false;
    config().customVariables[static_cast<std::size_t>(index - 1)] = TrackerConfig::CustomVariable{name, value, scope};
    return true;
}

void WebTracker::deleteCustomVar(int index) {
    if (index < 1 || index > static_cast<int>(config().customVariables.size())) return;
    config().customVariables[static_cast<std::size_t>(index - 1)].reset();
}

std::optional<std::string> WebTracker::getVisitorCustomVar(int index) const {
    const auto& variables = request_->config()->customVariables;
    if (index < 1 || index > static_cast<int>(variables.size())) return std::nullopt;
    const auto& variable = variables[static_cast<std::size_t>(index - 1)];
    // Only scope 1 is reported. A variable set with the default scope 3 gives none here, though
    // hits still carry it.
    if (!variable || variable->scope != 1) return std::nullopt;
    return variable->value;
}

std::string WebTracker::link(const std::string& url, bool useHash) const {
    if (!request_->config()->allowLinker) return url;
    // With "/shop" the parameter follows "?", with "/shop?a=1" it follows "&"; useHash puts it
    // after "#" whatever the URL holds.
    const char separator = useHash ? '#' : (url.find('?') == std::string::npos ? '?' : '&');
    return url + separator + "__utma=" + request_->buffer()->visitorId;
}

}  // namespace platform::ext::webtracker

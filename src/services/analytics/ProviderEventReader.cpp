#include "services/analytics/ProviderEventReader.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/common/Logger.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"

namespace services::analytics {
namespace {

const nlohmann::ordered_json kNull;

double textToNumber(const std::string& text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string trimmed = text.substr(begin, end - begin);
    if (trimmed.empty()) return 0;
    std::string_view body = trimmed;
    const bool negative = body.front() == '-';
    if (body.front() == '-' || body.front() == '+') body.remove_prefix(1);
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (body.empty()) return nan;
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        if (trimmed.front() == '-' || trimmed.front() == '+') return nan;
        char* stop = nullptr;
        const double value = static_cast<double>(std::strtoull(trimmed.c_str() + 2, &stop, 16));
        return *stop == '\0' ? value : nan;
    }
    // Only decimal digits, one point and an exponent: strtod alone would also take "nan", "inf" and hex.
    for (const char c : body) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return nan;
    }
    char* stop = nullptr;
    const double value = std::strtod(trimmed.c_str(), &stop);
    return stop == trimmed.c_str() + trimmed.size() ? value : nan;
}

}  // namespace

ProviderEventReader::ProviderEventReader(std::string name, std::string key,
                                         std::shared_ptr<const AnalyticConfiguration> configuration,
                                         std::int32_t AnalyticConfiguration::*threshold, Track track)
    : name_(std::move(name)),
      key_(std::move(key)),
      configuration_(std::move(configuration)),
      threshold_(threshold),
      track_(std::move(track)) {}

bool ProviderEventReader::has(const sdk::EventMessage& message, std::string_view key) {
    if (!message.payload.is_object()) return false;
    const auto found = message.payload.find(key);
    return found != message.payload.end() && !found->is_null();
}

double ProviderEventReader::toNumber(const nlohmann::ordered_json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return textToNumber(value.get<std::string>());
    return std::numeric_limits<double>::quiet_NaN();
}

std::optional<std::string> ProviderEventReader::toText(const nlohmann::ordered_json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

const nlohmann::ordered_json& ProviderEventReader::member(const nlohmann::ordered_json& object, std::string_view name) {
    if (!object.is_object()) return kNull;
    const auto found = object.find(name);
    return found == object.end() ? kNull : *found;
}

void ProviderEventReader::send(const sdk::EventMessage& eventMessage, const Callback& callback) const {
    if (!eventMessage.eventId || !eventMessage.eventName) {
        throw sdk::EventCorruptedException("EventMessage must be not empty.");
    }
    platform::trace::Trace::write("--- " + name_ + " send() " + *eventMessage.eventName + " ---");
    handle(eventMessage);
    if (callback) callback(std::string(sdk::IEventSender::COMPLETE));
}

void ProviderEventReader::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, const Callback& callback) const {
    if (eventMessageBatch.eventMessages.empty()) {
        throw sdk::EventCorruptedException("EventMessageBatch must be not empty.");
    }
    const auto& messages = eventMessageBatch.eventMessages;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        platform::trace::Trace::write("--- " + name_ + " sendBatch() " + it->eventName.value_or("(null)") + " ---");
        handle(*it);
    }
    if (callback) callback(std::string(sdk::IEventSender::COMPLETE));
}

bool ProviderEventReader::handle(const sdk::EventMessage& message) const {
    if (!has(message, key_)) return false;
    const auto& text = message.payload[key_];
    nlohmann::ordered_json event;
    if (text.is_string()) event = nlohmann::ordered_json::parse(text.get<std::string>(), nullptr, false);
    if (!event.is_object()) {
        core::common::Logger::log(name_ + ": the \"" + key_ + "\" of " + message.eventName.value_or("(null)") +
                                  " is no event text, skipped");
        return false;
    }
    const double importance = toNumber(member(event, "importance"));
    if (!(importance < (*configuration_).*threshold_)) return false;
    platform::trace::Trace::write("--- " + name_ + " tracks " + key_ + " ---");
    track_(event, message);
    return true;
}

}  // namespace services::analytics

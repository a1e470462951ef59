/*
 * Implements the event's keyed fields and its copying. Lookups scan the fields in order and
 * compare keys exactly; text() and number() build on find() and give none both for a missing key
 * and for a field of another kind.
 */
#include "services/gameservices/GameServiceEvent.hpp"

namespace services::gameservices {

GameServiceEventData& GameServiceEventData::set(std::string key, Field value) {
    // A known key keeps its place and takes the new value: setting "a", "b", then "a" again leaves
    // the order a, b. This also keeps keys unique.
    for (auto& [name, field] : fields_) {
        if (name == key) {
            field = std::move(value);
            return *this;
        }
    }
    fields_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const GameServiceEventData::Field* GameServiceEventData::find(std::string_view key) const {
    for (const auto& [name, field] : fields_)
        if (name == key) return &field;
    return nullptr;
}

std::optional<std::string> GameServiceEventData::text(std::string_view key) const {
    const Field* field = find(key);
    if (field == nullptr) return std::nullopt;
    if (const auto* held = std::get_if<std::string>(field)) return *held;
    return std::nullopt;
}

std::optional<double> GameServiceEventData::number(std::string_view key) const {
    const Field* field = find(key);
    if (field == nullptr) return std::nullopt;
    if (const auto* held = std::get_if<double>(field)) return *held;
    return std::nullopt;
}

GameServiceEvent::GameServiceEvent(std::string type, std::optional<GameServiceEventData> data, std::string message,
                                   bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data_(std::move(data)), message_(std::move(message)) {}

std::shared_ptr<platform::events::Event> GameServiceEvent::clone() const {
    // Builds a new event from the constructor's five values; any lists in the data are shared with
    // the original, not duplicated.
    return std::make_shared<GameServiceEvent>(type(), data_, message_, bubbles(), cancelable());
}

}  // namespace services::gameservices

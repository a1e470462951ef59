// The event-bus report that the current locale changed, with the record it is sent under.
#pragma once

#include <memory>
#include <string>

#include "platform/events/Event.hpp"

namespace core::localization {

/// The record of a change; the report goes out with it as its topic (the topic is the record's text form).
struct LanguageChange {
    std::string oldLanguage;
    std::string newLanguage;
    [[nodiscard]] std::string toString() const { return "[object Object]"; }
};

/// A runtime "change" event that also carries the record.
class LanguageChangeEvent : public platform::events::Event {
public:
    explicit LanguageChangeEvent(LanguageChange change)
        : Event(std::string(Event::CHANGE)), change(std::move(change)) {}
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override {
        return std::make_shared<LanguageChangeEvent>(change);
    }
    LanguageChange change;
};

}  // namespace core::localization

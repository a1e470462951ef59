// The texts the provider converters make from values: numbers, truth values, missing texts and dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services::analytics {

class EventTexts {
public:
    /// The shortest text that reads back as the same number ("3", "0.5", "1e+21", "NaN").
    [[nodiscard]] static std::string number(double value);
    /// head followed by tail.
    [[nodiscard]] static std::string join(std::string_view head, std::string_view tail) {
        std::string text(head);
        text += tail;
        return text;
    }
    [[nodiscard]] static std::string truth(bool value) { return value ? "true" : "false"; }
    /// The text, or "null" for none.
    [[nodiscard]] static std::string orNull(const std::optional<std::string>& text) { return text ? *text : "null"; }
    /// Local date only, "Tue Dec 29 2026"; "Invalid Date" for a moment out of range.
    [[nodiscard]] static std::string date(double epochMilliseconds);
    /// Local date and time with the zone, "Tue Dec 29 05:23:00 GMT+0100 2026"; "Invalid Date" out of range.
    [[nodiscard]] static std::string fullDate(double epochMilliseconds);
};

}  // namespace services::analytics

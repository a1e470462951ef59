// The data of the event an achievement handles, read field by field under the rule language's names.
#pragma once

#include <any>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/Event.hpp"

namespace puzzle::connected {

/// One field of the data: an int, a BigInt, a text, a Boolean, or absent (monostate). Texts and BigInts refer
/// into the data, so a field lives only as long as the data it was read from.
using AchievementField =
    std::variant<std::monostate, std::int32_t, const core::common::BigInt*, std::string_view, bool>;

/// A view of the data of one event, held in an std::any or lent by the event; empty for an event without data.
/// It does not own the data: it lives only while the event is handled.
class AchievementParams {
public:
    AchievementParams() = default;
    explicit AchievementParams(const std::any& data) : data_(&data) {}
    explicit AchievementParams(const platform::display::Event& event) : event_(&event) {}

    /// The field of that name of the game's achievement records; absent for a name the record has not, for
    /// other kinds of data and for no data.
    [[nodiscard]] AchievementField field(std::string_view name) const;
    /// The field names of the record held, in its order; none for other data.
    [[nodiscard]] std::vector<std::string_view> fieldNames() const;

private:
    template <class T>
    [[nodiscard]] const T* as() const {
        if (event_ != nullptr) return event_->dataAs<T>();
        return data_ != nullptr ? std::any_cast<T>(data_) : nullptr;
    }

    const std::any* data_ = nullptr;
    const platform::display::Event* event_ = nullptr;
};

}  // namespace puzzle::connected

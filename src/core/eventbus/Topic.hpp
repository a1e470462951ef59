// A topic of the event bus (none, a text, a number or an object with a text form), held as its key text.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/common/TextForm.hpp"

namespace core::eventbus {

/// Topics are compared by key: no topic and "" are one topic, and so are a number and its ECMAScript text
/// (5 and "5"). An object stands for the text of its toString(); a null pointer is no topic.
class Topic {
public:
    /// No topic.
    Topic() = default;
    Topic(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null topic is no topic
    Topic(std::string text);  // NOLINT(google-explicit-constructor)
    Topic(std::string_view text) : Topic(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    /// A null text is no topic.
    Topic(const char* text);  // NOLINT(google-explicit-constructor)

    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>)
        Topic(N number)  // NOLINT(google-explicit-constructor)
        : Topic(Number{static_cast<double>(number)}) {}

    template <std::same_as<bool> B>
    Topic(B value)  // NOLINT(google-explicit-constructor)
        : Topic(std::string(value ? "true" : "false")) {}

    template <common::HasToString T>
    Topic(const T& object)  // NOLINT(google-explicit-constructor)
        : Topic(std::string(object.toString())) {}

    template <common::HasToString T>
    Topic(const T* object)  // NOLINT(google-explicit-constructor)
        : Topic(object == nullptr ? Topic() : Topic(*object)) {}

    template <common::HasToString T>
    Topic(const std::shared_ptr<T>& object)  // NOLINT(google-explicit-constructor)
        : Topic(object.get()) {}

    /// The text by which topics are filed and compared; "" for no topic.
    [[nodiscard]] const std::string& key() const noexcept { return key_; }
    [[nodiscard]] bool isNone() const noexcept { return none_; }

    friend bool operator==(const Topic& a, const Topic& b) noexcept { return a.key_ == b.key_; }

private:
    struct Number {
        double value;
    };
    explicit Topic(Number number);

    std::string key_;
    bool none_ = true;
};

}  // namespace core::eventbus

// The error channel: throws in debug mode, else hands a stack text to the callback when one is set.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core::common {

/// The error ErrorLog::add throws in debug mode.
class ErrorLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ErrorLog {
public:
    static inline bool debugMode = false;
    static inline std::function<void(const std::string&)> callback;

    static constexpr std::string_view THIS_CLASS_HAS_ALREADY_BEEN_INITIALISED =
        "this class has already been initialised";
    static constexpr std::string_view THIS_CLASS_HAS_ALREADY_BEEN_CREATED = "this class has already been created";

    static void add(std::string_view msg);
    /// Back to the product's state (no debug mode, no callback); for tests.
    static void reset();
};

}  // namespace core::common

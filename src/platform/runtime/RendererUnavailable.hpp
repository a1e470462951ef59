// Thrown by a host when the back end it was told to use, or every back end, cannot start.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::runtime {

/// The message gives SDL's reason; forced() tells a back end that was asked for from one tried in turn.
class RendererUnavailable : public std::runtime_error {
public:
    RendererUnavailable(const std::string& message, bool forced) : std::runtime_error(message), forced_(forced) {}
    [[nodiscard]] bool forced() const { return forced_; }

private:
    bool forced_;
};

}  // namespace platform::runtime

// The offer-wall provider's settings: its SDK key and the options handed to it on start; a plain value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace services::analytics {

class TapjoyInfo {
public:
    /// `flags` is an object of options, handed on unread.
    explicit TapjoyInfo(std::string sdkKey, nlohmann::ordered_json flags = nlohmann::ordered_json::object())
        : sdkKey_(std::move(sdkKey)), flags_(std::move(flags)) {}
    [[nodiscard]] const std::string& sdkKey() const { return sdkKey_; }
    [[nodiscard]] const nlohmann::ordered_json& flags() const { return flags_; }

private:
    std::string sdkKey_;
    nlohmann::ordered_json flags_;
};

}  // namespace services::analytics

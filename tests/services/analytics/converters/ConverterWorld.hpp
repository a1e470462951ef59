// The three provider converters side by side, and what the tests read back from a payload.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/IAnalyticEventConverter.hpp"
#include "services/analytics/ga/GoogleAnalyticEventConverter.hpp"
#include "services/analytics/gamobile/GAMEventConverter.hpp"
#include "services/analytics/tapjoy/TapjoyEventConverter.hpp"

namespace converters_test {

using services::analytics::IAnalyticEventConverter;
using Payload = IAnalyticEventConverter::Payload;

struct Provider {
    std::string_view key;
    std::shared_ptr<IAnalyticEventConverter> converter;
};

/// Web, offer wall, mobile: the order the manager runs them in.
inline std::vector<Provider> makeProviders() {
    using namespace services::analytics;
    return {{"gaEvent", std::make_shared<ga::GoogleAnalyticEventConverter>()},
            {"tjEvent", std::make_shared<tapjoy::TapjoyEventConverter>()},
            {"gamEvent", std::make_shared<gamobile::GAMEventConverter>()}};
}

/// The record stored under key, parsed (unordered, so member order does not count); null when absent.
inline nlohmann::json record(const Payload& payload, std::string_view key) {
    if (!payload.is_object() || !payload.contains(key)) return nullptr;
    const auto& text = payload.at(key);
    if (!text.is_string()) return "not a text";
    return nlohmann::json::parse(text.get<std::string>());
}

/// Sets TZ for the test's life and puts the old one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace converters_test

// The addresses of the maker's analytics server, as the settings give them, and the one handed to the analytics
// module.
#pragma once

#include <string>

namespace product {

/// Plain values, owned by the configurator that reads the settings.
struct AnalyticsServerSettings {
    /// The plain and the secure base address ("" until set).
    std::string TelvoServerUrl;
    std::string SecureTelvoServerUrl;

    /// The secure address, or the plain one moved to https; never an http address. "" when neither is set.
    [[nodiscard]] std::string analyticsServerUrl() const;
};

}  // namespace product

// Reads the device's properties through the device-information extension and writes them to the debug output.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Subscription.hpp"

namespace platform::ext {
class DeviceInfoExtension;
}
namespace platform::runtime {
class Runtime;
}

namespace product {

/// Owns its reader until the report or destroy(). The runtime must outlive it.
class DeviceProperties {
public:
    static constexpr std::string_view ERROR_LINE =
        "DeviceProperties.handleDevicePropertiesParsed : Error loading device properties";

    /// Starts the reading (the extension's own debug output off); one line per property follows once it is done.
    explicit DeviceProperties(platform::runtime::Runtime& runtime);
    ~DeviceProperties();
    DeviceProperties(const DeviceProperties&) = delete;
    DeviceProperties& operator=(const DeviceProperties&) = delete;

    /// Stops listening to the extension and drops the reader.
    void destroy();
    /// Whether the last report named the operating system "Android".
    [[nodiscard]] static bool isAndroid() { return osName_ == "Android"; }

private:
    void handleDevicePropertiesParsed();

    std::unique_ptr<platform::ext::DeviceInfoExtension> reader_;
    platform::events::Subscription listener_;
    static inline std::string osName_;
};

}  // namespace product

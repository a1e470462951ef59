// The device-information extension: reads what the device tells about itself and reports once it has.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.hpp"
#include "platform/runtime/SystemServices.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::ext {

/// Raised when a property the system could not tell is read.
class DeviceInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads on a later loop turn (the system's files are read there, not inside the call that asks) and then sends
/// "devicePropertiesParsed". Fifteen properties: the twelve of ISystemServices::deviceProperties(), then the
/// renderer ("OpenGL ES version": the render surface's renderer, "none" without one), the screen density and the
/// memory ("VM heap size"). The runtime must outlive
/// the extension; a reading still pending when the extension goes is dropped.
class DeviceInfoExtension : public events::EventDispatcher {
public:
    static constexpr std::string_view PROPERTIES_PARSED = "devicePropertiesParsed";
    static constexpr std::size_t kPropertyCount = 15;

    explicit DeviceInfoExtension(runtime::Runtime& runtime);

    /// While on, the extension traces each property it reads ("DeviceInfo: label=value"). On at first.
    void setDebug(bool on) { debug_ = on; }
    /// Starts a reading; its report follows on a later turn.
    void parse();
    /// False until the report.
    [[nodiscard]] bool parsed() const { return parsed_; }

    [[nodiscard]] std::size_t count() const { return properties_.size(); }
    [[nodiscard]] const std::string& label(std::size_t index) const;
    /// The property's text; throws DeviceInfoError when the system could not tell it or there is no such index.
    [[nodiscard]] const std::string& value(std::size_t index) const;

private:
    void read();

    runtime::Runtime& runtime_;
    std::vector<runtime::DeviceProperty> properties_;
    bool debug_ = true;
    bool parsed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext

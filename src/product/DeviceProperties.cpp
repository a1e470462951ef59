/*
 * Waits for a single report from the reader, traces each property as "label - value" and keeps the
 * first value for isAndroid. The name is static, so it is shared by all instances and outlasts
 * them.
 */
#include "product/DeviceProperties.hpp"

#include "platform/ext/DeviceInfoExtension.hpp"
#include "platform/trace/Trace.hpp"

namespace product {

using platform::ext::DeviceInfoExtension;
using platform::trace::Trace;

DeviceProperties::DeviceProperties(platform::runtime::Runtime& runtime)
    : reader_(std::make_unique<DeviceInfoExtension>(runtime)) {
    // Subscribed before parse() so that an event sent during that call is heard.
    listener_ = reader_->subscribe(DeviceInfoExtension::PROPERTIES_PARSED,
                                   [this](platform::events::Event&) { handleDevicePropertiesParsed(); });
    reader_->setDebug(false);
    reader_->parse();
}

DeviceProperties::~DeviceProperties() {
    destroy();
}

void DeviceProperties::handleDevicePropertiesParsed() {
    listener_.reset();
    try {
        // Stored before the loop, so a failure at a later property does not lose the name.
        osName_ = reader_->value(0);
        for (std::size_t i = 0; i < DeviceInfoExtension::kPropertyCount; ++i)
            Trace::write(reader_->label(i) + " - " + reader_->value(i));
    } catch (const platform::ext::DeviceInfoError&) {
        Trace::write(std::string(ERROR_LINE));
    }
}

void DeviceProperties::destroy() {
    listener_.reset();
    reader_.reset();
}

}  // namespace product

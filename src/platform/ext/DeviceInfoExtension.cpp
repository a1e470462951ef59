/*
 * Gathers device facts in one deferred pass: parse() queues read(), which refills the property
 * list, appends three entries of its own and then dispatches the report. A fact that could not be
 * had stays in the list as an empty optional; value() throws for it, while label() still names it.
 */
#include "platform/ext/DeviceInfoExtension.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/native/RenderSurface.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext {

DeviceInfoExtension::DeviceInfoExtension(runtime::Runtime& runtime) : runtime_(runtime) {}

void DeviceInfoExtension::parse() {
    // alive_ goes with the extension, so a task still queued then finds the weak pointer expired
    // and skips read().
    std::weak_ptr<bool> alive = alive_;
    runtime_.tasks().post([this, alive] {
        if (!alive.expired()) read();
    });
}

void DeviceInfoExtension::read() {
    properties_ = runtime_.system().deviceProperties();
    std::optional<std::string> renderer = "none";  // no surface to draw on
    if (auto* surface = runtime_.stage().renderSurface(); surface != nullptr && surface->renderer() != nullptr) {
        SDL_RendererInfo info{};
        // A failed query gives an empty optional, which keeps it apart from "none", the text for a
        // missing surface or renderer.
        renderer = SDL_GetRendererInfo(surface->renderer(), &info) == 0 && info.name != nullptr
                       ? std::optional<std::string>(info.name)
                       : std::nullopt;
    }
    properties_.push_back({"OpenGL ES version", renderer});
    // Rounded to a whole number before it becomes text: 159.6 is listed as "160".
    properties_.push_back(
        {"Screen density", std::to_string(static_cast<int>(std::lround(runtime_.capabilities.screenDPI)))});
    const int ram = SDL_GetSystemRAM();
    properties_.push_back(
        {"VM heap size", ram > 0 ? std::optional<std::string>(std::to_string(ram) + " MB") : std::nullopt});
    if (debug_)
        for (const auto& property : properties_)
            trace::Trace::write("DeviceInfo: " + property.label + "=" + property.value.value_or("?"));
    // Set before the dispatch, so a listener of the report already sees parsed() as true and can
    // read the values.
    parsed_ = true;
    dispatchEventType(PROPERTIES_PARSED);
}

const std::string& DeviceInfoExtension::label(std::size_t index) const {
    if (index >= properties_.size()) throw DeviceInfoError("no device property " + std::to_string(index));
    return properties_[index].label;
}

const std::string& DeviceInfoExtension::value(std::size_t index) const {
    if (index >= properties_.size()) throw DeviceInfoError("no device property " + std::to_string(index));
    const auto& value = properties_[index].value;
    if (!value) throw DeviceInfoError("the device did not tell its " + properties_[index].label);
    return *value;
}

}  // namespace platform::ext

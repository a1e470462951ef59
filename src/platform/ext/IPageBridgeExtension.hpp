// The bridge to the web page that hosts the game: calls into the page's script and callbacks it may call. The
// page's calls arrive on the event loop; the extension holds the callbacks it is given until they are removed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ext {

class IPageBridgeExtension {
public:
    /// A page callback; the page may pass no value.
    using Callback = std::function<void(const std::optional<std::string>&)>;

    virtual ~IPageBridgeExtension() = default;

    /// Whether a hosting page is there to take calls.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    /// Calls the page function with one text argument; nothing happens without a page.
    virtual void call(std::string_view function, std::string_view argument) = 0;
    /// Lets the page call `callback` under `name`, replacing an earlier one of that name.
    virtual void addCallback(std::string_view name, Callback callback) = 0;
    virtual void removeCallback(std::string_view name) = 0;
};

}  // namespace platform::ext

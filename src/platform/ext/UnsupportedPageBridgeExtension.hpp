// The page bridge of a build that runs outside a web page (every desktop run): there is no page, calls go nowhere.
#pragma once

#include "platform/ext/IPageBridgeExtension.hpp"

namespace platform::ext {

/// Test fakes derive from it and override what they script.
class UnsupportedPageBridgeExtension : public IPageBridgeExtension {
public:
    [[nodiscard]] bool isAvailable() const override { return false; }
    void call(std::string_view, std::string_view) override {}
    void addCallback(std::string_view, Callback) override {}
    void removeCallback(std::string_view) override {}
};

}  // namespace platform::ext

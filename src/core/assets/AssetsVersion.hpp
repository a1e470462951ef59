// The assets version that versioned file requests carry ("?v=" query); one process-wide text.
#pragma once

#include <string>

namespace core::assets {
class AssetsModule;
}

namespace core::assets::assets_module_namespace {

/// "0.0" until the assets module sets it from its parameters; only the module writes it.
class AssetsVersion {
public:
    static constexpr const char* DEFAULT_VERSION = "0.0";

    [[nodiscard]] static const std::string& version() { return version_; }
    /// Back to "0.0" (tests).
    static void reset() { version_ = DEFAULT_VERSION; }

private:
    friend class core::assets::AssetsModule;
    static void set(std::string version) { version_ = std::move(version); }

    static inline std::string version_ = DEFAULT_VERSION;
};

}  // namespace core::assets::assets_module_namespace

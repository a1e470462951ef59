// The texture sub-folder index that replaces "{r}" in asset paths, and the texture scales.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::native {
class NativeStage;
}

namespace core::app {

class IScreenResolutionResolver {
public:
    static constexpr std::string_view kQualifiedName = "core.app::IScreenResolutionResolver";
    virtual ~IScreenResolutionResolver() = default;
    virtual void setStage(platform::native::NativeStage* stage) = 0;
    [[nodiscard]] virtual std::int32_t getAssetsSubFolderIndexForTextures() const = 0;
    [[nodiscard]] virtual double getTextureScaleX() const = 0;
    [[nodiscard]] virtual double getTextureScaleY() const = 0;
};

}  // namespace core::app

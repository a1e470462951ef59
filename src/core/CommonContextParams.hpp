// Keys of the shared module parameters that are common to several modules.
#pragma once

#include <string_view>

namespace core {

struct CommonContextParams {
    /// The runtime's native stage (a platform::native::NativeStage*), added by the start-up before
    /// initialisation. Not owning: the runtime owns the stage and outlives every module.
    static constexpr std::string_view PARAM_STAGE = "stage";
    /// The GPU display framework the textures are made with (a platform::display::DisplayFramework*), added by
    /// the start-up beside the stage; or, for tests, a std::shared_ptr<const
    /// core::assets::textureManager::ITextureContext>. Not owning: the view owns the framework.
    static constexpr std::string_view PARAM_DISPLAY_FRAMEWORK = "displayFramework";
    static constexpr std::string_view PARAM_BASE_URL = "baseurl";
    static constexpr std::string_view PARAM_SERVICE_PARAMS = "serviceparams";
};

}  // namespace core

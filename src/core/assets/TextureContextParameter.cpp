/*
 * Turns the value under one parameter key into a texture context by trying four pointer types in
 * turn. A ready context is handed on as it is; a framework pointer is wrapped in a new context on
 * each call.
 */
#include "core/assets/TextureContextParameter.hpp"

#include <string_view>

#include "core/CommonContextParams.hpp"
#include "platform/display/DisplayFramework.hpp"

namespace core::assets {

std::shared_ptr<const textureManager::ITextureContext> textureContextOf(const modules::Parameters* params) {
    const std::string_view key = CommonContextParams::PARAM_DISPLAY_FRAMEWORK;
    if (const auto* given = modules::parameterAs<std::shared_ptr<const textureManager::ITextureContext>>(params, key))
        return *given;
    if (const auto* given = modules::parameterAs<std::shared_ptr<textureManager::ITextureContext>>(params, key))
        return *given;
    // Stays null when neither pointer form is found, and the context is then built over no
    // framework.
    const platform::display::DisplayFramework* framework = nullptr;
    if (const auto* p = modules::parameterAs<platform::display::DisplayFramework*>(params, key)) framework = *p;
    if (const auto* p = modules::parameterAs<const platform::display::DisplayFramework*>(params, key)) framework = *p;
    return std::make_shared<const textureManager::FrameworkTextureContext>(framework);
}

}  // namespace core::assets

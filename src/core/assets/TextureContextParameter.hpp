// The texture context a module's parameters give under the display framework's key.
#pragma once

#include <memory>

#include "core/assets/textureManager/ITextureContext.hpp"
#include "core/modules/Parameters.hpp"

namespace core::assets {

/// A texture context given as such, or one over the given display framework (none given: no framework).
[[nodiscard]] std::shared_ptr<const textureManager::ITextureContext> textureContextOf(
    const modules::Parameters* params);

}  // namespace core::assets

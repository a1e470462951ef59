// The cross-promotion service, handed out by the service locator as the context serves it.
#pragma once

#include <string_view>

namespace core::crosspromo {

class ICrossPromotionManager {
public:
    static constexpr std::string_view kQualifiedName = "core.crosspromo::ICrossPromotionManager";
    virtual ~ICrossPromotionManager() = default;
};

}  // namespace core::crosspromo

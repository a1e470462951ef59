// The module that serves the skeletal-animation manager; it owns the manager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/animation/DragonBonesManager.hpp"
#include "core/modules/BaseModule.hpp"

namespace core::animation {

/// Takes the three asset managers from the context and the native stage from the "stage" parameter;
/// reports ready before initialize() returns.
class AnimationModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AnimationModule";
    static constexpr std::string_view INTERFACE_DRAGONE_BONES = IDragonBonesManager::kQualifiedName;

    AnimationModule();
    ~AnimationModule() override;

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr<IDragonBonesManager> for its one interface; "interface not registred" and empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override;

private:
    std::shared_ptr<DragonBonesManager> dragonBonesManager_;
};

}  // namespace core::animation

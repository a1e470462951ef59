/*
 * Describes the animation module, whose initialize() asks the context for the asset managers,
 * hence the dependency.
 */
#include "core/animation/AnimationModuleInfo.hpp"

namespace core::animation {

AnimationModuleInfo::AnimationModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
    version_ = VERSION;
    addDependency("AssetsModule");
}

}  // namespace core::animation

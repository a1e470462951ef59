// What the fixed-step frame loop drives: logic steps, a render per frame and the release at the end.
#pragma once

namespace core::app {

class IGameObject {
public:
    virtual ~IGameObject() = default;
    /// One logic step of `dT` milliseconds.
    virtual void updateLogic(double dT) = 0;
    /// Once per frame after the logic steps, with the interpolation phase.
    virtual void render(double phase) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::app

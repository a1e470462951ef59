// The base of the tutorial script's two widgets: the services they draw on and their tweens on the screens'
// engine, each holding the widget weakly, with the release of both.
#pragma once

#include "puzzle/widgets/AnimatedPart.hpp"

namespace puzzle::tutorial::fue {

/// Shares the services it takes from the locator at construction. After dispose() none of its tweens or their
/// completions runs.
class FueWidget : public widgets::AnimatedPart {
public:
    explicit FueWidget(const locator::CommonManagers& managers);
    ~FueWidget() override;

    /// Leaves its parent and is disposed.
    virtual void destroy();
    /// Stops every animation the widget started and every tween of the widget itself, then releases it.
    void dispose() override;
};

}  // namespace puzzle::tutorial::fue

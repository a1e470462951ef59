#include "core/panels/transition/BasePanelTransition.hpp"

namespace core::panels::transition {

void BasePanelTransition::onComplete() {
    if (!event_) return;
    // A fresh copy per dispatch: the held event may be sent again by a later start().
    events::PanelTransitionEvent copy(event_->type(), event_->name, event_->topic);
    dispatchEvent(copy);
}

}  // namespace core::panels::transition

#include "puzzle/screens/NullOutOfMovesPopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens {

NullOutOfMovesPopup::~NullOutOfMovesPopup() {
    cancel();
}

int NullOutOfMovesPopup::layer() const {
    return core::panels::panelManager::IPanelManager::POPUP;
}

void NullOutOfMovesPopup::open() {
    auto engine = context_ != nullptr ? context_->getRealization<platform::tween::TweenEngine>() : nullptr;
    if (!engine) return;
    std::weak_ptr<core::eventbus::IVelEventBus> bus = managers_.eventBus();
    std::weak_ptr<core::panels::panelManager::IPanelManager> panels = managers_.panelManager();
    engine->delayedCall(
        DECLINE_DELAY,
        [this, bus, panels] {
            declined_ = true;
            if (auto manager = panels.lock())
                manager->closeByName(std::string(constants::PanelNames::OUT_OF_MOVES_POPUP));
            if (auto events = bus.lock())
                events->dispatchDisplayEventWith(engine::panel::GamePanel::EXTRA_MOVES_DECLINED);
        },
        this);
}

void NullOutOfMovesPopup::cancel() {
    if (context_ == nullptr) return;
    if (auto engine = context_->getRealization<platform::tween::TweenEngine>()) engine->killDelayedCallsTo(this);
}

void NullOutOfMovesPopup::dispose() {
    cancel();
    Panel::dispose();
}

}  // namespace puzzle::screens

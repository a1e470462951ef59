/*
 * Adds menu buttons to the full-screen widget. The override of init lets the base build the
 * layout, then matches the buttons listed in the opening data to layout controls by name and
 * remembers each wired one by address. A press finds its record through that address, reports it
 * on the panel, and then opens the record's page.
 */
#include "services/crosspromo/panel/FullScreenWithMenuWidgetPanel.hpp"

#include "core/ui/guiSystem/UIButton.hpp"
#include "services/crosspromo/panel/CrossPromoWidgetEvent.hpp"
#include "services/crosspromo/panel/PopupWithMenuWidgetParams.hpp"

namespace services::crosspromo::panel {

namespace {

// An any_cast matches the stored type exactly, so each pointer type is tried in turn; the result
// is borrowed from the data.
const FullScreenWithMenuWidgetParams* menuParamsOf(const std::any& data) {
    if (const auto* p = std::any_cast<std::shared_ptr<FullScreenWithMenuWidgetParams>>(&data)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<PopupWithMenuWidgetParams>>(&data)) return p->get();
    if (const auto* p = std::any_cast<std::shared_ptr<FullScreenWidgetPanelParams>>(&data))
        return dynamic_cast<const FullScreenWithMenuWidgetParams*>(p->get());
    return nullptr;
}

}  // namespace

void FullScreenWithMenuWidgetPanel::init() {
    FullscreenWidgetPanel::init();
    const auto* params = menuParamsOf(data());
    if (params == nullptr || !params->menuButtons()) return;
    _menuButtons = *params->menuButtons();
    for (const manifest::WidgetButtonInfo& info : _menuButtons) {
        const auto found = guiButtonsTree->find(info.buttonName());
        if (found == guiButtonsTree->end()) continue;
        auto* button = dynamic_cast<core::ui::guiSystem::UIButton*>(found->second.get());
        // The first record naming a button wins; wiring it twice would report one press twice.
        if (button == nullptr || _menuButtonsLandingPages.contains(button)) continue;
        buttonListeners_.push_back(button->subscribe(
            platform::display::Event::TRIGGERED, [this](platform::display::Event& e) { handleMenuButtonClick(e); },
            this));
        _menuButtonsLandingPages.emplace(button, info);
    }
}

void FullScreenWithMenuWidgetPanel::handleMenuButtonClick(platform::display::Event& event) {
    const auto found = _menuButtonsLandingPages.find(
        static_cast<const void*>(dynamic_cast<const core::ui::guiSystem::UIButton*>(event.currentTarget())));
    if (found == _menuButtonsLandingPages.end()) return;
    // The record and the stage are taken before dispatching, because a listener may dispose this
    // panel during the report.
    const manifest::WidgetButtonInfo info = found->second;
    auto* stage = nativeStage();
    CrossPromoWidgetEvent report(CrossPromoWidgetEvent::TYPE_WIDGET_MENU_BUTTON_PRESSED, false, info);
    dispatchEvent(report);
    openLandingPage(info.landingUrl(), stage);
}

}  // namespace services::crosspromo::panel

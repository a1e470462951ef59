#include "puzzle/widgets/Narrator.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::widgets {

Narrator::WidthFit Narrator::fitWidth(const Measure& /*measure*/) {
    return {};
}
std::size_t Narrator::pickBubble(std::span<const platform::geom::Point>, double, double) {
    return 0;
}

Narrator::Narrator(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      managers_(&managers) {
    visible = false;
    touchable = false;
}

Narrator::~Narrator() = default;

void Narrator::initialize() {}
void Narrator::showSpeechAt(double, double, std::string_view, double, double, double, double, bool) {}
void Narrator::hideBody() {}
void Narrator::hideSpeechText() {}
void Narrator::hideInstructionsText() {}
void Narrator::disappear() {}
void Narrator::destroy() {
    destroyed_ = true;
}
std::vector<platform::geom::Point> Narrator::naturalSizes() const {
    return {};
}

}  // namespace puzzle::widgets

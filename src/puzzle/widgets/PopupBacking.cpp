#include "puzzle/widgets/PopupBacking.hpp"

#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::widgets {

PopupBacking::PopupBacking(const locator::CommonManagers& /*managers*/) {
    visible = false;
}
PopupBacking::~PopupBacking() = default;

void PopupBacking::initialize(std::string_view /*libraryID*/, std::string_view /*movieID*/) {}
void PopupBacking::addHeader(std::string_view /*libraryID*/, std::string_view /*movieID*/, double /*yOffset*/) {}
void PopupBacking::appear() {
    visible = true;
}
void PopupBacking::disappear() {}
void PopupBacking::hide() {
    visible = false;
}
void PopupBacking::destroy() {}
void PopupBacking::dispose() {
    PopupBackingBase::dispose();
}
bool PopupBacking::isHidePending() const {
    return false;
}
void PopupBacking::playAll(std::string_view /*animation*/) {}
void PopupBacking::releaseCopies() {}

}  // namespace puzzle::widgets

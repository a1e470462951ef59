#include "puzzle/screens/friends/rows/LeaderboardItemRenderer.hpp"

#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"
#include "puzzle/screens/friends/rows/RemoteImageContainer.hpp"

namespace puzzle::screens::friends::rows {

LeaderboardItemRenderer::LeaderboardItemRenderer(core::IApplicationContext* context,
                                                 const locator::CommonManagers& managers)
    : VelBaseRenderer(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {}

LeaderboardItemRenderer::~LeaderboardItemRenderer() = default;

core::ui::tileList::VelTileList::RendererFactory LeaderboardItemRenderer::factory(
    const locator::CommonManagers& managers) {
    return [&managers](core::IApplicationContext* context) -> std::shared_ptr<core::ui::tileList::IVelTileListRenderer> {
        return std::make_shared<LeaderboardItemRenderer>(context, managers);
    };
}

void LeaderboardItemRenderer::setData(std::any item) { VelBaseRenderer::setData(std::move(item)); }
void LeaderboardItemRenderer::reset() { VelBaseRenderer::reset(); }
void LeaderboardItemRenderer::destroy() {
    destroyed_ = true;
    VelBaseRenderer::destroy();
}
void LeaderboardItemRenderer::dispose() {
    destroy();
    VelBaseRenderer::dispose();
}
void LeaderboardItemRenderer::makeParts() {}
void LeaderboardItemRenderer::fill(const LeaderboardItemRendererData& /*row*/) {}
void LeaderboardItemRenderer::cancelSchedule() {}

}  // namespace puzzle::screens::friends::rows

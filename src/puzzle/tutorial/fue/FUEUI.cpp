#include "puzzle/tutorial/fue/FUEUI.hpp"

#include "puzzle/tutorial/fue/CalloutArrow.hpp"
#include "puzzle/tutorial/fue/FUESweetMove.hpp"

namespace puzzle::tutorial::fue {

FUEUI::FUEUI(const locator::CommonManagers& /*managers*/) {
    visible = false;
}

FUEUI::~FUEUI() = default;

void FUEUI::initialize(engine::panel::GamePanel& /*panel*/, engine::panel::IPlayBoard& /*board*/) {}
void FUEUI::onStartNewGame() {}
void FUEUI::update(double /*elapsedSeconds*/) {}
bool FUEUI::isGameplayAllowed() const {
    return true;
}
void FUEUI::onInputDown(double /*x*/, double /*y*/) {}
void FUEUI::onInputUp(double /*x*/, double /*y*/) {}
void FUEUI::onMergingSequenceFinish() {}
void FUEUI::onUndoLastMove() {}
void FUEUI::onMamaMatch() {}
void FUEUI::onSetTileDragging() {}
void FUEUI::destroy() {}
void FUEUI::onReleaseTileDragging() {}
void FUEUI::onReleaseForcedTileDraggingInCorrectPlace() {}
void FUEUI::onForcedTileMoved(bool /*isForcedTileInRightSpot*/) {}
void FUEUI::redrawForcedTileDragPath() {}
void FUEUI::removeForcedTileDragPath() {}
const engine::board::SweetMove* FUEUI::currentSweetMove() const {
    return nullptr;
}
int FUEUI::currentFUESection() const {
    return 0;
}
void FUEUI::showCalloutArrowAtTile(const engine::pieces::Tile* /*tile*/) {}
void FUEUI::offsetCalloutArrow(int /*xOffset*/, int /*yOffset*/, double /*rotation*/) {}
void FUEUI::showGameScrim(double /*scrimAlpha*/) {}
void FUEUI::hideGameScrim() {}
const FUESweetMove* FUEUI::currentFUESweetMove() const {
    return nullptr;
}
std::int32_t FUEUI::currentFUEStep() const {
    return 0;
}
const std::shared_ptr<CalloutArrow>& FUEUI::calloutArrow() const {
    static const std::shared_ptr<CalloutArrow> kNone;
    return kNone;
}

}  // namespace puzzle::tutorial::fue

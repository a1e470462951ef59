// A headless world for the tutorial script's widgets: the game-data world over the shipped level file with the
// widgets' English texts, a parent to put them on and the screens' tween engine stepped in frames of 1/60 s.
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/data/DataManager.hpp"
#include "support/DataWorld.hpp"
#include "support/PanelWorld.hpp"

namespace fue_test {

class WidgetWorld {
public:
    WidgetWorld() : data(gamepanel_test::shippedLevelFile()) {
        data.texts->texts["level0fue_tilesMovedUI_remaining"] = "to push";
        data.texts->texts["level0fue_tilesMovedUI_release"] = "Now let go!";
        data.texts->texts["level0fue_miniMamaUI_giant"] = "Make giants";
        data.texts->texts["level0fue_miniMamaUI_remaining"] = "to go";
        data.start();
    }
    ~WidgetWorld() { data.tweens->killAll(); }
    WidgetWorld(const WidgetWorld&) = delete;
    WidgetWorld& operator=(const WidgetWorld&) = delete;

    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }

    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) data.tweens->advanceTime(kFrame);
    }

    puzzledata_test::DataWorld data;
    std::shared_ptr<platform::display::Sprite> parent = std::make_shared<platform::display::Sprite>();
};

}  // namespace fue_test

// The game object until the real one arrives: it pauses and resumes, and shows a small placard.
#pragma once

#include <memory>

#include "core/app/Application.hpp"
#include "core/app/ApplicationView.hpp"
#include "core/game/IGame.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TextField.hpp"

namespace app {

class StandInGame : public core::game::IGame {
public:
    void initialize() override {}
    /// Puts a gradient backdrop, three tiles and a title on the display root.
    void start() override {
        const auto& view = core::app::Application::view();
        if (!view || !view->displayView()) return;
        const auto& root = view->displayView();
        const double w = view->stageWidth();
        const double h = view->stageHeight();
        auto backdrop = std::make_shared<platform::display::Quad>(w, h, 0x1B2A4A);
        backdrop->setVertexColor(2, 0x3C1E5A);
        backdrop->setVertexColor(3, 0x3C1E5A);
        root->addChild(backdrop);
        constexpr std::uint32_t colors[3] = {0xE8A33C, 0x4CB5AE, 0xD9534F};
        for (int i = 0; i < 3; ++i) {
            auto tile = std::make_shared<platform::display::Quad>(96, 96, colors[i]);
            tile->pivotX = tile->pivotY = 48;
            tile->x = w / 2 + (i - 1) * 120;
            tile->y = h / 2;
            tile->rotation = 0.2 * (i - 1);
            root->addChild(tile);
        }
        auto* appView = dynamic_cast<core::app::ApplicationView*>(view.get());
        auto* framework = appView != nullptr ? appView->displayFramework() : nullptr;
        if (framework != nullptr && framework->context() != nullptr) {
            auto title = std::make_shared<platform::display::TextField>(
                w, 40, "SOLIVA", platform::display::BitmapFont::builtin(*framework->context()), 27);
            title->initialize();
            title->y = h / 2 - 140;
            root->addChild(title);
        }
    }
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void updateLogic(double /*dT*/) override {}
    void render(double /*phase*/) override {}
    void destroy() override {}

private:
    bool paused_ = false;
};

}  // namespace app

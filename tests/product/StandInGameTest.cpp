// The stand-in game objects: they take the context, the display root and the services the real ones hand on.
#include <gtest/gtest.h>

#include <memory>

#include "app/StandInAndroidGame.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/ads/AdsModuleHeyzap.hpp"
#include "core/analytic/AnalyticModule.hpp"
#include "core/gameservice/GameServicesModule.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

TEST(StandInGame, TakesItsParametersAndTheContextsServices) {
    // Declared first so that it is destroyed last: the context is given a plain pointer to its
    // clock, and the module parameters one to its stage.
    platform::runtime::Runtime runtime;
    auto context = std::make_shared<core::ApplicationContext>(&runtime.clock());
    context->addModule(std::make_shared<core::ads::AdsModuleHeyzap>());
    context->addModule(std::make_shared<core::analytic::AnalyticModule>());
    context->addModule(std::make_shared<core::gameservice::GameServicesModule>());
    auto moduleParams = std::make_shared<core::modules::Parameters>();
    (*moduleParams)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
    context->initialize(moduleParams);

    auto root = std::make_shared<platform::display::Sprite>();
    auto params = std::make_shared<core::modules::Parameters>();
    (*params)["game.parameter.appContext"] = std::shared_ptr<core::IApplicationContext>(context);
    (*params)["game.parameter.displayRoot"] = root;
    app::StandInAndroidGame game(params);
    EXPECT_EQ(game.context(), context);
    EXPECT_EQ(game.displayRoot(), root);
    EXPECT_EQ(game.adProvider(), context->getRealization<core::ads::IHeyzapProvider>());
    EXPECT_EQ(game.analyticsManager(), context->getRealization<core::analytic::IAnalyticManager>());
    EXPECT_EQ(game.gameServices(), context->getRealization<core::gameservice::IGameServicesProvider>());
    // Two null pointers would also pass as equal above, so this makes sure a real provider was
    // found.
    EXPECT_NE(game.adProvider(), nullptr);

    game.start();
    EXPECT_EQ(root->numChildren(), 0u) << "the stage stays empty";
    game.pause();
    EXPECT_TRUE(game.isPaused());
    game.resume();
    EXPECT_FALSE(game.isPaused());
    // The game is destroyed before the context, whose services it uses.
    game.destroy();
    EXPECT_EQ(game.context(), nullptr);
    EXPECT_EQ(game.adProvider(), nullptr);
    context->destroy();

    // Without parameters it still runs, holding nothing.
    app::StandInGame bare(nullptr);
    bare.pause();
    EXPECT_TRUE(bare.isPaused());
    EXPECT_EQ(bare.context(), nullptr);
}

}  // namespace

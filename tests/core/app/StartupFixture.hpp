// A runtime without a window, a starter with a scriptable configurator and a recording game.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/Application.hpp"
#include "core/app/ApplicationConfigurator.hpp"
#include "core/app/ApplicationStarter.hpp"
#include "core/app/ApplicationView.hpp"
#include "core/app/IGame.hpp"
#include "core/app/preloader/ApplicationPreloaderView.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace testing_app {

struct RecordingGame : core::app::IGame {
    bool paused = false;
    int starts = 0;
    int pauses = 0;
    int resumes = 0;
    std::vector<double> steps;
    std::vector<double> phases;
    core::modules::ParametersPtr params;
    /// When set, start() throws it.
    std::string startError;

    void initialize() override {}
    void start() override {
        ++starts;
        if (!startError.empty()) throw std::runtime_error(startError);
    }
    void pause() override {
        ++pauses;
        paused = true;
    }
    void resume() override {
        ++resumes;
        paused = false;
    }
    [[nodiscard]] bool isPaused() const override { return paused; }
    void updateLogic(double dT) override { steps.push_back(dT); }
    void render(double phase) override { phases.push_back(phase); }
    void destroy() override {}
    void clearCalls() {
        steps.clear();
        phases.clear();
    }
};

/// What the start's own steps do, for the tests of a start that cannot go on.
struct StartScript {
    /// The preloader has a loading screen (without pictures).
    bool loadingView = false;
    /// Runs in the preloader's task before "complete"; what it throws stops "complete".
    std::function<void()> duringPreload;
    /// When set, createGame throws it.
    std::string createError;
};

/// A preloader with nothing to load: "complete" on the next loop turn.
struct ImmediatePreloader : core::app::preloader::IApplicationPreloadManager {
    ImmediatePreloader(platform::runtime::Runtime& runtime, const StartScript& script)
        : runtime_(runtime), script_(script) {}
    ~ImmediatePreloader() override { *alive_ = false; }
    void initialize() override {
        runtime_.tasks().post([this, alive = alive_] {
            if (!*alive) return;
            if (script_.duringPreload) script_.duringPreload();
            dispatchEventType(platform::events::Event::COMPLETE);
        });
    }
    [[nodiscard]] std::shared_ptr<core::app::preloader::ApplicationPreloaderView> getView() const override {
        if (script_.loadingView && !view_)
            view_ = std::make_shared<core::app::preloader::ApplicationPreloaderView>(480, 762, LoadingScreenPictures{},
                                                                                     runtime_);
        return view_;
    }
    void destroy() override { ++destroys; }
    int destroys = 0;

private:
    using LoadingScreenPictures = core::app::preloader::LoadingScreenPictures;
    platform::runtime::Runtime& runtime_;
    const StartScript& script_;
    mutable std::shared_ptr<core::app::preloader::ApplicationPreloaderView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct TestConfigurator : core::app::ApplicationConfigurator {
    std::optional<core::app::params::ApplicationMainLoopParameters> loop;
    std::shared_ptr<RecordingGame> game = std::make_shared<RecordingGame>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels =
        std::make_shared<core::panels::panelManager::PanelManager>();
    StartScript script;
    std::shared_ptr<ImmediatePreloader> preloader;
    int gamesCreated = 0;

    explicit TestConfigurator(std::optional<core::app::params::ApplicationMainLoopParameters> loopParams = {})
        : loop(loopParams) {}

    void initialize() override {
        ApplicationConfigurator::initialize();
        if (loop) loopParameters_ = *loop;
        addRealizationFor<core::panels::panelManager::IPanelManager>(panels);
    }
    std::shared_ptr<core::app::preloader::IApplicationPreloadManager> getPreloadManager(
        const std::shared_ptr<core::IApplicationContext>& context) override {
        preloader = std::make_shared<ImmediatePreloader>(runtime(context.get()), script);
        return preloader;
    }
    std::shared_ptr<core::app::IGame> createGame(const core::modules::ParametersPtr& params) override {
        if (!script.createError.empty()) throw std::runtime_error(script.createError);
        ++gamesCreated;
        game->params = params;
        return game;
    }
};

struct TestStarter : core::app::ApplicationStarter {
    std::shared_ptr<TestConfigurator> configurator;
    std::shared_ptr<core::app::ApplicationView> madeView;

    explicit TestStarter(std::shared_ptr<TestConfigurator> c) : configurator(std::move(c)) {}

    std::shared_ptr<core::app::IApplicationConfigurator> createApplicationConfigurator() override {
        return configurator;
    }
    std::shared_ptr<core::app::IApplicationView> createApplicationView(int w, int h) override {
        madeView = std::make_shared<core::app::ApplicationView>(w, h);
        return madeView;
    }
};

class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        auto clock = std::make_unique<platform::time::ManualClock>(1000.0);
        clock_ = clock.get();
        platform::runtime::Runtime::Services services;
        services.clock = std::move(clock);
        runtime_ = std::make_unique<platform::runtime::Runtime>(std::move(services));
    }
    ~StartupFixture() override {
        if (configurator_) configurator_->game->params.reset();  // it holds the context, which holds us
        if (starter_) runtime_->stage().removeChild(starter_.get());
        starter_.reset();
        core::app::Application::resetClassState();
        core::common::ErrorLog::reset();
    }

    /// Adds a starter over a stage of that size and runs frames until the game exists.
    void start(int width = 480, int height = 762,
               std::optional<core::app::params::ApplicationMainLoopParameters> loop = {}) {
        begin(width, height, loop);
        for (int i = 0; i < 20 && configurator_->gamesCreated == 0; ++i) frame(1);
        ASSERT_EQ(configurator_->gamesCreated, 1);
        pinStart();
        game().clearCalls();
    }

    /// Adds a starter with a configurator that follows `script` over a stage of that size; no frame runs yet.
    void begin(int width = 480, int height = 762,
               std::optional<core::app::params::ApplicationMainLoopParameters> loop = {}, StartScript script = {}) {
        runtime_->stage().setSize(width, height);
        configurator_ = core::app::ApplicationConfigurator::create<TestConfigurator>(loop);
        configurator_->script = std::move(script);
        starter_ = std::make_shared<TestStarter>(configurator_);
        runtime_->stage().addChild(starter_);
    }

    /// Moves the clock and sends one frame.
    void frame(double ms) {
        clock_->advance(ms);
        runtime_->pumpFrame();
    }
    /// Sets the clock to `startTime + offset` and sends one frame.
    void frameAt(double offset) {
        clock_->set(gameStart() + offset);
        runtime_->pumpFrame();
    }
    /// The time at which startGame ran (the first tick is one step later).
    [[nodiscard]] double gameStart() const { return startTime_.value_or(starter_->application()->nextTickTime() - 33); }
    void pinStart() { startTime_ = gameStart(); }

    RecordingGame& game() { return *configurator_->game; }

    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::shared_ptr<TestConfigurator> configurator_;
    std::shared_ptr<TestStarter> starter_;
    std::optional<double> startTime_;
};

}  // namespace testing_app

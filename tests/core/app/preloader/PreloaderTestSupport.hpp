// A context with the assets and sound modules over a temporary asset root, a preloader made on it, and the
// progress values and debug lines it gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/app/preloader/ApplicationPreloadManager.hpp"
#include "core/app/preloader/BaseApplicationPreloaderAction.hpp"
#include "core/app/preloader/SoundManagerInitializationAction.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/sounds/SoundModule.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/trace/Trace.hpp"
#include "support/SoundTestSupport.hpp"

namespace preloader_test {

using core::app::preloader::ApplicationPreloadManager;
using core::app::preloader::PreloaderActions;

/// An action that reports on a later turn: completed, or failed.
class ScriptedAction : public core::app::preloader::BaseApplicationPreloaderAction {
public:
    // The runtime is held by reference and has to outlive the action.
    ScriptedAction(std::string id, double weight, platform::runtime::Runtime& runtime, bool fails = false)
        : BaseApplicationPreloaderAction(std::move(id), weight), runtime_(runtime), fails_(fails) {}
    void execute(core::IApplicationContext& /*context*/) override {
        ++runs;
        // Posting puts the result after execute() has returned, as with an action that does real
        // loading. The task captures `this`, so the action must still exist when the task runs.
        runtime_.tasks().post([this] { fails_ ? handleExecutionFailed() : handleExecutionCompleted(); });
    }
    int runs = 0;

private:
    platform::runtime::Runtime& runtime_;
    bool fails_;
};

/// HTTP whose requests wait until release(), then succeed with a short body.
class HoldingHttp final : public platform::net::IHttpTransport {
public:
    // The request is only stored; the completion is not called from inside send(). The id saved
    // with it is the one returned, as nextId_ is raised afterwards.
    RequestId send(platform::net::HttpRequest request, Completion completion) override {
        held_.push_back({nextId_, std::move(request.url), std::move(completion)});
        return nextId_++;
    }
    void cancel(RequestId id) override {
        // The stored completion is dropped without being called.
        std::erase_if(held_, [id](const Held& h) { return h.id == id; });
    }
    void pump() override {
        if (!releasing_) return;
        // The list is moved out before any completion runs, because a completion may send another
        // request. That one goes into held_ without disturbing the loop and waits for the next
        // pump. The clear() is there because a moved-from vector has no promised content.
        auto done = std::move(held_);
        held_.clear();
        for (auto& h : done) {
            platform::net::HttpResponse reply;
            reply.outcome = platform::net::HttpOutcome::Completed;
            reply.status = 200;
            reply.body = "slow";
            reply.url = h.url;
            h.completion(reply);
        }
    }
    [[nodiscard]] std::size_t activeCount() const override { return held_.size(); }
    // This sets a flag; the answers come with the next pump. The flag stays set, so requests sent
    // later are answered by the pump that follows them.
    void release() { releasing_ = true; }

private:
    struct Held {
        RequestId id;
        std::string url;
        Completion completion;
    };
    std::vector<Held> held_;
    RequestId nextId_ = 1;
    bool releasing_ = false;
};

/// The manifests list their entries as <asset .../> lines inside <assets>.
inline std::string manifest(const std::vector<std::string>& entries) {
    std::string out = "<?xml version=\"1.0\"?>\n<assets>\n";
    // The text goes in unescaped, between "<asset " and "/>". Callers have to supply well-formed
    // attributes, or broken ones on purpose.
    for (const auto& e : entries) out += "  <asset " + e + "/>\n";
    return out + "</assets>\n";
}

// The order of use is write(), make(), then run() or initialize() with frames(). Events fill
// `progress`, `completes` and `failures`, and trace_ collects the log lines. Time moves only
// through frames(), so a run depends on the number of frames and not on the machine's speed.
class PreloaderRig : public ::testing::Test {
protected:
    // ErrorLog is shared by the whole process, so it is reset on both sides of a test to keep one
    // test's state out of the next.
    PreloaderRig() { core::common::ErrorLog::reset(); }
    ~PreloaderRig() override {
        // The manager goes first because its pointer to context_ does not keep the context alive.
        // It is null if a test never called make().
        if (manager_) manager_->destroy();
        manager_.reset();
        context_.destroy();
        core::common::ErrorLog::reset();
    }

    void write(const std::string& path, std::string_view text) { tree_.write(path, text); }
    void write(const std::string& path, const sounds_test::Bytes& bytes) { tree_.write(path, bytes); }

    /// The assets and sound modules on the rig's runtime, then a preloader with the actions.
    void make(PreloaderActions actions) {
        (*params_)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime_->stage();
        // Modules have to be added before initialize(), which receives the parameters, and the
        // stage must be among those by then.
        context_.addModule(std::make_shared<core::assets::AssetsModule>());
        context_.addModule(std::make_shared<core::sounds::SoundModule>());
        context_.initialize(params_);
        runtime_->stage().setSize(480, 762);
        // context_ is a member of the rig, so the shared pointer gets a deleter that does nothing;
        // the default one would delete an object that was not made with new.
        manager_ = std::make_shared<ApplicationPreloadManager>(
            std::shared_ptr<core::IApplicationContext>(&context_, [](core::IApplicationContext*) {}),
            std::move(actions), *runtime_);
        // The listeners are added before the test starts the manager, so the opening report of 0
        // is recorded as well.
        manager_->addEventListener(platform::net::ProgressEvent::PROGRESS, [this](platform::events::Event& e) {
            // Despite its name, bytesLoaded holds the bar's share here, such as 0.95.
            progress.push_back(e.as<platform::net::ProgressEvent>()->bytesLoaded);
        });
        manager_->addEventListener(platform::events::Event::COMPLETE,
                                   [this](platform::events::Event&) { ++completes; });
        manager_->addEventListener(ApplicationPreloadManager::EVENT_FAILED,
                                   [this](platform::events::Event&) { ++failures; });
    }

    /// Runs 16 ms frames until `done` (at most `frames`).
    template <class Done>
    void frames(Done done, int frames = 300) {
        // `done` is asked before each frame, so a condition that already holds runs none. Reaching
        // the limit, 300 * 16 = 4800 ms by default, is not reported: the caller has to assert the
        // outcome.
        for (int i = 0; i < frames && !done(); ++i) {
            // The clock moves first, so that the frame already sees the new time.
            clock_->advance(16);
            runtime_->pumpFrame();
        }
    }
    /// Starts the preloader and runs frames until it completes or fails.
    void run() {
        manager_->initialize();
        // It stops at either outcome or at the frame limit, so tests check the counters to learn
        // which it was.
        frames([this] { return completes > 0 || failures > 0; });
    }

    /// The debug lines, without the per-frame progress line.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : trace_.lines())
            if (line.find("assetsProgress=") == std::string::npos) out.push_back(line);
        return out;
    }

    // This is static because it runs as a member initializer, while the rig is only partly built;
    // it works on its arguments alone. The raw pointers are taken before ownership moves into the
    // services, and are valid as long as the runtime is.
    static std::unique_ptr<platform::runtime::Runtime> makeRuntime(const assets_test::TempTree& tree,
                                                                   platform::time::ManualClock*& clock,
                                                                   HoldingHttp*& http) {
        platform::runtime::Runtime::Services services;
        auto c = std::make_unique<platform::time::ManualClock>(1000);
        clock = c.get();
        services.clock = std::move(c);
        auto h = std::make_unique<HoldingHttp>();
        http = h.get();
        services.http = std::move(h);
        services.files =
            std::make_unique<platform::files::RootedLocalFiles>(std::vector<std::filesystem::path>{tree.root()});
        return std::make_unique<platform::runtime::Runtime>(std::move(services));
    }

    // The order of declaration matters. tree_ must exist before makeRuntime() reads its root, and
    // clock_ and http_ must come before runtime_, or their nullptr initializers would run later
    // and wipe what makeRuntime() stored. context_ follows runtime_ because it takes its clock,
    // and so it is destroyed before it.
    assets_test::TempTree tree_;
    platform::time::ManualClock* clock_ = nullptr;
    HoldingHttp* http_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_ = makeRuntime(tree_, clock_, http_);
    core::ApplicationContext context_{&runtime_->clock()};
    core::modules::ParametersPtr params_ = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<ApplicationPreloadManager> manager_;
    platform::trace::TraceCapture trace_;
    std::vector<double> progress;
    int completes = 0;
    int failures = 0;
};

}  // namespace preloader_test

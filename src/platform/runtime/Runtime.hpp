// The runtime context: clock, native stage, timers, task queue, audio device, HTTP, local files, private files,
// shared objects, system services and the frame pipeline.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/IAudioDevice.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/DeviceCapabilities.hpp"
#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/SystemServices.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/store/SharedObject.hpp"
#include "platform/time/Clock.hpp"

namespace platform::ext {
class Extensions;
}

namespace platform::runtime {

/// Everything above the platform reaches the OS through one of these; a test builds one without a window.
/// The runtime owns its services; what it hands out by reference lives as long as it does.
class Runtime {
public:
    struct Services {
        std::unique_ptr<time::IClock> clock;
        std::unique_ptr<ISystemServices> system;
        std::unique_ptr<net::IHttpTransport> http;
        std::unique_ptr<files::ILocalFiles> files;
        /// The game's own files in the data folder.
        std::unique_ptr<files::IPrivateFiles> privateFiles;
        std::unique_ptr<store::ISharedObjectStore> sharedObjects;
        std::unique_ptr<IUniqueIdGenerator> ids;
        std::unique_ptr<IRandomSource> random;
        /// Given with the audio device when the device was made on it before the runtime (a device borrows
        /// its task queue).
        std::unique_ptr<events::TaskQueue> tasks;
        std::unique_ptr<audio::IAudioDevice> audio;
        /// The device extensions; none: every extension is its Unsupported form.
        std::shared_ptr<ext::Extensions> extensions;
    };

    /// Missing services get stand-ins: a manual clock, fake system services, no-network HTTP, local files
    /// without a root (every read refused), private files without a root (everything refused), an in-memory
    /// shared-object store, sequential ids, a random source with a fixed seed, a new task queue and a null audio
    /// device on the runtime's clock and task queue.
    /// The stage's "deactivate" pauses the audio device and "activate" resumes it. The frame pipeline's faults
    /// go to the stage as "uncaughtError".
    explicit Runtime(Services services = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] time::IClock& clock() const { return *clock_; }
    [[nodiscard]] native::NativeStage& stage() const { return *stage_; }
    [[nodiscard]] TimerScheduler& timers() const { return *timers_; }
    [[nodiscard]] events::TaskQueue& tasks() const { return *tasks_; }
    /// The output sounds play on; pumped once a frame.
    [[nodiscard]] audio::IAudioDevice& audio() const { return *audio_; }
    [[nodiscard]] net::IHttpTransport& http() const { return *http_; }
    /// Reads under the asset roots the host named.
    [[nodiscard]] files::ILocalFiles& files() const { return *files_; }
    /// The files in the data folder the host named.
    [[nodiscard]] files::IPrivateFiles& privateFiles() const { return *privateFiles_; }
    [[nodiscard]] store::ISharedObjectStore& sharedObjects() const { return *sharedObjects_; }
    [[nodiscard]] ISystemServices& system() const { return *system_; }
    [[nodiscard]] IUniqueIdGenerator& ids() const { return *ids_; }
    [[nodiscard]] IRandomSource& random() const { return *random_; }
    /// Where hosts and components add their frame steps.
    [[nodiscard]] FramePipeline& frames() const { return *frames_; }
    /// The device extensions, each made on first use (defined with the set, in platform/ext).
    [[nodiscard]] ext::Extensions& extensions();
    /// For holders that may outlive the runtime.
    [[nodiscard]] std::weak_ptr<FramePipeline> framesRef() const { return frames_; }

    /// Filled by the host (window or headless) before the application starts.
    DeviceCapabilities capabilities;

    /// Multitouch input mode: "touchPoint", "gesture" or "none".

    /// Native exit: the host loop ends after the current frame.
    void exit(int code = 0);
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }
    [[nodiscard]] int exitCode() const { return exitCode_; }

    /// One frame, the only place that orders its parts:
    ///  1. input: the host's input steps, then the input-processing steps (touches);
    ///  2. due timers, the audio device's pump (it posts the "soundComplete" of playbacks that ended), then
    ///     later-turn tasks, so that those completions are heard in this frame, in the order they ended;
    ///  3. HTTP replies, then pending store writes;
    ///  4. "enterFrame" to the native stage's listeners in subscription order, then the enterFrame steps
    ///     (the display tree's broadcast);
    ///  5. the animation steps (display juggler, tween engines);
    ///  6. the render steps, last.
    /// Errors that escape a part are traced, never thrown out, and sent on the stage as an "uncaughtError"
    /// (UncaughtErrorEvent); the frame goes on.
    void pumpFrame();
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }

private:
    std::unique_ptr<time::IClock> clock_;
    std::unique_ptr<ISystemServices> system_;
    std::unique_ptr<TimerScheduler> timers_;
    std::unique_ptr<events::TaskQueue> tasks_;
    // Declared after the clock and the task queue it borrows, so that it goes before them.
    std::unique_ptr<audio::IAudioDevice> audio_;
    std::unique_ptr<net::IHttpTransport> http_;
    std::unique_ptr<files::ILocalFiles> files_;
    std::unique_ptr<files::IPrivateFiles> privateFiles_;
    std::unique_ptr<store::ISharedObjectStore> sharedObjects_;
    std::unique_ptr<IUniqueIdGenerator> ids_;
    std::unique_ptr<IRandomSource> random_;
    std::shared_ptr<FramePipeline> frames_;
    std::shared_ptr<native::NativeStage> stage_;
    // Last: the extensions use the services above and go first.
    std::shared_ptr<ext::Extensions> extensions_;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    std::uint64_t frameCount_ = 0;
    double lastEnterFrameMs_;
};

}  // namespace platform::runtime

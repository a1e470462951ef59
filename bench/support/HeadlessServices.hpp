// The services every benchmark of the whole product starts from: a manual clock, the task queue, the null audio
// device slicing long sounds as headless runs do, and the build's asset root. The store, the system services, ids
// and random numbers are the caller's.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/NullAudioDevice.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace bench_support {

struct HeadlessServices {
    platform::runtime::Runtime::Services services;
    platform::time::ManualClock* clock = nullptr;  // owned by `services`
};

inline HeadlessServices headlessServices() {
    HeadlessServices out;
    auto clock = std::make_unique<platform::time::ManualClock>();
    out.clock = clock.get();
    out.services.clock = std::move(clock);
    auto tasks = std::make_unique<platform::events::TaskQueue>();
    auto audio = std::make_unique<platform::audio::NullAudioDevice>(*out.services.clock, *tasks);
    audio->setMp3Decode(platform::audio::Mp3Decode::Sliced);
    out.services.audio = std::move(audio);
    out.services.tasks = std::move(tasks);
    out.services.files = std::make_unique<platform::files::RootedLocalFiles>(
        std::vector<std::filesystem::path>{std::filesystem::path(SOLIVA_ASSET_ROOT)});
    return out;
}

}  // namespace bench_support

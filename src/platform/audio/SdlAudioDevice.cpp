/*
 * Opens SDL's output and joins three threads of work around one Mixer: SDL's callback mixes, the
 * feeder refills streams, and the caller's pump() decodes slices and delivers ended voices. open()
 * starts output only after the device object exists, and the destructor stops the feeder and then
 * the callback before the mixer is released.
 */
#include "platform/audio/SdlAudioDevice.hpp"

#include <SDL.h>

#include <system_error>

namespace platform::audio {

namespace {

void SDLCALL mixCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(user);
    // len is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    mixer->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(float)));
}

}  // namespace

SdlAudioDeviceResult SdlAudioDevice::open(events::TaskQueue& tasks, int sampleRate) {
    if (sampleRate != 44100 && sampleRate != 48000) {
        return {nullptr, "audio output runs at 44100 or 48000 Hz, not " + std::to_string(sampleRate)};
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {nullptr, std::string("cannot start SDL audio: ") + SDL_GetError()};
    auto mixer = std::make_shared<Mixer>(sampleRate);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = mixCallback;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts between this format and the hardware's.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        // The message is copied before the subsystem is shut down, since later SDL calls may
        // change it.
        std::string error = std::string("cannot open audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, std::move(error)};
    }
    std::unique_ptr<SdlAudioDevice> device;
    try {
        device = std::make_unique<SdlAudioDevice>(Passkey{}, tasks, id, std::move(mixer));
    } catch (const std::system_error& e) {
        // The constructor threw, so the destructor will not run and the device must be closed by
        // hand. It is still paused, as SDL opens it, so no callback is using the mixer.
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, std::string("cannot start the audio feeder: ") + e.what()};
    }
    SDL_PauseAudioDevice(id, 0);
    return {std::move(device), {}};
}

// feeder_ is the last member, so its thread starts once the mutex, the flag and the mixer it uses
// are built.
SdlAudioDevice::SdlAudioDevice(Passkey, events::TaskQueue& tasks, std::uint32_t id, std::shared_ptr<Mixer> mixer)
    : tasks_(tasks), id_(id), mixer_(std::move(mixer)), feeder_([this] { feed(); }) {}

SdlAudioDevice::~SdlAudioDevice() {
    {
        // Setting the flag under the mutex means the feeder cannot miss the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(feederMutex_);
        stopping_ = true;
    }
    feederWake_.notify_all();
    feeder_.join();
    // Waits for a running callback and stops it for good before the mixer can go.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::feed() {
    std::unique_lock lock(feederMutex_);
    while (!stopping_) {
        // The mutex guards only stopping_, so it is released during the refill.
        lock.unlock();
        mixer_->refillStreams();
        lock.lock();
        feederWake_.wait_for(lock, kFeedPeriod, [this] { return stopping_; });
    }
}

void SdlAudioDevice::pump() {
    mixer_->decodeSlices();
    mixer_->deliverEnded(tasks_);
}

void SdlAudioDevice::pause() {
    SDL_PauseAudioDevice(id_, 1);
    paused_ = true;
}

void SdlAudioDevice::resume() {
    SDL_PauseAudioDevice(id_, 0);
    paused_ = false;
}

}  // namespace platform::audio

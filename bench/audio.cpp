// The mixer's cost: 16 (and 32) voices of stereo sound mixed into callback-sized blocks for one second of
// 48000 Hz audio, as the SDL device's callback does. "rt_share" is the time taken per second of audio,
// i.e. the share of real time the audio thread spends mixing (target: under 0.02; printed with an SI
// prefix, so "208u" is 0.000208, 0.02 %).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/Mixer.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/time/Clock.hpp"

namespace {

using namespace platform::audio;

constexpr int kRate = 48000;
constexpr std::size_t kBlockFrames = 1024;

void mixVoices(benchmark::State& state) {
    const auto voices = static_cast<int>(state.range(0));
    platform::time::ManualClock clock;
    platform::events::TaskQueue tasks;
    NullAudioDevice device(clock, tasks, kRate);

    // Ten seconds of noise per sound, so that no voice ends during a run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    std::vector<float> samples(std::size_t{kRate} * 10 * 2);
    for (float& sample : samples) sample = noise(random);
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    const auto sound = Sound::fromPcm(device, bytes, samples.size() / 2, SampleFormat::Float32, 2, kRate).sound;

    std::vector<float> block(kBlockFrames * 2);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& channel : channels) channel->stop();
        channels.clear();
        for (int i = 0; i < voices; ++i) channels.push_back(sound->play(i * 100.0, {0.5, (i % 5) * 0.5 - 1.0}));
        state.ResumeTiming();
        for (std::size_t mixed = 0; mixed < kRate; mixed += kBlockFrames) {
            device.mixer()->mix(block.data(), std::min(kBlockFrames, kRate - mixed));
            benchmark::DoNotOptimize(block.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["rt_share"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(mixVoices)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The mixer's cost: 16 (and 32) voices of stereo sound mixed into callback-sized blocks for one second of
// 48000 Hz audio, as the SDL device's callback does. "rt_share" is the time taken per second of audio,
// i.e. the share of real time the audio thread spends mixing (target: under 0.02; printed with an SI
// prefix, so "208u" is 0.000208, 0.02 %). streamVoices: the same for streamed sounds at 44100 Hz, whose
// rings are topped up (converted to 48000 Hz) before each block, as the feeder does; its share is that of
// the feeder and the callback together.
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

void streamVoices(benchmark::State& state) {
    const auto voices = static_cast<int>(state.range(0));
    constexpr int kSourceRate = 44100;
    platform::time::ManualClock clock;
    platform::events::TaskQueue tasks;
    NullAudioDevice device(clock, tasks, kRate);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6000, 6000);
    std::vector<std::int16_t> samples(std::size_t{kSourceRate} * 10 * 2);
    for (std::int16_t& sample : samples) sample = static_cast<std::int16_t>(noise(random));
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(std::int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    const auto sound =
        Sound::fromPcm(device, bytes, samples.size() / 2, SampleFormat::Int16, 2, kSourceRate, Mp3Decode::Stream).sound;

    std::vector<float> block(kBlockFrames * 2);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& channel : channels) channel->stop();
        channels.clear();
        for (int i = 0; i < voices; ++i) channels.push_back(sound->play(i * 100.0, {0.5, 0}));
        // Each stream's first slice, as at the play.
        device.mixer()->refillStreams();
        state.ResumeTiming();
        for (std::size_t mixed = 0; mixed < kRate; mixed += kBlockFrames) {
            device.mixer()->refillStreams();
            device.mixer()->mix(block.data(), std::min(kBlockFrames, kRate - mixed));
            benchmark::DoNotOptimize(block.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["rt_share"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(streamVoices)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

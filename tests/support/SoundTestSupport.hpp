// Shared pieces of the sound tests: a runtime on the manual clock with its null audio device, WAV and PCM
// builders, a scripted random source, and a context holding the assets and sound modules.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "AssetsTestSupport.hpp"
#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/assets/AssetsModule.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/sounds/SoundClip.hpp"
#include "core/sounds/SoundManager.hpp"
#include "core/sounds/SoundManagerEvent.hpp"
#include "core/sounds/SoundModule.hpp"
#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/tween/EngineDriver.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace sounds_test {

using Bytes = std::vector<std::uint8_t>;

/// Uniform draws from a script, then 0.5 once it runs out; installed as the shared source while it lives.
class ScriptedRandom final : public platform::runtime::IRandomSource {
public:
    explicit ScriptedRandom(std::deque<double> draws = {}) : draws_(std::move(draws)) {
        core::common::util::SharedRandomSource::use(this);
    }
    ~ScriptedRandom() override { core::common::util::SharedRandomSource::use(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    double next() override {
        ++drawn;
        if (draws_.empty()) return 0.5;
        const double v = draws_.front();
        draws_.pop_front();
        return v;
    }
    void push(std::initializer_list<double> draws) { draws_.insert(draws_.end(), draws); }
    int drawn = 0;

private:
    std::deque<double> draws_;
};

inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void putTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

/// One chunk: its id, its size (the body's unless given) and its body, padded to an even length.
inline Bytes chunk(const char* id, const Bytes& body, std::int64_t declaredSize = -1, bool pad = true) {
    Bytes out;
    putTag(out, id);
    put32(out, static_cast<std::uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<std::int64_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) out.push_back(0);
    return out;
}

/// The 16 bytes of a plain format chunk.
inline Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes out;
    put16(out, tag);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * bits / 8);
    put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    put16(out, bits);
    return out;
}

/// The 40 bytes of an extensible format chunk whose sub-format has the code `subFormat`.
inline Bytes extensibleFmtBody(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                               std::uint16_t bits) {
    Bytes out = fmtBody(0xFFFE, channels, rate, bits);
    put16(out, 22);  // extension size
    put16(out, bits);
    put32(out, channels == 2 ? 3 : 4);  // speaker mask
    put16(out, subFormat);
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.insert(out.end(), std::begin(guidTail), std::end(guidTail));
    return out;
}

/// RIFF, size and WAVE, then the chunks.
inline Bytes riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    putTag(out, "RIFF");
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// A canonical 16-bit PCM WAV of `frames` frames of one value per channel.
inline Bytes wav16(std::uint32_t rate, std::uint16_t channels, std::size_t frames, std::int16_t value) {
    Bytes data;
    for (std::size_t i = 0; i < frames * channels; ++i) put16(data, static_cast<std::uint16_t>(value));
    return riff({chunk("fmt ", fmtBody(1, channels, rate, 16)), chunk("data", data)});
}

/// A float sound of constant channel values, `ms` long at 48000 Hz, on the device.
inline std::shared_ptr<platform::audio::Sound> constantSound(platform::audio::IAudioDevice& device, double ms,
                                                             const std::vector<float>& values) {
    const auto frames = static_cast<std::size_t>(ms * 48.0);
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) samples.insert(samples.end(), values.begin(), values.end());
    Bytes bytes(samples.size() * sizeof(float));
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return platform::audio::Sound::fromPcm(device, bytes, frames, platform::audio::SampleFormat::Float32,
                                           static_cast<int>(values.size()), 48000)
        .sound;
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes mp3Fixture(const std::string& name) {
    return readFile(std::string(SOLIVA_AUDIO_FIXTURES) + "/" + name);
}

/// A runtime on the manual clock over a temporary tree; frames of `stepMs` run its whole frame (audio pump,
/// tasks, tweens).
class Rig {
public:
    Rig() { core::common::ErrorLog::reset(); }
    ~Rig() { core::common::ErrorLog::reset(); }

    platform::audio::NullAudioDevice& device() {
        return dynamic_cast<platform::audio::NullAudioDevice&>(env.runtime->audio());
    }
    void frames(int count, double stepMs = 10) { env.pump(count, stepMs); }
    /// Frames until `done`, at most `maxFrames`; true when done.
    template <class Done>
    bool framesUntil(Done done, int maxFrames = 2000, double stepMs = 10) {
        return env.pumpUntil(done, maxFrames, stepMs);
    }
    [[nodiscard]] double now() const { return env.clock_->nowMs(); }

    assets_test::TestRuntime env;
};

/// A clip's world without a manager: the rig and a tween engine advanced in its frames.
class ClipRig : public Rig {
public:
    std::shared_ptr<core::sounds::SoundClip> clip(std::shared_ptr<platform::audio::Sound> sound,
                                                  std::shared_ptr<core::sounds::SoundClipParams> params) {
        return std::make_shared<core::sounds::SoundClip>(std::move(sound), std::move(params), nullptr, tweens);
    }

    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    platform::tween::EngineDriver driver{*env.runtime, *tweens};
};

/// The assets and sound modules in a context over the rig's runtime; the manager is not yet initialised.
class ManagerRig : public Rig {
public:
    ManagerRig() {
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &env.runtime->stage();
        context.addModule(std::make_shared<core::assets::AssetsModule>());
        context.addModule(std::make_shared<core::sounds::SoundModule>());
        context.initialize(params);
        manager = std::dynamic_pointer_cast<core::sounds::SoundManager>(
            context.getRealization<core::sounds::ISoundManager>());
    }
    ~ManagerRig() {
        if (manager) manager->destroy();
        context.destroy();
    }

    /// Parses the list and initialises the manager with it.
    void initialize(const std::string& list) {
        ASSERT_TRUE(doc.load_string(list.c_str(), pugi::parse_default | pugi::parse_trim_pcdata));
        manager->initialize(doc.document_element());
    }
    /// Initialises with the list and runs frames until "soundmanagerevent.initialized".
    void initializeAndLoad(const std::string& list) {
        bool done = false;
        const auto id = manager->addEventListener(core::sounds::SoundManagerEvent::INITIALIZED,
                                                  [&](platform::events::Event&) { done = true; });
        initialize(list);
        framesUntil([&] { return done; }, 200, 1);
        manager->removeEventListener(id);
    }
    std::shared_ptr<core::sounds::SoundClip> clip(const std::string& id) {
        return std::dynamic_pointer_cast<core::sounds::SoundClip>(manager->getSound(id));
    }

    core::ApplicationContext context{&env.runtime->clock()};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<core::sounds::SoundManager> manager;
    pugi::xml_document doc;
};

}  // namespace sounds_test

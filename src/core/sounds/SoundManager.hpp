// The sound manager: reads the sound list, loads and decodes its files in packs, registers one clip per id.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/SimpleMap.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/events/SubscriptionSet.hpp"

namespace platform::audio {
class IAudioDevice;
}
namespace platform::runtime {
class Runtime;
}
namespace platform::tween {
class EngineDriver;
class TweenEngine;
}  // namespace platform::tween
namespace core {
class IApplicationContext;
}
namespace core::assets::fileManager {
class IFileManager;
}

namespace core::sounds {

class Queue;
class SoundClip;

/// Decodes on the runtime's audio device (as the device's mp3Decode() says: long sounds stream) and runs the
/// fades and delays of its clips on a tween engine of its own, advanced in the runtime's animation phase. A file
/// over the platform's caps, or one that does not decode, is logged ("Sound Cannot decode sound ...") and
/// registers nothing; a stream that meets bad data while it plays is logged the same way once. The context
/// and the runtime must outlive it; made with std::make_shared (its clips hold it weakly).
///
/// Mended beside the loading rules of the sound list: a load whose batch fails still registers every sound
/// whose file did load (those that failed are logged), and an id waiting on a path that was decoded before is
/// registered at once from that sound.
class SoundManager : public ISoundManager, public std::enable_shared_from_this<SoundManager> {
public:
    static constexpr std::string_view NOT_INITIALIZED =
        "SoundManager isn't initialized. Please call initialize method.";

    SoundManager(IApplicationContext& context, platform::runtime::Runtime& runtime);
    ~SoundManager() override;

    void initialize(const pugi::xml_node& gameSounds = pugi::xml_node(), BatchPtr externalBatchLoader = nullptr,
                    std::shared_ptr<ISoundLibrary> internalLibrary = nullptr) override;
    [[nodiscard]] std::shared_ptr<ISoundClip> getSound(std::string_view name) override;
    void addSound(std::shared_ptr<platform::audio::Sound> sound, std::shared_ptr<SoundClipParams> params) override;
    void removeSound(std::string_view name) override;
    [[nodiscard]] std::int32_t getNumSounds(std::int32_t type = -1) const override;
    std::shared_ptr<ISoundClipChannel> playSound(std::string_view name, double pan = 0, double volume = -1,
                                                 std::int32_t numLoops = -2, double startPosition = 0,
                                                 Callback onComplete = {}, Callback onLoop = {}) override;
    void stopSound(std::string_view name) override;
    void pauseSound(std::string_view name) override;
    void resumeSound(std::string_view name) override;
    void stopAllSounds(std::int32_t type = -1) override;
    void pauseAllSounds(std::int32_t type = -1) override;
    void resumeAllSounds(std::int32_t type = -1) override;
    void toggleSoundType(std::int32_t type) override;
    void muteSoundType(std::int32_t type, bool muted) override;
    [[nodiscard]] bool isSoundTypeMuted(std::int32_t type) const override;
    void setSoundTypeVolume(std::int32_t type, double volume) override;
    [[nodiscard]] double getSoundTypeVolume(std::int32_t type) const override;
    void addSoundWithoutParams(std::shared_ptr<platform::audio::Sound> sound, std::string_view name,
                               double length = 0) override;
    void loadOtherSounds(BatchPtr externalBatchLoader = nullptr) override;
    void loadSoundsPack(std::int32_t packNumber, BatchPtr externalBatchLoader = nullptr) override;

    /// Removes every sound, drops every table and detaches from every batch.
    void destroy();
    /// The engine the clips' fades and delays run on.
    [[nodiscard]] const std::shared_ptr<platform::tween::TweenEngine>& tweens() const { return tweens_; }

private:
    using Paths = core::common::SimpleMap<std::string>;
    enum class Action { Add, Remove, Play, Stop, Pause, Resume };

    static void warn(Action action, std::string_view name, bool exists);
    void requireInitialized() const;
    [[nodiscard]] BatchPtr chooseBatch(const BatchPtr& external);
    /// Registers the id from the sound decoded before for the path, else lets it wait for that path.
    void waitForPath(const std::string& id, const std::string& path);
    /// Adds the file of the path to the batch unless the file manager has it; false when it had it.
    bool addFile(const BatchPtr& batch, const std::string& path);
    /// Listens for the batch's end once; `done(ok)` runs after the listeners are gone.
    void listenOnce(const BatchPtr& batch, std::function<void(bool ok)> done);
    /// Decodes and registers each id of the table whose file loaded; logs those whose file did not.
    void registerLoaded(const Paths& paths);
    void decodeAndRegister(const std::string& id, const std::string& path);
    void checkDuplicatePaths(const std::string& path, const std::shared_ptr<platform::audio::Sound>& sound,
                             double clipLength);
    void startDeferredLoad(const std::string& id, const std::string& path);
    /// A new group of listening_.
    [[nodiscard]] std::shared_ptr<platform::events::SubscriptionSet> startListening();
    /// Removes the group's listeners; false when they were removed before (heard already, or destroy()).
    bool stopListening(const std::weak_ptr<platform::events::SubscriptionSet>& group);
    [[nodiscard]] bool checkMaxPlaybacks(const std::string& requested, const std::shared_ptr<SoundClip>& clip);
    void file(const std::string& name, const std::shared_ptr<SoundClip>& clip);
    void sendInitialized();
    void forEachOfType(std::int32_t type, const std::function<void(SoundClip&)>& fn);
    /// Applies `apply` to the clip of that name, or to every variant of a multi-sound; warns for each one missing.
    void forEachClipNamed(std::string_view name, Action action, const std::function<void(SoundClip&)>& apply);
    [[nodiscard]] static bool validType(std::int32_t type) { return type >= 0 && type < 3; }

    IApplicationContext* context_;
    platform::audio::IAudioDevice& device_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::unique_ptr<platform::tween::EngineDriver> driver_;

    core::common::SimpleMap<std::shared_ptr<SoundClip>> soundList_;
    core::common::SimpleMap<std::shared_ptr<SoundClipParams>> soundParams_;
    core::common::SimpleMap<std::shared_ptr<SoundClipParams>> multiSoundsParams_;
    core::common::SimpleMap<core::common::SimpleMap<std::shared_ptr<SoundClip>>> multiSoundsList_;
    core::common::SimpleMap<std::shared_ptr<Queue>> multiSoundsListQueue_;
    std::optional<Paths> soundPaths_;
    std::map<std::int32_t, Paths> soundLoadPackPaths_;
    Paths duplicatePaths_;
    std::set<std::string, std::less<>> waitForLoad_;
    std::array<bool, 3> typeMuted_{};
    std::array<double, 3> typeVolume_{1, 1, 1};
    std::int32_t numSounds_ = 0;
    std::vector<BatchPtr> batchLoaders_;
    std::int32_t currentPackLoading_ = 0;
    bool initializing_ = false;
    std::shared_ptr<assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<ISoundLibrary> library_;
    /// The sound decoded from each path, while a clip holds it.
    core::common::SimpleMap<std::weak_ptr<platform::audio::Sound>> decodedByPath_;
    /// Listeners on batches and on files of deferred plays, each group removed when it has heard its end.
    std::vector<std::shared_ptr<platform::events::SubscriptionSet>> listening_;
    /// Listeners for the streams' errors of the sounds decoded here.
    platform::events::SubscriptionSet soundErrors_;
};

}  // namespace core::sounds

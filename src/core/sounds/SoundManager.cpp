/*
 * Keeps a registry of named sound clips, from their entries in an XML sound list through loading
 * and decoding to playing and teardown. initialize, which must come before the other load calls,
 * sorts the entries by when they load. Finished loads pass through decodeAndRegister to
 * addSoundWithoutParams, which makes the clip. Ids of the form group#suffix are also filed as
 * variants, so that a group name can be played through a Queue and limited as one sound. The
 * manager must be owned by a shared_ptr, since clips and load handlers take their pointers from
 * it.
 */
#include "core/sounds/SoundManager.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/common/util/NumberConversion.hpp"
#include "core/sounds/PlaybacksBehavior.hpp"
#include "core/sounds/Queue.hpp"
#include "core/sounds/SoundClip.hpp"
#include "core/sounds/SoundClipEvent.hpp"
#include "core/sounds/SoundManagerEvent.hpp"
#include "core/sounds/Utils.hpp"
#include "platform/audio/IAudioDevice.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "platform/tween/EngineDriver.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::sounds {

using assets::fileManager::IResource;
using assets::resourceManager::BatchResourceLoader;
using nlohmann::ordered_json;
using platform::events::Event;
using platform::trace::Trace;

namespace {

/// What follows the path's last "." (before any "?").
std::string extensionOf(std::string_view path) {
    // The query is cut off first because it may hold dots of its own: "hit.wav?v=1.2" gives "wav",
    // where a search of the whole text would give "2". A path without a dot gives an empty string.
    const std::size_t query = path.find('?');
    const std::string_view plain = query == std::string_view::npos ? path : path.substr(0, query);
    const std::size_t dot = plain.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(plain.substr(dot + 1));
}

std::string xmlText(const pugi::xml_node& node) {
    // Raw format adds no indentation or line breaks, which keeps the element compact in a trace
    // message.
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

// driver_ is built from *tweens_, so tweens_ must stay declared before driver_ in the class;
// members are initialised in the order of declaration, not of this list.
SoundManager::SoundManager(IApplicationContext& context, platform::runtime::Runtime& runtime)
    : context_(&context),
      device_(runtime.audio()),
      tweens_(std::make_shared<platform::tween::TweenEngine>()),
      driver_(std::make_unique<platform::tween::EngineDriver>(runtime, *tweens_)) {}

SoundManager::~SoundManager() {
    destroy();
}

// The enum value is the index into kActions, so the order of Action and of these words must change
// together.
void SoundManager::warn(Action action, std::string_view name, bool exists) {
    static constexpr std::string_view kActions[] = {"add", "remove", "play", "stop", "pause", "resume"};
    Trace::write("Sound Cannot " + std::string(kActions[static_cast<int>(action)]) + " sound " + std::string(name) +
                 ". " + (exists ? "Sound already exists." : "Sound not found."));
}

// Tests the flag that initialize sets as its first step. It therefore passes once initialize has
// begun, even while the first pack is still loading.
void SoundManager::requireInitialized() const {
    if (!initializing_) throw std::logic_error(std::string(NOT_INITIALIZED));
}

// --- loading -----------------------------------------------------------------------------------------------------

void SoundManager::initialize(const pugi::xml_node& gameSounds, BatchPtr externalBatchLoader,
                              std::shared_ptr<ISoundLibrary> internalLibrary) {
    initializing_ = true;
    fileManager_ = context_->getRealization<assets::fileManager::IFileManager>();
    // Must be taken before the next statement moves the pointer away; the end of the method still
    // needs to know who owns the start of the load.
    const bool external = externalBatchLoader != nullptr;
    BatchPtr batch = external ? std::move(externalBatchLoader)
                              : std::make_shared<BatchResourceLoader>(
                                    context_->getRealization<assets::resourceManager::IResourceManager>());
    // The first entry is the batch that chooseBatch falls back on when a later load call brings
    // none.
    batchLoaders_ = {batch};

    soundList_.clear();
    soundParams_.clear();
    multiSoundsParams_.clear();
    multiSoundsList_.clear();
    multiSoundsListQueue_.clear();
    // An engaged but empty map. playSound starts a deferred load only while this holds a value,
    // and loadOtherSounds resets it when it finishes.
    soundPaths_.emplace();
    soundLoadPackPaths_.clear();
    duplicatePaths_.clear();
    waitForLoad_.clear();
    decodedByPath_.clear();
    numSounds_ = 0;
    typeMuted_ = {false, false, false};
    typeVolume_ = {1, 1, 1};
    library_ = std::move(internalLibrary);

    // Group records are read before any clip is made, because addSoundWithoutParams gives a
    // variant its group's record and file() takes the play behaviour from it.
    for (const pugi::xml_node group : gameSounds.children("params")) {
        const std::string id = group.attribute("id").value();
        // The id serves as the name unless the element has a name attribute, which deserializeXML
        // would put in its place.
        auto params = std::make_shared<SoundClipParams>(id);
        params->deserializeXML(group);
        multiSoundsParams_.put(id, std::move(params));
    }

    // Counts the files really put into the batch; zero means there is no completion to wait for.
    int added = 0;
    for (const pugi::xml_node sound : gameSounds.children("sound")) {
        const pugi::xml_attribute pathAttribute = sound.attribute("path");
        if (!pathAttribute) {
            // Nothing can be loaded for it.
            Trace::write("Sound data " + xmlText(sound) + " does not contains path!");
            continue;
        }
        const std::string path = pathAttribute.value();
        std::string id;
        if (const pugi::xml_attribute idAttribute = sound.attribute("id")) {
            id = idAttribute.value();
        } else {
            // Without an id attribute the sound is named after its path; if no name can be drawn
            // from that either, the id is empty.
            id = Utils::getAssetNameFromUrl(path).value_or(std::string());
        }
        auto params = std::make_shared<SoundClipParams>(id);
        params->deserializeXML(sound);
        soundParams_.put(id, std::move(params));

        // Decides when a sound loads. preload="0" goes to soundPaths_, for loadOtherSounds or the
        // first play; "1" loads now; "3" waits for loadSoundsPack(3). With no attribute at all the
        // value is also 0 but the sound is filed as pack 0, not in soundPaths_.
        const pugi::xml_attribute preload = sound.attribute("preload");
        const double value = preload ? Utils::numberFromText(preload.value()) : 0;
        if (preload && value == 0) {
            soundPaths_->put(id, path);
            continue;
        }
        const std::int32_t pack = common::util::NumberConversion::toInt32(value);
        Paths& paths = soundLoadPackPaths_[pack];
        if (pack == 1) {
            if (addFile(batch, path)) {
                ++added;
                paths.put(id, path);
            } else {
                // Left out of pack 1, so that registerLoaded does not look at it; the id gets its
                // clip from the decoded sound of the same path.
                waitForPath(id, path);
            }
        } else {
            paths.put(id, path);
        }
    }

    if (library_) {
        // In pack -1 the path attribute is a class name for the library, not a file. A class the
        // library can't create is skipped, and ids waiting on the same name are served as well.
        if (const auto it = soundLoadPackPaths_.find(-1); it != soundLoadPackPaths_.end()) {
            const Paths classes = it->second;
            for (int i = 0; i < classes.getKeysCount(); ++i) {
                const std::string& className = classes.getValueAt(i);
                auto sound = library_->createSound(className);
                if (!sound) continue;
                addSoundWithoutParams(sound, classes.getKeyAt(i));
                checkDuplicatePaths(className, sound, sound->lengthMs());
            }
        }
    }

    // With nothing to load, both events are dispatched before initialize returns, so listeners
    // have to be subscribed before the call.
    if (added == 0) {
        sendInitialized();
        return;
    }
    currentPackLoading_ = 1;
    listenOnce(batch, [this](bool ok) {
        const auto it = soundLoadPackPaths_.find(1);
        // A copy, since the pack is erased from the map before its sounds are registered.
        const Paths pack = it != soundLoadPackPaths_.end() ? it->second : Paths{};
        soundLoadPackPaths_.erase(1);
        // Runs after an error too: files that did load become clips, the others are traced, and
        // the initialized event still follows.
        registerLoaded(pack);
        if (!ok) common::ErrorLog::add("Sound pack loading error:1");
        sendInitialized();
    });
    // A batch passed in by the caller is only filled here; the caller has to start it.
    if (!external) batch->load();
}

void SoundManager::sendInitialized() {
    SoundManagerEvent progress{std::string(SoundManagerEvent::LOADING_PROGRESS), false, ordered_json{{"ratio", 1}}};
    dispatchEvent(progress);
    SoundManagerEvent initialized{std::string(SoundManagerEvent::INITIALIZED)};
    dispatchEvent(initialized);
}

// Returns the first known batch when none is given, or null when the list is empty, as it is after
// destroy. A batch not seen before is added to batchLoaders_ once, however often it is passed.
SoundManager::BatchPtr SoundManager::chooseBatch(const BatchPtr& external) {
    if (!external) return batchLoaders_.empty() ? nullptr : batchLoaders_.front();
    if (std::find(batchLoaders_.begin(), batchLoaders_.end(), external) == batchLoaders_.end())
        batchLoaders_.push_back(external);
    return external;
}

// True means the path still needed loading and a file was made for it. False, for a loaded file or
// a missing file manager, tells the caller to hand the id to waitForPath. A null batch still gives
// true, which is why callers test the batch as well as their count.
bool SoundManager::addFile(const BatchPtr& batch, const std::string& path) {
    if (!fileManager_ || fileManager_->isLoadedFile(path)) return false;
    auto file = fileManager_->createFileFromFileInfo(fileManager_->createFileInfo(path));
    if (batch) batch->add(file);
    return true;
}

// Lets several ids share one decoded sound. If the path's sound is still alive the id gets its
// clip at once; otherwise it is parked until checkDuplicatePaths sees that path decoded.
// decodedByPath_ holds weak pointers, so it does not keep a sound alive by itself.
void SoundManager::waitForPath(const std::string& id, const std::string& path) {
    if (const auto sound = decodedByPath_.get(path).lock()) {
        addSoundWithoutParams(sound, id, sound->lengthMs());
        return;
    }
    duplicatePaths_.put(id, path);
}

// listening_ owns the group while the handlers keep weak pointers to it, which avoids a cycle
// between a group and its own subscriptions.
std::shared_ptr<platform::events::SubscriptionSet> SoundManager::startListening() {
    return listening_.emplace_back(std::make_shared<platform::events::SubscriptionSet>());
}

// True for the first call on a group and false afterwards, so it also serves as the "not handled
// yet" test. The local shared_ptr keeps the group alive between its removal from the list and
// clear().
bool SoundManager::stopListening(const std::weak_ptr<platform::events::SubscriptionSet>& group) {
    const auto held = group.lock();
    if (!held || std::erase(listening_, held) == 0) return false;
    held->clear();
    return true;
}

// Runs done at most once: COMPLETE and ERROR share one group, and whichever comes first removes
// it. Locking self keeps the manager alive while done runs, so the callbacks passed in can capture
// a plain this. After destroy the group is gone and a late event does nothing.
void SoundManager::listenOnce(const BatchPtr& batch, std::function<void(bool ok)> done) {
    const auto group = startListening();
    const std::weak_ptr<SoundManager> weak = weak_from_this();
    auto heard = [weak, group = std::weak_ptr(group), done = std::move(done)](bool ok) {
        const auto self = weak.lock();
        if (self && self->stopListening(group)) done(ok);
    };
    group->add(batch->subscribe(IResource::COMPLETE, [heard](Event&) { heard(true); }));
    group->add(batch->subscribe(IResource::ERROR, [heard](Event&) { heard(false); }));
}

void SoundManager::registerLoaded(const Paths& paths) {
    for (int i = 0; i < paths.getKeysCount(); ++i) {
        const std::string& id = paths.getKeyAt(i);
        const std::string& path = paths.getValueAt(i);
        const auto file = fileManager_ ? fileManager_->getFile(path) : nullptr;
        // Each id is judged on its own file, so one failed or empty file is traced and the rest of
        // the pack goes on.
        if (!file || !file->isLoaded() || file->content().empty()) {
            std::string line = "Sound Cannot load sound ";
            line.append(id).append(". File ").append(path).append(" failed to load.");
            Trace::write(line);
            continue;
        }
        // Checked before decoding, so no work is spent on an id that addSoundWithoutParams would
        // turn away.
        if (soundList_.find(id) != nullptr) {
            warn(Action::Add, id, true);
            continue;
        }
        decodeAndRegister(id, path);
    }
}

// Turns a loaded file into a Sound and registers its clip. Every failure leaves without a clip,
// and a failed decode is traced with its reason. On success, ids that were waiting for the same
// path get their clips too.
void SoundManager::decodeAndRegister(const std::string& id, const std::string& path) {
    const auto file = fileManager_ ? fileManager_->getFile(path) : nullptr;
    if (!file) return;
    const assets::fileManager::FileContent content = file->content();
    if (content.empty()) return;
    const auto cannot = [&id](const std::string& why) { Trace::write("Sound Cannot decode sound " + id + ". " + why); };
    // The file's own bytes when it holds bytes, shared with the sound; a copy of its text otherwise.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = content.bytes();
    if (!bytes) {
        const auto text = content.text();
        const std::size_t size = text ? text->size() : 0;
        // The size is checked before the text is copied into a byte vector, so an oversized source
        // is refused without that allocation.
        if (auto error = platform::audio::Sound::sourceSizeError(size); !error.empty()) {
            cannot(error);
            return;
        }
        bytes = text ? std::make_shared<const std::vector<std::uint8_t>>(text->begin(), text->end())
                     : std::make_shared<const std::vector<std::uint8_t>>();
    }
    std::shared_ptr<platform::audio::Sound> sound;
    // Zero stands for unknown: addSoundWithoutParams sets a clip's length only when it is above
    // zero. The MP3 branch leaves it at zero.
    double length = 0;
    // The extension picks the decoder: exactly "wav" is parsed as PCM, and anything else,
    // including no extension, goes to the MP3 decoder.
    if (extensionOf(path) != "wav") {
        auto made = platform::audio::Sound::fromMp3(device_, bytes, device_.mp3Decode());
        if (!made) {
            cannot(made.error);
            return;
        }
        sound = std::move(made.sound);
    } else {
        const Wav wav = Utils::parseWavSound(*bytes);
        if (!wav.data || wav.blockAlign <= 0) {
            cannot(wav.error);
            return;
        }
        // A frame is one sample for each channel, blockAlign bytes long; the guard above rules out
        // a division by zero. With 176400 bytes and blockAlign 4 there are 44100 frames, which at
        // 44100 samples per second gives a length of 1000 ms.
        const std::size_t frames = wav.data->size() / static_cast<std::size_t>(wav.blockAlign);
        const int channels = wav.stereo ? 2 : 1;
        auto made = platform::audio::Sound::fromPcm(
            device_, *wav.data, frames,
            wav.format == "float" ? platform::audio::SampleFormat::Float32 : platform::audio::SampleFormat::Int16,
            channels, wav.samplesPerSec, device_.mp3Decode());
        if (!made) {
            cannot(made.error);
            return;
        }
        sound = std::move(made.sound);
        // Milliseconds, as every other length.
        length = static_cast<double>(frames) * 1000.0 / wav.samplesPerSec;
    }
    // A streamed sound can still fail after this method has returned, so its error is traced when
    // it occurs. The handler holds the sound weakly, so the subscription in soundErrors_ does not
    // keep it alive.
    if (sound->streamed()) {
        const std::weak_ptr<platform::audio::Sound> weak = sound;
        soundErrors_.add(sound->subscribe(platform::audio::Sound::IO_ERROR, [id, weak](Event&) {
            if (const auto failed = weak.lock())
                Trace::write("Sound Cannot decode sound " + id + ". " + failed->decodeError());
        }));
    }
    // Recorded so that an id asking for this path later gets this sound from waitForPath.
    decodedByPath_.put(path, sound);
    addSoundWithoutParams(sound, id, length);
    // The clip's own length is preferred as the fallback for waiting ids, since for MP3 the local
    // value is still zero.
    const auto clip = soundList_.get(id);
    checkDuplicatePaths(path, sound, clip ? clip->length() : length);
}

void SoundManager::checkDuplicatePaths(const std::string& path, const std::shared_ptr<platform::audio::Sound>& sound,
                                       double clipLength) {
    // Iterates over a copy because entries are removed inside the loop; the id reference points
    // into that copy and stays valid after the removal.
    const Paths waiting = duplicatePaths_;
    for (int i = 0; i < waiting.getKeysCount(); ++i) {
        if (waiting.getValueAt(i) != path) continue;
        const std::string& id = waiting.getKeyAt(i);
        duplicatePaths_.remove(id);
        // The sound's own length wins when it is known; otherwise the length of the clip that was
        // decoded first is used.
        addSoundWithoutParams(sound, id, sound->lengthMs() > 0 ? sound->lengthMs() : clipLength);
    }
}

// Loads everything listed with preload="0". When it finishes, soundPaths_ is reset, which also
// ends the load on first play in playSound.
void SoundManager::loadOtherSounds(BatchPtr externalBatchLoader) {
    requireInitialized();
    const BatchPtr batch = chooseBatch(externalBatchLoader);
    const auto finish = [this] {
        soundPaths_.reset();
        SoundManagerEvent loaded{std::string(SoundManagerEvent::OTHER_SOUND_LOADED)};
        dispatchEvent(loaded);
    };
    int added = 0;
    if (soundPaths_) {
        const Paths paths = *soundPaths_;
        for (int i = 0; i < paths.getKeysCount(); ++i) {
            if (addFile(batch, paths.getValueAt(i))) {
                ++added;
            } else {
                waitForPath(paths.getKeyAt(i), paths.getValueAt(i));
            }
        }
    }
    // Nothing to wait for, so the event goes out before this method returns.
    if (added == 0 || !batch) {
        finish();
        return;
    }
    listenOnce(batch, [this, finish](bool ok) {
        // Has to come before finish, which resets the very map that is read here.
        if (soundPaths_) registerLoaded(*soundPaths_);
        if (!ok) common::ErrorLog::add("Other sounds loading error");
        finish();
    });
    // Started after the listeners are in place, so that a batch which completes at once is still
    // heard.
    batch->load();
}

// Loads one numbered pack and reports it with SOUNDS_PACK_LOADED. A number with no pack, or one
// already loaded and erased, is reported at once as loaded, so the caller can rely on the event in
// these cases.
void SoundManager::loadSoundsPack(std::int32_t packNumber, BatchPtr externalBatchLoader) {
    requireInitialized();
    const auto finish = [this, packNumber] {
        soundLoadPackPaths_.erase(packNumber);
        SoundManagerEvent loaded{std::string(SoundManagerEvent::SOUNDS_PACK_LOADED), false,
                                 ordered_json{{"packNumber", packNumber}}};
        dispatchEvent(loaded);
    };
    const auto it = soundLoadPackPaths_.find(packNumber);
    if (it == soundLoadPackPaths_.end()) {
        finish();
        return;
    }
    const bool external = externalBatchLoader != nullptr;
    const BatchPtr batch = chooseBatch(externalBatchLoader);
    int added = 0;
    // A copy, because the loop removes entries from the pack itself.
    const Paths paths = it->second;
    for (int i = 0; i < paths.getKeysCount(); ++i) {
        const std::string& id = paths.getKeyAt(i);
        const std::string& path = paths.getValueAt(i);
        if (addFile(batch, path)) {
            ++added;
        } else {
            // Taken out of the pack so that registerLoaded later handles just the files of this
            // batch; waitForPath sees to the id instead.
            it->second.remove(id);
            waitForPath(id, path);
        }
    }
    currentPackLoading_ = packNumber;
    if (added == 0 || !batch) {
        finish();
        return;
    }
    listenOnce(batch, [this, packNumber, finish](bool ok) {
        // Looked up again because initialize or destroy may have cleared the map while the batch
        // was loading.
        const auto found = soundLoadPackPaths_.find(packNumber);
        if (found != soundLoadPackPaths_.end()) registerLoaded(found->second);
        if (!ok) common::ErrorLog::add("Sound pack loading error:" + std::to_string(packNumber));
        finish();
    });
    if (!external) batch->load();
}

void SoundManager::startDeferredLoad(const std::string& id, const std::string& path) {
    if (!fileManager_) return;
    auto file = fileManager_->createFileFromFileInfo(fileManager_->createFileInfo(path));
    if (!file) return;
    // Marks the id as loading: playSound returns null for it, so repeated requests start no second
    // load. addSoundWithoutParams takes the mark off and plays the sound. It is set before load()
    // in case the file completes at once.
    waitForLoad_.insert(id);
    const auto group = startListening();
    const std::weak_ptr<SoundManager> weak = weak_from_this();
    group->add(file->subscribe(IResource::COMPLETE, [weak, group = std::weak_ptr(group), id, path](Event&) {
        const auto self = weak.lock();
        if (self && self->stopListening(group)) self->decodeAndRegister(id, path);
    }));
    file->load();
}

// --- registry ----------------------------------------------------------------------------------------------------

void SoundManager::file(const std::string& name, const std::shared_ptr<SoundClip>& clip) {
    soundList_.put(name, clip);
    // An id such as "steps#2" is filed twice: whole in soundList_, and under suffix "2" in group
    // "steps". An id that isn't a variant stops at the first.
    const auto multi = Utils::getMultiSoundName(name);
    if (!multi) return;
    const auto& [group, suffix] = *multi;
    core::common::SimpleMap<std::shared_ptr<SoundClip>>* variants = multiSoundsList_.find(group);
    if (variants == nullptr) {
        multiSoundsList_.put(group, {});
        variants = multiSoundsList_.find(group);
    }
    variants->put(suffix, clip);
    const auto params = multiSoundsParams_.get(group);
    // The queue is built anew for each variant, so that it covers all suffixes known so far; the
    // progress of the earlier queue is dropped. A group without a params element plays as
    // "random".
    multiSoundsListQueue_.put(
        group, std::make_shared<Queue>(group, variants->keys(), params ? params->playBehavior() : "random"));
}

void SoundManager::addSoundWithoutParams(std::shared_ptr<platform::audio::Sound> sound, std::string_view name,
                                         double length) {
    const std::string key(name);
    if (soundList_.find(key) != nullptr) {
        warn(Action::Add, key, true);
        return;
    }
    ++numSounds_;
    // The record is chosen in rising priority: a default one, the id's own from the sound list,
    // then the group's. All variants of such a group share one record, so a change to it affects
    // them all.
    std::shared_ptr<SoundClipParams> params = soundParams_.get(key);
    if (!params) params = std::make_shared<SoundClipParams>(key);
    if (const auto multi = Utils::getMultiSoundName(key))
        if (auto group = multiSoundsParams_.get(multi->first)) params = std::move(group);
    auto clip = std::make_shared<SoundClip>(std::move(sound), std::move(params), shared_from_this(), tweens_);
    if (length > 0) clip->setLength(length);
    file(key, clip);
    // The id is taken off the waiting set before playing, since playSound returns null for ids
    // still in it. The sound then starts with the default arguments.
    if (const auto waiting = waitForLoad_.find(key); waiting != waitForLoad_.end()) {
        waitForLoad_.erase(waiting);
        playSound(key);
    }
}

void SoundManager::addSound(std::shared_ptr<platform::audio::Sound> sound, std::shared_ptr<SoundClipParams> params) {
    if (!params) return;
    // Copied before params may be replaced by the group's record, whose name is not that of this
    // variant.
    const std::string key = params->name();
    if (soundList_.find(key) != nullptr) {
        warn(Action::Add, key, true);
        return;
    }
    ++numSounds_;
    if (const auto multi = Utils::getMultiSoundName(key))
        if (auto group = multiSoundsParams_.get(multi->first)) params = std::move(group);
    file(key, std::make_shared<SoundClip>(std::move(sound), std::move(params), shared_from_this(), tweens_));
}

std::shared_ptr<ISoundClip> SoundManager::getSound(std::string_view name) {
    std::string key(name);
    // For a group name the queue picks the variant, so two calls with the same name may return
    // different clips.
    if (const auto queue = multiSoundsListQueue_.get(key)) key = queue->next();
    return soundList_.get(key);
}

void SoundManager::removeSound(std::string_view name) {
    const std::string key(name);
    const auto clip = soundList_.get(key);
    if (!clip) {
        warn(Action::Remove, key, false);
        return;
    }
    // Removed from the list before destroy(), so a lookup made during the teardown no longer finds
    // it; the local pointer keeps the clip alive until the end.
    soundList_.remove(key);
    clip->destroy();
    --numSounds_;
}

std::int32_t SoundManager::getNumSounds(std::int32_t type) const {
    if (type == -1) return numSounds_;
    std::int32_t count = 0;
    for (const auto& clip : soundList_.values())
        if (clip->type() == type) ++count;
    return count;
}

// --- playing -----------------------------------------------------------------------------------------------------

std::shared_ptr<ISoundClipChannel> SoundManager::playSound(std::string_view name, double pan, double volume,
                                                           std::int32_t numLoops, double startPosition,
                                                           Callback onComplete, Callback onLoop) {
    // Both names are kept: the resolved one finds the clip to play, while the requested one lets
    // checkMaxPlaybacks apply a group's limit across its variants.
    const std::string requested(name);
    std::string resolved = requested;
    if (const auto queue = multiSoundsListQueue_.get(requested)) resolved = queue->next();
    if (waitForLoad_.count(resolved) != 0) return nullptr;
    const auto clip = soundList_.get(resolved);
    if (!clip) {
        warn(Action::Play, resolved, false);
        // A miss still returns null, but if the id is one of the preload="0" sounds its load
        // starts now and it plays once it has been decoded.
        if (soundPaths_)
            if (const std::string* path = soundPaths_->find(resolved)) startDeferredLoad(resolved, *path);
        return nullptr;
    }
    if (!checkMaxPlaybacks(requested, clip)) return nullptr;
    return clip->play(volume, numLoops, startPosition, std::move(onComplete), std::move(onLoop), pan);
}

// Decides whether one more play may start, ending an older one if needed. For a group the channels
// of all variants count together: with a limit of 3 and variants holding 2 and 1 channels, the
// group is full. A group without a record has no limit.
bool SoundManager::checkMaxPlaybacks(const std::string& requested, const std::shared_ptr<SoundClip>& clip) {
    std::shared_ptr<SoundClipParams> params;
    ISoundClip::Channels channels;
    std::vector<std::shared_ptr<SoundClip>> owners;
    if (const auto* variants = multiSoundsList_.find(requested)) {
        params = multiSoundsParams_.get(requested);
        if (!params) return true;
        for (const auto& variant : variants->values()) {
            if (!variant) continue;
            owners.push_back(variant);
            channels.insert(channels.end(), variant->channels().begin(), variant->channels().end());
        }
    } else {
        params = soundParams_.get(requested);
        if (!params) params = clip->params();
        if (!params) return true;
        owners.push_back(clip);
        channels = clip->channels();
    }
    // Compared as signed 64-bit values, so that a negative limit doesn't turn into a huge unsigned
    // one.
    if (static_cast<std::int64_t>(channels.size()) < params->maxPlaybacks()) return true;
    // This is the one case that refuses the play; the other behaviours go ahead, whether or not a
    // channel was found to steal.
    if (params->maxPlaybacksBehavior() == PlaybacksBehavior::NONE) return false;
    if (const auto victim = Utils::stealChannel(channels, params->maxPlaybacksBehavior())) {
        // The pooled list doesn't say which variant a channel came from, so its owner is searched
        // for and removes it from its own list.
        for (const auto& owner : owners) {
            const auto& list = owner->channels();
            if (std::find(list.begin(), list.end(), victim) != list.end()) {
                owner->removeChannel(victim, true);
                break;
            }
        }
    }
    return true;
}

void SoundManager::forEachClipNamed(std::string_view name, Action action,
                                    const std::function<void(SoundClip&)>& apply) {
    const std::string key(name);
    const auto one = [&](const std::string& id) {
        if (const auto clip = soundList_.get(id)) {
            apply(*clip);
        } else {
            warn(action, id, false);
        }
    };
    // A group name reaches every variant by rebuilding ids such as "steps#2". It takes precedence,
    // so a clip filed under the bare group name is not touched. The suffixes are copied in case
    // apply changes the group.
    if (const auto* variants = multiSoundsList_.find(key)) {
        for (const std::string& suffix : std::vector<std::string>(variants->keys())) one(key + "#" + suffix);
        return;
    }
    one(key);
}

void SoundManager::stopSound(std::string_view name) {
    forEachClipNamed(name, Action::Stop, [](SoundClip& clip) { clip.stop(); });
}

void SoundManager::pauseSound(std::string_view name) {
    forEachClipNamed(name, Action::Pause, [](SoundClip& clip) { clip.pause(); });
}

void SoundManager::resumeSound(std::string_view name) {
    forEachClipNamed(name, Action::Resume, [](SoundClip& clip) { clip.resume(); });
}

void SoundManager::forEachOfType(std::int32_t type, const std::function<void(SoundClip&)>& fn) {
    // A copy that shares ownership of the clips, so the loop holds up even if fn leads to a clip
    // being removed from the list.
    const auto clips = soundList_.values();
    for (const auto& clip : clips)
        if (clip && (type == -1 || clip->type() == type)) fn(*clip);
}

void SoundManager::stopAllSounds(std::int32_t type) {
    forEachOfType(type, [](SoundClip& clip) { clip.stop(); });
}

void SoundManager::pauseAllSounds(std::int32_t type) {
    forEachOfType(type, [](SoundClip& clip) { clip.pause(); });
}

void SoundManager::resumeAllSounds(std::int32_t type) {
    forEachOfType(type, [](SoundClip& clip) { clip.resume(); });
}

// --- types -------------------------------------------------------------------------------------------------------

void SoundManager::toggleSoundType(std::int32_t type) {
    // -1 has no flag of its own: it mutes every type.
    muteSoundType(type, type == -1 ? true : !isSoundTypeMuted(type));
}

void SoundManager::muteSoundType(std::int32_t type, bool muted) {
    const auto set = [&](std::int32_t t) {
        // The flag changes before the event goes out, so a listener that asks isSoundTypeMuted
        // sees the new state. For -1 there is one event for each type, carrying 0, 1 and 2.
        typeMuted_[static_cast<std::size_t>(t)] = muted;
        SoundClipEvent changed{std::string(SoundClipEvent::MUTE_CHANGED), false, ordered_json{{"_type", t}}};
        dispatchEvent(changed);
    };
    if (type == -1) {
        for (std::int32_t t = 0; t < 3; ++t) set(t);
    } else if (validType(type)) {
        set(type);
    }
}

bool SoundManager::isSoundTypeMuted(std::int32_t type) const {
    // -1 counts as muted only when all three types are.
    if (type == -1) return typeMuted_[0] && typeMuted_[1] && typeMuted_[2];
    return validType(type) && typeMuted_[static_cast<std::size_t>(type)];
}

// Stores the volume as given, without clamping. Setting a single type to the value it already has
// sends no event, while -1 notifies all three types in any case.
void SoundManager::setSoundTypeVolume(std::int32_t type, double volume) {
    const auto set = [&](std::int32_t t) {
        typeVolume_[static_cast<std::size_t>(t)] = volume;
        SoundClipEvent changed{std::string(SoundClipEvent::VOLUME_CHANGED), false, ordered_json{{"_type", t}}};
        dispatchEvent(changed);
    };
    if (type == -1) {
        for (std::int32_t t = 0; t < 3; ++t) set(t);
    } else if (validType(type) && typeVolume_[static_cast<std::size_t>(type)] != volume) {
        set(type);
    }
}

double SoundManager::getSoundTypeVolume(std::int32_t type) const {
    return validType(type) ? typeVolume_[static_cast<std::size_t>(type)] : 1;
}

// --- teardown ----------------------------------------------------------------------------------------------------

void SoundManager::destroy() {
    // Works from a copy of the names and looks each clip up again, since destroying one clip may
    // change the list.
    const std::vector<std::string> names = soundList_.keys();
    for (const std::string& name : names) {
        const auto clip = soundList_.get(name);
        soundList_.remove(name);
        if (clip) clip->destroy();
    }
    soundList_.clear();
    soundParams_.clear();
    multiSoundsParams_.clear();
    multiSoundsList_.clear();
    for (const auto& queue : multiSoundsListQueue_.values())
        if (queue) queue->destroy();
    multiSoundsListQueue_.clear();
    soundPaths_.reset();
    soundLoadPackPaths_.clear();
    duplicatePaths_.clear();
    waitForLoad_.clear();
    decodedByPath_.clear();
    // listening_ is emptied before the groups are cleared, so a load event arriving from then on
    // fails in stopListening and can't register new clips.
    for (const auto& group : std::exchange(listening_, {})) group->clear();
    soundErrors_.clear();
    batchLoaders_.clear();
    library_.reset();
}

}  // namespace core::sounds

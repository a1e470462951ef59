// A headless world for the game-data tests: a runtime on the manual clock, a context with a real event bus, a
// SQLite store in a temporary folder, the level file from text and small fakes for texts, sounds and textures;
// the world owns all of it and the service locator it starts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/assets/fileManager/FileList.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/game/GameManagers.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/SilentSoundManager.hpp"

namespace puzzledata_test {

/// 2027-01-01T00:00:00Z, where the manual clock's wall clock starts.
inline constexpr std::int64_t kWallStart = 1798761600000;

/// Realizations from a map, and the start-up parameters with the stage.
class MapContext : public core::IApplicationContext {
public:
    // Keeps the pointer itself, so getInitParameters() hands back the same shared object and a
    // later change to it shows on both sides.
    void initialize(const core::modules::ParametersPtr& params) override { params_ = params; }
    [[nodiscard]] bool isInitialized() const override { return true; }
    void destroy() override {}
    [[nodiscard]] std::shared_ptr<core::modules::IModule> getModule(std::string_view) const override { return {}; }
    void addModule(const std::shared_ptr<core::modules::IModule>&) override {}
    void reinitModule(const std::shared_ptr<core::modules::IModule>&) override {}
    void setRealizationProvider(std::shared_ptr<core::IRealizationProvider>) override {}
    // An unknown name gives an empty std::any rather than an error, so a caller must test for a
    // value before casting.
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        const auto it = realizations.find(std::string(name));
        return it == realizations.end() ? std::any{} : it->second;
    }
    [[nodiscard]] std::shared_ptr<core::modules::IModule> getModuleForName(std::string_view) const override {
        return {};
    }
    [[nodiscard]] core::modules::ParametersPtr getInitParameters() const override { return params_; }
    [[nodiscard]] std::vector<std::shared_ptr<core::modules::IModule>> getModulesInitializedWithErrors()
        const override {
        return {};
    }

    template <class I>
    void put(std::shared_ptr<I> realization) {
        realizations[std::string(I::kQualifiedName)] = std::move(realization);
    }
    template <class I>
    void remove() {
        realizations.erase(std::string(I::kQualifiedName));
    }

    std::map<std::string, std::any> realizations;

private:
    // Starts as an empty set, not null, so getInitParameters() can be dereferenced even before
    // initialize().
    core::modules::ParametersPtr params_ = std::make_shared<core::modules::Parameters>();
};

/// A loaded text file.
class TextFile : public core::assets::fileManager::IFile {
public:
    TextFile(std::string name, std::string text) : name_(std::move(name)), content_(std::move(text)) {}
    [[nodiscard]] std::string path() const override { return name_; }
    [[nodiscard]] std::string resourceId() const override { return name_; }
    [[nodiscard]] bool isLoaded() const override { return true; }
    [[nodiscard]] double progress() const override { return 1; }
    void load() override {}
    void unload() override {}
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::FileInfo> file() const override { return nullptr; }
    [[nodiscard]] double bytesLoaded() const override { return 0; }
    [[nodiscard]] double bytesTotal() const override { return 0; }
    // Returned by value, so a caller may change what it gets without touching the stored text.
    [[nodiscard]] core::assets::fileManager::FileContent content() const override { return content_; }

private:
    std::string name_;
    core::assets::fileManager::FileContent content_;
};

/// The files the preloader would have loaded, by name.
class FakeFileManager : public core::assets::fileManager::IFileManager {
public:
    // std::less<> lets getFile() and isLoadedFile() search with a string_view without building a
    // std::string first.
    std::map<std::string, std::shared_ptr<core::assets::fileManager::IFile>, std::less<>> files;

    void put(const std::string& name, std::string text) {
        // Replaces an earlier file of that name; whoever still holds the old pointer goes on
        // reading the old text.
        files[name] = std::make_shared<TextFile>(name, std::move(text));
    }

    void initialize() override {}
    void destroy() override {}
    [[nodiscard]] const std::string& rootPath() const override { return root_; }
    void setRootPath(std::string rootPath) override { root_ = std::move(rootPath); }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> createFileFromFileInfo(
        std::shared_ptr<core::assets::fileManager::FileInfo>, bool, bool) override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::FileList> createFilesFromFileInfoList(
        std::vector<std::shared_ptr<core::assets::fileManager::FileInfo>>, bool) override {
        return nullptr;
    }
    // Presence in the map is the whole test: a file counts as loaded from put() until
    // removeFile().
    [[nodiscard]] bool isLoadedFile(std::string_view name) const override { return files.contains(name); }
    [[nodiscard]] std::shared_ptr<platform::native::NativeSprite> loadIcon(std::string_view, int, int, std::string_view,
                                                                           bool) override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getFile(std::string_view name) const override {
        const auto it = files.find(name);
        return it == files.end() ? nullptr : it->second;
    }
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::FileInfo> createFileInfo(std::string_view) const override {
        return nullptr;
    }
    // True only when there was such a file. The key is made a std::string because erasing by a
    // string_view is not available for std::map before C++23.
    bool removeFile(std::string_view name) override { return files.erase(std::string(name)) > 0; }

private:
    std::string root_;
};

/// Texts by key, en-US only; defined substitutions fill "%TAG%" when asked.
class FakeLocalization : public core::localization::ILocalizationManager {
public:
    std::map<std::string, std::string, std::less<>> texts{{"game_levelName_egg", "Egg"},
                                                          {"game_levelName_caterpillar", "Caterpillar"},
                                                          {"game_levelName_chrysalis", "Chrysalis"},
                                                          {"game_levelName_soliva", "Soliva"},
                                                          {"game_levelName_flight", "Daily Flight"}};
    // A tag defined with nullopt stays in the map but is skipped by getString(), so its token
    // remains visible in the text.
    std::map<std::string, std::optional<std::string>, std::less<>> substitutions;
    bool ready = true;

    void init() override {}
    void addXMLLanguageData(const pugi::xml_node&, std::string_view) override {}
    [[nodiscard]] std::optional<std::string> getString(std::string_view id, std::string_view,
                                                       bool doSubstitutions) override {
        // Comes before the lookup, so even a key that exists throws while `ready` is false;
        // setInitialized(false) brings this state about.
        if (!ready) throw std::logic_error("Localization module is not initialized");
        const auto it = texts.find(id);
        // A missing key is told apart from a text that is empty: the first gives nullopt, the
        // second an empty string.
        if (it == texts.end()) return std::nullopt;
        std::string text = it->second;
        if (doSubstitutions)
            for (const auto& [tag, value] : substitutions) {
                // Tags are taken in the map's key order, so a value put in for an earlier tag can
                // itself hold the token of a later one and have it filled too.
                if (!value) continue;
                // The separator stands on both sides: with "%" the tag "N" is looked for as "%N%".
                const std::string token = separator_ + tag + separator_;
                // The search goes on behind the inserted value, so a value that contains its own
                // token cannot loop for ever. With N = "%N%!", the text "a %N%" matches at 2,
                // becomes "a %N%!", and the next search starts at 2 + 4 = 6, the end.
                for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value->size()))
                    text.replace(at, token.size(), *value);
            }
        return text;
    }
    void defineSubstitution(std::string_view tag, std::optional<std::string> value) override {
        substitutions[std::string(tag)] = std::move(value);
    }
    [[nodiscard]] const std::string& currentLanguage() const override { return language_; }
    void setCurrentLanguage(std::string_view locale) override { language_ = std::string(locale); }
    [[nodiscard]] const std::string& replacementSeparator() const override { return separator_; }
    void setReplacementSeparator(std::string separator) override { separator_ = std::move(separator); }
    [[nodiscard]] bool initialized() const override { return ready; }
    void setInitialized(bool initialized) override { ready = initialized; }
    void destroy() override {}

private:
    std::string language_ = "en-US";
    std::string separator_ = "%";
};

/// A channel that records what is done to it.
class FakeChannel : public core::sounds::ISoundClipChannel {
public:
    double volume_ = 0;
    bool paused = false;
    bool stopped = false;
    int resumes = 0;

    // Keeps the volume as passed, without the clamping of setVolume(): 1.5 stays 1.5 here but
    // becomes 1 there. A test thus sees what the caller really asked for.
    void play(double volume, double, double) override { volume_ = volume; }
    // Stays true once set; neither play() nor resume() clears it.
    void stop(bool) override { stopped = true; }
    void pause() override { paused = true; }
    void mute(bool) override {}
    // Counts each call, also one on a channel that was not paused, so a test can tell a repeated
    // resume from a single one.
    void resume(bool) override {
        ++resumes;
        paused = false;
    }
    void setVolume(double volume) override { volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }
    [[nodiscard]] double volume() const override { return volume_; }
    [[nodiscard]] bool muted() const override { return false; }
    // Both callbacks are dropped, so nothing that waits for the end of a loop or a sound is ever
    // called through this channel.
    void setOnLoopComplete(Callback) override {}
    void setOnComplete(Callback) override {}
    void setNumLoops(std::int32_t loops) override { loops_ = loops; }
    [[nodiscard]] std::int32_t numLoops() const override { return loops_; }
    [[nodiscard]] std::shared_ptr<platform::audio::SoundChannel> channel() const override { return nullptr; }
    [[nodiscard]] double position() const override { return 0; }

private:
    std::int32_t loops_ = 0;
};

/// Plays only the sounds it is told are loaded; records every play.
class FakeSoundManager : public testing_support::SilentSoundManager {
public:
    // playSound() fills this by position, so the order of the fields must match the braces there.
    struct Play {
        std::string name;
        double pan;
        double volume;
        std::int32_t loops;
    };
    bool musicLoaded = true;
    std::vector<Play> plays;
    // Holds only the channels handed out, so its indices match those of `plays` only while no play
    // was refused. One refused play followed by one accepted gives two plays and one channel, with
    // plays[1] belonging to channels[0].
    std::vector<std::shared_ptr<FakeChannel>> channels;

    std::shared_ptr<core::sounds::ISoundClipChannel> playSound(std::string_view name, double pan, double volume,
                                                               std::int32_t numLoops, double, Callback,
                                                               Callback) override {
        // Recorded before the loaded check, so a refused play can still be seen by the test.
        plays.push_back({std::string(name), pan, volume, numLoops});
        if (!musicLoaded) return nullptr;
        auto channel = std::make_shared<FakeChannel>();
        // The channel takes the volume first and the pan last, the other way round from
        // playSound().
        channel->play(volume, 0, pan);
        channel->setNumLoops(numLoops);
        channels.push_back(channel);
        return channel;
    }
};

/// Sets the TZ variable for the test's life and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string at once, because the pointer from getenv() may no longer be valid
        // after setenv(). `old_` stays empty when the variable was not set, and the destructor
        // then removes it again. tzset() makes the C library's local time functions take up the
        // change.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly while another scope has its own zone
    // set.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

/// The world. `start()` makes the locator and the game's managers as the game object does, and sets them up;
/// `restart()` is a new run on the same store.
class DataWorld {
public:
    // Prepares everything up to, but not including, the managers, so a test can still change
    // files, texts or stored values before start().
    explicit DataWorld(std::string levelFileText, std::int64_t wallStartMs = kWallStart) {
        auto clock = std::make_unique<platform::time::ManualClock>(0.0, wallStartMs);
        // The plain pointer is taken before the clock moves into the runtime, which owns it from
        // then on. The runtime has to exist before openStore(), because the store is given this
        // clock.
        clock_ = clock.get();
        platform::runtime::Runtime::Services services;
        services.clock = std::move(clock);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        // The process id keeps test processes running side by side apart, the counter keeps worlds
        // within one process apart: process 4242 uses "soliva-puzzledata-4242-0", then "-1". The
        // folder is emptied first, since process ids are reused and an old run may have left
        // records behind.
        storeDir = std::filesystem::temp_directory_path() /
                   ("soliva-puzzledata-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        openStore();

        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime->stage();
        // The stage travels as a plain pointer into the runtime, so the parameters are usable only
        // as long as the runtime lives.
        context->initialize(params);
        bus = std::make_shared<core::eventbus::EventBusProxy>(*context, nullptr);
        context->put<core::eventbus::IVelEventBus>(bus);
        context->put<core::assets::fileManager::IFileManager>(files);
        context->put<core::localization::ILocalizationManager>(texts);
        context->put<core::sounds::ISoundManager>(sounds);
        context->put<platform::tween::TweenEngine>(tweens);
        context->put<core::assets::textureManager::ITextureManager>(textures);
        files->put("assets/config/levels.xml", std::move(levelFileText));
    }
    // The managers go first, while storage is still there for them, and the store is closed before
    // its folder is deleted. The error_code overload keeps a failed deletion from throwing out of
    // the destructor.
    ~DataWorld() {
        stop();
        storage.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(storeDir, ignored);
    }
    DataWorld(const DataWorld&) = delete;
    DataWorld& operator=(const DataWorld&) = delete;

    // make() must come before initialize(), which sets up what make() placed in the locator. Once
    // started, call stop() or restart() before starting again, so that the old managers are
    // destroyed properly.
    void start() {
        managers = std::make_unique<puzzle::locator::CommonManagers>();
        puzzle::game::GameManagers::make(*managers, context);
        puzzle::game::GameManagers::initialize(*managers);
    }
    // May be called without a start() or twice, as the destructor does after a test that stopped
    // by itself. destroy() needs the locator alive, hence before the reset; resetInstance() runs
    // in either case, so no instance carries over to the next test.
    void stop() {
        if (managers) puzzle::game::GameManagers::destroy(*managers);
        managers.reset();
        puzzle::locator::CommonManagers::resetInstance();
    }
    /// A new run: the locator again, over a store opened afresh on the same folder.
    void restart() {
        // The managers must be gone before the store under them is replaced. The clock, context,
        // bus and fakes are kept, so time does not jump back and recorded plays add up over both
        // runs.
        stop();
        openStore();
        start();
    }

    [[nodiscard]] platform::time::ManualClock& clock() { return *clock_; }
    // Valid only between start() and stop(); otherwise `managers` is null.
    [[nodiscard]] puzzle::locator::CommonManagers& locator() { return *managers; }
    /// The value stored under the key, as the device holds it now.
    [[nodiscard]] std::optional<platform::store::StoreValue> stored(std::string_view key) const {
        // Needs no managers, so records can be checked before start() and after stop() as well.
        return storage->loadData(key);
    }

    // Declared first and so destroyed last: it owns the clock and the stage that other members
    // refer to.
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::filesystem::path storeDir;
    std::unique_ptr<platform::store::SqliteSharedObjectStore> store;
    std::shared_ptr<core::storage::StorageManagerSharedObject> storage;
    // Made by its initializer, before the constructor's body runs, because openStore() already
    // puts the storage into it.
    std::shared_ptr<MapContext> context = std::make_shared<MapContext>();
    std::shared_ptr<core::eventbus::EventBusProxy> bus;
    std::shared_ptr<FakeFileManager> files = std::make_shared<FakeFileManager>();
    std::shared_ptr<FakeLocalization> texts = std::make_shared<FakeLocalization>();
    std::shared_ptr<FakeSoundManager> sounds = std::make_shared<FakeSoundManager>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::unique_ptr<puzzle::locator::CommonManagers> managers;

private:
    // The static inside an inline function is a single one for the whole program, however many
    // test sources include this header, so no two worlds of a process get the same number. It is a
    // plain int: make worlds from one thread.
    static int& counter() {
        static int n = 0;
        return n;
    }
    void openStore() {
        storage.reset();
        store = std::make_unique<platform::store::SqliteSharedObjectStore>(storeDir.string(), *clock_);
        // The same object name each time, so a reopened store finds the records of the run before.
        // The storage gets only a plain pointer; `store` keeps the ownership.
        storage = std::make_shared<core::storage::StorageManagerSharedObject>(store.get(), std::string("SolivaSO"));
        // Replaces the previous entry, so managers made after this get the new storage.
        context->put<core::storage::IStorageManager>(storage);
    }

    // Not owned; the runtime's services hold the clock.
    platform::time::ManualClock* clock_ = nullptr;
};

}  // namespace puzzledata_test

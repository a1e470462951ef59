/*
 * Keeps named textures and atlases with use counts and a memory budget, and spreads their creation
 * over timer ticks. createTexture() queues a request and its callback; the creation timer takes
 * requests from the front and builds them, compressed ones through posted tasks if so configured,
 * and applayCreateTexture() registers the result and answers the waiters. Registration adds to
 * sizeTexture_; exceeding the budget arms a delayed eviction of unused entries. initialize() must
 * come before the helpers that create resources, because it registers their factories. The manager
 * must be owned by a shared_ptr, as its tasks and timer handler rely on that.
 */
#include "core/assets/textureManager/TextureManager.hpp"

#include <algorithm>

#include "core/assets/textureManager/AdvancedTexture.hpp"
#include "core/assets/textureManager/LoaderRemoteTexture.hpp"
#include "core/assets/textureManager/TextureLoaderFactories.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"

namespace core::assets::textureManager {

using common::ErrorLog;
using platform::display::ConcreteTexture;
using platform::display::Texture;
using platform::display::TextureAtlas;
using platform::events::Event;
using platform::runtime::Timer;
using platform::runtime::TimerEvent;

// textureContext_ is dereferenced without a check when textures are built, so a null argument is
// replaced by a fixed context here.
TextureManager::TextureManager(std::shared_ptr<resourceManager::IResourceManager> resourceManager,
                               std::shared_ptr<fileManager::IFileManager> fileManager,
                               platform::runtime::Runtime& runtime,
                               std::shared_ptr<const ITextureContext> textureContext)
    : resourceManager_(std::move(resourceManager)),
      fileManager_(std::move(fileManager)),
      runtime_(runtime),
      textureContext_(textureContext ? std::move(textureContext)
                                     : std::make_shared<const FixedTextureContext>(nullptr, false)) {}

// The timers' listeners capture a bare this, so both timers are stopped before the members go
// away. Textures are not disposed here; that is the work of destroy().
TextureManager::~TextureManager() {
    if (timerCreateTexture_) timerCreateTexture_->stop();
    if (timerCheckRemove_) timerCheckRemove_->stop();
}

// Cannot be folded into the constructor: registerFactories() needs weak_from_this(), which is
// empty until a shared_ptr owns the object.
void TextureManager::initialize(int intervalCreateTextureMS, int maxGpuMemorySizeMB) {
    intervalCreateTextureMS_ = std::max(MIN_INTERVAL_MS, intervalCreateTextureMS);
    // Widened before multiplying, because 2048 MB is already 2147483648 bytes, one more than a
    // 32-bit int holds.
    maxGpuMemorySize_ = static_cast<std::int64_t>(maxGpuMemorySizeMB) * 1024 * 1024;
    sizeTexture_ = 0;
    registerFactories();
}

// The factories get a weak pointer to the manager. A shared one would form a cycle, since the
// manager holds the resource manager that keeps the factories.
void TextureManager::registerFactories() {
    if (!resourceManager_) return;
    const std::weak_ptr<TextureManager> self = weak_from_this();
    resourceManager_->registeredFactory(std::string(LoaderFactoryTexture::ID),
                                        std::make_shared<LoaderFactoryTexture>(fileManager_, self));
    resourceManager_->registeredFactory(std::string(LoaderFactoryRemoteTexture::ID),
                                        std::make_shared<LoaderFactoryRemoteTexture>(fileManager_, self));
    resourceManager_->registeredFactory(std::string(LoaderFactoryTextureBinary::ID),
                                        std::make_shared<LoaderFactoryTextureBinary>(fileManager_, self));
    resourceManager_->registeredFactory(std::string(LoaderFactoryTextureAtlas::ID),
                                        std::make_shared<LoaderFactoryTextureAtlas>(fileManager_, self));
    resourceManager_->registeredFactory(std::string(RestoreLoaderFactoryTextureAtlas::ID),
                                        std::make_shared<RestoreLoaderFactoryTextureAtlas>(fileManager_, self));
    resourceManager_->registeredFactory(std::string(RestoreLoaderFactoryTexture::ID),
                                        std::make_shared<RestoreLoaderFactoryTexture>(fileManager_, self));
}

// Used wherever several textures are disposed in a row or a waiter still has to be answered, so
// that one exception does not cut the work short.
void TextureManager::disposeQuietly(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    try {
        texture->dispose();
    } catch (...) {
        // A failing disposal must not stop the others.
    }
}

// Disposes everything and leaves the manager empty. The order matters: timer and generation first,
// so that no creation goes on, then the textures, then the registries, and only at the end the
// callbacks.
void TextureManager::destroy() {
    stopCreationTimer();
    // Uploads posted by startAsyncAtf() compare this number and give up when it has changed, so
    // none registers a texture after the teardown.
    ++generation_;
    sizeTexture_ = 0;
    for (const auto& [name, item] : listTexture_) disposeQuietly(item->texture());
    for (const auto& [name, item] : listTextureAtlas_) {
        // Runs while the item is still in the map, because the cache entries are matched through
        // weak pointers that must still lock.
        dropCachesOf(item.get());
        try {
            if (item->atlas()) item->atlas()->dispose();
        } catch (...) {
            // as above
        }
    }
    // Whoever still waits hears that nothing will come.
    auto waiters = std::move(listLoadCreateTexture_);
    // The callbacks were moved out first and run after this reset, so a callback that requests a
    // texture again works on empty registries and its request is not wiped.
    resetRegistries();
    for (auto& [name, callbacks] : waiters)
        for (auto& callback : callbacks)
            if (callback) callback(false);
}

void TextureManager::resetRegistries() {
    listTexture_.clear();
    listTextureAtlas_.clear();
    listCachedTextures_.clear();
    listCreateTexture_.clear();
    listLoadCreateTexture_.clear();
    listAsyncCreateCommand_.clear();
    atlasNameByTextureName_.clear();
}

void TextureManager::clearAllTextuere() {
    destroy();
    resetRegistries();
}

// With checkToCreateList a request waiting in the queue counts as well. Compressed requests
// already handed to posted tasks have left that queue and are not found.
bool TextureManager::isTexture(std::string_view name, bool checkToCreateList) const {
    if (listTexture_.find(name) != listTexture_.end()) return true;
    if (!checkToCreateList) return false;
    return std::any_of(listCreateTexture_.begin(), listCreateTexture_.end(),
                       [&](const auto& request) { return request->nameTexture() == name; });
}

// Counts as a use: each successful call raises the count that removeTexture() without force
// lowers, and eviction passes over entries whose count is above zero.
std::shared_ptr<Texture> TextureManager::getTexture(std::string_view name) {
    const auto it = listTexture_.find(name);
    if (it == listTexture_.end()) {
        ErrorLog::add("texture not found, name = " + std::string(name));
        return nullptr;
    }
    ++it->second->useTexture;
    return it->second->texture();
}

// Adds the entry's weight and, once the total is above the budget, arms the eviction timer; a
// total equal to the budget is still accepted. Removal is not done here, because the waiters for a
// new texture are answered only after it is registered, and an entry without uses could be gone
// before they take it.
void TextureManager::registered(std::int64_t weight) {
    sizeTexture_ += weight;
    if (sizeTexture_ <= maxGpuMemorySize_) return;
    // onEvictionTimer() empties this member, so a new timer is built after each eviction run;
    // until then the existing one is armed again.
    if (!timerCheckRemove_) {
        timerCheckRemove_ = std::make_unique<Timer>(runtime_.timers(), EVICTION_DELAY_MS, 1);
        timerCheckRemove_->addEventListener(TimerEvent::TIMER_COMPLETE, [this](Event&) { onEvictionTimer(); });
    }
    timerCheckRemove_->reset();
    timerCheckRemove_->start();
}

// A second registration under the same name replaces the first. The old weight is subtracted
// before the new one is added: with 30 MB replaced by 20 MB the total falls by 10 MB.
void TextureManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture, int priority, bool atf) {
    if (!texture) return;
    if (auto it = listTexture_.find(name); it != listTexture_.end()) {
        ErrorLog::add("this texture is already loaded");
        // The displaced entry leaves the budget; its texture stays with whoever holds it.
        sizeTexture_ -= it->second->size();
        listTexture_.erase(it);
    }
    auto item = std::make_shared<TextureItem>(std::move(texture), priority, atf);
    // Read before the item is moved into the map. registered() comes last, so the budget is judged
    // with the entry in place.
    const std::int64_t weight = item->size();
    listTexture_[name] = std::move(item);
    registered(weight);
}

// Replaces like addTexture(), but also has to keep the prefix cache and the region index in step
// with the atlas map.
void TextureManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas, int priority,
                                     bool atf) {
    if (!atlas) return;
    if (auto it = listTextureAtlas_.find(name); it != listTextureAtlas_.end()) {
        ErrorLog::add("this texture is already loaded");
        sizeTexture_ -= it->second->size();
        // Must precede the erase: the cache finds the contributor by locking a weak pointer, and
        // that pointer may expire with the map entry.
        dropCachesOf(it->second.get());
        listTextureAtlas_.erase(it);
    }
    auto item = std::make_shared<TextureAtlasItem>(atlas, priority, atf);
    const std::int64_t weight = item->size();
    listTextureAtlas_[name] = std::move(item);
    // try_emplace leaves existing names alone, so the first atlas to enter a region keeps it. If
    // "a.png" and "b.png" both hold "icon", the index goes on pointing to "a.png".
    for (const std::string& region : atlas->getNames()) atlasNameByTextureName_.try_emplace(region, name);
    registered(weight);
}

// useVersion matters only for files; for a web address it is ignored.
std::shared_ptr<fileManager::IResource> TextureManager::createTextureFromUrl(const std::string& url, bool useVersion) {
    // A web address is never read as a local file: it goes to the capped, https-only remote loader.
    if (LoaderRemoteTexture::isWebAddress(url))
        return resourceManager_->createResource(std::string(LoaderFactoryRemoteTexture::ID), url);
    // The argument is wrapped as TextureUrlOptions because std::any gives a value back only under
    // its exact type, and that is the type documented for this factory.
    return resourceManager_->createResource(std::string(LoaderFactoryTexture::ID), url,
                                            {std::any(TextureUrlOptions{.useVersion = useVersion})});
}

std::shared_ptr<fileManager::IResource> TextureManager::createTextureFromBinary(
    const std::string& name, std::shared_ptr<const fileManager::ByteArray> data) {
    return resourceManager_->createResource(std::string(LoaderFactoryTextureBinary::ID), name,
                                            {std::any(std::move(data))});
}

std::shared_ptr<fileManager::IResource> TextureManager::createTextureAtlasFromUrl(const std::string& textureUrl,
                                                                                  const std::string& xmlUrl) {
    // std::any copies the path into a std::string, so the argument does not depend on the caller's
    // string staying alive.
    return resourceManager_->createResource(std::string(LoaderFactoryTextureAtlas::ID), textureUrl, {std::any(xmlUrl)});
}

// The entry is moved out and erased before any callback runs. A callback that requests the same
// name again then opens a new entry instead of growing the list being walked.
void TextureManager::dropWaiters(std::string_view name) {
    const auto it = listLoadCreateTexture_.find(name);
    if (it == listLoadCreateTexture_.end()) return;
    auto callbacks = std::move(it->second);
    listLoadCreateTexture_.erase(it);
    // Nobody waits for ever: the waiters hear that this creation will not register for them.
    for (auto& callback : callbacks)
        if (callback) callback(false);
}

// Without force this only gives back one use of a registered texture, which stays until eviction.
// With force it is unregistered and disposed at once, whatever its count. In both cases, whoever
// waits for a creation under this name is answered false.
void TextureManager::removeTexture(std::string_view name, bool force) {
    dropWaiters(name);
    // Looked up only after dropWaiters(), whose callbacks may themselves change the map.
    const auto it = listTexture_.find(name);
    if (it == listTexture_.end()) {
        const auto queued = std::find_if(listCreateTexture_.begin(), listCreateTexture_.end(),
                                         [&](const auto& request) { return request->nameTexture() == name; });
        if (queued != listCreateTexture_.end()) listCreateTexture_.erase(queued);
        return;
    }
    if (!force) {
        --it->second->useTexture;
        return;
    }
    // This copy keeps the item alive past the erase, so the texture is already unregistered when
    // it is disposed.
    const auto item = it->second;
    sizeTexture_ -= item->size();
    listTexture_.erase(it);
    disposeQuietly(item->texture());
}

bool TextureManager::isTextureAtlas(std::string_view name) const {
    return listTextureAtlas_.find(name) != listTextureAtlas_.end();
}

// Raises the use count in the same way as getTexture(), with removeTextureAtlas() as the
// counterpart.
std::shared_ptr<TextureAtlas> TextureManager::getTextureAtlas(std::string_view name) {
    const auto it = listTextureAtlas_.find(name);
    if (it == listTextureAtlas_.end()) {
        ErrorLog::add("atlas not found, name = " + std::string(name));
        return nullptr;
    }
    ++it->second->useTexture;
    return it->second->atlas();
}

void TextureManager::removeRegionNames(const std::string& atlasName, const TextureAtlas& atlas) {
    // Only the names this atlas entered: a region another atlas serves stays served.
    for (const std::string& region : atlas.getNames()) {
        const auto it = atlasNameByTextureName_.find(region);
        // The owner is compared because a region name may belong to another atlas. In the "icon"
        // example, removing "b.png" leaves the entry of "a.png" in place.
        if (it != atlasNameByTextureName_.end() && it->second == atlasName) atlasNameByTextureName_.erase(it);
    }
}

void TextureManager::removeTextureAtlas(std::string_view name, bool force) {
    const auto it = listTextureAtlas_.find(name);
    if (it == listTextureAtlas_.end()) return;
    const auto item = it->second;
    if (item->atlas()) removeRegionNames(it->first, *item->atlas());
    --item->useTexture;
    if (!force) return;
    evictAtlas(it);
}

// Removes the atlas from every place that refers to it, namely the budget, the prefix cache, the
// region index and the map, and disposes it last. Item and name are copied first, since the erase
// destroys what the iterator points to.
void TextureManager::evictAtlas(std::map<std::string, std::shared_ptr<TextureAtlasItem>, std::less<>>::iterator it) {
    const auto item = it->second;
    const std::string name = it->first;
    sizeTexture_ -= item->size();
    dropCachesOf(item.get());
    if (item->atlas()) removeRegionNames(name, *item->atlas());
    listTextureAtlas_.erase(it);
    try {
        if (item->atlas()) item->atlas()->dispose();
    } catch (...) {
        // A failing disposal must not stop the others.
    }
}

// Drops the whole cached list of each prefix the atlas contributed to, not just its own textures;
// the next getTextures() rebuilds it from the remaining atlases. The item must still be alive,
// because an expired contributor locks to null and matches nothing.
void TextureManager::dropCachesOf(const TextureAtlasItem* item) {
    std::erase_if(listCachedTextures_, [item](const auto& entry) {
        for (const auto& weak : entry.second.textureAtlasNames)
            if (auto contributor = weak.lock(); contributor.get() == item) return true;
        return false;
    });
}

// Collects matching textures from all atlases, in the order of the atlas names since the map is
// sorted, and remembers the list under the prefix. Use counts are not touched.
std::vector<std::shared_ptr<Texture>> TextureManager::getTextures(std::string_view prefix,
                                                                  std::vector<std::shared_ptr<Texture>> result) {
    if (auto cached = listCachedTextures_.find(prefix); cached != listCachedTextures_.end())
        return cached->second.cachedTextures;
    CachedTexturesObject record;
    for (const auto& [name, item] : listTextureAtlas_) {
        if (!item->atlas()) continue;
        auto found = item->atlas()->getTextures(prefix);
        if (found.empty()) continue;
        result.insert(result.end(), found.begin(), found.end());
        // Stored as a weak reference, so the cache does not keep a removed atlas item alive but
        // can still tell which items the list came from.
        record.textureAtlasNames.push_back(item);
    }
    // A prefix without any match is not cached, so an atlas registered later can still supply it.
    if (!record.textureAtlasNames.empty()) {
        record.cachedTextures = result;
        listCachedTextures_.emplace(std::string(prefix), std::move(record));
    }
    return result;
}

// Finds the region in two steps, region name to atlas name to atlas, without searching every
// atlas. An unknown region gives null with no log entry, and the atlas's use count stays as it is.
std::shared_ptr<Texture> TextureManager::getTextureInAtlas(std::string_view name) const {
    const auto index = atlasNameByTextureName_.find(name);
    if (index == atlasNameByTextureName_.end()) return nullptr;
    const auto atlas = listTextureAtlas_.find(index->second);
    if (atlas == listTextureAtlas_.end() || !atlas->second->atlas()) return nullptr;
    return atlas->second->atlas()->getTexture(name);
}

// Pausing stops the ticks but keeps the queue. createTexture() may still start a timer while
// paused; its first tick sees the flag and stops it with the requests untouched.
void TextureManager::pauseCreateTextures(bool value) {
    pauseCreateTextures_ = value;
    if (value) {
        stopCreationTimer();
    } else if (!timerCreateTexture_) {
        startCreationTimer();
    }
}

bool TextureManager::creationTimerRunning() const {
    return timerCreateTexture_ && timerCreateTexture_->running();
}

// An empty result means the name is not registered, which differs from 0, a registered entry
// nobody uses. The count can also be negative, as removal without force lowers it unconditionally.
std::optional<int> TextureManager::useCount(std::string_view name, bool atlas) const {
    if (atlas) {
        const auto it = listTextureAtlas_.find(name);
        if (it == listTextureAtlas_.end()) return std::nullopt;
        return it->second->useTexture;
    }
    const auto it = listTexture_.find(name);
    if (it == listTexture_.end()) return std::nullopt;
    return it->second->useTexture;
}

// A timer is often stopped from inside its own event, where destroying it would pull the object
// from under the running call. It is silenced at once, and a posted task holds it until that task
// has run. The shared_ptr makes the lambda copyable, which a captured unique_ptr would not.
void TextureManager::retireTimer(std::unique_ptr<Timer> timer) {
    if (!timer) return;
    timer->stop();
    timer->removeAllEventListeners();
    runtime_.tasks().post([retired = std::shared_ptr<Timer>(std::move(timer))] {});
}

// Any earlier timer is retired first, so there is one at most and the interval is counted from
// now.
void TextureManager::startCreationTimer() {
    stopCreationTimer();
    timerCreateTexture_ = std::make_unique<Timer>(runtime_.timers(), intervalCreateTextureMS_);
    timerCreateTexture_->addEventListener(TimerEvent::TIMER, [this](Event&) { timerCreateTextureHandler(); });
    timerCreateTexture_->start();
}

void TextureManager::stopCreationTimer() {
    // Moving the pointer out leaves timerCreateTexture_ null, which is what pauseCreateTextures()
    // and creationTimerRunning() test.
    retireTimer(std::move(timerCreateTexture_));
}

// Queues a texture for creation, or answers true at once if it is registered. The callback gets
// its answer later from the tick, or false if the name is removed or the manager destroyed before
// that.
void TextureManager::createTexture(const std::string& nameTexture, bool isAtlas, TextureCreateData::Source data,
                                   const std::string& config, int priority, TextureCallback callback,
                                   bool keepsOwnData) {
    const bool registeredAlready = isAtlas ? isTextureAtlas(nameTexture) : isTexture(nameTexture);
    if (registeredAlready) {
        if (callback) callback(true);
        answerWaiters(nameTexture, true);
        return;
    }
    // An entry here means the name is already being created, so the caller just joins the waiters.
    // The data passed with this call is dropped and the pixels of the first request are used.
    if (auto waiting = listLoadCreateTexture_.find(nameTexture); waiting != listLoadCreateTexture_.end()) {
        waiting->second.push_back(std::move(callback));
        return;
    }
    // Entered even when the callback is empty, because the entry itself marks the name as pending;
    // the places that answer skip empty callbacks.
    listLoadCreateTexture_[nameTexture].push_back(std::move(callback));
    stopCreationTimer();
    auto request = std::make_shared<TextureCreateData>(nameTexture, isAtlas, std::move(data), config, priority,
                                                       TextureCallback{}, keepsOwnData);
    // Requests of high priority go to the front, so the newest of them is built first: A high, B
    // low, C high leaves the queue as C, A, B.
    if (priority == PRIORITY_HIGH) {
        listCreateTexture_.push_front(std::move(request));
    } else {
        listCreateTexture_.push_back(std::move(request));
    }
    // Each new request restarts the interval. With 100 ms, requests at 0 and 60 ms give a first
    // tick at about 160 ms, so a burst is collected before building begins.
    startCreationTimer();
}

// Counterpart of dropWaiters() for a finished creation, with the same rule that the entry is
// erased before the callbacks run.
void TextureManager::answerWaiters(const std::string& name, bool created) {
    const auto it = listLoadCreateTexture_.find(name);
    if (it == listLoadCreateTexture_.end()) return;
    auto callbacks = std::move(it->second);
    listLoadCreateTexture_.erase(it);
    for (auto& callback : callbacks)
        if (callback) callback(created);
}

void TextureManager::creationFailed(const std::string& name, const std::string& why) {
    (void)why;
    ErrorLog::add("error create texture");
    // The waiters end with an error and the name may be requested again.
    answerWaiters(name, false);
}

// Builds at most one texture on the spot per tick, which spreads the cost over time. Compressed
// requests are passed on in the same tick when loadAsynkAtfTexture_ is set. The timer is not
// stopped with the last request but on the following tick, which finds the queue empty.
void TextureManager::timerCreateTextureHandler() {
    // Callbacks run from here may release the last outside owner of the manager; this reference
    // keeps it alive until the tick ends.
    const auto self = shared_from_this();
    for (;;) {
        if (pauseCreateTextures_ || listCreateTexture_.empty()) {
            stopCreationTimer();
            return;
        }
        const std::shared_ptr<TextureCreateData> request = listCreateTexture_.front();
        listCreateTexture_.pop_front();
        const std::string& name = request->nameTexture();
        const bool done = request->isAtlas() ? isTextureAtlas(name) : isTexture(name);
        // The name may have been registered directly through addTexture() while the request was
        // waiting. Its waiters are answered, and the tick counts as used.
        if (done) {
            answerWaiters(name, true);
            return;
        }
        if (request->atf() && loadAsynkAtfTexture_) {
            startAsyncAtf(request);
            continue;  // a compressed request does not use up a tick
        }
        createNow(request);
        return;
    }
}

// Builds a compressed texture in a posted task. The request is listed in listAsyncCreateCommand_
// meanwhile and taken out on success as well as on failure.
void TextureManager::startAsyncAtf(const std::shared_ptr<TextureCreateData>& request) {
    listAsyncCreateCommand_[request->nameTexture()] = request;
    const std::weak_ptr<TextureManager> weak = weak_from_this();
    const std::uint64_t generation = generation_;
    // The upload completes on the next frame's turn, as a GPU reports it done.
    auto complete = [weak, request, generation] {
        const auto self = weak.lock();
        // The manager may be gone or may have been destroyed and emptied since the task was
        // posted; in either case the upload is dropped, the waiters having been answered by
        // destroy().
        if (!self || generation != self->generation_) return;
        const auto* bytes = std::get_if<std::shared_ptr<const fileManager::ByteArray>>(&request->data());
        std::shared_ptr<ConcreteTexture> texture;
        try {
            if (bytes == nullptr || !*bytes) throw platform::display::TextureError("no compressed data");
            texture = AdvancedTexture::fromAtfData(*self->textureContext_, **bytes, 1);
        } catch (const std::exception& e) {
            self->listAsyncCreateCommand_.erase(request->nameTexture());
            self->creationFailed(request->nameTexture(), e.what());
            return;
        }
        // The source data is let go once the texture exists, so pixels and texture are not held
        // together longer than needed.
        request->releaseData();
        self->applayCreateTexture(std::move(texture), request);
    };
    platform::events::TaskQueue& tasks = runtime_.tasks();
    // Posted twice: the first task does nothing but post the upload, which puts it behind the work
    // already queued at that point.
    tasks.post([&tasks, complete = std::move(complete)]() mutable { tasks.post(std::move(complete)); });
}

// Builds the texture at once from whichever source the request holds: a decoded picture, ATF bytes
// or an encoded picture. Missing data and failed uploads both end in creationFailed(), which
// answers the waiters, and in a false result.
bool TextureManager::createNow(const std::shared_ptr<TextureCreateData>& request) {
    const std::string name = request->nameTexture();
    std::shared_ptr<ConcreteTexture> texture;
    try {
        const ITextureContext& context = *textureContext_;
        if (const auto* picture = std::get_if<std::shared_ptr<const fileManager::Picture>>(&request->data());
            picture != nullptr && *picture) {
            texture = AdvancedTexture::fromBitmapData(context, **picture, 1);
        } else if (const auto* bytes = std::get_if<std::shared_ptr<const fileManager::ByteArray>>(&request->data());
                   bytes != nullptr && *bytes) {
            if (request->atf()) {
                texture = AdvancedTexture::fromAtfData(context, **bytes, 1);
            } else {
                texture = AdvancedTexture::fromEncodedData(context, **bytes, 1);
            }
        } else {
            throw platform::display::TextureError("no pixels for " + name);
        }
    } catch (const std::exception& e) {
        creationFailed(name, e.what());
        return false;
    }
    // Pictures and encoded bytes from files reload from their file after a loss; compressed bytes and
    // pictures held only in memory restore from what the texture keeps.
    const bool reloads = !request->atf() && !request->keepsOwnData();
    // A PNG loaded from a file gets the routine; ATF data does not, nor does a picture from
    // LoaderTextureBinaryFile, which sets keepsOwnData. It is attached before registration, so the
    // texture is complete when waiters receive it.
    if (reloads && textureContext_->handleLostContext()) giveReloadRoutine(*texture, name, request->isAtlas());
    request->releaseData();
    applayCreateTexture(std::move(texture), request);
    return true;
}

// Gives the texture a callback that reloads its file through the matching restore loader. The
// callback holds the manager weakly, so a texture outliving the manager is simply not refilled.
void TextureManager::giveReloadRoutine(ConcreteTexture& texture, const std::string& name, bool atlas) {
    const std::weak_ptr<TextureManager> weak = weak_from_this();
    texture.onRestore = [weak, name, atlas](ConcreteTexture&) {
        const auto self = weak.lock();
        if (!self || !self->resourceManager_) return;
        std::shared_ptr<fileManager::IResource> resource;
        if (atlas) {
            // Cuts the name at its first dot, so "ui/main.png" gives "ui/main.xml". The restore
            // loader loads only the image, so this path merely fills the argument.
            const std::string xml = name.substr(0, name.find('.')) + ".xml";
            resource = self->resourceManager_->createResource(std::string(RestoreLoaderFactoryTextureAtlas::ID), name,
                                                              {std::any(xml)});
        } else {
            resource = self->resourceManager_->createResource(std::string(RestoreLoaderFactoryTexture::ID), name);
        }
        if (resource) resource->load();
    };
}

// Last step of both creation routes. Registration is checked again because the name can be taken
// while an upload is under way; the surplus texture is then disposed and the waiters still hear
// true, as the name is available.
void TextureManager::applayCreateTexture(std::shared_ptr<ConcreteTexture> texture,
                                         const std::shared_ptr<TextureCreateData>& dataTexture) {
    const std::string name = dataTexture->nameTexture();
    listAsyncCreateCommand_.erase(name);
    if (dataTexture->isAtlas()) {
        if (!isTextureAtlas(name)) {
            std::shared_ptr<TextureAtlas> atlas;
            try {
                atlas = std::make_shared<TextureAtlas>(texture, dataTexture->config());
            } catch (const std::exception& e) {
                // A description that cannot be turned into an atlas leaves a texture nobody owns,
                // so it is disposed here. creationFailed() answers the waiters with false, hence
                // the return before the final answer.
                disposeQuietly(texture);
                creationFailed(name, e.what());
                return;
            }
            addTextureAtlas(name, std::move(atlas), dataTexture->priority(), dataTexture->atf());
        } else {
            disposeQuietly(texture);  // registered meanwhile: this one is not needed
        }
    } else if (!isTexture(name)) {
        addTexture(name, std::move(texture), dataTexture->priority(), dataTexture->atf());
    } else {
        disposeQuietly(texture);
    }
    answerWaiters(name, true);
}

// Frees unused entries by rising priority until the total is below the budget. A priority is
// cleared completely before the total is checked: with a budget of 100 MB, 130 MB in use and
// unused entries of 20 MB low and 40 MB at the next priority, the passes give 110 and then 70 MB.
// Entries in use stay, even if the budget remains exceeded.
void TextureManager::onEvictionTimer() {
    // Retired rather than destroyed because this runs inside the timer's own event. The emptied
    // member lets the next registration over the budget build a new timer.
    retireTimer(std::move(timerCheckRemove_));
    bool evicted = false;
    for (int p = PRIORITY_LOW; p <= PRIORITY_HIGH; ++p) {
        for (auto it = listTexture_.begin(); it != listTexture_.end();) {
            // Zero or less counts as unused, since releases can push the count below zero.
            if (it->second->useTexture <= 0 && it->second->priority() == p) {
                const auto item = it->second;
                sizeTexture_ -= item->size();
                it = listTexture_.erase(it);
                disposeQuietly(item->texture());
                evicted = true;
            } else {
                ++it;
            }
        }
        for (auto it = listTextureAtlas_.begin(); it != listTextureAtlas_.end();) {
            if (it->second->useTexture <= 0 && it->second->priority() == p) {
                // evictAtlas() erases the entry and returns no iterator, so the successor is taken
                // first; erasing from a std::map leaves the other iterators valid.
                auto next = std::next(it);
                evictAtlas(it);
                it = next;
                evicted = true;
            } else {
                ++it;
            }
        }
        if (evicted && sizeTexture_ < maxGpuMemorySize_) return;
    }
}

}  // namespace core::assets::textureManager

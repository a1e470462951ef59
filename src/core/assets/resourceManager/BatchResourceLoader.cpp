/*
 * Loads a set of resources as one unit and reports a single "complete" or "error" after every
 * member has ended. load() counts members already loaded, listens to the rest, starts the files
 * itself and leaves other resources to the resource manager's queue. Each ending goes through
 * onMemberEnd, and the last one triggers complete(). A failure does not stop the others; it only
 * decides which event is sent.
 */
#include "core/assets/resourceManager/BatchResourceLoader.hpp"

#include "core/common/ErrorLog.hpp"

namespace core::assets::resourceManager {

using fileManager::IResource;
using platform::events::Event;

BatchResourceLoader::BatchResourceLoader(std::shared_ptr<IResourceManager> resourceManager)
    : resourceManager_(std::move(resourceManager)) {}

// The listeners hold a plain pointer to this batch, and members may outlive it.
BatchResourceLoader::~BatchResourceLoader() {
    stopListening();
}

// An empty batch counts as loaded, so its load() completes at once.
bool BatchResourceLoader::isLoaded() const {
    if (destroyed_) return false;
    for (const auto& [path, file] : files_)
        if (!file->isLoaded()) return false;
    for (const auto& [path, other] : others_)
        if (!other->isLoaded()) return false;
    return true;
}

void BatchResourceLoader::add(const std::shared_ptr<IResource>& resource) {
    if (!resource) return;
    const std::string path = resource->path();
    if (files_.count(path) != 0 || others_.count(path) != 0) {
        common::ErrorLog::add("The file has already been added");
        return;
    }
    // The number of members is the target that ends a run, so it must not change while one is in
    // progress.
    if (loading_) {
        common::ErrorLog::add("The loading process is not completed");
        return;
    }
    ++added_;
    // Files are kept apart because load() starts them directly, while the other resources wait for
    // the queue.
    if (auto file = std::dynamic_pointer_cast<fileManager::IFile>(resource)) {
        files_[path] = std::move(file);
    } else {
        others_[path] = resource;
    }
}

std::shared_ptr<IResource> BatchResourceLoader::getResourceLoadeded(std::string_view path) const {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    if (auto it = others_.find(path); it != others_.end()) return it->second;
    return nullptr;
}

// The raw pointer only identifies the member; the maps own it. Passing this as the listeners'
// owner lets removeEventListenersOf(this) drop them without touching anyone else's.
void BatchResourceLoader::listen(const std::shared_ptr<IResource>& member) {
    IResource* raw = member.get();
    member->addEventListener(
        IResource::COMPLETE, [this, raw](Event&) { onMemberEnd(raw, true); }, this);
    member->addEventListener(
        IResource::ERROR, [this, raw](Event&) { onMemberEnd(raw, false); }, this);
}

void BatchResourceLoader::load() {
    if (destroyed_) return;
    if (isLoaded()) {
        loading_ = false;
        completed_ = true;
        finished_ = 0;
        const auto self = weak_from_this().lock();  // a listener may let go of the last holder
        dispatchEventType(IResource::COMPLETE);
        return;
    }
    if (loading_) return;
    // State is reset for each run, so load() can be called again after an error; members that did
    // load are then counted as finished and not requested again.
    loading_ = true;
    completed_ = false;
    failed_.clear();
    finished_ = 0;
    // Walk copies: a member may end synchronously and the batch complete in the middle.
    const auto files = files_;
    const auto others = others_;
    // Starting waits until every member has been counted and listened to, since a file that ends
    // inside its own load() would otherwise be compared with an incomplete count.
    std::vector<std::shared_ptr<fileManager::IFile>> toStart;
    for (const auto& [path, file] : files) {
        if (file->isLoaded()) {
            ++finished_;
        } else {
            listen(file);
            toStart.push_back(file);
        }
    }
    for (const auto& [path, other] : others) {
        if (other->isLoaded()) {
            ++finished_;
        } else {
            listen(other);
        }
    }
    // loading_ is tested before each start because a callback from an earlier file may have ended
    // the run, for instance through destroy().
    for (const auto& file : toStart)
        if (loading_) file->load();
    if (loading_ && resourceManager_) resourceManager_->initiateQueueLoading();
}

void BatchResourceLoader::onMemberEnd(IResource* member, bool ok) {
    if (!loading_) return;
    // Detaching at the first ending makes each member count once, even if it sends another event
    // later.
    member->removeEventListenersOf(this);
    ++finished_;
    if (!ok) {
        for (const auto& [path, file] : files_)
            if (file.get() == member) failed_.push_back(file);
        for (const auto& [path, other] : others_)
            if (other.get() == member) failed_.push_back(other);
    }
    // Failures count as finished too. With three members, one already loaded, the run ends after
    // two more endings of either kind.
    if (finished_ >= added_) complete();
}

void BatchResourceLoader::complete() {
    stopListening();
    // Cleared before dispatching, so a listener can call load() again from inside the event.
    loading_ = false;
    if (!failed_.empty()) {
        finished_ = 0;
        const auto self = weak_from_this().lock();
        fileManager::dispatchErrorEvent(*this);
        return;
    }
    completed_ = true;
    finished_ = 0;
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    dispatchEventType(IResource::COMPLETE);
}

void BatchResourceLoader::stopListening() {
    for (const auto& [path, file] : files_) file->removeEventListenersOf(this);
    for (const auto& [path, other] : others_) other->removeEventListenersOf(this);
}

// Counts members, not bytes: one finished of four gives 0.25. It returns to 0 after a failed run,
// since complete() resets the count without setting completed_.
double BatchResourceLoader::progress() const {
    if (completed_) return 1;
    if (added_ == 0) return 0;
    return static_cast<double>(finished_) / static_cast<double>(added_);
}

void BatchResourceLoader::destroy() {
    stopListening();
    // The maps are emptied before anything is unloaded, so code reacting to an unload finds no
    // members here.
    const auto files = std::move(files_);
    const auto others = std::move(others_);
    files_.clear();
    others_.clear();
    for (const auto& [path, file] : files) file->unload();
    for (const auto& [path, other] : others) other->unload();
    loading_ = false;
    completed_ = false;
    // This is final: from now on load() returns at once and isLoaded() is false.
    destroyed_ = true;
}

}  // namespace core::assets::resourceManager

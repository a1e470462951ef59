/*
 * Makes resources from registered factories and limits how many are in the loading list at once. A
 * create method builds a loader, queue() wraps it and puts it in loading_ or, when that is full,
 * in pending_; initiateQueueLoading() then starts what is in loading_. Each resource that finishes
 * frees its place and brings in the next waiting one, which is started straight away. The lists
 * share the resources with their callers and drop them once they finish or unload.
 */
#include "core/assets/resourceManager/ResourceManager.hpp"

#include <algorithm>

#include "core/assets/resourceManager/LoaderResourceList.hpp"
#include "core/common/ErrorLog.hpp"

namespace core::assets::resourceManager {

using fileManager::IResource;
using platform::events::Event;

ResourceManager::ResourceManager(std::shared_ptr<fileManager::IFileManager> fileManager)
    : fileManager_(std::move(fileManager)) {}

ResourceManager::~ResourceManager() {
    destroy();
}

// Starts from an empty state, so factories registered earlier are lost and custom ones have to be
// registered after this call.
void ResourceManager::initialize() {
    destroy();
    baseFactory_ = std::make_shared<ResourceFactoryBase>();
    registeredFactory(std::string(LoaderFactoryString::ID), std::make_shared<LoaderFactoryString>(fileManager_),
                      std::make_shared<ResourceFactoryString>());
    registeredFactory(std::string(LoaderFactoryImage::ID), std::make_shared<LoaderFactoryImage>(fileManager_),
                      std::make_shared<ResourceFactoryImage>());
    registeredFactory(std::string(LoaderFactoryBinary::ID), std::make_shared<LoaderFactoryBinary>(fileManager_),
                      std::make_shared<ResourceFactoryBinary>());
}

// Resources may live on with their callers, and their listeners capture this manager, so they are
// removed before the lists are cleared. loading_ can hold null places during a walk, hence its
// check.
void ResourceManager::destroy() {
    for (const auto& r : loading_)
        if (r) r->removeEventListenersOf(this);
    for (const auto& r : pending_) r->removeEventListenersOf(this);
    loading_.clear();
    pending_.clear();
    loaderFactories_.clear();
    resourceFactories_.clear();
    baseFactory_.reset();
}

// A second registration of an id replaces both factories. A null resource factory is stored as it
// is, and queue() falls back to the base one.
void ResourceManager::registeredFactory(const std::string& id, std::shared_ptr<ILoaderFactory> loaderFactory,
                                        std::shared_ptr<IResourceFactory> resourceFactory) {
    loaderFactories_[id] = std::move(loaderFactory);
    resourceFactories_[id] = std::move(resourceFactory);
}

// An id registered with a null loader factory is treated as unregistered.
std::shared_ptr<ILoaderFactory> ResourceManager::factory(const std::string& id) const {
    const auto it = loaderFactories_.find(id);
    if (it == loaderFactories_.end() || !it->second) {
        common::ErrorLog::add("type factoryLoader not registered");
        throw UnknownLoaderFactoryError("type factoryLoader not registered: " + id);
    }
    return it->second;
}

// Unlike createResource(), the file methods do not look for a queued twin: two calls with one path
// give two resources.
std::shared_ptr<IResource> ResourceManager::createStringFile(const std::string& path) {
    const std::string id(LoaderFactoryString::ID);
    return queue(factory(id)->create(id, path));
}

std::shared_ptr<IResource> ResourceManager::createImageFile(const std::string& path, bool useVersion) {
    const std::string id(LoaderFactoryImage::ID);
    const auto loaderFactory = factory(id);
    // A registered image factory without the unversioned interface falls through to the ordinary
    // create().
    if (!useVersion)
        if (auto* unversioned = dynamic_cast<IUnversionedLoaderFactory*>(loaderFactory.get()))
            return queue(unversioned->createUnversioned(id, path));
    return queue(loaderFactory->create(id, path));
}

std::shared_ptr<IResource> ResourceManager::createBinaryFile(const std::string& path) {
    const std::string id(LoaderFactoryBinary::ID);
    return queue(factory(id)->create(id, path));
}

std::shared_ptr<IResource> ResourceManager::createResource(const std::string& id, const std::string& path,
                                                           std::vector<std::any> extra) {
    // Looked up first, so an unknown id throws before the queue is searched.
    const auto loaderFactory = factory(id);
    auto same = [&](const std::shared_ptr<Resource>& r) { return r && r->path() == path && r->resourceId() == id; };
    // Resources are matched while they are queued; once one has finished, the same id and path
    // give a new one. For a match the extra arguments of this call are dropped.
    if (auto it = std::find_if(loading_.begin(), loading_.end(), same); it != loading_.end()) return *it;
    if (auto it = std::find_if(pending_.begin(), pending_.end(), same); it != pending_.end()) return *it;
    return queue(loaderFactory->create(id, path, LoaderArgs(std::move(extra))));
}

std::shared_ptr<ILoaderResourceList> ResourceManager::createResourceList() {
    // Needs a manager that is owned by a shared_ptr; otherwise shared_from_this() throws.
    return std::make_shared<LoaderResourceList>(shared_from_this());
}

std::shared_ptr<IResource> ResourceManager::queue(const std::shared_ptr<ILoader>& loader) {
    if (!loader) return nullptr;
    std::shared_ptr<IResourceFactory> resourceFactory;
    // The loader's own id selects the resource class, for example ResourceString for a loader made
    // by createStringFile().
    if (auto it = resourceFactories_.find(loader->resourceId()); it != resourceFactories_.end())
        resourceFactory = it->second;
    if (!resourceFactory) resourceFactory = baseFactory_ ? baseFactory_ : std::make_shared<ResourceFactoryBase>();
    std::shared_ptr<Resource> resource = resourceFactory->create(loader);
    Resource* raw = resource.get();
    // Attached for both lists, since a waiting resource can be unloaded too. The listeners for its
    // end are added in admit().
    resource->addEventListener(
        Resource::UNLOAD, [this, raw](Event&) { onUnload(raw); }, this);
    if (loading_.size() < MAX_LOADING_QUEUE) {
        admit(resource);
    } else {
        pending_.push_back(resource);
    }
    return resource;
}

// The listeners capture a raw pointer because a shared one, stored inside the resource's own
// listeners, would keep the resource alive through itself.
void ResourceManager::admit(const std::shared_ptr<Resource>& resource) {
    Resource* raw = resource.get();
    loading_.push_back(resource);
    resource->addEventListener(
        IResource::COMPLETE, [this, raw](Event&) { onFinished(raw); }, this);
    resource->addEventListener(
        IResource::ERROR, [this, raw](Event&) { onFinished(raw); }, this);
}

// Loads can end inside load(), which changes loading_ during the walk. While walking_ is set,
// ended resources leave a null place instead of being erased, so the indexes hold. Say three are
// in loading_ and one waits: end is 3, the first ends at once, place 0 becomes null, and the
// waiting one goes to index 3 and is started by onFinished(). The walk stops before it, and the
// null place is erased last.
void ResourceManager::initiateQueueLoading() {
    // A nested call from a listener walks too, but leaves the clean-up and the flag to the
    // outermost one.
    const bool outer = !walking_;
    walking_ = true;
    const std::size_t end = loading_.size();
    // The second bound matters when a listener calls destroy(), which empties the list during the
    // walk.
    for (std::size_t i = 0; i < end && i < loading_.size(); ++i) {
        // The local copy holds the resource during load(), even when its place is set to null
        // meanwhile.
        if (const std::shared_ptr<Resource> resource = loading_[i]) resource->load();
    }
    if (!outer) return;
    std::erase(loading_, nullptr);
    walking_ = false;
}

// Runs for success and failure alike. Removing the manager's listeners also removes the one for
// "unload", so a finished resource that is unloaded and loaded again is outside the queue.
void ResourceManager::onFinished(Resource* resource) {
    resource->removeEventListenersOf(this);
    const std::string path = resource->path();
    auto it = std::find_if(loading_.begin(), loading_.end(),
                           [&](const std::shared_ptr<Resource>& r) { return r && r->path() == path; });
    // Keeps the resource alive until this method returns, after its place has been given up.
    std::shared_ptr<Resource> keep;
    if (it != loading_.end()) {
        keep = *it;
        if (walking_) {
            it->reset();
        } else {
            loading_.erase(it);
        }
    }
    if (!pending_.empty()) {
        std::shared_ptr<Resource> next = pending_.front();
        pending_.pop_front();
        // Admission comes before load(), so the listeners are there if it ends at once. A waiting
        // resource that its caller already loaded to the end repeats its result here, which frees
        // its place again.
        admit(next);
        next->load();
    }
}

// Compares by pointer, so another resource with the same path stays queued. The same null-place
// rule as in onFinished() applies during a walk.
void ResourceManager::onUnload(Resource* resource) {
    resource->removeEventListenersOf(this);
    auto same = [&](const std::shared_ptr<Resource>& r) { return r.get() == resource; };
    if (auto it = std::find_if(loading_.begin(), loading_.end(), same); it != loading_.end()) {
        if (walking_) {
            it->reset();
        } else {
            loading_.erase(it);
        }
        return;
    }
    if (auto it = std::find_if(pending_.begin(), pending_.end(), same); it != pending_.end()) pending_.erase(it);
}

}  // namespace core::assets::resourceManager

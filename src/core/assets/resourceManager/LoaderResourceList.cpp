/*
 * Collects resources made by the manager and reports on them as one group. The add methods create
 * and queue the members, load() starts listening to them, and the manager's initiateQueueLoading()
 * is what sets them going. Each member's "complete" rechecks the whole group, while the first
 * "error" empties the list and ends it.
 */
#include "core/assets/resourceManager/LoaderResourceList.hpp"

#include <algorithm>

#include "core/common/ErrorLog.hpp"

namespace core::assets::resourceManager {

using fileManager::IResource;
using platform::events::Event;

LoaderResourceList::LoaderResourceList(std::shared_ptr<IResourceManager> resourceManager)
    : resourceManager_(resourceManager) {}

// Members can outlive the list, and their listeners capture it.
LoaderResourceList::~LoaderResourceList() {
    stopListening();
}

// Once the manager is gone the add methods do nothing, and the list stays as it was.
void LoaderResourceList::addStringFile(const std::string& path) {
    if (auto manager = resourceManager_.lock()) resources_.push_back(manager->createStringFile(path));
}

void LoaderResourceList::addImageFile(const std::string& path) {
    if (auto manager = resourceManager_.lock()) resources_.push_back(manager->createImageFile(path, true));
}

void LoaderResourceList::addBinaryFile(const std::string& path) {
    if (auto manager = resourceManager_.lock()) resources_.push_back(manager->createBinaryFile(path));
}

void LoaderResourceList::addResource(const std::string& id, const std::string& path, std::vector<std::any> extra) {
    if (auto manager = resourceManager_.lock())
        resources_.push_back(manager->createResource(id, path, std::move(extra)));
}

// An empty list reads as loaded, which is why failed_ is tested first: onError() empties the list,
// and without the flag a failed group would look complete. A null entry counts as not loaded.
bool LoaderResourceList::isLoaded() const {
    if (failed_) return false;
    return std::all_of(resources_.begin(), resources_.end(), [](const auto& r) { return r && r->isLoaded(); });
}

void LoaderResourceList::load() {
    if (loadCalled_) return;
    loadCalled_ = true;
    // With no members, or with all of them finished beforehand, no further event would come, so
    // the result is sent at once.
    if (isLoaded()) {
        const auto self = weak_from_this().lock();  // a listener may let go of the last holder
        dispatchEventType(IResource::COMPLETE);
        return;
    }
    for (const auto& resource : resources_) {
        if (!resource) continue;
        resource->addEventListener(
            IResource::COMPLETE, [this](Event&) { onComplete(); }, this);
        resource->addEventListener(
            IResource::ERROR, [this](Event&) { onError(); }, this);
    }
}

// Runs once per member that completes. With three members the first two calls return here and the
// third passes. This relies on a resource marking itself finished before it sends its event.
void LoaderResourceList::onComplete() {
    if (!isLoaded()) return;
    stopListening();
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    dispatchEventType(IResource::COMPLETE);
}

void LoaderResourceList::onError() {
    // Detaching walks resources_, so it has to come before the clear.
    stopListening();
    resources_.clear();
    failed_ = true;
    const auto self = weak_from_this().lock();
    fileManager::dispatchErrorEvent(*this);
}

void LoaderResourceList::stopListening() {
    for (const auto& resource : resources_)
        if (resource) resource->removeEventListenersOf(this);
}

// After a failure the list is empty, so every path is logged and gives null.
std::shared_ptr<IResource> LoaderResourceList::getResource(std::string_view path) const {
    for (const auto& resource : resources_)
        if (resource && resource->path() == path) return resource;
    common::ErrorLog::add("this path not founded");
    return nullptr;
}

}  // namespace core::assets::resourceManager

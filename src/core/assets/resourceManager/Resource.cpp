/*
 * Runs one loader and keeps its outcome in three flags: load() sets started_, the loader's answer
 * sets finished_ and failed_, and unload() clears all three. Events go out after the flags have
 * changed, so a listener that asks isLoaded() or calls load() sees the new state.
 */
#include "core/assets/resourceManager/Resource.hpp"

#include "core/assets/resourceManager/LoaderFile.hpp"

namespace core::assets::resourceManager {

using platform::events::Event;

Resource::Resource(std::shared_ptr<ILoader> loader) : loader_(std::move(loader)) {}

Resource::~Resource() {
    if (loader_) loader_->removeEventListenersOf(this);
}

// The first call starts the loader, a call while it runs does nothing, and a call after the end
// repeats the stored result.
void Resource::load() {
    if (!started_) {
        // Set before the loader runs, so a load() made from inside that call does not start it
        // twice.
        started_ = true;
        loader_->addEventListener(
            ILoader::COMPLETE_LOAD, [this](Event&) { onLoaderEnd(true); }, this);
        loader_->addEventListener(
            ILoader::ERROR_LOAD, [this](Event&) { onLoaderEnd(false); }, this);
        loader_->load();
        return;
    }
    if (!finished_) return;
    const auto self = weak_from_this().lock();
    if (failed_) {
        dispatchError();
    } else {
        dispatchEventType(COMPLETE);
    }
}

void Resource::onLoaderEnd(bool ok) {
    loader_->removeEventListenersOf(this);
    finished_ = true;
    failed_ = !ok;
    const auto self = weak_from_this().lock();  // the manager lets go of a resource that finished
    if (ok) {
        dispatchEventType(COMPLETE);
    } else {
        dispatchError();
    }
}

// Detaching comes before destroy(), so a loader that still answers is not heard.
void Resource::unload() {
    loader_->removeEventListenersOf(this);
    loader_->destroy();
    started_ = false;
    finished_ = false;
    failed_ = false;
    const auto self = weak_from_this().lock();
    dispatchEventType(UNLOAD);
}

fileManager::FileContent Resource::loaderContent() const {
    // Custom loaders that are not file loaders end up with empty content.
    if (const auto* file = dynamic_cast<const LoaderFile*>(loader_.get())) return file->content();
    return {};
}

}  // namespace core::assets::resourceManager

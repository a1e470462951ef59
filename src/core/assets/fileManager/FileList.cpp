/*
 * Loads a set of files through the manager and reports them as one resource. load() obtains each
 * file, listens to it and starts it, and the handlers count completions until the awaited number
 * is reached. The first error ends the wait and unloads the files this list started. Listeners
 * carry the list as their owner, so they can be removed together.
 */
#include "core/assets/fileManager/FileList.hpp"

#include <algorithm>

#include "core/assets/fileManager/IFileManager.hpp"
#include "core/common/ErrorLog.hpp"

namespace core::assets::fileManager {

using platform::events::Event;

FileList::FileList(IFileManager& manager, std::vector<std::shared_ptr<FileInfo>> infos, bool cash)
    : manager_(&manager), infos_(std::move(infos)), cash_(cash), numToLoad_(infos_.size()) {}

FileList::~FileList() {
    stopListening();
}

bool FileList::isLoaded() const {
    if (unloaded_) return false;
    for (const auto& [name, file] : recorded_)
        if (!file || !file->isLoaded()) return false;
    return true;
}

std::shared_ptr<IFile> FileList::getLoadedFile(std::string_view name) const {
    const auto it = recorded_.find(name);
    if (it == recorded_.end()) {
        common::ErrorLog::add("file not founded");
        return nullptr;
    }
    return it->second;
}

void FileList::load() {
    // A copy, so that unload() clearing infos_ during the loop does not disturb it.
    const auto infos = infos_;
    // One file given twice (a cached name listed twice) is awaited once, so the list still ends.
    std::vector<const IFile*> seen;
    numToLoad_ = 0;
    for (const auto& info : infos) {
        if (!info) continue;
        auto file = manager_->createFileFromFileInfo(info, cash_);
        if (!file) continue;
        // Recorded before the duplicate test, so a repeated file is still found under its name.
        recorded_[info->name()] = file;
        if (std::find(seen.begin(), seen.end(), file.get()) != seen.end()) continue;
        seen.push_back(file.get());
        ++numToLoad_;
        if (file->isLoaded()) {
            // An already loaded file counts at once and never enters started_, so onError() does
            // not unload it.
            ++numLoaded_;
            continue;
        }
        file->addEventListener(
            IResource::COMPLETE, [this](Event&) { onComplete(); }, this);
        file->addEventListener(
            IResource::ERROR, [this](Event&) { onError(); }, this);
        started_.push_back(file);
        file->load();
    }
    // Covers a list that is empty or whose files were all loaded beforehand, where no completion
    // event would follow.
    if (isLoaded() && numLoaded_ >= numToLoad_) {
        stopListening();
        const auto self = weak_from_this().lock();  // a listener may let go of the last holder
        dispatchEventType(IResource::COMPLETE);
    }
}

void FileList::onComplete() {
    ++numLoaded_;
    if (numLoaded_ == numToLoad_) {
        stopListening();
        const auto self = weak_from_this().lock();  // a listener may let go of the last holder
        dispatchEventType(IResource::COMPLETE);
    }
}

void FileList::onError() {
    // Listeners go first, so unloading the files cannot call back into this list.
    stopListening();
    const auto started = std::move(started_);
    started_.clear();
    for (const auto& file : started) file->unload();
    recorded_.clear();
    const auto self = weak_from_this().lock();
    dispatchErrorEvent(*this);
}

void FileList::stopListening() {
    for (const auto& file : started_) file->removeEventListenersOf(this);
}

void FileList::unload() {
    infos_.clear();
    stopListening();
    started_.clear();
    // With cash_ set the files are left loaded; only this list's references to them go.
    if (!cash_)
        for (const auto& [name, file] : recorded_) file->unload();
    recorded_.clear();
    unloaded_ = true;
}

}  // namespace core::assets::fileManager

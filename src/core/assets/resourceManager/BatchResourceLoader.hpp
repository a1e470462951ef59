// A load group of files and resources that reports once, after every member has ended.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::assets::resourceManager {

/// Member files are started by the batch itself (outside the queue's limit); other members wait for the
/// manager's queue, which load() walks. Sends "error" when a member failed during this load, else
/// "complete". Shares its members with their makers.
class BatchResourceLoader : public platform::events::EventDispatcher,
                            public std::enable_shared_from_this<BatchResourceLoader> {
public:
    explicit BatchResourceLoader(std::shared_ptr<IResourceManager> resourceManager);
    ~BatchResourceLoader() override;

    /// Every member counts as loaded (a file: loaded; any other resource: finished either way).
    [[nodiscard]] bool isLoaded() const;
    void add(const std::shared_ptr<fileManager::IResource>& resource);
    /// The member file of that path, else the other member, else null.
    [[nodiscard]] std::shared_ptr<fileManager::IResource> getResourceLoadeded(std::string_view path) const;
    void load();
    /// Unloads every member and forgets them.
    void destroy();
    [[nodiscard]] double progress() const;
    /// The members that failed; empty while none has.
    [[nodiscard]] const std::vector<std::shared_ptr<fileManager::IResource>>& getErrorLoadedResources() const {
        return failed_;
    }
    [[nodiscard]] bool loading() const { return loading_; }

private:
    void listen(const std::shared_ptr<fileManager::IResource>& member);
    void onMemberEnd(fileManager::IResource* member, bool ok);
    void complete();
    void stopListening();

    std::shared_ptr<IResourceManager> resourceManager_;
    std::map<std::string, std::shared_ptr<fileManager::IFile>, std::less<>> files_;
    std::map<std::string, std::shared_ptr<fileManager::IResource>, std::less<>> others_;
    std::size_t added_ = 0;
    std::size_t finished_ = 0;
    bool loading_ = false;
    bool completed_ = false;
    bool destroyed_ = false;
    std::vector<std::shared_ptr<fileManager::IResource>> failed_;
};

}  // namespace core::assets::resourceManager

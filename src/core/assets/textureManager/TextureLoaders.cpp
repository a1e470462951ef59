/*
 * Turns files and in-memory image bytes into textures registered with the texture manager, and
 * refills registered textures after a lost GPU context. The normal loaders finish at once when
 * their path is already registered; otherwise they obtain the pixels, hand them to
 * TextureManager::createTexture and report loadComplete() or loadError() when it answers. Any of
 * these waits may outlast the loader, so callbacks check a weak pointer plus a generation number
 * or token that destroy() changes. The restore loaders reuse the listening code but upload into
 * the existing texture instead of queueing a new one.
 */
#include "core/assets/textureManager/TextureLoaders.hpp"

#include "core/assets/textureManager/TextureManager.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/display/AtfContainer.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace core::assets::textureManager {

using fileManager::FileContent;
using fileManager::FileInfo;
using fileManager::IResource;
using platform::events::Event;

namespace {

/// The pixel source a file's content gives: its bytes, or its decoded picture; none for anything else.
std::optional<TextureCreateData::Source> sourceOf(const FileContent& content) {
    // Bytes are asked for first, so content that offers them goes to the manager undecoded and the
    // manager picks the ATF or picture route.
    if (auto bytes = content.bytes()) return TextureCreateData::Source(std::move(bytes));
    if (auto picture = content.picture()) return TextureCreateData::Source(std::move(picture));
    return std::nullopt;
}

/// Writes a reloaded file's pixels into a re-created texture; false (with a trace line) when they do not fit.
bool uploadInto(const std::shared_ptr<platform::display::Texture>& texture, const FileContent& content,
                const std::string& name) {
    // The cast gives null for a null texture as well as for another kind of Texture. Both count as
    // success, so a restore does not fail over a texture that went away while its file was
    // loading.
    auto concrete = std::dynamic_pointer_cast<platform::display::ConcreteTexture>(texture);
    if (!concrete || concrete->isDisposed()) return true;  // nothing of ours to fill
    try {
        if (auto bytes = content.bytes()) {
            // The format is judged from the bytes themselves, not from the file's extension;
            // whatever does not look like a picture is uploaded as ATF.
            if (platform::image::PictureDecoder::looksLikePicture(*bytes)) {
                auto decoded = platform::image::PictureDecoder::decode(*bytes);
                // Throwing sends a decoder failure down the same path as a failed upload: one
                // trace line and a false result.
                if (!decoded) throw platform::display::TextureError(decoded.error);
                concrete->uploadPixels(decoded.picture.rgba);
            } else {
                concrete->uploadAtf(*bytes);
            }
        } else if (auto picture = content.picture()) {
            concrete->uploadPixels(picture->rgba);
        } else {
            throw platform::display::TextureError("the file holds no pixels");
        }
    } catch (const std::exception& e) {
        platform::trace::Trace::write("Error restoring texture " + name + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace

// --- LoaderTextureFile ---

LoaderTextureFile::LoaderTextureFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                     std::string path, std::weak_ptr<TextureManager> textureManager, bool useVersion)
    : Loader(std::move(fileManager), std::move(resourceId), std::move(path)),
      useVersion_(useVersion),
      textureManager_(std::move(textureManager)) {}

// The file's listeners capture a bare this, so they must be gone before the loader is, in case the
// file lives on elsewhere.
LoaderTextureFile::~LoaderTextureFile() {
    stopListening();
}

// Both listeners are registered with this as their owner, which lets stopListening() remove them
// together. It reaches them through file_, so file_ has to name the file being listened to.
void LoaderTextureFile::listenTo(const std::shared_ptr<fileManager::IFile>& file) {
    file_ = file;
    file_->addEventListener(
        IResource::COMPLETE, [this](Event&) { completeLoadHandler(); }, this);
    file_->addEventListener(
        IResource::ERROR, [this](Event&) { errorLoadHandler(); }, this);
}

void LoaderTextureFile::stopListening() {
    if (file_) file_->removeEventListenersOf(this);
}

// Starts the load, or ends it at once: with an error when either manager is gone, with success
// when the path is already registered. Otherwise the path continues through completeLoadHandler()
// and createTexture().
void LoaderTextureFile::load() {
    const auto manager = textureManager_.lock();
    if (!manager || !fileManager_) {
        loadError();
        return;
    }
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    // Must come before listenTo() overwrites file_; afterwards the listeners on an earlier file
    // could no longer be reached and would still report here.
    stopListening();
    auto file = fileManager_->createFileFromFileInfo(
        std::make_shared<FileInfo>(path_, FileInfo::IMAGE_TYPE, useVersion_), true);
    if (!file) {
        loadError();
        return;
    }
    // Listening starts before load(), so a file that answers from within load() is not missed.
    listenTo(file);
    file->load();
}

void LoaderTextureFile::completeLoadHandler() {
    stopListening();
    progress_ = 0.4;
    createTexture();
}

// The file leaves file_ before unload() and loadError(), so if reporting the error leads to
// another load(), that load starts without the failed file.
void LoaderTextureFile::errorLoadHandler() {
    stopListening();
    const auto file = std::move(file_);
    file_.reset();
    if (file) file->unload();
    loadError();
}

// Hands the loaded content to the manager's creation queue. The file is held only by a local, so
// it is released on every way out, including the error returns.
void LoaderTextureFile::createTexture() {
    const auto manager = textureManager_.lock();
    const auto file = std::move(file_);
    file_.reset();
    if (!manager) {
        loadError();
        return;
    }
    // Asked again because another request may have registered the same path while the file was
    // loading.
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    auto source = file ? sourceOf(file->content()) : std::nullopt;
    if (!source) {
        loadError();  // a file with neither bytes nor a picture
        return;
    }
    // The callback fires on a later timer tick. The weak pointer covers a loader that was deleted,
    // the generation one that was destroyed but still exists: if 0 was captured and destroy() has
    // made it 1, the answer is dropped. The bare this is used only once the lock has succeeded.
    const std::uint64_t generation = generation_;
    std::weak_ptr<Loader> weak = weak_from_this();
    manager->createTexture(path_, false, std::move(*source), {}, TextureManager::PRIORITY_LOW,
                           [weak, this, generation](bool created) {
                               const auto self = weak.lock();
                               if (!self || generation != generation_) return;
                               createTextureCallback(created);
                           });
}

void LoaderTextureFile::createTextureCallback(bool created) {
    if (created) {
        loadComplete();
    } else {
        loadError();
    }
}

// The generation is raised first because removeTexture() answers false to everyone waiting for the
// name, this loader included; with the old number that answer would surface as loadError(). The
// path is cleared only after the removal that needs it. A later load() ends in loadError(), as the
// file manager has been released.
void LoaderTextureFile::destroy() {
    ++generation_;
    stopListening();
    file_.reset();
    // The true argument also finds a request still in the creation queue, so a texture not yet
    // built is cancelled too.
    if (const auto manager = textureManager_.lock(); manager && manager->isTexture(path_, true))
        manager->removeTexture(path_, true);
    resourceId_.clear();
    path_.clear();
    progress_ = 0;
    fileManager_.reset();
}

// --- RestoreLoaderTextureFile ---

RestoreLoaderTextureFile::RestoreLoaderTextureFile(std::shared_ptr<fileManager::IFileManager> fileManager,
                                                   std::string resourceId, std::string path,
                                                   std::weak_ptr<TextureManager> textureManager)
    : LoaderTextureFile(std::move(fileManager), std::move(resourceId), std::move(path), std::move(textureManager),
                        true) {}

// Unlike the base version it does not stop when the path is registered: a registered texture is
// exactly what is to be refilled.
void RestoreLoaderTextureFile::load() {
    if (!fileManager_) {
        loadError();
        return;
    }
    stopListening();
    auto file = fileManager_->createFileFromFileInfo(std::make_shared<FileInfo>(path_), true);
    if (!file) {
        loadError();
        return;
    }
    listenTo(file);
    file->load();
}

void RestoreLoaderTextureFile::completeLoadHandler() {
    stopListening();
    progress_ = 0.4;
    createTexture();
}

// Fills the registered texture directly, without the creation queue. When the manager, the
// registration or the file is gone there is nothing to refill and the load still completes; only a
// failed upload is an error.
void RestoreLoaderTextureFile::createTexture() {
    const auto file = std::move(file_);
    file_.reset();
    const auto manager = textureManager_.lock();
    if (manager && manager->isTexture(path_) && file) {
        if (!uploadInto(manager->getTexture(path_), file->content(), path_)) {
            loadError();
            return;
        }
    }
    loadComplete();
}

// --- LoaderTextureAtlasFile ---

LoaderTextureAtlasFile::LoaderTextureAtlasFile(std::shared_ptr<fileManager::IFileManager> fileManager,
                                               std::string resourceId, std::string pathTexture, std::string pathXml,
                                               std::weak_ptr<TextureManager> textureManager)
    : Loader(std::move(fileManager), std::move(resourceId), std::move(pathTexture)),
      textureManager_(std::move(textureManager)),
      pathXml_(std::move(pathXml)) {}

// Same rule as for the single file: the list's listeners capture a bare this.
LoaderTextureAtlasFile::~LoaderTextureAtlasFile() {
    stopListening();
}

// One pair of listeners on the list stands for all its files, so completion is handled once for
// image and description together.
void LoaderTextureAtlasFile::listenTo(const std::shared_ptr<fileManager::FileList>& list) {
    fileList_ = list;
    fileList_->addEventListener(
        IResource::COMPLETE, [this](Event&) { completeLoadHandler(); }, this);
    fileList_->addEventListener(
        IResource::ERROR, [this](Event&) { errorLoadHandler(); }, this);
}

void LoaderTextureAtlasFile::stopListening() {
    if (fileList_) fileList_->removeEventListenersOf(this);
}

// Loads image and description as one list. The image path is also the atlas's registered name, so
// it alone decides whether the work is already done.
void LoaderTextureAtlasFile::load() {
    const auto manager = textureManager_.lock();
    if (!manager || !fileManager_) {
        loadError();
        return;
    }
    if (manager->isTextureAtlas(path_)) {
        loadComplete();
        return;
    }
    stopListening();
    auto list = fileManager_->createFilesFromFileInfoList(
        {std::make_shared<FileInfo>(path_), std::make_shared<FileInfo>(pathXml_, FileInfo::STRING_TYPE)}, false);
    listenTo(list);
    list->load();
}

void LoaderTextureAtlasFile::completeLoadHandler() {
    stopListening();
    progress_ = 0.4;
    createTextureAtlas();
}

// Emptying fileList_ before reporting leaves no trace of the failed list for a following load().
void LoaderTextureAtlasFile::errorLoadHandler() {
    stopListening();
    const auto list = std::move(fileList_);
    fileList_.reset();
    if (list) list->unload();
    loadError();
}

// Needs both files: an image without pixels or a missing description ends in loadError(). The
// description travels as text and is parsed only when the manager builds the atlas.
void LoaderTextureAtlasFile::createTextureAtlas() {
    const auto manager = textureManager_.lock();
    const auto list = std::move(fileList_);
    fileList_.reset();
    if (!manager || !list) {
        loadError();
        return;
    }
    if (manager->isTextureAtlas(path_)) {
        loadComplete();
        return;
    }
    // Files are fetched from the list by path, so their order in the list does not matter.
    const auto image = list->getLoadedFile(path_);
    const auto description = list->getLoadedFile(pathXml_);
    auto source = image ? sourceOf(image->content()) : std::nullopt;
    if (!source || !description) {
        loadError();
        return;
    }
    // As in the single-file loader, an answer meant for a load before destroy() is recognised by
    // its old number.
    const std::uint64_t generation = generation_;
    std::weak_ptr<Loader> weak = weak_from_this();
    manager->createTexture(path_, true, std::move(*source), description->content().asText(),
                           TextureManager::PRIORITY_LOW, [weak, this, generation](bool created) {
                               const auto self = weak.lock();
                               if (!self || generation != generation_) return;
                               createTextureCallback(created);
                           });
}

void LoaderTextureAtlasFile::createTextureCallback(bool created) {
    if (created) {
        loadComplete();
    } else {
        loadError();
    }
}

// Silences both stages: a list still loading loses its listeners, and a creation already handed to
// the manager finds a changed generation.
void LoaderTextureAtlasFile::destroy() {
    ++generation_;
    stopListening();
    fileList_.reset();
}

// --- RestoreLoaderTextureAtlasFile ---

RestoreLoaderTextureAtlasFile::RestoreLoaderTextureAtlasFile(std::shared_ptr<fileManager::IFileManager> fileManager,
                                                             std::string resourceId, std::string pathTexture,
                                                             std::string pathXml,
                                                             std::weak_ptr<TextureManager> textureManager)
    : LoaderTextureAtlasFile(std::move(fileManager), std::move(resourceId), std::move(pathTexture), std::move(pathXml),
                             std::move(textureManager)) {}

// Only the image is requested, since the atlas keeps its regions and just the pixels are lost. The
// inherited completeLoadHandler() then reaches the override of createTextureAtlas() below.
void RestoreLoaderTextureAtlasFile::load() {
    if (!fileManager_) {
        loadError();
        return;
    }
    stopListening();
    auto list = fileManager_->createFilesFromFileInfoList({std::make_shared<FileInfo>(path_)}, false);
    listenTo(list);
    list->load();
}

// Uploads into the texture the atlas already uses, so the atlas object stays the same. A missing
// manager, atlas or image completes without an upload; only a failed upload is an error.
void RestoreLoaderTextureAtlasFile::createTextureAtlas() {
    const auto list = std::move(fileList_);
    fileList_.reset();
    const auto manager = textureManager_.lock();
    const auto image = list ? list->getLoadedFile(path_) : nullptr;
    if (manager && manager->isTextureAtlas(path_) && image) {
        const auto atlas = manager->getTextureAtlas(path_);
        if (atlas && !uploadInto(atlas->texture(), image->content(), path_)) {
            loadError();
            return;
        }
    }
    loadComplete();
}

// --- LoaderTextureBinaryFile ---

LoaderTextureBinaryFile::LoaderTextureBinaryFile(std::shared_ptr<fileManager::IFileManager> fileManager,
                                                 std::string resourceId, std::string path,
                                                 std::weak_ptr<TextureManager> textureManager,
                                                 std::shared_ptr<const fileManager::ByteArray> data)
    : Loader(std::move(fileManager), std::move(resourceId), std::move(path)),
      textureManager_(std::move(textureManager)),
      data_(std::move(data)) {}

LoaderTextureBinaryFile::~LoaderTextureBinaryFile() = default;

// The bytes are decoded in a posted task, so missing or undecodable data is reported from there
// and not from within load().
void LoaderTextureBinaryFile::load() {
    const auto manager = textureManager_.lock();
    if (!manager) {
        loadError();
        return;
    }
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    // The token does the work of the generation number in the other loaders: destroy() replaces
    // alive_, which expires every weak copy taken before it, while a later load() takes a copy of
    // the new one.
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<Loader> weak = weak_from_this();
    // The runtime's decoder answers on a later loop turn.
    manager->runtime().tasks().post([this, alive, weak] {
        // Holding self for the whole task keeps the loader alive even if reporting the result
        // releases its last outside owner.
        const auto self = weak.lock();
        if (!self || alive.expired()) return;
        if (!data_) {
            loadError();
            return;
        }
        auto result = platform::image::PictureDecoder::decode(*data_);
        if (!result) {
            loadError();  // "ioError" of the decoder
            return;
        }
        decoded(std::make_shared<const fileManager::Picture>(std::move(result.picture)));
    });
}

void LoaderTextureBinaryFile::decoded(std::shared_ptr<const fileManager::Picture> picture) {
    progress_ = 0.4;
    const auto manager = textureManager_.lock();
    if (!manager) {
        loadError();
        return;
    }
    // The path may have been registered between load() and this task.
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<Loader> weak = weak_from_this();
    // The closing true is keepsOwnData: the manager then gives the texture no reload routine, as
    // there is no file behind it.
    manager->createTexture(
        path_, false, std::move(picture), {}, TextureManager::PRIORITY_LOW,
        [this, alive, weak](bool created) {
            const auto self = weak.lock();
            if (!self || alive.expired()) return;
            if (created) {
                loadComplete();
            } else {
                loadError();
            }
        },
        true);
}

// The token is replaced rather than just dropped, so the loader has a valid one for another
// load().
void LoaderTextureBinaryFile::destroy() {
    alive_ = std::make_shared<bool>(true);  // a decode or creation in flight reports to nobody
}

}  // namespace core::assets::textureManager

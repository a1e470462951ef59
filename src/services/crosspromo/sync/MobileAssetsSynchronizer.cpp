/*
 * Keeps the cross-promotion manifest and its widgets' files on disk and answers lookups from that
 * copy. The cache step reads the stored manifest through the file service, parses it and walks it
 * with cache addresses in place of remote ones. After a remote walk the remote manifest becomes
 * the local one, the fetched files are written under cache names, and the cache step runs again.
 * Writing, walking and lookups all build their names with cacheFileName, so a change there applies
 * to the three together. Steps that continue after a load or a report first test a liveness token,
 * because the object may be gone by then.
 */
#include "services/crosspromo/sync/MobileAssetsSynchronizer.hpp"

#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/common/Logger.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/net/PercentEncode.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/crosspromo/sync/ManifestAccess.hpp"

namespace services::crosspromo::sync {

using core::assets::fileManager::FileInfo;
using core::assets::fileManager::IFile;
using core::common::Logger;

namespace {

// The pointer cast yields null for another implementation of the private files; the result is then
// empty and no cache address can be formed.
std::optional<std::filesystem::path> rootOf(platform::runtime::Runtime& runtime) {
    if (const auto* files = dynamic_cast<const platform::files::PrivateFiles*>(&runtime.privateFiles()))
        return files->root();
    return std::nullopt;
}

/// A native path as the path of a "file://" address: every byte but [A-Za-z0-9._~/-] percent-encoded.
std::string addressPath(const std::string& path) {
    // The slash is kept so that the folders stay separate. A percent sign in a file name becomes
    // "%25", so decoding the address once gives back the name on disk.
    return platform::net::percentEncodeAllBut(path, "._-~/");
}

}  // namespace

// A given folder wins over the runtime's root. It must be the folder the private files write to,
// because writes go through them while reads use addresses built from this path.
MobileAssetsSynchronizer::MobileAssetsSynchronizer(
    std::string manifestUrl, std::shared_ptr<core::assets::fileManager::IFileManager> fileManager,
    std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager,
    platform::runtime::Runtime& runtime, std::optional<std::filesystem::path> dataFolder)
    : BaseAssetsSynchronizer(std::move(manifestUrl), std::move(fileManager), std::move(resourceManager), runtime),
      dataFolder_(dataFolder ? std::move(dataFolder) : rootOf(runtime)) {
    // Needs dataFolder_ already set, since cacheAddress reads it; without a folder the address
    // stays empty.
    manifestAddress_ = cacheAddress(MANIFEST_FILE);
}

std::string MobileAssetsSynchronizer::cacheAddress(std::string_view fileName) const {
    if (!dataFolder_) return {};
    // Made absolute and normalised, so a relative folder or one with "." parts still gives a full
    // path.
    const std::filesystem::path path =
        (std::filesystem::absolute(*dataFolder_) / CACHE_FOLDER / std::string(fileName)).lexically_normal();
    std::string native = path.generic_string();
    if (!native.starts_with('/')) native.insert(0, 1, '/');
    return "file://" + addressPath(native);
}

std::optional<std::string> MobileAssetsSynchronizer::cacheFileName(std::string_view configurationId,
                                                                   std::string_view widgetId, std::string_view suffix) {
    if (!isUsableName(configurationId) || !isUsableName(widgetId)) return std::nullopt;
    std::string name = "cfg_" + encodeName(configurationId) + "_wdg=" + encodeName(widgetId);
    // The layout's suffix is a constant of this class and is added as it stands; any other suffix
    // comes from the manifest and is checked and encoded like the ids.
    if (suffix == GUI_CONFIG_SUFFIX) {
        name += suffix;
    } else {
        if (!isUsableName(suffix)) return std::nullopt;
        name += encodeName(suffix);
    }
    // Measured after encoding, which can lengthen a name. A name that is too long is refused, not
    // cut, since two cut names could become the same.
    if (name.size() > kMaxFileNameBytes) return std::nullopt;
    return name;
}

// ---- lookups

std::shared_ptr<IFile> MobileAssetsSynchronizer::getFileForWidgetAsset(
    const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
    std::string_view imageName) const {
    // Only the cache address is asked for, so a picture held under its remote address alone is not
    // found here.
    const auto name = cacheFileName(access::id(configuration), access::id(widget), imageName);
    if (!name || !dataFolder_) return nullptr;
    return heldWithContent(cacheAddress(*name));
}

std::shared_ptr<IFile> MobileAssetsSynchronizer::getGUIConfigFileForWidget(
    const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget) const {
    const auto name = cacheFileName(access::id(configuration), access::id(widget), GUI_CONFIG_SUFFIX);
    if (!name || !dataFolder_) return nullptr;
    return heldWithContent(cacheAddress(*name));
}

std::optional<std::string> MobileAssetsSynchronizer::layoutAddress(
    WalkKind kind, const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
    const manifest::CrossPromoWidgetAssets& assets) const {
    if (kind == WalkKind::Remote) return BaseAssetsSynchronizer::layoutAddress(kind, configuration, widget, assets);
    const auto name = cacheFileName(access::id(configuration), access::id(widget), GUI_CONFIG_SUFFIX);
    if (!name || !dataFolder_) return std::nullopt;
    return cacheAddress(*name);
}

std::optional<std::string> MobileAssetsSynchronizer::pictureAddress(
    WalkKind kind, const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
    const manifest::CrossPromoImage& image) const {
    if (kind == WalkKind::Remote) return BaseAssetsSynchronizer::pictureAddress(kind, configuration, widget, image);
    // The cache name uses the picture's name, the key that getFileForWidgetAsset receives; its
    // fileName serves for the remote address.
    const auto name = cacheFileName(access::id(configuration), access::id(widget), access::name(image));
    if (!name || !dataFolder_) return std::nullopt;
    return cacheAddress(*name);
}

// ---- the cache step

void MobileAssetsSynchronizer::loadLocalManifest() {
    auto& files = runtime_.privateFiles();
    // A failure here is only logged; the listing below decides whether there is a manifest to
    // read.
    if (const auto made = files.makeFolder(CACHE_FOLDER); !made)
        Logger::log("Cross-promotion cache folder cannot be made: " + made.errorText);
    const std::string manifestName = std::string(CACHE_FOLDER) + "/" + std::string(MANIFEST_FILE);
    const auto listing = files.list(CACHE_FOLDER);
    const bool present = listing.ok && std::find(listing.names.begin(), listing.names.end(),
                                                 std::string(MANIFEST_FILE)) != listing.names.end();
    // With nothing to read, initialisation still counts as finished, so listeners are not left
    // waiting.
    if (!present || !dataFolder_ || !fileManager_) {
        report(ReportEvent::TYPE_INITIALIZATION_FINISHED);
        return;
    }
    // Drops the entry held from an earlier read, so that a manifest just rewritten by writeCache
    // is loaded afresh.
    fileManager_->removeFile(manifestAddress_);
    auto info = std::make_shared<FileInfo>(manifestAddress_, FileInfo::STRING_TYPE, false);
    info->maxBytes = kMaxManifestBytes;
    const auto file = fileManager_->createFileFromFileInfo(std::move(info));
    // The load may end after this object is destroyed; the callback tests the token before it
    // touches any member.
    const std::weak_ptr<bool> alive = aliveToken();
    loadAlone(file, [this, alive](bool ok) {
        if (alive.expired()) return;
        localManifestRead(ok);
    });
}

void MobileAssetsSynchronizer::localManifestRead(bool ok) {
    std::shared_ptr<const manifest::CrossPromoManifest> parsed;
    if (ok) {
        const auto file = fileManager_->getFile(manifestAddress_);
        if (file && file->isLoaded()) parsed = access::parseManifest(file->content().asText());
    }
    // Covers both a failed load and text that is no manifest. localManifest_ keeps its earlier
    // value.
    if (!parsed) {
        Logger::log("Local Manifest loading failed");
        report(ReportEvent::TYPE_INITIALIZATION_FINISHED);
        return;
    }
    Logger::log("Local Manifest successfully loaded");
    localManifest_ = std::move(parsed);
    // No report on this path yet: cacheWalkFinished sends it at the end of the walk.
    startWalk(WalkKind::Cache, localManifest_);
}

void MobileAssetsSynchronizer::cacheWalkFinished() {
    platform::trace::Trace::write("Local Manifest loading finished");
    report(ReportEvent::TYPE_INITIALIZATION_FINISHED);
}

// ---- the end of a remote walk

void MobileAssetsSynchronizer::saveRemoteManifestAsLocal() {
    // Comes first because writeCache works from localManifest_.
    localManifest_ = remoteManifest_;
    writeCache();
    setStatus(STATUS_SYNCHRONIZED);
    // A listener may destroy this object during the report, so the token is taken beforehand and
    // tested before the next member is used.
    const std::weak_ptr<bool> alive = aliveToken();
    report(ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS);
    if (alive.expired()) return;
    // writeCache removes the remote entries from the file service; this reload brings the files
    // back under their cache addresses. It can report during the call, hence the second test.
    loadLocalManifest();
    if (alive.expired()) return;
    platform::trace::Trace::write("Manifest synchronization finished");
    report(ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS);
}

void MobileAssetsSynchronizer::writeCacheFile(const std::string& fileName, std::string_view bytes) {
    const std::string name = std::string(CACHE_FOLDER) + "/" + fileName;
    if (const auto written = runtime_.privateFiles().writeAtomic(name, bytes); !written)
        Logger::log("Cross-promotion cache file " + fileName + " cannot be written: " + written.errorText);
}

void MobileAssetsSynchronizer::writeCache() {
    Logger::log("Start of saving files to local storage");
    auto& files = runtime_.privateFiles();
    if (const auto made = files.makeFolder(CACHE_FOLDER); !made)
        Logger::log("Cross-promotion cache folder cannot be made: " + made.errorText);
    if (localManifest_) writeCacheFile(std::string(MANIFEST_FILE), access::manifestText(*localManifest_));
    const auto writeHeld = [&](const std::string& remoteAddress, const std::optional<std::string>& fileName) {
        if (!fileName || !isRemoteAddress(remoteAddress)) return;
        const auto file = heldWithContent(remoteAddress);
        if (!file) return;
        const auto content = file->content();
        // Binary content is written byte for byte; content without bytes is written as its text.
        if (const auto bytes = content.bytes()) {
            writeCacheFile(*fileName, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        } else {
            writeCacheFile(*fileName, content.asText());
        }
        fileManager_->removeFile(remoteAddress);
    };
    if (localManifest_ && fileManager_) {
        const auto& configurations = access::configurations(*localManifest_);
        for (std::size_t c = 0; c < configurations.size() && c < kMaxConfigurations; ++c) {
            const auto& configuration = access::deref(configurations[c]);
            const auto& widgets = access::widgets(configuration);
            for (std::size_t w = 0; w < widgets.size() && w < kMaxWidgets; ++w) {
                const auto& widget = access::deref(widgets[w]);
                if (!passOverReason(configuration, widget).empty()) continue;
                // Only the assets set of the current index is stored.
                const auto* assets = access::assetsFor(widget, texturesSetIndex_);
                const std::string& configurationId = access::id(configuration);
                const std::string& widgetId = access::id(widget);
                // The two parts are joined without a separator, so assetsUrl must bring its own
                // trailing slash. The result has to equal the address the remote walk loaded, or
                // no held file is found and nothing is written.
                writeHeld(access::assetsUrl(widget) + access::guiConfigName(*assets),
                          cacheFileName(configurationId, widgetId, GUI_CONFIG_SUFFIX));
                for (const auto& entry : access::images(*assets)) {
                    const auto& image = access::deref(entry);
                    writeHeld(access::assetsUrl(widget) + access::fileName(image),
                              cacheFileName(configurationId, widgetId, access::name(image)));
                }
            }
        }
    }
    Logger::log("Finish of saving files to local storage");
}

// ---- clearing

void MobileAssetsSynchronizer::clearCache() {
    // The base's part runs first; the folder removed afterwards is made again by the next cache
    // step or write.
    BaseAssetsSynchronizer::clearCache();
    if (const auto removed = runtime_.privateFiles().remove(CACHE_FOLDER); !removed)
        Logger::log("Cross-promotion cache folder cannot be removed: " + removed.errorText);
}

}  // namespace services::crosspromo::sync

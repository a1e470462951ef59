/*
 * Fetches the cross-promotion manifest, then walks its configurations and widgets, loading one
 * layout or picture at a time. A request that succeeds leads into startWalk; advanceWalk then
 * alternates between nextWalkFile, which picks a file, and walkFileEnded, which judges it, until
 * walkEnded hands over to the remote or cache ending. The walk's position lives in one Walk
 * object, while outcomes go to a status table keyed by configuration and widget. The textures set
 * index has to be set before init for init to load anything. Reports run listeners that may
 * destroy the synchroniser, so code that continues after one checks a weak token first.
 */
#include "services/crosspromo/sync/BaseAssetsSynchronizer.hpp"

#include <pugixml.hpp>
#include <span>

#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/BatchResourceLoader.hpp"
#include "core/common/Logger.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/net/PercentEncode.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/crosspromo/sync/ManifestAccess.hpp"

namespace services::crosspromo::sync {

using core::assets::fileManager::FileInfo;
using core::assets::fileManager::IFile;
using core::assets::fileManager::IResource;
using core::common::Logger;
using platform::events::Event;
using platform::net::ErrorEvent;

// The resumable position of one walk. It has to outlive a call because a file may finish loading
// on a later turn, and the next step then resumes from these indexes.
struct BaseAssetsSynchronizer::Walk {
    // The Enter phases move to the next entry before looking at it, while NextPicture looks at the
    // picture index as it stands.
    enum class Phase : std::uint8_t { EnterConfiguration, EnterWidget, NextPicture };

    WalkKind kind;
    // The walk shares ownership, so clearCache or a newer remote manifest cannot free the entries
    // it is still indexing.
    std::shared_ptr<const manifest::CrossPromoManifest> manifest;
    std::size_t configuration = 0;
    std::size_t widget = 0;
    std::size_t picture = 0;
    // False until the first configuration is entered, so that the first entry keeps index 0 and
    // later entries add one; widgetsStarted does the same for widgets and is reset for each
    // configuration walked.
    bool started = false;
    bool widgetsStarted = false;
    Phase phase = Phase::EnterConfiguration;
    // True from handing a file to loadAlone until its outcome is taken; advanceWalk does nothing
    // meanwhile.
    bool waiting = false;
    // Whether the current file is the layout rather than a picture, which decides the checks
    // applied and whether the picture index moves.
    bool layout = false;
    std::shared_ptr<IFile> current;
    std::string currentAddress;
    // Copied into the load callback, so that an outcome belonging to a replaced walk is recognised
    // and ignored.
    std::uint64_t generation = 0;
};

// Nothing is requested here: loading begins with init or synchronizeData. The manifest loader is
// created once and reused for later requests.
BaseAssetsSynchronizer::BaseAssetsSynchronizer(
    std::string manifestUrl, std::shared_ptr<core::assets::fileManager::IFileManager> fileManager,
    std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager,
    platform::runtime::Runtime& runtime)
    : manifestUrl_(std::move(manifestUrl)),
      fileManager_(std::move(fileManager)),
      resourceManager_(std::move(resourceManager)),
      runtime_(runtime),
      status_(std::make_unique<manifest::SyncStatus>(STATUS_NOT_SYNCHRONIZED)),
      manifestRequest_(std::make_unique<platform::net::UrlLoader>(runtime.http())) {}

BaseAssetsSynchronizer::~BaseAssetsSynchronizer() {
    *alive_ = false;
    // The request and batch listeners lead back to this object, so they are detached before the
    // members go. The request loses its listeners before close, so closing cannot call into a
    // half-destroyed synchroniser.
    dropManifestRequest();
    manifestRequest_->close();
    if (batch_) batch_->removeAllEventListeners();
}

std::string BaseAssetsSynchronizer::configurationKey(std::string_view configurationId) {
    return "cfg_" + std::string(configurationId);
}

std::string BaseAssetsSynchronizer::widgetKey(std::string_view configurationId, std::string_view widgetId) {
    return configurationKey(configurationId) + "_wdg=" + std::string(widgetId);
}

std::string BaseAssetsSynchronizer::encodeName(std::string_view name) {
    // The encoded form may be three times as long as the name: "a b" becomes "a%20b", five bytes
    // instead of three. Length limits therefore have to be checked on the encoded text.
    return platform::net::percentEncodeAllBut(name, "._-");
}

bool BaseAssetsSynchronizer::isUsableName(std::string_view name) {
    // Dots pass through encodeName unchanged, so "." and ".." would keep their path meaning if
    // they were not refused here.
    return !name.empty() && name != "." && name != "..";
}

bool BaseAssetsSynchronizer::isRemoteAddress(std::string_view address) {
    return (address.starts_with("https://") || address.starts_with("http://")) &&
           platform::net::isAllowedRequestUrl(address);
}

// ---- status

manifest::SyncStatus BaseAssetsSynchronizer::getStatus() const {
    return *status_;
}

void BaseAssetsSynchronizer::setStatus(std::int32_t statusId) {
    status_ = std::make_unique<manifest::SyncStatus>(statusId);
}

void BaseAssetsSynchronizer::setItemStatus(const std::string& key, std::int32_t statusId) {
    items_[key] = statusId;
}

std::int32_t BaseAssetsSynchronizer::itemStatus(const std::string& key) const {
    const auto it = items_.find(key);
    // A key that has not been recorded reads as not synchronised, so asking about an unknown id is
    // no error and adds no entry.
    return it == items_.end() ? STATUS_NOT_SYNCHRONIZED : it->second;
}

manifest::SyncStatus BaseAssetsSynchronizer::getConfigurationStatus(const std::string& configurationId,
                                                                    const std::optional<std::string>& widgetId) const {
    // Without a widget id the answer is the configuration's own entry, which also turns to failed
    // when one of its widgets fails.
    const std::string key = widgetId ? widgetKey(configurationId, *widgetId) : configurationKey(configurationId);
    return manifest::SyncStatus(itemStatus(key), configurationId, widgetId);
}

void BaseAssetsSynchronizer::report(std::string_view type) {
    // The event lives on this stack frame and listeners run inside the call, so state they may
    // read has to be set beforehand.
    ReportEvent event(type);
    dispatchEvent(event);
}

// ---- lookups

std::shared_ptr<IFile> BaseAssetsSynchronizer::heldWithContent(const std::string& address) const {
    auto file = fileManager_ ? fileManager_->getFile(address) : nullptr;
    // A file that is known but still loading, or loaded empty, counts as absent, so callers need
    // no loaded check of their own.
    if (!file || !file->isLoaded() || file->content().empty()) return nullptr;
    return file;
}

std::shared_ptr<IFile> BaseAssetsSynchronizer::getFileForWidgetAsset(
    const manifest::CrossPromoConfiguration& /*configuration*/, const manifest::CrossPromoWidget& widget,
    std::string_view imageName) const {
    return heldWithContent(access::assetsUrl(widget) + std::string(imageName));
}

std::shared_ptr<IFile> BaseAssetsSynchronizer::getGUIConfigFileForWidget(
    const manifest::CrossPromoConfiguration& /*configuration*/, const manifest::CrossPromoWidget& widget) const {
    // The layout depends on the current textures set index. The address is built just as
    // layoutAddress builds it for a remote walk, which is how a file loaded by that walk is found
    // again.
    const auto* assets = access::assetsFor(widget, texturesSetIndex_);
    if (assets == nullptr) return nullptr;
    return heldWithContent(access::assetsUrl(widget) + access::guiConfigName(*assets));
}

std::shared_ptr<const manifest::CrossPromoManifest> BaseAssetsSynchronizer::getManifest() const {
    // The local manifest wins even when a newer remote one has arrived, until the remote walk ends
    // and replaces it. With no local manifest, the remote one is returned while its files may
    // still be loading.
    return localManifest_ ? localManifest_ : remoteManifest_;
}

std::optional<std::string> BaseAssetsSynchronizer::layoutAddress(
    WalkKind kind, const manifest::CrossPromoConfiguration& /*configuration*/, const manifest::CrossPromoWidget& widget,
    const manifest::CrossPromoWidgetAssets& assets) const {
    // The base has no address for a cache walk. The walk treats a missing address as a failed
    // widget, so a class that starts cache walks has to override this and pictureAddress.
    if (kind != WalkKind::Remote) return std::nullopt;
    return access::assetsUrl(widget) + access::guiConfigName(assets);
}

std::optional<std::string> BaseAssetsSynchronizer::pictureAddress(
    WalkKind kind, const manifest::CrossPromoConfiguration& /*configuration*/, const manifest::CrossPromoWidget& widget,
    const manifest::CrossPromoImage& image) const {
    if (kind != WalkKind::Remote) return std::nullopt;
    return access::assetsUrl(widget) + access::fileName(image);
}

// ---- init, the base cache step, clearing

void BaseAssetsSynchronizer::init() {
    // A repeated init replaces the listener instead of adding a second one, which would request
    // the remote manifest twice.
    if (localListener_ != platform::events::kNoListener) removeEventListener(localListener_);
    localListener_ = addEventListener(
        ReportEvent::TYPE_LOCAL_MANIFEST_LOADING_SUCCESS, [this](Event&) { onLocalManifestLoadingSuccess(); }, this);
    // With the index still at its initial -1, only the listener is installed and nothing is
    // loaded.
    if (texturesSetIndex_ >= 0) loadLocalManifest();
}

void BaseAssetsSynchronizer::onLocalManifestLoadingSuccess() {
    Logger::log("Local manifest loaded successfully");
    // The listener serves one report: it is removed before the remote request so that a later
    // local load does not start another through it.
    if (localListener_ != platform::events::kNoListener) removeEventListener(localListener_);
    localListener_ = platform::events::kNoListener;
    requestRemoteManifest();
}

void BaseAssetsSynchronizer::loadLocalManifest() {
    Logger::log("---- Warning! You should override this method in your descendant classes ----");
    // The first report runs the listener set by init, which starts the remote request inside the
    // call, before the initialisation report goes out. Other listeners may drop the last reference
    // to this object, hence the token taken beforehand.
    const std::weak_ptr<bool> alive = alive_;
    report(ReportEvent::TYPE_LOCAL_MANIFEST_LOADING_SUCCESS);
    if (alive.expired()) return;
    report(ReportEvent::TYPE_INITIALIZATION_FINISHED);
}

void BaseAssetsSynchronizer::clearCache() {
    // Only the manifests are released; item statuses, files in the file service and a running walk
    // are left as they are.
    localManifest_.reset();
    remoteManifest_.reset();
}

// ---- synchronisation

void BaseAssetsSynchronizer::synchronizeData() {
    Logger::log("Manifest synchronization started");
    setStatus(STATUS_SYNCHRONIZATION_IN_PROGRESS);
    // Both manifests must be held for the shortcut. After a remote walk has ended in this base,
    // both point to the same manifest, so a further call reports success without a request.
    if (localManifest_ && remoteManifest_ && access::version(*localManifest_) >= access::version(*remoteManifest_)) {
        Logger::log("--- local version of x-promo data is up to date ---");
        setStatus(STATUS_SYNCHRONIZED);
        report(ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS);
        return;
    }
    requestRemoteManifest();
}

void BaseAssetsSynchronizer::dropManifestRequest() {
    // The loader is reused, so old listeners have to go before new ones are added; otherwise one
    // completion would be handled twice.
    manifestRequest_->removeAllEventListeners();
}

void BaseAssetsSynchronizer::requestRemoteManifest() {
    Logger::log("Start of remote manifest loading URL=" + manifestUrl_);
    dropManifestRequest();
    if (!isRemoteAddress(manifestUrl_)) {
        // A refused address takes the security failure path within this call, so a caller of
        // synchronizeData may see the failure reports before it returns.
        remoteManifestFailed(true);
        return;
    }
    manifestRequest_->dataFormat = platform::net::UrlLoaderDataFormat::Text;
    manifestRequest_->addEventListener(Event::COMPLETE, [this](Event&) { remoteManifestArrived(); });
    manifestRequest_->addEventListener(ErrorEvent::IO_ERROR, [this](Event&) { remoteManifestFailed(false); });
    manifestRequest_->addEventListener(ErrorEvent::SECURITY_ERROR, [this](Event&) { remoteManifestFailed(true); });
    manifestRequest_->load(platform::net::UrlRequest{.url = manifestUrl_, .maxBodyBytes = kMaxManifestBytes});
}

void BaseAssetsSynchronizer::remoteManifestArrived() {
    dropManifestRequest();
    Logger::log("Remote manifest loaded successfully");
    // The text is moved out so that the long-lived loader does not keep the manifest's body in
    // memory.
    std::string text = std::move(manifestRequest_->data);
    // The limit is inclusive: 262144 bytes are still parsed and one more is not. Oversized and
    // unparsable text share the failure path, and the previous remote manifest stays in place.
    auto parsed = text.size() <= kMaxManifestBytes ? access::parseManifest(text) : nullptr;
    if (!parsed) {
        Logger::log("Error! Remote manifest loading failed");
        setStatus(STATUS_SYNCHRONIZATION_FAILED);
        const std::weak_ptr<bool> alive = alive_;
        report(ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_FAILED);
        if (alive.expired()) return;
        report(ReportEvent::TYPE_ALL_SYNCRONIZATION_FAILED);
        return;
    }
    // Stored before the report so that listeners can already reach it; the walk starts only if the
    // synchroniser survives them.
    remoteManifest_ = std::move(parsed);
    const std::weak_ptr<bool> alive = alive_;
    report(ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_SUCCESS);
    if (alive.expired()) return;
    startWalk(WalkKind::Remote, remoteManifest_);
}

void BaseAssetsSynchronizer::remoteManifestFailed(bool security) {
    dropManifestRequest();
    Logger::log(security ? "Error! Remote manifest loading failed. Security error"
                         : "Error! Remote manifest loading failed");
    // The status is set before either report, so a listener reading getStatus sees the failure.
    setStatus(STATUS_SYNCHRONIZATION_FAILED);
    const std::weak_ptr<bool> alive = alive_;
    report(ReportEvent::TYPE_REMOTE_MANIFEST_LOADING_FAILED);
    if (alive.expired()) return;
    report(ReportEvent::TYPE_ALL_SYNCRONIZATION_FAILED);
}

void BaseAssetsSynchronizer::saveRemoteManifestAsLocal() {
    localManifest_ = remoteManifest_;
    // The overall status says that the walk reached its end. Single widgets may still have failed,
    // which getConfigurationStatus tells.
    setStatus(STATUS_SYNCHRONIZED);
    report(ReportEvent::TYPE_ALL_SYNCRONIZATION_SUCCESS);
}

// ---- walks

std::string BaseAssetsSynchronizer::passOverReason(const manifest::CrossPromoConfiguration& configuration,
                                                   const manifest::CrossPromoWidget& widget) const {
    const auto* assets = access::assetsFor(widget, texturesSetIndex_);
    if (assets == nullptr) return "no assets set for textures set " + std::to_string(texturesSetIndex_);
    const auto& images = access::images(*assets);
    if (images.size() > kMaxImages) return "more than " + std::to_string(kMaxImages) + " images";
    const std::string& configurationId = access::id(configuration);
    const std::string& widgetId = access::id(widget);
    if (!isUsableName(configurationId)) return "unusable configuration id";
    if (!isUsableName(widgetId)) return "unusable widget id";
    // Counts "cfg_" (4) and "_wdg=" (5) around the encoded ids. For ids "eu" and "w1" that is 4 +
    // 2 + 5 + 2 = 13 bytes; the 14-byte layout suffix makes 27, and an image name may take up to
    // 187 encoded bytes within the limit of 200.
    const std::size_t keyBytes = 4 + encodeName(configurationId).size() + 5 + encodeName(widgetId).size();
    if (keyBytes + std::string_view("_guiConfig.xml").size() > kMaxFileNameBytes) return "name too long";
    // One unusable image name rules out the whole widget before anything of it is loaded.
    for (const auto& image : images) {
        const std::string& name = access::name(access::deref(image));
        if (!isUsableName(name)) return "unusable image name";
        if (keyBytes + encodeName(name).size() > kMaxFileNameBytes) return "name too long";
    }
    return {};
}

void BaseAssetsSynchronizer::startWalk(WalkKind kind, std::shared_ptr<const manifest::CrossPromoManifest> walked) {
    // The new number makes a load still pending from the replaced walk harmless when it ends,
    // since its callback compares numbers.
    const std::uint64_t generation = ++walkGeneration_;
    walk_ = std::make_unique<Walk>();
    walk_->kind = kind;
    walk_->manifest = std::move(walked);
    walk_->generation = generation;
    advanceWalk();
}

std::shared_ptr<IFile> BaseAssetsSynchronizer::walkFile(const std::string& address, bool layout, WalkKind kind) const {
    if (!fileManager_) return nullptr;
    const bool remote = kind == WalkKind::Remote;
    // A layout is always text: an archive's entries would join the file service under names of their own.
    const int type = layout ? FileInfo::STRING_TYPE : (remote ? FileInfo::BINARY_TYPE : FileInfo::IMAGE_TYPE);
    auto info = std::make_shared<FileInfo>(address, type, remote);
    // The limits travel with the file description, and acceptContent checks the sizes of remote
    // content again after loading.
    info->maxBytes = layout ? kMaxLayoutBytes : kMaxPictureBytes;
    if (!layout) info->maxPictureSide = kMaxPictureSide;
    return fileManager_->createFileFromFileInfo(std::move(info));
}

bool BaseAssetsSynchronizer::acceptContent(const IFile& file, bool layout, WalkKind kind) const {
    const auto content = file.content();
    if (layout) {
        const std::string text = content.asText();
        if (text.empty() || text.size() > kMaxLayoutBytes) return false;
        // The layout is parsed only to learn whether it is well-formed XML; the document is
        // discarded and the file keeps its text.
        pugi::xml_document document;
        return document.load_buffer(text.data(), text.size());
    }
    // Follows the types chosen in walkFile: a cached picture was loaded as an image and must hold
    // one, while a remote picture is raw bytes that are measured and checked here.
    if (kind == WalkKind::Cache) return content.picture() != nullptr;
    const auto bytes = content.bytes();
    if (!bytes || bytes->size() > kMaxPictureBytes) return false;
    const std::string refusal = platform::image::PictureDecoder::check(std::span(*bytes), kMaxPictureSide);
    if (!refusal.empty()) platform::trace::Trace::write("Cross-promotion picture refused: " + refusal);
    return refusal.empty();
}

void BaseAssetsSynchronizer::loadAlone(const std::shared_ptr<IFile>& file, std::function<void(bool)> done) {
    if (batch_) {
        // An earlier file's late event must not reach its callback once a new load has begun.
        batch_->removeEventListenersOf(this);
        // The old batch may be inside its own dispatch: let it go on a later turn.
        runtime_.tasks().post([old = std::move(batch_)] {});
    }
    batch_ = std::make_shared<core::assets::resourceManager::BatchResourceLoader>(resourceManager_);
    batch_->add(file);
    // Both listeners share one callable, so state captured in it, such as the walk's inCall flag,
    // is common to success and failure.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    batch_->addEventListener(
        IResource::COMPLETE, [shared](Event&) { (*shared)(true); }, this);
    batch_->addEventListener(
        IResource::ERROR, [shared](Event&) { (*shared)(false); }, this);
    batch_->load();
}

void BaseAssetsSynchronizer::advanceWalk() {
    while (walk_ && !walk_->waiting) {
        auto file = nextWalkFile();
        if (!file) {
            if (!walk_ || walk_->waiting) return;
            const WalkKind kind = walk_->kind;
            // Cleared before walkEnded because that reports to listeners, which may start a new
            // walk or destroy this object. Clearing afterwards would drop the new walk, so nothing
            // is touched after the call.
            walk_.reset();
            walkEnded(kind);
            return;
        }
        walk_->waiting = true;
        walk_->current = file;
        const std::uint64_t generation = walk_->generation;
        // A file held loaded ends inside loadAlone: its outcome is taken here, so that the walk loops instead of
        // recursing once a file.
        bool ended = false;
        bool outcome = false;
        // Tells an outcome delivered inside loadAlone from a later one. The captured references to
        // ended and outcome are valid only during the call, so the flag is shared and turned false
        // as soon as loadAlone returns.
        auto inCall = std::make_shared<bool>(true);
        loadAlone(file, [this, generation, inCall, &ended, &outcome](bool ok) {
            // Drops outcomes that no longer matter: the walk is gone, has been replaced, or is not
            // waiting for a file.
            if (!walk_ || walk_->generation != generation || !walk_->waiting) return;
            if (*inCall) {
                ended = true;
                outcome = ok;
                return;
            }
            // The later path: the loop below returned long ago, so the callback records the result
            // and restarts the loop itself.
            walk_->waiting = false;
            walkFileEnded(ok);
            advanceWalk();
        });
        *inCall = false;
        // Still loading: the callback will carry the walk on.
        if (!ended) return;
        walk_->waiting = false;
        walkFileEnded(outcome);
    }
}

std::shared_ptr<IFile> BaseAssetsSynchronizer::nextWalkFile() {
    using Phase = Walk::Phase;
    Walk& walk = *walk_;
    const auto& configurations = access::configurations(*walk.manifest);
    const bool remote = walk.kind == WalkKind::Remote;
    // Steps through phases until a file needs loading or the configurations run out. Entries that
    // fail are settled within the loop, so one bad widget does not stop the walk.
    for (;;) {
        if (walk.phase == Phase::EnterConfiguration) {
            if (walk.started) ++walk.configuration;
            walk.started = true;
            if (walk.configuration >= configurations.size()) return nullptr;
            const auto& configuration = access::deref(configurations[walk.configuration]);
            const std::string key = configurationKey(access::id(configuration));
            // Indexes 0 to 31 are walked. From the 33rd configuration on, the entry and its
            // widgets are marked failed, and the unchanged phase makes the next turn move on.
            if (walk.configuration >= kMaxConfigurations) {
                Logger::log("Configuration " + key + " passed over: more than " + std::to_string(kMaxConfigurations) +
                            " configurations");
                setItemStatus(key, STATUS_SYNCHRONIZATION_FAILED);
                for (const auto& widget : access::widgets(configuration))
                    setItemStatus(widgetKey(access::id(configuration), access::id(access::deref(widget))),
                                  STATUS_SYNCHRONIZATION_FAILED);
                continue;
            }
            setItemStatus(key, STATUS_SYNCHRONIZATION_IN_PROGRESS);
            walk.widget = 0;
            walk.widgetsStarted = false;
            walk.phase = Phase::EnterWidget;
            continue;
        }
        const auto& configuration = access::deref(configurations[walk.configuration]);
        const std::string configurationId = access::id(configuration);
        const std::string cfgKey = configurationKey(configurationId);
        const auto& widgets = access::widgets(configuration);
        // A widget's failure also fails its configuration, then the phase leads to the next
        // widget. If the second of three widgets fails, the first and third can still end
        // synchronised while the configuration stays failed.
        const auto failWidget = [&](const std::string& widgetKeyText) {
            setItemStatus(widgetKeyText, STATUS_SYNCHRONIZATION_FAILED);
            setItemStatus(cfgKey, STATUS_SYNCHRONIZATION_FAILED);
            walk.phase = Phase::EnterWidget;
        };
        if (walk.phase == Phase::EnterWidget) {
            if (walk.widgetsStarted) ++walk.widget;
            walk.widgetsStarted = true;
            if (walk.widget >= widgets.size()) {
                // Only a configuration still in progress is promoted, so a failure recorded by one
                // of its widgets survives to the end.
                if (itemStatus(cfgKey) == STATUS_SYNCHRONIZATION_IN_PROGRESS)
                    setItemStatus(cfgKey, STATUS_SYNCHRONIZED);
                walk.phase = Phase::EnterConfiguration;
                continue;
            }
            const auto& widget = access::deref(widgets[walk.widget]);
            const std::string key = widgetKey(configurationId, access::id(widget));
            setItemStatus(key, STATUS_SYNCHRONIZATION_IN_PROGRESS);
            // The cap is tested first, so the ninth widget (index 8) is refused without examining
            // its names.
            std::string reason = walk.widget >= kMaxWidgets
                                     ? "more than " + std::to_string(kMaxWidgets) + " widgets in its configuration"
                                     : passOverReason(configuration, widget);
            if (!reason.empty()) {
                Logger::log("Widget " + key + " passed over: " + reason);
                failWidget(key);
                continue;
            }
            const auto* assets = access::assetsFor(widget, texturesSetIndex_);
            // The assets pointer can be dereferenced because passOverReason has just refused a
            // widget that has none for this index.
            const auto address = layoutAddress(walk.kind, configuration, widget, *assets);
            if (!address || (remote && !isRemoteAddress(*address))) {
                if (remote) Logger::log("Widget " + key + ": the layout's address is not an https address");
                Logger::log(remote ? "GUI Config loading failed" : "Local GUI Config loading failed");
                failWidget(key);
                continue;
            }
            auto file = walkFile(*address, true, walk.kind);
            if (!file) {
                Logger::log(remote ? "GUI Config loading failed" : "Local GUI Config loading failed");
                failWidget(key);
                continue;
            }
            // The phase is left alone here: walkFileEnded sets it to NextPicture on success or
            // EnterWidget on failure once the layout's outcome is known.
            walk.layout = true;
            walk.currentAddress = *address;
            walk.picture = 0;
            return file;
        }
        // Phase::NextPicture: the layout or the previous picture has arrived.
        const auto& widget = access::deref(widgets[walk.widget]);
        const std::string key = widgetKey(configurationId, access::id(widget));
        const auto& images = access::images(*access::assetsFor(widget, texturesSetIndex_));
        // Reached with the index equal to the number of images, so a widget without images is
        // synchronised as soon as its layout is accepted.
        if (walk.picture >= images.size()) {
            if (itemStatus(key) == STATUS_SYNCHRONIZATION_IN_PROGRESS) setItemStatus(key, STATUS_SYNCHRONIZED);
            walk.phase = Phase::EnterWidget;
            continue;
        }
        const auto& image = access::deref(images[walk.picture]);
        const auto address = pictureAddress(walk.kind, configuration, widget, image);
        // A missing address, a refused remote address and a file that could not be created all end
        // as null and fail the widget; its remaining pictures are skipped.
        auto file = address && (!remote || isRemoteAddress(*address)) ? walkFile(*address, false, walk.kind) : nullptr;
        if (!file) {
            if (remote) Logger::log("Widget " + key + ": a picture's address is not an https address");
            Logger::log(remote ? "Assets image loading failed" : "Local Assets image loading failed");
            failWidget(key);
            continue;
        }
        walk.layout = false;
        walk.currentAddress = *address;
        return file;
    }
}

void BaseAssetsSynchronizer::walkFileEnded(bool ok) {
    Walk& walk = *walk_;
    const bool remote = walk.kind == WalkKind::Remote;
    // Takes the file out of the walk, so the walk no longer keeps it alive after this step.
    const auto file = std::move(walk.current);
    // A load that succeeded can still fail here on its content, and is from then on handled like a
    // failed load.
    if (ok && file && !acceptContent(*file, walk.layout, walk.kind)) {
        ok = false;
        // Refused content is not kept: nothing offers it and nothing writes it to the cache.
        if (fileManager_ && fileManager_->getFile(walk.currentAddress) == file)
            fileManager_->removeFile(walk.currentAddress);
    }
    if (walk.layout) {
        Logger::log(ok ? (remote ? "GUI Config successfully loaded" : "Local GUI Config successfully loaded")
                       : (remote ? "GUI Config loading failed" : "Local GUI Config loading failed"));
    } else {
        Logger::log(ok ? (remote ? "Assets image successfully loaded" : "Local Assets image successfully loaded")
                       : (remote ? "Assets image loading failed" : "Local Assets image loading failed"));
    }
    // The indexes still name the widget the file belongs to, because they move only when
    // nextWalkFile enters the next entry.
    const auto& configuration = access::deref(access::configurations(*walk.manifest)[walk.configuration]);
    const auto& widget = access::deref(access::widgets(configuration)[walk.widget]);
    if (!ok) {
        setItemStatus(widgetKey(access::id(configuration), access::id(widget)), STATUS_SYNCHRONIZATION_FAILED);
        setItemStatus(configurationKey(access::id(configuration)), STATUS_SYNCHRONIZATION_FAILED);
        walk.phase = Walk::Phase::EnterWidget;
        return;
    }
    // A layout leaves the index at 0, so the first picture comes next. With two pictures the index
    // goes 0, 1, 2, and at 2 nextWalkFile closes the widget.
    if (!walk.layout) ++walk.picture;
    walk.phase = Walk::Phase::NextPicture;
}

void BaseAssetsSynchronizer::walkEnded(WalkKind kind) {
    // Both endings are virtual, so a derived class can add its own cache work. The walk is already
    // gone by now, which lets them start another.
    if (kind == WalkKind::Remote) {
        saveRemoteManifestAsLocal();
    } else {
        cacheWalkFinished();
    }
}

}  // namespace services::crosspromo::sync

/*
 * Downloads a picture from a web address, decodes it and hands the pixels to the texture manager,
 * which registers them under that address. Control runs from load() through the download's events
 * to downloaded() and on to the creation callback, ending in loadComplete() or loadError(). Each
 * asynchronous step carries the generation it started with and does nothing once load() or
 * destroy() has raised the counter.
 */
#include "core/assets/textureManager/LoaderRemoteTexture.hpp"

#include <cctype>

#include "core/assets/textureManager/TextureManager.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace core::assets::textureManager {

using platform::events::Event;
using platform::net::ErrorEvent;

LoaderRemoteTexture::LoaderRemoteTexture(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                         std::string path, std::weak_ptr<TextureManager> textureManager)
    : Loader(std::move(fileManager), std::move(resourceId), std::move(path)),
      textureManager_(std::move(textureManager)) {}

LoaderRemoteTexture::~LoaderRemoteTexture() {
    dropDownload();
}

// Accepts a leading "//", or a letter followed by letters, digits, '+', '-' or '.' up to the first
// colon. So "data:x" is a web address, but "img/a:b.png" is not, because the slash comes before
// the colon. A drive path such as "C:/a.png" counts as one too.
bool LoaderRemoteTexture::isWebAddress(std::string_view location) {
    if (location.starts_with("//")) return true;
    const std::size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (std::isalpha(static_cast<unsigned char>(location[0])) == 0) return false;
    for (const char c : location.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) == 0 && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool LoaderRemoteTexture::isAllowed(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme)) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority.front() != ':';
}

void LoaderRemoteTexture::dropDownload() {
    if (!download_) return;
    download_->close();
    download_->removeAllEventListeners();
    download_.reset();
}

void LoaderRemoteTexture::refuse(const std::string& why) {
    platform::trace::Trace::write("Remote picture refused: " + why + ": " + path_);
    const auto manager = textureManager_.lock();
    if (!manager) {
        // Without the manager there is no task queue to post to, so the error is reported at once.
        loadError();
        return;
    }
    const std::uint64_t generation = generation_;
    std::weak_ptr<Loader> weak = weak_from_this();
    // Posting lets the caller return before the error is reported. The weak pointer covers a
    // loader that died meanwhile, the generation one that was restarted or destroyed.
    manager->runtime().tasks().post([this, weak, generation] {
        const auto self = weak.lock();
        if (!self || generation != generation_) return;
        loadError();
    });
}

void LoaderRemoteTexture::load() {
    // Raised before the old download is dropped, so that anything still on its way from it is
    // already stale.
    ++generation_;
    dropDownload();
    const auto manager = textureManager_.lock();
    if (!manager) {
        loadError();
        return;
    }
    // A name already registered completes without a request.
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    if (!isAllowed(path_)) {
        refuse("only https addresses");
        return;
    }
    download_ = std::make_shared<platform::net::UrlLoader>(manager->runtime().http());
    download_->dataFormat = platform::net::UrlLoaderDataFormat::Binary;
    const std::uint64_t generation = generation_;
    // The listener holds a bare this; the destructor's dropDownload() removes the listeners from a
    // download still held.
    download_->addEventListener(Event::COMPLETE, [this, generation](Event&) {
        if (generation == generation_) downloaded();
    });
    for (const std::string_view type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR}) {
        download_->addEventListener(type, [this, generation](Event& event) {
            if (generation != generation_) return;
            const auto* error = event.as<ErrorEvent>();
            refuse(error != nullptr && !error->text.empty() ? error->text : std::string("download failed"));
        });
    }
    // The size limit goes with the request, and downloaded() checks it again on the body received.
    download_->load(platform::net::UrlRequest{.url = path_, .maxBodyBytes = kMaxBytes});
}

void LoaderRemoteTexture::downloaded() {
    // The body is taken out first, because the loader that holds it is given away just below.
    std::string bytes = std::move(download_->data);
    // The loader is inside its own dispatch: let it go on a later turn.
    if (const auto manager = textureManager_.lock()) {
        manager->runtime().tasks().post([old = std::move(download_)] {});
    }
    download_.reset();
    progress_ = 0.4;
    const auto manager = textureManager_.lock();
    if (!manager) {
        loadError();
        return;
    }
    if (bytes.size() > kMaxBytes) {
        refuse("more than " + std::to_string(kMaxBytes) + " bytes");
        return;
    }
    auto decoded = platform::image::PictureDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), kMaxSide);
    if (!decoded) {
        refuse(decoded.error);
        return;
    }
    // The same address may have been registered by another load while this one was downloading.
    if (manager->isTexture(path_)) {
        loadComplete();
        return;
    }
    const std::uint64_t generation = generation_;
    std::weak_ptr<Loader> weak = weak_from_this();
    // The last argument marks the request as keeping its own data, since there is no local file to
    // restore the texture from.
    manager->createTexture(
        path_, false, std::make_shared<const fileManager::Picture>(std::move(decoded.picture)), {},
        TextureManager::PRIORITY_LOW,
        [this, weak, generation](bool created) {
            const auto self = weak.lock();
            if (!self || generation != generation_) return;
            if (created) {
                loadComplete();
            } else {
                loadError();
            }
        },
        true);
}

void LoaderRemoteTexture::destroy() {
    ++generation_;
    dropDownload();
    // Forced removal is limited to a name found with the wider check but not yet registered, so a
    // finished texture that others may be using stays.
    if (const auto manager = textureManager_.lock();
        manager && manager->isTexture(path_, true) && !manager->isTexture(path_))
        manager->removeTexture(path_, true);
}

}  // namespace core::assets::textureManager

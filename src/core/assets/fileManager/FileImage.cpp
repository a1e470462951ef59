/*
 * Fetches picture bytes, decodes them and, given a container, places the result there as a bitmap.
 * Each accepted load() builds a new loader; failed requests and undecodable bytes share one error
 * path, which retries until the attempts run out. Placement comes last, since alignContent() needs
 * the decoded size and a bitmap that already has a parent.
 */
#include "core/assets/fileManager/FileImage.hpp"

#include "core/common/ErrorLog.hpp"
#include "platform/native/NativeBitmap.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/FileLoader.hpp"

namespace core::assets::fileManager {

using platform::events::Event;
using platform::net::ErrorEvent;

FileImage::FileImage(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info,
                     std::shared_ptr<platform::native::NativeSprite> parent, int width, int height, std::string align,
                     bool smoothing)
    : BaseFile(runtime, std::move(info)),
      parent_(std::move(parent)),
      width_(width),
      height_(height),
      align_(std::move(align)),
      smoothing_(smoothing) {}

FileImage::~FileImage() {
    removeListeners();
}

void FileImage::initLoader() {
    loader_ = std::make_unique<platform::runtime::FileLoader>(runtime_);
    loader_->addEventListener(Event::COMPLETE, [this](Event&) { completeLoadHandler(loader_->data); });
    loader_->addEventListener(ErrorEvent::IO_ERROR, [this](Event&) { errorLoadHandler(); });
    loader_->addEventListener(ErrorEvent::SECURITY_ERROR, [this](Event&) { errorLoadHandler(); });
    loader_->addEventListener(platform::net::ProgressEvent::PROGRESS, [this](Event& e) { progressHandler(e); });
}

void FileImage::load() {
    if (unloaded_ || !info_) {
        answerUnloaded();
        return;
    }
    if (inFlight_) return;
    inFlight_ = true;
    retireLoader(std::move(loader_));
    initLoader();
    loader_->load(urlVersion(info_->url()), info_->maxBytes);
}

void FileImage::progressHandler(Event& event) {
    if (const auto* progress = event.as<platform::net::ProgressEvent>()) {
        bytesLoaded_ = progress->bytesLoaded;
        bytesTotal_ = progress->bytesTotal;
    }
}

void FileImage::removeListeners() {
    if (loader_) {
        loader_->close();
        loader_->removeAllEventListeners();
    }
}

void FileImage::completeLoadHandler(const std::string& data) {
    // A view of the loader's own buffer, so decoding has to come before the loader is retired.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    const std::uint32_t maxSide =
        info_ && info_->maxPictureSide != 0 ? info_->maxPictureSide : platform::image::kMaxPictureSide;
    platform::image::PictureDecodeResult decoded = platform::image::PictureDecoder::decode(bytes, maxSide);
    // inFlight_ is still true here, so load() calls stay without effect while the error path asks
    // for the file again.
    if (!decoded) {
        errorLoadHandler();
        return;
    }
    inFlight_ = false;
    retireLoader(std::move(loader_));
    picture_ = std::make_shared<const Picture>(std::move(decoded.picture));
    loaded_ = true;
    if (parent_) {
        bitmap_ = std::make_shared<platform::native::NativeBitmap>(picture_);
        bitmap_->smoothing = smoothing_;
        parent_->addChild(bitmap_);
        alignContent();
    }
    // Keeps the file alive if a listener drops the last holder; null when no shared pointer owns
    // it.
    const auto self = weak_from_this().lock();
    dispatchEventType(COMPLETE);
}

void FileImage::errorLoadHandler() {
    const std::string url = info_ ? info_->url() : std::string();
    retireLoader(std::move(loader_));
    if (countFailure() && info_) {
        initLoader();
        loader_->load(urlVersion(url), info_->maxBytes);
        return;
    }
    inFlight_ = false;
    common::ErrorLog::add("error load file, path " + url);
    const auto self = weak_from_this().lock();
    // Unloaded before the event, so listeners find no file info.
    unload();
    dispatchError();
}

void FileImage::alignContent() {
    if (!bitmap_ || !picture_ || picture_->width <= 0 || picture_->height <= 0) return;
    const bool center = align_ == CENTER;
    // -1 for either side means no box: no scaling and no mask. Otherwise the larger ratio wins, so
    // the box is covered and the excess cut: 200 x 100 pixels in a 50 x 50 box give 0.25 and 0.5,
    // hence 0.5, drawn as 100 x 50.
    if (width_ != -1 && height_ != -1) {
        const double scale =
            std::max(static_cast<double>(width_) / picture_->width, static_cast<double>(height_) / picture_->height);
        bitmap_->scaleX = scale;
        bitmap_->scaleY = scale;
        auto mask = std::make_shared<platform::native::NativeShape>();
        mask->graphics.beginFill(0x000000, 1);
        // The cast drops the fraction towards zero: a centred box 25 wide starts at -12, not
        // -12.5.
        mask->graphics.drawRect(center ? static_cast<int>(-width_ / 2.0) : 0,
                                center ? static_cast<int>(-height_ / 2.0) : 0, width_, height_);
        mask->graphics.endFill();
        // The mask joins the bitmap's container, not the bitmap, so its rectangle is not scaled
        // with the picture.
        if (auto* parent = bitmap_->parent()) parent->addChild(mask);
        bitmap_->mask = mask;
    }
    if (center) {
        bitmap_->x += static_cast<int>(-bitmap_->width() / 2);
        bitmap_->y += static_cast<int>(-bitmap_->height() / 2);
    }
}

void FileImage::unload() {
    inFlight_ = false;
    removeListeners();
    retireLoader(std::move(loader_));
    // The container is let go, but picture_ and bitmap_ are kept, so a picture already placed
    // stays there.
    parent_.reset();
    BaseFile::unload();
}

}  // namespace core::assets::fileManager

// The cross-promotion content host on a kit server: the manifest at its fixed path, the sample widget's layout
// and pictures under one folder, and a small landing page. Requests are the server's record; faults are planned
// on manifestPath() or on a file's path. The fake and the handlers it mounts share its content.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/kit/KitServer.hpp"

namespace kit {

class CrossPromoHostFake {
public:
    static constexpr std::string_view kManifestPath = "/assets/playshed/orvena/heap/vel_xpromo_android_config.xml";
    /// The sample widget's assetsUrl, below the origin.
    static constexpr std::string_view kWidgetPath = "/assets/playshed/orvena/heap/xpromo/sample/";
    static constexpr std::string_view kLandingPath = "/xpromo/landing/sample";
    static constexpr std::string_view kPlayLandingPath = "/xpromo/landing/sample/play";
    static constexpr std::string_view kLayoutName = "popupWithMenu_guiConfig.xml";
    static constexpr std::string_view kHitAreaName = "xpromo_sample_icon";
    static constexpr std::string_view kCloseButtonName = "xpromo_sample_close";
    static constexpr std::string_view kPlayButtonName = "xpromo_sample_play";
    /// The sample's pictures, in the layout's order; each is served as "<name>.png".
    static constexpr std::string_view kPictures[] = {"xpromo_sample_back", "xpromo_sample_icon", "xpromo_sample_play",
                                                     "xpromo_sample_close"};

    /// The build's drawn sample (its fake-services/crosspromo folder).
    [[nodiscard]] static std::filesystem::path sampleFolder();

    /// Reads the sample's layout and pictures from `folder`; a file missing there is answered 404.
    explicit CrossPromoHostFake(const std::filesystem::path& folder = sampleFolder());

    /// Serves the manifest, the widget's files and the landing pages; the manifest names the server's origin.
    void mountOn(KitServer& server) const;

    /// The sample manifest with `origin` ("https://127.0.0.1:N") in its addresses.
    [[nodiscard]] static std::string sampleManifest(const std::string& origin, int version = 1);
    /// Replaces the manifest served from now on (the text as given); nullopt goes back to the sample.
    void setManifest(std::optional<std::string> text) const;
    /// The sample's version from now on (the sample manifest only).
    void setVersion(int version) const;
    /// Serves `bytes` as the widget file `name` (below kWidgetPath) from now on; replaces the drawn one.
    void setFile(const std::string& name, std::string bytes) const;
    /// Stops serving the widget file `name` (answered 404).
    void removeFile(const std::string& name) const;
    /// The bytes served as the widget file `name`; empty when none.
    [[nodiscard]] std::string file(const std::string& name) const;

    [[nodiscard]] static std::string manifestPath() { return std::string(kManifestPath); }
    /// The path of a widget file, for fault plans and hit counts.
    [[nodiscard]] static std::string filePath(const std::string& name) { return std::string(kWidgetPath) + name; }
    /// The paths of the layout and the pictures, in the manifest's order.
    [[nodiscard]] static std::vector<std::string> widgetFilePaths();

private:
    struct Content {
        std::mutex mutex;
        std::optional<std::string> manifest;
        int version = 1;
        std::map<std::string, std::string, std::less<>> files;
    };
    std::shared_ptr<Content> content_;
};

}  // namespace kit

/*
 * Serves a cross-promotion manifest, its widget files and two landing pages from content held in
 * memory. The constructor loads the files from a folder, and mountOn installs handlers that share
 * the content with the fake. The setters change that content under its mutex, so a change shows in
 * the next answer without mounting again.
 */
#include "support/kit/CrossPromoHostFake.hpp"

#include <fstream>
#include <sstream>

namespace kit {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Nothing for a file that can't be opened; an empty file still gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string contentTypeOf(std::string_view name) {
    // The match is case-sensitive: "a.png" is image/png, "a.PNG" falls through to the octet-stream
    // type.
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".xml")) return "application/xml";
    return "application/octet-stream";
}

}  // namespace

std::filesystem::path CrossPromoHostFake::sampleFolder() {
    return SOLIVA_CROSSPROMO_SAMPLE_DIR;
}

CrossPromoHostFake::CrossPromoHostFake(const std::filesystem::path& folder) : content_(std::make_shared<Content>()) {
    std::vector<std::string> names{std::string(kLayoutName)};
    for (const auto picture : kPictures) names.push_back(std::string(picture) + ".png");
    for (const auto& name : names) {
        // A file that can't be read is skipped without an error, and its path then answers 404
        // until setFile supplies it.
        if (auto bytes = readFile(folder / name)) content_->files.emplace(name, std::move(*bytes));
    }
}

std::vector<std::string> CrossPromoHostFake::widgetFilePaths() {
    std::vector<std::string> paths{filePath(std::string(kLayoutName))};
    for (const auto picture : kPictures) paths.push_back(filePath(std::string(picture) + ".png"));
    return paths;
}

// The arguments go into the attributes without XML escaping, so `origin` must hold no quote,
// ampersand or angle bracket.
std::string CrossPromoHostFake::sampleManifest(const std::string& origin, int version) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<crossPromotion version=\"" << version << "\" promoType=\"one_by_one\">\n"
        << "  <configuration id=\"sample\" order=\"1\" landingUrl=\"" << origin << kLandingPath << "\">\n"
        << "    <widget id=\"sample_popup\" type=\"popupWithMenu\" assetsUrl=\"" << origin << kWidgetPath
        << "\" hitAreaButtonName=\"" << kHitAreaName << "\" closeButtonName=\"" << kCloseButtonName << "\">\n"
        << "      <assets texturesSetIndex=\"1\" guiConfigFile=\"" << kLayoutName << "\">\n";
    for (const auto picture : kPictures) {
        xml << "        <image name=\"" << picture << "\" fileName=\"" << picture << ".png\"/>\n";
    }
    xml << "      </assets>\n"
        << "      <buttons>\n"
        << "        <button name=\"" << kPlayButtonName << "\" landingUrl=\"" << origin << kPlayLandingPath << "\"/>\n"
        << "      </buttons>\n"
        << "    </widget>\n"
        << "  </configuration>\n"
        << "</crossPromotion>\n";
    return xml.str();
}

void CrossPromoHostFake::mountOn(KitServer& server) const {
    const std::string origin = server.origin();
    // The handler captures the shared content and a copy of the origin, not `this`, so it stays
    // valid after the fake is gone.
    server.route(manifestPath(), [content = content_, origin](const Recorded&) {
        const std::lock_guard lock(content->mutex);
        // A manifest that was set wins whole, and the version counts only for the generated one:
        // after setVersion(3) that one carries version="3".
        return Reply{.body = content->manifest ? *content->manifest : sampleManifest(origin, content->version),
                     .contentType = "application/xml"};
    });
    server.routePrefix(std::string(kWidgetPath), [content = content_](const Recorded& request) {
        // What follows the prefix is the key into the files, so a name must match exactly,
        // extension included.
        const std::string name = request.path.substr(kWidgetPath.size());
        const std::lock_guard lock(content->mutex);
        const auto found = content->files.find(name);
        if (found == content->files.end())
            return Reply{.status = 404, .body = "not found", .contentType = "text/plain"};
        return Reply{.body = found->second, .contentType = contentTypeOf(name)};
    });
    const Reply landing{.body = "<!doctype html><title>Sample game</title><p>The sample game's page.</p>",
                        .contentType = "text/html"};
    server.serve(std::string(kLandingPath), landing);
    server.serve(std::string(kPlayLandingPath), landing);
}

// nullopt brings back the generated manifest; an empty string is served as an empty body.
void CrossPromoHostFake::setManifest(std::optional<std::string> text) const {
    const std::lock_guard lock(content_->mutex);
    content_->manifest = std::move(text);
}

void CrossPromoHostFake::setVersion(int version) const {
    const std::lock_guard lock(content_->mutex);
    content_->version = version;
}

void CrossPromoHostFake::setFile(const std::string& name, std::string bytes) const {
    const std::lock_guard lock(content_->mutex);
    content_->files[name] = std::move(bytes);
}

void CrossPromoHostFake::removeFile(const std::string& name) const {
    const std::lock_guard lock(content_->mutex);
    content_->files.erase(name);
}

// Returns a copy taken under the lock; "" stands for a missing file as well as an empty one.
std::string CrossPromoHostFake::file(const std::string& name) const {
    const std::lock_guard lock(content_->mutex);
    const auto found = content_->files.find(name);
    return found == content_->files.end() ? std::string() : found->second;
}

}  // namespace kit

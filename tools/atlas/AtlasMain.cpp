// soliva-atlas: draws the art regions and the animation libraries' pictures, bakes the bitmap fonts' glyphs, packs
// them all into the game atlas and writes the .atf image, its XML description, the fonts' descriptions and a
// preview PNG.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/FontBaker.hpp"
#include "common/ArtRecipe.hpp"
#include "common/AtlasBuilder.hpp"
#include "common/CommandLine.hpp"
#include "common/RecipeFile.hpp"
#include "platform/display/AtfContainer.hpp"
#include "platform/runtime/Utf8.hpp"

namespace {

using namespace tools;

// Gathers pictures from the art regions, the animation libraries and the baked fonts in one
// builder, packs them once and derives the output files from that result. All pictures have to be
// added before the build, as region positions exist only afterwards. The fonts are kept across it
// because they are used twice: first for their glyph pictures, then to describe where those
// landed. This constant limits the sides of the page. Errors end in main, with a message and exit
// code 1.
constexpr int kMaxSide = 4096;

void addText(std::set<char32_t>& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = platform::runtime::Utf8::decodeAt(text, i);
        // Control characters such as line breaks need no glyph. U+FFFD, the usual replacement for
        // malformed bytes, is dropped too, so a damaged text does not ask for one.
        if (cp.value >= 32 && cp.value != 0xFFFD) out.insert(cp.value);
        // The index moves by the bytes the character took: a Cyrillic letter is two bytes in
        // UTF-8, so i grows by 2.
        i += cp.length;
    }
}

void addNodeTexts(std::set<char32_t>& out, const pugi::xml_node& node) {
    // The walk recurses through all depths but takes only text and CDATA; attribute values and
    // comments add no characters.
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) addText(out, child.value());
        addNodeTexts(out, child);
    }
}

/// Printable ASCII and Latin-1 always; Cyrillic for a face that serves Russian; every character of the texts.
std::set<char32_t> characterSet(const std::string& localeDir, const std::vector<std::string>& locales) {
    std::set<char32_t> out;
    for (char32_t c = 32; c < 127; ++c) out.insert(c);
    // The range starts at 0xA0 because 0x80 to 0x9F are control codes. The set merges characters
    // that the texts bring in again.
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.insert(c);
    for (const auto& locale : locales) {
        // A prefix test, so "ru" and "ru-RU" both match. It adds the 96 characters from U+0400 to
        // U+045F, whether or not the texts use them.
        if (locale.rfind("ru", 0) == 0)
            for (char32_t c = 0x400; c <= 0x45F; ++c) out.insert(c);
        const std::string path = localeDir + "/" + locale + "/localization.xml";
        pugi::xml_document doc;
        const auto parsed = doc.load_file(path.c_str());
        if (!parsed) throw std::runtime_error(path + ": " + parsed.description());
        addNodeTexts(out, doc);
    }
    return out;
}

int run(const CommandLine& args) {
    AtlasBuilder builder;
    for (auto& item : ArtRecipe::render(args.get("regions"), args.get("art")))
        builder.add(std::move(item.name), std::move(item.picture), item.extrude);
    // The pictures of the animation libraries, each under "<library>/<picture>": a screen that mixes UI art and
    // skeletal pieces then draws from one texture.
    if (args.has("libraries")) {
        std::istringstream list(args.get("libraries"));
        for (std::string entry; std::getline(list, entry, ',');) {
            if (entry.empty()) continue;
            // Only the first '=' splits the entry, so the folder may contain further ones:
            // "dbFrames=art/frames" gives library dbFrames and folder art/frames. An empty library
            // name is refused.
            const auto equals = entry.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error("--libraries: expected name=folder, got '" + entry + "'");
            const std::string library = entry.substr(0, equals);
            const std::filesystem::path folder(entry.substr(equals + 1));
            for (auto& item : ArtRecipe::render((folder / "images.txt").string(), folder.string()))
                builder.add(library + "/" + item.name, std::move(item.picture), item.extrude);
        }
    }

    std::vector<FontBaker> fonts;
    const std::string fontList = args.get("fonts");
    for (const auto& line : RecipeFile::read(fontList)) {
        // Three fixed words and at least one locale are needed; the words from index 3 on are all
        // taken as locales.
        if (line.words.size() < 4)
            throw std::runtime_error(fontList + ":" + std::to_string(line.number) +
                                     ": expected face size font-file locale...");
        const std::vector<std::string> locales(line.words.begin() + 3, line.words.end());
        fonts.emplace_back(line.words[0], std::stoi(line.words[1]), line.words[2],
                           characterSet(args.get("locales"), locales));
        // A character the font lacks is only a warning, and the run goes on.
        for (const char32_t code : fonts.back().missing())
            std::fprintf(stderr, "soliva-atlas: %s has no glyph for U+%04X\n", line.words[0].c_str(),
                         static_cast<unsigned>(code));
        for (const auto& glyph : fonts.back().glyphs())
            if (glyph.picture.width > 0 && glyph.picture.height > 0)
                builder.add(fonts.back().regionName(glyph.code), glyph.picture, false);
    }

    const auto atlas = builder.build(kMaxSide);
    const std::filesystem::path atfPath(args.get("atf"));
    std::filesystem::create_directories(atfPath.parent_path());
    const auto atf = platform::display::AtfContainer::write(
        atlas.page.rgba, static_cast<std::uint32_t>(atlas.page.width), static_cast<std::uint32_t>(atlas.page.height));
    // The string is built from an iterator range, so zero bytes in the image are kept and do not
    // end it early.
    RecipeFile::writeText(atfPath.string(), std::string(atf.begin(), atf.end()));

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << atfPath.filename().string()
        << "\">\n";
    for (const auto& r : atlas.regions)
        xml << "  <SubTexture name=\"" << r.name << "\" x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.width
            << "\" height=\"" << r.height << "\"/>\n";
    xml << "</TextureAtlas>\n";
    RecipeFile::writeText(args.get("xml"), xml.str());

    // The fonts can be described only now, because their glyphs' places come from the packed
    // regions and the page size.
    for (const auto& font : fonts)
        RecipeFile::writeText(
            args.get("font-out") + "/" + font.face() + ".xml",
            font.xml(atlas.regions, atlas.page.width, atlas.page.height, atfPath.filename().string()));

    if (args.has("preview")) {
        std::filesystem::create_directories(std::filesystem::path(args.get("preview")).parent_path());
        // Over a dark slate so that white art shows.
        Picture preview(atlas.page.width, atlas.page.height);
        for (int y = 0; y < preview.height; ++y) {
            for (int x = 0; x < preview.width; ++x) {
                const std::uint8_t* src = atlas.page.at(x, y);
                std::uint8_t* dst = preview.at(x, y);
                const std::uint8_t slate[3] = {0x2B, 0x2F, 0x3A};
                // Each channel is mixed by the source's alpha, and adding 127 rounds the division
                // to the nearest value. White at alpha 128 over 0x2B gives (255 * 128 + 43 * 127 +
                // 127) / 255 = 149; alpha 0 leaves the slate and 255 the art.
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<std::uint8_t>((src[c] * src[3] + slate[c] * (255 - src[3]) + 127) / 255);
                // The blend has already used the alpha, so the preview itself is opaque.
                dst[3] = 255;
            }
        }
        preview.savePng(args.get("preview"));
    }
    std::printf("soliva-atlas: %zu regions on %d x %d\n", atlas.regions.size(), atlas.page.width, atlas.page.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(CommandLine(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva-atlas: %s\n", e.what());
        return 1;
    }
}

/*
 * Text file access for the tools, and the splitting of recipes into numbered lines of words.
 * `read` does the splitting; the caller then passes a line back to `options` for its trailing
 * name=value words.
 */
#include "common/RecipeFile.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

std::string RecipeFile::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RecipeFile::writeText(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    // A bare file name has no parent, and there is no folder to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<RecipeFile::Line> RecipeFile::read(const std::string& path) {
    std::istringstream in(readText(path));
    std::vector<Line> lines;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        const auto hash = text.find('#');
        // The cut falls at the first "#" even inside a word: `a#b` leaves `a`, so no value can
        // contain one.
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Line line{number, {}};
        for (std::string word; words >> word;) line.words.push_back(word);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> RecipeFile::options(const std::string& path, const Line& line,
                                                                     std::size_t first) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = first; i < line.words.size(); ++i) {
        // Splits at the first "=": `a=b=c` gives `a` and `b=c`. `a=` passes with an empty value,
        // `=4` throws. Order and duplicates are kept.
        const auto eq = line.words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::runtime_error(path + ":" + std::to_string(line.number) + ": expected name=value, got '" +
                                     line.words[i] + "'");
        out.emplace_back(line.words[i].substr(0, eq), line.words[i].substr(eq + 1));
    }
    return out;
}

}  // namespace tools

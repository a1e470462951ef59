#pragma once
// GameDataFiles: reads the authored data files of the repository for the data tests; the documents it hands out
// belong to the caller.

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace gamedata_test {

class GameDataFiles {
public:
    [[nodiscard]] static std::string pathOf(const std::string& relative) {
        return std::string(SOLIVA_SOURCE_DIR) + "/" + relative;
    }

    [[nodiscard]] static bool exists(const std::string& relative) {
        const std::ifstream in(pathOf(relative));
        return in.good();
    }

    // Parses an XML file the way the game reads it (comments dropped, surrounding white space of texts trimmed).
    [[nodiscard]] static pugi::xml_document load(const std::string& relative) {
        pugi::xml_document doc;
        const auto result = doc.load_file(pathOf(relative).c_str(), pugi::parse_default);
        EXPECT_TRUE(result) << relative << ": " << result.description() << " at " << result.offset;
        return doc;
    }

    [[nodiscard]] static std::vector<std::string> lines(const std::string& relative) {
        std::ifstream in(pathOf(relative));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }

    // A character grid: the text trimmed, tabs and carriage returns deleted, split at line feeds.
    [[nodiscard]] static std::vector<std::string> gridRows(const std::string& text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return {};
        const auto last = text.find_last_not_of(" \t\r\n");
        std::string cleaned;
        for (char ch : text.substr(first, last - first + 1))
            if (ch != '\t' && ch != '\r') cleaned += ch;
        std::vector<std::string> rows;
        std::stringstream stream(cleaned);
        for (std::string row; std::getline(stream, row, '\n');) rows.push_back(row);
        return rows;
    }
};

}  // namespace gamedata_test

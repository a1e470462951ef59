// Reads the pipeline's line-based source files: one record a line, words split at blanks, "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace tools {

class RecipeFile {
public:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
    };

    /// Throws std::runtime_error when the file cannot be read.
    [[nodiscard]] static std::vector<Line> read(const std::string& path);
    /// The whole file as text; throws std::runtime_error when it cannot be read.
    [[nodiscard]] static std::string readText(const std::string& path);
    /// Writes text, creating the parent folders; throws std::runtime_error on failure.
    static void writeText(const std::string& path, const std::string& text);
    /// "name=value" words after `first` as a map-like list; a word without "=" throws, naming the file and line.
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> options(const std::string& path,
                                                                                  const Line& line, std::size_t first);
};

}  // namespace tools

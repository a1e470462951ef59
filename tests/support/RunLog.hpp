// Reading what a run of the binary printed: lines holding a text, texts in order, no "Error: " line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace e2e_test {

/// The index of the first line at or after `from` containing `text`; out.size() when none does.
inline std::size_t find(const std::vector<std::string>& out, const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i].find(text) != std::string::npos) return i;
    return out.size();
}

/// How many lines contain `text`.
inline std::size_t count(const std::vector<std::string>& out, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(out.begin(), out.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

/// Every text of `expected`, each on a later line than the one before; the first missing one, or "".
inline std::string missingInOrder(const std::vector<std::string>& out, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& text : expected) {
        const std::size_t found = find(out, text, at);
        if (found == out.size()) return text;
        at = found + 1;
    }
    return "";
}

inline void expectNoErrorLine(const std::vector<std::string>& out) {
    for (const std::string& line : out) EXPECT_EQ(line.find("Error: "), std::string::npos) << line;
}

}  // namespace e2e_test

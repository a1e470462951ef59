/*
 * Keeps a table of tags and fills their tokens into texts. Processing first collects the tokens of
 * the input, then replaces each distinct one throughout a working copy, so the input alone decides
 * which tags are looked up.
 */
#include "core/localization/SubstitutionManager.hpp"

#include <algorithm>
#include <stdexcept>

namespace core::localization {

namespace {

bool isWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// Every occurrence of `from` in `text` replaced by `to`, left to right.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match without moving forward, and the loop would never end.
    if (from.empty()) return text;
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(from, at);
        if (found == std::string::npos) break;
        out.append(text, at, found - at);
        out += to;
        // The search goes on in the source text behind the match, so an inserted value is not
        // searched again.
        at = found + from.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace

void SubstitutionManager::defineSubstitution(std::string_view tag, std::optional<std::string> replacement) {
    // Counts the starts of word runs: "user_name" has one and passes, "user-name" has two and ""
    // has none, so both throw.
    int runs = 0;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (isWord(tag[i]) && (i == 0 || !isWord(tag[i - 1]))) ++runs;
    if (runs != 1) throw std::invalid_argument("SubstitutionManager: bad tag value: " + std::string(tag));
    substitutions_.insert_or_assign(std::string(tag), std::move(replacement));
}

std::vector<std::string> SubstitutionManager::tokensOf(std::string_view text) const {
    std::vector<std::string> tokens;
    const std::size_t sep = separator_.size();
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, sep) == separator_) {
            std::size_t end = at + sep;
            while (end < text.size() && isWord(text[end])) ++end;
            // In "100% %name%" the first "%" has no word behind it and is passed over, leaving the
            // single token "%name%".
            if (end > at + sep && text.substr(end, sep) == separator_) {
                tokens.emplace_back(text.substr(at, end + sep - at));
                at = end + sep;
                continue;
            }
        }
        ++at;
    }
    return tokens;
}

std::string SubstitutionManager::process(std::string_view text) const {
    const std::vector<std::string> tokens = tokensOf(text);
    std::string out(text);
    if (tokens.empty()) return out;
    std::vector<std::string> done;
    for (const std::string& token : tokens) {
        if (std::find(done.begin(), done.end(), token) != done.end()) continue;
        done.push_back(token);
        const std::string tag = token.substr(separator_.size(), token.size() - 2 * separator_.size());
        const auto it = substitutions_.find(tag);
        // An undefined tag, or one defined without a value, leaves its token standing in the text.
        if (it == substitutions_.end() || !it->second) continue;
        out = replaceAll(out, token, *it->second);
    }
    return out;
}

}  // namespace core::localization

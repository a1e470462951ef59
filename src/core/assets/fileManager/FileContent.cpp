/*
 * Copies held text or bytes into a new string; a picture gives "".
 */
#include "core/assets/fileManager/FileContent.hpp"

namespace core::assets::fileManager {

std::string FileContent::asText() const {
    if (auto t = text()) return *t;
    if (auto b = bytes()) return {b->begin(), b->end()};
    return {};
}

}  // namespace core::assets::fileManager

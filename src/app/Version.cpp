/*
 * Joins the three numbers of Version with dots, in the order version, major, minor.
 */
#include "app/Version.hpp"

namespace app {

std::string Version::getAsString() {
    return std::to_string(version) + "." + std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace app

// The example library of the skeleton tests, read once from tests/platform/skeleton/data.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/skeleton/SkeletonParser.hpp"

namespace skeleton_test {

inline std::string readFile(const std::string& name) {
    std::ifstream in(std::string(SKELETON_TEST_DATA) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::shared_ptr<const platform::skeleton::SkeletonData> example() {
    static const auto data = platform::skeleton::SkeletonParser::parse(readFile("example.json")).data;
    return data;
}

}  // namespace skeleton_test

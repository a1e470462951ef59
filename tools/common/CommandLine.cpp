/*
 * Reads the arguments in pairs into a map, which `get` then queries.
 */
#include "common/CommandLine.hpp"

#include <stdexcept>

namespace tools {

CommandLine::CommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) throw std::runtime_error("expected --name value at " + name);
        // A repeated name keeps its last value. The value itself is not checked, so it may begin
        // with "--".
        values_[name.substr(2)] = argv[i + 1];
    }
}

const std::string& CommandLine::get(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) throw std::runtime_error("missing --" + name);
    return found->second;
}

}  // namespace tools

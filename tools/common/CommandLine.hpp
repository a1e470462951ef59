// The tools' "--name value" arguments.
#pragma once

#include <map>
#include <string>

namespace tools {

class CommandLine {
public:
    /// Throws std::runtime_error for a word that is not "--name" followed by a value.
    CommandLine(int argc, char** argv);
    /// The value; throws std::runtime_error naming the missing argument.
    [[nodiscard]] const std::string& get(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const { return values_.count(name) != 0; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace tools

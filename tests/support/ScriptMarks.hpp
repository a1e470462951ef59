// The marks a recorded --input script carries in its comments: "# <ms> <kind> [name]" lines and "the level ends
// at <ms>".
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/SolivaRun.hpp"

namespace e2e_test {

struct ScriptMark {
    long ms = 0;
    std::string kind;  // "step", "scrim", "move", ...
    std::string name;  // empty for a kind without one
};

struct ScriptMarks {
    std::vector<ScriptMark> marks;
    long endsAt = -1;

    /// The time of the first mark of that kind and name; -1 when there is none.
    [[nodiscard]] long at(std::string_view kind, std::string_view name) const {
        for (const ScriptMark& mark : marks)
            if (mark.kind == kind && mark.name == name) return mark.ms;
        return -1;
    }
    /// The times of the marks of that kind, in order.
    [[nodiscard]] std::vector<long> all(std::string_view kind) const {
        std::vector<long> out;
        for (const ScriptMark& mark : marks)
            if (mark.kind == kind) out.push_back(mark.ms);
        return out;
    }
};

inline ScriptMarks readScriptMarks(const std::filesystem::path& path) {
    ScriptMarks out;
    for (const std::string& line : lines(readFile(path))) {
        if (line.rfind("# ", 0) != 0) continue;
        if (const auto at = line.find("the level ends at "); at != std::string::npos)
            out.endsAt = std::stol(line.substr(at + 18));
        std::istringstream in(line.substr(2));
        ScriptMark mark;
        if (!(in >> mark.ms >> mark.kind)) continue;
        in >> mark.name;
        out.marks.push_back(std::move(mark));
    }
    return out;
}

}  // namespace e2e_test

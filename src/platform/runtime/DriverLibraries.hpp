// Keeps the graphics driver's shared libraries loaded once a GPU back end has started them.
#pragma once

#include <string>
#include <vector>

namespace platform::runtime {

/// SDL unloads the EGL and GL libraries (and with them Mesa and LLVM) when its video system stops: starting them
/// again costs about a tenth of a second, and LeakSanitizer cannot name the library of a leak inside one that is
/// gone. Take loaded() before starting the back end and pinNew() after: what it loaded stays for the process.
class DriverLibraries {
public:
    /// The paths of the shared objects loaded now.
    [[nodiscard]] static std::vector<std::string> loaded();
    /// Marks every shared object loaded now but not in `before` never to be unloaded.
    static void pinNew(const std::vector<std::string>& before);
};

}  // namespace platform::runtime

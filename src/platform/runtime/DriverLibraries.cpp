/*
 * Takes a snapshot of the shared objects in the process and pins those that appeared since an
 * earlier one; the two static calls share no state, so the caller carries the first list to the
 * second.
 */
#include "platform/runtime/DriverLibraries.hpp"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace platform::runtime {

std::vector<std::string> DriverLibraries::loaded() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &paths);
    // Sorted because pinNew() looks its paths up in such a list with a binary search.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void DriverLibraries::pinNew(const std::vector<std::string>& before) {
    for (const std::string& path : loaded()) {
        if (std::binary_search(before.begin(), before.end(), path)) continue;
        // A reference that is never given back: the object stays mapped after its last dlclose.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) (void)handle;
    }
}

}  // namespace platform::runtime

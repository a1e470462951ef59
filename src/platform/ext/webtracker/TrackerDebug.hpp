// The web tracker's debug switches; a plain value.
#pragma once

namespace platform::ext::webtracker {

struct TrackerDebug {
    /// Writes each hit's parameters to the trace.
    bool active = false;
    bool verbose = false;
};

}  // namespace platform::ext::webtracker

// What the web tracker reports of where it runs: the host name and the page title; a plain value.
#pragma once

#include <string>

namespace platform::ext::webtracker {

struct TrackerEnvironment {
    std::string domain;
    std::string title;
};

}  // namespace platform::ext::webtracker

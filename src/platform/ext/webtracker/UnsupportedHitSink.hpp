// The hit sink of a build without web analytics (every desktop run): each hit goes nowhere and is answered at once
// as an I/O error, so that nothing waits for it.
#pragma once

#include "platform/ext/webtracker/IHitSink.hpp"

namespace platform::ext::webtracker {

/// Test fakes derive from it and override what they record.
class UnsupportedHitSink : public IHitSink {
public:
    void deliver(const std::string&, const Parameters&, Answer answer) override {
        if (answer) answer(Outcome::IoError);
    }
};

}  // namespace platform::ext::webtracker

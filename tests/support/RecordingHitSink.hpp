// A web-tracker hit sink that records each hit, for the web-analytics tests; it answers each hit at once with
// `outcome`, or keeps the answers for the test when `holdAnswers` is set.
#pragma once

#include <string>
#include <vector>

#include "platform/ext/webtracker/UnsupportedHitSink.hpp"

namespace testing_support {

class RecordingHitSink final : public platform::ext::webtracker::UnsupportedHitSink {
public:
    struct Hit {
        std::string path;
        Parameters parameters;
        /// The value of `name`, or "" when the hit has none.
        [[nodiscard]] std::string operator[](const std::string& name) const {
            for (const auto& [key, value] : parameters)
                if (key == name) return value;
            return {};
        }
    };

    std::vector<Hit> hits;
    std::vector<Answer> held;
    Outcome outcome = Outcome::Complete;
    bool holdAnswers = false;

    void deliver(const std::string& path, const Parameters& parameters, Answer answer) override {
        hits.push_back({path, parameters});
        if (holdAnswers) {
            held.push_back(std::move(answer));
        } else if (answer) {
            answer(outcome);
        }
    }
};

}  // namespace testing_support

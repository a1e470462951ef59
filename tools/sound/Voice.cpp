/*
 * Turns names into waveform and filter values by exact, case-sensitive lookup. Each table is a
 * function-local static, built on the first call and reused after that.
 */
#include "sound/Voice.hpp"

#include <map>

namespace tools {

bool Voice::waveFromName(const std::string& name, Wave& out) {
    static const std::map<std::string, Wave> names = {{"sine", Wave::Sine},        {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square},    {"saw", Wave::Saw},
                                                      {"white", Wave::WhiteNoise}, {"pink", Wave::PinkNoise}};
    const auto found = names.find(name);
    if (found == names.end()) return false;
    // Written only on a match, so the caller's earlier value survives an unknown name.
    out = found->second;
    return true;
}

bool Voice::filterFromName(const std::string& name, Filter& out) {
    static const std::map<std::string, Filter> names = {{"none", Filter::None},
                                                        {"lowpass", Filter::LowPass},
                                                        {"highpass", Filter::HighPass},
                                                        {"bandpass", Filter::BandPass}};
    // "none" is a match that returns true, so it stays distinct from an unknown name.
    const auto found = names.find(name);
    if (found == names.end()) return false;
    out = found->second;
    return true;
}

}  // namespace tools

/*
 * Hands out the source set by the caller, or else a function-local one that is built on first need
 * and kept for later fallbacks.
 */
#include "core/common/util/SharedRandomSource.hpp"

namespace core::common::util {

namespace {
platform::runtime::IRandomSource*& current() {
    static platform::runtime::IRandomSource* source = nullptr;
    return source;
}
}  // namespace

platform::runtime::IRandomSource& SharedRandomSource::get() {
    if (current() != nullptr) return *current();
    static platform::runtime::SeededRandomSource own;
    return own;
}

void SharedRandomSource::use(platform::runtime::IRandomSource* source) {
    current() = source;
}

}  // namespace core::common::util

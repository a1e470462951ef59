/*
 * Stores each source as key text and clears none_; a null C string returns early and stays no
 * topic.
 */
#include "core/eventbus/Topic.hpp"

#include "core/common/util/NumberText.hpp"

namespace core::eventbus {

Topic::Topic(std::string text) : key_(std::move(text)), none_(false) {}

Topic::Topic(const char* text) {
    if (text == nullptr) return;
    key_ = text;
    none_ = false;
}

Topic::Topic(Number number) : key_(common::util::numberToText(number.value)), none_(false) {}

}  // namespace core::eventbus

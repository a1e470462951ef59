/*
 * Routes each message by shared static state: debug mode wins over a callback, and with neither
 * set the message is dropped without a stack trace.
 */
#include "core/common/ErrorLog.hpp"

#include "platform/trace/StackTrace.hpp"

namespace core::common {

void ErrorLog::add(std::string_view msg) {
    if (debugMode) throw ErrorLogError(std::string(msg));
    if (callback) {
        std::string text = "Error: ";
        text += msg;
        text += '\n';
        text += platform::trace::currentStackTrace(1);
        callback(text);
    }
}

void ErrorLog::reset() {
    debugMode = false;
    callback = nullptr;
}

}  // namespace core::common

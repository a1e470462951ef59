/*
 * Checks how an error report is routed by two static settings of the log: debug mode turns it into
 * an exception, a callback receives it as text, and with neither it is dropped. Debug mode is
 * looked at first. As the settings are shared by the whole process, the fixture resets them before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/ErrorLog.hpp"

namespace {

using core::common::ErrorLog;
using core::common::ErrorLogError;

class ErrorLogTest : public ::testing::Test {
protected:
    ErrorLogTest() { ErrorLog::reset(); }
    ~ErrorLogTest() override { ErrorLog::reset(); }
};

TEST_F(ErrorLogTest, WithNeitherDebugModeNorCallbackNothingHappens) {
    EXPECT_NO_THROW(ErrorLog::add("ignored"));
}

TEST_F(ErrorLogTest, DebugModeThrowsTheMessage) {
    ErrorLog::debugMode = true;
    try {
        ErrorLog::add(ErrorLog::THIS_CLASS_HAS_ALREADY_BEEN_CREATED);
        ADD_FAILURE() << "no throw";
    } catch (const ErrorLogError& e) {
        EXPECT_STREQ(e.what(), "this class has already been created");
    }
}

TEST_F(ErrorLogTest, WithBothSetDebugModeWinsAndTheCallbackIsNotCalled) {
    int calls = 0;
    ErrorLog::debugMode = true;
    ErrorLog::callback = [&](const std::string&) { ++calls; };
    EXPECT_THROW(ErrorLog::add("both"), ErrorLogError);
    EXPECT_EQ(calls, 0);
}

TEST_F(ErrorLogTest, CallbackReceivesTheMessageAndAStack) {
    std::vector<std::string> texts;
    ErrorLog::callback = [&](const std::string& text) { texts.push_back(text); };
    ErrorLog::add(ErrorLog::THIS_CLASS_HAS_ALREADY_BEEN_INITIALISED);
    ASSERT_EQ(texts.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a check of the
    // prefix.
    EXPECT_EQ(texts[0].rfind("Error: this class has already been initialised\n", 0), 0u);
    EXPECT_NE(texts[0].find("\tat "), std::string::npos);
}

TEST_F(ErrorLogTest, ResetRestoresTheProductState) {
    ErrorLog::debugMode = true;
    ErrorLog::callback = [](const std::string&) {};
    ErrorLog::reset();
    EXPECT_FALSE(ErrorLog::debugMode);
    EXPECT_FALSE(static_cast<bool>(ErrorLog::callback));
}

}  // namespace

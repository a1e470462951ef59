// The encryption module in a real context: ready with or without a key, a refused key logged without its value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ApplicationContext.hpp"
#include "core/crypto/Base64.hpp"
#include "core/crypto/CryptoError.hpp"
#include "core/crypto/EncryptionModule.hpp"
#include "core/crypto/IEncryptionManager.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::crypto::EncryptionModule;
using core::crypto::IEncryptionManager;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class EncryptionModuleTest : public ::testing::Test {
protected:
    // Starts the context with the module and returns the manager it offers. The parameter must be
    // stored before initialize, which is handed the parameters. An any without a value leaves the
    // key out, whereas one holding an empty string still sets it.
    std::shared_ptr<IEncryptionManager> startWith(const std::any& key) {
        if (key.has_value()) (*params)[std::string(EncryptionModule::PARAM_KEY)] = key;
        context.addModule(module);
        context.initialize(params);
        return context.getRealization<IEncryptionManager>();
    }

    // Members are built in this order and destroyed in reverse. The clock must precede the
    // context, which takes its address, and the capture comes first so that it spans the context's
    // whole life.
    platform::trace::TraceCapture trace;
    platform::time::ManualClock clock;
    core::ApplicationContext context{&clock};
    core::modules::ParametersPtr params = std::make_shared<core::modules::Parameters>();
    std::shared_ptr<EncryptionModule> module = std::make_shared<EncryptionModule>();
};

TEST_F(EncryptionModuleTest, DescribesItself) {
    const auto info = module->getModuleInfo();
    EXPECT_EQ(info->getName(), "EncryptionModule");
    EXPECT_EQ(info->getVersion(), "1.0.0");
    EXPECT_TRUE(info->getDependencies().empty());
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(module->getInterfaces().size(), 1U);
    EXPECT_EQ(module->getInterfaces()[0], "core.crypto::IEncryptionManager");
}

TEST_F(EncryptionModuleTest, KeyFromTheParametersIsUsed) {
    const std::string key = core::crypto::Base64::encode(core::crypto::Base64::Bytes(32, 0x42));
    auto cipher = startWith(key);
    ASSERT_TRUE(context.isInitialized());
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(cipher->decrypt(cipher->encrypt("text")), "text");
    EXPECT_TRUE(context.getModulesInitializedWithErrors().empty());
}

TEST_F(EncryptionModuleTest, ReadyWithoutKeyAndTheManagerSurvivesDestroy) {
    auto cipher = startWith(std::any(std::string()));
    ASSERT_TRUE(context.isInitialized());
    ASSERT_NE(cipher, nullptr);
    EXPECT_TRUE(context.getModulesInitializedWithErrors().empty());
    // Destroying the module does not withdraw the manager: the module still hands it out
    // afterwards.
    module->destroy();
    EXPECT_TRUE(module->getRealization(EncryptionModule::INTERFACE_IENCRYPTION).has_value());
}

TEST_F(EncryptionModuleTest, RefusedKeyIsReportedWithErrorsAndNeverLogged) {
    // Eight bytes are valid Base64 but below the 16-byte minimum. The refusal does not stop the
    // start: the context is initialised, the module is listed as having errors, and its manager is
    // left without a key, so encrypt throws.
    const std::string shortKey = core::crypto::Base64::encode(core::crypto::Base64::Bytes(8, 0x42));
    auto cipher = startWith(shortKey);
    ASSERT_TRUE(context.isInitialized());
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(context.getModulesInitializedWithErrors().size(), 1U);
    EXPECT_THAT(trace.lines(), Contains(HasSubstr("param.EncryptionModule.key was refused")));
    // Looks for the key exactly as it was passed in, across all captured lines and not just the
    // one reporting the refusal.
    EXPECT_THAT(trace.lines(), Not(Contains(HasSubstr(shortKey))));
    EXPECT_THROW((void)cipher->encrypt("x"), core::crypto::CryptoError);
}

}  // namespace

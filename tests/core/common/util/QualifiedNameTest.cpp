/*
 * Checks how C++ type names become dotted names, where every :: but the last turns into a dot. The
 * conversion is tried on plain text first, then on types named at compile time and on an object
 * whose type is known only at run time.
 */
#include <gtest/gtest.h>

#include "core/common/QualifiedName.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace util_test::inner {
// The virtual destructor makes Base polymorphic, so a Base reference can still yield the name of
// Derived.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
}  // namespace util_test::inner

struct GlobalType {};

TEST(QualifiedName, FromCppNameTurnsNamespacesIntoDots) {
    struct Case {
        const char* cpp;
        const char* expected;
    };
    const Case cases[] = {
        {"a::b::C", "a.b::C"},
        {"core::C", "core::C"},
        {"C", "C"},
        {"a::b::c::D", "a.b.c::D"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::common::qualifiedNameFromCpp(c.cpp), c.expected) << c.cpp;
}

TEST(QualifiedName, InterfacesUseTheirDeclaredName) {
    EXPECT_EQ(core::common::qualifiedName<core::poolmanager::IPoolManager>(), "core.poolmanager::IPoolManager");
}

TEST(QualifiedName, OtherTypesUseTheDemangledName) {
    EXPECT_EQ(core::common::qualifiedName<util_test::inner::Derived>(), "util_test.inner::Derived");
    EXPECT_EQ(core::common::qualifiedName<GlobalType>(), "GlobalType");
}

TEST(QualifiedName, ObjectGivesItsConcreteType) {
    util_test::inner::Derived derived;
    const util_test::inner::Base& base = derived;
    EXPECT_EQ(core::common::qualifiedNameOfObject(base), "util_test.inner::Derived");
}

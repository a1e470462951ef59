/*
 * Checks the order in which the solver lets modules start and what it says when no order exists.
 * Modules whose dependencies are already placed form a layer, and within a layer they keep the
 * order of registration. When the rest can't be placed, solve() throws an error that names the
 * stuck modules, both those in a cycle and those that wait for one. The solver is filled with
 * addModuleDependency() and emptied by solve(), so it has to be filled again before each further
 * use.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/modules/ModuleDependencySolver.hpp"
#include "core/modules/exceptions/ModuleError.hpp"

using core::modules::ModuleDependencySolver;
using core::modules::exceptions::CyclicModuleDependencyError;
using Names = std::vector<std::string>;

namespace {

struct Entry {
    std::string name;
    Names deps;
};

struct LayerCase {
    const char* what;
    std::vector<Entry> entries;
    Names order;        // expected order, when no error
    std::string error;  // expected cycle message, when one
};

}  // namespace

TEST(ModuleDependencySolver, LayersAndCycles) {
    // In the case with D on A and C, the first layer is A, B, the second is C, which needed A, and
    // D comes last although it was registered first.
    const std::vector<LayerCase> cases = {
        {"no modules", {}, {}, ""},
        {"registration order within a layer", {{"C", {}}, {"B", {}}, {"A", {}}}, {"C", "B", "A"}, ""},
        {"a chain takes one layer per link", {{"C", {"B"}}, {"B", {"A"}}, {"A", {}}}, {"A", "B", "C"}, ""},
        {"a module waits for its last dependency",
         {{"D", {"A", "C"}}, {"A", {}}, {"C", {"A"}}, {"B", {}}},
         {"A", "B", "C", "D"},
         ""},
        {"repeated base names count once", {{"B", {"A", "A"}}, {"A", {}}}, {"A", "B"}, ""},
        {"self dependency names it and its dependents",
         {{"Free", {}}, {"Self", {"Self"}}, {"User", {"Self"}}, {"Other", {"Free"}}},
         {},
         "Problem in following modules: Self,User"},
        {"A and B mutual, C on A, D free",
         {{"A", {"B"}}, {"D", {}}, {"B", {"A"}}, {"C", {"A"}}},
         {},
         "Problem in following modules: A,B,C"},
        {"dependent through others",
         {{"X", {"Y"}}, {"Y", {"X"}}, {"Z", {"W"}}, {"W", {"Y"}}},
         {},
         "Problem in following modules: X,Y,Z,W"},
    };
    for (const auto& c : cases) {
        ModuleDependencySolver solver;
        for (const auto& e : c.entries) solver.addModuleDependency(e.name, e.deps);
        // An empty error text selects the success branch, so the case without modules expects an
        // empty order rather than an exception.
        if (c.error.empty()) {
            EXPECT_EQ(solver.solve(), c.order) << c.what;
        } else {
            try {
                (void)solver.solve();
                // This failure isn't fatal, so the remaining cases still run.
                ADD_FAILURE() << c.what << ": no error";
            } catch (const CyclicModuleDependencyError& error) {
                EXPECT_EQ(std::string(error.what()), c.error) << c.what;
            }
        }
    }
}

TEST(ModuleDependencySolver, AddingToAnEntryKeepsItsPlace) {
    ModuleDependencySolver solver;
    solver.addModuleDependency("A", {});
    solver.addModuleDependency("B", {});
    // Extends the entry A already has. B and Z then need nothing and form the first layer, and A
    // follows once Z is placed.
    solver.addModuleDependency("A", {"Z"});
    solver.addModuleDependency("Z", {});
    EXPECT_EQ(solver.solve(), (Names{"B", "Z", "A"}));
}

TEST(ModuleDependencySolver, SolveConsumesTheContent) {
    ModuleDependencySolver solver;
    solver.addModuleDependency("A", {});
    EXPECT_EQ(solver.solve(), (Names{"A"}));
    EXPECT_TRUE(solver.solve().empty());
    solver.addModuleDependency("S", {"S"});
    EXPECT_THROW((void)solver.solve(), CyclicModuleDependencyError);
    // The content is gone after a failed solve too; otherwise S would throw a second time here.
    EXPECT_TRUE(solver.solve().empty());
}

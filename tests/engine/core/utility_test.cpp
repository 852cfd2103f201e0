/*
 * Checks the order and membership of the global utility list by linking local modules and reading
 * their names back from front to back. Destroying a module unlinks it, so each test leaves the
 * list empty for the next one.
 */
#include "engine/core/utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (Zizuz::PUtility* m = Zizuz::getFirstUtility(); m != nullptr; m = m->getNext()) {
        names.push_back(m->getName());
    }
    return names;
}

TEST(UtilityList, EqualPrioritiesPutTheLastLinkedFirst) {
    Zizuz::PUtility animation("Animation");
    Zizuz::PUtility scripting("Scripting");
    Zizuz::PUtility hierarchy("Hierarchy");
    Zizuz::linkUtility(animation);
    Zizuz::linkUtility(scripting);
    Zizuz::linkUtility(hierarchy);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Hierarchy", "Scripting", "Animation"}));
    // Linking again changes nothing.
    Zizuz::linkUtility(animation);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Hierarchy", "Scripting", "Animation"}));
}

// The link order 255, 10, 100 is neither ascending nor descending, so the expected 10, 100, 255
// can come only from sorting by priority.
TEST(UtilityList, LowerPrioritiesStandInFront) {
    Zizuz::PUtility late("Late", 255);
    Zizuz::PUtility early("Early", 10);
    Zizuz::PUtility middle("Middle", 100);
    Zizuz::linkUtility(late);
    Zizuz::linkUtility(early);
    Zizuz::linkUtility(middle);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Early", "Middle", "Late"}));
}

TEST(UtilityList, DestroyedModulesLeaveTheList) {
    Zizuz::PUtility kept("Kept");
    Zizuz::linkUtility(kept);
    {
        Zizuz::PUtility temporary("Temporary");
        Zizuz::linkUtility(temporary);
        EXPECT_EQ(listedNames().size(), 2u);
    }
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Kept"}));
    Zizuz::unlinkUtility(kept);
    EXPECT_EQ(Zizuz::getFirstUtility(), nullptr);
    // Unlinking a module that has already left the list is allowed and must do nothing.
    Zizuz::unlinkUtility(kept);
}

}  // namespace

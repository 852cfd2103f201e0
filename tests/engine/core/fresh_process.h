// Runs a check in a fresh copy of the test program, for what a process has
// only once: first calls, the shared pool, tables that only ever fill up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ZizuzTest {

// Collects what went wrong in the child, which has no test framework of its own.
class FreshProcessChecks {
public:
    void expect(bool holds, const std::string& what) {
        if (!holds) {
            m_failures += what + "\n";
        }
    }
    const std::string& failures() const { return m_failures; }

private:
    std::string m_failures;
};

// check(FreshProcessChecks&) runs in the child; the test fails with the
// child's list of failures when the list is not empty.
template <class Check>
void expectInFreshProcess(Check check) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            FreshProcessChecks checks;
            check(checks);
            std::fputs(checks.failures().c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(checks.failures().empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace ZizuzTest

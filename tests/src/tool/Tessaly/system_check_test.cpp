/*
 * Checks the rule that decides whether a machine meets the tool's requirements. The decision is a
 * function of a plain set of facts, so the limits can be tested with made-up machines; reading the
 * facts is tested separately and loosely, as the result depends on the host.
 */
#include "src/tool/Tessaly/system_check.h"

#include <gtest/gtest.h>

namespace {

using Tessaly::SystemFacts;

SystemFacts goodMachine() {
    SystemFacts facts;
    facts.version = {true, true, 10, 0};
    facts.memoryKnown = true;
    facts.physicalMemory = 16ull << 30;
    // The largest 32-bit byte count in whole MiB; the division drops the remainder.
    facts.videoMemoryMiB = 4294967295ull / 1048576;  // 4095
    return facts;
}

// Each case starts from a machine that passes, so a refusal comes from the facts it changes.
// Unknown facts count as met, and the version matters only on Windows: 6.1 passes for a Linux
// kernel. Memory must reach 8 GiB exactly, while video memory passes from 1023 MiB. A reported 0
// fails, unlike the -1 for unknown.
TEST(SystemCheck, ThresholdsOfTheSpecification) {
    EXPECT_TRUE(Tessaly::meetsSpecification(goodMachine()));
    const struct {
        const char* what;
        void (*change)(SystemFacts&);
        bool meets;
    } cases[] = {
        {"Windows 8", [](SystemFacts& f) { f.version = {true, true, 6, 2}; }, false},
        {"unreadable version", [](SystemFacts& f) { f.version = {}; }, true},
        {"a Linux kernel 6", [](SystemFacts& f) { f.version = {true, false, 6, 1}; }, true},
        {"8 GiB less one byte", [](SystemFacts& f) { f.physicalMemory = (8ull << 30) - 1; }, false},
        {"exactly 8 GiB", [](SystemFacts& f) { f.physicalMemory = 8ull << 30; }, true},
        {"1023 MiB", [](SystemFacts& f) { f.videoMemoryMiB = 1023; }, true},
        {"1022 MiB", [](SystemFacts& f) { f.videoMemoryMiB = 1022; }, false},
        {"0 MiB reported", [](SystemFacts& f) { f.videoMemoryMiB = 0; }, false},
        {"unknown video memory", [](SystemFacts& f) { f.videoMemoryMiB = -1; }, true},
        {"everything short", [](SystemFacts& f) {
             f.version = {true, true, 6, 1};
             f.physicalMemory = 4ull << 30;
             f.videoMemoryMiB = 512;
         }, false},
    };
    for (const auto& testCase : cases) {
        SystemFacts facts = goodMachine();
        testCase.change(facts);
        EXPECT_EQ(Tessaly::meetsSpecification(facts), testCase.meets) << testCase.what;
    }
}

TEST(SystemCheck, ReadsThisMachine) {
    SystemFacts facts = Tessaly::readSystemFacts();
    EXPECT_TRUE(facts.version.known);
    EXPECT_TRUE(facts.memoryKnown);
    EXPECT_GT(facts.physicalMemory, 0u);
    // A host whose video memory cannot be read reports -1, so that is accepted as well.
    EXPECT_GE(facts.videoMemoryMiB, -1);
}

}  // namespace

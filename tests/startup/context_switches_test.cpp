// The program's table of context switches.
#include "startup/context_switches.h"

#include <gtest/gtest.h>

#include "engine/rendering/context_switch.h"

namespace {

using namespace Zizuz::PRendering;

// Registration may run more than once in a process, so the key word total is taken after one call
// and must not move after the next. The sample rows then check starting values, and that those
// switches are not dynamic.
TEST(ProgramContextSwitches, TheTableRegistersEverySwitchOnceWithItsStartingValue) {
    Korvane::registerContextSwitches();
    const std::uint32_t total = getContextSwitchKeyWordTotal();
    Korvane::registerContextSwitches();
    EXPECT_EQ(getContextSwitchKeyWordTotal(), total) << "a second start-up adds nothing";

    const struct {
        const char* name;
        bool value;
    } rows[] = {{"MSAA_DEPTH", false},     {"USER_CLIP_PLANE", false},   {"VELOCITY_ENABLED", true},
                {"ZIZUZ_ENHANCED", true},  {"MULTISLICE_VR", false},     {"TEXTURING_ENABLED", true},
                {"DEFERRED_VR", true},     {"USE_YCOCG", true},          {"SP_SPRITE", false},
                {"NUM_LIGHTS", true},      {"LOW_RES_PARTICLES", false}, {"SKINNING_ENABLED", true}};
    for (const auto& row : rows) {
        PContextSwitch* entry = findContextSwitch(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_FALSE(entry->m_dynamic) << row.name;
        EXPECT_EQ(entry->getValue(), row.value) << row.name;
    }
    // Every plain switch is listed: a repeated name would have stayed out.
    Zizuz::PArray<PContextSwitch*> listed;
    // The list is compared with the total in two ways: it must hold at least the plain switches
    // and eight more, and the key words of its entries must add up to exactly the total, so a
    // switch counted but not listed would show.
    ASSERT_EQ(listContextSwitches(listed), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_GE(listed.count(), Korvane::getPlainContextSwitchCount() + 8);
    std::uint32_t words = 0;
    for (PContextSwitch* entry : listed) {
        words += entry->getKeyWords();
    }
    EXPECT_EQ(words, total);
}

}  // namespace

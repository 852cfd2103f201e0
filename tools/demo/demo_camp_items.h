// The camp item page's, the Lumicore page's and the field recovery's texts:
// refusals, the discard line, the gains of one member, the whole party's
// line and the failed gamble, and the two command rows.
#pragma once

#include "tools/demo/demo_tables.h"

namespace DemoTool {

constexpr DemoTitleText kDemoCampItemTexts[] = {
    {156, "This cannot be used now."},
    {157, "Discarded %s x%d."},
    {158, "It would have no effect."},
    {159, "%s regained %d HP."},
    {160, "%s regained %d EP."},
    {161, "%s regained %d CP."},
    {164, "%s's gamble failed!"},
    {167, "This item cannot be used here."},
    {175, "Cast which art?"},
    {176, "Arts cannot be cast now."},
    {232, "Use"},
    {233, "Discard"},
    {1569, "The whole party recovered %d%%."},
};

}  // namespace DemoTool

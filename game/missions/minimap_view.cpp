/*
 * Makes minimap views through a replaceable maker; a newly installed one affects only later calls.
 */
#include "game/missions/minimap_view.h"

namespace {

MinimapViewMaker g_minimapViewMaker = nullptr;

}  // namespace

void setMinimapViewMaker(MinimapViewMaker maker) { g_minimapViewMaker = maker; }

// The caller owns the result and deletes it.
MinimapView* makeMinimapView(MinimapWork& work) {
    return g_minimapViewMaker != nullptr ? g_minimapViewMaker(work) : new MinimapView(work);
}

// The mission conditions the menu screens keep up to date from the game data.
#pragma once

// Mission conditions 20, 21 and 22: the recipes learnt on a route of the
// current route mask, and among the first 28 the excellent and the strange
// dishes.
void refreshRecipeConditions();

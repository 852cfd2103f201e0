// The victory link talk the scene scripts reach: the one BtlWinLink with
// its table, made at its first use once the battle has installed its maker
// at start-up.
#pragma once

// Installs the maker of the victory talk (startup).
void installVictoryTalk();

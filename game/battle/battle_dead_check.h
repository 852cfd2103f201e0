// The death check of a fighter whose HP reached 0 (or a boss's defeat
// threshold): a master quartz's last stand, a partner's quick revive or a
// revive accessory bring it back with its conditions cleared; otherwise it
// falls, and the proxies it owns with it.
#pragma once

class BattleCharWork;
class BattleMagic;

// The killer is handed on to the knock-out unchanged (may be null).
void deadCheck(BattleMagic* work, BattleCharWork* killer);

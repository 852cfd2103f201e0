// What a hit or a defeat leaves for the result screen: a defeated enemy's
// item drop (one of its two, raised by equipment, quartz and master quartz)
// and the shardel a hit knocks out of an enemy or takes from the party.
#pragma once

class BattleCharWork;
class BattleResultItem;
class BattleResultShardel;

// The enemy's item drop into the item panel, with the character credited
// for it (null: no equipment raises the chance). With guaranteed every drop
// slot's chance is 100. An enemy drops at most once.
void addGetItem(BattleResultItem* itemPanel, BattleCharWork* character, BattleCharWork* enemy, bool guaranteed);

// The shardel of a hit on the target (killed: a defeat), by the attacker or
// null: an enemy's carried shardel into the panel's gains, or a party
// member's held shardel lost; the shard effects queued on the target.
void generateShardel(BattleResultShardel* shardelPanel, BattleCharWork* attacker, BattleCharWork* target, bool killed);

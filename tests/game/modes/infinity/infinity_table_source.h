// A "t_infinity" source with every row kind of the endless dungeon's table,
// written as a table at test time: eight layers (floors per half 3/0, 5/5,
// 5/5, 4/2, then 5/5), the position rows and anchors of chip groups 1 and
// 19, ranks, rates, items, characters and constants.
#pragma once

namespace InfinityTest {

// Holds the source text from which the tests build the dungeon's table, so they need no data file.
// Each row is a kind name followed by values, each with its type in front: s for a string, u8,
// u16, u32 and i32 for integers, f32 for a float. The rows lean on one another by number: the
// position rows of groups 1 and 19 belong with the layout rows of the same groups, and the floor
// sizes in a layer row decide how many floors its halves have.
inline constexpr const char* kInfinityTableSource = R"(# Every row kind of the endless dungeon's table.
# Layers: name, colour number, three values, the two half style bytes,
# then ten pairs of floor sizes; the nonzero first sizes count the floors
# of each half (layer 0: 3 and 0; layer 3: 4 and 2; the others 5 and 5).
InfinityLayer s "L0" u8 1 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 5 u8 7 u8 5 u8 7 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0
InfinityLayer s "L1" u8 2 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityLayer s "L2" u8 3 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityLayer s "L3" u8 4 u8 0 u8 0 u8 32 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 0 u8 0 u8 0 u8 0 u8 0 u8 0
InfinityLayer s "L4" u8 5 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityLayer s "L5" u8 6 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityLayer s "L6" u8 7 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityLayer s "L7" u8 8 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9
InfinityCrystal u8 0 u8 0 u8 1 u8 2 u8 3 u8 4 u8 5 u8 6 u8 7 u8 8
InfinityCrystal u8 0 u8 1 u8 1 u8 2 u8 3 u8 4 u8 5 u8 6 u8 7 u8 8
InfinityMakeLeast i32 1 u8 0 u8 1 u8 2 u8 3 u8 0 u8 1 u8 2 u8 3 u8 0 u8 1 u8 2 u8 3 u8 0 u8 1 u8 2 u8 3
InfinityMakeMost i32 1 u8 2 u8 3 u8 4 u8 5 u8 2 u8 3 u8 4 u8 5 u8 2 u8 3 u8 4 u8 5 u8 2 u8 3 u8 4 u8 5
InfinityColor u8 1 f32 0.5 f32 0.51 f32 0.52 f32 0.53 f32 0.54 f32 0.55 f32 0.56 f32 0.57 f32 0.58 f32 0.59 f32 0.6 f32 0.61 f32 0.62 f32 0.63 f32 0.64 f32 0.65 f32 0.66 f32 0.67 f32 0.68 f32 0.69 f32 0.7 f32 0.71 f32 0.72 f32 0.73 f32 0.74
InfinityTrapColor u16 29500 u16 6093 f32 0 f32 0.1 f32 0.2 f32 0.3 f32 0.4 f32 0.5 f32 0.6 f32 0.7 f32 0.8 f32 0.9 f32 1 f32 1.1 f32 1.2 f32 1.3 f32 1.4 f32 1.5 f32 1.6 f32 1.7 f32 1.8 f32 1.9 f32 2 f32 2.1 f32 2.2
InfinityAttachPointLight s "pt_torch" f32 0 f32 4 f32 0 f32 1 f32 0.8 f32 0.5 f32 12
InfinityMons u32 0x201 u8 1 u16 10 u16 0 u8 2 u8 1 u16 0 s "m_wolf" u8 100 s "m_bat" u8 50 s "shadow" u8 100 s "" u8 0 s "" u8 0 s "" u8 0 s "" u8 0 s "" u8 0
InfinityHills s "d8104" i32 0x10000 i32 12 i32 2 i32 -1 i32 4 f32 1.5 f32 19 f32 -50 f32 90
ScrambleRaidStrong s "raid_a" i32 1 u16 0 i32 0
# Ranks: value 3 from progress 0, value 4 from progress 1.
InfinityItemRank i32 3 s "1"
InfinityItemRank i32 4 s "2"
InfinityItemRate u32 100 u32 50
InfinityItemRate u32 100 u32 0
InfinityItem u16 0x10 u8 0 u16 500 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x20 u8 1 u16 501 u16 1 u16 0 u16 0 u16 0 u16 0 u16 0 s "12" u16 0
InfinityGachaChara u16 40 u8 1
InfinityGachaChara u16 41 u8 0
InfinityEpisode u8 1 u8 2 u16 34
InfinityReplacement u16 500 u16 501
InfinityCharaItem u16 600 u16 601 u16 602
InfinityChara u16 0 u16 700 u16 701 u16 702
InfinityChara u16 2 u16 710 u16 9999 u16 9999
InfinityDefine i32 196 f32 4.5
InfinityDefine i32 197 f32 6
InfinityDefine i32 143 f32 0
# Group 1 (the straight corridors, kinds 5 and 6): three breakable sets,
# two empty rows, a crystal, a box set with slots 5 and 8, a monster set.
InfinityPosBreak i32 1 i32 3 f32 1 f32 0 f32 0 f32 90 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000
InfinityPosBreak i32 1 i32 2 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000
InfinityPosCrystal i32 1 i32 1 f32 1 f32 0 f32 0 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000
InfinityPosTbox i32 1 i32 1 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 0 f32 0 f32 0 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 0 f32 0 f32 0 f32 45
InfinityPosMons i32 1 i32 1 f32 0 f32 0 f32 0 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1 f32 0 f32 0 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 2 f32 0 f32 0 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 3 f32 0 f32 0 f32 0
InfinityPosMons i32 19 i32 1 f32 6 f32 0 f32 6 f32 0 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000 f32 1000
# The anchors of groups 1 and 19 (sub-key 0) and a second point of group 1.
InfinityLayout i32 0 i32 1 f32 1 f32 2 f32 0 f32 90
InfinityLayout i32 1 i32 1 f32 9 f32 9 f32 9 f32 9
InfinityLayout i32 0 i32 19 f32 12 f32 0 f32 12 f32 0
InfinityAsset u32 0 s "asset_0" s "asset_1" s "asset_2" s "asset_3" s "asset_4" s "asset_5" s "asset_6" s "asset_7" s "asset_8" s "asset_9" s "asset_10" s "asset_11" s "asset_12" s "asset_13" s "asset_14" s "asset_15"
)";

}  // namespace InfinityTest

// Where each section of the save image lies: one table of offsets and sizes,
// checked at compile time to follow each other without gaps or overlaps up
// to the image's 1,720,032 bytes, and the layouts of its repeated records.
// Sections are read and written field by field; no struct mirrors the image.
#pragma once

#include <cstdint>

// Describes the save image as byte ranges counted from its start, header included, with end()
// being the first byte after a range. Readers and writers add a section's offset to the image
// pointer and then step by the record sizes given here. The same ranges are listed again in
// kSections, which a compile-time walk checks from the header to the image's end. The namespaces
// at the bottom give field offsets relative to one record, so they must be added to that record's
// own start.
struct FSaveSection {
    std::uint32_t offset;
    std::uint32_t size;
    constexpr std::uint32_t end() const { return offset + size; }
};

// Counts the 16 header bytes too. The last section has to end exactly here: 0x1A3BB8 + 808 =
// 1,720,032.
inline constexpr std::uint32_t kSaveImageSize = 1720032;
inline constexpr std::uint32_t kSaveImageHeaderSize = 16;
inline constexpr std::uint32_t kSaveImageVersion = 8;
inline constexpr std::uint32_t kSaveImageFormatTag = 3;
// The four header offsets lie 4 bytes apart and fill the 16 bytes in front of the first section.
inline constexpr std::uint32_t kSaveImageVersionOffset = 0x00;
inline constexpr std::uint32_t kSaveImageFormatOffset = 0x04;
inline constexpr std::uint32_t kSaveImageSizeOffset = 0x08;
inline constexpr std::uint32_t kSaveImageHashOffset = 0x0C;

// The record counts and sizes from here on are multiplied out in the asserts below the table.
// Changing one without resizing its section stops the build, and resizing a section moves every
// section after it.
inline constexpr std::uint32_t kSavedCharacterMax = 144;
inline constexpr std::uint32_t kSavedCharacterSize = 932;
inline constexpr std::uint32_t kSavedScriptThreadSize = 96;
inline constexpr std::uint32_t kTeamRecordSize = 4352;
inline constexpr std::uint32_t kTeamCount = 15;
inline constexpr std::uint32_t kInventoryEntrySize = 16;
inline constexpr std::uint32_t kInventoryEntryMax = 3584;
inline constexpr std::uint32_t kBacklogEntrySize = 500;
inline constexpr std::uint32_t kBacklogEntryCount = 1600;

namespace SaveImage {

// Starts at 0x10, directly after the header, which is where the compile-time walk begins.
inline constexpr FSaveSection kFieldStateFlags{0x000010, 4};  // the application's field state flags
inline constexpr FSaveSection kDlcReceivedBits{0x000014, 1024};  // dlcReceivedBits, 8,192 bits
inline constexpr FSaveSection kMapName{0x000414, 8};  // current map name, at most 7 characters
inline constexpr FSaveSection kPlaceName{0x00041C, 64};  // display name of the current place, at most 63 characters
inline constexpr FSaveSection kPlayerCharacterId{0x00045C, 2};
inline constexpr FSaveSection kPreviousPlayerCharacterId{0x00045E, 2};
// The stored u16 can hold more than the records there are, so readSavedCharacterCount cuts it to
// 144 before it is used as a loop bound.
inline constexpr FSaveSection kSavedCharacterCount{0x000460, 2};  // SavedCharacter records used, 0-144
// The kZero ranges are sections like the others because the walk accepts no holes: 0x462 + 4 gives
// 0x466, the start of the next one.
inline constexpr FSaveSection kZero462{0x000462, 4};
inline constexpr FSaveSection kFurtherCharacterId{0x000466, 2};
inline constexpr FSaveSection kModeFlagA{0x000468, 1};
inline constexpr FSaveSection kFurtherFlag{0x000469, 1};
inline constexpr FSaveSection kZero46A{0x00046A, 2};
inline constexpr FSaveSection kFieldValue{0x00046C, 4};  // the field map's 32-bit value
inline constexpr FSaveSection kVardanEquipment{0x000470, 6};
inline constexpr FSaveSection kCameraBlendLow{0x000476, 1};
inline constexpr FSaveSection kCameraMode{0x000477, 1};
// readSavedPartyIds takes the number of slots from the section size, 2 bytes each, so 128 bytes
// mean 64 slots and the 8 bytes of a fixed-member list mean 4.
inline constexpr FSaveSection kPartyList{0x000478, 128};  // 64 ids, empty 0xFFFF
inline constexpr FSaveSection kFixedMemberList{0x0004F8, 8};
inline constexpr FSaveSection kAltPartyList{0x000500, 128};
inline constexpr FSaveSection kAltFixedMemberList{0x000580, 8};
// A character's record is found by multiplying its id by the record size, so an id of 64 or more
// would reach into the next section.
inline constexpr FSaveSection kCharacterStatus{0x000588, 5120};  // 64 records of 80 bytes
inline constexpr FSaveSection kStatusBonus{0x001988, 1280};  // 64 records of 20 bytes
inline constexpr FSaveSection kCarryCharacterStatus{0x001E88, 5120};
inline constexpr FSaveSection kCarryStatusBonus{0x003288, 1280};
// 64 characters x 10 slots x 2 bytes = 1,280. An empty slot holds 9999 here, not the 0xFFFF that
// marks an empty place in the id lists.
inline constexpr FSaveSection kEquipmentSlots{0x003788, 1280};  // 10 equipment slots per character
inline constexpr FSaveSection kEquipmentSnapshot{0x003C88, 1280};
// The same shape as kQuartzSlots, 64 x 9 x 2 bytes. unequipAllInSaveImage empties the slots only
// and leaves these levels and the snapshots as they are.
inline constexpr FSaveSection kQuartzSlotLevels{0x004188, 1152};  // 9 quartz slot levels per character
inline constexpr FSaveSection kQuartzSlotLevelSnapshot{0x004608, 1152};
inline constexpr FSaveSection kSpecialItems{0x004A88, 128};
inline constexpr FSaveSection kQuartzSlots{0x004B08, 1152};  // 9 quartz slots per character (0 and 1 master quartz)
inline constexpr FSaveSection kQuartzSnapshot{0x004F88, 1152};
// 64 x 15 x 2 bytes = 1,920; the carry-over copy after it has the same size.
inline constexpr FSaveSection kCraftLists{0x005408, 1920};  // 15 u16 per character
inline constexpr FSaveSection kCarryCraftLists{0x005B88, 1920};
inline constexpr FSaveSection kArtsLists{0x006308, 10240};  // 80 u16 per character
inline constexpr FSaveSection kCarryArtsLists{0x008B08, 10240};
inline constexpr FSaveSection kCampLinkPages{0x00B308, 240};  // 10 x 12 u16
inline constexpr FSaveSection kLivePartners{0x00B3F8, 384};  // 3 teams x 64 u16
inline constexpr FSaveSection kEditPartners{0x00B578, 384};
inline constexpr FSaveSection kLiveColours{0x00B6F8, 192};  // 3 teams x 64 bytes
inline constexpr FSaveSection kEditColours{0x00B7B8, 192};
inline constexpr FSaveSection kLinkTeamIndex{0x00B878, 4};
// One byte for each ordered pair of 64 x 64; kLinkExp has the same shape with 4 bytes per pair and
// is therefore four times as large.
inline constexpr FSaveSection kLinkLevels{0x00B87C, 4096};  // 64 x 64 bytes
inline constexpr FSaveSection kCarryLinkLevels{0x00C87C, 4096};
inline constexpr FSaveSection kLinkRestrictions{0x00D87C, 4096};
inline constexpr FSaveSection kLinkExp{0x00E87C, 16384};  // 64 x 64 u32
inline constexpr FSaveSection kCarryLinkExp{0x01287C, 16384};
inline constexpr FSaveSection kMaxLinkLevel{0x01687C, 1};
inline constexpr FSaveSection kCarryMaxLinkLevel{0x01687D, 1};
inline constexpr FSaveSection kBravePoints{0x01687E, 1};
// Starts at an odd offset, as do some later sections. Sections are packed without regard to
// alignment, so a wider value must be assembled from bytes and not read through a cast pointer.
inline constexpr FSaveSection kBravePointBytes{0x01687F, 4};  // carried, route 1, other routes, route 4
// The odd length of 129 bytes brings the position back to an even offset: 0x016883 + 0x81 =
// 0x016904.
inline constexpr FSaveSection kZero16883{0x016883, 129};  // not written by any section
inline constexpr FSaveSection kBattleStyles{0x016904, 128};
inline constexpr FSaveSection kZero16984{0x016984, 128};
inline constexpr FSaveSection kCharacterBlock{0x016A04, 5376};  // tables, formation positions and camp-menu bytes
// refreshSaveImageFlags overwrites all 768 bytes, one set of 64 values after the other.
inline constexpr FSaveSection kMenuChrFlags{0x017F04, 768};  // three sets of 64 u32
inline constexpr FSaveSection kPlayerPosition{0x018204, 12};
inline constexpr FSaveSection kZero18210{0x018210, 4};
inline constexpr FSaveSection kPlayerRotation{0x018214, 12};
inline constexpr FSaveSection kZero18220{0x018220, 36};
// Record n starts 932 * n bytes in. The section keeps its full size however few records are used,
// so later offsets never depend on the count.
inline constexpr FSaveSection kSavedCharacters{0x018244, 134208};  // 144 SavedCharacter records
// Only the entries before the first count of 0 belong to the list. Bytes behind that point may be
// left over from a longer list and must not be read as items.
inline constexpr FSaveSection kInventory{0x038E84, 57344};  // 3,584 inventory entries
// Same size as kInventory, but the functions in save_image_inventory.cpp address kInventory alone
// and leave this copy unchanged.
inline constexpr FSaveSection kCarryInventory{0x046E84, 57344};
// The lists lie back to back, 57,344 bytes each, so the second starts at 0x062E84.
inline constexpr FSaveSection kFurtherItemLists{0x054E84, 172032};  // three lists of 3,584 entries
inline constexpr FSaveSection kItemInfoList{0x07EE84, 640};  // 80 u64, empty 9999
inline constexpr FSaveSection kBraveOrderList{0x07F104, 1024};  // 64 entries of 16 bytes
inline constexpr FSaveSection kCarryBraveOrderList{0x07F504, 1024};
// 625 bytes give 5,000 bits. The length is odd, so the bit table after it starts at an odd offset.
inline constexpr FSaveSection kItemObtainedBits{0x07F904, 625};
inline constexpr FSaveSection kMarkedItemBits{0x07FB75, 625};
inline constexpr FSaveSection kInfRfLevels{0x07FDE6, 256};
inline constexpr FSaveSection kZero7FEE6{0x07FEE6, 2};
// 80 ids with their copy make 160 records, and 2,560 / 160 = 16 bytes each. The 40 ids of the next
// section take 640 bytes at the same record size.
inline constexpr FSaveSection kMasterQuartzRecords{0x07FEE8, 2560};  // ids 3,570-3,649 and their carry-over copy
inline constexpr FSaveSection kMasterQuartzRecords2{0x0808E8, 640};  // ids 3,650-3,689
inline constexpr FSaveSection kItemCounters{0x080B68, 210};
inline constexpr FSaveSection kZero80C3A{0x080C3A, 2};
// The first 32 bytes hold flags 0-255, which a refresh from the live flags leaves alone; the other
// 4,704 bytes are replaced.
inline constexpr FSaveSection kScenarioFlags{0x080C3C, 4736};  // 37,888 flags
// Work n lies 4 * n bytes in, so the last one, 511, is at 0x0826B8.
inline constexpr FSaveSection kWorks{0x081EBC, 2048};  // 512 i32
inline constexpr FSaveSection kSceneScriptVars{0x0826BC, 256};  // 64 i32
inline constexpr FSaveSection kFlagEntryTable{0x0827BC, 160};  // 20 entries of 8 bytes
inline constexpr FSaveSection kApplicationTables{0x08285C, 8752};  // tables, fishing records, first pair table
inline constexpr FSaveSection kCardDecks{0x084A8C, 992};
inline constexpr FSaveSection kSecondPairTable{0x084E6C, 40};
inline constexpr FSaveSection kZero84E94{0x084E94, 88};
inline constexpr FSaveSection kNotebookData{0x084EEC, 144};
inline constexpr FSaveSection kApplicationBlock84F7C{0x084F7C, 3168};
inline constexpr FSaveSection kRecipeBlock{0x085BDC, 2644};  // recipes, counters, entry states, help flags
inline constexpr FSaveSection kZero86630{0x086630, 128};
inline constexpr FSaveSection kNoteStates{0x0866B0, 5120};  // monster and character note states
inline constexpr FSaveSection kMonsterInfo{0x087AB0, 36864};  // 768 entries of 48 bytes
inline constexpr FSaveSection kQuestRecords{0x090AB0, 16384};
inline constexpr FSaveSection kShortRecords{0x094AB0, 720};  // 15 x 48 bytes
inline constexpr FSaveSection kApplicationBlock94D80{0x094D80, 248};
inline constexpr FSaveSection kMinimapSmallRecords{0x094E78, 3072};  // 64 x 48 bytes
inline constexpr FSaveSection kMinimapValues{0x095A78, 12};
inline constexpr FSaveSection kZero95A84{0x095A84, 4};
inline constexpr FSaveSection kFieldU16Values{0x095A88, 34};
inline constexpr FSaveSection kZero95AAA{0x095AAA, 6};
// The 6 zero bytes before it bring this f64 to an offset that is a multiple of 8.
inline constexpr FSaveSection kPlayTime{0x095AB0, 8};  // f64 seconds
inline constexpr FSaveSection kNamedRecords{0x095AB8, 576};  // 4 x 144 bytes
inline constexpr FSaveSection kPlaceId{0x095CF8, 4};
inline constexpr FSaveSection kZero95CFC{0x095CFC, 4};
// Nearly half of the image. Changing the entry size or count moves all that follows.
inline constexpr FSaveSection kMessageBacklog{0x095D00, 800000};  // 1,600 entries of 500 bytes
inline constexpr FSaveSection kMinimapLargeRecords{0x159200, 212000};  // 1,000 x 212 bytes
// Each team takes 128 bytes, so team 3 starts at 0x18CFA0. An id of 0xFFFF ends a team's list
// early.
inline constexpr FSaveSection kTeamLists{0x18CE20, 1920};  // 15 x 64 u16
// Team t's record starts 4,352 * t bytes in, and the TeamRecord offsets count from there.
inline constexpr FSaveSection kTeamRecords{0x18D5A0, 65280};  // 15 TeamRecords
inline constexpr FSaveSection kTeamSlotTable{0x19D4A0, 840};  // 15 x 56 bytes
inline constexpr FSaveSection kTeamPairs1{0x19D7E8, 30};
inline constexpr FSaveSection kTeamPairs2{0x19D806, 30};
inline constexpr FSaveSection kRiderSeats{0x19D824, 56};
inline constexpr FSaveSection kAffectionLevels{0x19D85C, 128};  // 32 i32
inline constexpr FSaveSection kMinimapValue{0x19D8DC, 4};
inline constexpr FSaveSection kNotebookStates{0x19D8E0, 6};
inline constexpr FSaveSection kZero19D8E6{0x19D8E6, 2};
inline constexpr FSaveSection kMissionData{0x19D8E8, 8400};
inline constexpr FSaveSection kInfinityBlock{0x19F9B8, 16168};
inline constexpr FSaveSection kApplicationBlock1A38E0{0x1A38E0, 536};
// The three lotteries' obtained entries: 512 bits each.
inline constexpr FSaveSection kLotteryObtainedBits{0x1A3AF8, 192};
// Fills the image up to its fixed size. A section added at the end has to take its bytes from this
// one.
inline constexpr FSaveSection kZero1A3BB8{0x1A3BB8, 808};

// Must list the sections in offset order. One that is defined above but left out here shows up as
// a gap and stops the build, so a new section needs both its constant and its place in this list.
inline constexpr FSaveSection kSections[] = {
    kFieldStateFlags,
    kDlcReceivedBits,
    kMapName,
    kPlaceName,
    kPlayerCharacterId,
    kPreviousPlayerCharacterId,
    kSavedCharacterCount,
    kZero462,
    kFurtherCharacterId,
    kModeFlagA,
    kFurtherFlag,
    kZero46A,
    kFieldValue,
    kVardanEquipment,
    kCameraBlendLow,
    kCameraMode,
    kPartyList,
    kFixedMemberList,
    kAltPartyList,
    kAltFixedMemberList,
    kCharacterStatus,
    kStatusBonus,
    kCarryCharacterStatus,
    kCarryStatusBonus,
    kEquipmentSlots,
    kEquipmentSnapshot,
    kQuartzSlotLevels,
    kQuartzSlotLevelSnapshot,
    kSpecialItems,
    kQuartzSlots,
    kQuartzSnapshot,
    kCraftLists,
    kCarryCraftLists,
    kArtsLists,
    kCarryArtsLists,
    kCampLinkPages,
    kLivePartners,
    kEditPartners,
    kLiveColours,
    kEditColours,
    kLinkTeamIndex,
    kLinkLevels,
    kCarryLinkLevels,
    kLinkRestrictions,
    kLinkExp,
    kCarryLinkExp,
    kMaxLinkLevel,
    kCarryMaxLinkLevel,
    kBravePoints,
    kBravePointBytes,
    kZero16883,
    kBattleStyles,
    kZero16984,
    kCharacterBlock,
    kMenuChrFlags,
    kPlayerPosition,
    kZero18210,
    kPlayerRotation,
    kZero18220,
    kSavedCharacters,
    kInventory,
    kCarryInventory,
    kFurtherItemLists,
    kItemInfoList,
    kBraveOrderList,
    kCarryBraveOrderList,
    kItemObtainedBits,
    kMarkedItemBits,
    kInfRfLevels,
    kZero7FEE6,
    kMasterQuartzRecords,
    kMasterQuartzRecords2,
    kItemCounters,
    kZero80C3A,
    kScenarioFlags,
    kWorks,
    kSceneScriptVars,
    kFlagEntryTable,
    kApplicationTables,
    kCardDecks,
    kSecondPairTable,
    kZero84E94,
    kNotebookData,
    kApplicationBlock84F7C,
    kRecipeBlock,
    kZero86630,
    kNoteStates,
    kMonsterInfo,
    kQuestRecords,
    kShortRecords,
    kApplicationBlock94D80,
    kMinimapSmallRecords,
    kMinimapValues,
    kZero95A84,
    kFieldU16Values,
    kZero95AAA,
    kPlayTime,
    kNamedRecords,
    kPlaceId,
    kZero95CFC,
    kMessageBacklog,
    kMinimapLargeRecords,
    kTeamLists,
    kTeamRecords,
    kTeamSlotTable,
    kTeamPairs1,
    kTeamPairs2,
    kRiderSeats,
    kAffectionLevels,
    kMinimapValue,
    kNotebookStates,
    kZero19D8E6,
    kMissionData,
    kInfinityBlock,
    kApplicationBlock1A38E0,
    kLotteryObtainedBits,
    kZero1A3BB8,
};

}  // namespace SaveImage

namespace SaveImageDetail {

// Keeps the position where the next section must start. It begins at 16, accepts kFieldStateFlags
// at 0x10 with 4 bytes, moves to 0x14 and expects kDlcReceivedBits there. A gap and an overlap
// both show as an offset that differs from the position.
constexpr bool sectionsFollowEachOther() {
    std::uint32_t position = kSaveImageHeaderSize;
    for (const FSaveSection& section : SaveImage::kSections) {
        // An empty section would pass the offset test, since it ends where it starts, so its size
        // is tested as well.
        if (section.offset != position || section.size == 0) {
            return false;
        }
        position = section.end();
    }
    // Catches a table that is contiguous but stops short of the image's end or runs past it.
    return position == kSaveImageSize;
}

}  // namespace SaveImageDetail

static_assert(SaveImageDetail::sectionsFollowEachOther(), "save image sections must tile the image");
// The walk proves only that sections touch. These asserts also tie their sizes to the record
// counts, so a loop up to a count stays inside its section.
static_assert(SaveImage::kSavedCharacters.size == kSavedCharacterMax * kSavedCharacterSize);
static_assert(SaveImage::kInventory.size == kInventoryEntryMax * kInventoryEntrySize);
static_assert(SaveImage::kFurtherItemLists.size == 3 * kInventoryEntryMax * kInventoryEntrySize);
static_assert(SaveImage::kTeamRecords.size == kTeamCount * kTeamRecordSize);
static_assert(SaveImage::kTeamLists.size == kTeamCount * 64 * 2);
static_assert(SaveImage::kMessageBacklog.size == kBacklogEntryCount * kBacklogEntrySize);
// Must agree with kSaveImageFlagCount, which save_image_flags.cpp checks against the same section.
static_assert(SaveImage::kScenarioFlags.size * 8 == 37888);

// SavedCharacter fields (offsets within one 932-byte record).
namespace SavedCharacter {
inline constexpr std::uint32_t kPosition = 0;
inline constexpr std::uint32_t kPosition2 = 16;
inline constexpr std::uint32_t kPosition3 = 32;
inline constexpr std::uint32_t kPosition4 = 48;
inline constexpr std::uint32_t kRotation = 64;
inline constexpr std::uint32_t kScale = 80;
inline constexpr std::uint32_t kFlags = 96;
inline constexpr std::uint32_t kFlags2 = 100;
inline constexpr std::uint32_t kValue104 = 104;
// Only 2 bytes wide, since the next field starts at 110; the 6 bytes from there to 116 have room
// for three u16.
inline constexpr std::uint32_t kCharacterId = 108;
inline constexpr std::uint32_t kU16Values = 110;
inline constexpr std::uint32_t kValues116 = 116;
inline constexpr std::uint32_t kVector140 = 140;
inline constexpr std::uint32_t kValue156 = 156;
inline constexpr std::uint32_t kRotationA = 160;
inline constexpr std::uint32_t kRotationB = 176;
inline constexpr std::uint32_t kRotationC = 192;
// Four thread records of 96 bytes: thread t starts at 208 + 96 * t, and the fourth ends at 592,
// where the script variables begin.
inline constexpr std::uint32_t kThreads = 208;
// 64 values of 4 bytes, 256 in all, ending at 848.
inline constexpr std::uint32_t kScriptVars = 592;
inline constexpr std::uint32_t kReserved848 = 848;
inline constexpr std::uint32_t kValues864 = 864;
inline constexpr std::uint32_t kValue912 = 912;
inline constexpr std::uint32_t kValue920 = 920;
inline constexpr std::uint32_t kZero924 = 924;
static_assert(kThreads + 4 * kSavedScriptThreadSize == kScriptVars);
static_assert(kScriptVars + 64 * 4 == kReserved848);
// The last 8 bytes close the record at 932. If this size changes, the record step and the whole
// kSavedCharacters section change with it.
static_assert(kZero924 + 8 == kSavedCharacterSize);
}  // namespace SavedCharacter

// SavedScriptThread fields.
namespace SavedScriptThread {
inline constexpr std::uint32_t kScriptName = 0;  // 31 characters and a NUL
// The size includes the NUL, so a name of 32 characters would leave no terminator inside the
// field. The function name has the same rule with 48.
inline constexpr std::uint32_t kScriptNameSize = 32;
inline constexpr std::uint32_t kFunctionName = 32;  // 47 characters and a NUL
inline constexpr std::uint32_t kFunctionNameSize = 48;
inline constexpr std::uint32_t kOwnerKind = 80;
// 4 bytes for the owner kind and 12 more complete the 96-byte record.
static_assert(kOwnerKind + 4 + 12 == kSavedScriptThreadSize);
}  // namespace SavedScriptThread

// TeamRecord fields.
namespace TeamRecord {
inline constexpr std::uint32_t kEntrySize = 28;
// 143 entries of 28 bytes end at 4,004, exactly where the leader's entry starts. The leader
// therefore lies where an entry with index 143 would, and a loop over the entries must stop before
// it.
inline constexpr std::uint32_t kEntryMax = 143;
inline constexpr std::uint32_t kEntries = 0;
inline constexpr std::uint32_t kLeaderEntry = 4004;
// 32 bytes, room for 256 flags, which is as many as the map's own flags in the scenario section.
inline constexpr std::uint32_t kFlagBytes = 4032;
inline constexpr std::uint32_t kScriptVars = 4064;
inline constexpr std::uint32_t kMapName = 4320;
// The entry count and the leader's id are 2 bytes each, and the 4-byte field value follows at
// 4,332.
inline constexpr std::uint32_t kEntryCount = 4328;
inline constexpr std::uint32_t kLeaderId = 4330;
inline constexpr std::uint32_t kFieldValue = 4332;
inline constexpr std::uint32_t kZero4336 = 4336;
// Inside the zero bytes: the camera angle an entry on the team's map takes
// (f32) while its 16-bit marker is not 0. The team's field state writes
// both 0, so entry then turns the camera as for any other map.
inline constexpr std::uint32_t kCameraAngle = 4336;
// Follows the 4-byte angle directly. Both lie inside the 16 bytes from 4,336, so clearing that
// range clears the marker and with it the use of the angle.
inline constexpr std::uint32_t kCameraAngleMarker = 4340;
// These asserts chain each field's end to the next one's start, so a changed entry size or count
// cannot silently shift the fields behind it.
static_assert(kEntries + kEntryMax * kEntrySize == kLeaderEntry);
static_assert(kLeaderEntry + kEntrySize == kFlagBytes);
static_assert(kFlagBytes + 32 == kScriptVars && kScriptVars + 64 * 4 == kMapName);
static_assert(kZero4336 + 16 == kTeamRecordSize);
}  // namespace TeamRecord

// Inventory entry fields.
namespace InventoryEntry {
inline constexpr std::uint32_t kItemId = 0;  // 9999 = empty
// Signed 32-bit. A count of 0 ends the used part of the list, whatever id the entry holds.
inline constexpr std::uint32_t kCount = 4;
inline constexpr std::uint16_t kEmptyItem = 9999;
// The 8 bytes after the count complete the 16-byte entry; appending an entry zeroes them too.
static_assert(kCount + 4 + 8 == kInventoryEntrySize);
}  // namespace InventoryEntry

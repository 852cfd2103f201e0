// Row layouts of the game's table kinds, in file order, for writing rows by
// field name and for the dump.
#include "tools/tbl/tbl_writer.h"

namespace TblTool {
namespace {

using T = FieldType;

// A field as written in the lists below: constant data. Lists of these
// become one vector each; written as FieldSpec strings, the thousands of
// temporaries took the compiler over a minute under the sanitizers.
struct Field {
    // Points at a string literal, so the lists cost no allocation until Fields copies each name
    // into a FieldSpec.
    const char* name;
    T type;
};

// A vector of FieldSpec that can also be built from a braced list of Field. That conversion lets
// the lists below, and the braced parts inside join, be written as plain name and type pairs. The
// order of the list is the order in the file and has to be kept.
struct Fields : std::vector<FieldSpec> {
    // Declaring the list constructor takes away the implicit default one, which series, join and
    // groups need to start from an empty list.
    Fields() = default;
    Fields(std::initializer_list<Field> list) {
        reserve(list.size());
        for (const Field& field : list) {
            push_back({field.name, field.type});
        }
    }
};

// name0 .. name(n-1) of one type.
Fields series(const std::string& name, int n, T type) {
    Fields fields;
    for (int i = 0; i < n; ++i) {
        // Numbers start at 0 and are not padded: series("param", 7, F32) gives param0 to param6,
        // 28 bytes in all. The number is simply appended, so a prefix that ends in a digit needs a
        // separator, as "memo0_" has.
        fields.push_back({name + std::to_string(i), type});
    }
    return fields;
}

// Puts the parts one behind the other in the order given. The braces nest: the outer pair is the
// list of parts, the next one a part, the innermost a field. A single leading field therefore
// needs three opening braces after join's parenthesis, while results of series, groups or another
// join stand as parts without braces of their own.
Fields join(std::initializer_list<Fields> parts) {
    Fields all;
    for (const Fields& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// n groups of the members, numbered: groups(2, {{"item", U16}, {"count", U16}})
// gives item0, count0, item1, count1.
Fields groups(int n, const Fields& members) {
    Fields fields;
    // The group loop is the outer one, so members of one group stay together. Two series calls
    // would give item0, item1, count0, count1 instead, which is a different layout with the same
    // names.
    for (int i = 0; i < n; ++i) {
        for (const FieldSpec& member : members) {
            // The group number goes behind a number the member already has. In LimitedMission the
            // members rewardCount0 to rewardCount4 are grouped three times, so rewardCount12 is
            // count 1 of group 2, not the twelfth or thirteenth count.
            fields.push_back({member.name + std::to_string(i), member.type});
        }
    }
    return fields;
}

// A candidate position record: key, weight and nine (x, y, z, w) positions.
Fields position() {
    // Two 4-byte numbers and nine positions of 16 bytes make 8 + 144 = 152 bytes. The names run
    // from x0, y0, z0, w0 to w8. Four InfinityPos kinds share this layout, so a change here
    // changes them all.
    return join({{{"key", T::I32}, {"weight", T::I32}}, groups(9, {{"x", T::F32}, {"y", T::F32}, {"z", T::F32}, {"w", T::F32}})});
}

Fields battleVoice() {
    // Eleven U16 values, 22 bytes. The field "kind" stands between voice1 and voice2, which is why
    // the list is written out: a series of ten voices would put it in the wrong place and swap the
    // meaning of the values behind it.
    return {{"voice0", T::U16}, {"voice1", T::U16}, {"kind", T::U16}, {"voice2", T::U16}, {"voice3", T::U16},
            {"voice4", T::U16}, {"voice5", T::U16}, {"voice6", T::U16}, {"voice7", T::U16}, {"voice8", T::U16},
            {"voice9", T::U16}};
}

// The status payload from the three texts to the revision values.
Fields statusBody() {
    // Shared by "status_p" and "status", which put different fields around it. Its numbers take
    // 151 bytes: 28 for the params, 14 for the words, bytes and dwords after them, 8 + 32 for the
    // two series, 38 for the pairs, then 7 + 16 + 8. The three texts come on top. Pair C has two
    // U16 values before its U32 and so takes 8 bytes where the other pairs take 6.
    return join({{{"name", T::String}, {"text2", T::String}, {"text3", T::String}},
                 series("param", 7, T::F32),
                 {{"word1", T::U16}, {"word2", T::U16}, {"byte1", T::U8}, {"byte2", T::U8}, {"dword1", T::U32},
                  {"dword2", T::U32}},
                 series("words", 4, T::U16),
                 series("dword", 8, T::U32),
                 {{"pairA0", T::U16}, {"pairA1", T::U32}, {"pairB0", T::U16}, {"pairB1", T::U32}, {"pairC0", T::U16},
                  {"pairC1", T::U16}, {"pairC2", T::U32}, {"pairD0", T::U16}, {"pairD1", T::U32}, {"pairE0", T::U16},
                  {"pairE1", T::U32}, {"pairF0", T::U16}, {"pairF1", T::U32}},
                 series("byteB", 7, T::U8),
                 series("conditionRate", 16, T::U8),
                 series("revise", 4, T::I16)});
}

// Five effects of a U16 type and three I32 values, 14 bytes each and 70 in all. The loops are
// written out because the effect number belongs in the middle of the name, as in effect2Value1;
// groups can only append it at the end.
Fields effects() {
    Fields fields;
    for (int e = 0; e < 5; ++e) {
        const std::string name = "effect" + std::to_string(e);
        fields.push_back({name + "Type", T::U16});
        for (int v = 0; v < 3; ++v) {
            fields.push_back({name + "Value" + std::to_string(v), T::I32});
        }
    }
    return fields;
}

// The common front of "item", "item_q" and "item_e". Its numbers take 145 bytes, 70 of them from
// effects and 40 from the ten stat values, and its three texts add at least a terminator each, so
// the shortest payload has 148 bytes. The closing texts name and help are part of it, so whatever
// a kind appends starts at an offset that varies from row to row.
Fields itemBody() {
    return join({{{"id", T::U16}, {"ownerId", T::U16}, {"flags", T::String}, {"flagNo", T::U16}, {"category", T::U8},
                  {"extraA", T::U8}, {"extraB", T::U8}, {"icon", T::U16}, {"element", T::U8}, {"variant", T::U8}},
                 series("status", 4, T::U8),
                 {{"area", T::U8}, {"param", T::U32}, {"range", T::I8}},
                 effects(),
                 series("stat", 10, T::I32),
                 {{"price", T::U32}, {"stackMax", T::U32}, {"aux1", T::U16}, {"aux2", T::U16}, {"name", T::String},
                  {"help", T::String}}});
}

// The schemas in groups of a few kinds each: one function holding every list
// took the compiler over a minute under the sanitizers.
using SchemaGroup = void (*)(std::vector<Schema>&);

// Texts and names
void textsAndNames(std::vector<Schema>& schemas) {
    // Payloads are packed without padding, and a text is its bytes plus a terminator: a
    // TextTableData row with the text "Hi" takes 2 + 3 = 5 bytes. In NameTableData the I16
    // presenceFlag directly follows the single byte smallValue. That row has 21 bytes of numbers
    // around six texts. Lists without a repeated run need no join and stand as one braced list.
    schemas.insert(schemas.end(), {
        {"TextTableData", {{"id", T::I16}, {"text", T::String}}},
        {"ActiveVoiceTableData",
         {{"group", T::U16}, {"lineId", T::U16}, {"order", T::U16}, {"face", T::String}, {"voice", T::U16},
          {"speaker", T::I16}, {"text", T::String}, {"extraTime", T::F32}, {"volume", T::F32},
          {"letterFlags", T::String}, {"lineFlags", T::U16}, {"playedFlag", T::U16}, {"doneFlag", T::U16},
          {"requiredFlag", T::U16}, {"excludingFlag", T::U16}, {"kind", T::U16}}},
        {"NameTableData",
         {{"id", T::I16}, {"name", T::String}, {"model", T::String}, {"animationScript", T::String},
          {"clipSet", T::String}, {"fifthName", T::String}, {"talkName", T::String}, {"offsetX", T::F32},
          {"offsetY", T::F32}, {"offsetZ", T::F32}, {"valueA", T::I16}, {"valueB", T::I16}, {"smallValue", T::U8},
          {"presenceFlag", T::I16}}},
        {"NameChangeTableData",
         {{"id", T::I16}, {"name", T::String}, {"restricted", T::I16}, {"requiredFlag", T::I16},
          {"excludingFlag", T::I16}}},
    });
}

// Status
void statusTables(std::vector<Schema>& schemas) {
    // The character id comes first in "status_p" but near the end in "status", behind the drops
    // and scales, so the two cannot share more than statusBody. Numbers take 2 + 151 = 153 bytes
    // in the first and 215 in the second, each with six texts. In "field_attack_data" two blocks
    // of the same shape follow the 11 opening bytes, 14 bytes each, which makes 39.
    schemas.insert(schemas.end(), {
        {"status_p", join({{{"chrId", T::U16}}, statusBody(), {{"flags", T::String}, {"text4", T::String}, {"text5", T::String}}})},
        {"status", join({statusBody(), series("byteC", 8, T::U8), series("dwordB", 8, T::U32),
                         {{"drop0First", T::U16}, {"drop1First", T::U16}, {"drop2First", T::U16}, {"rateA", T::U8},
                          {"drop0Second", T::U16}, {"drop1Second", T::U16}, {"drop2Second", T::U16}, {"rateB", T::U8},
                          {"scaleA", T::F32}, {"scaleB", T::F32}, {"flags", T::String}, {"chrId", T::U16},
                          {"text4", T::String}, {"text5", T::String}}})},
        {"field_attack_data",
         {{"id", T::U16}, {"kind", T::U8}, {"valueA", T::U32}, {"valueB", T::U32}, {"group0_0", T::U8}, {"group0_1", T::U8},
          {"group0_2", T::U8}, {"group0_3", T::U8}, {"entry0A", T::U32}, {"entry0B", T::U32}, {"entry0C", T::U8},
          {"entry0D", T::U8}, {"group1_0", T::U8}, {"group1_1", T::U8}, {"group1_2", T::U8}, {"group1_3", T::U8},
          {"entry1A", T::U32}, {"entry1B", T::U32}, {"entry1C", T::U8}, {"entry1D", T::U8}}},
        {"status_revise", join({{{"id", T::U16}}, series("value", 9, T::U16)})},
        {"char_revise", join({{{"name", T::String}}, series("value", 8, T::U16), {{"extra", T::U16}}})},
        {"game_difficulty", {{"key", T::I16}, {"value", T::I16}, {"valueOn", T::I16}, {"valueOff", T::I16}}},
        {"status_lv_revise", join({{{"level", T::U16}, {"rate0", T::I32}}, series("rates", 4, T::I32)})},
        {"status_factor", {{"key", T::I32}, {"value", T::I32}}},
        {"burn_resist", {{"name", T::String}, {"value", T::I32}}},
    });
}

// Characters
void characters(std::vector<Schema>& schemas) {
    // CharData holds ten 4-byte display words between its first three I16 values and the portrait.
    // Words 3, 7 and 9 are I32 and the rest F32. The width is the same either way, so a wrong type
    // here shifts nothing but prints nonsense: the float 1.0 read as I32 shows as 1065353216. The
    // numbers take 6 + 40 + 6 = 52 bytes, and longName closes the row.
    schemas.insert(schemas.end(), {
        // The display words: the camp menu's row order and the row's two
        // vertical offsets (fewer than 8 members shown, then 8 or more);
        // 4-8 the portrait's look-at height (the second the alternate one)
        // and distance, the default board cover item and the link screen's
        // picture offset.
        {"CharData", join({{{"id", T::I16}, {"order", T::I16}, {"value", T::I16}},
                           {{"menuOrder", T::F32}, {"rowOffset", T::F32}, {"rowOffsetLarge", T::F32},
                            {"display3", T::I32}},
                           {{"portraitHeight", T::F32}, {"portraitHeightAlt", T::F32}, {"portraitDistance", T::F32},
                            {"coverItem", T::I32}, {"pictureOffset", T::F32}, {"display9", T::I32}},
                           {{"portrait", T::I16}, {"expRate", T::F32}, {"longName", T::String}}})},
        {"CheckEquipFlag", {{"id", T::I16}, {"mask", T::I32}}},
        {"VardanPilotData",
         {{"pilotId", T::I16}, {"robotId", T::I16}, {"requiredFlag", T::I16}, {"excludingFlag", T::I16},
          {"model", T::String}, {"secondName", T::String}}},
        {"VardanPartnerData", series("value", 8, T::I16)},
        {"CharVoiceData", join({{{"id", T::I16}, {"requiredFlag", T::I16}, {"excludingFlag", T::I16}},
                                series("voice", 12, T::I16)})},
        {"LikeChara",
         {{"slot", T::I16}, {"chrId", T::I16}, {"unlockFlag", T::I16}, {"secondStageFlag", T::I16}, {"eventFlag", T::I16},
          {"partnerFlag", T::I16}, {"maxLevel", T::U8}}},
        {"LikeLevelExp", {{"level", T::U8}, {"points", T::I32}}},
        {"LinkAbList", {{"chrId", T::I16}, {"linkLevel", T::I16}, {"abilityId", T::I32}}},
        {"LinkAbText",
         {{"unused", T::I16}, {"abilityId", T::I32}, {"value", T::I32}, {"name", T::String}, {"text", T::String}}},
        {"LinkLevelExp", {{"key", T::U8}, {"value", T::I32}}},
        {"LinkLevelGetExp", {{"key", T::U8}, {"value", T::I32}}},
        {"LinkAbRateA", {{"key", T::U8}, {"rate", T::F32}}},
        {"LinkAbRateB", {{"key", T::U8}, {"rate", T::F32}}},
    });
}

// Sounds
void sounds(std::vector<Schema>& schemas) {
    // "voice" is the layout of "se" with one more text at the end, so a change to the common part
    // belongs in both lists. VoiceTiming has the only Hex field of these schemas. The dump does
    // not use byteCount to bound it: in a payload of 10 bytes the id and the count take 3 and the
    // other 7 are all printed as bits. "preset" is a fixed 2 + 13 x 4 = 54 bytes.
    schemas.insert(schemas.end(), {
        {"bgm", {{"id", T::I16}, {"fileName", T::String}, {"unread", T::I16}, {"volumeScale", T::F32}}},
        {"se",
         {{"id", T::I16}, {"label", T::String}, {"fileName", T::String}, {"flags", T::I16}, {"volumeScale", T::F32},
          {"defaultValue", T::F32}, {"value", T::I16}, {"timeValue", T::U16}, {"distance", T::F32}}},
        {"voice",
         {{"id", T::I16}, {"label", T::String}, {"fileName", T::String}, {"flags", T::I16}, {"volumeScale", T::F32},
          {"defaultValue", T::F32}, {"value", T::I16}, {"timeValue", T::U16}, {"distance", T::F32},
          {"extraText", T::String}}},
        {"preset", join({{{"id", T::I16}}, series("param", 13, T::U32)})},
        {"VoiceTimingInfo", {{"interval", T::I32}, {"stride", T::I32}}},
        {"VoiceTiming", {{"voiceId", T::I16}, {"byteCount", T::U8}, {"bits", T::Hex}}},
        {"ReplaceVoiceData",
         {{"first", T::I16}, {"voiceA", T::I16}, {"voiceB", T::I16}, {"flagA", T::I16}, {"flagB", T::I16}}},
        {"MapBgmTableData", {{"mapNumber", T::I32}, {"bgmId", T::U16}, {"requiredFlag", T::I16}, {"excludingFlag", T::I16}}},
    });
}

// Items and magic
void itemsAndMagic(std::vector<Schema>& schemas) {
    // Behind itemBody, "item_q" adds 2 + 8 + 12 = 22 bytes and "item_e" the first 10 of these, so
    // their shortest payloads are 170 and 158 bytes. "magic" resembles an item but differs from
    // the fifth field on, and so has its own list: 108 bytes of numbers and four texts. There
    // rankValue2, a U8, stands before rankValue1, an I16. Sorting them by number would misread
    // both.
    schemas.insert(schemas.end(), {
        {"item", itemBody()},
        {"item_q", join({itemBody(), {{"quartzKind", T::U16}}, series("quartzValue", 4, T::U16), series("art", 6, T::U16)})},
        {"item_e", join({itemBody(), {{"quartzKind", T::U16}}, series("quartzValue", 4, T::U16)})},
        {"item_set",
         {{"setId", T::U16}, {"itemId", T::U16}, {"count", T::U16}, {"third", T::U16}, {"extra", T::U16},
          {"name", T::String}, {"help", T::String}}},
        {"magic", join({{{"id", T::U16}, {"ownerId", T::U16}, {"flags", T::String}, {"category", T::U8},
                         {"magicKind", T::U8}, {"element", T::U8}, {"variant", T::U8}, {"area", T::U8}, {"param", T::U32},
                         {"range", T::I8}, {"rangeParam1", T::U32}, {"rangeParam2", T::F32}, {"rangeParam3", T::F32}},
                        effects(),
                        {{"timeA", T::U8}, {"timeB", T::U8}, {"magicFlagA", T::U8}, {"epCost", T::U16},
                         {"rankValue2", T::U8}, {"rankValue1", T::I16}, {"magicValueA", T::U16}, {"aux1", T::U16},
                         {"magicText", T::String}, {"name", T::String}, {"help", T::String}}})},
        {"btcalc", {{"serial", T::I32}, {"value", T::I32}}},
        {"replace_ex_craft",
         {{"chrId", T::U16}, {"craftId", T::U16}, {"replaceId", T::U16}, {"needFlag", T::U16}, {"onFlag", T::U16},
          {"offFlag", T::U16}}},
    });
}

// Battle settings
void battleSettings(std::vector<Schema>& schemas) {
    // Fourteen voice kinds use the one battleVoice layout and differ only in name, because each
    // must be found under its own kind. BtlWinLinkChr has four talks of 12 bytes, named
    // talkMotion0 to answerFace3, for 2 + 3 + 48 = 53 bytes plus the name. BtlWinLinkOnlyPairOf
    // holds one such talk without numbers behind 6 bytes of ids, 18 in all. In BtlWinLinkPair the
    // two stance bytes stand between scriptValue1 and scriptValue4.
    schemas.insert(schemas.end(), {
        {"BattleUIData", join({{{"id", T::I16}}, series("layout", 11, T::I16)})},
        {"TacticalBonus", {{"id", T::U16}, {"name", T::String}, {"bonus", T::F32}, {"bonusA", T::U8}, {"bonusB", T::U8}}},
        {"AtBonus", join({{{"id", T::U32}}, series("rate", 25, T::U8)})},
        {"BattleVoiceData_A", battleVoice()},
        {"BattleVoiceData_B", battleVoice()},
        {"BattleVoiceData_C", battleVoice()},
        {"BattleVoiceData_D", battleVoice()},
        {"BattleVoiceData_E", battleVoice()},
        {"BattleVoiceData_F", battleVoice()},
        {"BattleVoiceData_G", battleVoice()},
        {"BattleVoiceData_H", battleVoice()},
        {"BattleVoiceData_I", battleVoice()},
        {"BattleVoiceData_V1", battleVoice()},
        {"BattleVoiceData_V2", battleVoice()},
        {"BattleVoiceData_V3", battleVoice()},
        {"BattleVoiceData_V4", battleVoice()},
        {"BattleVoiceData_LV", battleVoice()},
        // The victory link talk ("t_btlwin"): characters with their stances
        // and generic talks A-D, the pairs, the pairs' own talks.
        {"BtlWinLinkChr", join({{{"charId", T::I16}, {"name", T::String}}, series("stance", 3, T::U8),
                                groups(4, {{"talkMotion", T::U8}, {"talkVoice", T::I32}, {"talkFace", T::U8},
                                           {"answerMotion", T::U8}, {"answerVoice", T::I32}, {"answerFace", T::U8}})})},
        {"BtlWinLinkPair",
         {{"pairId", T::I16}, {"reserved", T::I16}, {"member1", T::I16}, {"member2", T::I16}, {"talkerId", T::I16},
          {"answererId", T::I16}, {"layoutAngle", T::F32}, {"scriptValue0", T::U16}, {"scriptValue1", T::U16},
          {"talkerStance", T::U8}, {"answererStance", T::U8}, {"scriptValue4", T::U16}, {"scriptValue5", T::U16},
          {"sideOffset", T::F32}, {"depthOffset", T::F32}, {"talkerAngle", T::F32}, {"answererAngle", T::F32},
          {"secondScriptValue", T::U16}, {"talkMode", T::U8}, {"answerLetter", T::U8}, {"suffix", T::String},
          {"condition", T::String}}},
        {"BtlWinLinkOnlyPairOf",
         {{"pairId", T::I16}, {"reserved0", T::I16}, {"reserved1", T::I16}, {"talkMotion", T::U8},
          {"talkVoice", T::I32}, {"talkFace", T::U8}, {"answerMotion", T::U8}, {"answerVoice", T::I32},
          {"answerFace", T::U8}}},
    });
}

// Help texts and attachments
void helpAndAttachments(std::vector<Schema>& schemas) {
    // The same name can have another width in another kind: itemId is a U32 in AttachTableData but
    // a U16 in AttachSameChangeData, whose rows take 12 bytes. Copying a field from one list to
    // the other would shift what follows by 2 bytes. Translation, rotation and scale in
    // AttachTransformData are texts, not floats, so they are listed in quotes just as the file
    // spells them.
    schemas.insert(schemas.end(), {
        {"ItemHelpData", join({{{"id", T::U16}, {"sub", T::U16}, {"text", T::String}}, series("arg", 4, T::U16),
                               {{"mode", T::U8}}})},
        {"CompHelpData", {{"kind", T::U16}, {"text", T::String}, {"threshold", T::I32}}},
        {"AttachTableData",
         {{"chrId", T::U16}, {"slotKind", T::U32}, {"itemId", T::U32}, {"condFlag", T::U32}, {"flags", T::U32},
          {"wornFlag", T::U32}, {"attachParam", T::U32}, {"textA", T::String}, {"textB", T::String}, {"textC", T::String}}},
        {"AttachTransformData",
         {{"id", T::U16}, {"modelName", T::String}, {"pointName", T::String}, {"translation", T::String},
          {"rotation", T::String}, {"scale", T::String}}},
        {"AttachSameChangeData",
         {{"srcChrId", T::U16}, {"slotKind", T::U32}, {"srcItemId", T::U16}, {"chrId", T::U16}, {"itemId", T::U16}}},
    });
}

// Master quartz
void masterQuartz(std::vector<Schema>& schemas) {
    // MasterQuartzData names its values by effect and position: effect1Value2 is the third value
    // of the second effect, and memo1_2 the third memo of the second row. The numbers take 4 + 36
    // + 4 + 18 = 62 bytes and there is no text, so a row of another length shows up as cut or
    // extra. MasterQuartzStatus starts with a single byte, which puts its U16 values at odd
    // offsets.
    schemas.insert(schemas.end(), {
        {"MasterQuartzChrLv", {{"key", T::I32}, {"value", T::I32}}},
        {"MasterQuartzStatus", join({{{"statusKind", T::U8}, {"level", T::U16}}, series("value", 14, T::U16)})},
        {"MasterQuartzBase", join({{{"id", T::U16}, {"baseA", T::U16}, {"baseB", T::U16}}, series("statusKind", 7, T::U16)})},
        {"MasterQuartzBase2", {{"id", T::U16}, {"unused", T::U16}, {"ability0", T::I16}, {"ability1", T::I16}, {"ability2", T::I16}}},
        {"MasterQuartzAbilityMemo", {{"abilityId", T::I32}, {"text0", T::String}, {"text1", T::String}, {"text2", T::String}}},
        {"MasterQuartzData", join({{{"id", T::U16}, {"level", T::U16}}, series("effect0Value", 3, T::F32),
                                   series("effect1Value", 3, T::F32), series("effect2Value", 3, T::F32),
                                   {{"dataA", T::U16}, {"dataB", T::U16}}, series("memo0_", 3, T::I16),
                                   series("memo1_", 3, T::I16), series("memo2_", 3, T::I16)})},
        {"MasterQuartzDummy", {{"aliasId", T::U16}, {"targetId", T::U16}}},
    });
}

// Lumicore boards, quartz costs, slots and S-craft boxes
void boardsAndSlots(std::vector<Schema>& schemas) {
    // BaseList, OrbLineList and SlotCost all take 4 + 14 = 18 bytes, so the length alone cannot
    // tell them apart. Signs matter: FF FF prints as -1 for the I16 slots of OrbLineList and as
    // 65535 for the U16 elements of BaseList. SCraftLvBox ends in four runs of character, from and
    // to, in the same order that groups(4, ...) would give, for 30 bytes behind its name.
    schemas.insert(schemas.end(), {
        {"BaseList", join({{{"chrId", T::U16}, {"lineCount", T::U16}}, series("slotElement", 7, T::U16)})},
        {"OrbLineList", join({{{"chrId", T::U16}, {"lineNo", T::U16}}, series("slot", 7, T::I16)})},
        {"QuartzCost", join({{{"itemId", T::U16}}, series("value", 7, T::U16)})},
        {"SlotEp", series("value", 10, T::U16)},
        {"SlotCost", join({{{"keyA", T::U16}, {"keyB", T::I16}}, series("cost", 7, T::U16)})},
        {"SCraftLvBox", {{"name", T::String}, {"order", T::U16}, {"flag", T::U8}, {"boxKind", T::U8}, {"itemId", T::U16},
                         {"chr0", T::U16}, {"from0", T::U16}, {"to0", T::U16}, {"chr1", T::U16}, {"from1", T::U16},
                         {"to1", T::U16}, {"chr2", T::U16}, {"from2", T::U16}, {"to2", T::U16}, {"chr3", T::U16},
                         {"from3", T::U16}, {"to3", T::U16}}},
    });
}

// Places, titles, pictures, button icons, asset cache, DLCs, mounts, carry-over, footsteps
void placesAndPictures(std::vector<Schema>& schemas) {
    // "dlc" writes out twenty pairs of item and count, 80 bytes, in the alternating order that
    // groups would make. With the 20 bytes before the two texts its numbers take 100 bytes.
    // EnterButtonImage is a single text, so its shortest payload is one byte, the terminator.
    // PlaceTableData has six texts around 9 bytes of numbers, and its frameFlag is found only
    // after all six have been passed.
    schemas.insert(schemas.end(), {
        {"PlaceTableData",
         {{"placeId", T::I32}, {"mapName", T::String}, {"bannerNumber", T::I32}, {"subCaption", T::String},
          {"name", T::String}, {"secondSubCaption", T::String}, {"nameVisualKey", T::String},
          {"alternateName", T::String}, {"frameFlag", T::U8}}},
        {"TitleData",
         {{"key", T::U8}, {"picture0", T::U8}, {"weight0", T::U8}, {"picture1", T::U8}, {"weight1", T::U8},
          {"picture2", T::U8}, {"weight2", T::U8}, {"picture3", T::U8}, {"weight3", T::U8}}},
        {"EnterButtonImage", {{"name", T::String}}},
        {"ButtonIcon", {{"group", T::String}, {"action", T::I16}, {"x", T::I16}, {"y", T::I16}, {"condition", T::I16}}},
        {"AssetCache", {{"id", T::I16}, {"name", T::String}}},
        {"dlc", join({{{"number", T::I16}, {"sortKey", T::U16}, {"value1", T::I32}}, series("related", 4, T::I16),
                      {{"value2", T::I32}, {"name", T::String}, {"description", T::String}, {"item0", T::I16}, {"count0", T::I16}, {"item1", T::I16}, {"count1", T::I16}, {"item2", T::I16}, {"count2", T::I16}, {"item3", T::I16}, {"count3", T::I16}, {"item4", T::I16}, {"count4", T::I16}, {"item5", T::I16}, {"count5", T::I16}, {"item6", T::I16}, {"count6", T::I16}, {"item7", T::I16}, {"count7", T::I16}, {"item8", T::I16}, {"count8", T::I16}, {"item9", T::I16}, {"count9", T::I16}, {"item10", T::I16}, {"count10", T::I16}, {"item11", T::I16}, {"count11", T::I16}, {"item12", T::I16}, {"count12", T::I16}, {"item13", T::I16}, {"count13", T::I16}, {"item14", T::I16}, {"count14", T::I16}, {"item15", T::I16}, {"count15", T::I16}, {"item16", T::I16}, {"count16", T::I16}, {"item17", T::I16}, {"count17", T::I16}, {"item18", T::I16}, {"count18", T::I16}, {"item19", T::I16}, {"count19", T::I16}}})},
    });
}

// The character viewer: characters, stage maps, actions
void charaViewer(std::vector<Schema>& schemas) {
    // CharaParam and MapParam both have 18 bytes of numbers and two texts, but CharaParam starts
    // with an id and MapParam with a text. Reading one as the other would take the id's bytes for
    // the start of a name. ActionParam has a lone byte between its U16 id and its first text.
    schemas.insert(schemas.end(), {
        {"CharaParam",
         {{"id", T::U16}, {"name", T::String}, {"altName", T::String}, {"cameraHigh", T::F32}, {"cameraLow", T::F32},
          {"vrRadius", T::F32}, {"unlockFlag", T::U16}, {"altNameFlag", T::U16}}},
        {"MapParam",
         {{"mapName", T::String}, {"displayName", T::String}, {"maxDistance", T::F32}, {"focusDistance", T::F32},
          {"blurLevel", T::I32}, {"blurStrength", T::F32}, {"unlockFlag", T::U16}}},
        {"ActionParam",
         {{"charaId", T::U16}, {"vrWarning", T::U8}, {"aniFunction", T::String}, {"displayName", T::String},
          {"unlockFlag", T::U16}}},
    });
}

// The story routes: sections, chapter keys, chapter numbers, lane pictures
void storyRoutes(std::vector<Schema>& schemas) {
    // The conditions are stored as a mask followed by an order, once for A and once for B, in
    // SectionData as in RouteChrData. SectionData has ten U16 values before its two texts, so the
    // title always starts at offset 20. SectionDefData and ChapterData are both 4 bytes long, but
    // the latter splits its second half into two single bytes.
    schemas.insert(schemas.end(), {
        {"SectionData",
         {{"routeMask", T::U16}, {"order", T::U16}, {"reachedFlag", T::U16}, {"needMaskA", T::U16},
          {"needOrderA", T::U16}, {"needMaskB", T::U16}, {"needOrderB", T::U16}, {"revealFlag", T::U16},
          {"showFlags", T::U16}, {"picture", T::U16}, {"title", T::String}, {"subtitle", T::String}}},
        {"SectionDefData", {{"chapter", T::U16}, {"order", T::U16}}},
        {"ChapterData", {{"chapter", T::U16}, {"firstNumber", T::U8}, {"secondNumber", T::U8}}},
        {"RouteChrData",
         {{"route", T::U16}, {"laneImage", T::String}, {"highlightImage", T::String}, {"needMaskA", T::U16},
          {"needOrderA", T::U16}, {"needMaskB", T::U16}, {"needOrderB", T::U16}}},
    });
}

// The field map's tables: events, popup faces and cut-ins, minimap markers
void fieldMapTables(std::vector<Schema>& schemas) {
    // EventTableData mixes sixteen 2-byte values with five texts, so no field behind the function
    // name has a fixed offset, and one wrong type spoils the rest of the row. Its shortest payload
    // is 32 + 5 = 37 bytes. In MarkerTableData the coordinates follow the label, so they can start
    // at any address. CutinCharDetailData has no text and is always 4 + 52 = 56 bytes.
    schemas.insert(schemas.end(), {
        {"EventGroupData", {{"groupId", T::U16}, {"name", T::String}}},
        {"EventTableData",
         {{"id", T::I16}, {"function", T::String}, {"exemptTag", T::U16}, {"unread", T::U16}, {"text1", T::String},
          {"text2", T::String}, {"endFlag", T::U16}, {"lastFlag", T::U16}, {"map", T::String}, {"type", T::U16},
          {"nextEvent", T::U16}, {"chrId", T::U16}, {"checkFunction", T::String}, {"systemFlag", T::U16},
          {"requiredFlag", T::U16}, {"forbiddenFlag", T::U16}, {"checkValue", T::U16}, {"forbiddenFlag2", T::U16},
          {"timeType", T::U16}, {"option1", T::U16}, {"option2", T::U16}}},
        {"PopupMsgFaceCharData", join({{{"charaId", T::I16}, {"faceName", T::String}}, series("param", 11, T::F32)})},
        {"CutinCharData", {{"charaId", T::I16}, {"red", T::U8}, {"green", T::U8}, {"blue", T::U8}}},
        {"CutinCharDetailData", join({{{"charaId", T::I16}, {"kindA", T::I8}, {"kindB", T::I8}}, series("value", 13, T::F32)})},
        {"MarkerTableData",
         {{"markerId", T::U16}, {"stage", T::U16}, {"value1", T::U16}, {"mapName", T::String}, {"value2", T::U16},
          {"value3", T::U16}, {"value4", T::U16}, {"placement", T::U8}, {"charaId", T::I16}, {"label", T::String},
          {"x", T::F32}, {"y", T::F32}, {"z", T::F32}}},
        {"HorseData", {{"id", T::I16}, {"slot", T::U8}, {"kind", T::U8}, {"value0", T::I32}, {"value1", T::I32}}},
        {"hkitugi_lst", {{"id", T::I16}, {"state", T::I16}, {"name", T::String}, {"description", T::String}}},
        {"FootStepData", {{"clip", T::String}, {"kind", T::U8}, {"frame0", T::U8}, {"frame1", T::U8}}},
    });
}

// Shops and trades
void shopsAndTrades(std::vector<Schema>& schemas) {
    // ShopGoods and ShopItem both take 17 bytes: one byte and eight U16 values in the first, four
    // U16 values, the byte and four more in the second. Only the kind name says which applies. In
    // "trade" each material is followed by its count, and the four returns come after all four
    // materials, so a row is 8 + 16 + 16 = 40 bytes.
    schemas.insert(schemas.end(), {
        {"ShopGoods", join({{{"kind", T::U8}}, series("value", 8, T::U16)})},
        {"ShopTitle", join({{{"id", T::U16}, {"kind", T::U8}, {"convId", T::U16}}, series("value", 3, T::U16)})},
        {"ShopConv", join({{{"id", T::U16}}, series("rate", 8, T::I32)})},
        {"ShopItem",
         {{"shopId", T::U16}, {"itemId", T::U16}, {"group", T::U16}, {"link", T::U16}, {"kind", T::U8},
          {"hideFlag1", T::U16}, {"hideFlag2", T::U16}, {"recipeIndex", T::U16}, {"weight", T::I16}}},
        {"FPointItem",
         {{"id", T::U16}, {"itemId", T::U16}, {"price", T::U16}, {"value1", T::U16}, {"value2", T::U16},
          {"soldFlag", T::U16}}},
        {"trade", {{"id", T::U16}, {"productId", T::U16}, {"price", T::I32}, {"material0", T::U16}, {"count0", T::U16},
                   {"material1", T::U16}, {"count1", T::U16}, {"material2", T::U16}, {"count2", T::U16},
                   {"material3", T::U16}, {"count3", T::U16}, {"return0", T::U16}, {"returnCount0", T::U16},
                   {"return1", T::U16}, {"returnCount1", T::U16}, {"return2", T::U16}, {"returnCount2", T::U16},
                   {"return3", T::U16}, {"returnCount3", T::U16}}},
        {"NameVis", {{"name", T::String}, {"value1", T::I32}, {"value2", T::I32}, {"value3", T::I32}}},
    });
}

// Quests, navigation hints and the notebook
void questsAndNotebook(std::vector<Schema>& schemas) {
    // The long rows are sums of runs. QSCook has 2 + 32 + 6 + 48 = 88 bytes of numbers; its three
    // dishes bring two texts each, which with the name makes seven texts and a shortest payload of
    // 95 bytes. QSFish has 169 bytes of numbers and three texts, the last of them closing the row.
    // QSChar is mostly text: fifteen texts and only 10 bytes of numbers, with the captions and
    // details alternating.
    schemas.insert(schemas.end(), {
        {"QSChapter", {{"id", T::U16}, {"name", T::String}, {"value", T::U16}}},
        {"QSChapterGrade",
         {{"id", T::U16}, {"name", T::String}, {"value", T::U16}, {"t1", T::U16}, {"t2", T::U16}, {"t3", T::U16}}},
        {"QSTitle",
         {{"id", T::U16}, {"flags", T::U8}, {"title", T::String}, {"client", T::String}, {"param", T::U16},
          {"chapter", T::U16}, {"param2", T::U8}, {"rewardMoney", T::I32}, {"rewardItem", T::U16},
          {"altRewardItem", T::U16}, {"altRewardFlag", T::U16}, {"param3", T::U16}}},
        {"QSText", {{"questId", T::U16}, {"step", T::U8}, {"text", T::String}, {"skip", T::U8}}},
        {"QSPartResultAP", join({{{"id", T::U16}, {"param", T::U16}}, series("ap", 3, T::U16)})},
        {"QSRank",
         {{"rank", T::U16}, {"name", T::String}, {"points", T::U16}, {"rewardItem", T::U16}, {"altRewardItem", T::U16},
          {"altRewardFlag", T::U16}}},
        {"SchoolGrade", join({{{"points", T::U16}, {"name", T::String}, {"grade", T::U16}, {"rewardItem", T::U16},
                               {"value3", T::U16}, {"value4", T::U16}, {"value5", T::U16}},
                              series("bonus", 3, T::I16)})},
        {"QSTrophyCheck", {{"count", T::I32}}},
        {"NaviTextData",
         {{"id", T::U16}, {"flags", T::U16}, {"text", T::String}, {"category", T::U16}, {"groupMask", T::U16},
          {"requiredFlag", T::U16}, {"doneFlag1", T::U16}, {"doneFlag2", T::U16}}},
        {"QSBook",
         {{"id", T::U16}, {"itemId", T::U16}, {"title", T::String}, {"scriptName", T::String}, {"text", T::String},
          {"value1", T::U16}, {"value2", T::U16}, {"collected", T::U8}}},
        {"QSCard", {{"id", T::U16}, {"value1", T::U16}, {"value2", T::U16}}},
        {"QSHelp", {{"id", T::U16}, {"value1", T::U16}, {"text", T::String}}},
        {"QSChar", join({series("value", 4, T::U16), {{"name", T::String}, {"value5", T::U16}},
                         series("text", 6, T::String), groups(4, {{"caption", T::String}, {"detail", T::String}})})},
        {"TopPageData",
         {{"charId", T::U16}, {"requiredFlag", T::U16}, {"picture", T::String}, {"altFlag", T::U16},
          {"altPicture", T::String}}},
        {"QSCook", join({{{"name", T::String}, {"recipeIndex", T::U16}},
                         groups(8, {{"ingredient", T::U16}, {"count", T::U16}}),
                         groups(3, {{"dish", T::U16}, {"dishText", T::String}, {"dishNote", T::String}}),
                         series("value", 48, T::U8)})},
        {"QSCoolVoice", join({{{"charId", T::U16}}, series("value", 8, T::U16)})},
        {"QSFish", join({{{"id", T::U16}, {"name", T::String}, {"text", T::String}, {"value1", T::U16},
                          {"value2", T::U16}, {"listed", T::U8}},
                         series("short", 3, T::U16), series("param", 17, T::U32),
                         {{"availFlag1", T::U16}, {"availFlag2", T::U16}}, series("weight", 12, T::I32),
                         groups(3, {{"groupA", T::U32}, {"groupB", T::U32}, {"groupC", T::U16}, {"groupD", T::U16}}),
                         {{"note", T::String}}})},
        {"fish_pnt", join({{{"id", T::U16}, {"value1", T::U16}, {"value2", T::U16}, {"catchCap", T::U16},
                            {"value3", T::U16}, {"fixedFish", T::I16}},
                           series("present", 48, T::U8)})},
        {"QSMons",
         {{"name", T::String}, {"aliasOf", T::String}, {"value1", T::U16}, {"value2", T::U16}, {"flags", T::U16},
          {"value4", T::U16}}},
    });
}

// Missions
void missions(std::vector<Schema>& schemas) {
    // LimitedMission has 9 bytes of opening values, 10 of counts, three reward groups of 12 and
    // three first-time pairs of 4, together 67 bytes, then six texts. Each reward group is one
    // item and five counts, so the counts of an item stay next to it. MasterMission has 46 bytes
    // of numbers and three texts. DuoMissionPartner is an id and 51 single bytes, 53 in all.
    schemas.insert(schemas.end(), {
        {"MasterMissionHeader", {{"flag", T::I16}}},
        {"MasterMission", join({{{"id", T::I16}, {"prerequisite", T::I16}, {"journalKind", T::I16}},
                                series("unlockA", 4, T::U16), series("unlockB", 4, T::U16), series("clear", 4, T::U16),
                                groups(3, {{"rewardItem", T::I16}, {"rewardCount", T::U16}}),
                                {{"sortKey", T::U16}, {"notice", T::U8}, {"category", T::U8}, {"title", T::String},
                                 {"summary", T::String}, {"description", T::String}}})},
        {"LimitedMissionHeader", series("flag", 4, T::I16)},
        {"LimitedMission", join({{{"id", T::I16}, {"kind", T::I16}, {"drawable", T::U8}, {"finishFlag", T::I16},
                                  {"code", T::U16}},
                                 series("count", 5, T::U16),
                                 groups(3, join({{{"rewardItem", T::I16}}, series("rewardCount", 5, T::U16)})),
                                 groups(3, {{"firstItem", T::I16}, {"firstCount", T::U16}}),
                                 {{"title", T::String}, {"summary", T::String}, {"description", T::String},
                                  {"description4", T::String}, {"description5", T::String},
                                  {"description6", T::String}}})},
        {"LimitedMissionItemRate", {{"flag", T::I16}, {"rate", T::U16}}},
        {"CharPersonal", join({{{"chr", T::I16}}, series("mission", 4, T::I16), {{"enabled", T::U8}}})},
        {"CharGroup", join({{{"id", T::I16}}, series("member", 6, T::I16),
                            {{"firstMission", T::I16}, {"firstLevel", T::U16}, {"firstFlag", T::I16}},
                            series("mission", 4, T::I16), {{"name", T::String}}})},
        {"MissionCondGw", {{"code", T::U16}, {"work", T::U16}}},
        {"DuoMissionPartner", join({{{"chr", T::I16}}, series("weight", 51, T::U8)})},
        {"MissionCraftSet", join({{{"id", T::I16}, {"chr", T::I16}}, series("craft", 4, T::I16)})},
        {"MissionArtsPermission", {{"arts", T::I16}, {"flag", T::I16}}},
    });
}

// The endless dungeon
void endlessDungeon(std::vector<Schema>& schemas) {
    // In InfinityMons each of the eight names is followed by its own byte, so nameValue3 can only
    // be reached through the four texts before it; the shortest row is 13 + 8 x 2 = 29 bytes.
    // InfinityColor starts with a one-byte id and so takes 101 bytes, its floats at offsets 1, 5,
    // 9 and so on. InfinityItem has a U16 behind its text, which is easily lost when the list is
    // edited.
    schemas.insert(schemas.end(), {
        {"InfinityLayer", join({{{"name", T::String}}, series("param", 5, T::U8),
                                groups(10, {{"pairA", T::U8}, {"pairB", T::U8}})})},
        {"InfinityCrystal", series("f", 10, T::U8)},
        {"InfinityMakeLeast", join({{{"key", T::I32}}, series("count", 16, T::U8)})},
        {"InfinityMakeMost", join({{{"key", T::I32}}, series("count", 16, T::U8)})},
        // The colour set: sky, filter and fog colours, the fog distances and
        // heights, then light, ambient and god-ray colours.
        {"InfinityColor", join({{{"id", T::U8}}, series("value", 25, T::F32)})},
        // The flag and sound, then the sound's two values and the channels' colours.
        {"InfinityTrapColor", join({{{"key1", T::U16}, {"key2", T::U16}}, series("value", 23, T::F32)})},
        {"InfinityAttachPointLight",
         {{"name", T::String}, {"x", T::F32}, {"y", T::F32}, {"z", T::F32}, {"red", T::F32}, {"green", T::F32},
          {"blue", T::F32}, {"range", T::F32}}},
        {"InfinityMons", join({{{"flags", T::U32}, {"attr1", T::U8}, {"attr2", T::U16}, {"attr3", T::U16},
                                {"attr4", T::U8}, {"attr5", T::U8}, {"attr6", T::U16}},
                               groups(8, {{"name", T::String}, {"nameValue", T::U8}})})},
        // The last four values are the battle position: x, y, z and angle.
        {"InfinityHills",
         {{"name", T::String}, {"value0", T::I32}, {"monsterNum", T::I32}, {"value2", T::I32}, {"value3", T::I32},
          {"breakObjNum", T::I32}, {"value5", T::F32}, {"value6", T::F32}, {"value7", T::F32}, {"tboxNum", T::F32}}},
        {"ScrambleRaidStrong", {{"name", T::String}, {"value1", T::I32}, {"value2", T::U16}, {"value3", T::I32}}},
        {"InfinityItemRank", {{"value", T::I32}, {"rankCode", T::String}}},
        {"InfinityItemRate", {{"key", T::U32}, {"rate", T::U32}}},
        {"InfinityItem", join({{{"flags", T::U16}, {"sub", T::U8}, {"itemId", T::U16}}, series("rankValue", 6, T::U16),
                               {{"rankCode", T::String}, {"tail", T::U16}}})},
        {"InfinityGachaChara", {{"charId", T::U16}, {"value1", T::U8}}},
        {"InfinityEpisode", {{"first", T::U8}, {"second", T::U8}, {"value", T::U16}}},
        {"InfinityReplacement", {{"from", T::U16}, {"to", T::U16}}},
        {"InfinityCharaItem", series("value", 3, T::U16)},
        {"InfinityChara", join({{{"key", T::U16}}, series("value", 3, T::U16)})},
        {"InfinityDefine", {{"key", T::I32}, {"value", T::F32}}},
        {"InfinityPosBreak", position()},
        {"InfinityPosCrystal", position()},
        {"InfinityPosMons", position()},
        {"InfinityPosTbox", position()},
        {"InfinityLayout",
         {{"category", T::I32}, {"key", T::I32}, {"x", T::F32}, {"y", T::F32}, {"z", T::F32}, {"w", T::F32}}},
        {"InfinityAsset", join({{{"index", T::U32}}, series("g0s", 8, T::String), series("g1s", 8, T::String)})},
        {"InfRFBase", join({{{"label", T::String}, {"altLabel", T::String}, {"id", T::U16}, {"sortKey", T::U16},
                             {"kind", T::U16}, {"workIndex", T::I32}, {"description", T::String},
                             {"unlockFlag", T::U16}, {"flags", T::U16}, {"baseValue", T::I16}},
                            groups(8, {{"cost", T::U16}, {"value", T::I16}})})},
        {"InfRFItem", join({{{"label", T::String}, {"altLabel", T::String}, {"id", T::U16}, {"sortKey", T::U16},
                             {"kind", T::U16}, {"itemId", T::U16}, {"description", T::String},
                             {"requiredUpgrades", T::U16}, {"unlockFlag", T::U16}, {"flags", T::U16}},
                            series("price", 16, T::U16)})},
        {"InfRFHeal", join({{{"id", T::U16}}, series("value", 4, T::U16)})},
        {"InfRFBattleSet", join({{{"id", T::U16}}, series("value", 3, T::U16)})},
    });
}

// The mini-games: the fishing table beside its fishing points ("t_fish")
// and the result screen's ranks, stage titles and texts ("t_mg_result");
// mini-game 13's dial and ring values and scoring rules ("t_mg13"; its
// character rows share their kind name with the viewer's and are written
// as bytes); the quiz's questions and host lines ("t_mg15"); the versus
// block puzzle's characters ("t_mg07", beside "text_lst").
void miniGames(std::vector<Schema>& schemas) {
    // These kinds come from several files but share one list, because a schema is looked up by
    // kind name alone. GameParam is eleven floats, 44 bytes, with ringScaleEnd before
    // ringScaleStart; that order must stay. In QuizData the I32 answer stands between the question
    // and the four choices.
    schemas.insert(schemas.end(), {
        {"rod_base", {{"id", T::U16}, {"wheelTurnTime", T::F32}, {"needleTurnTime", T::F32}, {"distanceScale", T::F32},
                      {"reelPower", T::F32}}},
        {"rod_parts", {{"kind", T::U16}, {"value", T::F32}}},
        {"text_lst", {{"id", T::U16}, {"text", T::String}}},
        {"fish_voice", {{"chrId", T::U16}, {"situation", T::U16}, {"voice0", T::U16}, {"voice1", T::U16},
                        {"voice2", T::U16}}},
        {"fish_chr", join({{{"id", T::U16}}, series("offset", 3, T::F32), series("angle", 3, T::F32)})},
        {"MGRank", {{"gameId", T::I32}, {"stage", T::I32}, {"rank", T::I32}, {"minScore", T::I32}, {"itemSetId", T::U16}}},
        {"MGStage", {{"gameId", T::I32}, {"stage", T::I32}, {"title", T::String}}},
        {"MGText", {{"id", T::I16}, {"text", T::String}}},
        {"GameParam", {{"needleSpeed", T::F32}, {"centerAngle", T::F32}, {"sideAngle", T::F32}, {"ringSpeed", T::F32},
                       {"ringPower", T::F32}, {"ringLimitA", T::F32}, {"ringLimitB", T::F32}, {"ringLimitC", T::F32},
                       {"ringLimitD", T::F32}, {"ringScaleEnd", T::F32}, {"ringScaleStart", T::F32}}},
        {"ScoreParam", {{"mask", T::U16}, {"points", T::U16}}},
        {"QuizData", {{"id", T::I32}, {"question", T::String}, {"answer", T::I32}, {"choice0", T::String},
                      {"choice1", T::String}, {"choice2", T::String}, {"choice3", T::String}, {"comment", T::String}}},
        {"TalkData", {{"id", T::I32}, {"text", T::String}}},
        {"MG07ChrData", {{"id", T::I16}, {"level", T::I16}, {"style", T::I16}, {"portrait", T::String},
                         {"effect", T::String}, {"voiceStart", T::I16}, {"voiceWin", T::I16}, {"voiceLose", T::I16},
                         {"unlockFlag", T::U16}, {"clearFlag", T::U16}, {"pickFlag", T::U16}}},
    });
}

// The mech battle's one file "t_mg14": mechs with their pilots, actions
// (the kind's name is spelled so in the file), AI rules, stages and the
// pilots' lines; flags are strings of letters.
void mechBattle(std::vector<Schema>& schemas) {
    // The kind names are compared letter by letter, so spelling "MG14Actoin" differently would
    // leave its rows without a schema, and the dump would print them as hex. An action has 40
    // bytes of numbers and four texts, a pilot 32 and five. The actionId is unsigned in the action
    // rows and signed in MG14Algo: FF FF reads as 65535 in one and -1 in the other.
    schemas.insert(schemas.end(), {
        {"MG14Pilot", {{"key", T::String}, {"id", T::I16}, {"assetName", T::String}, {"scriptName", T::String},
                       {"height", T::F32}, {"radius", T::F32}, {"aiKind", T::I32}, {"maxHp", T::I32},
                       {"maxEp", T::I32}, {"strength", T::I32}, {"spare", T::I32}, {"flags", T::String},
                       {"speakerId", T::I16}, {"secondName", T::String}}},
        {"MG14Actoin", {{"owner", T::String}, {"actionId", T::U16}, {"kind", T::I16}, {"flags", T::String},
                        {"hitSound", T::I16}, {"guardSound", T::I16}, {"range", T::F32}, {"knockBack", T::F32},
                        {"damageTime", T::F32}, {"hitInterval", T::F32}, {"mag", T::F32}, {"guardCost", T::F32},
                        {"cost", T::I32}, {"recoveryTime", T::F32}, {"aniFunction", T::String},
                        {"displayName", T::String}}},
        {"MG14Algo", {{"owner", T::String}, {"actionId", T::I16}, {"condition", T::I32}, {"spare", T::I32},
                      {"probability", T::I32}, {"cooldown", T::F32}, {"distance", T::I32}}},
        {"MG14Stage", {{"id", T::I32}, {"timeLimit", T::F32}}},
        {"MG14CharMsg", {{"speakerId", T::I16}, {"eventKind", T::I32}, {"text", T::String}, {"voice", T::I16},
                         {"displayTime", T::F32}, {"repeatGuard", T::F32}, {"priority", T::I32}}},
    });
}

// The stage shooter's one file "t_mg16": characters, hit spheres,
// assists, shots, formation lines, the three kinds of course pieces, the
// courses, their lighting and the compositions; fields in their file order,
// flags and formation cells as strings.
void stageShooter(std::vector<Schema>& schemas) {
    // The five MG16Map kinds start with this field. As it is already a Fields value, join takes it
    // as a part without further braces.
    const Fields stage = {{"stageId", T::U16}};
    // A shot row has 84 bytes of numbers and three texts, a character 70 and four. MG16Arrange has
    // nine texts for its cells, so an empty formation line still takes 4 + 9 = 13 bytes: each
    // empty cell keeps its terminator, and without it the later cells would move up. The float
    // runs of MG16MapColor add up to 12 + 20 + 48 + 4, which with the stage id gives a fixed 86
    // bytes.
    schemas.insert(schemas.end(), {
        {"MG16Chara", join({{{"key", T::String}, {"modelName", T::String}, {"aniScriptName", T::String},
                             {"scale", T::F32}, {"shadowScale", T::F32}, {"height", T::F32}, {"aimHeight", T::F32},
                             {"markerHeight", T::F32}, {"standHeight", T::F32}, {"standDepth", T::F32},
                             {"moveScale", T::F32}, {"moveSpeed", T::I32}, {"knockbackRate", T::F32}},
                            series("maxHp", 3, T::I32), {{"points", T::I32}}, series("levelValue", 4, T::I16),
                            {{"charaKind", T::I32}, {"charaFlags", T::String}, {"charaId", T::I16}}})},
        {"MG16Atari", join({{{"key", T::String}, {"nodeName", T::String}, {"nodeName2", T::String},
                             {"radius", T::F32}},
                            series("offset", 3, T::F32)})},
        {"MG16Assist", {{"assistId", T::I32}, {"gaugeAmount", T::F32}, {"duration", T::F32},
                        {"shotPowerScale", T::F32}, {"moveSpeedScale", T::F32}, {"voiceId", T::I16},
                        {"column7", T::I32}}},
        {"MG16Shot", join({{{"owner", T::String}, {"shotFlags", T::U32}, {"bodyEffectId", T::I32},
                            {"muzzleEffectId", T::I32}, {"hitEffectId", T::I32}, {"shadowEffectId", T::I32},
                            {"damage", T::I32}, {"startNode", T::String}, {"aimNode", T::String},
                            {"lifetime", T::F32}},
                           series("offset", 3, T::F32),
                           {{"speed", T::F32}, {"power", T::F32}, {"muzzleEffectScale", T::F32},
                            {"hitEffectScale", T::F32}, {"hitRadius", T::F32}, {"shadowEffectScale", T::F32},
                            {"fireSeId", T::I16}, {"fireSeVolume", T::F32}, {"hitSeId", T::I16},
                            {"hitSeVolume", T::F32}, {"vibrationStrength", T::F32}, {"vibrationTime", T::F32}}})},
        {"MG16Arrange", join({{{"group", T::U16}, {"interval", T::U16}}, series("cell", 9, T::String)})},
        {"MG16MapFloor", join({stage, {{"pieceName", T::String}, {"blendKind", T::U8}}, series("color", 4, T::F32),
                               series("addColor", 4, T::F32),
                               {{"halfWidth", T::F32}, {"uSpan", T::F32}, {"vStep", T::F32},
                                {"uScrollSpeed", T::F32}, {"speed", T::F32}}})},
        {"MG16MapObj", join({stage, {{"pieceName", T::String}}, series("offset", 3, T::F32), series("scale", 3, T::F32),
                             {{"yawDegrees", T::F32}, {"rightSide", T::F32}, {"leftSide", T::F32}, {"speed", T::F32},
                              {"wrapParam", T::F32}}})},
        {"MG16MapEff", join({stage, {{"pieceEffectId", T::I32}, {"pieceName", T::String}}, series("offset", 3, T::F32),
                             {{"scale", T::F32}, {"speed", T::F32}, {"wrapParam", T::F32}}})},
        {"MG16MapSet", join({stage, {{"mapSetName", T::String}, {"rowCount", T::I32}, {"rowSpacing", T::F32},
                                     {"nearDepth", T::F32}, {"farDepth", T::F32}, {"swayHoldY", T::F32},
                                     {"swayOffsetY", T::F32}, {"swayMinX", T::F32}, {"swayMaxX", T::F32},
                                     {"swayMinY", T::F32}, {"swayMaxY", T::F32}, {"swaySpeed", T::F32},
                                     {"swaySpeedLimit", T::F32}}})},
        {"MG16MapColor", join({stage, series("fogColor", 3, T::F32),
                               {{"fogNear", T::F32}, {"fogFar", T::F32}, {"fogRate", T::F32}, {"dofRatio", T::F32},
                                {"dofRange", T::F32}},
                               series("lightRotation", 3, T::F32), series("chrLightRotation", 3, T::F32),
                               series("lightColor", 3, T::F32), series("ambientColor", 3, T::F32),
                               {{"glowScale", T::F32}}})},
        {"MG16Composition", join({{{"compositionId", T::I32}}, series("value", 24, T::F32)})},
    });
}

// The coaster ride's one file "t_mg11": the targets along the ride, the
// main and the event timeline (one layout), the riders and a text list.
void coasterRide(std::vector<Schema>& schemas) {
    // Used for both timelines, so that they cannot drift apart when a field changes. The numbers
    // take 32 bytes; objectName stands before the last three floats.
    const Fields time = {{"time", T::F32},       {"type", T::I16},       {"passScore", T::I16},
                                     {"soundId", T::I16},    {"targetCharaId", T::I16}, {"appearTime", T::F32},
                                     {"leaveTime", T::F32},  {"objectName", T::String}, {"animSpeed", T::F32},
                                     {"playSpeed", T::F32},  {"speedTime", T::F32}};
    // MG11MonsData has 52 bytes of numbers and two texts, with the positions and the rotation as
    // three floats each, numbered 0 to 2. MG11Chara is 2 + 4 + 2 + 8 = 16 bytes; its four reserved
    // values are listed so that they are not reported as extra bytes.
    schemas.insert(schemas.end(), {
        {"MG11MonsData", join({{{"modelName", T::String}, {"charaId", T::I16}, {"aniScript", T::String}},
                               series("startPos", 3, T::F32), series("rotation", 3, T::F32),
                               {{"motionKind", T::I16}, {"speed", T::F32}}, series("targetPos", 3, T::F32),
                               {{"scale", T::F32}, {"hitPoints", T::I16}, {"points", T::I16}}})},
        {"MG11Time", time},
        {"MG11EVTime", time},
        {"MG11Chara", join({{{"charaId", T::I16}, {"cameraHeight", T::F32}, {"voiceId", T::I16}},
                            series("reserved", 4, T::I16)})},
        {"MG11Text", {{"id", T::I16}, {"text", T::String}}},
    });
}

// The boat course's one file "t_mg12": the flag sizes, the two difficulty
// rows, the route points of the four courses and the flags along them; each
// payload has a fixed size (12, 48, 20 and 11 bytes).
void boatCourse(std::vector<Schema>& schemas) {
    // The sizes check the lists: DifficultyParam is 4 single bytes, 7 floats and 4 boat speeds, 4
    // + 28 + 16 = 48. FlagData has three single bytes and two floats, 11, so position starts at
    // offset 3 with no padding. The course is an I32 in CoursePoint but one byte in FlagData.
    schemas.insert(schemas.end(), {
        {"BaseParam", {{"normalFlagScale", T::F32}, {"specialFlagScale", T::F32}, {"flagFadeTime", T::F32}}},
        {"DifficultyParam", join({{{"difficulty", T::U8}}, series("clearThreshold", 3, T::U8),
                                  {{"normalHitRadius", T::F32}, {"specialHitRadius", T::F32},
                                   {"steeringGain", T::F32}, {"rollCoupling", T::F32}, {"capsizeTime", T::F32},
                                   {"counterLeanRate", T::F32}, {"counterLeanMax", T::F32}},
                                  series("boatSpeed", 4, T::F32)})},
        {"CoursePoint", {{"course", T::I32}, {"x", T::F32}, {"y", T::F32}, {"z", T::F32}, {"keepAngle", T::F32}}},
        {"FlagData", {{"course", T::U8}, {"difficulty", T::U8}, {"kind", T::U8}, {"position", T::F32},
                      {"offset", T::F32}}},
    });
}

// The card game's one file "t_mg08": the catalogue and its texts, the ready
// decks and the title's opponents, and the match's opponent rows.
void cardGame(std::vector<Schema>& schemas) {
    // The two deck kinds store twenty cards in different widths: bytes in MG08PresetDeck, 22 bytes
    // a row, and I16 values in MG08EnemyAi, 14 + 40 = 54. A card row has twenty 2-byte values and
    // seven texts, so at least 47 bytes even when all texts are empty. Each text stands right
    // behind the values it goes with, so moving one misplaces every value after it.
    schemas.insert(schemas.end(), {
        {"MG08Card", {{"id", T::I16}, {"kind", T::I16}, {"element", T::I16}, {"name", T::String},
                      {"itemId", T::I16}, {"startMana", T::I16}, {"cost", T::I16}, {"attack", T::I16},
                      {"hp", T::I16}, {"reserved26", T::I16}, {"range", T::I16}, {"rangeText", T::String},
                      {"haste", T::I16}, {"hasteText", T::String}, {"skillKind", T::U16},
                      {"skillName", T::String}, {"skillCost", T::U16}, {"skillPower", T::I16},
                      {"skillText", T::String}, {"passiveKind", T::U16}, {"passivePower", T::I16},
                      {"passiveText", T::String}, {"spellKind", T::U16}, {"spellParam", T::I16},
                      {"spellPower", T::I16}, {"spellPower2", T::I16}, {"spellText", T::String}}},
        {"MG08Text", {{"id", T::I16}, {"text", T::String}}},
        {"MG08PresetDeck", join({{{"presetId", T::U8}, {"leaderId", T::U8}}, series("card", 20, T::U8)})},
        {"MG08ChrList", {{"chrId", T::I16}, {"showFlag", T::I16}, {"markFlag", T::I16}, {"nameFlag", T::I16}}},
        {"MG08EnemyAi", join({{{"chrId", T::I16}, {"variant", T::I16}, {"targetMode", T::I16},
                               {"leaderFocus", T::I16}, {"swapCard1", T::I16}, {"swapCard2", T::I16},
                               {"leaderCardId", T::I16}},
                              series("deck", 20, T::I16)})},
        {"MG08Title", join({{{"chrId", T::I16}, {"heightOffset", T::F32}, {"distanceScale", T::F32}},
                            series("motion", 5, T::String)})},
        {"MG08CharMsg", join({{{"chrId", T::I16}, {"situation", T::I16}, {"reserved4", T::I16}, {"text", T::String}},
                              series("voice", 3, T::I16)})},
    });
}

// The casino tables' one file "t_mgcasino": each table's dealer lines,
// hints and ladder, the blackjack trick weights by win level, the poker
// dealer's trick level.
void casinoTables(std::vector<Schema>& schemas) {
    // Makes MG09CharMsg, MG09Text, MG10CharMsg and MG10Text from two layouts, so both games stay
    // alike. A third game of the same shape needs only its prefix in this list.
    for (const char* game : {"MG09", "MG10"}) {
        // Two character pointers cannot be added, so the prefix has to be a string before the
        // kind's ending is appended.
        const std::string prefix = game;
        schemas.push_back({prefix + "CharMsg", join({{{"chrId", T::I16}, {"situation", T::I16}, {"text", T::String}},
                                                     series("voice", 3, T::I16)})});
        schemas.push_back({prefix + "Text", {{"id", T::I16}, {"text", T::String}}});
    }
    // The medal ladders differ in length, six steps for MG09 and ten for MG10, so they are 12 and
    // 20 bytes and cannot go into the loop above.
    schemas.insert(schemas.end(), {
        {"MG09Medal", series("medal", 6, T::I16)},
        {"MG09Prob", series("weight", 7, T::I32)},
        {"MG10Medal", series("medal", 10, T::I16)},
        {"MG10TrickLv", {{"trickLevel", T::I16}}},
    });
}

// Fast travel: destinations and groups, region records, navigation icons
void fastTravel(std::vector<Schema>& schemas) {
    // Coordinates change type between kinds: x and y are floats in MapJumpData but U16 values in
    // NaviIconTableData, a row of eleven U16 values, 22 bytes. MapJumpData has 36 bytes of
    // numbers, 10 before its three texts and 26 behind them. The region row takes 15 bytes, with
    // detailMap as a single byte in the middle, which leaves the two values after it at odd
    // offsets.
    schemas.insert(schemas.end(), {
        {"MapJumpData",
         {{"id", T::U16}, {"region", T::U16}, {"mapImage", T::U16}, {"group", T::U16}, {"isGroupHeader", T::U8},
          {"noAutoUnlock", T::U8}, {"name", T::String}, {"map", T::String}, {"entry", T::String},
          {"episode", T::U16}, {"x", T::F32}, {"y", T::F32}, {"z", T::F32}, {"angle", T::F32}, {"mapX", T::U16},
          {"mapY", T::U16}, {"picture", T::U16}, {"order", T::U16}}},
        {"MapJumpRegionData",
         {{"id", T::U16}, {"viewX", T::F32}, {"viewZ", T::F32}, {"detailMap", T::U8}, {"group", T::U16},
          {"order", T::U16}}},
        {"NaviIconTableData",
         {{"kind", T::U16}, {"destination", T::U16}, {"needFlag", T::U16}, {"clearFlag", T::U16},
          {"needFlag2", T::U16}, {"hideFlag", T::U16}, {"x", T::U16}, {"y", T::U16}, {"stateFlagA", T::U16},
          {"stateFlagB", T::U16}, {"options", T::U16}}},
    });
}

std::vector<Schema> makeSchemas() {
    std::vector<Schema> schemas;
    // A group function does nothing until it is named here, so a new one needs an entry in this
    // list. The order decides the order of allSchemas and, should two groups name the same kind,
    // which of the two findSchema returns.
    const SchemaGroup parts[] = {textsAndNames,  statusTables,      characters,        sounds,
                                 itemsAndMagic,  battleSettings,    helpAndAttachments, masterQuartz,
                                 boardsAndSlots, placesAndPictures, charaViewer,        storyRoutes,       fieldMapTables,
                                 shopsAndTrades, questsAndNotebook, missions,           endlessDungeon,
                                 miniGames,      cardGame,          casinoTables,      fastTravel,
                                 coasterRide,    mechBattle,        stageShooter,      boatCourse};
    for (SchemaGroup group : parts) {
        group(schemas);
    }
    return schemas;
}

}  // namespace

const std::vector<Schema>& allSchemas() {
    // Built on the first call and kept to the end of the program; the language makes this first
    // call happen once even with several threads. The vector is constant from then on and never
    // moves its elements, so the pointers that findSchema hands out stay valid.
    static const std::vector<Schema> schemas = makeSchemas();
    return schemas;
}

// Compares whole names, with case: "status" does not find "status_p", nor "item" the kind
// "item_q". The file a row comes from plays no part, so one kind name can have only one layout
// here. Each call walks the list from the start.
const Schema* findSchema(const std::string& kind) {
    for (const Schema& schema : allSchemas()) {
        if (kind == schema.kind) {
            return &schema;
        }
    }
    // An unknown kind is no error: the dump takes the null as the sign to print the payload as
    // hex.
    return nullptr;
}

}  // namespace TblTool

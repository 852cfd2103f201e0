/*
 * Produces the demo's battle data: the HUD atlas, the tables that cut it into sprites, bonus and
 * status rows, face pictures and the enemy scripts. The piece constants tie picture and table
 * together: drawPiece paints a piece at its rectangle and layoutRow writes the same rectangle as
 * the sprite's source, so both follow a change of the constant. buildDemoBattle runs these steps
 * and appends finished files to the caller's list, stopping at the first failure. The status rows
 * are not written there; they are returned for a caller to place in a table.
 */
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_status_hud.h"
#include "tools/demo/demo_target_info.h"

#include <stdexcept>
#include <tuple>
#include <utility>

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_muster.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

// A piece's cell n: the cells lie side by side in rows of its columns.
void drawPiece(Picture& picture, const DemoBattlePiece& piece) {
    // The piece's rectangle describes cell 0 only; the others extend to the right and below it.
    // With 4 columns, cell 5 starts one width right and one height down. columns must not be zero
    // when there are cells.
    const std::int32_t w = piece.right - piece.left;
    const std::int32_t h = piece.bottom - piece.top;
    for (std::uint32_t cell = 0; cell < piece.cells; ++cell) {
        const std::int32_t x0 = piece.left + static_cast<std::int32_t>(cell % piece.columns) * w;
        const std::int32_t y0 = piece.top + static_cast<std::int32_t>(cell / piece.columns) * h;
        // Each cell its own shade, so a test tells the cells apart.
        const std::uint32_t step = (cell * 37u) % 160u;
        // A single cell keeps its fill. Otherwise bits 16 to 23, the red of the ARGB value, are
        // replaced by 64 plus the step: cell 0 gets 64, cell 1 gets 101, cell 5 gets 89. The
        // maximum is 223, so nothing spills into alpha, and shades repeat only from cell 160 on.
        const std::uint32_t fill =
            piece.cells == 1 ? piece.fill : (piece.fill & 0xFF00FFFFu) | ((0x40u + step) << 16);
        for (std::int32_t y = y0; y < y0 + h; ++y) {
            for (std::int32_t x = x0; x < x0 + w; ++x) {
                // The border is one pixel wide and lies inside the cell, so neighbouring cells do
                // not paint over each other.
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                picture.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), edge ? piece.border : fill);
            }
        }
    }
}

// Pieces painted into the atlas, in this order. A piece used by a layout row must be listed here
// or among the status HUD's pieces, or its sprite shows whatever else lies at that rectangle,
// which is transparent where nothing is painted.
constexpr const DemoBattlePiece* kBattlePieces[] = {
    &kDemoBarBase,    &kDemoBarCover,     &kDemoFacePlaceholder, &kDemoPartyFrame,   &kDemoEnemyFrame,
    &kDemoPartnerFrame, &kDemoMarker,     &kDemoArrowA,          &kDemoArrowB,       &kDemoLabelPlate,
    &kDemoDelayPlate, &kDemoDigits,       &kDemoBonusIcons,      &kDemoBonusLabels,  &kDemoAnnounceBack,
    &kDemoAnnounceBand, &kDemoOrderPlate, &kDemoEnemyOrderPlate, &kDemoAutoMark,    &kDemoMarkingIcon,
    &kDemoPopupFont,
};

// One "BattleUIData" row: its rectangle, the piece's first cell and the
// position, in image slot 0.
TblTool::Row layoutRow(std::int32_t id, const std::int32_t rect[4], const DemoBattlePiece& piece, std::int32_t x,
                       std::int32_t y) {
    // The order is the meaning: layout0 to layout3 are the rectangle on screen, layout4 to layout7
    // the source in the image, layout8 and layout9 the position and layout10 the image slot.
    const std::int32_t values[11] = {rect[0],      rect[1],      rect[2], rect[3], piece.left, piece.top,
                                     piece.right,  piece.bottom, x,       y,       kDemoBattleImageSlot};
    TblTool::NamedValues named = {{"id", N{id}}};
    for (int n = 0; n < 11; ++n) {
        named.push_back({"layout" + std::to_string(n), N{values[n]}});
    }
    return TblTool::schemaRow("BattleUIData", named);
}

// A rectangle the size of the piece, its corner at the sprite's position.
void pieceRect(const DemoBattlePiece& piece, std::int32_t rect[4]) {
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = piece.right - piece.left;
    rect[3] = piece.bottom - piece.top;
}

// A rectangle the size of the piece, centred on the sprite's position.
void centredRect(const DemoBattlePiece& piece, std::int32_t rect[4]) {
    const std::int32_t w = piece.right - piece.left;
    const std::int32_t h = piece.bottom - piece.top;
    rect[0] = -w / 2;
    rect[1] = -h / 2;
    // Taking the far edge as the remainder keeps odd sizes exact: a width of 5 spans -2 to 3,
    // where halving on both sides would lose a pixel.
    rect[2] = w - w / 2;
    rect[3] = h - h / 2;
}

// Builds one row for either side. The common fields come first, then enemies get scales, level,
// element rates and figure, while party members get only their character id. The enemy flag also
// selects the schema, "status" or "status_p", so the field names used in each branch must exist in
// that one.
TblTool::Row statusRow(const DemoFighter& fighter, bool enemy) {
    TblTool::NamedValues values = {
        {"name", S(fighter.name)}, {"text2", S(fighter.model)}, {"text3", S(fighter.model)},
        {"param0", 1.0},          {"dword1", N{fighter.hp}},   {"words0", N{fighter.speed}},
        {"word1", N{60}},         {"flags", S(enemy ? "M" : "")},
    };
    for (const auto& [field, value] : {std::pair{"pairA0", fighter.str}, std::pair{"pairB0", fighter.def},
                                       std::pair{"pairE0", fighter.dex}, std::pair{"pairF0", fighter.agl},
                                       std::pair{"words1", fighter.mov}, std::pair{"byte1", fighter.breakRate},
                                       std::pair{"pairC0", fighter.ats}, std::pair{"pairD0", fighter.adf}}) {
        // A figure of zero is left out of the named values, so the row gets whatever the schema
        // gives an unnamed field.
        if (value != 0) {
            values.push_back({field, N{value}});
        }
    }
    // The rate is tested in the loop condition: zero adds no field at all, and any other value
    // fills conditionRate0 to conditionRate15 alike.
    for (int n = 0; n < 16 && fighter.conditionRate != 0; ++n) {
        values.push_back({"conditionRate" + std::to_string(n), N{fighter.conditionRate}});
    }
    if (enemy) {
        values.push_back({"scaleA", fighter.scaleMin});
        values.push_back({"scaleB", fighter.scaleMax});
        values.push_back({"chrId", N{0xFFFF}});
        values.push_back({"dwordB7", kDemoEnemyLevel});
        values.push_back({"revise0", N{-1}});
        // Every element at 100 %, the weak one at 150 %.
        for (std::uint8_t element = 1; element <= 7; ++element) {
            // Elements count from 1 and the fields from 0, so element 3 is written to byteB2.
            values.push_back({"byteB" + std::to_string(element - 1),
                              element == kDemoWeakElement ? kDemoWeakEfficacy : N{100}});
        }
        // The field monsters' figures and sizes.
        for (const auto& [row, figure, shown] : {std::tuple{kDemoMonsterRow, &kDemoMonster, "Blue Wisp"},
                                                std::tuple{kDemoMusterMonsterRow, &kDemoBeast, "Grey Wolf"}}) {
            // Converting to std::string compares the text, not the pointers. The row's name is the
            // key here and text4 carries the name shown; an enemy matching neither key gets no
            // figure fields.
            if (std::string(fighter.name) == row) {
                values.push_back({"text4", S(shown)});
                values.push_back({"param1", static_cast<double>(figure->height)});
                values.push_back({"param2", static_cast<double>(figure->radius)});
            }
        }
    } else {
        values.push_back({"chrId", fighter.id});
    }
    return TblTool::schemaRow(enemy ? "status" : "status_p", values);
}

}  // namespace

Picture demoBattleImagePicture() {
    Picture picture(kDemoBattleImageSize, kDemoBattleImageSize);
    // Starts fully transparent, so the gaps between pieces stay invisible.
    picture.fill(0x00000000u);
    for (const DemoBattlePiece* piece : kBattlePieces) {
        drawPiece(picture, *piece);
    }
    for (const DemoBattlePiece& piece : kDemoStatusHudPieces) {
        drawPiece(picture, piece);
    }
    return picture;
}

// One cell covering the whole picture, in the face's own colours; demoStatusFacePicture derives
// its lighter variant from the same DemoFace.
Picture demoFacePicture(const DemoFace& face) {
    Picture picture(kDemoFaceWidth, kDemoFaceHeight);
    const DemoBattlePiece piece = {0, 0, static_cast<std::int32_t>(kDemoFaceWidth),
                                   static_cast<std::int32_t>(kDemoFaceHeight), face.fill, face.border};
    drawPiece(picture, piece);
    return picture;
}

// Lays four expressions side by side, so the picture is four face widths wide and one face high.
Picture demoStatusFacePicture(const DemoFace& face) {
    Picture picture(4 * kDemoFaceWidth, kDemoFaceHeight);
    for (std::uint32_t frame = 0; frame < 4; ++frame) {
        // Halfway to white, so that the window's face is never taken for the
        // AT bar's, then darker with each expression.
        const std::uint32_t keep = 4 - frame;
        // Moves each channel halfway to 255, then scales it by keep quarters. A channel of 64
        // becomes 159, and the four frames show 159, 119, 79 and 39. Alpha is carried over
        // unchanged, and the border is not shaded.
        const auto shade = [&](std::uint32_t argb) {
            const auto part = [&](int shift) { return ((((argb >> shift) & 0xFF) + 255) / 2) * keep / 4; };
            return (argb & 0xFF000000u) | (part(16) << 16) | (part(8) << 8) | part(0);
        };
        const std::int32_t left = static_cast<std::int32_t>(frame * kDemoFaceWidth);
        const DemoBattlePiece piece = {left, 0, left + static_cast<std::int32_t>(kDemoFaceWidth),
                                       static_cast<std::int32_t>(kDemoFaceHeight), shade(face.fill), face.border};
        drawPiece(picture, piece);
    }
    return picture;
}

Bytes demoBattleLayoutTable() {
    TblTool::Table table;
    // Scratch rectangle shared by many rows below. layoutRow copies the values, so it can be
    // overwritten afterwards, but each row depends on the latest pieceRect or centredRect call
    // before it; inserting a row between the two can give it the wrong size.
    std::int32_t rect[4];
    table.rows.push_back(layoutRow(10050, kDemoBarRect, kDemoBarBase, 0, 0));
    table.rows.push_back(layoutRow(10051, kDemoCoverRect, kDemoBarCover, 0, 0));
    table.rows.push_back(layoutRow(10052, kDemoFrameRect, kDemoPartyFrame, 0, 0));
    table.rows.push_back(layoutRow(10053, kDemoFrameRect, kDemoEnemyFrame, 0, 0));
    table.rows.push_back(layoutRow(10054, kDemoFrameRect, kDemoPartnerFrame, 0, 0));
    table.rows.push_back(layoutRow(10055, kDemoFaceRect, kDemoFacePlaceholder, 0, 0));
    centredRect(kDemoArrowA, rect);
    table.rows.push_back(layoutRow(10056, rect, kDemoArrowA, 60, 0));
    centredRect(kDemoArrowB, rect);
    table.rows.push_back(layoutRow(10057, rect, kDemoArrowB, 60, 0));
    centredRect(kDemoBonusIcons, rect);
    table.rows.push_back(layoutRow(10058, rect, kDemoBonusIcons, kDemoNearBonusOffset[0], kDemoNearBonusOffset[1]));
    // Reuses the rectangle computed for row 10058: both rows show the same bonus icon cell and
    // differ only in position.
    table.rows.push_back(layoutRow(10059, rect, kDemoBonusIcons, kDemoBonusOffset[0], kDemoBonusOffset[1]));
    centredRect(kDemoBonusLabels, rect);
    table.rows.push_back(layoutRow(10060, rect, kDemoBonusLabels, 390, 100));
    pieceRect(kDemoLabelPlate, rect);
    table.rows.push_back(layoutRow(10063, rect, kDemoLabelPlate, 360, 90));
    centredRect(kDemoDelayPlate, rect);
    table.rows.push_back(layoutRow(10064, rect, kDemoDelayPlate, 64, 0));
    pieceRect(kDemoDigits, rect);
    table.rows.push_back(layoutRow(10065, rect, kDemoDigits, -24, -12));
    const std::int32_t backRect[4] = {-300, -60, 300, 60};
    table.rows.push_back(layoutRow(10066, backRect, kDemoAnnounceBack, 0, 0));
    const std::int32_t bandRect[4] = {-960, -40, 960, 40};
    table.rows.push_back(layoutRow(10067, bandRect, kDemoAnnounceBand, 0, 0));
    const std::int32_t iconRect[4] = {-32, -32, 32, 32};
    table.rows.push_back(layoutRow(10068, iconRect, kDemoBonusIcons, -200, 0));
    const std::int32_t nameRect[4] = {-96, -24, 96, 24};
    table.rows.push_back(layoutRow(10069, nameRect, kDemoBonusLabels, 40, 0));
    centredRect(kDemoMarker, rect);
    table.rows.push_back(layoutRow(10070, rect, kDemoMarker, kDemoMarkerPosition[0], kDemoMarkerPosition[1]));
    // This row carries a point in its first two rectangle values and leaves the other two zero.
    // The piece only fills the source columns.
    const std::int32_t point[4] = {kDemoBravePointsPoint[0], kDemoBravePointsPoint[1], 0, 0};
    table.rows.push_back(layoutRow(10309, point, kDemoBarCover, 0, 0));
    pieceRect(kDemoDigits, rect);
    table.rows.push_back(layoutRow(10331, rect, kDemoDigits, 0, 0));
    centredRect(kDemoMarkingIcon, rect);
    table.rows.push_back(layoutRow(10004, rect, kDemoMarkingIcon, kDemoMarkingOffset[0], kDemoMarkingOffset[1]));
    // The aim's marks floating over their points: the cursor's, the
    // target's, its small form and the sub-mark under both.
    for (const auto& [id, piece, lift] :
         {std::tuple{10000, &kDemoArrowA, -24}, std::tuple{10001, &kDemoAutoMark, -40},
          std::tuple{10002, &kDemoArrowB, -40}, std::tuple{10003, &kDemoLabelPlate, 20}}) {
        // The last tuple value is the vertical offset: negative values lift the mark above its
        // point, and the 20 of row 10003 puts that one below.
        centredRect(*piece, rect);
        table.rows.push_back(layoutRow(id, rect, *piece, 0, lift));
    }
    // Row 10610 holds the glyph cell and the 38 rows 10611 to 10648 hold the advance, all alike;
    // the pad goes in as their horizontal position.
    table.rows.push_back(layoutRow(10610, kDemoPopupCell, kDemoPopupFont, 0, 0));
    for (std::int32_t id = 10611; id <= 10648; ++id) {
        table.rows.push_back(layoutRow(id, kDemoPopupAdvance, kDemoPopupFont, kDemoPopupPad, 0));
    }
    // The brave-order banners: the plate, then the rows whose first value is
    // a text size and whose position lies on the plate.
    for (const auto& [plateRow, piece, at] :
         {std::tuple{10800, &kDemoOrderPlate, kDemoOrderBanner}, std::tuple{10805, &kDemoEnemyOrderPlate, kDemoEnemyOrderBanner}}) {
        pieceRect(*piece, rect);
        table.rows.push_back(layoutRow(plateRow, rect, *piece, at[0], at[1]));
        const std::int32_t title[4] = {26, 0, 0, 0};
        const std::int32_t lines[4] = {22, 0, 0, 0};
        const std::int32_t turns[4] = {34, 0, 0, 0};
        // Only the first banner has a title row. The ids are offsets from the plate: 10800 yields
        // 10800 to 10804, while 10805 yields 10805 and 10807 to 10809, leaving 10806 out.
        if (plateRow == 10800) {
            table.rows.push_back(layoutRow(10801, title, *piece, 14, 4));
        }
        table.rows.push_back(layoutRow(plateRow + 2, lines, *piece, 14, 44));
        table.rows.push_back(layoutRow(plateRow + 3, turns, *piece, 300, 18));
        const std::int32_t none[4] = {0, 0, 0, 0};
        table.rows.push_back(layoutRow(plateRow + 4, none, *piece, 160, 32));
    }
    // Like row 10309, a point in the first two values, here the battle menu's.
    const std::int32_t menu[4] = {kDemoBattleMenu[0], kDemoBattleMenu[1], 0, 0};
    table.rows.push_back(layoutRow(10402, menu, kDemoBarCover, 0, 0));
    pieceRect(kDemoAutoMark, rect);
    table.rows.push_back(layoutRow(10820, rect, kDemoAutoMark, kDemoAutoMarkPoint[0], kDemoAutoMarkPoint[1]));
    // The target information window's rows and the status HUD's.
    for (TblTool::Row& row : targetInfoLayoutRows()) {
        table.rows.push_back(std::move(row));
    }
    for (TblTool::Row& row : statusHudLayoutRows()) {
        table.rows.push_back(std::move(row));
    }
    return TblTool::writeTable(table);
}

Bytes demoBattleBonusTable() {
    // Row 0: no bonus often, the gains more often than the advantages.
    TblTool::NamedValues values = {{"id", N{0}}};
    for (int kind = 0; kind < 25; ++kind) {
        // The chain is read from the left: kind 0 weighs 30, kinds 1 to 13 weigh 8 each, 14 to 22
        // weigh 3 and the last two weigh 2. The sum is 30 + 104 + 27 + 4 = 165, so no bonus has 30
        // parts in 165, about 18 percent.
        const N weight = kind == 0 ? 30 : kind <= 13 ? 8 : kind <= 22 ? 3 : 2;
        values.push_back({"rate" + std::to_string(kind), weight});
    }
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow("AtBonus", values));
    // The twenty tactical bonuses: a kind counted once reaches its
    // threshold (kinds 6-9 are awarded while they stay at or below it),
    // three awards at most; row 21 names the AP condition.
    static const char* const kTacticalNames[20] = {
        "Swift Blow",  "Clean Sweep",  "Brave Order", "First Strike", "Finisher",    "Support",     "No Damage",
        "Steady Hand", "Unshaken",     "Fresh Start", "Overkill",     "Craft Finish", "Chain",      "Counter",
        "Break",       "Weakened",     "Item Use",    "Analysis",     "Ambush",      "Arts"};
    // The id is also the index into the names, so the order of kTacticalNames must not change on
    // its own: kinds 10 and 17, the ones worth 0.2, are "Overkill" and "Analysis", and the zero
    // thresholds of 6 to 9 run from "No Damage" to "Fresh Start".
    for (N kind = 0; kind < 20; ++kind) {
        table.rows.push_back(TblTool::schemaRow(
            "TacticalBonus", {{"id", kind},
                              {"name", std::string(kTacticalNames[kind])},
                              {"bonus", kind == 10 || kind == 17 ? 0.2 : 0.1},
                              {"bonusA", N{kind >= 6 && kind <= 9 ? 0 : 1}},
                              {"bonusB", N{3}}}));
    }
    // Id 20 is skipped, and this row sets only its name.
    table.rows.push_back(TblTool::schemaRow("TacticalBonus", {{"id", N{21}}, {"name", std::string("AP Condition")}}));
    return TblTool::writeTable(table);
}

// The robot units share the party's schema, so they follow the party members in the same list and
// take their character id from the fighter too.
std::vector<TblTool::Row> demoPartyStatusRows() {
    std::vector<TblTool::Row> rows;
    for (const DemoFighter& fighter : kDemoParty) {
        rows.push_back(statusRow(fighter, false));
    }
    for (const DemoFighter& unit : kDemoRobotUnits) {
        rows.push_back(statusRow(unit, false));
    }
    return rows;
}

std::vector<TblTool::Row> demoEnemyStatusRows() {
    std::vector<TblTool::Row> rows;
    for (const DemoFighter& fighter : kDemoEnemies) {
        rows.push_back(statusRow(fighter, true));
    }
    return rows;
}

// On failure, files appended before the failing step remain in the list, so a caller that gets
// false should not use it as a complete set.
bool buildDemoBattle(std::vector<DemoFile>& files, std::string* problem) {
    // Only the table building reports through exceptions caught here; the steps after it signal
    // failure by an empty cluster or by false.
    try {
        files.push_back({std::string(kDemoTableFolder) + "t_btlsys.tbl", demoBattleLayoutTable()});
        files.push_back({std::string(kDemoTableFolder) + "t_battle.tbl", demoBattleBonusTable()});
    } catch (const std::exception& error) {
        return fail(problem, error.what());
    }
    DemoPackage battleImage;
    Bytes cluster = textureCluster(demoBattleImagePicture());
    if (cluster.empty()) {
        return fail(problem, "the battle HUD image");
    }
    // The same picture is registered under two asset names. This call copies the cluster and the
    // next one moves it, so their order matters: after the move the variable no longer holds the
    // bytes.
    battleImage.add("I_BTL001", "I_BTL001.tex.clu", "p_texture", cluster, PkgTool::Method::Lz4);
    battleImage.add(kDemoBattleImage, std::string(kDemoBattleImage) + ".tex.clu", "p_texture", std::move(cluster),
                    PkgTool::Method::Lz4);
    // These plain squares join the HUD image's package instead of getting their own, so write()
    // has to wait until the loop has added them all.
    for (const DemoBattleImage& image : kDemoBattleImages) {
        Picture square(kDemoBattleImageEdge, kDemoBattleImageEdge);
        square.fill(image.fill);
        Bytes squareCluster = textureCluster(square);
        if (squareCluster.empty()) {
            return fail(problem, std::string("the battle image ") + image.asset);
        }
        battleImage.add(image.asset, std::string(image.asset) + ".tex.clu", "p_texture", std::move(squareCluster),
                        PkgTool::Method::Lz4);
    }
    files.push_back({std::string(kDemoAssetFolder) + kDemoBattleImage + ".pkg", battleImage.write()});
    Bytes backdrop = textureCluster(targetInfoBackdropPicture());
    if (backdrop.empty()) {
        return fail(problem, "the analysis screen's dim picture");
    }
    DemoPackage backdropPackage;
    backdropPackage.add(kDemoTargetInfoBackdrop, std::string(kDemoTargetInfoBackdrop) + ".tex.clu", "p_texture",
                        std::move(backdrop), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + kDemoTargetInfoBackdrop + ".pkg", backdropPackage.write()});
    for (const DemoFace& face : kDemoFaces) {
        // The "I_BTLF" assets take the four-frame picture and the "I_BTLS" assets below the single
        // one, despite the function called here being the one with Status in its name.
        const std::string asset = std::string("I_BTLF") + face.code;
        Bytes faceCluster = textureCluster(demoStatusFacePicture(face));
        if (faceCluster.empty()) {
            return fail(problem, "the face " + asset);
        }
        DemoPackage package;
        package.add(asset, asset + ".tex.clu", "p_texture", std::move(faceCluster), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + asset + ".pkg", package.write()});
    }
    for (const DemoFace& face : kDemoFaces) {
        const std::string asset = std::string("I_BTLS") + face.code;
        Bytes faceCluster = textureCluster(demoFacePicture(face));
        if (faceCluster.empty()) {
            return fail(problem, "the face " + asset);
        }
        DemoPackage package;
        package.add(asset, asset + ".tex.clu", "p_texture", std::move(faceCluster), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + asset + ".pkg", package.write()});
    }
    Bytes script;
    // assemble receives the problem pointer itself, so the failure is passed on without another
    // message here. The three scripts go into the list as separate files under their own paths,
    // not inside a package.
    if (!ScriptTool::assemble(demoEnemyAiScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({kDemoEnemyAiScript, std::move(script)});
    Bytes sprite;
    if (!ScriptTool::assemble(demoSpriteAiScriptSource(), sprite, problem)) {
        return false;
    }
    files.push_back({kDemoSpriteAiScript, std::move(sprite)});
    Bytes fang;
    if (!ScriptTool::assemble(demoFangAiScriptSource(), fang, problem)) {
        return false;
    }
    files.push_back({kDemoFangAiScript, std::move(fang)});
    return true;
}

}  // namespace DemoTool

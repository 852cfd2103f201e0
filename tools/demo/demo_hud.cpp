#include "tools/demo/demo_hud.h"

#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_panel_sheets.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_widget_pictures.h"
#include "tools/eff/eff_writer.h"
#include "tools/eff/field_system_effects.h"

namespace DemoTool {

namespace {

// The calendar's and the icons' cells repeat by value; the rest stand once.
std::vector<DemoHudPiece> makeHudPieces() {
    std::vector<DemoHudPiece> pieces = {
        // "I_WINDOW1": the action menu's base plate, button diamond and the
        // four entry plates; the notice log's two plates; the to-do plate
        // and its three icons; the charge gauge's frame, empty and full
        // cell; the item window's header strip; the place banner's plates
        // (the second row 80 texels lower, the icon-less row below) and
        // the next-place line.
        {"I_WINDOW1", "action menu base", 292, 0, 892, 160, 0xE0304858u},
        {"I_WINDOW1", "action menu diamond", 292, 160, 420, 288, 0xFF586878u},
        {"I_WINDOW1", "action menu entry 1", 436, 768, 664, 832, 0xFF3C7890u},
        {"I_WINDOW1", "action menu entry 0", 436, 832, 664, 896, 0xFF3C9070u},
        {"I_WINDOW1", "action menu entry 2", 436, 896, 664, 960, 0xFF907040u},
        {"I_WINDOW1", "action menu entry 3", 436, 960, 664, 1024, 0xFF804878u},
        {"I_WINDOW1", "notice plate", 580, 208, 724, 254, 0xE0384060u},
        {"I_WINDOW1", "notice plate, other", 868, 208, 1012, 254, 0xE0504038u},
        {"I_WINDOW1", "to-do plate", 580, 160, 724, 208, 0xE0283850u},
        {"I_WINDOW1", "to-do icon, first", 336, 336, 384, 384, 0xFFE0C040u},
        {"I_WINDOW1", "to-do icon", 384, 336, 432, 384, 0xFF80A0C0u},
        {"I_WINDOW1", "to-do icon, marked", 432, 336, 480, 384, 0xFFC06060u},
        {"I_WINDOW1", "gauge frame", 64, 480, 152, 528, 0xFF404850u},
        {"I_WINDOW1", "gauge cell, full", 0, 487, 32, 524, 0xFF40C0F0u},
        {"I_WINDOW1", "gauge cell, empty", 32, 487, 64, 524, 0xFF182028u},
        {"I_WINDOW1", "item window header", 868, 256, 1012, 304, 0xF0485070u},
        {"I_WINDOW1", "banner plate", 0, 768, 432, 848, 0xE0203040u},
        {"I_WINDOW1", "banner second plate", 0, 848, 432, 872, 0xE0304050u},
        {"I_WINDOW1", "banner plate, no icon", 0, 872, 432, 952, 0xE0302030u},
        {"I_WINDOW1", "banner second plate, no icon", 0, 952, 432, 976, 0xE0403040u},
        {"I_WINDOW1", "next-place line", 416, 160, 512, 192, 0xE0203828u},
        // "I_WINDOW2": the party panel's backing plate; the calendar's group
        // plates (group 2, group 1, the others, and the undated one), its
        // group strip and names, parts of the day, counter icon and sign.
        {"I_WINDOW2", "party plate", 656, 288, 912, 968, 0xE0304868u},
        {"I_WINDOW2", "calendar, group 2", 1025, 0, 1185, 272, 0xD0605030u},
        {"I_WINDOW2", "calendar, group 1", 1025, 272, 1185, 544, 0xE03080A0u},
        {"I_WINDOW2", "calendar, other groups", 1025, 544, 1185, 816, 0xD0508040u},
        {"I_WINDOW2", "calendar, undated", 0, 480, 160, 752, 0xD0505050u},
        {"I_WINDOW2", "group strip", 672, 0, 782, 24, 0xFFE0E0E0u},
        {"I_WINDOW2", "group name 2", 672, 24, 782, 48, 0xFFE08040u},
        {"I_WINDOW2", "group name 1", 672, 48, 782, 72, 0xFF40A0E0u},
        {"I_WINDOW2", "group name, other", 672, 72, 782, 96, 0xFF60C060u},
        {"I_WINDOW2", "group name, other with flag", 672, 96, 782, 120, 0xFFC060C0u},
        {"I_WINDOW2", "morning", 112, 0, 224, 32, 0xFFE0C040u},
        {"I_WINDOW2", "evening", 112, 32, 224, 64, 0xFF8060C0u},
        {"I_WINDOW2", "counter icon", 408, 288, 464, 344, 0xFFC04040u},
        {"I_WINDOW2", "counter sign", 440, 352, 464, 408, 0xFFE0E0E0u},
        // "I_WINDOW5": the item window's two header labels and separator.
        {"I_WINDOW5", "item window label", 288, 96, 496, 128, 0xFF5080B0u},
        {"I_WINDOW5", "item window right label", 560, 992, 768, 1024, 0xFFB08050u},
        {"I_WINDOW5", "item window separator", 564, 643, 826, 645, 0xFFD0D0D0u},
    };
    // The party panel's icons: eight 88-texel cells, one shade each.
    for (std::uint32_t v = 0; v < 8; ++v) {
        pieces.push_back({"I_WINDOW2", "party icon", 568, 288 + 88 * v, 656, 376 + 88 * v,
                          0xFFC04040u + (v << 13)});
    }
    // The weekdays.
    for (std::uint32_t w = 0; w < 7; ++w) {
        pieces.push_back({"I_WINDOW2", "weekday", 0, 32 * w, 112, 32 * w + 32, 0xFF40A060u + (w << 3)});
    }
    return pieces;
}

void paintBlock(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                std::uint32_t fill) {
    for (std::uint32_t y = top; y < bottom && y < picture.height; ++y) {
        for (std::uint32_t x = left; x < right && x < picture.width; ++x) {
            const bool edge = x == left || y == top || x + 1 == right || y + 1 == bottom;
            picture.set(x, y, edge ? kPanelBorder : fill);
        }
    }
}

// Digit cells of the widget library's colours: the calendar's large ones
// (with the separator, cell 10) and the counter's small ones.
void paintDigits(Picture& picture, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                 std::uint32_t cells) {
    for (std::uint32_t d = 0; d < cells; ++d) {
        paintBlock(picture, width * d, top, width * (d + 1), top + height, d < 10 ? digitColour(d) : 0xFFB0B0B0u);
    }
}

}  // namespace

const std::vector<DemoHudPiece>& demoHudPieces() {
    static const std::vector<DemoHudPiece> pieces = makeHudPieces();
    return pieces;
}

void paintHudPieces(Picture& picture, const std::string& image) {
    for (const DemoHudPiece& piece : demoHudPieces()) {
        if (image == piece.image) {
            paintBlock(picture, piece.left, piece.top, piece.right, piece.bottom, piece.fill);
        }
    }
    if (image == "I_WINDOW2") {
        paintDigits(picture, 288, 32, 48, 11);
        paintDigits(picture, 336, 24, 32, 10);
    }
}

Picture rendaSheetPicture() {
    Picture picture(1024, 512);
    picture.fill(0x00000000u);
    paintBlock(picture, 0, 0, 220, 220, 0xFF4080E0u);      // the right button
    paintBlock(picture, 220, 0, 440, 220, 0xFFE08040u);    // the left button
    paintBlock(picture, 440, 0, 660, 220, 0xC0F0F0F0u);    // the ring
    paintBlock(picture, 660, 0, 842, 374, 0xE0303840u);    // the gauge's frame
    paintBlock(picture, 842, 0, 1024, 374, 0xFF40D080u);   // the gauge's fill
    const std::uint32_t labels[3] = {0xFFF0D040u, 0xFF60C0F0u, 0xFF909090u};
    for (std::uint32_t row = 0; row < 3; ++row) {          // perfect, good, miss
        paintBlock(picture, 0, 225 + 92 * row, 268, 317 + 92 * row, labels[row]);
    }
    return picture;
}

void addHudTexts(TblTool::Table& table) {
    for (const DemoHudText& text : kDemoHudTexts) {
        table.rows.push_back(TblTool::schemaRow("TextTableData",
                                                {{"id", std::int64_t{text.id}}, {"text", std::string(text.text)}}));
    }
}

TblTool::Table naviTable() {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow(
        "QSChapter", {{"id", std::int64_t{kDemoNaviChapter}}, {"name", std::string("Prologue")}, {"value", std::int64_t{0}}}));
    const auto note = [](std::uint16_t id, std::uint16_t flags, const char* text) {
        // Category 3: shown in every party group.
        return TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{id}},
                                                   {"flags", std::int64_t{flags}},
                                                   {"text", std::string(text)},
                                                   {"category", std::int64_t{3}},
                                                   {"groupMask", std::int64_t{1}},
                                                   {"requiredFlag", std::int64_t{0}},
                                                   {"doneFlag1", std::int64_t{0}},
                                                   {"doneFlag2", std::int64_t{0}}});
    };
    table.rows.push_back(note(kDemoNaviFirstNote, 0x2, "Open the box on the meadow"));
    table.rows.push_back(note(kDemoNaviSecondNote, 0x0, "Walk on to the orchard"));
    return table;
}

std::string startHudWorkLines() {
    std::string lines;
    for (const DemoHudWork& w : kDemoStartHudWorks) {
        lines += "\n  set_work " + std::to_string(w.work) + " [ " + std::to_string(w.value) + " ]";
    }
    return lines;
}

std::string boxNoticeLine() {
    return "\n  notice_log 0 1 " + std::to_string(kDemoBoxItem.id) + " 1 0";
}

void addHudEffects(std::vector<DemoFile>& files) {
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    std::vector<std::string> paths = {"minigame/mini01_0.eff", "minigame/mini01_1.eff"};
    for (const std::string& trap : EffTool::fieldTrapEffectPaths()) {
        paths.push_back(trap);
    }
    for (const std::string& path : paths) {
        files.push_back({"data/effects/" + path, sprite});
    }
}

}  // namespace DemoTool

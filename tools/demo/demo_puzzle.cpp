/*
 * Makes the data of a block puzzle minigame and of the character who starts it: pictures, effects,
 * table rows and scripts. buildDemoPuzzle() adds the files, while the table, name, stage and
 * setting functions give their callers rows or source text. The parts are tied by values that have
 * to agree: kDemoPuzzleTalkName joins the name row, the setting, the talk script and its file, and
 * the characters' ids join the tables, the effect files and the win script. Many of the atlas
 * positions come from Mg07Atlas, a header of the game, the others are literals.
 */
#include "tools/demo/demo_puzzle.h"

#include <cmath>

#include "game/minigames/game07/mg07_atlas.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_lettering.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"
#include "tools/sound/sound_writer.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

// Indexed by a block's kind, 0 to 5. Kind 0 is the empty one: drawBlock() takes its zero colour as
// nothing to draw.
constexpr std::uint32_t kKindColours[6] = {0x00000000u, 0xFFF0D030u, 0xFFE04040u, 0xFF4060E0u, 0xFF40C050u, 0xFFB0B0B8u};

// Alpha is kept; the colour channels are scaled, capped at 255 and cut to whole numbers. By 1.35,
// 0xE0 gives 302.4 and so 255, while 0x40 gives 86. The factor must not be negative, since a
// negative float has no defined conversion to an unsigned number.
std::uint32_t scaled(std::uint32_t colour, float factor) {
    auto channel = [&](int shift) {
        const float v = static_cast<float>((colour >> shift) & 0xFF) * factor;
        return static_cast<std::uint32_t>(v > 255.0f ? 255.0f : v) << shift;
    };
    return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// The right and bottom edges are exclusive. Whatever lies off the picture is skipped, and a
// rectangle with equal or swapped edges paints nothing.
void fillRect(Picture& p, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t colour) {
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = x0; x < x1; ++x) {
            if (x >= 0 && y >= 0 && x < static_cast<std::int32_t>(p.width) && y < static_cast<std::int32_t>(p.height)) {
                p.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), colour);
            }
        }
    }
}

// The rim lies inside the rectangle, so it doesn't grow into what is next to it in the atlas.
void frameRect(Picture& p, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width,
               std::uint32_t colour) {
    fillRect(p, x0, y0, x1, y0 + width, colour);
    fillRect(p, x0, y1 - width, x1, y1, colour);
    fillRect(p, x0, y0, x0 + width, y1, colour);
    fillRect(p, x1 - width, y0, x1, y1, colour);
}

// A block: its colour with a lighter top-left and a dark rim; the frames
// of the landing bounce squash it a little, the dark row dims it.
void drawBlock(Picture& p, std::int32_t kind, std::int32_t frame, std::int32_t x0, std::int32_t y0) {
    const std::uint32_t base = kKindColours[kind];
    if (base == 0) {
        return;
    }
    // Frames 1 to 5 lower the top by 2, 4, 6, 4 and 2 texels while the bottom stays, so the block
    // gives way from above. Frame 7 is the dark one.
    const std::int32_t squash = frame >= 1 && frame <= 5 ? (frame <= 3 ? frame : 6 - frame) * 2 : 0;
    const float light = frame == 7 ? 0.45f : 1.0f;
    // Painted from the back: the rim, the face 4 texels further in, then the light corner. At
    // least 4 texels of the 70 texel cell stay clear on every side.
    fillRect(p, x0 + 4, y0 + 4 + squash, x0 + 66, y0 + 66, scaled(base, 0.55f * light));
    fillRect(p, x0 + 8, y0 + 8 + squash, x0 + 62, y0 + 62, scaled(base, light));
    fillRect(p, x0 + 12, y0 + 12 + squash, x0 + 30, y0 + 30 + squash / 2, scaled(base, 1.35f * light));
    if (kind == 5) {
        // Garbage: a dark cross over grey.
        for (std::int32_t n = 14; n < 56; ++n) {
            fillRect(p, x0 + n, y0 + n, x0 + n + 4, y0 + n + 4, 0xFF505058u);
            // Mirrors the stroke above about the cell's middle at 35.
            fillRect(p, x0 + 70 - n - 4, y0 + n, x0 + 70 - n, y0 + n + 4, 0xFF505058u);
        }
    }
}

// r is left, top, right, bottom. The radius comes from the width, so the rectangle should be
// square, and it has to lie inside the picture, because nothing is clipped here.
void drawDisc(Picture& p, const float* r, bool ring) {
    const float cx = (r[0] + r[2]) * 0.5f;
    const float cy = (r[1] + r[3]) * 0.5f;
    const float radius = (r[2] - r[0]) * 0.5f;
    for (std::int32_t y = static_cast<std::int32_t>(r[1]); y < static_cast<std::int32_t>(r[3]); ++y) {
        for (std::int32_t x = static_cast<std::int32_t>(r[0]); x < static_cast<std::int32_t>(r[2]); ++x) {
            // Measured at the texel's centre, d is 0 in the middle and 1 at the rim. A disc fades
            // evenly from middle to rim; a ring peaks at 0.75 and is gone 1/6 to either side, at
            // about 0.58 and 0.92.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / radius;
            float a = ring ? 1.0f - std::fabs(d - 0.75f) * 6.0f : 1.0f - d;
            if (a <= 0.0f) {
                continue;
            }
            a = a > 1.0f ? 1.0f : a;
            p.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                  (static_cast<std::uint32_t>(a * 255.0f) << 24) | 0x00FFFFFFu);
        }
    }
}

Picture portraitPicture(const DemoPuzzleCharacter& character) {
    Picture picture(256, 256);
    picture.fill(scaled(character.colour, 0.5f));
    fillRect(picture, 48, 40, 208, 200, character.colour);
    fillRect(picture, 88, 64, 168, 144, 0xFFF0C8A8u);
    LetterStyle style;
    style.size = 48;
    (void)drawLetters(picture, {0, 196, 256, 252}, std::to_string(character.id), style);
    return picture;
}

Picture screenPicture(std::uint32_t top, std::uint32_t bottom, const char* words, std::uint32_t size) {
    Picture picture(1024, 576);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(picture.height);
        // A hard edge at half height: rows 0 to 287 take the top colour, rows 288 to 575 the
        // bottom one.
        const std::uint32_t colour = t < 0.5f ? top : bottom;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            picture.set(x, y, colour);
        }
    }
    // Null words leave the picture without lettering, and the size is then unused.
    if (words != nullptr) {
        LetterStyle style;
        style.size = size;
        (void)drawLetters(picture, {0, 150, 1024, 330}, words, style);
    }
    return picture;
}

// The name serves as asset, cluster file and package name alike. On failure nothing is added to
// the files.
bool addPicture(const std::string& name, const Picture& picture, std::vector<DemoFile>& files, std::string* problem) {
    Bytes cluster = textureCluster(picture);
    if (cluster.empty()) {
        return fail(problem, "the texture " + name);
    }
    DemoPackage package;
    package.add(name, name + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    return true;
}

}  // namespace

TblTool::Table puzzleTable() {
    TblTool::Table table;
    // A text's id is its place in kDemoPuzzleTexts, which has to hold at least 18 of them.
    for (std::int32_t id = 0; id < 18; ++id) {
        table.rows.push_back(TblTool::schemaRow("text_lst", {{"id", N{id}}, {"text", S{kDemoPuzzleTexts[id]}}}));
    }
    for (const DemoPuzzleCharacter& c : kDemoPuzzleCharacters) {
        // The effect has to name the file that buildDemoPuzzle() writes for the character: id 3
        // gives mini07_chr3.eff in both.
        table.rows.push_back(TblTool::schemaRow(
            "MG07ChrData", {{"id", N{c.id}}, {"level", N{c.level}}, {"style", N{c.style}}, {"portrait", S{c.portrait}},
                            {"effect", S{"mini07_chr" + std::to_string(c.id) + ".eff"}}, {"voiceStart", N{0}},
                            {"voiceWin", N{0}}, {"voiceLose", N{0}}, {"unlockFlag", N{c.unlockFlag}},
                            {"clearFlag", N{c.clearFlag}}, {"pickFlag", N{c.pickFlag}}}));
    }
    return table;
}

TblTool::Table puzzleResultTable() {
    TblTool::Table table;
    for (std::int32_t n = 0; n < 5; ++n) {
        // The ranks fall while the index into the scores falls too: rank 10 takes
        // kDemoPuzzleRanks[4], rank 6 takes kDemoPuzzleRanks[0].
        table.rows.push_back(TblTool::schemaRow("MGRank", {{"gameId", N{107}}, {"stage", N{0}}, {"rank", N{10 - n}},
                                                           {"minScore", N{kDemoPuzzleRanks[4 - n]}},
                                                           {"itemSetId", N{0}}}));
    }
    table.rows.push_back(TblTool::schemaRow("MGStage", {{"gameId", N{107}}, {"stage", N{0}}, {"title", S{"Block duel"}}}));
    const std::pair<N, const char*> texts[] = {{7000, "Chains"}, {7001, "Blocks"}, {7002, "Drops"}, {10, "Total"}};
    for (const auto& text : texts) {
        table.rows.push_back(TblTool::schemaRow("MGText", {{"id", text.first}, {"text", S{text.second}}}));
    }
    return table;
}

// Starts out fully transparent, so what isn't painted stays clear. A position from Mg07Atlas moves
// with that header; literal sizes such as the 70 texel block cell have to be changed by hand.
Picture puzzleAtlasPicture() {
    Picture atlas(2048, 2048);
    atlas.fill(0x00000000u);
    // The glow, the flashes and the orb's trail point.
    drawDisc(atlas, Mg07Atlas::kGlow, false);
    drawDisc(atlas, Mg07Atlas::kFlashA, false);
    drawDisc(atlas, Mg07Atlas::kFlashB, true);
    drawDisc(atlas, Mg07Atlas::kTrail, false);
    // Kinds run across and frames down. Kind 0 is left out, so its column isn't painted here.
    for (std::int32_t kind = 1; kind <= 5; ++kind) {
        for (std::int32_t frame = 0; frame < Mg07Atlas::kBlockFrames; ++frame) {
            drawBlock(atlas, kind, frame, static_cast<std::int32_t>(Mg07Atlas::kBlockU) + 70 * kind,
                      static_cast<std::int32_t>(Mg07Atlas::kBlockV) + 70 * frame);
        }
    }
    const float* bar = Mg07Atlas::kGaugeBar;
    for (std::int32_t x = static_cast<std::int32_t>(bar[0]); x < static_cast<std::int32_t>(bar[2]); ++x) {
        // Green falls from 200 at the left to 60 at 200 texels, turning the bar redder. Halfway, t
        // is 0.5 and green 130, or 0x82, which gives 0xFFF08220; the shift binds tighter than the
        // or.
        const auto t = static_cast<float>(x - static_cast<std::int32_t>(bar[0])) / 200.0f;
        const auto green = static_cast<std::uint32_t>(200.0f - 140.0f * t);
        fillRect(atlas, x, static_cast<std::int32_t>(bar[1]), x + 1, static_cast<std::int32_t>(bar[3]),
                 0xFFF00000u | green << 8 | 0x20u);
    }
    const float* frame = Mg07Atlas::kGaugeFrame;
    frameRect(atlas, static_cast<std::int32_t>(frame[0]), static_cast<std::int32_t>(frame[1]),
              static_cast<std::int32_t>(frame[2]), static_cast<std::int32_t>(frame[3]), 4, 0xFFE0E0F0u);
    LetterStyle digits;
    digits.size = 56;
    digits.padding = 0;
    for (std::int32_t d = 0; d < 10; ++d) {
        const auto left = static_cast<std::int32_t>(Mg07Atlas::kDigitU + Mg07Atlas::kDigitWidth * static_cast<float>(d));
        (void)drawLetters(atlas,
                          {left, static_cast<std::int32_t>(Mg07Atlas::kDigitV), left + 48,
                           static_cast<std::int32_t>(Mg07Atlas::kDigitV + Mg07Atlas::kDigitHeight)},
                          std::to_string(d), digits);
    }
    const char* banners[3] = {"READY", "WIN", "LOSE"};
    const std::uint32_t bannerColours[3] = {0xFFFFFFFFu, 0xFFFFD040u, 0xFF6080FFu};
    for (std::int32_t n = 0; n < 3; ++n) {
        LetterStyle style;
        style.size = 96;
        style.colour = bannerColours[n];
        // The banners lie one below the other, so their order in the array is their order in the
        // atlas.
        const auto top = static_cast<std::int32_t>(Mg07Atlas::kBannerV + Mg07Atlas::kBannerHeight * static_cast<float>(n));
        (void)drawLetters(atlas, {0, top, 512, top + 128}, banners[n], style);
    }
    // The versus frame (at half the screen's size): a rim round each well
    // and a panel between them.
    frameRect(atlas, 129, 66, 412, 458, 6, 0xFFB0B8E0u);
    // The same size as the first rim, 283 by 392, and 383 texels to its right.
    frameRect(atlas, 512, 66, 795, 458, 6, 0xFFB0B8E0u);
    fillRect(atlas, 420, 60, 505, 470, 0xC0202840u);
    const float* guide = Mg07Atlas::kGuide;
    fillRect(atlas, static_cast<std::int32_t>(guide[0]), static_cast<std::int32_t>(guide[1]),
             static_cast<std::int32_t>(guide[2]), static_cast<std::int32_t>(guide[3]), 0x40FFFFFFu);
    const float* dark = Mg07Atlas::kDark;
    fillRect(atlas, static_cast<std::int32_t>(dark[0]), static_cast<std::int32_t>(dark[1]),
             static_cast<std::int32_t>(dark[2]), static_cast<std::int32_t>(dark[3]), 0xFF000000u);
    const float* panel = Mg07Atlas::kSkillPanel;
    (void)drawPlate(atlas,
                    {static_cast<std::int32_t>(panel[0]), static_cast<std::int32_t>(panel[1]),
                     static_cast<std::int32_t>(panel[2]), static_cast<std::int32_t>(panel[3])},
                    "Defend / Attack");
    const float* rank = Mg07Atlas::kRankGauge;
    fillRect(atlas, static_cast<std::int32_t>(rank[0]), static_cast<std::int32_t>(rank[1]),
             static_cast<std::int32_t>(rank[2]), static_cast<std::int32_t>(rank[3]), 0xFF40D080u);
    const float* row = Mg07Atlas::kMenuRow;
    PlateStyle plain;
    (void)drawPlate(atlas,
                    {static_cast<std::int32_t>(row[0]), static_cast<std::int32_t>(row[1]),
                     static_cast<std::int32_t>(row[2]), static_cast<std::int32_t>(row[3])},
                    "", plain);
    const float* cursor = Mg07Atlas::kMenuCursor;
    frameRect(atlas, static_cast<std::int32_t>(cursor[0]), static_cast<std::int32_t>(cursor[1]),
              static_cast<std::int32_t>(cursor[2]), static_cast<std::int32_t>(cursor[3]), 5, 0xFFFFD040u);
    return atlas;
}

// Appends to the caller's table. Id 2 is the host, the id that puzzleStageSource() puts on the
// stage. The second row's talk name is the word null, and it gives no presence flag.
void addPuzzleNames(TblTool::Table& names) {
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{2}}, {"name", S{"Ardin"}},
                                                              {"model", S{"chr002"}}, {"animationScript", S{"chr002"}},
                                                              {"talkName", S{kDemoPuzzleTalkName}},
                                                              {"presenceFlag", N{8703}}}));
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{29}}, {"name", S{"Cass"}}, {"model", S{"chr029"}},
                                                              {"animationScript", S{"chr029"}},
                                                              {"talkName", S{"null"}}}));
}

std::string puzzleStageSource() {
    return stageCharacterLine(2);
}

std::string puzzleSettingSource() {
    return settingFunctionSource(kDemoPuzzleTalkName, kDemoPuzzleHostPosition, kDemoPuzzleHostYaw, kUntinted);
}

std::string puzzleTalkSource() {
    // The player plays as character 0; the game runs (mode 0) until it ends.
    const std::string name = kDemoPuzzleTalkName;
    // The talk name is used three times, for the script, the function and its label, and
    // buildDemoPuzzle() puts it in the file's name as well.
    return ".script tk_" + name + "\n.function TK_" + name + "\nTK_" + name +
           ":\n  talk_begin 10 0 0 0 -1.0f 0\n  set_work 105 [ 0 ]\n  field_ctrl 107 0\n  talk_end 10 0\n  end\n";
}

std::string puzzleScriptSource() {
    // The manual returns at once; the win script marks the opponent in work
    // 32 as beaten.
    std::string source = ".script mg07\n.function \"Mg07_Manual\" @manual\n.function \"Mg07_WinScript\" @win\n";
    source += "manual:\n  return\nwin:\n";
    for (const DemoPuzzleCharacter& c : kDemoPuzzleCharacters) {
        const std::string label = "win_" + std::to_string(c.id);
        // If work 32 isn't this id, the jump passes over set_flag to the character's own label;
        // otherwise the flag is set. Either way the next character's test follows, and the last
        // label leads to the shared return.
        source += "  if [ work:32 " + std::to_string(c.id) + " != ] @" + label + "\n  set_flag " +
                  std::to_string(c.clearFlag) + "\n" + label + ":\n";
    }
    source += "  return\n";
    return source;
}

// Stops at the first failure, with the files added before it still in the list; the problem is
// told by addPicture() or the assembler.
bool buildDemoPuzzle(std::vector<DemoFile>& files, std::string* problem) {
    if (!addPicture("I_MG07_00", puzzleAtlasPicture(), files, problem) ||
        !addPicture("I_MG07_01", screenPicture(0xFF182038u, 0xFF101828u, nullptr, 0), files, problem) ||
        !addPicture("I_MG07_03", screenPicture(0xFF283860u, 0xFF405078u, nullptr, 0), files, problem) ||
        !addPicture("I_MG07_04", screenPicture(0x00000000u, 0x00000000u, "Block Duel", 140), files, problem)) {
        return false;
    }
    // Made here because screenPicture() has a fixed size of 1024 by 576.
    Picture backdrop(315, 464);
    backdrop.fill(0xE0101830u);
    if (!addPicture("I_MG07_02", backdrop, files, problem)) {
        return false;
    }
    for (const DemoPuzzleCharacter& c : kDemoPuzzleCharacters) {
        if (!addPicture(c.portrait, portraitPicture(c), files, problem)) {
            return false;
        }
    }
    // One effect is written once and copied under all the names below, so they differ in name and
    // not in content.
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    for (const char* name : {"mini07_00", "mini07_01", "mini07_02", "mini07_03", "mini07_10", "mini07_pause",
                             "mini07_titleback", "mini07_titlelogo"}) {
        files.push_back({std::string("data/effects/minigame/") + name + ".eff", sprite});
    }
    for (const DemoPuzzleCharacter& c : kDemoPuzzleCharacters) {
        files.push_back({"data/effects/minigame/mini07_chr" + std::to_string(c.id) + ".eff", sprite});
    }
    Bytes script;
    if (!ScriptTool::assemble(puzzleScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({"data/scripts/minigame/dat/mg07.dat", std::move(script)});
    Bytes talk;
    // The source is generated text, so a mistake in puzzleTalkSource() shows up here, when the
    // files are built.
    if (!ScriptTool::assemble(puzzleTalkSource(), talk, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + kDemoPuzzleTalkName + ".dat", std::move(talk)});
    return true;
}

}  // namespace DemoTool

#include "tools/demo/demo_fishing.h"

#include <cstring>
#include <tuple>

#include "tools/demo/demo_characters.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_figure_clips.h"
#include "tools/demo/demo_figures.h"
#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_script.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

TblTool::Row row(const char* kind, const TblTool::NamedValues& values) { return TblTool::schemaRow(kind, values); }

N floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<N>(bits);
}

struct DemoFish {
    std::uint16_t id;
    std::uint16_t item;
    std::uint16_t fishClass;
    std::int32_t rates[2];
    float sizes[3][2];
    std::uint16_t rewards[3];
};

// Three fish of the stream: rates in the first two columns (no rod part or
// one held; the new game gives one, so the first fish bites), one size for
// each size class (of the grades 3, 2 and 1), either side of 100. The demo's
// fish come of a stream that has no luck in it: the play session replays
// whatever the random counter holds when the game starts.
constexpr DemoFish kFish[] = {
    {0, 500, 1, {6, 4}, {{96.0f, 96.0f}, {100.0f, 100.0f}, {112.5f, 112.5f}}, {501, 501, 310}},
    {1, 501, 2, {0, 4}, {{80.0f, 80.0f}, {99.5f, 99.5f}, {120.0f, 120.0f}}, {9999, 500, 318}},
    {30, 530, 3, {0, 0}, {{150.0f, 150.0f}, {160.0f, 160.0f}, {170.0f, 170.0f}}, {9999, 9999, 9999}},
};

// The game's texts: the result panel, the messages and the reward lines (an
// icon passes as its number into the text's icon tag).
constexpr std::pair<std::uint16_t, const char*> kTexts[] = {
    {14, "%s"}, {17, "Size"}, {18, "%.1f cm"}, {21, "Kinds caught"}, {23, "It got away..."},
    {24, "The line went slack and the fish got away."}, {25, "Caught a %s!"}, {26, " received."},
    {27, "red"}, {28, "blue"}, {29, "green"}, {30, "gold"}, {31, "silver"}, {32, "dusk"}, {33, "dawn"},
    {34, "void"}, {35, " #%sI%s Shardel x%d%s"}, {36, "#%sI%s x%d"}, {37, " "}, {38, "."},
    {39, " #%sI%s x%d%s"}, {40, "The river king! The stream's legend is caught."}, {41, "Record"},
    {42, "Holder"},
};

}  // namespace

TblTool::Table fishingTable() {
    TblTool::Table table;
    TblTool::NamedValues spot = {{"id", N{kDemoFishingSpot}}, {"value1", N{0x201}}, {"value2", N{1}},
                                 {"catchCap", N{5}}, {"fixedFish", N{-1}}};
    for (const DemoFish& fish : kFish) {
        if (fish.id != 30) {
            spot.push_back({"present" + std::to_string(fish.id), N{1}});
        }
    }
    table.rows.push_back(row("fish_pnt", spot));
    table.rows.push_back(row("rod_base", {{"id", N{kDemoRodItem.id}}, {"wheelTurnTime", 4.0}, {"needleTurnTime", 3.0},
                                          {"distanceScale", 20.0}, {"reelPower", 1.0}}));
    table.rows.push_back(row("rod_base", {{"id", N{kDemoSecondRod.id}}, {"wheelTurnTime", 3.5},
                                          {"needleTurnTime", 2.5}, {"distanceScale", 25.0}, {"reelPower", 1.4}}));
    // Every part kind: the turn bonuses in seconds, the strike factor, the
    // lengths, the tension shares, the rates' cuts and the reel powers.
    constexpr double kPartValues[12] = {0.5, 1.0, 1.2, 1.5, 0.2, 0.4, 0.2, 0.2, 0.1, 0.1, 0.2, 0.3};
    for (std::uint16_t kind = 0; kind < 12; ++kind) {
        table.rows.push_back(row("rod_parts", {{"kind", N{kind}}, {"value", kPartValues[kind]}}));
    }
    for (const auto& [id, text] : kTexts) {
        table.rows.push_back(row("text_lst", {{"id", N{id}}, {"text", S{text}}}));
    }
    // The leader's voices by situation.
    for (std::uint16_t situation = 0; situation < kDemoFishingVoiceCount; ++situation) {
        table.rows.push_back(row("fish_voice", {{"chrId", N{kDemoLeader}}, {"situation", N{situation}},
                                                {"voice0", N{kDemoFishingFirstVoice + situation}}}));
    }
    table.rows.push_back(row("fish_chr", {{"id", N{kDemoLeader}}, {"offset0", 0.0}, {"offset1", 1.0}, {"offset2", 0.0},
                                          {"angle0", 10.0}, {"angle1", 200.0}, {"angle2", 0.0}}));
    return table;
}

TblTool::Table noteFishTable() {
    TblTool::Table table;
    // Shares, needle time, start deficit, reel factors, pull, back speed,
    // tension base, rest and pull times, start tension, tension rates, decay.
    // The reel pulls alike whether the fish rests or pulls, so the moments it
    // changes its mood (random near the player) do not change the fight.
    const float params[17] = {0.2f, 0.3f, 0.3f, 0.2f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0005f, 0.004f,
                              0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (const DemoFish& fish : kFish) {
        TblTool::NamedValues v = {{"id", N{fish.id}},
                                  {"name", S{kDemoFishModel}},
                                  {"text", S{kDemoFishItems[&fish - kFish].name}},
                                  {"value1", N{kDemoFishNameBase + fish.id}},
                                  {"value2", N{fish.item}},
                                  {"listed", N{1}},
                                  {"short0", N{fish.id}},
                                  {"short1", N{fish.id == 30 ? 12 : 0}},
                                  {"short2", N{fish.fishClass}}};
        for (int n = 0; n < 17; ++n) {
            v.push_back({"param" + std::to_string(n), floatBits(params[n])});
        }
        for (int n = 0; n < 2; ++n) {
            v.push_back({"weight" + std::to_string(n), N{fish.rates[n]}});
        }
        for (int n = 0; n < 3; ++n) {
            v.push_back({"groupA" + std::to_string(n), floatBits(fish.sizes[n][0])});
            v.push_back({"groupB" + std::to_string(n), floatBits(fish.sizes[n][1])});
            v.push_back({"groupC" + std::to_string(n), N{fish.rewards[n]}});
            v.push_back({"groupD" + std::to_string(n), N{fish.rewards[n] == 9999 ? 0 : 2}});
        }
        table.rows.push_back(row("QSFish", v));
    }
    return table;
}

std::string demoFishingSpotSource() {
    std::string source = "LP_fish01:\n  field_ctrl 101 " + std::to_string(kDemoFishingSpot);
    for (const float value : kDemoFishingStand) {
        source += " " + std::to_string(value);
    }
    for (const float value : kDemoFishingLanding) {
        source += " " + std::to_string(value);
    }
    return source + "\n  return\n";
}

Picture fishingAtlasPicture() {
    Picture picture(2048, 2560);
    struct Rect {
        std::uint32_t left, top, right, bottom, colour;
    };
    const auto fill = [&](const Rect& r) {
        for (std::uint32_t y = r.top; y < r.bottom && y < picture.height; ++y) {
            for (std::uint32_t x = r.left; x < r.right && x < picture.width; ++x) {
                picture.set(x, y, r.colour);
            }
        }
    };
    // A flat ring (or disc, inner 0) about the rectangle's centre: the
    // wheel's pieces are drawn over each other and show only their bands.
    const auto ring = [&](const Rect& r, float inner, float outer) {
        const float cx = 0.5f * static_cast<float>(r.left + r.right);
        const float cy = 0.5f * static_cast<float>(r.top + r.bottom);
        for (std::uint32_t y = r.top; y < r.bottom; ++y) {
            for (std::uint32_t x = r.left; x < r.right; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= inner * inner && d2 < outer * outer) {
                    picture.set(x, y, r.colour);
                }
            }
        }
    };
    // The wheel: four sector quadrants (an outer band each, their centres
    // at (230, 230), (230, 690), (690, 230), (690, 690)), the rim round
    // them, the hub, the strike-time gauge's disc inside the band and the
    // needle across it; the reel a disc with a notch that shows its turn.
    constexpr Rect kSectors[] = {{0, 0, 460, 460, 0xFF30A0E0u},
                                 {0, 460, 460, 920, 0xFF40C060u},
                                 {460, 0, 920, 460, 0xFFE0C040u},
                                 {460, 460, 920, 920, 0xFFC04040u}};
    for (const Rect& sector : kSectors) {
        ring(sector, 150.0f, 230.0f);
    }
    ring({920, 0, 1380, 460, 0xFFF0F0F0u}, 0.0f, 150.0f);
    ring({1410, 0, 1910, 500, 0xFF204070u}, 228.0f, 250.0f);
    ring({97, 929, 237, 1069, 0xFF806040u}, 0.0f, 70.0f);
    fill({1945, 0, 1957, 440, 0xFFFF4020u});
    ring({240, 930, 492, 1182, 0xFFB0B0B8u}, 0.0f, 126.0f);
    for (std::uint32_t y = 940; y < 990; ++y) {
        for (std::uint32_t x = 356; x < 376; ++x) {
            picture.set(x, y, 0u);
        }
    }
    // The rest, each named rectangle a flat colour of its own: the tension
    // gauge's parts and marker cells, the pull markers, the banners, the
    // distance bar with the two cells of each end piece, the fish-state
    // frame and its resting and pulling cells, the new-record badge, the
    // divider and the fight's backdrop.
    constexpr Rect kRects[] = {
        {612, 931, 902, 1091, 0xFF2E6E5Eu},   {902, 931, 1022, 1091, 0xFF3E8E7Eu},  {1022, 931, 1312, 1091, 0xFF4EAE9Eu},
        {927, 777, 977, 863, 0xFFE0E060u},    {977, 777, 1027, 863, 0xFFFF6060u},   {926, 589, 1082, 745, 0xFFFF9020u},
        {1084, 589, 1240, 745, 0xFF20FF90u},  {1473, 504, 2045, 704, 0xFF808080u},  {1473, 705, 2045, 905, 0xFFFFD700u},
        {1473, 906, 2045, 1106, 0xFFC0C0D0u}, {1473, 1107, 2045, 1307, 0xFFCD7F32u}, {1473, 1308, 2045, 1508, 0xFF5050A0u},
        {0, 1186, 838, 1282, 0xFF203040u},    {838, 1091, 978, 1187, 0xFF304050u},  {838, 1187, 978, 1283, 0xFF3A6A8Au},
        {978, 1091, 1118, 1187, 0xFF405060u}, {978, 1187, 1118, 1283, 0xFF4A7A9Au}, {1118, 1187, 1330, 1283, 0xFF506070u},
        {0, 1288, 400, 1588, 0xFF102030u},
        {1200, 1498, 1308, 1544, 0xFFFF3030u}, {1200, 1544, 1872, 1588, 0xFFA0A0A0u}, {0, 1598, 1920, 2422, 0xFF0A2A4Au},
    };
    for (const Rect& r : kRects) {
        fill(r);
    }
    // The fish-state picture's resting and pulling cells: the fish over
    // the frame, clear round it.
    for (const Rect& cell : {Rect{400, 1288, 800, 1588, 0xFF60A0C0u}, Rect{800, 1288, 1200, 1588, 0xFFC06060u}}) {
        for (std::uint32_t y = cell.top; y < cell.bottom; ++y) {
            for (std::uint32_t x = cell.left; x < cell.right; ++x) {
                const float dx = (static_cast<float>(x - cell.left) + 0.5f - 200.0f) / 150.0f;
                const float dy = (static_cast<float>(y - cell.top) + 0.5f - 150.0f) / 70.0f;
                if (dx * dx + dy * dy < 1.0f) {
                    picture.set(x, y, cell.colour);
                }
            }
        }
    }
    // The distance's digit strip: cells of 28 x 40 from (1039, 777), the
    // digits, then "/", "%", "+", "-" and "(", white letters.
    LetterStyle digits;
    digits.size = 34;
    digits.outline = 0u;
    digits.padding = 0;
    constexpr const char* kGlyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/", "%", "+", "-", "("};
    for (std::int32_t k = 0; k < 15; ++k) {
        const std::int32_t left = 1039 + 28 * k;
        (void)drawLetters(picture, {left, 777, left + 28, 817}, kGlyphs[k], digits);
    }
    return picture;
}

Picture fishingTutorialPicture(bool reel) {
    Picture picture(1536, 1024);
    PlateStyle page;
    page.fill = 0xE0182838u;
    page.highlight = 0xE0203448u;
    page.cornerRadius = 24;
    page.borderWidth = 4;
    page.letters.size = 72;
    (void)drawPlate(picture, {0, 0, 1536, 1024}, reel ? "Reel in the fish" : "Strike!", page);
    LetterStyle lines;
    lines.size = 44;
    const char* const strike[2] = {"Press when the needle", "points into a coloured sector."};
    const char* const fight[2] = {"Hold to reel, release before", "the line's tension reaches the end."};
    const char* const* text = reel ? fight : strike;
    for (std::int32_t n = 0; n < 2; ++n) {
        (void)drawLetters(picture, {64, 640 + 90 * n, 1472, 720 + 90 * n}, text[n], lines);
    }
    return picture;
}

void addFishNames(TblTool::Table& names) {
    for (const DemoFish& fish : kFish) {
        names.rows.push_back(row("NameTableData", {{"id", N{kDemoFishNameBase + fish.id}},
                                                   {"name", S{kDemoFishItems[&fish - kFish].name}},
                                                   {"model", S{kDemoFishModel}},
                                                   {"animationScript", S{kDemoFishModel}}}));
    }
}

std::string fisherAniFunctionsSource() {
    const std::string rod = kDemoRodModel;
    const std::string at = " \"" + rod + "\" \"R_hand_point\" 0 0 0 0 0 0 1 1 1\n  end\n";
    return "Ani_MG1_Load:\n  chr_asset 0 \"" + rod + "\"\n  end\n" + "AniAttachEQU321:\n  attach_equip 0 0xFFFE" + at +
           "AniDetachEQU321:\n  attach_equip 1 0xFFFE" + at + "Ani_MG1_Release:\n  chr_asset 1 \"" + rod + "\"\n  end\n";
}

namespace {

// The fish: a silver-green back, a pale belly, dark fins.
void fishPalette(std::uint32_t (&out)[kFigureColourCount]) {
    for (std::uint32_t& colour : out) {
        colour = 0xFF2A3A30u;
    }
    out[kFigureTunic] = 0xFF6A9A7Au;
    out[kFigureTrousers] = 0xFFD8E0C8u;
    out[kFigureTrim] = 0xFF3A5A4Au;
    out[kFigureMouth] = 0xFFB86A5Au;
    out[kFigureEyeWhite] = 0xFFF0F0E0u;
    out[kFigureEyes] = 0xFF101010u;
}

// The rod: a dark cork grip and a cane blank.
void rodPalette(std::uint32_t (&out)[kFigureColourCount]) {
    for (std::uint32_t& colour : out) {
        colour = 0xFF3A2A1Au;
    }
    out[kFigureTunic] = 0xFFC8A060u;
    out[kFigureTrousers] = 0xFF5A3A22u;
}

// The swim and the rest loop; the hook's thrash and the catch's bend play
// once and keep their last pose.
constexpr DemoAniFunction kFishFunctions[] = {
    {"AniSwim", "WALK", true}, {"AniWait", "WAIT", true}, {"AniHit", "DAMAGE", false}, {"AniAfter", "VICTORY", false}};

bool addFigure(const std::string& model, const FigureRig& rig, const std::uint32_t (&palette)[kFigureColourCount],
               std::vector<DemoFile>& files, std::string* problem) {
    std::vector<std::string> problems;
    Bytes figure = figureModelPackage(model, rig, palette, &problems);
    if (figure.empty() || !problems.empty()) {
        return fail(problem, "the figure " + model + (problems.empty() ? std::string() : ": " + problems.front()));
    }
    files.push_back({std::string(kDemoAssetFolder) + model + ".pkg", std::move(figure)});
    return true;
}

}  // namespace

TblTool::Table buttonGuideTable() {
    TblTool::Table table;
    // The strike is action 1000, the reel and the page's close action 2.
    constexpr std::int16_t kPageButtons[2] = {1000, 2};
    for (std::uint32_t page = 0; page < 2; ++page) {
        for (const auto& [action, x, y] : {std::tuple{kPageButtons[page], 1380, 660}, std::tuple{std::int16_t{2}, 1420, 930}}) {
            table.rows.push_back(row("ButtonIcon", {{"group", S{kDemoFishingTutorials[page]}}, {"action", N{action}},
                                                    {"x", N{x}}, {"y", N{y}}, {"condition", N{0}}}));
        }
    }
    return table;
}

bool buildDemoFishing(std::vector<DemoFile>& files, std::string* problem) {
    std::uint32_t palette[kFigureColourCount];
    fishPalette(palette);
    const FigureRig fish = fishRig(0.6f);
    if (!addFigure(kDemoFishModel, fish, palette, files, problem)) {
        return false;
    }
    const std::string settings = figureSettings(fish);
    files.push_back({figureSettingsPath(kDemoFishModel), Bytes(settings.begin(), settings.end())});
    const std::string motion = motionPackageName(kDemoFishModel);
    std::vector<std::string> problems;
    Bytes clips = figureMotionPackage(motion, fish, &problems);
    if (clips.empty() || !problems.empty()) {
        return fail(problem, "the motion package " + motion + (problems.empty() ? std::string() : ": " + problems.front()));
    }
    files.push_back({std::string(kDemoAssetFolder) + motion + ".pkg", std::move(clips)});
    Bytes script;
    if (!ScriptTool::assemble(aniScriptSource(kDemoFishModel, kFishFunctions, {}, {}), script, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoAniScriptFolder) + kDemoFishModel + ".dat", std::move(script)});
    rodPalette(palette);
    if (!addFigure(kDemoRodModel, rodRig(1.4f), palette, files, problem)) {
        return false;
    }
    if (!addPicturePackage(kDemoFishingAtlas, fishingAtlasPicture(), files, problem)) {
        return false;
    }
    for (const auto& [name, reel] : {std::pair{kDemoFishingTutorials[0], false}, std::pair{kDemoFishingTutorials[1], true}}) {
        if (!addPicturePackage(name, fishingTutorialPicture(reel), files, problem)) {
            return false;
        }
    }
    // The splashes and sprays the states play at the landing point.
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    for (const char* name : kDemoFishingEffects) {
        files.push_back({std::string("data/effects/minigame/") + name + ".eff", sprite});
    }
    return true;
}

void drawBaitIcon(Picture& sheet, std::uint32_t left, std::uint32_t top) {
    // A curled worm: a ring's lower half with a round head at its right end.
    for (std::int32_t y = 0; y < 48; ++y) {
        for (std::int32_t x = 0; x < 48; ++x) {
            const std::int32_t dx = 2 * x + 1 - 48;
            const std::int32_t dy = 2 * y + 1 - 40;
            const std::int32_t d = dx * dx + dy * dy;
            const bool curl = dy >= 0 && d >= 16 * 16 && d <= 28 * 28;
            const std::int32_t hx = 2 * x + 1 - 92;
            const std::int32_t hy = 2 * y + 1 - 36;
            const bool head = hx * hx + hy * hy <= 8 * 8;
            if (curl || head) {
                sheet.set(left + static_cast<std::uint32_t>(x), top + static_cast<std::uint32_t>(y), kDemoBaitIconColour);
            }
        }
    }
}

}  // namespace DemoTool

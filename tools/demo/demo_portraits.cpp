/*
 * Paints each character picture back to front from a DemoLook, with every later shape covering the
 * earlier ones, so the order of the paint calls decides what shows. The face and stand painters
 * both lay out their shapes through a Canvas in fractions of a square and share paintPerson for
 * the head, which keeps a character recognisable in both sizes. paintPerson settles the head's
 * proportions once and hands them to the back hair, head, features and front hair in turn.
 * Separately, demoImageCode reduces a model name to the short code both asset names end in.
 */
#include "tools/demo/demo_portraits.h"

#include <cctype>
#include <vector>

#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

constexpr std::uint32_t kOutline = 0xFF241820u;
constexpr std::uint32_t kEyeWhite = 0xFFF8F6F0u;

// Points of a picture in units of its size, about a centre line.
// Units of a square of size pixels whose corner stands at (left, top).
struct Canvas {
    // Held by reference, so a const Canvas still paints, and the picture must outlive it.
    Picture& picture;
    float size;
    float left = 0.0f;
    float top = 0.0f;
    // Adds the corner offset and is meant for positions; span leaves it out and is meant for radii
    // and line widths.
    Point at(float x, float y) const { return {left + x * size, top + y * size}; }
    float span(float units) const { return units * size; }
    // Takes two opposite corners, upper left first. The casts drop the fraction, so an edge at
    // 115.2 lands on 115.
    PixelRect rect(float x0, float y0, float x1, float y1) const {
        const Point a = at(x0, y0);
        const Point b = at(x1, y1);
        return {static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y), static_cast<std::int32_t>(b.x),
                static_cast<std::int32_t>(b.y)};
    }
    std::vector<Point> points(std::initializer_list<Point> units) const {
        std::vector<Point> out;
        for (const Point& p : units) {
            out.push_back(at(p.x, p.y));
        }
        return out;
    }
};

std::uint32_t shade(std::uint32_t colour, std::uint32_t share) { return mixColour(colour, 0xFF000000u, share); }

// The head about (cx, cy) with its half width and half height.
void paintHead(const Canvas& c, const DemoLook& look, float cx, float cy, float rx, float ry) {
    // The square face is an eight-sided outline: small cuts at the crown, and a flat jaw half as
    // wide as the head.
    if (look.face == FaceShape::kSquare) {
        paintPolygon(c.picture,
                     c.points({{cx - rx, cy - ry * 0.7f}, {cx - rx * 0.7f, cy - ry}, {cx + rx * 0.7f, cy - ry},
                               {cx + rx, cy - ry * 0.7f}, {cx + rx, cy + ry * 0.4f}, {cx + rx * 0.5f, cy + ry},
                               {cx - rx * 0.5f, cy + ry}, {cx - rx, cy + ry * 0.4f}}),
                     look.skin);
    } else {
        // The ellipse stays centred on cy, so the longer chin raises the crown by as much. With
        // paintPerson's 1.1 an oval head ends up about 1.19 times the given half height.
        const float chin = look.face == FaceShape::kOval ? 1.08f : 1.0f;
        paintEllipse(c.picture, c.at(cx, cy), c.span(rx), c.span(ry * chin), look.skin);
    }
    // Ears.
    paintEllipse(c.picture, c.at(cx - rx, cy + ry * 0.05f), c.span(rx * 0.14f), c.span(ry * 0.2f), shade(look.skin, 20));
    paintEllipse(c.picture, c.at(cx + rx, cy + ry * 0.05f), c.span(rx * 0.14f), c.span(ry * 0.2f), shade(look.skin, 20));
}

// Must run before paintHead, which then covers the middle of this hair and leaves only what stands
// out beside and below the face. The short and bald cuts add nothing here.
void paintHairBack(const Canvas& c, const DemoLook& look, float cx, float cy, float rx, float ry) {
    if (look.cut == HairCut::kLong) {
        paintPolygon(c.picture,
                     c.points({{cx - rx * 1.18f, cy - ry * 0.3f}, {cx + rx * 1.18f, cy - ry * 0.3f},
                               {cx + rx * 1.3f, cy + ry * 1.7f}, {cx - rx * 1.3f, cy + ry * 1.7f}}),
                     look.hair);
    } else if (look.cut == HairCut::kPonytail) {
        // Tied at the crown and falling down the back, over the shoulder.
        paintEllipse(c.picture, c.at(cx + rx * 0.95f, cy - ry * 0.55f), c.span(rx * 0.3f), c.span(ry * 0.22f), look.trim);
        // Overlaps the lower part of the tie painted just before it, so the tail seems to come out
        // from under it.
        paintEllipse(c.picture, c.at(cx + rx * 1.2f, cy + ry * 0.35f), c.span(rx * 0.3f), c.span(ry * 0.95f), look.hair);
    }
}

void paintHairFront(const Canvas& c, const DemoLook& look, float cx, float cy, float rx, float ry) {
    // A bald head gets only a highlight on the scalp. Its brows still take the look's hair colour,
    // since paintFeatures has already run.
    if (look.cut == HairCut::kBald) {
        paintEllipse(c.picture, c.at(cx, cy - ry * 0.55f), c.span(rx * 0.55f), c.span(ry * 0.2f),
                     mixColour(look.skin, 0xFFFFFFFFu, 60));
        return;
    }
    // The cap over the crown, down to the brow, and the fringe.
    paintEllipse(c.picture, c.at(cx, cy - ry * 0.62f), c.span(rx * 1.1f), c.span(ry * 0.46f), look.hair);
    // The long cut and the ponytail share the parted fringe of the other branch; they differ only
    // in paintHairBack.
    if (look.cut == HairCut::kShort) {
        // Spikes along the fringe and over the crown.
        for (int n = 0; n < 5; ++n) {
            // Five spikes centred from -0.8 to 0.8 of rx in steps of 0.4. Each fringe spike is
            // 0.46 of rx wide, so neighbours overlap and leave no gap at their base.
            const float x = cx - rx * 0.8f + rx * 0.4f * static_cast<float>(n);
            paintPolygon(c.picture, c.points({{x - rx * 0.22f, cy - ry * 0.4f}, {x + rx * 0.05f, cy - ry * 0.16f},
                                              {x + rx * 0.24f, cy - ry * 0.4f}}),
                         look.hair);
            // The tips reach 1.35 of ry above the centre, past the cap's top at 0.62 + 0.46 =
            // 1.08, so they break the outline of the head.
            paintPolygon(c.picture, c.points({{x - rx * 0.2f, cy - ry * 0.95f}, {x - rx * 0.05f, cy - ry * 1.35f},
                                              {x + rx * 0.2f, cy - ry * 0.95f}}),
                         look.hair);
        }
    } else {
        // A parted fringe sweeping to the sides, down past the temples.
        paintPolygon(c.picture, c.points({{cx - rx * 1.12f, cy - ry * 0.5f}, {cx - rx * 0.05f, cy - ry * 0.7f},
                                          {cx - rx * 0.95f, cy + ry * 0.25f}}),
                     look.hair);
        paintPolygon(c.picture, c.points({{cx + rx * 1.12f, cy - ry * 0.5f}, {cx + rx * 0.05f, cy - ry * 0.7f},
                                          {cx + rx * 0.95f, cy + ry * 0.25f}}),
                     look.hair);
    }
    // Shine.
    paintEllipse(c.picture, c.at(cx - rx * 0.35f, cy - ry * 0.75f), c.span(rx * 0.25f), c.span(ry * 0.07f),
                 mixColour(look.hair, 0xFFFFFFFFu, 90));
}

void paintFeatures(const Canvas& c, const DemoLook& look, float cx, float cy, float rx, float ry) {
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * rx * 0.4f;
        const float ey = cy + ry * 0.05f;
        paintEllipse(c.picture, c.at(ex, ey), c.span(rx * 0.2f), c.span(ry * 0.15f), kEyeWhite);
        // The sign of side moves iris and pupil towards the nose in both eyes. The glint further
        // down is offset to the left in both, as from a single light.
        paintDisc(c.picture, c.at(ex + side * -rx * 0.03f, ey + ry * 0.02f), c.span(rx * 0.12f), look.eyes);
        paintDisc(c.picture, c.at(ex + side * -rx * 0.03f, ey + ry * 0.02f), c.span(rx * 0.055f), kOutline);
        paintDisc(c.picture, c.at(ex - rx * 0.05f, ey - ry * 0.03f), c.span(rx * 0.03f), 0xFFFFFFFFu);
        // The brow.
        paintLine(c.picture, c.at(ex - rx * 0.2f, ey - ry * 0.24f + side * 0.0f), c.at(ex + rx * 0.2f, ey - ry * 0.28f),
                  c.span(rx * 0.06f), shade(look.hair, 30));
    }
    paintLine(c.picture, c.at(cx, cy + ry * 0.2f), c.at(cx + rx * 0.06f, cy + ry * 0.38f), c.span(rx * 0.04f),
              shade(look.skin, 70));
    paintLine(c.picture, c.at(cx - rx * 0.22f, cy + ry * 0.6f), c.at(cx + rx * 0.22f, cy + ry * 0.58f), c.span(rx * 0.05f),
              0xFF9A3838u);
}

// The head with its hair and features at (cx, cy) of the canvas.
void paintPerson(const Canvas& c, const DemoLook& look, float cx, float cy, float rx, float ry) {
    // Each face's own proportions: a round one, a long narrow one, a broad
    // one with a flat jaw.
    if (look.face == FaceShape::kOval) {
        // rx and ry are the function's own copies, so the four painters below all get the same
        // adjusted head and the caller's values stay as they were.
        rx *= 0.86f;
        ry *= 1.1f;
    } else if (look.face == FaceShape::kSquare) {
        rx *= 1.1f;
        ry *= 0.96f;
    }
    // Back to front: the head hides the inner part of the back hair, and the fringe comes last so
    // that it can fall over the brow.
    paintHairBack(c, look, cx, cy, rx, ry);
    paintHead(c, look, cx, cy, rx, ry);
    paintFeatures(c, look, cx, cy, rx, ry);
    paintHairFront(c, look, cx, cy, rx, ry);
}

// The build's width and height against the standard figure's.
void buildScale(FigureBuild build, float& wide, float& tall) {
    // Both outputs are set for every build; one that is neither stocky nor tall counts as
    // standard, 1.0 by 1.0.
    wide = build == FigureBuild::kStocky ? 1.25f : build == FigureBuild::kTall ? 0.9f : 1.0f;
    tall = build == FigureBuild::kStocky ? 0.9f : build == FigureBuild::kTall ? 1.06f : 1.0f;
}

}  // namespace

Picture facePicture(const DemoLook& look, std::uint32_t size) {
    Picture picture(size, size);
    picture.fill(0x00000000u);
    const Canvas c{picture, static_cast<float>(size)};
    // The two discs leave a darker ring 0.03 of the size wide, about 7.7 pixels at 256.
    paintDisc(picture, c.at(0.5f, 0.5f), c.span(0.49f), mixColour(look.tunic, 0xFF101018u, 170));
    paintDisc(picture, c.at(0.5f, 0.5f), c.span(0.46f), mixColour(look.tunic, 0xFFF0E8D8u, 150));
    float wide = 1.0f;
    float tall = 1.0f;
    buildScale(look.build, wide, tall);
    // Shoulders and collar, the neck.
    paintPolygon(picture, c.points({{0.5f - 0.3f * wide, 1.0f}, {0.5f - 0.24f * wide, 0.8f}, {0.5f + 0.24f * wide, 0.8f},
                                    {0.5f + 0.3f * wide, 1.0f}}),
                 look.tunic);
    paintPolygon(picture, c.points({{0.43f, 0.8f}, {0.5f, 0.9f}, {0.57f, 0.8f}}), look.trim);
    // span can stand in for at here because this canvas starts at (0, 0). The neck reaches up to
    // 0.66, under the chin, and the head painted next covers its upper end.
    paintRect(picture, {static_cast<std::int32_t>(c.span(0.45f)), static_cast<std::int32_t>(c.span(0.66f)),
                        static_cast<std::int32_t>(c.span(0.55f)), static_cast<std::int32_t>(c.span(0.82f))},
              shade(look.skin, 25));
    paintPerson(c, look, 0.5f, 0.47f, 0.2f * wide, 0.24f);
    // Keep the backdrop's round edge.
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c.span(0.5f);
            const float dy = static_cast<float>(y) + 0.5f - c.span(0.5f);
            // Has to come after all painting: the shoulders' lower corners lie about 0.58 of the
            // size from the centre, outside the 0.49 disc, and would otherwise stick out. The test
            // uses pixel centres, hence the added 0.5.
            if (dx * dx + dy * dy > c.span(0.49f) * c.span(0.49f)) {
                picture.set(x, y, 0x00000000u);
            }
        }
    }
    return picture;
}

Picture standPicture(const DemoLook& look) {
    Picture picture(kStandPictureSize, kStandPictureSize);
    picture.fill(0x00000000u);
    // The figure in the middle of the sheet, narrow enough for the row's
    // narrow strip, its head below the menu's header; low in the two bands
    // only the wide strip adds, a mark of their own, so a picture shows
    // which strip is drawn.
    const float sheet = static_cast<float>(kStandPictureSize);
    const float figure = sheet * kStandFigureShare;
    // The figure's square is about 1270 texels wide and starts near column 389 and row 410, so x =
    // 0.5 falls on the sheet's middle column, 1024.
    const Canvas c{picture, figure, (sheet - figure) * 0.5f, sheet * 0.2f};
    // The bands run from 648 to 684 and from 1364 to 1400. The widest figure, a stocky one,
    // reaches with its hands about 331 texels from the middle, columns 693 to 1355, and so stays
    // clear of both. Widening the figure or raising kStandFigureShare can break that.
    for (const std::uint32_t left : {kStandWideStrip[0], kStandNarrowStrip[1]}) {
        paintRect(picture, {static_cast<std::int32_t>(left), static_cast<std::int32_t>(kStandMarkRows[0]),
                            static_cast<std::int32_t>(left + kStandWideBand), static_cast<std::int32_t>(kStandMarkRows[1])},
                  look.trim);
    }
    float wide = 1.0f;
    float tall = 1.0f;
    buildScale(look.build, wide, tall);
    // Units of the figure: the feet at 0.97, the head's centre near the top.
    const float top = 0.97f - 0.86f * tall;
    // The feet stay at 0.97 for every build and only the head end moves: y(0) is 0.11 for the
    // standard figure, about 0.06 for a tall one and about 0.2 for a stocky one.
    const auto y = [&](float along) { return top + along * 0.86f * tall; };  // 0 head top, 1 feet
    const float shoulder = 0.15f * wide;
    const float hip = 0.1f * wide;
    // Legs and boots.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * hip * 0.55f;
        paintPolygon(picture, c.points({{x - 0.045f * wide, y(0.52f)}, {x + 0.045f * wide, y(0.52f)},
                                        {x + 0.036f * wide, y(0.9f)}, {x - 0.036f * wide, y(0.9f)}}),
                     look.trousers);
        // Starts at 0.88, above the trousers' end at 0.9, so no gap opens at the ankle.
        paintPolygon(picture, c.points({{x - 0.04f * wide, y(0.88f)}, {x + 0.04f * wide, y(0.88f)},
                                        {x + side * 0.03f + 0.045f * wide, y(1.0f)}, {x - 0.045f * wide, y(1.0f)}}),
                     look.boots);
    }
    // Arms behind the body.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * shoulder;
        // Multiplying the offsets by side mirrors the arm, so the points of the two arms run round
        // in opposite directions.
        paintPolygon(picture, c.points({{x - side * 0.01f, y(0.2f)}, {x + side * 0.05f, y(0.22f)},
                                        {x + side * 0.065f, y(0.52f)}, {x + side * 0.02f, y(0.52f)}}),
                     shade(look.tunic, 30));
        paintDisc(picture, c.at(x + side * 0.045f, y(0.555f)), c.span(0.028f), look.skin);
    }
    // The body: tunic, belt, skirt.
    paintPolygon(picture, c.points({{0.5f - shoulder, y(0.2f)}, {0.5f + shoulder, y(0.2f)}, {0.5f + hip, y(0.5f)},
                                    {0.5f - hip, y(0.5f)}}),
                 look.tunic);
    paintRect(picture, c.rect(0.5f - hip, y(0.47f), 0.5f + hip, y(0.5f)), look.trim);
    if (look.skirt) {
        // Painted after the legs to cover their upper part; it starts at the belt's lower edge and
        // flares to 1.6 times the hip width.
        paintPolygon(picture, c.points({{0.5f - hip, y(0.5f)}, {0.5f + hip, y(0.5f)}, {0.5f + hip * 1.6f, y(0.72f)},
                                        {0.5f - hip * 1.6f, y(0.72f)}}),
                     look.trousers);
    }
    paintPolygon(picture, c.points({{0.47f, y(0.2f)}, {0.5f, y(0.26f)}, {0.53f, y(0.2f)}}), look.trim);
    paintRect(picture, c.rect(0.485f, y(0.15f), 0.515f, y(0.21f)), shade(look.skin, 25));
    // The head's half height is not scaled by tall, so a stocky figure is shorter below a head of
    // the usual height. The neck above starts at 0.15, higher than the chin, so the two always
    // join.
    paintPerson(c, look, 0.5f, y(0.085f), 0.055f * wide, 0.07f);
    return picture;
}

Picture unknownFacePicture(std::uint32_t size) {
    Picture picture(size, size);
    picture.fill(0x00000000u);
    const Canvas c{picture, static_cast<float>(size)};
    // The same two radii as in facePicture, so the placeholder's ring matches that of the painted
    // faces.
    paintDisc(picture, c.at(0.5f, 0.5f), c.span(0.49f), 0xFF303440u);
    paintDisc(picture, c.at(0.5f, 0.5f), c.span(0.46f), 0xFF5A6070u);
    paintEllipse(picture, c.at(0.5f, 0.44f), c.span(0.17f), c.span(0.2f), 0xFF3A404Cu);
    // The lower corners lie about 0.48 from the centre, inside the 0.49 disc, so no trimming pass
    // is needed here.
    paintPolygon(picture, c.points({{0.24f, 0.9f}, {0.32f, 0.72f}, {0.68f, 0.72f}, {0.76f, 0.9f}}), 0xFF3A404Cu);
    return picture;
}

std::string demoImageCode(const std::string& model) {
    std::string prefix;
    // The first marker in this order wins, wherever it stands in the name: "C_NPC_HERO_E01" holds
    // "O_E" as well as "C_NPC" and gets "OE".
    for (const auto& [marker, letters] : {std::pair{"C_CHR", "C"}, std::pair{"C_MON", "M"}, std::pair{"O_E", "OE"},
                                          std::pair{"C_NPC", "N"}, std::pair{"C_ROB", "R"}}) {
        if (model.find(marker) != std::string::npos) {
            prefix = letters;
            break;
        }
    }
    std::string digits;
    for (std::size_t n = 0; n < model.size(); ++n) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (std::isdigit(static_cast<unsigned char>(model[n])) != 0) {
            // Takes whatever follows the first digit, not only digits, and substr stops at the end
            // of the name: "chr7" gives "7".
            digits = model.substr(n, 3);
            break;
        }
    }
    std::string code = prefix + digits;
    // Drops an underscore caught among the three characters, with what follows it: "O_E01_02"
    // makes "OE01_" and returns "OE01".
    const std::size_t cut = code.rfind('_');
    return cut != std::string::npos && cut != 0 ? code.substr(0, cut) : code;
}

// A name with neither marker nor digit has an empty code, which leaves the bare "I_FC_".
std::string demoFaceImageName(const std::string& model) { return "I_FC_" + demoImageCode(model); }

std::string demoStandImageName(const std::string& model) { return "I_ST_" + demoImageCode(model); }

}  // namespace DemoTool

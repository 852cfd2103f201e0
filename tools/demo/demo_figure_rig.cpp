/*
 * Lays out figures as named joints and axis-aligned boxes in the rest pose, and paints the small
 * palette that colours them. A rig maker sizes its figure by the height or length asked for and
 * fills a FigureRig through a RigBuilder: joints first, parents before children, then the boxes,
 * which look their joints up by name and take their places from FigureRig::restPosition. Last it
 * sets the heights at which the locators stand. A box keeps a palette slot, not a colour;
 * figurePalette paints the slots' cells and figurePaletteCoordinates points into them, so the two
 * must share one layout.
 */
#include "tools/demo/demo_figure_rig.h"

#include <algorithm>

#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

// Builds a rig joint by joint and box by box.
class RigBuilder {
public:
    // Holds the rig by reference, so the rig must outlive the builder; a maker may also add boxes
    // or locators to the rig itself between the builder's calls.
    explicit RigBuilder(FigureRig& rig) : m_rig(rig) {}
    // The parent is looked up among the joints added so far, so it has to come before its
    // children; a name not found gives -1, which marks a root. Parents therefore have lower
    // indices than their children, and the walk in restPosition comes to an end.
    std::int32_t joint(const char* name, const char* parent, float x, float y, float z) {
        m_rig.joints.push_back({name, parent != nullptr ? m_rig.find(parent) : -1, {x, y, z}});
        return static_cast<std::int32_t>(m_rig.joints.size()) - 1;
    }
    // A box of the half sizes about a point offset from the joint's rest
    // position.
    void box(const char* joint, float dx, float dy, float dz, float hx, float hy, float hz, FigureColour colour) {
        // The joint must already be in the rig, since an unknown name gives -1 and the origin. The
        // corners are worked out in model space here, so a box does not follow a joint whose
        // offset is changed later.
        const std::int32_t index = m_rig.find(joint);
        float at[3];
        m_rig.restPosition(index, at);
        m_rig.boxes.push_back({index,
                               {at[0] + dx - hx, at[1] + dy - hy, at[2] + dz - hz},
                               {at[0] + dx + hx, at[1] + dy + hy, at[2] + dz + hz},
                               colour});
    }
    // A box along a limb from the joint to its child, of the half widths
    // across, reaching a little past both ends.
    void limb(const char* from, const char* to, float hx, float hz, FigureColour colour, float overlap = 0.02f) {
        const std::int32_t a = m_rig.find(from);
        float start[3];
        float end[3];
        m_rig.restPosition(a, start);
        m_rig.restPosition(m_rig.find(to), end);
        FigureBox made{a, {}, {}, colour};
        for (int axis = 0; axis < 3; ++axis) {
            // The plain case is an upright limb: x and z widen by the half widths, while y has no
            // width and is lengthened by the overlap instead. A thigh from y 0.82 to 0.44 thus
            // fills 0.42 to 0.84, and neighbouring boxes run into each other at the joint. A
            // slanted limb's box spans both ends on each axis, so it comes out thicker than the
            // half widths.
            const float half = axis == 0 ? hx : axis == 2 ? hz : 0.0f;
            made.min[axis] = std::min(start[axis], end[axis]) - half - (half == 0.0f ? overlap : 0.0f);
            made.max[axis] = std::max(start[axis], end[axis]) + half + (half == 0.0f ? overlap : 0.0f);
        }
        // A limb along z (a beast's body) or x (a wing) takes its width on y.
        if (start[1] == end[1]) {
            // Level ends would leave y with the overlap alone, so it takes hz instead. Along x,
            // the box keeps the hx already added past both ends and z takes hx; along z, it keeps
            // its hz past the ends and x takes hx. The exact comparison works because a level
            // child has a y offset of 0, so both sums add the same numbers in the same order.
            made.min[1] = start[1] - hz;
            made.max[1] = start[1] + hz;
            if (start[0] != end[0]) {
                made.min[2] = start[2] - hx;
                made.max[2] = start[2] + hx;
            } else {
                made.min[0] = start[0] - hx;
                made.max[0] = start[0] + hx;
            }
        }
        m_rig.boxes.push_back(made);
    }

private:
    FigureRig& m_rig;
};

}  // namespace

// Searches in order, so of two joints with one name the first is found. Builders and callers use
// it again and again by name, which is fine for the few dozen joints of a rig.
std::int32_t FigureRig::find(const std::string& name) const {
    for (std::size_t n = 0; n < joints.size(); ++n) {
        if (joints[n].name == name) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void FigureRig::restPosition(std::int32_t joint, float out[3]) const {
    out[0] = out[1] = out[2] = 0.0f;
    // Walks from the joint up to the root. An index outside the list, -1 among them, ends the loop
    // at once and leaves zeros. For the head of a person 1.64 high the sum on y is 0.08 + 0.2 +
    // 0.18 + 0.12 + 0.86 = 1.44.
    for (std::int32_t n = joint; n >= 0 && n < static_cast<std::int32_t>(joints.size()); n = joints[n].parent) {
        for (int axis = 0; axis < 3; ++axis) {
            out[axis] += joints[n].offset[axis];
        }
    }
}

FigureRig personRig(const DemoLook& look, float height) {
    FigureRig rig;
    rig.kind = FigureKind::kPerson;
    // The build changes widths only; a tall build is narrower, not higher, as the height comes
    // from the caller. Lengths go by h and widths by w: a stocky person of 1.64 has h 1 and w
    // 1.25, so an eye stands 0.0525 from the middle instead of 0.042. The head's depth goes by h,
    // which keeps the eyes, mouth and hair on its surface in every build.
    const float wide = look.build == FigureBuild::kStocky ? 1.25f : look.build == FigureBuild::kTall ? 0.88f : 1.0f;
    const float h = height / 1.64f;  // the standard figure's top is at 1.64
    const float w = wide * h;
    RigBuilder b(rig);
    // The joints made here number 27 and must stay within kFigureBoneSlots, or buildFigure refuses
    // the rig. The boxes below and figureSettings use the same names, so a joint has to be renamed
    // in all these places together.
    b.joint("Hips", nullptr, 0.0f, 0.86f * h, 0.0f);
    b.joint("Spine", "Hips", 0.0f, 0.12f * h, 0.0f);
    b.joint("Chest", "Spine", 0.0f, 0.18f * h, 0.0f);
    b.joint("Neck", "Chest", 0.0f, 0.2f * h, 0.0f);
    b.joint("Head", "Neck", 0.0f, 0.08f * h, 0.0f);
    b.joint("LeftEye", "Head", 0.042f * w, 0.09f * h, 0.095f * h);
    b.joint("RightEye", "Head", -0.042f * w, 0.09f * h, 0.095f * h);
    b.joint("Jaw", "Head", 0.0f, 0.02f * h, 0.07f * h);
    // Side 1 is the left, at +x, and -1 mirrors it. The arms hang straight down at rest: shoulder
    // at 1.32 h, elbow at 1.06 h, wrist at 0.82 h.
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        b.joint(left ? "LeftShoulder" : "RightShoulder", "Chest", side * 0.06f * w, 0.16f * h, 0.0f);
        b.joint(left ? "LeftArm" : "RightArm", left ? "LeftShoulder" : "RightShoulder", side * 0.12f * w, 0.0f, 0.0f);
        b.joint(left ? "LeftForeArm" : "RightForeArm", left ? "LeftArm" : "RightArm", 0.0f, -0.26f * h, 0.0f);
        b.joint(left ? "LeftHand" : "RightHand", left ? "LeftForeArm" : "RightForeArm", 0.0f, -0.24f * h, 0.0f);
    }
    // The offsets bring the ankle to 0.86 - 0.04 - 0.38 - 0.36 = 0.08 h. The foot's box is centred
    // 0.035 h below that with a half height of 0.045 h, so its sole lies at y 0; a change to one
    // of these numbers needs another to make up for it.
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        b.joint(left ? "LeftUpLeg" : "RightUpLeg", "Hips", side * 0.09f * w, -0.04f * h, 0.0f);
        b.joint(left ? "LeftLeg" : "RightLeg", left ? "LeftUpLeg" : "RightUpLeg", 0.0f, -0.38f * h, 0.0f);
        b.joint(left ? "LeftFoot" : "RightFoot", left ? "LeftLeg" : "RightLeg", 0.0f, -0.36f * h, 0.0f);
        b.joint(left ? "LeftToeBase" : "RightToeBase", left ? "LeftFoot" : "RightFoot", 0.0f, -0.06f * h, 0.12f * h);
    }
    // The points a held thing hangs at, in each palm (a rod, a caught fish).
    b.joint("L_hand_point", "LeftHand", 0.0f, -0.06f * h, 0.02f * h);
    // The hand points and the glasses' point carry no box, yet each takes a bone slot like any
    // other joint.
    b.joint("R_hand_point", "RightHand", 0.0f, -0.06f * h, 0.02f * h);
    // Where glasses sit, just before the eyes.
    b.joint("megane_point", "Head", 0.0f, 0.09f * h, 0.105f * h);

    // The body.
    b.box("Hips", 0.0f, 0.02f * h, 0.0f, 0.13f * w, 0.09f * h, 0.09f * w, kFigureTrousers);
    // Trim stands a little proud of what it surrounds, here 0.135 w against 0.13 w; at equal sizes
    // the two faces would share a plane and flicker.
    b.box("Hips", 0.0f, 0.1f * h, 0.0f, 0.135f * w, 0.022f * h, 0.095f * w, kFigureTrim);
    b.box("Spine", 0.0f, 0.09f * h, 0.0f, 0.12f * w, 0.09f * h, 0.085f * w, kFigureTunic);
    b.box("Chest", 0.0f, 0.1f * h, 0.0f, 0.15f * w, 0.11f * h, 0.1f * w, kFigureTunic);
    b.box("Chest", 0.0f, 0.2f * h, 0.02f * h, 0.07f * w, 0.02f * h, 0.085f * w, kFigureTrim);
    if (look.skirt) {
        // One stiff box on the hips from 0.49 h to 0.89 h, ending just above the knee at 0.44 h.
        // It does not follow the thighs, and it shares the trousers' colour slot.
        b.box("Hips", 0.0f, -0.17f * h, 0.0f, 0.17f * w, 0.2f * h, 0.13f * w, kFigureTrousers);
    }
    b.box("Neck", 0.0f, 0.04f * h, 0.0f, 0.04f * w, 0.05f * h, 0.04f * w, kFigureSkin);
    // The head: its face, the eyes' whites and irises (on the eye joints),
    // the mouth (on the jaw) and the hair.
    b.box("Head", 0.0f, 0.09f * h, 0.0f, 0.095f * w, 0.1f * h, 0.1f * h, kFigureSkin);
    for (const char* eye : {"LeftEye", "RightEye"}) {
        // The face's front is at z 0.1 h. The white reaches 0.095 + 0.008 = 0.103 h and the iris
        // 0.095 + 0.006 + 0.006 = 0.107 h, so each shows before the one behind it.
        b.box(eye, 0.0f, 0.0f, 0.0f, 0.026f * w, 0.018f * h, 0.008f * h, kFigureEyeWhite);
        b.box(eye, 0.0f, 0.0f, 0.006f * h, 0.013f * w, 0.016f * h, 0.006f * h, kFigureEyes);
    }
    // The mouth's front comes to 0.07 + 0.028 + 0.005 = 0.103 h, again just before the face.
    b.box("Jaw", 0.0f, 0.0f, 0.028f * h, 0.03f * w, 0.008f * h, 0.005f * h, kFigureMouth);
    if (look.cut != HairCut::kBald) {
        // Crown, back and fringe belong to every cut but the bald one; the long cut and the
        // ponytail each add a box hanging behind the head.
        b.box("Head", 0.0f, 0.19f * h, -0.01f * h, 0.105f * w, 0.035f * h, 0.112f * h, kFigureHair);
        b.box("Head", 0.0f, 0.12f * h, -0.09f * h, 0.105f * w, 0.09f * h, 0.025f * h, kFigureHair);
        b.box("Head", 0.0f, 0.155f * h, 0.095f * h, 0.1f * w, 0.025f * h, 0.012f * h, kFigureHair);
    }
    if (look.cut == HairCut::kLong) {
        b.box("Head", 0.0f, 0.0f, -0.1f * h, 0.11f * w, 0.16f * h, 0.03f * h, kFigureHair);
    } else if (look.cut == HairCut::kPonytail) {
        b.box("Head", 0.0f, 0.0f, -0.13f * h, 0.03f * w, 0.14f * h, 0.03f * h, kFigureHair);
    }
    // Arms: sleeves, forearms, hands.
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        // The sleeve's inner side is at 0.18 w - 0.045 w = 0.135 w, inside the chest's 0.15 w, so
        // no gap shows at the shoulder.
        b.limb((s + "Arm").c_str(), (s + "ForeArm").c_str(), 0.045f * w, 0.045f * w, kFigureTunic);
        b.limb((s + "ForeArm").c_str(), (s + "Hand").c_str(), 0.037f * w, 0.037f * w, kFigureSkin);
        b.box((s + "ForeArm").c_str(), 0.0f, -0.02f * h, 0.0f, 0.041f * w, 0.025f * h, 0.041f * w, kFigureTrim);
        b.box((s + "Hand").c_str(), 0.0f, -0.05f * h, 0.0f, 0.032f * w, 0.05f * h, 0.03f * w, kFigureSkin);
    }
    // Legs: thighs, shins, boots, feet.
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        b.limb((s + "UpLeg").c_str(), (s + "Leg").c_str(), 0.06f * w, 0.065f * w, kFigureTrousers);
        b.limb((s + "Leg").c_str(), (s + "Foot").c_str(), 0.05f * w, 0.055f * w, kFigureTrousers);
        // The boot's shaft is bound to the shin, from the ankle at 0.08 h up to 0.26 h, and is
        // wider than the shin's box so as to cover it. The foot's box turns apart from it at the
        // ankle.
        b.box((s + "Leg").c_str(), 0.0f, -0.27f * h, 0.0f, 0.056f * w, 0.09f * h, 0.06f * w, kFigureBoots);
        b.box((s + "Foot").c_str(), 0.0f, -0.035f * h, 0.045f * h, 0.052f * w, 0.045f * h, 0.1f * h, kFigureBoots);
    }
    // These heights are written out, not taken from the joints, so a change of proportions above
    // has to be carried over here.
    rig.height = 1.64f * h;
    rig.centre = 0.9f * h;
    rig.neck = 1.38f * h;
    rig.head = 1.52f * h;
    rig.emotion = 1.78f * h;
    return rig;
}

FigureRig beastRig(float height) {
    FigureRig rig;
    rig.kind = FigureKind::kBeast;
    const float s = height / 1.0f;
    RigBuilder b(rig);
    // The spine runs forward instead of up: hips at z -0.28 s, chest at 0.22 s, head at 0.44 s.
    // The forelegs hang from the chest under the arms' names and the hind legs from the hips under
    // the legs' names.
    b.joint("Hips", nullptr, 0.0f, 0.56f * s, -0.28f * s);
    b.joint("Spine", "Hips", 0.0f, 0.02f * s, 0.26f * s);
    b.joint("Chest", "Spine", 0.0f, 0.02f * s, 0.24f * s);
    b.joint("Neck", "Chest", 0.0f, 0.1f * s, 0.14f * s);
    b.joint("Head", "Neck", 0.0f, 0.1f * s, 0.08f * s);
    b.joint("LeftEye", "Head", 0.055f * s, 0.06f * s, 0.1f * s);
    b.joint("RightEye", "Head", -0.055f * s, 0.06f * s, 0.1f * s);
    b.joint("Jaw", "Head", 0.0f, -0.03f * s, 0.1f * s);
    b.joint("Tail", "Hips", 0.0f, 0.04f * s, -0.12f * s);
    b.joint("Tail1", "Tail", 0.0f, 0.06f * s, -0.2f * s);
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        b.joint(left ? "LeftArm" : "RightArm", "Chest", side * 0.12f * s, -0.08f * s, 0.0f);
        b.joint(left ? "LeftForeArm" : "RightForeArm", left ? "LeftArm" : "RightArm", 0.0f, -0.24f * s, 0.0f);
        b.joint(left ? "LeftHand" : "RightHand", left ? "LeftForeArm" : "RightForeArm", 0.0f, -0.22f * s, 0.02f * s);
        b.joint(left ? "LeftUpLeg" : "RightUpLeg", "Hips", side * 0.12f * s, -0.06f * s, 0.0f);
        b.joint(left ? "LeftLeg" : "RightLeg", left ? "LeftUpLeg" : "RightUpLeg", 0.0f, -0.24f * s, -0.02f * s);
        b.joint(left ? "LeftFoot" : "RightFoot", left ? "LeftLeg" : "RightLeg", 0.0f, -0.22f * s, 0.02f * s);
    }
    b.box("Hips", 0.0f, 0.03f * s, 0.12f * s, 0.14f * s, 0.12f * s, 0.16f * s, kFigureTunic);
    b.box("Spine", 0.0f, 0.02f * s, 0.12f * s, 0.15f * s, 0.13f * s, 0.14f * s, kFigureTunic);
    b.box("Chest", 0.0f, 0.02f * s, 0.06f * s, 0.16f * s, 0.15f * s, 0.12f * s, kFigureTrousers);
    b.box("Neck", 0.0f, 0.05f * s, 0.04f * s, 0.08f * s, 0.09f * s, 0.08f * s, kFigureTunic);
    b.box("Head", 0.0f, 0.04f * s, 0.04f * s, 0.1f * s, 0.09f * s, 0.1f * s, kFigureTunic);
    b.box("Jaw", 0.0f, 0.01f * s, 0.06f * s, 0.06f * s, 0.035f * s, 0.09f * s, kFigureTrousers);
    b.box("Jaw", 0.0f, 0.05f * s, 0.14f * s, 0.03f * s, 0.02f * s, 0.02f * s, kFigureDark);
    for (const char* ear : {"LeftEye", "RightEye"}) {
        b.box(ear, 0.0f, 0.0f, 0.0f, 0.025f * s, 0.02f * s, 0.008f * s, kFigureEyeWhite);
        b.box(ear, 0.0f, 0.0f, 0.006f * s, 0.013f * s, 0.015f * s, 0.006f * s, kFigureEyes);
        // The ear, above and behind the eye, is bound to the eye's joint and so turns with it.
        b.box(ear, 0.0f, 0.09f * s, -0.06f * s, 0.025f * s, 0.05f * s, 0.02f * s, kFigureTrousers);
    }
    // The tail slopes, so its box covers the whole rise of 0.06 s and run of 0.2 s between the two
    // joints.
    b.limb("Tail", "Tail1", 0.035f * s, 0.035f * s, kFigureTrousers);
    b.box("Tail1", 0.0f, 0.02f * s, -0.08f * s, 0.04f * s, 0.04f * s, 0.1f * s, kFigureHair);
    for (const char* side : {"Left", "Right"}) {
        const std::string n = side;
        b.limb((n + "Arm").c_str(), (n + "ForeArm").c_str(), 0.05f * s, 0.055f * s, kFigureTunic);
        b.limb((n + "ForeArm").c_str(), (n + "Hand").c_str(), 0.04f * s, 0.045f * s, kFigureTrousers);
        b.box((n + "Hand").c_str(), 0.0f, -0.01f * s, 0.03f * s, 0.05f * s, 0.025f * s, 0.07f * s, kFigureDark);
        b.limb((n + "UpLeg").c_str(), (n + "Leg").c_str(), 0.055f * s, 0.07f * s, kFigureTunic);
        b.limb((n + "Leg").c_str(), (n + "Foot").c_str(), 0.04f * s, 0.045f * s, kFigureTrousers);
        b.box((n + "Foot").c_str(), 0.0f, -0.01f * s, 0.03f * s, 0.05f * s, 0.025f * s, 0.07f * s, kFigureDark);
    }
    rig.height = 0.98f * s;
    rig.centre = 0.55f * s;
    rig.neck = 0.74f * s;
    rig.head = 0.84f * s;
    rig.emotion = 1.1f * s;
    return rig;
}

FigureRig flyerRig(float height) {
    FigureRig rig;
    rig.kind = FigureKind::kFlyer;
    const float s = height / 1.4f;
    RigBuilder b(rig);
    // The flyer hangs in the air: its lowest boxes, the feet, end at 0.71 s above y 0.
    b.joint("Hips", nullptr, 0.0f, 1.0f * s, 0.0f);
    b.joint("Chest", "Hips", 0.0f, 0.16f * s, 0.0f);
    b.joint("Neck", "Chest", 0.0f, 0.12f * s, 0.02f * s);
    b.joint("Head", "Neck", 0.0f, 0.04f * s, 0.02f * s);
    b.joint("LeftEye", "Head", 0.045f * s, 0.07f * s, 0.09f * s);
    b.joint("RightEye", "Head", -0.045f * s, 0.07f * s, 0.09f * s);
    b.joint("Jaw", "Head", 0.0f, 0.01f * s, 0.09f * s);
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        // The wings are arms held straight out, with joints at 0.1 s, 0.42 s and 0.72 s from the
        // middle. The y offsets of 0 beyond the first joint put them at one height, which is what
        // sends limb into its case for level ends.
        b.joint(left ? "LeftArm" : "RightArm", "Chest", side * 0.1f * s, 0.06f * s, 0.0f);
        b.joint(left ? "LeftForeArm" : "RightForeArm", left ? "LeftArm" : "RightArm", side * 0.32f * s, 0.0f, 0.0f);
        b.joint(left ? "LeftHand" : "RightHand", left ? "LeftForeArm" : "RightForeArm", side * 0.3f * s, 0.0f, 0.0f);
        b.joint(left ? "LeftUpLeg" : "RightUpLeg", "Hips", side * 0.06f * s, -0.08f * s, 0.0f);
        b.joint(left ? "LeftFoot" : "RightFoot", left ? "LeftUpLeg" : "RightUpLeg", 0.0f, -0.16f * s, 0.02f * s);
    }
    b.box("Hips", 0.0f, 0.02f * s, 0.0f, 0.1f * s, 0.1f * s, 0.09f * s, kFigureTunic);
    b.box("Chest", 0.0f, 0.05f * s, 0.0f, 0.12f * s, 0.1f * s, 0.1f * s, kFigureTrousers);
    b.box("Head", 0.0f, 0.07f * s, 0.01f * s, 0.09f * s, 0.08f * s, 0.085f * s, kFigureTunic);
    b.box("Jaw", 0.0f, -0.01f * s, 0.015f * s, 0.025f * s, 0.02f * s, 0.03f * s, kFigureTrim);
    for (const char* eye : {"LeftEye", "RightEye"}) {
        b.box(eye, 0.0f, 0.0f, 0.0f, 0.025f * s, 0.022f * s, 0.008f * s, kFigureEyeWhite);
        b.box(eye, 0.0f, 0.0f, 0.006f * s, 0.012f * s, 0.016f * s, 0.006f * s, kFigureEyes);
        b.box(eye, 0.0f, 0.1f * s, -0.05f * s, 0.02f * s, 0.06f * s, 0.02f * s, kFigureTunic);
    }
    for (const char* side : {"Left", "Right"}) {
        const std::string n = side;
        // The wing: a bone along each half and its membrane behind it.
        b.limb((n + "Arm").c_str(), (n + "ForeArm").c_str(), 0.03f * s, 0.025f * s, kFigureTunic);
        b.limb((n + "ForeArm").c_str(), (n + "Hand").c_str(), 0.025f * s, 0.02f * s, kFigureTunic);
        const std::int32_t arm = rig.find(n + "Arm");
        const std::int32_t fore = rig.find(n + "ForeArm");
        const std::int32_t hand = rig.find(n + "Hand");
        float a[3];
        float f[3];
        float t[3];
        rig.restPosition(arm, a);
        rig.restPosition(fore, f);
        rig.restPosition(hand, t);
        // The membranes span two joints, so they are written in model space without the builder.
        // On the right the outer joint has the smaller x, hence min and max. The left inner one
        // fills x 0.1 s to 0.42 s and y 1.0 s to 1.2 s; each is bound to the same joint as the
        // bone above it and folds with it.
        rig.boxes.push_back({arm, {std::min(a[0], f[0]), a[1] - 0.22f * s, -0.012f * s},
                             {std::max(a[0], f[0]), a[1] - 0.02f * s, 0.012f * s}, kFigureTrousers});
        rig.boxes.push_back({fore, {std::min(f[0], t[0]), f[1] - 0.16f * s, -0.01f * s},
                             {std::max(f[0], t[0]), f[1] - 0.02f * s, 0.01f * s}, kFigureTrousers});
        b.box((n + "Foot").c_str(), 0.0f, -0.02f * s, 0.02f * s, 0.03f * s, 0.03f * s, 0.05f * s, kFigureDark);
    }
    rig.height = 1.4f * s;
    rig.centre = 1.1f * s;
    rig.neck = 1.3f * s;
    rig.head = 1.36f * s;
    rig.emotion = 1.6f * s;
    return rig;
}

FigureRig fishRig(float length) {
    FigureRig rig;
    rig.kind = FigureKind::kFish;
    // The standard fish is 0.6 long in round figures: its boxes run from z -0.28 s to 0.28 s.
    const float s = length / 0.6f;
    RigBuilder b(rig);
    // Nose towards +z: the body about the root, the head and its mouth,
    // the tail in two parts behind.
    b.joint("Hips", nullptr, 0.0f, 0.1f * s, 0.0f);
    b.joint("Spine", "Hips", 0.0f, 0.0f, 0.1f * s);
    b.joint("Head", "Spine", 0.0f, 0.0f, 0.08f * s);
    b.joint("LeftEye", "Head", 0.035f * s, 0.02f * s, 0.04f * s);
    b.joint("RightEye", "Head", -0.035f * s, 0.02f * s, 0.04f * s);
    b.joint("Jaw", "Head", 0.0f, -0.015f * s, 0.07f * s);
    b.joint("Tail", "Hips", 0.0f, 0.0f, -0.1f * s);
    b.joint("Tail1", "Tail", 0.0f, 0.0f, -0.1f * s);
    b.box("Hips", 0.0f, 0.0f, 0.0f, 0.045f * s, 0.07f * s, 0.1f * s, kFigureTunic);
    b.box("Hips", 0.0f, 0.09f * s, -0.02f * s, 0.008f * s, 0.03f * s, 0.06f * s, kFigureTrim);
    b.box("Hips", 0.0f, -0.03f * s, 0.0f, 0.04f * s, 0.035f * s, 0.09f * s, kFigureTrousers);
    b.box("Spine", 0.0f, 0.0f, 0.02f * s, 0.04f * s, 0.06f * s, 0.05f * s, kFigureTunic);
    b.box("Head", 0.0f, 0.0f, 0.03f * s, 0.035f * s, 0.045f * s, 0.05f * s, kFigureTunic);
    b.box("Jaw", 0.0f, 0.0f, 0.01f * s, 0.02f * s, 0.012f * s, 0.02f * s, kFigureMouth);
    for (const char* eye : {"LeftEye", "RightEye"}) {
        // The eyes look sideways, so here the iris shows by being wider on x, 0.007 s against the
        // white's 0.006 s.
        b.box(eye, 0.0f, 0.0f, 0.0f, 0.006f * s, 0.012f * s, 0.012f * s, kFigureEyeWhite);
        b.box(eye, 0.0f, 0.0f, 0.004f * s, 0.007f * s, 0.006f * s, 0.006f * s, kFigureEyes);
    }
    b.box("Tail", 0.0f, 0.0f, -0.05f * s, 0.03f * s, 0.045f * s, 0.05f * s, kFigureTunic);
    b.box("Tail1", 0.0f, 0.0f, -0.04f * s, 0.006f * s, 0.08f * s, 0.04f * s, kFigureTrim);
    // The line is tied at the mouth's tip.
    float mouth[3];
    rig.restPosition(rig.find("Jaw"), mouth);
    // The jaw stands at z 0.25 s and its box ends 0.03 s further on, so the point lies on the
    // mouth's front.
    rig.locators.push_back({"NODE_ITO", {mouth[0], mouth[1], mouth[2] + 0.03f * s}});
    rig.height = 0.2f * s;
    rig.centre = 0.1f * s;
    rig.neck = 0.1f * s;
    rig.head = 0.12f * s;
    rig.emotion = 0.3f * s;
    return rig;
}

FigureRig rodRig(float length) {
    FigureRig rig;
    rig.kind = FigureKind::kProp;
    RigBuilder b(rig);
    // Held at the grip, the rod points ahead and up at 30 degrees; the line
    // leaves its tip ("NODE_ITO").
    b.joint("Grip", nullptr, 0.0f, 0.0f, 0.0f);
    b.box("Grip", 0.0f, 0.0f, 0.0f, 0.02f, 0.02f, 0.08f, kFigureTrousers);
    // The sine and cosine of 30 degrees: a rod of length 2 has its tip at y 1 and z 1.732.
    const float up = 0.5f * length;
    const float ahead = 0.866f * length;
    // The blank as small boxes stepping along it, thinner towards the tip.
    constexpr int kSteps = 28;
    for (int n = 0; n < kSteps; ++n) {
        // The middle of step n, from about 0.018 to 0.982, so the half width falls from about
        // 0.0099 to 0.0041 whatever the rod's length. Boxes cannot be turned, so the slope is a
        // stair; each box takes half a step plus its half width on y and z, which makes neighbours
        // overlap.
        const float t = (static_cast<float>(n) + 0.5f) / kSteps;
        const float half = 0.01f * (1.0f - 0.6f * t);
        b.box("Grip", 0.0f, up * t, ahead * t, half, half + 0.5f * up / kSteps, half + 0.5f * ahead / kSteps,
              kFigureTunic);
    }
    rig.locators.push_back({"NODE_ITO", {0.0f, up, ahead}});
    rig.height = length;
    // A rod has no neck or head, so both share the point half way up.
    rig.centre = 0.5f * up;
    rig.neck = rig.centre;
    rig.head = rig.centre;
    rig.emotion = up;
    return rig;
}

Picture figurePalette(const std::uint32_t (&colours)[kFigureColourCount]) {
    Picture picture(kFigurePaletteSize, kFigurePaletteSize);
    picture.fill(0xFFFFFFFFu);
    // Slot 6 goes to column 2 of row 1, at x 8 and y 4. The ten slots leave the last six cells
    // white.
    for (std::uint32_t n = 0; n < kFigureColourCount; ++n) {
        const auto x = static_cast<std::int32_t>(n % 4 * 4);
        const auto y = static_cast<std::int32_t>(n / 4 * 4);
        fillRect(picture, {x, y, x + 4, y + 4}, colours[n]);
    }
    return picture;
}

void figurePaletteCoordinates(FigureColour colour, float out[2]) {
    // Adding 2 texels gives the cell's centre: slot 6 comes to 10 / 16 = 0.625 and 6 / 16 = 0.375.
    // So far from the cell's edges, a filtered sample of the full-size picture takes in no
    // neighbouring colour.
    out[0] = (static_cast<float>(colour % 4 * 4) + 2.0f) / static_cast<float>(kFigurePaletteSize);
    out[1] = (static_cast<float>(colour / 4 * 4) + 2.0f) / static_cast<float>(kFigurePaletteSize);
}

void lookPalette(const DemoLook& look, std::uint32_t (&out)[kFigureColourCount]) {
    // Every slot has to be set, as figurePalette paints them all; a new FigureColour needs its
    // line here.
    out[kFigureSkin] = look.skin;
    out[kFigureHair] = look.hair;
    out[kFigureEyes] = look.eyes;
    out[kFigureEyeWhite] = 0xFFF8F6F0u;
    out[kFigureMouth] = 0xFF8A3030u;
    out[kFigureTunic] = look.tunic;
    out[kFigureTrousers] = look.trousers;
    out[kFigureBoots] = look.boots;
    out[kFigureTrim] = look.trim;
    out[kFigureDark] = 0xFF241C20u;
}

}  // namespace DemoTool

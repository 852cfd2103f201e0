// The skeletons and bodies of the demo's figures: a person on a skeleton
// whose joints carry the names the character code and the model settings
// look up (Hips to Head, LeftEye and RightEye, the arms, LeftUpLeg,
// LeftLeg and LeftFoot for the foot IK, and the right side alike), in three
// builds; a four-legged beast, a flying one and a fish on skeletons of their
// own; a fishing rod for a hand to hold.
// The body is a few boxes on each joint (low-poly: some 300 triangles), each
// of one colour of the figure's palette, bound rigidly to its joint.
//
// Model space: y up, the figure facing +z, its left side towards +x, its
// feet at y 0. Every joint stands unturned at its offset from its parent in
// the rest pose, so a joint's rest position is the sum of the offsets down
// to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_images.h"
#include "tools/demo/demo_looks.h"

namespace DemoTool {

enum class FigureKind : std::uint8_t { kPerson, kBeast, kFlyer, kFish, kProp };

// The palette's colours, each a cell of the figure's texture.
enum FigureColour : std::uint8_t {
    kFigureSkin,
    kFigureHair,
    kFigureEyes,
    kFigureEyeWhite,
    kFigureMouth,
    kFigureTunic,
    kFigureTrousers,
    kFigureBoots,
    kFigureTrim,
    kFigureDark,
    kFigureColourCount
};

struct FigureJoint {
    std::string name;
    std::int32_t parent;  // -1 for the root
    float offset[3];      // from the parent, in the rest pose
};

struct FigureBox {
    std::int32_t joint;  // the joint it is bound to
    float min[3];        // model space, rest pose
    float max[3];
    FigureColour colour;
};

// A named place of the model (a node of its tree under the root) that
// does not move with the joints: where a line is tied.
struct FigureLocator {
    std::string name;
    float at[3];  // model space
};
struct FigureRig {
    FigureKind kind = FigureKind::kPerson;
    std::vector<FigureJoint> joints;
    std::vector<FigureBox> boxes;
    std::vector<FigureLocator> locators;
    float height = 0.0f;  // the top of the figure above its feet
    // The locators' heights above the feet: the body's centre, the neck
    // (the look's eye origin), the head (its frame the body's) and the
    // emotion marks above it.
    float centre = 0.0f;
    float neck = 0.0f;
    float head = 0.0f;
    float emotion = 0.0f;

    // The joint's index, or -1.
    std::int32_t find(const std::string& name) const;
    // The joint's rest position in model space.
    void restPosition(std::int32_t joint, float out[3]) const;
};

// A person of the look's build standing about the given height (the top
// of the head).
FigureRig personRig(const DemoLook& look, float height);
// A four-legged beast and a flying one, of about the given height.
FigureRig beastRig(float height);
FigureRig flyerRig(float height);
// A fish of about the given length, nose ahead, the locator "NODE_ITO" at
// its mouth; and a fishing rod of the length held at its root joint, the
// locator "NODE_ITO" at its tip (a prop: no clips).
FigureRig fishRig(float length);
FigureRig rodRig(float length);

// The palette texture: kFigureColourCount cells of 4 x 4 texels in a 16 x 16
// picture, row by row; a box's faces take its cell's centre.
constexpr std::uint32_t kFigurePaletteSize = 16;
Picture figurePalette(const std::uint32_t (&colours)[kFigureColourCount]);
void figurePaletteCoordinates(FigureColour colour, float out[2]);
// The palette of a person's look (its eye white, mouth and dark colours the
// same for everyone).
void lookPalette(const DemoLook& look, std::uint32_t (&out)[kFigureColourCount]);

}  // namespace DemoTool

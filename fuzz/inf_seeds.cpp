// Writes the seed corpus of the settings reader's fuzz target (or, with
// --particles, of the simple-particle definitions' target) with tools/inf:
// a file with every element the reader knows, in plain and damaged forms.
//   zizuz_fuzz_inf_seeds DIR [--particles]
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/inf/inf_writer.h"

namespace {

// One element per line: its name, then attributes as key=value, with quotes around a value that
// holds spaces, such as mapcamera="cam A". The first line names the root. This is a raw string, so
// a remark put between the lines would become part of the parsed text. Names must be ones the
// Settings schema knows, otherwise main stops before it writes a seed.
constexpr const char* kEveryElement = R"(root Settings
BBCollision shapeType=BOX rigidType=STATIC collisionGroup=GROUND param0=1 param1=2 param2=3 offsetY=1 createNodeInfo=1
BBCollision shapeType=CAPSULE rigidType=DYNAMIC collisionGroup=CHARACTER param0=0.5 param1=1 dynamicFriction=0.5 staticFriction=0.25 scaleX=2 upAxis=2
BBClipBound shapeType=SPHERE param0=2 offsetX=1 scale=1.5 attachPoint=Body
breakObjType type=3 breakSE1=11 breakSE2=12 checkDist=2.5 checkAngle=30
receiveShadow enable=1
obj_attr is_no_cull=1
tbox_marker_param offset=0,1.5,0
attach_light node=Lamp color=0.5,0.25,1 range=4 flag=0x12
Animation animName=idle start=0 end=20 offset=5 loop=1 reverse=0 soundId=7 timescale=2
PlayAnime animName=idle randomFrameShift=3
draw_order name=Body value=5
glass_bias name=Lamp
node_param name=CAwater water=1 northDir=90 slip=1 cameraSlope=1 rideHorseNG=1 mapcamera="cam A" minimapIconOffset=1.25 offsetY=0.5 blockFAttack=1
node_param name=CKbox passPlayer=1 passHorse=1 passMonster=1 monsterLostTarget=1 collisionGroup=DISABLE
node_param name=CSbox collisionGroup=WALL_CAMERA rigidType=KINEMATIC attachPoint=CSboxMark disableHit=1
node_param name=Body shapeType=BOX rigidType=STATIC collisionGroup=GROUND
node_param name=minimap_icon billboard=1 billboardPitchLimit=30
node_param name=Hip springJoint=1 springJointCalcType=1 springJointRotType=1 springJointGravity=2 springJointWind=1 springJointStrength=0.2 springJointDamper=0.8 springJointBlend=1 springJointForceScale=1 springJointWindFreq=0 springJointAngleLimit=90 springJointAngleLimitAxis="10 20 30" springJointConstraint=Hip
node_param name=Knee controlJointAnime=1 controlHair=1 pitch_upRate=0.5 pitch_downRate=0.5 offsetY_upRate=1 offsetY_downRate=1 offsetY_leftRate=1 offsetY_rightRate=1
node_param name=Foot controlUniqueJoint=1 uniqueJointOffsetRot="0 90 0" controlJoint=1
ik_joint goalName=Foot rootName=Hip
ik_param goalName=Foot jointName=Knee angleLimitMin=-10,-10,-10 angleLimitMax=10,10,10 forceAngle=45,0,0 blend=0.5
material_anim_set name=flow applyani=idle
sound id=3 frame=12 clip=idle
sound frame=4
chr_head_type type=HEAD_JOINT_Z maxAngleUp=30 maxAngleDown=-10 maxAngleRight=-50 maxAngleLeft=50 nameOffset="0 1.5e0 0" comment=x
chr_stand_type type=STAND_TYPE_3 point1=0.5 point2=-0.5
foot_ik type=LEG name=Foot offset="0 0.1 0" forceAngle="45 0 0" attachTarget=Body parentIk=Foot
foot_ik type=DEFAULT name=Knee
)";

// The simple-particle definition file's every element and keyword.
constexpr const char* kEveryParticleElement = R"(root simple_particle
tex blend=add
particle id=getitem_main loop=1 attach=1 kill=0 y_only=1 z_bias=0.25
tex xy=0,64 wh=32,32 blend=ADD
time min=0.5 max=1.5
pos type=sphere radius=2
vec type=cone radius=0.3 dir=0,-1,0
spd p0=0.2 p1=0 interp=ease-in
force gravity=0.5 wind=1
scl p0=1,2 p1=3,4 interp=ease rand=0.5
rot p0=0 p1=360 interp=ease-out rand=15
rgb p0=1,0.5,0 p1=0,0.5,1 interp=linear
alpha val=0.8 in=0.2 out=0.8 interp=ease
particle id=getitem_sub kill=1
pos type=cylinder radius=1 top=2 bottom=-1
vec type=sphere
time min=1 max=1
particle id=lifeless loop=1
particle id=getitem_sub
tex blend=alpha xy=1e3,2 wh=-4,4
alpha in=1.5 out=-1
)";

// Binary mode keeps the bytes as the writer made them, with no line-end translation, and trunc
// drops the rest of a longer file from an earlier run. The temporary stream closes at the end of
// the statement. An ofstream creates the file but not its directory, so DIR must already exist.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

// Parses one of the two texts once and writes five files from that document: one whole and four
// that each carry one kind of damage.
int main(int argc, char** argv) {
    // The argc test comes first so that argv[2] is read only when it is there. A third argument
    // other than the switch leaves this false, and the check below then prints the usage.
    const bool particles = argc == 3 && std::string(argv[2]) == "--particles";
    if (argc != 2 && !particles) {
        std::fprintf(stderr, "usage: %s DIR [--particles]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The switch picks the source text, the schema, the extension and the cut position. These have
    // to agree: particle text checked against the Settings schema could be refused for its names.
    const InfTool::Schema schema = particles ? InfTool::Schema::Particles : InfTool::Schema::Settings;
    const char* extension = particles ? ".xml" : ".inf";
    InfTool::Document document;
    std::string error;
    // Parsing and the name check both come before the first write, so a mistake in the text ends
    // the run with 1 and leaves the files of an earlier run as they were.
    if (!InfTool::parseSource(particles ? kEveryParticleElement : kEveryElement, document, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // An empty result means that the schema knows the names in the document; otherwise it is the
    // name to report.
    const std::string unknown = InfTool::findUnknownName(schema, document);
    if (!unknown.empty()) {
        std::fprintf(stderr, "unknown name %s\n", unknown.c_str());
        return 1;
    }
    write(dir + "/every_element" + extension, InfTool::writeDocument(document));
    // Each damaged file gets a fresh Damage with a single field set, so kinds of damage do not
    // pile up from one file to the next.
    InfTool::Damage cut;
    // The position differs because the particle text is much shorter than the settings text. Check
    // both numbers when either text changes a lot.
    cut.cutAt = particles ? 400 : 700;
    write(dir + "/cut" + extension, InfTool::writeDocument(document, cut));
    InfTool::Damage bytes;
    bytes.badUtf8 = true;
    write(dir + "/bad_utf8" + extension, InfTool::writeDocument(document, bytes));
    InfTool::Damage overlong;
    overlong.overlongTexts = 200;
    write(dir + "/overlong" + extension, InfTool::writeDocument(document, overlong));
    InfTool::Damage open;
    open.unclosed = true;
    write(dir + "/unclosed" + extension, InfTool::writeDocument(document, open));
    return 0;
}

// Writes the seed corpus of the map description reader's fuzz target with
// tools/ops: a description with every element the reader knows, in plain
// and damaged forms, and a skeleton.
//   zizuz_fuzz_ops_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/ops/ops_writer.h"

namespace {

// Indentation gives the nesting: Type belongs to a MapColor, which belongs to MapSetting. Some
// names must stay in step. The look point's objname "map" is the name of the first AssetObject,
// and "EN_a" is the entry that the fuzz target puts in its box before the neighbour read, so
// renaming it here would lose that match.
constexpr const char* kEveryElement = R"(Ops version=1
  MapSetting
    DefaultCamera near=0.5 far=800.0 rot=30.0,90.0,0.0 dist=5.0 fov=45.0 offset=0.0,1.0,0.0 downLimitPitch=-1.0 alongSlope=1 lookAtShift=0.5 downLookupShiftY=0.25
    DefaultCamera_Small rot=20.0,45.0,0.0 dist=3.0 downLimitPitch=-1.5
    Shadow horizontal=40.0 vertical=2.5 upstair=3.5 resolution=1.0
    FilterDepth enable=0x1 value=0.25
    DOF enable=0x1 range=50.0 ratio=2.0
    Reflection height=1.0
    Minimap height1=3.0 height2=8.0 northDir=90.0
    Wind dir=45.0 power=2.0
    MapColor
      Type type="night"
      DefaultLight position=8.0,8.0,0.0 ambient=0.1,0.2,0.3,1.0 color=1.0,1.0,1.0,1.0 hsAmbientSky=0.5,0.5,0.5,1.0 hsAmbientGnd=0.2,0.2,0.2,1.0
      ChrLight rotation=-30.0,60.0,0.0
      Fog near=5.0 far=50.0 color=0.5,0.5,0.6,1.0 density=0.5
      Bloom threshold=0.5 intensity=1.2
      Filter color=0.0,0.0,0.0,0.1
      SSAO radius=1.0 intensity=0.5 dist=10.0
      Godray intensity=0.3
      PlayerOwnLight color=1.0,0.9,0.8,1.0 radius=5.0
      NodeFlag _night=1 _dawn=0
      Light group=2 name="inside" pos=1.0,2.0,3.0
    MapColor
      Type type="daylight"
  MapObjects
    AssetObject asset="M_field01" name="map" flag=0x10001 pos=1.0,2.0,3.0 rot=0.0,1.5,0.0 scl=1.0,1.0,1.0 clipFarDistance=100.0 skyboxFactor=0.5
    AssetObject asset="tree" name="tree_night" flag=0x1001
  Lights
    Light group=0 name="l0" pos=4.0,5.0,6.0 color=1.0,0.5,0.25,1.0 radius=3.0
    Light group=300 name="hostile"
  Cameras
    MapCamera name="cam" pos=0.0,5.0,-5.0 rot=20.0,0.0,0.0 fov=50.0
  LookPoints
    LookPoint name="LP_a" objname="map" flag=0x1 type=2 pos=1.0,0.0,3.0 markPos=0.0,1.0,0.0 radius=1.5 rotY=0.5
  Entrys
    EntryBox name="EN_a" next="m0200" entry="EN_b" placeid=5 flag=0x5 cameraDir=90.0 distance=1.0 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_event" type="eb_event" flag=0x3 pos=0.0,0.0,4.0,0.0,0.0,0.0,2.0,2.0,2.0
  GroupBox name="g0" group=1 pos=0.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
  OcclusionBox flag=0x1 pos=0.0,0.0,0.0,0.0,0.5,0.0,1.0,1.0,1.0
  SoundObject seName="river" seGroupId=4 seType="LINE" sePosition=1.0,0.0,0.0 seRange=5.0 seVolume=0.8
  EffectObject name="fx" fileName="fire" pos=0.0,1.0,0.0
)";

// Replaces an existing file. Binary mode keeps line ends as they are in the text, and the
// temporary stream closes the file at the end of the statement.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

// Returns 2 for wrong arguments and 1 when the source text does not parse, in which case no seed
// has been written yet.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    OpsTool::Element root;
    std::string error;
    // Parsed once; the plain document and the damaged ones are all written from this one tree.
    if (!OpsTool::parseSource(kEveryElement, root, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    write(dir + "/every_element.ops", OpsTool::writeDocument(root));
    write(dir + "/skeleton.ops", OpsTool::writeDocument(OpsTool::skeleton(0)));
    // The name becomes the file's stem, so "cut" is written as cut.ops in the given directory.
    struct Named {
        const char* name;
        OpsTool::Damage damage;
    };
    // The size must match the entries filled in below: the loop at the end walks the whole array,
    // and an entry left out would have a name pointer that was not set.
    Named damaged[5];
    damaged[0] = {"cut", {}};
    // Each entry sets a single damage field and leaves the rest at their defaults, so that an
    // input which fails points to one kind of damage.
    damaged[0].damage.cutAt = 700;
    damaged[1] = {"unclosed", {}};
    damaged[1].damage.unclosed = true;
    damaged[2] = {"no_version", {}};
    damaged[2].damage.noVersion = true;
    damaged[3] = {"upper_hex", {}};
    damaged[3].damage.upperHexPrefix = true;
    damaged[4] = {"lower_exponent", {}};
    damaged[4].damage.lowerExponent = true;
    for (const Named& d : damaged) {
        write(dir + "/" + d.name + ".ops", OpsTool::writeDocument(root, d.damage));
    }
    return 0;
}

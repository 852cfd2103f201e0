// The model kit's figure: a field character's model as a package, the
// asset named as given with one scene cluster. "Root" holds the joint
// "Elbow" at the feet, and under it "Body", the fixture's cube scaled to the
// figure's size (edge 2 by default) and lifted so that its bottom face is
// the feet; the locators "NODE_CENTER" (half the height up) and "NODE_HEAD"
// (nine tenths up) sit under "Root". The cube draws in the
// pass given (a character pass by default) in the instance's colour
// (the object's colour) over a white texture, its outer faces wound
// counter-clockwise and culling left to the caller, as the field's
// materials are; like a character's effect it also draws in "Shadow", so
// the figure casts into the shadow map. The kit's motion packages turn "Elbow", and the cube with
// it, about z.
#pragma once

#include <string>
#include <vector>

#include "tools/pkg/pkg_writer.h"

namespace ZizuzTools {

// The figure's box: across (x), up (y) and front to back (z).
struct ModelKitFigureSize {
    float width = 2.0f;
    float height = 2.0f;
    float depth = 2.0f;
    // A locator under "Elbow" at the middle of the body's front face, three
    // quarters up, that turns with the body (none when null): a mech's gun.
    const char* frontNode = nullptr;
};

// The package file; problems of the cluster writing are appended (none
// when the cluster was written whole). Needs the rendering, animation and
// scene classes registered.
PkgTool::Bytes writeModelKitFigurePackage(const std::string& assetName, std::vector<std::string>* problems,
                                          const char* passName = "OpaqueChr", const ModelKitFigureSize& size = {});

}  // namespace ZizuzTools

// The template fixture: a spawnable hierarchy with every kind hierarchy
// cloning gathers on its nodes, written as a cluster file by the object-graph
// writer, and damaged forms of it.
//
// "crate" (root, entity named "crate" whose instances component lists the root)
//   "body"     mesh instance with bounds and a stream binding, a dynamic body
//              of a box, a capsule, a cylinder and a sphere, lightmapped and
//              plain materials in a set of its own
//   "lid"      mesh instance attached to the body's matrix 0, a kinematic body
//              of a plane, tapered capsule and cylinder and a mesh
//   "lamp"     a light and a locator
//   "lod"      a group of three levels of one mesh instance each
//   "sparks"   an emitter instance drawing with a material
//   "debris"   an emitter instance drawing one mesh per particle
//   "sprite"   a sprite animation in a collection
//   "view"     an orthographic and a perspective camera
//   "path"     a spline, a trigger and an occluder instance
//   "skin"     a mesh instance whose set "template#Plain" is a registered asset
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/cluster/cluster_writer.h"

namespace Zizuz {
class PCluster;
class PEntity;
namespace PScene {
class PNode;
}
namespace PRendering {
class PMaterial;
class PMeshInstance;
}  // namespace PRendering
namespace PPhysics {
class PPhysicsRigidBody;
}
}  // namespace Zizuz

namespace ZizuzTools {

enum class TemplateFixtureDamage {
    kNone,
    // A body shape claims a kind outside the eight.
    kShapeOfNoKind,
    // The mesh-drawing emitter's mesh has two segments.
    kTwoSegmentEmitterMesh,
    // The sprite collection is full at capacity 0.
    kEmptySpriteCollection,
};
constexpr TemplateFixtureDamage kLastTemplateFixtureForm = TemplateFixtureDamage::kEmptySpriteCollection;

struct TemplateFixture {
    Zizuz::PEntity* m_entity = nullptr;
    Zizuz::PScene::PNode* m_root = nullptr;
    Zizuz::PRendering::PMeshInstance* m_body = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_dynamicBody = nullptr;
    Zizuz::PPhysics::PPhysicsRigidBody* m_kinematicBody = nullptr;
    Zizuz::PRendering::PMaterial* m_lightmapped = nullptr;
    Zizuz::PRendering::PMaterial* m_plain = nullptr;
    bool m_complete = false;
};

// The template's name and the registered set's id.
constexpr const char* kTemplateName = "crate";
constexpr const char* kTemplateMaterialSetId = "template#Plain";

// Builds the fixture in the cluster; the modules of the kinds must have started.
TemplateFixture buildTemplateFixture(Zizuz::PCluster& cluster, TemplateFixtureDamage damage = TemplateFixtureDamage::kNone);
// The fixture as a cluster file; problems of the writer go to the vector.
std::vector<std::uint8_t> writeTemplateFixture(ByteOrder order, TemplateFixtureDamage damage,
                                               std::vector<std::string>* problems = nullptr);

}  // namespace ZizuzTools

// The demo's figures as the game reads them (tools/demo/demo_figure_rig.h
// for their skeletons and bodies): a model package holding one scene
// cluster, a motion package of every clip of tools/demo/demo_figure_clips.h
// and a settings file beside the model.
//
// The scene cluster: "Root" holding "Body", the skinned body on the rig's
// joints (one segment, a bone for each joint, over the figure material and
// the palette of the figure's colours), the locators the character code
// finds, "NODE_CENTER", "NODE_NECK" and "NODE_EMOTION" at their heights and
// "NODE_HEAD" under the scene node "Head" (the head bone's name, which the
// look finds in the model), each locator a node of its own that shows an
// instance of an empty mesh, so that building the model's node tree, which
// drops bare leaves of a skinned model, keeps it.
// The settings: the head turns as a joint whose z axis points ahead
// ("HEAD_JOINT_Z"); a person's legs have IK chains from "LeftUpLeg" to
// "LeftFoot" and from "RightUpLeg" to "RightFoot" that the foot IK puts on
// the ground ("LEG").
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_figure_rig.h"
#include "tools/demo/demo_images.h"

namespace DemoTool {

// The model's scene cluster; empty with the problems when it cannot be made.
Bytes figureModelCluster(const FigureRig& rig, const std::uint32_t (&palette)[kFigureColourCount],
                         std::vector<std::string>* problems);
// The model package of the asset: its cluster under "data/chr/D3D11/" and
// the asset index.
Bytes figureModelPackage(const std::string& asset, const FigureRig& rig,
                         const std::uint32_t (&palette)[kFigureColourCount], std::vector<std::string>* problems);
// The motion package: every clip as the asset "<prefix>_CLIP_<clip>", the
// prefix the package name up to its last '_' ("CHR000_MOT" gives
// "CHR000_CLIP_WAIT").
Bytes figureMotionPackage(const std::string& packageName, const FigureRig& rig, std::vector<std::string>* problems);
// The settings file's text.
std::string figureSettings(const FigureRig& rig);
// Where the game looks for the model's settings: beside its cluster, the
// back end's folder left out.
std::string figureSettingsPath(const std::string& asset);

// Triangles of the figure's body.
std::uint32_t figureTriangleCount(const FigureRig& rig);

}  // namespace DemoTool

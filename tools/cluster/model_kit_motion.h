// The model kit's motion packages: an asset package whose assets are named
// "%s_CLIP_%s" after the package name up to its last "_" and a clip, each
// with a scene cluster of its own holding that one clip of the kit's elbow
// (a character's clips are bound from packages like these).
#pragma once

#include <string>
#include <vector>

#include "tools/pkg/pkg_writer.h"

namespace ZizuzTools {

struct MotionClip {
    std::string m_name;
    // The elbow's turn about z the clip holds.
    float m_radians = 0.0f;
    float m_seconds = 1.0f;
};

// The package file; problems of the cluster writing are appended (none
// when every cluster was written). Needs the animation classes registered.
PkgTool::Bytes writeModelKitMotionPackage(const std::string& packageName, const std::vector<MotionClip>& clips,
                                          std::vector<std::string>* problems);

}  // namespace ZizuzTools

/*
 * Builds one scene cluster for each motion clip, serializes it as a stored little-endian entry and
 * finishes the package with an index entry that maps asset names to those files. A clip that
 * cannot be built gets neither an entry nor an asset, so the index names no absent file.
 */
#include "tools/cluster/model_kit_motion.h"

#include "engine/core/cluster.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {

PkgTool::Bytes writeModelKitMotionPackage(const std::string& packageName, const std::vector<MotionClip>& clips,
                                          std::vector<std::string>* problems) {
    // A package "KIT_A_02" gives the prefix "KIT_A"; a name without "_" is used whole.
    const std::size_t cut = packageName.rfind('_');
    const std::string prefix = cut == std::string::npos ? packageName : packageName.substr(0, cut);
    std::vector<PkgTool::Entry> entries;
    std::vector<PkgTool::IndexAsset> assets;
    for (const MotionClip& clip : clips) {
        Zizuz::PCluster cluster;
        if (!buildModelKitElbowClip(cluster, clip.m_name.c_str(), clip.m_radians, clip.m_seconds)) {
            if (problems != nullptr) {
                problems->push_back("the clip " + clip.m_name + " cannot be made");
            }
            continue;
        }
        // Cluster paths are shared between packages by name: each its own.
        const std::string file = packageName + "_" + clip.m_name + ".scene.clu";
        entries.push_back({file, writeObjectGraph(cluster, ByteOrder::kLittle, problems), PkgTool::Method::Stored});
        assets.push_back({prefix + "_CLIP_" + clip.m_name, {{"data/chr/D3D11/" + file, "p_scene"}}});
    }
    // Added after the loop because it needs the complete asset list.
    entries.push_back(PkgTool::assetIndexEntry(assets));
    return PkgTool::writePackage(entries);
}

}  // namespace ZizuzTools

// The demo's packages: texture clusters of the system images, the shader
// effects, the shared mesh instance, each package with its asset index.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/cluster/cluster_writer.h"
#include "tools/cluster/effect_fixture.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/pkg/pkg_writer.h"

namespace DemoTool {

// Starts the object model's, the rendering and the geometry classes the
// clusters are built from; once per process.
void startDemoAssetWriting();

// A cluster of one RGBA8 PTexture2D of the picture; empty on failure. The
// layout, when asked for, says where each part of the file lies.
Bytes textureCluster(const Picture& picture, ZizuzTools::ClusterLayout* layout = nullptr);
// The same texture compressed to DXT1 (8 bytes a 4 x 4 block, alpha
// dropped): meant for pictures of flat cells, whose blocks hold one or two
// colours and keep them exactly (to 16 bits). Width and height are
// multiples of 4; empty otherwise.
Bytes dxt1TextureCluster(const Picture& picture);
// A cluster of the effect with its variants for the named shader effect:
// "VIDEO_SHADER" also has the technique "VideoScreen" with the parameters
// the video renderer binds; "GENERIC_SHADER" is the generic shader's own
// effect with its programs.
Bytes effectCluster(const std::string& effect);
// The video renderer's technique as the demo's "VIDEO_SHADER" has it.
const ZizuzTools::EffectFixtureTechnique& videoScreenTechnique();

// One package under construction: entries and the index naming them.
class DemoPackage {
public:
    // The cluster under the asset's name, of the index's type ("p_texture").
    void add(const std::string& asset, const std::string& fileName, const char* type, Bytes bytes,
             PkgTool::Method method);
    // The archive with its index as the last entry.
    Bytes write() const;
    std::size_t count() const { return m_assets.size(); }

private:
    std::vector<PkgTool::Entry> m_entries;
    std::vector<PkgTool::IndexAsset> m_assets;
};

enum class TextureFormat { Rgba8, Dxt1 };

// Each picture as a package of its own below the asset folder, named after
// it, holding its texture; false, with the picture named, when a texture
// cannot be made.
bool addPicturePackages(std::vector<DemoFile>& files, std::span<const std::pair<const char*, Picture>> pictures,
                        TextureFormat format, std::string* problem);

// A scene model as a package of its own below the asset folder, named after
// the asset, its cluster file the asset's name in lower case; false, with
// the asset named, when the cluster is empty (its writing failed).
bool addScenePackage(std::vector<DemoFile>& files, const std::string& asset, const Bytes& cluster,
                     std::string* problem);

}  // namespace DemoTool

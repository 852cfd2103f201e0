// Writes the seed corpus of the shader-intake fuzz target: the stage byte
// (with the top bit, which has the target repair a container's checksum)
// and then each compiled twin of the test shaders, and each SPIR-V module
// given (its stage from the "_vs", "_ps" or "_cs" end of its name).
//   zizuz_fuzz_shader_intake_seeds DIR [MODULE.spv...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d11/vulkan/shader_intake.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using Platform::D3D11::ShaderStage;

ShaderStage stageOfName(const std::string& name) {
    if (name.find("_ps") != std::string::npos) {
        return ShaderStage::Pixel;
    }
    if (name.find("_cs") != std::string::npos) {
        return ShaderStage::Compute;
    }
    return ShaderStage::Vertex;
}

bool writeSeed(const std::string& path, ShaderStage stage, const std::vector<std::uint8_t>& code) {
    std::ofstream out(path, std::ios::binary);
    const char first = static_cast<char>(0x80 | static_cast<unsigned>(stage));
    out.write(&first, 1);
    out.write(reinterpret_cast<const char*>(code.data()), static_cast<std::streamsize>(code.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [MODULE.spv...]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool written = true;
    for (const ZizuzTools::Dxbc::TestShaderTwin& twin : ZizuzTools::Dxbc::testShaderTwins()) {
        written &= writeSeed(dir + "/twin_" + twin.m_name, stageOfName(twin.m_name), twin.m_write());
    }
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        written &= !code.empty() && writeSeed(dir + "/spv_" + name, stageOfName(name), code);
    }
    if (!written) {
        std::fprintf(stderr, "%s: could not write the seeds into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}

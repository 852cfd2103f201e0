// Writes the seed corpus of the model controller's fuzz target: the model
// kit in its forms (with the leg, unskinned, without animation or levels of
// detail) as cluster files in both byte orders.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/object_graph_writer.h"

// Returns 2 for wrong arguments and 1 when the modules do not start or a form fails, otherwise 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argc > 0 ? argv[0] : "seeds");
        return 2;
    }
    if (!startModelControllerAlone()) {
        std::fprintf(stderr, "the modules did not start\n");
        return 1;
    }
    struct Form {
        const char* m_name;
        ZizuzTools::ModelKitOptions m_options;
    };
    // Four forms in two byte orders make eight file names, such as kit_leg_big.cluster. The form's
    // name is the file's stem, so it must stay unique.
    const Form forms[] = {
        {"kit", {.m_skinned = true, .m_animation = true, .m_lod = true, .m_leg = false}},
        {"kit_leg", {.m_skinned = true, .m_animation = true, .m_lod = true, .m_leg = true}},
        {"kit_unskinned", {.m_skinned = false, .m_animation = true, .m_lod = false, .m_leg = false}},
        {"kit_still", {.m_skinned = true, .m_animation = false, .m_lod = false, .m_leg = true}},
    };
    int failures = 0;
    for (const Form& form : forms) {
        for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
            // Cluster and kit are made anew for each byte order, so nothing from the little-endian
            // pass reaches the big-endian one.
            Zizuz::PCluster cluster;
            ZizuzTools::ModelKit kit;
            std::vector<std::string> problems;
            std::vector<std::uint8_t> bytes;
            // When the build fails, bytes stays empty, which the test below counts as a failure.
            if (ZizuzTools::buildModelKit(cluster, kit, form.m_options)) {
                bytes = ZizuzTools::writeObjectGraph(cluster, order, &problems);
            }
            if (bytes.empty() || !problems.empty()) {
                // An empty problem list here means that there are no bytes and no reason was
                // given, hence the fixed text; otherwise the first problem is printed.
                std::fprintf(stderr, "%s: %s\n", form.m_name, problems.empty() ? "not built" : problems.front().c_str());
                // Counted rather than returned, so that one run reports all the forms that fail.
                ++failures;
            }
            const std::string path = std::string(argv[1]) + "/" + form.m_name +
                                     (order == ZizuzTools::ByteOrder::kLittle ? "_little" : "_big") + ".cluster";
            if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
            cluster.releaseContents();
        }
    }
    return failures == 0 ? 0 : 1;
}

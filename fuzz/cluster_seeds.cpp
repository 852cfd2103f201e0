// Writes the seed corpus of the cluster reader's fuzz target: writer-made
// clusters of the test classes in both byte orders, covering every section.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/cluster/sample_clusters.h"

namespace {

using ZizuzTools::ByteOrder;
using ZizuzTools::ClusterWriter;

void save(const std::string& directory, const std::string& name, const ClusterWriter& writer) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        std::string path = directory + "/" + name + (order == ByteOrder::kLittle ? "_little" : "_big") + ".cluster";
        std::vector<std::uint8_t> bytes = writer.write(order);
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];
    save(directory, "sample", ZizuzTest::makeSampleCluster());
    save(directory, "pointers", ZizuzTest::makeLargeCluster(4));
    save(directory, "pointers300", ZizuzTest::makeLargeCluster(300));
    save(directory, "stored_class", ZizuzTest::makeStoredClassCluster(false));
    save(directory, "stored_class_objects", ZizuzTest::makeStoredClassCluster(true));
    for (std::uint32_t size : {80u, 100u}) {
        ClusterWriter writer = ZizuzTest::makeLargeCluster(3);
        ZizuzTest::setStoredHeaderSize(writer, size);
        save(directory, "header" + std::to_string(size), writer);
    }
    ClusterWriter gpu = ZizuzTest::makeLargeCluster(2);
    gpu.m_indexData.assign(12, 1);
    gpu.m_vertexData.assign(32, 2);
    gpu.m_textureImages = {std::vector<std::uint8_t>(64, 3)};
    save(directory, "gpu", gpu);
    save(directory, "exporting", ZizuzTest::makeExportingCluster());
    save(directory, "importing", ZizuzTest::makeImportingCluster());
    return 0;
}

// Writes the seed corpus of the cluster reader's fuzz target: writer-made
// clusters of the test classes in both byte orders.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/cluster/sample_clusters.h"

namespace {

void save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];
    using ZizuzTools::ByteOrder;
    save(directory + "/sample_little.cluster", ZizuzTest::makeSampleCluster().write(ByteOrder::kLittle));
    save(directory + "/sample_big.cluster", ZizuzTest::makeSampleCluster().write(ByteOrder::kBig));
    save(directory + "/pointers_little.cluster", ZizuzTest::makeLargeCluster(4).write(ByteOrder::kLittle));
    save(directory + "/pointers_big.cluster", ZizuzTest::makeLargeCluster(300).write(ByteOrder::kBig));
    return 0;
}

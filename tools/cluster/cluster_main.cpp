// The cluster command: "cluster dump FILE" prints a cluster file.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/object_model.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/asset_reference_import.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"
#include "engine/serialization/utility_serialization.h"
#include "tools/cluster/cluster_dump.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "dump") != 0) {
        std::fprintf(stderr, "usage: %s dump FILE\n", argc > 0 ? argv[0] : "cluster");
        return 2;
    }
    Zizuz::PSerialization::PStreamReaderFile file(argv[2]);
    if (!file.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (std::uint64_t count = file.read(buffer, sizeof(buffer)); count != 0; count = file.read(buffer, sizeof(buffer))) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    file.close();
    Zizuz::initializeObjectModelClasses();
    Zizuz::PClassDescriptor* assetClasses[] = {
        Zizuz::PAssetReference::getStaticClassDescriptor(),
        Zizuz::PAssetReferenceImport::getStaticClassDescriptor(),
    };
    Zizuz::initializeClasses(assetClasses);
    Zizuz::PAssetReference::initializeRegistryLock();
    Zizuz::finishTypeSystem();
    Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
    int result = ZizuzTools::dumpCluster(bytes, stdout);
    Zizuz::PSerialization::PUtilitySerialization::getInstance().terminate();
    Zizuz::PAssetReference::terminateRegistryLock();
    return result == 0 ? 0 : 1;
}

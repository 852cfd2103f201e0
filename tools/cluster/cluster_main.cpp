// The cluster command: "cluster dump FILE" prints a cluster file. The engine
// starts through the program's start-up table first, so that every class the
// game knows is read and shown by its members.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/serialization/file_stream.h"
#include "startup/engine_modules.h"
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
    Korvane::linkEngineModules();
    Korvane::installEngineStartupSteps();
    Zizuz::PResult started = Zizuz::initializeEngineUtilities();
    if (started != Zizuz::ZE_RESULT_NO_ERROR) {
        std::fprintf(stderr, "engine start-up failed with %d\n", static_cast<int>(started));
        return 2;
    }
    {
        // A windowless device, so that the cluster's GPU data is made as in a run.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false, nullptr);
    }
    int result = ZizuzTools::dumpCluster(bytes, stdout);
    Zizuz::terminateEngineUtilities();
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
    }
    Zizuz::terminateDeviceContextLock();
    return result == 0 ? 0 : 1;
}

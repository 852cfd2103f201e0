// demo DIR: writes the demo data folder below the game root DIR.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_data.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: demo DIR\n  writes DIR/data: the files the game reads at start-up\n");
        return argc == 2 ? 0 : 2;
    }
    DemoTool::startDemoAssetWriting();
    std::string problem;
    if (!DemoTool::writeDemoData(argv[1], &problem)) {
        std::fprintf(stderr, "demo: %s\n", problem.c_str());
        return 1;
    }
    std::printf("demo: wrote %s/data\n", argv[1]);
    return 0;
}

// Writes the seed corpus of the plant placement reader's fuzz target with
// tools/plt: a file of several records in plain and damaged forms.
//   zizuz_fuzz_plant_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/plt/plt_writer.h"

// Parses one source text into three plants and writes them four times, each time with another
// damage setting, as plants0.plt to plants3.plt in DIR. Nothing is written when the text fails to
// parse.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zizuz_fuzz_plant_seeds DIR\n");
        return 2;
    }
    std::vector<PltTool::Plant> plants;
    // The plants carry two, no and one transform, so a record with an empty transform list sits
    // between filled ones.
    if (!PltTool::parseSource("plant bush P_bush01 0x10000 10 30\n"
                              "t 1 0 0 5  0 1 0 0  0 0 1 -2  0 0 0 1\n"
                              "t 2 0 0 0  0 2 0 1  0 0 2 0  0 0 0 1\n"
                              "plant grass P_grass02 0x10000000 0 50\n"
                              "plant tree P_tree01 0 20 80\n"
                              "t 1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1\n",
                              plants, nullptr)) {
        return 1;
    }
    PltTool::Damage cut;
    cut.cutAt = 150;
    PltTool::Damage past;
    past.countPastRecords = true;
    PltTool::Damage end;
    end.transformsPastEnd = true;
    // The order sets the file numbers: 0 is undamaged, 1 cut, 2 past and 3 end.
    const PltTool::Damage damages[] = {PltTool::Damage(), cut, past, end};
    int n = 0;
    for (const PltTool::Damage& damage : damages) {
        std::ofstream(std::string(argv[1]) + "/plants" + std::to_string(n++) + ".plt", std::ios::binary)
            << PltTool::writeFile(plants, damage);
    }
    return 0;
}

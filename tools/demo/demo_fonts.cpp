// The game's fonts and code tables, made from the system's fonts as the
// game root of a build has them.
#include "tools/demo/demo_fonts.h"

#include "tools/itf/charsets.h"
#include "tools/itf/font_build.h"

namespace DemoTool {

bool addDemoFonts(std::vector<DemoFile>& files, std::string* problem) {
    DemoFile toUtf8{"data/fonts/sjisutf8.dat", {}};
    DemoFile toSjis{"data/fonts/utf8sjis.dat", {}};
    if (!ItfTool::sjisToUtf8Table(toUtf8.bytes, problem) || !ItfTool::utf8ToSjisTable(toSjis.bytes, problem)) {
        return false;
    }
    files.push_back(std::move(toUtf8));
    files.push_back(std::move(toSjis));
    for (const ItfTool::GameFont& font : ItfTool::gameFonts()) {
        DemoFile file{std::string("data/") + font.path, {}};
        if (!ItfTool::buildFont(font.recipe, file.bytes, problem)) {
            return false;
        }
        files.push_back(std::move(file));
    }
    return true;
}

}  // namespace DemoTool

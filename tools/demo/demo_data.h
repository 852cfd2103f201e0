// The demo data folder: every file the game's start-up reads, by its path
// below the game root, and the two folders that keep the development
// archive unwanted.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct DemoFile {
    std::string path;  // below the game root ("data/system/win32/saveicon.bmp")
    Bytes bytes;
};

constexpr const char* kDemoSaveIcons[] = {"saveicon.bmp", "systemicon.bmp", "clearicon.bmp", "autoicon.bmp",
                                          "backupicon.bmp"};
constexpr const char* kDemoSystemFolder = "data/system/win32/";
constexpr const char* kDemoAssetFolder = "data/asset/D3D11/";
constexpr const char* kDemoTableFolder = "data/text/dat/";
constexpr const char* kDemoSystemScript = "data/scripts/scena/dat/system.dat";
constexpr const char* kDemoFolders[] = {"data/map", "data/chr"};

// The system images the demo draws and the texture of its effects, with
// the package that holds each (an effect's texture is a package of its own).
struct DemoImage {
    const char* name;
    const char* package;
};
constexpr DemoImage kDemoImages[] = {
    {"I_WHITE", "I_SYSTEM"},          {"I_FAILCHECK", "I_SYSTEM"},       {"I_BLACK", "I_SYSTEM"},
    {"I_DITHER_MATRIX", "I_SYSTEM"},  {"I_FLT_001", "I_FILTER"},         {"I_FLT_BLACK_A0", "I_FILTER"},
    {"I_FLT_BLACK_A1", "I_FILTER"},   {"I_SIMPLE_PARTICLE", "I_SIMPLE_PARTICLE"}, {"I_EF_SPARK", "I_EF_SPARK"},
    {"I_WINDOW1", "I_SYSTEM"},        {"I_WINDOW2", "I_SYSTEM"},         {"I_R_SHADOW", "I_SYSTEM"},        {"I_ICONS", "I_SYSTEM"},
    {"I_WINDOW3", "I_SYSTEM"},        {"I_STEAMKEY", "I_SYSTEM"},        {"I_WINDOW5", "I_SYSTEM"},
    {"I_WINDOW7", "I_SYSTEM"},        {"I_SCRADJ", "I_SCRADJ"},          {"I_WINDOW4", "I_SYSTEM"},
    {"I_LOG", "I_SYSTEM"},            {"I_WINDOW6", "I_SYSTEM"},         {"I_ICONS2", "I_SYSTEM"},
    {"I_TXLINE", "I_SYSTEM"},         {"I_LINKMENU", "I_SYSTEM"},        {"I_SELECT", "I_SYSTEM"},
    {"I_WHEEL", "I_SYSTEM"},          {"I_WHEEL2", "I_SYSTEM"},          {"I_TXRHOMBUS", "I_SYSTEM"},
    {"I_NOTETEX2", "I_SYSTEM"},       {"I_NOTETEX3", "I_SYSTEM"},
};
constexpr const char* kDemoShaderEffects[] = {"GENERIC_SHADER", "SIMPLE_PARTICLE_SHADER", "POSTFX_SHADER",
                                              "FXAA_SHADER", "VIDEO_SHADER"};
constexpr const char* kDemoSharedMesh = "O_S00ETC99";
// The walkable map's door (tools/demo/demo_door.h).
constexpr const char* kDemoDoorAsset = "O_S00DOOR01";
constexpr const char* kDemoPackages[] = {"I_SYSTEM", "S_SHADER", "I_FILTER", "I_SIMPLE_PARTICLE", "O_S00ETC99",
                                         "I_EF_SPARK", "I_SCRADJ"};

// What the demo holds beyond the files start-up needs.
struct DemoOptions {
    // A field monster on the walkable map with its battle set, the battle's
    // fades and "BattleResult": the road walks into it.
    bool encounter = true;
    // The fonts and code tables made from the system's fonts (about a
    // second's work): the demo command's roots have them, as players' do.
    bool fonts = false;

    bool operator==(const DemoOptions&) const = default;
};

// Every file in writing order (startDemoAssetWriting first). False with the
// problem when a part cannot be made.
bool buildDemoData(std::vector<DemoFile>& files, std::string* problem, const DemoOptions& options = {});

// Writes the files and the folders below root.
bool writeDemoData(const std::string& root, std::string* problem, const DemoOptions& options = {});

// Writes files buildDemoData made, and the folders, below root.
bool writeDemoFiles(const std::string& root, const std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool

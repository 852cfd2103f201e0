/*
 * Builds the demo's data set in memory and then writes it below a root folder. buildDemoData
 * appends path and bytes pairs to one list: pictures and packages first, then tables, scripts and
 * effects, and last what the builders of the single features add. Images, shaders and the shared
 * mesh go into a common set of packages that is filled step by step and turned into files once
 * complete, while many screens get a package of their own at once. writeDemoData starts writing
 * only when the whole build has succeeded, so a failed build leaves the disk untouched.
 */
#include "tools/demo/demo_data.h"

#include "tools/common/problem.h"
#include "tools/demo/demo_door.h"

#include <cstdio>
#include <filesystem>

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_door.h"
#include "tools/demo/demo_dlc.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_boat.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_fonts.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_hud.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_maze_chips.h"
#include "tools/demo/demo_movies.h"
#include "tools/demo/demo_panel_models.h"
#include "tools/demo/demo_props.h"
#include "tools/demo/demo_shop.h"
#include "tools/script/script_assembler.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_dial_stage.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/demo/demo_minigame_hosts.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/demo/demo_mech_arena.h"
#include "tools/demo/demo_mech_battle.h"
#include "tools/demo/demo_mech_models.h"
#include "tools/demo/demo_stage_shooter.h"
#include "tools/demo/demo_orchard_scene.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_jump_pictures.h"
#include "tools/demo/demo_quest_pictures.h"
#include "tools/demo/demo_route_pictures.h"
#include "tools/demo/demo_routes.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_title_images.h"
#include "tools/demo/demo_treasure_box.h"
#include "tools/demo/demo_walls.h"
#include "tools/demo/demo_gacha.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/demo/demo_vardan.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/demo/demo_notebook.h"
#include "tools/demo/demo_party.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

// The pointer leads into the vector and goes stale when the vector grows, so it is to be used at
// once and not kept across an emplace_back. Null means that no package has that name.
DemoPackage* packageOf(std::vector<std::pair<std::string, DemoPackage>>& packages, const std::string& name) {
    for (auto& [packageName, package] : packages) {
        if (packageName == name) {
            return &package;
        }
    }
    return nullptr;
}

}  // namespace

// Adds to the list without clearing it. After false, the list may hold the files built up to the
// failure and should not be written out.
bool buildDemoData(std::vector<DemoFile>& files, std::string* problem, const DemoOptions& options) {
    for (std::uint32_t n = 0; n < std::size(kDemoSaveIcons); ++n) {
        files.push_back({std::string(kDemoSystemFolder) + kDemoSaveIcons[n], writeBitmap24(saveIconPicture(n))});
    }
    Bytes logo = writePng(saveLogoPicture());
    // An empty result is how the picture and cluster writers report failure here, hence the same
    // check after several of the calls below.
    if (logo.empty()) {
        return fail(problem, "the save logo");
    }
    files.push_back({std::string(kDemoSystemFolder) + "savelogo.png", std::move(logo)});

    // A vector of pairs instead of a map keeps the packages in the order they were added, which is
    // also the order of their files.
    std::vector<std::pair<std::string, DemoPackage>> packages;
    // The packages exist before anything is added, because the steps below look them up by name
    // and do not create them. One that receives nothing is still written.
    for (const char* name : kDemoPackages) {
        packages.emplace_back(name, DemoPackage());
    }
    for (const DemoImage& image : kDemoImages) {
        Bytes cluster = textureCluster(systemImagePicture(image.name));
        if (cluster.empty()) {
            return fail(problem, std::string("the texture ") + image.name);
        }
        // Stored entries are streamed from the archive, so the textures
        // take that path and the other clusters the compressed one; the
        // large sheets of a few flat pieces pack small compressed.
        const std::string large(image.name);
        // The choice goes by exact name: a sheet that is not listed here is stored uncompressed,
        // whatever its size.
        const bool compressed = large == "I_WINDOW1" || large == "I_WINDOW2" || large == "I_WINDOW4" ||
                                large == "I_WINDOW5" || large == "I_WINDOW6" || large == "I_WINDOW7" ||
                                large == "I_LINKMENU" || large == "I_ICONS2" ||
                                large == "I_SCRADJ" || large == "I_LOG" || large == "I_SELECT";
        packageOf(packages, image.package)
            ->add(image.name, std::string(image.name) + ".tex.clu", "p_texture", std::move(cluster),
                  compressed ? PkgTool::Method::Lz4 : PkgTool::Method::Stored);
    }
    // The title's images, each package of its own (flat colours pack small).
    std::vector<std::pair<std::string, DemoPackage>> titlePackages;
    // Unlike the packages above, these are created when an image first names them.
    for (const DemoTitleImage& image : kDemoTitleImages) {
        Bytes cluster = textureCluster(titleImagePicture(image.name));
        if (cluster.empty()) {
            return fail(problem, std::string("the texture ") + image.name);
        }
        // Several images may name the same package. The first creates it and the later ones join
        // it, so the name appears once in the list and yields one file.
        DemoPackage* package = packageOf(titlePackages, image.package);
        if (package == nullptr) {
            package = &titlePackages.emplace_back(image.package, DemoPackage()).second;
        }
        package->add(image.name, std::string(image.name) + ".tex.clu", "p_texture", std::move(cluster),
                     PkgTool::Method::Lz4);
    }
    // Written after the loop has ended, since any later image could still add to an earlier
    // package.
    for (const auto& [name, package] : titlePackages) {
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    // The quest report's pictures, each a package of its own read when the
    // report opens.
    const std::pair<const char*, Picture> reportImages[] = {{"I_REPORT_DAY_BK", reportBackgroundPicture(false)},
                                                            {"I_REPORT_CHAP_BK", reportBackgroundPicture(true)},
                                                            {"I_REPORT_ICON", reportIconPicture()},
                                                            {"I_NOTE_MEDAL", noteMedalPicture()},
                                                            {kDemoRendaImage, rendaSheetPicture()}};
    // These packages stay out of the shared list: each is complete after one entry and becomes a
    // file right away, under the same name as its picture.
    for (const auto& [name, picture] : reportImages) {
        DemoPackage package;
        package.add(name, std::string(name) + ".tex.clu", "p_texture", textureCluster(picture), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    // The route screen's two sheets and each lane's strip and highlight
    // column, a package each, read when the screen opens.
    std::vector<std::pair<std::string, Picture>> routeImages = {{"I_ROUTE000", routeSheetPicture(0)},
                                                                {"I_ROUTE001", routeSheetPicture(1)}};
    // Each lane adds two pictures, so together with the two sheets above eight packages come out
    // of this list.
    for (std::uint32_t route = 0; route < 3; ++route) {
        routeImages.emplace_back(kDemoLaneImages[route], routeLanePicture(route));
        // The highlight's name is derived from the strip's by adding "_HI", so renaming a lane's
        // image renames both packages.
        routeImages.emplace_back(std::string(kDemoLaneImages[route]) + "_HI", routeHighlightPicture(route));
    }
    for (const auto& [name, picture] : routeImages) {
        DemoPackage package;
        package.add(name, name + ".tex.clu", "p_texture", textureCluster(picture), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    // The quest board's frame lies in the system package, where the board
    // looks for it.
    packageOf(packages, "I_SYSTEM")
        ->add("I_QUESTMGR0", "I_QUESTMGR0.tex.clu", "p_texture", textureCluster(questBoardPicture()),
              PkgTool::Method::Lz4);
    // The fast-travel screen's pictures, a package each, loaded by name.
    // The giant-robot screens' sheet, loaded by name when one opens.
    {
        // A local package that is written at once, so the loop that writes the shared packages
        // further down does not see it.
        DemoPackage package;
        package.add("I_VARDAN_MENU", "I_VARDAN_MENU.tex.clu", "p_texture", textureCluster(vardanMenuPicture()),
                    PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + "I_VARDAN_MENU.pkg", package.write()});
    }
    // The reward menu's sheet and its upgrades' pictures, loaded by name.
    {
        DemoPackage package;
        package.add("I_MENU_INFRF", "I_MENU_INFRF.tex.clu", "p_texture", textureCluster(infRfMenuPicture()),
                    PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + "I_MENU_INFRF.pkg", package.write()});
    }
    // The lottery's and the trial screen's sheet, loaded by name.
    {
        DemoPackage package;
        package.add("I_MENU_GACHA", "I_MENU_GACHA.tex.clu", "p_texture", textureCluster(gachaMenuPicture()),
                    PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + "I_MENU_GACHA.pkg", package.write()});
    }
    // One package per picture id, so the set of files follows the id list with nothing to change
    // here.
    for (const std::uint16_t id : infRfPictureIds()) {
        // The id is padded to three digits: 7 gives "I_INFRF_007". A larger id just takes more
        // digits, and the longest 16-bit one has five, so the name fits the buffer with room to
        // spare.
        char name[32];
        (void)std::snprintf(name, sizeof name, "I_INFRF_%03u", static_cast<unsigned>(id));
        DemoPackage package;
        package.add(name, std::string(name) + ".tex.clu", "p_texture", textureCluster(infRfRewardPicture(id)),
                    PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    // Here the list itself brings the names, and each one serves as the entry, the cluster file's
    // stem and the package file.
    for (auto& [name, picture] : jumpPictures()) {
        DemoPackage package;
        package.add(name.c_str(), name + ".tex.clu", "p_texture", textureCluster(picture), PkgTool::Method::Lz4);
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }
    // All shader effects share one package, so "S_SHADER" has to be among the packages created at
    // the top.
    for (const char* effect : kDemoShaderEffects) {
        Bytes cluster = effectCluster(effect);
        if (cluster.empty()) {
            return fail(problem, std::string("the effect ") + effect);
        }
        packageOf(packages, "S_SHADER")
            ->add(effect, std::string(effect) + ".fx.clu", "p_effect", std::move(cluster), PkgTool::Method::Lz4);
    }
    // Checked before it is added, so that a failed build of the mesh stops here with its own
    // message instead of packing an empty scene.
    Bytes mesh = boxCluster();
    if (mesh.empty()) {
        return fail(problem, "the shared mesh instance");
    }
    packageOf(packages, kDemoSharedMesh)
        ->add(kDemoSharedMesh, "o_s00etc99.scene.clu", "p_scene", std::move(mesh), PkgTool::Method::Zstd);
    Bytes box = treasureBoxCluster();
    if (box.empty()) {
        return fail(problem, "the treasure box");
    }
    // Growing the vector may move the packages already in it. That is harmless at this point, as
    // no pointer from packageOf is held any longer.
    packages.emplace_back(kDemoBoxAsset, DemoPackage());
    // The entry just appended is the last one, so it is reached through back() without a search.
    packages.back().second.add(kDemoBoxAsset, "o_s00box01.scene.clu", "p_scene", std::move(box), PkgTool::Method::Zstd);
    // Has to stay after the last add to a shared package, including the quest board's frame and
    // the treasure box; anything added later would not be in the files.
    for (const auto& [name, package] : packages) {
        files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    }

    std::vector<DemoTable> tables;
    // The callee is handed problem, so a failure is passed on without a text of its own. The same
    // goes for the script builders below.
    if (!buildDemoTables(tables, problem)) {
        return false;
    }
    // The loop takes the tables by non-const reference so that their bytes can be moved into the
    // file list and not copied. The tables are spent afterwards.
    for (DemoTable& table : tables) {
        files.push_back({std::string(kDemoTableFolder) + table.name + ".tbl", std::move(table.bytes)});
    }
    Bytes script;
    // The options reach into this script, so its content can differ between two builds and not
    // just the set of files.
    if (!buildSystemScript(script, problem, options)) {
        return false;
    }
    files.push_back({kDemoSystemScript, std::move(script)});
    // The path is used twice, as the argument for building the script and as the place where the
    // file goes.
    for (const char* path : kDemoFieldSystemScripts) {
        Bytes empty;
        if (!buildEmptyScript(path, empty, problem)) {
            return false;
        }
        files.push_back({path, std::move(empty)});
    }
    Bytes sound;
    Bytes keeper;
    // Both scripts are assembled before either is added to the list. If the first fails, the
    // second is not tried, and problem keeps the first one's text.
    if (!ScriptTool::assemble(shopSoundScriptSource(), sound, problem) ||
        !ScriptTool::assemble(shopKeeperTalkSource(), keeper, problem)) {
        return false;
    }
    files.push_back({"data/scripts/scena/dat/sound.dat", std::move(sound)});
    // The talk name is put between "tk_" and ".dat", the same pattern by which the damage code
    // finds the map character's talk script.
    files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + kDemoShopKeeperTalkName + ".dat", std::move(keeper)});
    // The two effect steps return nothing that is checked, so they stand outside the chain of
    // builders below.
    addSystemEffects(files);
    addHudEffects(files);
    // The chain runs from left to right and stops at the first builder that returns false, so the
    // text in problem is not overwritten by a later one. All builders append to the same list,
    // which makes this order the order of the files. The last two are optional: with options.fonts
    // false, the left side of its "or" is already true and addDemoFonts is not called, yet the
    // build still succeeds.
    return buildDemoWalls(files, problem) && buildDemoDoor(files, problem) && buildDemoProps(files, problem) &&
           buildDemoPanelAssets(files, problem) &&
           buildDemoCharacters(files, problem) && buildDemoCharaViewer(files, problem) && buildDemoCampStage(files, problem) && buildDemoBattle(files, problem) &&
           buildDemoSounds(files, problem) && buildDemoMaps(files, problem, options) && addOrchardScene(files, problem) &&
           buildDemoMazeModels(files, problem) &&
           buildDemoDungeonMaps(files, problem) && buildDemoMovies(files, problem) && buildDemoPuzzle(files, problem) &&
           buildDemoMinigameGames(files, problem) && buildDemoMinigameSheets(files, problem) &&
           buildDemoMechBattle(files, problem) && buildDemoMechModels(files, problem) &&
           buildDemoMechArena(files, problem) &&
           buildDemoStageShooter(files, problem) &&
           buildDemoGameCorner(files, problem) && buildDemoDialStage(files, problem) && buildDemoCoaster(files, problem) && buildDemoBoat(files, problem) &&
           buildDemoCardGame(files, problem) && buildDemoCasino(files, problem) && buildDemoNotebook(files, problem) && buildDemoPartyMenu(files, problem) && buildDemoFishing(files, problem) && buildDemoDlc(files, problem) &&
           (!options.encounter || addDemoEncounter(files, problem)) && (!options.fonts || addDemoFonts(files, problem));
}

// The "and" keeps the order: writing begins only after the build has returned true, and the whole
// data set is held in memory until then.
bool writeDemoData(const std::string& root, std::string* problem, const DemoOptions& options) {
    std::vector<DemoFile> files;
    return buildDemoData(files, problem, options) && writeDemoFiles(root, files, problem);
}

// Can also be given a list from elsewhere, as it relies on nothing but the paths and bytes in it.
// Files written before a failure stay on disk.
bool writeDemoFiles(const std::string& root, const std::vector<DemoFile>& files, std::string* problem) {
    std::error_code error;
    // Made ahead of the files so that folders which receive no file exist as well. A folder that
    // is already there is not an error, so the same root can be written again.
    for (const char* folder : kDemoFolders) {
        std::filesystem::create_directories(std::filesystem::path(root) / folder, error);
        if (error) {
            return fail(problem, std::string(folder) + ": " + error.message());
        }
    }
    for (const DemoFile& file : files) {
        // The file's path has to be relative: joining an absolute path to root would drop root and
        // lead outside it.
        const std::filesystem::path path = std::filesystem::path(root) / file.path;
        // Covers files in subfolders that kDemoFolders does not list. A successful call clears the
        // error code, so the one variable can serve both loops.
        std::filesystem::create_directories(path.parent_path(), error);
        // The error is looked at first, so no write is tried when the parent folder could not be
        // made.
        if (error || !PkgTool::writeFileBytes(path.string(), file.bytes)) {
            return fail(problem, "cannot write " + path.string());
        }
    }
    return true;
}

}  // namespace DemoTool

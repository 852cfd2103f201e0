// The walkable map's shop keeper: a figure on a stage row on the grass
// beyond the puzzle's host, clear of the ways the other walks take, whose
// talk greets the player, opens the shop and says goodbye once it has
// closed; the shop's kind, title and goods, the goods' item rows, the shop
// screen's texts, its place name and the sound script's shop voices.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr std::uint16_t kDemoShopKeeper = 33;
constexpr const char* kDemoShopKeeperTalkName = "Pedlar";
constexpr float kDemoShopKeeperPosition[3] = {-4.0f, 0.0f, 2.6f};
constexpr float kDemoShopKeeperYaw = 90.0f;
constexpr std::uint16_t kDemoShopId = 1;
constexpr std::int32_t kDemoShopPlaceId = 1240;
constexpr const char* kDemoShopPlaceName = "Pedlar's stall";
// The goods: a consumable, a weapon and a one-time charm sold as a single
// unit, and scrap iron, a material; a pebble the party may sell for its
// price of 3 and a keepsake it may not sell; the iron sword the pedlar
// makes of the bronze one and scrap iron for the leader.
struct DemoShopItem {
    std::uint16_t id;
    const char* name;
    std::uint8_t category;
    std::uint32_t price;
    std::uint32_t stackMax;
    const char* flags;
    std::uint16_t flagNo;
};
constexpr DemoShopItem kDemoShopHerb = {4800, "Herb", 129, 30, 99, "S", 0};
constexpr DemoShopItem kDemoShopSword = {4801, "Bronze sword", 150, 200, 9, "S", 0};
constexpr DemoShopItem kDemoShopCharm = {4802, "Lucky charm", 200, 120, 1, "S2", 3950};
constexpr DemoShopItem kDemoShopPebble = {4803, "Pebble", 135, 3, 99, "S", 0};
constexpr DemoShopItem kDemoShopKeepsake = {4804, "Keepsake", 135, 40, 99, "", 0};
constexpr DemoShopItem kDemoShopScrap = {4805, "Scrap iron", 137, 10, 99, "S", 0};
constexpr DemoShopItem kDemoShopIronSword = {4806, "Iron sword", 150, 400, 9, "S", 0};
constexpr const DemoShopItem* kDemoShopItems[] = {&kDemoShopHerb,     &kDemoShopSword, &kDemoShopCharm,
                                                  &kDemoShopPebble,   &kDemoShopKeepsake, &kDemoShopScrap,
                                                  &kDemoShopIronSword};
// The pedlar's trades: the iron sword from the bronze one and scrap iron
// (for Vuve), and scrap iron broken down into two pebbles.
constexpr std::uint16_t kDemoShopSwordTrade = 10;
constexpr std::int32_t kDemoShopSwordTradePrice = 50;
constexpr std::uint16_t kDemoShopScrapTrade = 11;
constexpr std::uint16_t kDemoShopScrapYield = 2;
// The inn's price (the title row's second value).
constexpr std::int32_t kDemoShopInnPrice = 40;
// The sound script's shop voices count their runs in these works (the
// script's work numbers are bytes).
constexpr std::uint32_t kDemoShopOpenWork = 212;
constexpr std::uint32_t kDemoShopCloseWork = 213;

void addShopKeeperName(TblTool::Table& names);
void addShopRows(TblTool::Table& shops);
void addShopItems(TblTool::Table& items);
void addShopTrades(TblTool::Table& trades);
void addShopTexts(TblTool::Table& texts);
void addShopPlace(TblTool::Table& places);
std::string shopKeeperStageSource();
std::string shopKeeperSettingSource();
std::string shopKeeperTalkSource();
// "scripts/scena/dat/sound.dat": the shop's open and close voices.
std::string shopSoundScriptSource();

}  // namespace DemoTool

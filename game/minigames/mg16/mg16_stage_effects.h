// The effect files every stage of the stage shooter loads with their ids,
// in the order they are loaded.
#pragma once

#include <cstdint>

namespace Mg16 {

// An aggregate without a constructor, so each brace pair of the table fills id and then file at
// compile time. Swapping the two members would stop the table from compiling.
struct StageEffect {
    // The number an effect is asked for by, not its place in the table: row 0 holds 2329, and 2300
    // comes only in row 4. MG16::updateAssistSlot plays 2340 by number, so an id changed here must
    // be changed where it is played too.
    std::int32_t id;
    // Points at a string literal, which lives as long as the program; it is never freed.
    const char* file;
};

// The ids lie between 2300 and 2387 with gaps and out of order, so a row is found by comparing
// ids, not by subtracting 2300. 2346 and 2347 are not in the table: the title screen loads and
// releases those two itself, and a stage effect given either number would share its id with
// another file.
inline constexpr StageEffect kStageEffects[] = {
    {2329, "minigame/mini16_retry.eff"},         {2325, "minigame/mini16_move.eff"},
    {2324, "minigame/mini16_dash.eff"},          {2326, "minigame/mini16_dead.eff"},
    {2300, "minigame/mini16_shot_p0.eff"},       {2301, "minigame/mini16_shot_p0_begin.eff"},
    {2302, "minigame/mini16_shot_p0_hit.eff"},   {2303, "minigame/mini16_shot_p0_shadow.eff"},
    {2304, "minigame/mini16_shot_p1.eff"},       {2305, "minigame/mini16_shot_p1_begin.eff"},
    {2306, "minigame/mini16_shot_p1_hit.eff"},   {2307, "minigame/mini16_shot_p1_shadow.eff"},
    {2308, "minigame/mini16_shot_p2.eff"},       {2309, "minigame/mini16_shot_p2_begin.eff"},
    {2310, "minigame/mini16_shot_p2_hit.eff"},   {2311, "minigame/mini16_shot_p2_shadow.eff"},
    {2312, "minigame/mini16_shot_p3.eff"},       {2313, "minigame/mini16_shot_p3_begin.eff"},
    {2314, "minigame/mini16_shot_p3_hit.eff"},   {2315, "minigame/mini16_shot_p3_shadow.eff"},
    {2316, "minigame/mini16_shot_e0.eff"},       {2317, "minigame/mini16_shot_e0_begin.eff"},
    {2318, "minigame/mini16_shot_e0_hit.eff"},   {2319, "minigame/mini16_shot_e0_shadow.eff"},
    {2320, "minigame/mini16_shot_arts0.eff"},    {2321, "minigame/mini16_shot_arts0_begin.eff"},
    {2322, "minigame/mini16_shot_arts0_hit.eff"}, {2323, "minigame/mini16_boss_aura2.eff"},
    {2328, "minigame/mini16_boss_fly.eff"},      {2358, "minigame/mini16_enemy_shadow.eff"},
    {2330, "minigame/mini16_shot_e0_torvik.eff"}, {2331, "minigame/mini16_shot_e0_symple.eff"},
    {2333, "minigame/mini16_revolution.eff"},    {2332, "minigame/mini16_chr_change.eff"},
    {2334, "minigame/mini16_hokori.eff"},        {2335, "minigame/mini16_bom_cutin.eff"},
    {2336, "minigame/mini16_bom_cutin2.eff"},    {2337, "minigame/mini16_bom_cutin3.eff"},
    {2338, "minigame/mini16_bom_cutin4.eff"},    {2340, "minigame/mini16_assist_icon.eff"},
    {2341, "minigame/mini16_assist_cutin.eff"},  {2342, "minigame/mini16_charge.eff"},
    {2343, "minigame/mini16_charge_ok.eff"},     {2344, "minigame/mini16_charge_hit.eff"},
    {2345, "minigame/mini16_charge_go.eff"},     {2348, "minigame/mini16_shot_p0c.eff"},
    {2350, "minigame/mini16_shot_p1c.eff"},      {2351, "minigame/mini16_shot_p2c.eff"},
    {2352, "minigame/mini16_shot_p3c.eff"},      {2359, "minigame/mini16_guard.eff"},
    {2360, "minigame/mini16_guard_hit.eff"},     {2361, "minigame/mini16_guard_break.eff"},
    {2362, "minigame/mini16_charge_hit_shot.eff"}, {2363, "minigame/mini16_bom_quill.eff"},
    {2365, "minigame/mini16_bom_quill_hit.eff"}, {2367, "minigame/mini16_bom_ravel.eff"},
    {2368, "minigame/mini16_bom_ravel_st.eff"},  {2369, "minigame/mini16_bom_ravel_hit.eff"},
    {2370, "minigame/mini16_bom_ravel_go.eff"},  {2371, "minigame/mini16_bom_orsela_st.eff"},
    {2372, "minigame/mini16_bom_orsela_hit.eff"}, {2374, "minigame/mini16_bom_nerith.eff"},
    {2378, "minigame/mini16_bom_nerith2.eff"},   {2379, "minigame/mini16_bom_nerith3.eff"},
    {2375, "minigame/mini16_bom_nerith_st.eff"}, {2376, "minigame/mini16_bom_nerith_st_s.eff"},
    {2377, "minigame/mini16_bom_nerith_hit.eff"}, {2381, "minigame/mini16_assist_pim.eff"},
    {2382, "minigame/mini16_assist_dessa.eff"},  {2383, "minigame/mini16_assist_inka.eff"},
    {2384, "minigame/mini16_assist_garrow.eff"}, {2385, "minigame/mini16_assist_tovi.eff"},
    {2386, "minigame/mini16_assist_talvo.eff"},  {2387, "minigame/mini16_shot_e0_none.eff"},
};
// The size of the whole array over the size of one row gives the row count. Adding or dropping a
// row stops the build until 74 is changed with it; a doubled id or a misspelt file name is not
// checked here.
static_assert(sizeof kStageEffects / sizeof kStageEffects[0] == 74);

}  // namespace Mg16

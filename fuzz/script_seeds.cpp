// Writes the seed corpus of the script fuzz targets with tools/script: a
// script using every command group and operand form (plain and enciphered),
// small scripts of calls, waits and nested expressions, and damaged forms.
//   zizuz_fuzz_script_seeds DIR
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/script/script_assembler.h"
#include "tools/script/script_schema.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Each row is a file name stem and the source text assembled under it. The fuzz runner starts the
// functions with index 0 and 1 only, so commands behind a third .function would run only if one of
// those two reaches them; that is why long lists sit in one body. The sources are raw strings: an
// escape such as \x10 in a message reaches the assembler as typed, and a closing parenthesis
// directly followed by a double quote would end the literal early. Stems must differ from those of
// the mini-game and battle seeds, which go to the same folder.
const char* kSeeds[][2] = {
    {"every_form", R"(
.script "every form"
.function FC_Start @start
.function Helper
start:
  set_int_var 3 [ var:3 1 + 2 * flag:7 && sys:2 chr:0xFFFE:5 rand work:9 status:0x20 fwork:1:3 cmd{ get_saved_counter 4 } ~ neg ]
  set_str_var 4 s[ "hello" nop cmd{ test 2 "x" } ]
  call 11 "Helper" ( 5 -3 "abc" 1.5f var:2 svar:3 fwork:0 fstr:1 work:7 )
  if [ var:3 10 < ] @start
  switch [ var:3 ] { 1 @a 2 @b } @b
  execute 0xFFFF 2 "Helper" 11 ( 7 )
  party_cmd 8 3 3.0 1.0 0
  event_cmd 3 var:4
  retired_cmd 10 "one" "two"
  chr_in_range 0 1 2 4.5 1
a:
  wait 10
  jump_function 11 "Helper"
b:
  end
Helper:
  add_function_work 0 2
  set_func_work 0 1 [ 4 ]
  get_call_arg 0 0 0
  return
)"},
    {"calls", R"(
.function Main
.function Sub
Main:
  call 11 "Sub" ( 1 )
  call 10 "Sub" ( )
  end
Sub:
  call 11 "Sub" ( )
  return
)"},
    {"game_data", R"(
.function Main
Main:
  party_cmd 0 5
  party_cmd 13 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
  scp_menu_chr_flag_cmd 0 1 0x10
  event_cmd 7 1
  random_chr_pick 1 2
  random_chr_pick 2
  set_int_var 0 [ chr:0xF0A8:8 ]
  end
)"},
    // The field commands.
    {"flag_work", R"(
.function Main
.function Hook
Main:
  flag_range 0 10 12
  flag_range 2 37880 65535
  set_work_10_11 -1
  help_flag 0 3
  set_endhook_function "Hook" 11
  set_default_blend_time 0.5
  save_battle_bp 0
  restore_battle_bp 0
  end
Hook:
  end
)"},
    {"quests", R"(
.function Main
Main:
  set_quest 5 1 3 0
  set_quest 9998 4 4 0
  set_quest 0 11 var:1 2 0
  set_quest 4000 8 7
  quest_manager_screen 0 1 1 2 3 9999 9999 9999 9999
  quest_manager_screen 1
  quest_report_screen 0 1 2 3 -4
  quest_report_screen 4
  end
)"},
    {"status", R"(
.function Main
Main:
  chr_status 0 0xFFFF 47 0
  chr_status 0 3 100 500
  chr_status 1 0xFFFE 10
  vardan_equip 2 1 0
  set_horidasi_item 3 46 9999 1232
  set_chr_lumicore_item 3 100
  guest_member 3 5
  cook_note 2 5 0
  team_roster 1 3 4
  end
)"},
    {"characters", R"(
.function Main
Main:
  set_chr_pos 0xFFFE 1.0 2.0 3.0 90.0
  set_chr_pos_expr 5 1.5f var:1 2 45.0f
  set_chr_rot 5 0.0 90.0 0.0
  set_chr_color 0xFFF8 1.0 0.5 0.5 1.0 500 2
  set_chr_add_color 5 0.1 0.2 0.3 100 1
  chr_flags 10 0xFFF8 4
  chr_flags 2 5 0
  set_chr_offset 5 3 0.0 0.0 0.0 200 1
  set_chr_move_ease 5 0.5 0.0 1.0 2.0
  set_node_matrix 5 "head" 0.0 0.1 0.0 0.0 90.0 0.0 1.0 1.0 1.0 -1 2 1
  set_chr_anime_speed 5 0.5 0xFFFFFFFF
  set_chr_stand_type 5 1 0.5 0.0
  chr_look 3 5 0 1.0 2.0 3
  set_chr_name_color 1 12 3 4 5
  set_chara_value 5 3 [ 250 + ]
  release_chr 0xFFFF
  end
)"},
    {"portraits", R"(
.function Main
Main:
  portrait_create 2 -50 -30 50 30 600 400 0 0 1 1 1.0 0.0 0.0 1.0 0 0 "" ""
  portrait_anime 255 3 0 1.0 1.0 1.0 0.0 100.0
  portrait_anime 2 4 0 0.0 0.0 0.0 0.0 0.0
  portrait_wait 255 255
  portrait_release 255
  end
)"},
    {"field_screen", R"(
.function Main
Main:
  set_map_color 0 1.0 0.5 0.5 1.0 500 2
  set_map_color 1 1.0 1.0 1.0 0.5 0 0
  entry_box_flags 0 "DefaultEntry" 4
  set_lookpoint_flag 2 "LP" 0.5
  set_lookpoint_flag 9 "LP"
  set_clock 7 30
  set_place "current" 0
  set_place "m0100" 12
  player_control 2 0.5
  set_slow_motion 0.5 1.0 2 1
  screen_filter 0 1.0 0.0 0.0 0.5 500 1 1 0
  screen_filter 1
  route_select 0 1
  route_select 1
  mash_window 1
  mash_window 0 5
  mash_window 4
  script_save 0 2
  script_save 210 5
  script_save 211
  hold_menu_capture 0
  end
)"},
    // The event commands.
    {"flags_waits", R"(
.function Main
Main:
  set_field_param 12 [ 0 ]
  set_field_param 5 [ 3 ]
  temp_flag 0 300
  temp_flag 2 7
  temp_flag 4 0
  script_menu_mark 0 1
  break_object_drop 1 120 -3
  break_object_drop 2
  break_object_drop 0
  wait_button 200 0xFFFFFFFF
  end
)"},
    {"teams_links", R"(
.function Main
Main:
  team 0 255
  team 2 99 5
  team 4 3 "m0100" 1.0 2.0 3.0 90.0
  team 14 20 9 1 2 3 4 5 6 7 8
  team 15 3 1 2 3 255 255 255 70 255
  team 13 3 0xFFFE
  link 1 0xFFFF
  link 2 1 0xFFFF 200
  link 6 1 2 65535 1
  link 10 64 65 5
  link 26 0 5
  link 26 var:1 0xFD00
  link 21 0xFFFF
  link 9
  set_wanted_monster 0xFFFE 3.0 1.0 2 10.0 0.0 -4.0 90.0 7
  end
)"},
    {"event_talk", R"(
.function Main
Main:
  event_skip 3 1 1 0
  event_skip 0
  event_skip 1 1 0.5
  talk_chr 3 65530 65535
  talk_chr 10 0xFFFE "TK_a:tk_a"
  stop_chr_thread 0xFFFF 200
  stop_chr_thread 0xFFF8 9
  wait_chr_thread 0xFFFE 200 "AniWalk"
  wait_thread 0xFFFF 99
  wait_chr_anime 0xFFFE 0.1 200
  wait_object_anime "door01"
  chr_move 0xFFFE 4 1.0 2.0 3.0 0.5 1
  chr_move 0xFFFE 0
  turn_chr_to 0xFFFE 0xFE12 0.5 0 0
  turn_chr_to 0xFFFE 0xFE13 0.5 0 -30.0
  turn_chr_to 0xFFFE 0xFFFE 0.5 0x18
  turn_chr_to_chr 0xFFFE 5 0.5 0 10.0
  wait_all_turn
  end
)"},
    {"map_settings", R"(
.function Main
Main:
  set_map_param 1 -1.0
  set_map_param 2000 1 2.5 1
  set_map_param 2001
  set_map_param 3000 1.0 2.0 -1.0 -500
  set_map_param 4000 0xFFFE 0.5 250 2
  set_map_param 4001 "*" 0.5 250 2
  set_map_param 4002 0xFFFE
  set_map_param 10000 1 2 3 -1 0 0 0.5 -1
  set_map_param 65535
  vr_camera 0 1
  vr_camera 4 0xFFFE 10 20 1 2 3 4
  vr_camera 6 0 1 0
  screen_effect_b 1 2 3 4 65535 9
  screen_effect_a 1e30 2 3 1 0
  map_object_collision 30 "wall" "BOX" "STATIC" "WALL" 1 2 3
  map_object_collision 0 0xFFFE "hand" "NONE" "X" "Y" -1 -1 -1
  set_highspeed_lock 0 2
  end
)"},
    {"popups", R"(
.function Main
Main:
  popup 1 1 "#1U#2F#kHello"
  message_wait
  set_chr_face 4 1 "F"
  popup 1 3 "A longer line"
  popup 0xFFFE 0 "Self"
  popup 99 0 "Nobody"
  popup_close 1 0
  popup_close 0xFFFF 1
  popup_close 0xFFFE 3
  end
)"},
    {"message_menus", R"(
.function Main
Main:
  message_wait
  wait_confirm 640 480
  shop 3 -2 1.5
  extra_menu 10
  extra_menu 11
  extra_menu 20 1 2
  extra_menu 21
  party_select_menu 0 1 2
  party_select_menu 7 33
  party_select_menu 9 1 2 3 4 5 6 7 8
  party_select_menu 12 0 1 2 3 4
  party_select_menu 2
  party_select_menu 3
  scraft_level 3
  scraft_level 4
  scraft_level 6
  end
)"},
    {"chr_placement", R"(
.function Main
Main:
  create_chr 5 "CH_A" "Anna" "" 0 0x10 0 1.0 0.0 2.0 90.0 1.0 1.6 0.4 "" "" 0 0 0.0 0.0 0
  create_chr 2001 "" "" "mons_aaaa_bbbb_cccc" 2 0 4 0 0 0 0 -1 -1 -1 "" "null" 300 255 1.5 2.5 12
  create_chr 9 "" "" "" 6 0 0 0 0 0 0 1 1 1 "" "" 0 0 0 0 0
  field_monster 1 0xFFFE
  field_monster 255 0
  stage_npc 2 200 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535 65535
  stage_npc 3 -1.0 0.0 1e30
  stage_npc 0 5 1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
  stage_npc 1
  stage_npc 99
  set_chr_appearance 0 0xFFFE 32767 1
  set_chr_appearance 200
  end
)"},
    {"chr_talk", R"(
.function Main
Main:
  talk_begin 12 25 0 0 90.0f 1
  talk_begin 11 var:3 -1.0f -1.0f -1.0f 0
  talk_begin 10 0 1e30 1e30 1e30 0
  talk_begin 20 0 0 0 -1 0
  talk_begin 21 0 0 0 0 0
  talk_begin 0 65535 0 0 0 255
  end
)"},
    {"chr_moves", R"(
.function Main
Main:
  move_ 0xFFFE 0xFE15 1.0f var:2 3 2.5f 1 0x10 -1.0 10.0 0
  move_ 0xFFFE 0xFE03 1.0 2.0 3.0 0.005 2.0 1 0 -1.0 10.0 0
  move_ 0xFFFE 0xFE02 1e30 -1e30 3.0 0.5 0.0 4 0xFFFF 90.0 0.0 255
  move_ 0xFFFE 0xFE05 0.5 1000.0 2.0 1.5 1 0 -1.0 10.0 0 "door01"
  move_ 0xFFFE 0xFE01 0 0 2.0 1.5 1 0 -1.0 10.0 0
  move_ 0xFFFE 0xF016 0 0 2.0 1.5 1 0 -1.0 10.0 0
  move_ 0xFFFE 0x0000 1 0 2.0 1.5 3 0x200 45.0 10.0 2
  curve_ 0xFFFE 1
  curve_ 0xFFFE 2 1 2 3 0 90 0 7
  curve_ 0xFFFE 6 1 2 3 0 90.0f 0 7
  curve_ 0xFFFE 4 1 0 1 90 1.5 1 0x200
  curve_ 0xFFFE 5 3 1 2 3 4 5 6
  curve_ 0xFFFE 7 1.5f 1 0
  curve_ 0xFFFE 200
  chr_wander 0 0xFFFE -9999.0 -9999.0 -9999.0 3.0 1.5 1 0
  chr_wander 1 0xFFFE 1 2 3 -3.0 1.5 1 0
  constrain_move 0xFFFE "hand_R" 1 2
  end
)"},
    {"chr_looks_animation", R"(
.function Main
Main:
  look_chr 0 0xFFFE 0xFFFE 0
  look_chr 1 0xFFFE 0 -500 1e30 2.0 3.0
  look_chr 3 0xFFFE 0 200 -1.0 -2
  look_chr 4 0xFFFE 0 0
  look_chr 6 0xFFFE 0 100
  look_chr 200 0xFFFE 0 0
  look_chr_dir 0xFFFE 30.0 10.0 0.0 0 1
  play_chr_animeclip 0xFFFE "AniWait" 1 1 1 1 1 -2.0 -1 -1 -1 9 255
  play_chr_animeclip 0xFFFE "_stop_" 0 0 0 0 0 0.2 0 0 0 1 0
  add_chr_animeclip 0 0xFFFE "CH_PKG" "AniWalk"
  add_chr_animeclip 8 0xFFFE 2 "a" "b" "c" "d" "e" "f" "g" "h" "i" "j" "k" "l" "m" "n" "o" "p"
  add_chr_animeclip 16 0xFFFE "AniWalk"
  add_chr_animeclip 250 0xFFFE
  play_chr_ani 0xFFFE 0 200 "AniWait"
  play_chr_ani 0xFFFE 2 0 ""
  play_chr_ani_ex 0xFFFE 10 "AniWait" 0.2 1.0 3
  play_obj_animeclip "door01" "open" 0.2 1
  set_dof 5 0x41A00000
  set_dof 4 0xFFFE
  set_dof 7 2.5 1
  set_chr_face 3 0xFFFE "a" "b" "c" "d" "f"
  set_chr_face 4 0xFFFE "#M[x[y]z]#E_4#M[unclosed"
  set_chr_face 5 0xFFFE "" "m" "" "" ""
  chr_balloon 0xFFFE 3 1.0 0x204 0.5
  chr_balloon 0xFFF8 255 0 0 0
  end
)"},
    // The field commands of the first table.
    {"map_change", R"(
.function Main
.function Other
Main:
  entry_check 0 "EN_south"
  entry_check 1 "DefaultEntry" 1
  entry_check 9 "X"
  talk_end 12 1
  talk_end 0 0
  map_change "lookpoint" svar:2 0
  scp_battle 1 7 1 2 5 65535 7 65535
  end
Other:
  scp_battle 0 -1 255 0 8 1 0 0 -1 0 9 3
  map_change "reload" "" 1
  end
)"},
    {"se_voice", R"(
.function Main
Main:
  se_voice 0 10 1.7 -500 0.0 12.0 3 0xFFFE 1.0 2.0 3.0 5.0 "hand" 500 200 100 100 2 1 300 0 0
  se_voice 50 101 var:1 0 0.0 0.0 1 7 0.0 0.0 0.0 0.0 "" 0 0 0 0 0 0 0 0 0
  se_voice 1 10 300 7
  se_voice 2 10
  se_voice 4 10 -24.0 100 1
  se_voice 58 7 101 102 0 0
  se_voice 59 0
  se_voice 59 1
  se_voice 60 1
  se_voice 101 1 2 3 4 5 6 7 8 9 10 11 12 13 0.5 0.25
  se_voice 150 65535
  se_voice 252
  se_voice 253 1
  se_voice 255 0.5 0.5 0.2
  end
)"},
    {"bgm", R"(
.function Main
Main:
  bgm 0 101 1.5 -500 0 1
  bgm 3 0.5 1000 0
  bgm 4 102 0.8 500 0.0 1
  bgm 5 101 103
  bgm 5 1 1
  bgm 6 103
  bgm 7
  bgm 8 300 1
  bgm 9 1
  bgm 2 0
  bgm 1 -500 0
  bgm 77
  end
)"},
    {"field_ctrl", R"(
.function Main
Main:
  field_ctrl 13 "box01" "TB_a" 101 9999
  field_ctrl 14 0
  field_ctrl 15
  field_ctrl 20 "rock" "LP" 3 1 9998 0 0 1
  field_ctrl 49 0 1 7 1.0 2.0 1 2 3
  field_ctrl 49 9
  field_ctrl 54 200
  field_ctrl 55 0xFFFE 9 9 1
  field_ctrl 73 0xFFFE 65535
  field_ctrl 79 10 7 1 5 0
  field_ctrl 87 1
  field_ctrl 90 -2147483647 2147483647 1
  field_ctrl 90 5 2 0
  field_ctrl 99 "lamp" 63 64 0xFFFFFFFF
  field_ctrl 101 1 0.5 0.5 0.5 0.5 1.0 2.0 3.0
  field_ctrl 107 5
  field_ctrl 23 0 5
  field_ctrl 23 0 100
  field_ctrl 23 1 0
  field_ctrl 31
  field_ctrl 45
  field_ctrl 72 0xFFFE 1.5
  field_ctrl 81 0xFFFE "a name longer than the forty-seven letters the override holds"
  field_ctrl 95 0xFFFE 0.25 0.5 0.75
  field_ctrl 11 0xFFFE
  field_ctrl 64 0xFFFE
  field_ctrl 12
  field_ctrl 10 2
  field_ctrl 24 0xFFFE 1
  field_ctrl 33 65535 2.5
  field_ctrl 33 0xFFFE 1.0
  field_ctrl 34 0xFFFE
  field_ctrl 36 0xFFFE
  field_ctrl 41 1 0xFFFE
  field_ctrl 41 0 0xFFFE
  field_ctrl 43 0 "LP" 3
  field_ctrl 43 1 "box01" 7
  field_ctrl 58 0xFFFE 0xF000 1.0 0.0 1.0 90.0 1
  field_ctrl 88 0xFFFE "box01" 1.0 0.0 1.0 90.0 0
  field_ctrl 65
  field_ctrl 66 0xFFFE 3
  field_ctrl 67
  field_ctrl 71 1 0xFFFE
  field_ctrl 74 0xFFFE 2
  field_ctrl 75 0xFFFE
  field_ctrl 77 0.5
  field_ctrl 78 1
  field_ctrl 82 1 2 1
  field_ctrl 84 0xFFFE 5
  field_ctrl 93 0xFFFE 5
  field_ctrl 98 "box01"
  field_ctrl 79 2 0xFFFE 7 1
  field_ctrl 79 4 0xFFFE 7 1 2
  field_ctrl 79 3 0xFFFE
  field_ctrl 79 1 0
  field_ctrl 97 300 301 1
  field_ctrl 35 1 0xFFFE 3 0.5
  field_ctrl 35 5 65535 1 -1.0
  field_ctrl 49 0 9 0xFD00 0.4 1.2 3 1 2
  field_ctrl 49 2 0xFFFE
  field_ctrl 49 3
  field_ctrl 49 1 200
  field_ctrl 79 0 1 0xFFFE
  field_ctrl 79 10 0xFFFE 9 4000000000 0
  field_ctrl 59 0 0xFFFE 7 8 9 10 0.5
  field_ctrl 59 1 0xFFFE 0 8 0 0 0.0
  field_ctrl 38 0 0xFFFFFFFF 12 "a caption longer than the thirty-one letters it keeps"
  field_ctrl 38 1 0 0 ""
  field_ctrl 53 0 0xFFFE "" 4 "a texture name longer than twenty-five" "" "I_B"
  field_ctrl 53 1 0xFFFE "box01" 0xFFFFFFFF "I_A" "I_B" "I_C"
  field_ctrl 86 0xFFFE
  field_ctrl 96 0xFFFE 0.5
  field_ctrl 76 1 2 1
  field_ctrl 83 0xFFFE
  field_ctrl 26 0xFFFE
  field_ctrl 27
  end
)"},
    {"camera", R"(
.function Main
Main:
  camera 0
  camera 2 1 1.0 2.0 3.0 0
  camera 3 2 0xFE07 "head" 0.0 1.5 0.0 300
  camera 7 0x3F
  camera 10 0.1 0.2 0.3 100 500 100 1 33 2
  camera 11 0 9999.0 0
  camera 13 0 0xFFFE "" 0.0 0.0 1.0 0
  camera 19 0xFFFE "node" 0 5.0 10.0 0.0 0 1
  camera 27 -2.0 -1.0
  camera 46 1
  camera 46 0
  camera 28 3
  camera 29 9
  camera 47 2
  camera 32
  camera 2 0 6.0 0.0 0.0 1000
  camera 33 0xFFFE "x"
  camera 99
  end
)"},
    {"light_screen", R"(
.function Main
Main:
  fog 0.5 0.5 0.5 10.0 10.0 -500 0.0 10.0 0.5 1.0
  fog -1.0 -1.0 -1.0 -1.0 -1.0 2000 0.0 0.0 0.0 0.0
  map_light 4 -1.0 -1.0 -1.0 0
  map_light 6 1.0 0.5 0.25 300
  map_light 7 0.0 0.0 0.0 0
  map_light 8 10.0 20.0 0.0 0
  chr_light 6 0 0 10.0 20.0 0.0
  chr_light 7 0 0 0.0 0.0 0.0
  color_filter 2 3.0 0.0 0.0 0.0
  color_filter 3 0xFFFE "lamp" 2
  color_filter 3 65535 "lamp" 0
  screen_effect 0 3 1.5 0 0 0 0.2 65535 "" -9000.0 -9000.0 -9000.0
  screen_effect 0 4 0.5 100 1000 0 0.2 0xFFFE "head" 0.0 1.0 -9000.0
  screen_effect 0 1 0.5 100 1000 0 0.2 0xFE05 "lamp" 0.0 1.0 0.0
  screen_effect 1 0
  end
)"},
    {"effect_ctrl", R"(
.function Main
Main:
  effect_ctrl 10 0xFFFE 40 "ef_fire" 1
  effect_ctrl 10 65535 70 "ef_fire" 0
  effect_ctrl 12 0xFFFE 40 0xFE11 0x100 "head" 0.0 1.0 0.0 0.0 90.0 0.0 -1.0 1.0 1.0 3
  effect_ctrl 12 65535 70 0xFE05 1 "lamp" 0.0 1.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 55
  effect_ctrl 12 65535 5 65535 0 "scrn" 960.0 540.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 60
  effect_ctrl 36 0xFFFE 1001 0xFFFE 0x8000000 "" 0.0 1.0 0.0 0.0 90.0 0.0 1.0 1.0 1.0 3 -5
  effect_ctrl 19 0xFFFE 3 500
  effect_ctrl 20 65535 55 1.0 0.5 0.5 1.0 250 1
  effect_ctrl 21 65535 55 1.0 0.5 0.5 1.0 0 0
  effect_ctrl 25 65535 55 0.2 0.8
  effect_ctrl 23 0xFFFE 3 2.0
  effect_ctrl 12 0xFFFE 1001 0xFFFE 0 "" 0.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 3
  effect_ctrl 24 0xFFFE 3 0xFFFE
  effect_ctrl 30 0xFFFE 3 0.5
  effect_ctrl 26 "lamp"
  effect_ctrl 13 0xFFFE 3 1
  effect_ctrl 14 65535 55 0
  effect_ctrl 15 0xFFFE 40 1
  effect_ctrl 22 ""
  effect_ctrl 27 0xFFFE
  effect_ctrl 28 5000 "ef_id" 1
  effect_ctrl 29 0
  effect_ctrl 31 0xFFFE 40
  effect_ctrl 33 0xFFFE 40 0
  effect_ctrl 34 65535 70 "ef_fire"
  effect_ctrl 35
  effect_ctrl 11 65535 70
  effect_ctrl 17 0xFFFE 3
  end
)"},
    {"field_registry", R"(
.function Main
Main:
  look_point 0 "LP_a" 1 0xFFFE 1.5 999999.0 2.0 3.0 0.0 1.0 0.0 4
  look_point 1 0xFFFE
  look_point 2
  group_box_flag 0 "GB_a" 3
  group_box_flag 1 "GB_a" 1
  map_marker 1 5 130 0 0 0 0xFFFE 1.0 2.0 3.0 ""
  map_marker 3 6 145 1 2 3 65535 0.0 0.0 1.0 "DefaultEntry"
  map_marker 10 0 0 0 0 0 0xFFFE 0.0 0.0 0.0 ""
  map_marker 255 0 0 0 0 0 0 0.0 0.0 0.0 ""
  random_phase 0 "walk" 0xFFFE 0.2 0.8
  random_phase 1 "walk" 65535
  fall_return_point 0 1.0 2.0 1000.0
  fall_return_point 0 1.0 2.0 1000.0
  ride 13 1
  ride 2 0
  ride 3 0
  ride 4 0
  ride 5 0
  ride 7 0
  ride 14 0
  ride 11 0
  ride 17 0
  ride 18 0
  ride 15 0
  ride 16 0
  chara_viewer 0
  chara_viewer 2
  chara_viewer 1
  chara_viewer 77
  active_voice 12 0 0.5
  active_voice 9999 1
  active_voice 0 2 0xFFFE 3.0 100 0 "TK_near" 2.0
  active_voice 0 3 "lamp" 3.0 0 200 "TK_lamp" 2.0
  active_voice 24 4
  ride 1 0
  end
)"},
    {"chr_equipment", R"(
.function Main
Main:
  attach_equip 0 0xFFFE "W_SWORD" "R_hand_point" 1.0 2.0 3.0 10.0 20.0 30.0 1.0 1.0 1.0
  attach_equip 2 0xFFFE "R_hand_point" "L_hand_point" 0 0 0 0 0 0 0 0 0
  attach_equip 3 0xFFFE "" "" 1e30 -1e30 0 0 0 0 0 0 0
  attach_chr 0 0xFFFE 0xFFFE "" "Lamp" 1
  attach_chr 3 0xFFFE 1e30 0 0 720.0 -720.0 1e30 0 0 0
  attach_chr 12 0xFFFE "lamp01" "" "" 0
  attach_chr 254 0xFFFE "Foot" 0.0
  attach_chr 255 0xFFFE "Foot" -1.0
  chr_mesh_node 0 0xFFFF "__map__" "" 0
  chr_mesh_node 4 0xFFFE "" "abcd" ""
  chr_mesh_node 5 0xFFFE "" "Root"
  chr_node_override 0xFFFE 100 "Root"
  chr_node_override 0xFFFE 1 "Root"
  play_equip_animeclip 0xFFFE "R_hand_point" "open" 1 0 0.2 -1 -1 -1
  end
)"},
    {"chr_map_objects", R"(
.function Main
Main:
  obj_cmd 0 "*" 0xFFFFFFFF
  obj_cmd 9 "a_fragment_longer_than_thirty_one_characters"
  obj_cmd 12 "door01" 1e30 0 0
  obj_cmd 16 "" 0xFFFE 9 "Lamp" 0.5 0 0 0 1 0
  obj_cmd 25 "door01"
  chr_asset 3 "NO_SUCH_PACKAGE"
  chr_asset 2 ""
  check_name 0 "*?*"
  check_name 2 0xFFFE "aniwait"
  check_name 3 ""
  end
)"},
    {"chr_commu_event", R"(
.function Main
Main:
  commu_event 4
  commu_event 2 1 0xFFFE 5.0 0.5 1.0 3 20
  commu_event 0
  commu_event 3 0xFFFE 0.0 0.0 0.0
  commu_event 6 "prop01"
  commu_event 5 1
  commu_event 1
  end
)"},
    {"window_commands", R"(.script wnd
.function Main
Main:
  msg_layout 5 100 700 900 -1 2
  msg_show 0xFFFE "Hello\x10\x01\x02 there\x11\x00\x00\x00\x00 end"
  msg_layout 1 -1 2 3 4
  msg_layout 13 1.0 2.0 3.0 4.0 1
  msg_close 0
  list_menu 0 1 3 42.0 0x105
  list_menu 1 1 "One" 10
  list_menu 18 1 "Like" 5 4
  list_menu 8 1 "S" 5 1 2
  list_menu 9 1 "more" 7
  list_menu 5 1 40 1
  list_menu 2 1 1 -1 -2 1
  list_menu 15 1
  list_menu 3 1
  button_menu 0 6 2 42.0 0
  button_menu 12 0 1 2 3 4 0xFFFE 1
  fade 101 0 1.0 0
  fade 13 2 9
  fade 104 100 1.0 -3
  fade 10 200
  fade 12 0
  fade 11 0
  screen_tint 1 1.0 0.5 0.25 1.0 100
  field_value 3 "obj" 1.0 2.0 3.0 4.0 5.0 6.0
  field_value 1002
  notice_log 0 9 1 2 3
  item 0 100 5
  item 8 565 3
  item 30 1 9 1 0
  item 2 10000 1
  school_grade 3 0xFFFFFFFF
  quest_query 300 2 999 1 2
  chara_note 0 0xFFFF 0x4301
  chara_note 5 0xFFFF 0x100
  note_count 10
  end
)"},
    {"equip_travel_teams", R"(.script equip
.function Main
Main:
  equip 0 0xFFFE 150 255 1
  equip 3 5 4000 2 0 1
  equip 4 65535 254 0
  equip 6 65535 255 9 1 1
  equip 8 9999 15 1
  equip 15 5 3649 1
  arts 2 5
  arts 3 65535
  craft 0 5 0
  craft 8 5 6000 1
  craft 16 5 65535
  map_jump 21 0
  map_jump 7 0 1 2
  map_jump 23 749
  map_jump 24 0x1234
  map_jump_mark 2 4 9999
  map_jump_mark 6 3 1 50 60
  maya_scene 0 "scene" "root" 2
  maya_scene 2 "clip" 0.5 -1 -3 1 2
  maya_scene 20 0xFFFE "node" 9
  maya_scene 50 "node" 6 2
  maya_scene 3 200
  team_edit 2 20 5
  team_edit 5 3 255
  team_edit 0 4 200
  team_edit 6
  note_count 40
  end
)"},
    {"monitors_pictures", R"(.script pict
.function Main
Main:
  monitor 0 0 0xFFFE "tv01" "screen" 3
  monitor 1 12 1.0 2.0 3.0 4.0 5.0 6.0 7.0
  monitor 2 0 1.0 2.0 3.0
  monitor 4 10
  chara_clone 2 0 0xFFFE 1
  chara_clone 0 0 0xFFFE 99 1.0 2.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 -100 9
  chara_clone 1 0 0xFFFE 3 2.0 -1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 100 3
  chara_clone 12 0 0xFFFE "I_WHITE_WITH_A_NAME_LONGER_THAN_ITS_FIELD" -4.0 4.0
  chara_clone 25 0 0xFFFE "node_name_longer_than_sixty_four_characters_to_see_that_it_is_cut_here"
  chara_clone 14 0 0xFFFE 0xFFFF 0 0
  chara_clone 5 0 0xFFFF 200 1
  chara_clone 6 0 var:3
  chara_clone 4 0 0xFFFE -300 2
  chara_clone 7 0 0xFFFE 10.0 -5.0 200 1
  chara_clone 8 0 0xFFFE 1
  chara_clone 9 0 0xFFFE 0.1 1.5 30.0 -5.0 0.0 2.0 300 1
  chara_clone 10 0 0xFFFE 12.0 -8.0
  chara_clone 11 0 0xFFFE 0xFFFFFFFF
  chara_clone 13 0 0xFFFE 7
  chara_clone 15 0 0xFFFE 0xFFFF 50 "screen"
  chara_clone 15 0 0xFFFE 0xFFFE 0xFFFFFFFF "node_name_longer_than_sixty_four_characters_to_see_that_nothing_is_found"
  chara_clone 16 0 0xFFFE 0x1FF 2 -1
  chara_clone 17 0 0xFFFE "I_MISSING" 1.0 2.0
  chara_clone 18 0 0xFFFE "" -1.0 2.0
  chara_clone 19 0 0xFFFE "I_WHITE" 1.0 -2.0
  chara_clone 20 0 0xFFFE 1
  chara_clone 21 0 0xFFFE 20
  chara_clone 22 0 0xFFFE 0xFFFFFFFF
  chara_clone 22 0 0xFFFE 3
  chara_clone 23 0 0xFFFE -4000.0 4000.0
  chara_clone 24 0 0xFFFE 720.0
  chara_clone 8 0 0xFFFE 0
  chara_clone 3 0 0xFFFF
  end
)"},
    {"minigame_rows", R"(.script mgrows
.function Main
Main:
  field_ctrl 101 5 1.5 2.5 3.5 90.0 4.5 5.5 6.5
  field_ctrl 108 3 11 12
  field_ctrl 111 0 7 40
  field_ctrl 111 1 7 40
  field_ctrl 115 2 9
  field_ctrl 121 6
  field_ctrl 107 1
  end
)"},
    {"limited_missions", R"(.script lim
.function Main
Main:
  limited_mission 2 0xFFFF 200 0xFFFF 0xFFFF
  limited_mission 3 10 4 7
  limited_mission 4
  limited_mission 5
  limited_mission 1
  limited_mission 0
  limited_mission 200
  end
)"},
    {"infinity", R"(.script inf
.function Main
Main:
  infinity 1
  infinity 3
  infinity 9
  infinity 33 1
  infinity 63
  infinity 50
  infinity 57
  infinity 58
  infinity 62 2
  infinity 61 0
  infinity 16 var:3
  infinity 54 0x30 1
  infinity 60 1 5 2
  infinity 11 2 1
  infinity 46 0
  infinity 47 1
  infinity 33 0
  infinity 2
  infinity 200
  end
)"},
    // The trial screen and the notice plate as the field has them: the
    // query, the list opened and waited on, plates shown with times a
    // script could mean or not, a variant past the last, and hidden.
    {"extra_screens", R"(.script ext
.function Main
Main:
  infinity 26
  infinity 27
  infinity 28
  trial_info 0 0 0.5 0.5
  trial_info 0 1 0.0 -3.0
  trial_info 1
  trial_info 0 9 1.0 1.0
  trial_info 1
  trial_info 1
  infinity 29 1
  infinity 30 1
  end
)"},
    // The floor's own sub-commands on a floor map: the warp by its codes,
    // the goal, bridges past the map's objects, trap walls and colour, the
    // house, the entries and the raid's party and history.
    {"infinity_floor", R"(.script inff
.function Main
Main:
  infinity 1
  infinity 4 10
  infinity 4 255
  infinity 4 0
  infinity 7
  infinity 13
  infinity 8
  infinity 10 255
  infinity 11 255 1
  infinity 11 3 0
  infinity 12 1
  infinity 18 0
  infinity 34
  infinity 18 1
  infinity 24
  infinity 38
  infinity 39
  infinity 40 0
  infinity 40 1
  infinity 42
  infinity 44
  infinity 49 2
  infinity 48
  infinity 51
  infinity 52
  infinity 53
  infinity 54 0xFFFF0 1
  infinity 55
  infinity 56
  infinity 64
  infinity 2
  end
)"},
    // The raid's group and formation, the party preset, the rewards and
    // lottery results, and the extra screens' opens and waits.
    {"infinity_raid", R"(.script infr
.function Main
Main:
  infinity 1
  infinity 52
  infinity 54 2 1
  infinity 60 1 5 2
  infinity 60 0 5 0
  infinity 60 0 5 9
  infinity 23
  infinity 14
  infinity 15
  infinity 25 12
  infinity 25 3
  infinity 59
  infinity 57
  infinity 58
  infinity 29 1
  infinity 16 var:3
  infinity 17
  infinity 31
  infinity 32
  infinity 35
  infinity 30 1
  infinity 27
  infinity 26
  infinity 28
  infinity 36
  infinity 41
  infinity 45
  infinity 37 1
  infinity 2
  end
)"},
};

// Every sub-command of the mini-game command, run from the second function
// after the first started a game: none (100), the mech battle (114), the
// stage shooter (116) and the dial (113).
constexpr const char* kMinigameCommands = R"(Commands:
  minigame_cmd 0
  minigame_cmd 1
  minigame_cmd 2
  minigame_cmd 15 1
  minigame_cmd 16
  minigame_cmd 17 1 1
  minigame_cmd 18 2 3
  minigame_cmd 19
  minigame_cmd 20 1 1 "mech"
  minigame_cmd 20 2 1
  minigame_cmd 20 3 1
  minigame_cmd 20 4 3
  minigame_cmd 20 5 1 30.0 2.0 0.5 4.0
  minigame_cmd 20 6 1 2 1 2.0 3
  minigame_cmd 20 7 1
  minigame_cmd 20 9 1 1
  minigame_cmd 20 9 0 1
  minigame_cmd 20 10 1 2 3 4 5
  minigame_cmd 20 11 1 0
  minigame_cmd 20 11 1 200
  minigame_cmd 20 13 0 1
  minigame_cmd 20 13 0 99
  minigame_cmd 20 13 1 0
  minigame_cmd 20 13 2 1
  minigame_cmd 20 13 3 0
  minigame_cmd 20 13 4 0
  minigame_cmd 20 13 5 1
  minigame_cmd 20 14 1 1
  minigame_cmd 20 15 1
  minigame_cmd 20 15 3
  minigame_cmd 20 15 9
  minigame_cmd 20 16 1
  minigame_cmd 20 17 0xFFFF 1
  minigame_cmd 20 18 1 2
  minigame_cmd 20 19 0 5
  minigame_cmd 20 19 1 5
  minigame_cmd 20 20 1
  minigame_cmd 20 21 1 1 "Go"
  minigame_cmd 20 22 1 9
  minigame_cmd 20 24 1
  minigame_cmd 20 25 1 "t" var:2
  minigame_cmd 20 25 1 "NODE_AIM_0123456789_0123456789_0123456789_0123456789_0123456789_0123456789" var:2
  minigame_cmd 20 25 1 "" var:2
  minigame_cmd 20 26 1
  minigame_cmd 20 27 1
  minigame_cmd 20 21 1 255 "MG14_Prog_Help"
  minigame_cmd 49 28
  minigame_cmd 35 2 1
  minigame_cmd 50 1 "a"
  minigame_cmd 50 4570 "a"
  minigame_cmd 51 2 "b"
  minigame_cmd 52 0 1
  minigame_cmd 52 1 1
  minigame_cmd 52 2 0
  minigame_cmd 52 3 0
  minigame_cmd 52 4 1
  minigame_cmd 52 5 1 "node"
  minigame_cmd 52 5 -7 "node"
  minigame_cmd 52 0 -2147483648
  minigame_cmd 52 2 -1
  minigame_cmd 52 6 9
  minigame_cmd 52 200 9
  minigame_cmd 53 1 500
  minigame_cmd 53 4 0
  minigame_cmd 54 1 2
  minigame_cmd 55 3
  minigame_cmd 56 1 1 "s"
  minigame_cmd 58 1 2 1 2 3 4 5 6 7 8
  minigame_cmd 58 1 65535 1 2 3 4 5 6 7 8
  minigame_cmd 59 1 1
  minigame_cmd 60 20 250
  minigame_cmd 61 3 250
  minigame_cmd 62 5
  minigame_cmd 63 4
  minigame_cmd 64
  minigame_cmd 65 1 1 2.0 100
  minigame_cmd 65 1 65535 1.0e30 65535
  minigame_cmd 66 1 3
  minigame_cmd 67 1 3
  minigame_cmd 68 1 1
  minigame_cmd 69 1 1
  minigame_cmd 70 1 -1 2
  minigame_cmd 70 0xFFFF 9999 1
  minigame_cmd 71
  minigame_cmd 72 1
  minigame_cmd 73 1
  minigame_cmd 74 1 1.0 2.0 3.0
  minigame_cmd 74 1 -1.0e30 1.0e30 0.0
  minigame_cmd 75 1
  minigame_cmd 76 9 1
  minigame_cmd 77
  minigame_cmd 78
  minigame_cmd 79
  minigame_cmd 80 5
  minigame_cmd 81 1 -50 1
  minigame_cmd 81 1 -2147483648 0
  minigame_cmd 81 1 2147483647 255
  minigame_cmd 82
  minigame_cmd 83 1.0 2.0
  minigame_cmd 83 -1.0e38 0.0
  minigame_cmd 84 0
  minigame_cmd 84 1
  minigame_cmd 85
  minigame_cmd 86 1
  minigame_cmd 88
  minigame_cmd 89 1
  minigame_cmd 89 -2147483648
  minigame_cmd 90
  minigame_cmd 99
  minigame_cmd 3
  minigame_cmd 255
  minigame_cmd 57
  minigame_cmd 20 23
  end
)";
// The second column is the first operand of field_ctrl, kept as text because main splices it
// straight into the source: "113" becomes the line "field_ctrl 113 0". All rows share the one
// command list, so the four seeds differ only in which game, if any, is there to answer it. A new
// game needs only a row here, provided the runner's application() installs it.
constexpr const char* kMinigameSeeds[][2] = {
    {"minigame_none", "100"},
    {"minigame_mech", "114"},
    {"minigame_shooter", "116"},
    {"minigame_dial", "113"},
};

// Every mode of the battle command, the like levels, the victory talk and
// the battle counters, once with small values and once with hostile ones
// (ids past every table, the largest counts and negative amounts).
std::string battleCommandSeed(bool hostile) {
    // Turns the name of an operand kind into one literal in assembler syntax, picking the small or
    // the hostile form by the captured flag. The return type is spelled out because every branch
    // yields a character pointer; without it the lambda would return a pointer, and joining it to
    // a string literal further down would not compile.
    auto value = [hostile](const std::string& kind) -> std::string {
        // The escaped quotes belong to the operand: the assembler has to see a quoted string, as
        // in the seeds above.
        if (kind == "str") {
            return hostile ? "\"\"" : "\"chr001\"";
        }
        // Both forms carry a decimal point, and the hostile one is a large negative but finite
        // number, so this seed tries far-off distances and times rather than infinities or NaN.
        if (kind == "f32") {
            return hostile ? "-100000.0" : "1.5";
        }
        // The three signed kinds share one pair. -32768 is the lowest value of 16 bits and an
        // unremarkable one in 32, while -1 is the usual near miss for code that takes a signed
        // operand as an index or a count.
        if (kind == "i8" || kind == "i16" || kind == "i32") {
            return hostile ? "-32768" : "-1";
        }
        // 255 is the largest value an unsigned byte holds, so a table indexed by such an operand
        // is asked for its furthest possible entry; 2 stays near the start.
        if (kind == "u8") {
            return hostile ? "255" : "2";
        }
        // A typed operand gets a bare integer here, not one of the var: or work: forms, which the
        // every_form seed covers. -2147483647 is one above the lowest 32-bit number, so it can
        // still be negated without overflow, but adding a further negative amount to it soon
        // overflows.
        if (kind == "typed") {
            return hostile ? "-2147483647" : "3";
        }
        // Every kind not named above ends here, including one added to the schema later, so a new
        // kind gets a 16-bit style number without any error. 65535 is the largest 16-bit value;
        // 0xFFFE is 65534, the number the handwritten seeds pass in many places where a command
        // takes a character. A kind that needs another syntax must get its own branch before this
        // line.
        return hostile ? "65535" : "0xFFFE";
    };
    // Everything goes into a single function, the only one declared, so the runner starts just
    // this one and gives it one resume. The lines therefore run in the order they are appended
    // below, and a command that ends the resume keeps the ones after it from being reached until
    // the fuzzer rearranges the seed.
    std::string source = ".function Main\nMain:\n";
    // These commands are generated from the assembler's own schema instead of being typed out, so
    // a mode added there appears in both battle seeds without a change here. The order of the
    // names is the order of their lines in the script.
    for (const char* name : {"bt_command", "like_level", "btl_win_link"}) {
        // The lookup goes by the command's name in the schema, which has to match the spelling in
        // the list above exactly.
        const ScriptTool::CommandSchema* schema = ScriptTool::findSchemaByName(name);
        // A name the schema does not know adds no lines, and the seed is still built from the
        // other commands. After renaming a command in the schema, rename it in the list as well,
        // since nothing reports that its lines are gone.
        if (schema == nullptr) {
            continue;
        }
        // One line is made for each mode, from its number and the description of its operands.
        // Every operand of a line takes its value from the same column, small or hostile; mixing
        // the two within a line is left to the fuzzer's mutations.
        for (const auto& [mode, operands] : schema->modes) {
            // The word "submode" stands in place of an operand list, so there are no kinds to fill
            // in and no line is written. The forms of bt_command that take a second number have
            // entries of their own, with codes from 1000 up, and are handled next.
            if (operands == "submode") {
                continue;
            }
            // For bt_command a code of 1000 or more packs two numbers, the mode in the thousands
            // and the second number in the last three digits: a code of 12005 would be written as
            // "12 5", and one of 37 as "37". The other two commands keep their number whole
            // whatever its size. The name is wrapped in a std::string for the comparison because
            // comparing two character pointers would compare addresses, not letters.
            std::string line = std::string("  ") + name + " " +
                               (mode >= 1000 && std::string(name) == "bt_command"
                                    ? std::to_string(mode / 1000) + " " + std::to_string(mode % 1000)
                                    : std::to_string(mode));
            // The kinds have to be walked in the order the schema gives them, as the assembler
            // matches operands by position. A mode without operands skips the loop and leaves just
            // the command and its number.
            for (const std::string& kind : ScriptTool::operandKinds(operands)) {
                // The space goes before each value, so the line never ends in a stray one. For
                // operands u8 and then str, the small seed would append 2 "chr001" and the hostile
                // one 255 followed by an empty pair of quotes.
                line += " " + value(kind);
            }
            // The line break ends the command; without it the next command's name would be read as
            // one more operand of this one.
            source += line + "\n";
        }
    }
    // The counters are written by hand because add_battle_count is not in the list of names above.
    // In the small seed the amounts 1 and -5 go to the same counter, so the second takes away more
    // than the first gave. The hostile seed pairs the largest byte, 255, with a huge negative
    // amount, then gives counter 23 the largest positive 32-bit amount, 2147483647, where any
    // earlier count above zero would make a plain sum overflow.
    source += hostile ? "  add_battle_count 255 -2147483647\n  add_battle_count 23 2147483647\n"
                      : "  add_battle_count 3 1\n  add_battle_count 3 -5\n";
    // These go in with the number alone and no operands after it, in the same form in both seeds
    // since the hostile flag plays no part here. They come after the generated lines, so whatever
    // state those leave behind is what these commands meet.
    for (int sub : {28, 41, 214, 255}) {
        source += "  bt_command " + std::to_string(sub) + "\n";
    }
    // The closing end belongs to Main and must stay the last line: the function has no other stop,
    // and it is what finishes the run when no command before it has done so.
    return source + "  end\n";
}

}  // namespace

// Collects all sources first, then assembles and writes them, each seed giving three files in DIR:
// NAME.dat, NAME_enciphered.dat and NAME_cut.dat. The exit code tells a caller what happened: 0
// when every source assembled, 1 when one did not, 2 for a wrong command line.
int main(int argc, char** argv) {
    // Exactly one argument is accepted, so a folder name with an unquoted space in it prints the
    // usage instead of filling the wrong folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    // The folder is joined to the file names with a slash below, so it may be given without one at
    // its end.
    const std::string dir = argv[1];
    // The strings are owned copies because the mini-game and battle sources are put together at
    // run time and have no literal behind them. The first of each pair is the file stem: two
    // entries with the same stem would be given the same three paths, so it must be unique across
    // all the loops and calls below. The vector also fixes the order in which sources are
    // assembled, and so which mistake is reported first.
    std::vector<std::pair<std::string, std::string>> seeds;
    // Each row is an array of two pointers, which the binding splits into stem and source; both
    // are copied into strings as they are added.
    for (const auto& [name, source] : kSeeds) {
        seeds.emplace_back(name, source);
    }
    // The game number is bound as text, ready to be joined into the source without a conversion.
    for (const auto& [name, game] : kMinigameSeeds) {
        // Start is declared before Commands so that it gets index 0 and runs first; the runner
        // lets go of the games only after both functions have run, so the one started here is
        // still there for the second. Start needs its own end, or it would run on into the
        // Commands label that opens the shared list. The first literal is made a std::string
        // because plain literals and pointers cannot be joined with a plus sign.
        seeds.emplace_back(name, std::string(".script mg\n.function Start\n.function Commands\nStart:\n  field_ctrl ") + game +
                                     " 0\n  end\n" + kMinigameCommands);
    }
    // The small and the hostile seed hold the same commands in the same order and differ in their
    // operand values and counter lines, which gives the fuzzer two close relatives to cross with
    // each other.
    seeds.emplace_back("battle_commands", battleCommandSeed(false));
    seeds.emplace_back("battle_commands_hostile", battleCommandSeed(true));
    // From here on all seeds are treated alike, whether typed out or generated, so a further
    // damaged or wrapped form added to this loop is produced for every one of them.
    for (const auto& [name, source] : seeds) {
        // The buffers are made anew for each seed, so no bytes or error text of an earlier one can
        // end up in the next.
        ScriptTool::Bytes bytes;
        std::string error;
        // A source that does not assemble stops the program at once instead of being left out, so
        // a typing mistake or a changed operand list in the schema shows up as a failed run and
        // not as a quietly smaller corpus. Files of the seeds before it have already been written
        // and stay in the folder.
        if (!ScriptTool::assemble(source, bytes, &error)) {
            // The stem comes first because the assembler is handed only the text and cannot know
            // which seed it belongs to.
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
        // This is the bare form. Both script targets can use it if it is small enough: the one
        // that only runs scripts returns early for inputs over 65,536 bytes and the loader's over
        // 1,048,576, so a seed has to keep within the first limit to serve both.
        TblTool::writeFileBytes(dir + "/" + name + ".dat", bytes);
        // The second form gets its own buffer because the bare bytes are needed again for the cut
        // file below.
        ScriptTool::Bytes enciphered;
        // The same text is assembled again with one directive added, so the two files carry the
        // same script and differ in the container. The leading line break keeps the directive on a
        // line of its own even if a source should end without one; where the source already ends
        // in a break, it only adds an empty line.
        ScriptTool::assemble(source + "\n.encipher\n", enciphered, &error);
        TblTool::writeFileBytes(dir + "/" + name + "_enciphered.dat", enciphered);
        // Keeps the first three quarters of the bare form. Multiplying before dividing loses less
        // to rounding: 1000 bytes give 750, and 10 give 30 / 4 = 7, where dividing first would
        // give 6. The front of the image is left as it was, so anything in it that refers to the
        // last quarter now points past the end of the file, which is the case the loader has to
        // withstand. The count can never exceed the size, so the range stays inside the buffer.
        ScriptTool::Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 3 / 4));
        // The cut form is taken from the bare bytes, so the loader meets the damage directly and
        // not behind the cipher.
        TblTool::writeFileBytes(dir + "/" + name + "_cut.dat", cut);
    }
    // Reached only once every source has assembled.
    return 0;
}

// Data versions of the project files. Every file begins with its writer's version; a reader
// registers the fields of that version, reads them, and fills what an older file lacks. Each
// version at which a stored layout changed has a name here, with what it changed.
#pragma once

const int DATA_VERSION = 616;              // written by both programs
const char* const DATA_VERSION_TEXT = "616";

// Animation records
const int VER_ANIME_SAMPLE            = 55;   // cEdAnime: sample number, kind and start frame stored
const int VER_ANIMESET_FLY_SHIFT      = 119;  // cEdAnimeSet: flying shift stored; four animations kept
const int VER_ANIMESET_FLY_NAMES      = 128;  // cEdAnimeSet: animations 2 and 3 named 飛行 / 飛行移動
const int VER_BMPCHARA_SAME_AS_FILE   = 152;  // cEdBmpCharaExc: name-follows-file flag stored
const int VER_BMPCHARA_HUGE           = 172;  // cEdBmpCharaExc: huge flag and huge size stored

// Database records with a name that may follow the file name
const int VER_SAME_AS_FILE            = 151;  // sword type, effect, picture, sound, music: flag stored
const int VER_SAME_AS_FILE_KEPT       = 153;  // every name-follows-file flag: earlier values are reset

// Sword positions
const int VER_SWORDPOS_FLIP           = 138;  // cEdSwordPos: flip X and flip Y stored

// Character and screen effects
const int VER_EFFECT_PARAM_DEFAULTS   = 511;  // wave roughness and circle roughness stored meaningfully

// World map pages
const int VER_WORLDPAGE_SCORE         = 209;  // cEdWorldEventPage: total score condition stored

// Editor settings (cEditConfig, cEdWindowPos)
const int VER_WINDOWPOS_VALID         = 72;   // cEdWindowPos: valid flag stored
const int VER_EDITCONFIG_LAST_STAGE   = 73;   // cEditConfig: last stage path stored
const int VER_EDITCONFIG_REPLACE      = 87;   // converter: line colour replacement stored
const int VER_EDITCONFIG_SHEET_PAGES  = 95;   // block, chara and item sheet pages stored
const int VER_WINDOWPOS_VISIBLE       = 122;  // cEdWindowPos: visible flag stored
const int VER_EDITCONFIG_NO_LEGACY    = 129;  // the leading legacy string is gone
const int VER_EDITCONFIG_PLACEMENTS   = 130;  // new-stage settings and eleven placements stored
const int VER_EDITCONFIG_GROWTH       = 198;  // stage growth directions stored
const int VER_EDITCONFIG_BAR_HEIGHTS  = 288;  // status-bar and toolbar heights stored

// Project options (cPrjOption)
const int VER_PRJOPTION_NEW_INHERIT   = 50;   // "ステージ" and "ステージ→配置" inherit flags stored
const int VER_PRJOPTION_PARENTS       = 51;   // parent kinds stored
const int VER_PRJOPTION_COMMON_PLACE  = 70;   // "コモン→配置" parent kinds and flags stored
const int VER_PRJOPTION_PLACEMENTS    = 71;   // eleven window placements stored (until 129)
const int VER_PRJOPTION_CHARA_37      = 81;   // character flag vectors grown to 37
const int VER_PRJOPTION_INSERT_88     = 88;   // block group 5, character 14, item 7 inserted
const int VER_PRJOPTION_BLOCK_11      = 92;   // block flag vectors grown to 11
const int VER_PRJOPTION_INSERT_105    = 105;  // character group 3 inserted
const int VER_PRJOPTION_DEFAULTS      = 120;  // default block, character and item records stored
const int VER_PRJOPTION_NO_LEGACY     = 130;  // legacy values and placements gone
const int VER_PRJOPTION_OLD_VER_STAGE = 142;  // old-version stage handling stored
const int VER_PRJOPTION_INSERT_168    = 168;  // character group 27 inserted
const int VER_PRJOPTION_INSERT_201    = 201;  // character group 24 inserted
const int VER_PRJOPTION_INSERT_210    = 210;  // character group 21 inserted

// Stage files (cEdStage, cEdVanishArea, cEdBgLayer)
const int VER_BGLAYER_SPEEDS          = 61;   // cEdBgLayer: speeds as doubles, auto-scroll stored
const int VER_BGLAYER_SHOWN           = 62;   // cEdBgLayer: shown at start and two spare doubles stored
const int VER_VANISH_ALL_SIDES        = 125;  // cEdVanishArea: right, top and bottom switches stored
const int VER_STAGE_FLY_CHARA_RECT    = 155;  // flying rectangles and positions against characters stored
const int VER_STAGE_MUSIC_LOOP        = 166;  // music loop stored
const int VER_STAGE_TRAILER           = 173;  // the file ends with its trailer
const int VER_STAGE_RECOVERABLE       = 174;  // a missing trailer means an interrupted save
const int VER_STAGE_RANKING_HP_SP     = 181;  // ranking items 3 and 4 (remaining HP and SP) meaningful
const int VER_STAGE_STATUS_WINDOW     = 183;  // status window switch stored
const int VER_STAGE_SKIP_CLEAR_WAIT   = 184;  // skip the stage-clear wait stored
const int VER_STAGE_MUSIC_KEEP        = 199;  // keep unchanged music stored
const int VER_STAGE_BLOCK_RECTS       = 200;  // rectangles against blocks stored
const int VER_STAGE_WHEEL             = 208;  // wheel direction kept by the document
const int VER_STAGE_READY_CAPTION     = 225;  // READY caption switch stored

// System settings (cEdSystem and its sub-records)
const int VER_SYSTEM_TEST_FLOWS       = 113;  // test-play flows outside test play stored
const int VER_SYSTEM_TITLE_IMAGE      = 157;  // title image switch stored
const int VER_SYSTEM_SCORE_DISPLAY    = 167;  // high and total score switches stored
const int VER_SYSTEM_STOCK_16         = 168;  // stock target 16 inserted
const int VER_SYSTEM_AUTOSAVE         = 169;  // autosave menu entry and terms inserted
const int VER_SYSTEM_EVEN_SPACING     = 170;  // even character spacing stored
const int VER_SYSTEM_RANKING_HP_SP    = 181;  // ranking items 3 and 4, terms 8 and 9 inserted
const int VER_SYSTEM_REPLAY_KEYS      = 184;  // F1/F2 replay saving stored
const int VER_SYSTEM_CLEAR_1UP        = 185;  // extra life at stage clear stored
const int VER_SYSTEM_RANKINGS         = 186;  // ranking set-up per mode stored
const int VER_SYSTEM_BITMAP_DEPTH     = 187;  // bitmap depth and transparent colour stored
const int VER_SYSTEM_RESET_VARS       = 188;  // reset common variables on death stored
const int VER_SYSTEM_LIVES            = 191;  // unlimited lives, map on death, lives on map stored
const int VER_SYSTEM_TEST_RESET_VARS  = 192;  // test play resets common variables stored
const int VER_SYSTEM_RETRY_TERMS      = 193;  // terms 22 and 23 inserted
const int VER_SYSTEM_STOCK_14         = 201;  // stock target 14 inserted
const int VER_SYSTEM_MUSIC_LOOP       = 202;  // music loop flags stored
const int VER_SYSTEM_STATUS_NUMBER    = 204;  // status item number switch stored
const int VER_SYSTEM_FONT             = 205;  // font index stored
const int VER_SYSTEM_STOCK_9          = 210;  // stock target 9 inserted
const int VER_SYSTEM_COMPAT_212       = 214;  // compatibility switch for 2.12 stored
const int VER_SYSTEM_DROPPED_FIRST    = 221;  // one value stored from here ...
const int VER_SYSTEM_DROPPED_END      = 260;  // ... until this version (exclusive)
const int VER_SYSTEM_RETRY            = 224;  // retry from the pause menu stored
const int VER_SYSTEM_COMPAT_260       = 261;  // compatibility switch for 2.60 stored
const int VER_SYSTEM_DEATH_EFFECT     = 272;  // death effect on status and code kills stored
const int VER_SYSTEM_INI_DIRECT3D     = 286;  // System.ini entry "Direct3D" inserted
const int VER_SYSTEM_INVINCIBLE_FX    = 287;  // invincibility effect stored
const int VER_SYSTEM_COLOR_ANIMATION  = 289;  // 256-colour animation stored
const int VER_SYSTEM_STOCK_RESET      = 501;  // reset-after-death switches stored
const int VER_SYSTEM_EFFECT_SPEED     = 515;  // effect speed stored
const int VER_SYSTEM_COMPAT_523       = 525;  // compatibility switch for 5.23 stored
const int VER_SYSTEM_COMPAT_554       = 555;  // compatibility switch for 5.54 stored
const int VER_SYSTEM_INI_STRETCH      = 567;  // System.ini entry "DD_VideoStretch" inserted
const int VER_SYSTEM_INI_FONT_CACHE   = 568;  // System.ini entries "D3D_FontCache", "DD_FontCache" inserted
const int VER_SYSTEM_STATUS_BAR       = 587;  // status item bar threshold and unit stored

// The game's player files: play data (story slots, Challenge.dat, replays) and rankings
const int VER_PLAYDATA_BGM_PLAY       = 166;  // cPlayData: music play value stored
const int VER_PLAYDATA_AUTOSAVE       = 169;  // cPlayData: auto-save flag stored
const int VER_PLAYDATA_HP_SP_TOTALS   = 182;  // cPlayData: remaining HP and SP totals stored
const int VER_PLAYDATA_RETURN_TO_MAP  = 190;  // cPlayData: return-to-map flag stored
const int VER_PLAYDATA_MAP_CURSOR     = 191;  // cPlayData: world-map menu cursor stored
const int VER_PLAYDATA_ENTERED_EVENT  = 194;  // cPlayData: entered-event value stored
const int VER_PLAYDATA_CARRY_OVER     = 501;  // cPlayData: carry-over flags stored (older files carry all)
const int VER_REPLAY_PLAY_DATA        = 173;  // replay files: the play data follows the input
const int VER_RANKING_HP_SP           = 181;  // ranking files: the HP and SP rankings exist

// Conditions (cEdCondition)
const int VER_COND_PERCENT            = 43;   // percent flag stored
const int VER_COND_OPERANDS           = 110;  // ranges, subjects, sources and scopes replace two s16 values
const int VER_COND_KIND_SHIFT         = 160;  // two kinds inserted before kind 5
const int VER_COND_STATE_ON_BLOCK     = 161;  // "on a block" state test inverted
const int VER_COND_STATUS_DEFENCE     = 168;  // character status inserted at row 10
const int VER_COND_STATUS_ROW5        = 203;  // character status inserted at row 5
const int VER_COND_FLAG_ROW6          = 210;  // character flag inserted at row 6

// Movement records (cEdMove)
const int VER_MOVE_MIRROR_ANGLE       = 158;  // reverse rotation when placed facing right
const int VER_MOVE_DIST_UNIT          = 159;  // distance unit
const int VER_MOVE_KEEP_DIR           = 162;  // keep facing, no move animation

// Shot records (cEdShot)
const int VER_SHOT_MIRROR_ANGLE       = 158;  // reverse rotation when the user faces right
const int VER_SHOT_FAIL_ON_ENEMY      = 197;  // summon fails on an enemy, apart from the player
const int VER_SHOT_SCROLL_SYNC        = 211;  // scroll sync stored
const int VER_SHOT_SCROLL_SYNC_SET    = 212;  // scroll sync no longer derived from the trajectory
const int VER_SHOT_ACCEL              = 213;  // acceleration

// Commands (cEdCommand): versions below which a kind's parameters are upgraded
const int VER_CMD_STAGE_CLEAR_PARAMS  = 145;  // stage clear has five parameters
const int VER_CMD_BGM_LOOP            = 166;  // music command: loop parameter
const int VER_CMD_STATUS_DEFENCE      = 168;  // status row inserted at 10
const int VER_CMD_TARGET_PARAM        = 189;  // target command: parameter inserted at 2
const int VER_CMD_PICTURE_PARAM       = 194;  // picture command: parameter inserted at 6
const int VER_CMD_EFFECT_MODE         = 195;  // effect commands: play mode inserted at 1
const int VER_CMD_SUMMON_PARAMS       = 203;  // summons lose their parameters, flow operation has three
const int VER_CMD_STATUS_ROW5         = 203;  // status row inserted at 5
const int VER_CMD_FLAG_ROW6           = 210;  // flag row inserted at 6
const int VER_CMD_SHOT_GRAPHIC        = 219;  // shot graphics numbered from 1 (graphic change command)
const int VER_CMD_SHOT_RECORD_GRAPHIC = 220;  // shot graphics numbered from 1 (shot record)
const int VER_CMD_CHARGE_ANGLE        = 514;  // charge movement: angle and mirroring
const int VER_CMD_MESSAGE_17          = 545;  // message: 17 parameters, p[10]; picture: p[11]
const int VER_CMD_MESSAGE_P10         = 546;  // message: p[10] from the position
const int VER_CMD_MESSAGE_P11         = 547;  // message: p[11] to p[15]; picture: p[12], p[13]
const int VER_CMD_MESSAGE_P16         = 556;  // message: p[16]

// Flows (cEdFlow)
const int VER_FLOW_TRIGGER_11         = 132;  // trigger inserted at 11
const int VER_FLOW_GROUP              = 163;  // group only for flows that always run
const int VER_FLOW_TRIGGER_5          = 164;  // two triggers inserted at 5

// Palette entries (cEdBlock, cEdChara, cEdItem)
const int VER_ENTRY_SHOT_GRAPHIC      = 219;  // shot graphics numbered from 1
const int VER_CHARA_DEFENCE           = 168;  // defence, inherit group 29
const int VER_CHARA_EFFECT_MODE       = 196;  // start and death effect modes
const int VER_CHARA_BODY_HIT_AREA     = 201;  // body hit area, inherit group 25
const int VER_CHARA_BODY_HIT_32       = 206;  // body hit area choice inserted at 2
const int VER_CHARA_SCROLL_SYNC       = 210;  // scroll sync, inherit group 21
const int VER_CHARA_INVINCIBLE_EFFECT = 285;  // invincible effect

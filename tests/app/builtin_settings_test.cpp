/*
 * Checks the two settings texts built into the program, engine and game, against tables of
 * expected values. The first test reads each table row through CParamMemory with a default that no
 * row expects, then compares the keys named in the text with the keys in the table. The second
 * checks the raw bytes: byte-order mark, line ends, section order and underlines. The third
 * searches the program's sources for section and key literals and reports those that neither text
 * holds. Lines and KeysOf parse the text on their own, without the reader under test.
 */
#include "app/builtin_settings.h"
#include "core/param_memory.h"
#include "core/program_key.h"
#include "platform/win32/utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Picks the CParam method that Read calls and the default that Sentinel prints. Both switch on it
// without a default label, so a new kind that has no case of its own would drop out of the switch
// and be treated as a String.
enum class Getter
{
    Bool,
    UInt8,
    UInt16,
    Int,
    Float,
    String
};

// Where the program's value comes from: the text itself, or the caller's default because the text holds
// no number for the getter (a value followed by a remark).
enum class From
{
    // The row's expected column is compared with what the reader returns.
    Text,
    // The expected column is not compared; the sentinel of the getter is. LIGHT_1_TYPE lists "1",
    // yet the test wants "-7777", which shows that the reader gave back the caller's default.
    Default
};

// One key with the way it is read and the result wanted. The order of rows has no effect, as each
// is looked up by name. A repeated row is merely checked twice: the three ABUSE rows that stand
// twice in GAME_KEYS become single entries once KeysOf puts them in a set.
struct KeyRow
{
    // Needed beside the key because names repeat between sections: DLG_BODY_TEXTURE_FILE_NAME is
    // in BUBBLE_TEXT, TOOLBAR and MENU_DIALOG, with a different path in each.
    const char* section;
    const char* key;
    Getter getter;
    const char* expected; // integers as decimals, floats as %g, strings as they stand
    From from;
};

// Rows for the engine text. The comparison is between strings, so a number has to be written just
// as Read prints it: "20000" and not "20000.0", "0.7" and not "0.70". A Bool is "0" or "1".
constexpr KeyRow ENGINE_KEYS[] = {
    {"WORLD", "ASK_ME_ON_START", Getter::Bool, "0", From::Text},
    {"WORLD", "WIDTH", Getter::UInt16, "1024", From::Text},
    {"WORLD", "HEIGHT", Getter::UInt16, "768", From::Text},
    {"WORLD", "COLOR_DEPTH", Getter::UInt8, "32", From::Text},
    {"WORLD", "FULLSCREEN", Getter::Bool, "1", From::Text},
    {"WORLD", "RESIZABLE", Getter::Bool, "0", From::Text},
    {"WORLD", "V_SYNC_ENABLE", Getter::Bool, "1", From::Text},
    {"WORLD", "FRAME_TIMER", Getter::Int, "0", From::Text},
    // The first of the two lines wins.
    {"WORLD", "SLEEP_TIMER", Getter::Int, "0", From::Text},
    {"CAMERA", "VIEW_NEAR_DISTANCE", Getter::Float, "1", From::Text},
    {"CAMERA", "VIEW_FAR_DISTANCE", Getter::Float, "20000", From::Text},
    {"CAMERA", "VIEW_NEAR_DISTANCE_SCREEN", Getter::Float, "-1000", From::Text},
    {"CAMERA", "VIEW_FAR_DISTANCE_SCREEN", Getter::Float, "1000", From::Text},
    {"CAMERA", "VIEW_DEG_FIELD", Getter::Float, "45", From::Text},
    {"LIGHT", "LIGHTING_ENABLE", Getter::Bool, "1", From::Text},
    {"LIGHT", "SPECULAR_ENABLE", Getter::Bool, "1", From::Text},
    {"LIGHT", "ALPHA_ENABLE", Getter::Bool, "1", From::Text},
    {"LIGHT", "LIGHT_1_ENABLE", Getter::Bool, "1", From::Text},
    {"LIGHT", "LIGHT_1_TYPE", Getter::Int, "1", From::Default},
    {"LIGHT", "LIGHT_1_POS_X", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_1_POS_Y", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_1_POS_Z", Getter::Float, "-5000", From::Text},
    {"LIGHT", "LIGHT_1_DIFFUSE", Getter::Float, "2", From::Text},
    {"LIGHT", "LIGHT_1_SPECULAR", Getter::Float, "0.7", From::Text},
    {"LIGHT", "LIGHT_1_AMBIENT", Getter::Float, "0.03", From::Text},
    {"LIGHT", "MATERIAL_1_DIFFUSE", Getter::Float, "1", From::Text},
    {"LIGHT", "MATERIAL_1_SPECULAR", Getter::Float, "1", From::Text},
    {"LIGHT", "MATERIAL_1_AMBIENT", Getter::Float, "1", From::Text},
    {"LIGHT", "LIGHT_2_ENABLE", Getter::Bool, "0", From::Text},
    {"LIGHT", "LIGHT_2_TYPE", Getter::Int, "1", From::Default},
    {"LIGHT", "LIGHT_2_POS_X", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_2_POS_Y", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_2_POS_Z", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_2_DIFFUSE", Getter::Float, "0.04", From::Text},
    {"LIGHT", "LIGHT_2_SPECULAR", Getter::Float, "0", From::Text},
    {"LIGHT", "LIGHT_2_AMBIENT", Getter::Float, "0", From::Text},
    {"LIGHT", "MATERIAL_2_DIFFUSE", Getter::Float, "1", From::Text},
    {"LIGHT", "MATERIAL_2_SPECULAR", Getter::Float, "1", From::Text},
    {"LIGHT", "MATERIAL_2_AMBIENT", Getter::Float, "1", From::Text},
    {"LIGHT", "COLOR_CLEAR_A", Getter::Int, "0", From::Text},
    {"LIGHT", "COLOR_CLEAR_R", Getter::Int, "0", From::Text},
    {"LIGHT", "COLOR_CLEAR_G", Getter::Int, "0", From::Text},
    {"LIGHT", "COLOR_CLEAR_B", Getter::Int, "0", From::Text},
    {"LIGHT", "AMBIENT_COLOR_A", Getter::Int, "0", From::Text},
    {"LIGHT", "AMBIENT_COLOR_R", Getter::Int, "0", From::Text},
    {"LIGHT", "AMBIENT_COLOR_G", Getter::Int, "0", From::Text},
    {"LIGHT", "AMBIENT_COLOR_B", Getter::Int, "0", From::Text},
    {"POINT_SPRITE", "MIN_SIZE", Getter::Float, "0", From::Text},
    {"POINT_SPRITE", "MAX_SIZE", Getter::Float, "10", From::Text},
    {"POINT_SPRITE", "ATTENUATION_0", Getter::Float, "1", From::Text},
    {"POINT_SPRITE", "ATTENUATION_1", Getter::Float, "0", From::Text},
    {"POINT_SPRITE", "ATTENUATION_2", Getter::Float, "0", From::Text},
    {"TEXT", "TEXT_ENABLE", Getter::Bool, "1", From::Text},
    {"TEXT", "COLOR_TEXT_A", Getter::Int, "0", From::Text},
    {"TEXT", "COLOR_TEXT_R", Getter::Int, "0", From::Text},
    {"TEXT", "COLOR_TEXT_G", Getter::Int, "255", From::Text},
    {"TEXT", "COLOR_TEXT_B", Getter::Int, "255", From::Text},
    {"FOG", "FOG_ENABLE", Getter::Bool, "0", From::Text},
    {"FOG", "FOG_START", Getter::Float, "1000", From::Text},
    {"FOG", "FOG_END", Getter::Float, "2000", From::Text},
    {"FOG", "FOG_DENSITY", Getter::Float, "1", From::Text},
    {"FOG", "FOG_COLOR_A", Getter::Int, "255", From::Text},
    {"FOG", "FOG_COLOR_R", Getter::Int, "212", From::Text},
    {"FOG", "FOG_COLOR_G", Getter::Int, "221", From::Text},
    {"FOG", "FOG_COLOR_B", Getter::Int, "238", From::Text},
    {"WIREFRAME", "RENDER_WIREFRAME_ENABLE", Getter::Bool, "0", From::Text},
    {"WIREFRAME", "WIREFRAME_COLOR_A", Getter::Int, "0", From::Text},
    {"WIREFRAME", "WIREFRAME_COLOR_R", Getter::Int, "0", From::Text},
    {"WIREFRAME", "WIREFRAME_COLOR_G", Getter::Int, "150", From::Text},
    {"WIREFRAME", "WIREFRAME_COLOR_B", Getter::Int, "0", From::Text},
    {"GAMMA_CORRECTION", "GAMMA_CORRECTION_ENABLE", Getter::Bool, "0", From::Text},
    {"GAMMA_CORRECTION", "GAMMA_INITIAL", Getter::Int, "128", From::Default},
    {"GAMMA_CORRECTION", "GAMMA_CORRECT_RED", Getter::Int, "0", From::Default},
    {"GAMMA_CORRECTION", "GAMMA_CORRECT_GREEN", Getter::Int, "0", From::Default},
    {"GAMMA_CORRECTION", "GAMMA_CORRECT_BLUE", Getter::Int, "0", From::Default},
    {"STENCIL_SHADOW", "STENCIL_SHADOW", Getter::Bool, "1", From::Text},
};

// Rows for the game text, kept apart from the engine rows because each table is checked against
// its own text. CAMERA is a section of both texts with different keys, so a row put into the wrong
// table fails both the value check and the comparison of key sets.
constexpr KeyRow GAME_KEYS[] = {
    {"PATH", "APP_NAME", Getter::String, "Vantermoorlock", From::Text},
    {"CAMERA", "DEFAULT_WIDTH", Getter::Int, "1024", From::Text},
    {"CAMERA", "DEFAULT_HEIGHT", Getter::Int, "768", From::Text},
    {"CAMERA", "DEFAULT_WIN32_WIDTH", Getter::Int, "1024", From::Text},
    {"CAMERA", "DEFAULT_WIN32_HEIGHT", Getter::Int, "768", From::Text},
    {"CAMERA", "DEFAULT_WIN32_FULLSCREEN", Getter::Bool, "1", From::Text},
    {"CAMERA", "SPEED_FACTOR", Getter::Float, "1", From::Text},
    {"CAMERA", "BACKGROUND_TEXTURE_WIDTH", Getter::Float, "1024", From::Text},
    {"CAMERA", "BACKGROUND_TEXTURE_HEIGHT", Getter::Float, "768", From::Text},
    {"TEXTURES", "SCREENSHOT_FADE_RATIO_SPEED", Getter::Float, "0.075", From::Text},
    {"CAMERA", "BACKGROUND_OBJECT_WIDTH", Getter::Float, "1024", From::Text},
    {"CAMERA", "BACKGROUND_OBJECT_HEIGHT", Getter::Float, "1024", From::Text},
    {"CAMERA", "AUTO_CENTER_SPEED", Getter::Float, "0.005", From::Text},
    {"CAMERA", "MAX_ZOOM_REF_RATIO", Getter::Float, "1.3", From::Text},
    {"MAIN_FONT", "LOAD_FONT_TYPE", Getter::Int, "1", From::Text},
    {"MAIN_FONT", "MAIN_FONT_TTF_FILE_PATH", Getter::String, "fonts/ZUZUR.TTF", From::Text},
    {"MAIN_FONT", "MAIN_FONT_TTF_CHAR_SIZE_REF", Getter::Int, "30", From::Text},
    {"MAIN_FONT", "MAIN_FONT_TTF_SPACE_SIZE_REF", Getter::Int, "3", From::Text},
    {"MAIN_FONT", "MAIN_FONT_GLYPH_TEXTURE_PATH", Getter::String, "fonts/ZUZUR.TTF.1024x256.30.3.png",
     From::Text},
    {"MAIN_FONT", "MAIN_FONT_GLYPH_FILE_PATH", Getter::String, "fonts/ZUZUR.TTF.1024x256.30.3.glyph",
     From::Text},
    {"MAIN_FONT", "MAIN_FONT_CHARSET_FILE_PATH", Getter::String, "fonts/ZUZUR.desktop.charset", From::Text},
    {"MAIN_FONT", "MAIN_FONT_CHARSET_TEXTURE_PATH", Getter::String, "fonts/ZUZUR.desktop.%d.png", From::Text},
    {"PARTICULES", "STAR_TEXTURE_FILE_NAME", Getter::String, "textures/particule.4x4.png", From::Text},
    {"PARTICULES", "PULSE_TEXTURE_FILE_NAME", Getter::String, "textures/pulse.4x4.png", From::Text},
    {"MAIN_FONT", "POPUP_TEXT_SIZE_BORDER", Getter::Int, "200", From::Text},
    {"MAIN_FONT", "MENU_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "MENU_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "GAME_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "GAME_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "TIMER_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "TIMER_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "TOOLBAR_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "TOOLBAR_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "MOREGAMES_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "MOREGAMES_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "LEGALS_FONT_SIZE_WIDTH", Getter::Float, "30", From::Text},
    {"MAIN_FONT", "LEGALS_FONT_SIZE_HEIGHT", Getter::Float, "30", From::Text},
    {"LEGALS", "ENABLE_LEGALS", Getter::Bool, "1", From::Text},
    {"ABUSE", "ABUSE_SECONDS_SHOWED", Getter::Float, "2.5", From::Text},
    {"ABUSE", "IS_ABUSING_UNDER_SECONDS", Getter::Float, "1", From::Text},
    {"ABUSE", "ABUSE_OVER_CLICK", Getter::Int, "3", From::Text},
    {"TOOLBAR", "OBJECTS_FADE_OUT_SPEED", Getter::Float, "0.05", From::Text},
    {"MINI_GAMES", "SOLVE_CHARGE_MINUTES", Getter::Float, "1", From::Text},
    {"MINI_GAMES", "SKIP_CHARGE_MINUTES", Getter::Float, "3", From::Text},
    {"MINI_GAMES", "ON_BUTTON_PARTICULE_INDEX", Getter::Int, "3", From::Text},
    {"STARS", "STARS_COUNT_PER_LEVEL", Getter::UInt16, "5", From::Text},
    {"STARS", "STARS_FADE_IN_SPEED", Getter::Float, "0.0003", From::Text},
    {"STARS", "ADD_SECONDS_PER_STAR_IN_TIMED_MODE", Getter::Int, "15", From::Text},
    {"QUIZZ", "QUIZZ_QUESTION_TEXT_BORDER", Getter::Float, "50", From::Text},
    {"QUIZZ", "QUIZZ_ANSWERS_TEXT_BORDER", Getter::Float, "25", From::Text},
    {"HINT", "TIMER_WIDTH", Getter::Float, "64", From::Text},
    {"HINT", "TIMER_POS_X", Getter::Float, "30", From::Text},
    {"HINT", "TIMER_POS_Y", Getter::Float, "738", From::Text},
    {"HINT", "TIMER_TEXTURE_FILE_NAME", Getter::String, "textures/timer.png", From::Text},
    {"HINT", "HINT_FADE_IN_SPEED", Getter::Float, "0.075", From::Text},
    {"HINT", "HINT_RENDERING_SPEED", Getter::Float, "0.01", From::Text},
    {"HINT", "HINT_FADE_OUT_SPEED", Getter::Float, "0.075", From::Text},
    {"HINT", "HINT_WIDTH", Getter::Float, "256", From::Text},
    {"HINT", "HINT_TEXTURE_FILE_NAME", Getter::String, "textures/hint.png", From::Text},
    // In the text, not read: the hint sound comes from the sound table.
    {"HINT", "HINT_SOUND_FILE_NAME", Getter::String, "sounds/hint.wav", From::Text},
    {"STARS", "STARS_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.modes.png", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MIN_COUNT", Getter::Int, "30", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MAX_COUNT", Getter::Int, "60", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MIN_GRAVITY", Getter::Float, "0.5", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MAX_GRAVITY", Getter::Float, "0.8", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MIN_VELOCITY", Getter::Float, "5", From::Text},
    {"PARTICULES", "EXPLOSION_UP_MAX_VELOCITY", Getter::Float, "10", From::Text},
    {"PARTICULES", "EXPLOSION_AROUND_MIN_COUNT", Getter::Int, "15", From::Text},
    {"PARTICULES", "EXPLOSION_AROUND_MAX_COUNT", Getter::Int, "30", From::Text},
    {"PARTICULES", "EXPLOSION_AROUND_MIN_VELOCITY", Getter::Float, "3", From::Text},
    {"PARTICULES", "EXPLOSION_AROUND_MAX_VELOCITY", Getter::Float, "8", From::Text},
    {"BUBBLE_TEXT", "BUUBLE_BORDER", Getter::Float, "32", From::Text},
    {"BUBBLE_TEXT", "BUBBLE_ARROW_WIDTH", Getter::Float, "64", From::Text},
    {"BUBBLE_TEXT", "BUBBLE_ARROW_HEIGHT", Getter::Float, "64", From::Text},
    {"BUBBLE_TEXT", "BUBBLE_MIN_WIDTH", Getter::Float, "256", From::Text},
    {"BUBBLE_TEXT", "BUBBLE_MIN_HEIGHT", Getter::Float, "64", From::Text},
    {"BUBBLE_TEXT", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_up_left.png",
     From::Text},
    {"BUBBLE_TEXT", "DLG_UPPER_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_up.png", From::Text},
    {"BUBBLE_TEXT", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_up_right.png",
     From::Text},
    {"BUBBLE_TEXT", "DLG_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_left.png", From::Text},
    {"BUBBLE_TEXT", "DLG_BODY_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_body.png", From::Text},
    {"BUBBLE_TEXT", "DLG_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_right.png", From::Text},
    {"BUBBLE_TEXT", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_bottom_left.png",
     From::Text},
    {"BUBBLE_TEXT", "DLG_LOWER_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_bottom.png", From::Text},
    {"BUBBLE_TEXT", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_bottom_right.png",
     From::Text},
    {"BUBBLE_TEXT", "BUBBLE_ARROW_TEXTURE_FILE_NAME", Getter::String, "textures/bubble_arrow.png",
     From::Text},
    {"ABUSE", "ABUSE_SECONDS_SHOWED", Getter::Float, "2.5", From::Text},
    {"ABUSE", "IS_ABUSING_UNDER_SECONDS", Getter::Float, "1", From::Text},
    {"ABUSE", "ABUSE_OVER_CLICK", Getter::Int, "3", From::Text},
    {"TOOLBAR", "TOOLBAR_TEXT_FADE_COLOR_R", Getter::Int, "255", From::Text},
    {"TOOLBAR", "TOOLBAR_TEXT_FADE_COLOR_G", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_TEXT_FADE_COLOR_B", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_FADE_IN_SPEED", Getter::Float, "0.075", From::Text},
    {"TOOLBAR", "TOOLBAR_RENDER_SPEED", Getter::Float, "0.075", From::Text},
    {"TOOLBAR", "TOOLBAR_HIGHLIGHT_SPEED", Getter::Float, "0.025", From::Text},
    {"TOOLBAR", "TOOLBAR_FADE_OUT_SPEED", Getter::Float, "0.075", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_SIZE", Getter::Float, "45", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_R", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_G", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_B", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_R", Getter::Int, "255", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_G", Getter::Int, "255", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR_B", Getter::Int, "255", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_SIZE", Getter::Float, "90", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_COLOR_R", Getter::Int, "192", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_COLOR_G", Getter::Int, "192", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_COLOR_B", Getter::Int, "192", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_TEXT_COLOR_R", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_TEXT_COLOR_G", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_TEXT_COLOR_B", Getter::Int, "0", From::Text},
    {"TOOLBAR", "TOOLBAR_BORDER_HEIGHT_REF", Getter::Float, "22", From::Text},
    {"TOOLBAR", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_up_left.png",
     From::Text},
    {"TOOLBAR", "DLG_UPPER_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_up.png", From::Text},
    {"TOOLBAR", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_up_right.png",
     From::Text},
    {"TOOLBAR", "DLG_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_left.png",
     From::Text},
    {"TOOLBAR", "DLG_BODY_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_body.png",
     From::Text},
    {"TOOLBAR", "DLG_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_right.png",
     From::Text},
    {"TOOLBAR", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", Getter::String,
     "textures.Desktop/toolbar_bottom_left.png", From::Text},
    {"TOOLBAR", "DLG_LOWER_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/toolbar_bottom.png",
     From::Text},
    {"TOOLBAR", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", Getter::String,
     "textures.Desktop/toolbar_bottom_right.png", From::Text},
    {"TOOLBAR", "TOOLBAR_TEXT_SIZE_START_X", Getter::Float, "20", From::Text},
    {"TOOLBAR", "TOOLBAR_TEXT_SIZE_SEPARATOR_X", Getter::Float, "40", From::Text},
    {"MENUBAR", "MENUBAR_TEXTURE_FILE_NAME", Getter::String, "textures.Desktop/menubar.60x768.png",
     From::Text},
    {"MENUBAR", "BUTTON_WIDTH", Getter::Float, "64", From::Text},
    {"MENUBAR", "OBJCTIF_BUTTON_POS_X", Getter::Float, "30", From::Text},
    {"MENUBAR", "OBJCTIF_BUTTON_POS_Y", Getter::Float, "467", From::Text},
    {"MENUBAR", "ZOOM_BUTTON_POS_X", Getter::Float, "30", From::Text},
    {"MENUBAR", "ZOOM_BUTTON_POS_Y", Getter::Float, "554", From::Text},
    {"MENUBAR", "PAUSE_BUTTON_POS_X", Getter::Float, "30", From::Text},
    {"MENUBAR", "PAUSE_BUTTON_POS_Y", Getter::Float, "645", From::Text},
    {"MENUBAR", "BUTTONS_MENU_TEXTURE_1_FILE_NAME", Getter::String, "textures/buttons.ingame.png",
     From::Text},
    {"MENUBAR", "BUTTONS_MENU_TEXTURE_2_FILE_NAME", Getter::String, "textures/buttons.modes.png", From::Text},
    {"MENU_DIALOG", "BUTTONS_SLIDER_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.slider.png",
     From::Text},
    {"MENU_DIALOG", "DLG_WIDTH_EXTRA_BORDER_RATIO", Getter::Float, "3", From::Text},
    {"MENU_DIALOG", "DLG_HEIGHT_EXTRA_FONT_RATIO", Getter::Float, "1.8", From::Text},
    {"MENU_DIALOG", "NORMAL_BUTTON_WIDTH", Getter::Int, "64", From::Text},
    {"MENU_DIALOG", "SMALL_BUTTON_WIDTH", Getter::Int, "32", From::Text},
    {"MENU_DIALOG", "BIG_BUTTON_WIDTH", Getter::Int, "80", From::Text},
    {"MENU_DIALOG", "SMALL_BUTTON_BORDER_RATIO_X", Getter::Float, "0.15", From::Text},
    {"MENU_DIALOG", "SMALL_BUTTON_BORDER_RATIO_Y", Getter::Float, "0.15", From::Text},
    {"MENU_DIALOG", "SPACING_BUTTONS", Getter::Float, "0.04", From::Text},
    {"MENU_DIALOG", "NAV_CLOSE_BUTTON_POS_X", Getter::Int, "944", From::Text},
    {"MENU_DIALOG", "NAV_CLOSE_BUTTON_POS_Y", Getter::Int, "688", From::Text},
    {"MENU_DIALOG", "NAV_CLOSE_EX_BUTTON_POS_X", Getter::Int, "838", From::Text},
    {"MENU_DIALOG", "NAV_CLOSE_EX_BUTTON_POS_Y", Getter::Int, "688", From::Text},
    {"MENU_DIALOG", "NAV_NEXT_BUTTON_POS_X", Getter::Int, "944", From::Text},
    {"MENU_DIALOG", "NAV_NEXT_BUTTON_POS_Y", Getter::Int, "688", From::Text},
    {"MENU_DIALOG", "NAV_NEXT_EX_BUTTON_POS_X", Getter::Int, "838", From::Text},
    {"MENU_DIALOG", "NAV_NEXT_EX_BUTTON_POS_Y", Getter::Int, "688", From::Text},
    {"MENU_DIALOG", "NAV_PREV_BUTTON_POS_X", Getter::Int, "90", From::Text},
    {"MENU_DIALOG", "NAV_PREV_BUTTON_POS_Y", Getter::Int, "688", From::Text},
    {"MENU_DIALOG", "BUTTONS_SLIDER_WIDTH", Getter::Int, "10", From::Text},
    {"MENU_DIALOG", "BUTTONS_SLIDER_HEIGHT", Getter::Int, "26", From::Text},
    {"MENU_DIALOG", "COLLECTION_BUTTON_SIZE_WIDTH", Getter::Int, "128", From::Text},
    {"MENU_DIALOG", "COLLECTION_BUTTON_SIZE_HEIGHT", Getter::Int, "128", From::Text},
    {"MENU_DIALOG", "EXTENDED_EDITION_BUTTON_SIZE_WIDTH", Getter::Int, "256", From::Text},
    {"MENU_DIALOG", "EXTENDED_EDITION_BUTTON_SIZE_HEIGHT", Getter::Int, "256", From::Text},
    {"LOGOS_CREDITS", "CREDITS_BUTTON_SIZE", Getter::Int, "200", From::Text},
    {"MENU_DIALOG", "BUTTONS_NAV_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.nav.png", From::Text},
    {"MENU_DIALOG", "COLLECTION_BUTTON_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.Kiv.png",
     From::Text},
    {"MENU_DIALOG", "EXTENDED_EDITION_BUTTON_TEXTURE_FILE_NAME", Getter::String,
     "textures/extended.edition.png", From::Text},
    {"MENU_DIALOG", "BUTTONS_PROFILES_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.profiles.png",
     From::Text},
    {"MENU_DIALOG", "BUTTONS_MODES_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.modes.png",
     From::Text},
    {"MENU_DIALOG", "BUTTONS_LANGS_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.langs.png",
     From::Text},
    {"MENU_DIALOG", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_up_left.png",
     From::Text},
    {"MENU_DIALOG", "DLG_UPPER_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_up.png", From::Text},
    {"MENU_DIALOG", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_up_right.png",
     From::Text},
    {"MENU_DIALOG", "DLG_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_left.png", From::Text},
    {"MENU_DIALOG", "DLG_BODY_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_body.png", From::Text},
    {"MENU_DIALOG", "DLG_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_right.png", From::Text},
    {"MENU_DIALOG", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_bottom_left.png",
     From::Text},
    {"MENU_DIALOG", "DLG_LOWER_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_bottom.png", From::Text},
    {"MENU_DIALOG", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/dlg_bottom_right.png",
     From::Text},
    {"MORE_GAMES", "PLATFORM_TEXTURE_FILE_NAME_WIN32", Getter::String, "textures/logo_platform.128x128.png",
     From::Text},
    {"MORE_GAMES", "MORE_GAMES_ROW_COUNT", Getter::Int, "4", From::Text},
    {"MORE_GAMES", "MORE_GAMES_LINE_COUNT", Getter::Int, "8", From::Text},
    {"MORE_GAMES", "MORE_GAMES_COUNT", Getter::Int, "5", From::Text},
    {"MORE_GAMES", "MORE_GAMES_1_ROW", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_1_LINE", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_1_APP_NAME", Getter::String, "LanternCoast", From::Text},
    {"MORE_GAMES", "MORE_GAMES_2_ROW", Getter::Int, "1", From::Text},
    {"MORE_GAMES", "MORE_GAMES_2_LINE", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_2_APP_NAME", Getter::String, "ClockworkGarden", From::Text},
    {"MORE_GAMES", "MORE_GAMES_3_ROW", Getter::Int, "2", From::Text},
    {"MORE_GAMES", "MORE_GAMES_3_LINE", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_3_APP_NAME", Getter::String, "PaperMoon", From::Text},
    {"MORE_GAMES", "MORE_GAMES_4_ROW", Getter::Int, "3", From::Text},
    {"MORE_GAMES", "MORE_GAMES_4_LINE", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_4_APP_NAME", Getter::String, "SilentLibrary", From::Text},
    {"MORE_GAMES", "MORE_GAMES_5_ROW", Getter::Int, "0", From::Text},
    {"MORE_GAMES", "MORE_GAMES_5_LINE", Getter::Int, "1", From::Text},
    {"MORE_GAMES", "MORE_GAMES_5_APP_NAME", Getter::String, "Vantermoorlock", From::Text},
    {"MORE_GAMES", "MORE_GAMES_TEXTURE_FILE_NAME_WIN32", Getter::String, "textures.Desktop/more_games.png",
     From::Text},
    {"MORE_BONUS", "MORE_BONUS_ROW_COUNT", Getter::Int, "4", From::Text},
    {"MORE_BONUS", "MORE_BONUS_LINE_COUNT", Getter::Int, "4", From::Text},
    {"MORE_BONUS", "MORE_BONUS_INDEX_LIST", Getter::String, "", From::Text},
    {"MORE_BONUS", "MORE_BONUS_TEXTURE_FILE_NAME_WIN32", Getter::String, "textures.Desktop/more_bonus.png",
     From::Text},
    {"LOGOS_CREDITS", "LOGO_EDITOR_TEXTURE_FILE_NAME", Getter::String, "textures/logo_editor.png",
     From::Text},
    {"LOGOS_CREDITS", "LOGO_GRAPH_TEXTURE_FILE_NAME", Getter::String, "textures/logo_graph.png", From::Text},
    {"LOGOS_CREDITS", "LOGO_DEV_TEXTURE_FILE_NAME", Getter::String, "textures/logo_dev.png", From::Text},
    {"LOGOS_CREDITS", "LOGO_EDITOR_URL", Getter::String, "https://publisher.example.org/", From::Text},
    {"LOGOS_CREDITS", "LOGO_GRAPH_URL", Getter::String, "https://studio.example.org/", From::Text},
    {"LOGOS_CREDITS", "LOGO_DEV_URL", Getter::String, "https://lab.example.org/", From::Text},
    {"LOGOS_CREDITS", "EXTRA_CREDITS_NAME_WIN32", Getter::String, "partners", From::Text},
    {"MENU_DIALOG", "BUTTONS_GAMES_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.games.png",
     From::Text},
    {"MENU_DIALOG", "BUTTONS_SOCIAL_TEXTURE_FILE_NAME", Getter::String, "textures/buttons.social.png",
     From::Text},
    {"MENU_DIALOG", "PROFILE_UNREADABLE_STRING", Getter::Int, "76", From::Text},
    {"MENU_DIALOG", "SAVE_FAILED_STRING", Getter::Int, "77", From::Text},
    {"MENU_DIALOG", "OPTIONS_RESET_STRING", Getter::Int, "78", From::Text},
    {"MUSIC", "MUSIC_FILE_NAME", Getter::String, "sounds/music.wav", From::Text},
    {"LOGOS_INTRO", "LOGOS_SECONDS_SHOWED", Getter::Float, "3", From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_001_WIN32", Getter::String, "", From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_002_WIN32", Getter::String, "PUBLISHER", From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_003_WIN32", Getter::String, "STUDIO", From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_004_WIN32", Getter::String, "COLLECTION", From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_PUBLISHER", Getter::String, "textures.Desktop/logo_publisher.1024x768.jpg",
     From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_STUDIO", Getter::String, "textures.Desktop/logo_studio.1024x768.jpg",
     From::Text},
    {"LOGOS_INTRO", "LOGO_TEXTURE_COLLECTION", Getter::String,
     "textures.Desktop/logo_collection.1024x768.jpg", From::Text},
    {"LOADING", "LOADING_SMALL_ENABLE_RANDOM", Getter::Bool, "0", From::Text},
    {"LOADING", "LOADING_BIG_ENABLE_RANDOM", Getter::Bool, "0", From::Text},
    {"LOADING", "LOADING_SMALL_SIZE", Getter::Float, "128", From::Text},
    {"LOADING", "LOADING_SMALL_POS_X", Getter::Float, "908", From::Text},
    {"LOADING", "LOADING_SMALL_POS_Y", Getter::Float, "652", From::Text},
    {"LOADING", "LOADING_BIG_SIZE", Getter::Float, "256", From::Text},
    {"LOADING", "LOADING_BIG_POS_X", Getter::Float, "512", From::Text},
    {"LOADING", "LOADING_BIG_POS_Y", Getter::Float, "384", From::Text},
    {"LOADING", "LOADING_SMALL_TEXTURE_FILE_NAME", Getter::String, "textures/loading_small.png", From::Text},
    {"LOADING", "LOADING_BIG_TEXTURE_FILE_NAME", Getter::String, "textures/loading_big.png", From::Text},
    {"LOADING", "BACKGROUND_TEXTURE_FILE_NAME", Getter::String, "textures/background.png", From::Text},
    {"DRAGGING_INERTIA", "DRAGGING_SPEED_DEC_RATIO", Getter::Float, "0.95", From::Text},
    {"DRAGGING_INERTIA", "DRAGGING_TEST_REF", Getter::Float, "25", From::Text},
    // In the text, not read: the drag speed factor is fixed.
    {"DRAGGING_INERTIA", "DRAGGING_SPEED", Getter::Float, "30", From::Text},
    {"TOUCH_SCREEN", "TOUCH_WIDTH", Getter::Float, "32", From::Text},
    {"TOUCH_SCREEN", "TOUCH_COLOR_A", Getter::Int, "255", From::Text},
    {"TOUCH_SCREEN", "TOUCH_COLOR_R", Getter::Int, "255", From::Text},
    {"TOUCH_SCREEN", "TOUCH_COLOR_G", Getter::Int, "255", From::Text},
    {"TOUCH_SCREEN", "TOUCH_COLOR_B", Getter::Int, "255", From::Text},
    {"TOUCH_SCREEN", "TOUCH_TEXTURE_FILE_NAME", Getter::String, "textures/touch.png", From::Text},
    {"ABUSE", "ABUSE_COLOR_A", Getter::Int, "255", From::Text},
    {"ABUSE", "ABUSE_COLOR_R", Getter::Int, "16", From::Text},
    {"ABUSE", "ABUSE_COLOR_G", Getter::Int, "0", From::Text},
    {"ABUSE", "ABUSE_COLOR_B", Getter::Int, "0", From::Text},
    {"BORDER", "BORDER_COLOR_R", Getter::Int, "0", From::Text},
    {"BORDER", "BORDER_COLOR_G", Getter::Int, "0", From::Text},
    {"BORDER", "BORDER_COLOR_B", Getter::Int, "0", From::Text},
    {"FLASHLIGHT", "FLASHLIGHT_SIZE_WIDTH", Getter::Int, "512", From::Text},
    {"FLASHLIGHT", "FLASHLIGHT_SIZE_HEIGHT", Getter::Int, "512", From::Text},
    {"FLASHLIGHT", "FLASHLIGHT_SECONDS_SHOWED", Getter::Float, "5", From::Text},
    {"FLASHLIGHT", "FLASHLIGHT_TEXTURE_FILE_NAME", Getter::String, "textures/flashlight.png", From::Text},
};

// Defaults that no built-in value has, so that a value taken from the text is told from a default.
constexpr uint8_t SENTINEL_BOOL = 7;
// Has to fit in 8 bits. The value 77 also occurs as SAVE_FAILED_STRING, but that row is read as an
// Int, whose sentinel is another number; a sentinel only has to differ from the values of its own
// getter.
constexpr uint8_t SENTINEL_UINT8 = 77;
constexpr uint16_t SENTINEL_UINT16 = 7777;
// Negative, while the Int rows expect values of zero or more.
constexpr int32_t SENTINEL_INT = -7777;
// A whole number that a float holds exactly, so FloatText prints it as "-7777" both in Sentinel
// and in Read.
constexpr float SENTINEL_FLOAT = -7777.0f;
constexpr char SENTINEL_STRING[] = "<default>";

// Prints six significant digits without trailing zeros, which hides the rounding of a float
// widened to double: 0.7f becomes about 0.69999999 and prints as "0.7". The smallest speed in the
// tables, 0.0003, still prints in plain form, since %g turns to an exponent only below 0.0001. At
// the other end it does so from a million up, so a row with such a value would need the exponent
// form.
std::string FloatText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The text that Read returns when the reader fell back to the default. It has to go through the
// same formatting as Read, or a From::Default row would fail on spelling alone.
std::string Sentinel(Getter getter)
{
    switch (getter)
    {
    case Getter::Bool:
        // GetBool cannot return 7. Read produces this text itself when it finds that the answer
        // follows the default.
        return std::to_string(SENTINEL_BOOL);
    case Getter::UInt8:
        return std::to_string(SENTINEL_UINT8);
    case Getter::UInt16:
        return std::to_string(SENTINEL_UINT16);
    case Getter::Int:
        return std::to_string(SENTINEL_INT);
    case Getter::Float:
        return FloatText(SENTINEL_FLOAT);
    case Getter::String:
        // Leaves the switch for the shared return below, which also gives the function a result
        // for a value outside the enumeration.
        break;
    }
    return SENTINEL_STRING;
}

// The key read through its getter with the sentinel default, as text.
std::string Read(const CParam& reader, const KeyRow& row)
{
    // Both converted strings are named locals because s and k point into them until the last
    // getter call; pointers taken from temporaries would dangle.
    const std::u16string section = Utf8ToUtf16(row.section);
    const std::u16string key = Utf8ToUtf16(row.key);
    const WCHAR* s = section.c_str();
    const WCHAR* k = key.c_str();
    switch (row.getter)
    {
    case Getter::Bool:
        // GetBool answers a bool: a value from the text is the same whatever the default.
        if (reader.GetBool(s, k, 0) != reader.GetBool(s, k, 1))
            return std::to_string(SENTINEL_BOOL);
        // Reached only when both defaults gave the same answer, so the 0 passed here has no
        // influence on the result.
        return std::to_string(reader.GetBool(s, k, 0) ? 1 : 0);
    case Getter::UInt8:
        // to_string promotes the 8-bit value to int, so a colour depth of 32 gives "32" and not
        // the character with that code.
        return std::to_string(reader.GetUInt8(s, k, SENTINEL_UINT8));
    case Getter::UInt16:
        return std::to_string(reader.GetUInt16(s, k, SENTINEL_UINT16));
    case Getter::Int:
        return std::to_string(reader.GetInt(s, k, SENTINEL_INT));
    case Getter::Float:
        return FloatText(reader.GetFloat(s, k, SENTINEL_FLOAT));
    case Getter::String:
        break;
    }
    // String rows make a round trip: the fallback goes in as UTF-16, and the result comes back as
    // UTF-8 to be compared with the row's plain literal.
    const std::u16string fallback = Utf8ToUtf16(SENTINEL_STRING);
    // Zero-filled, so that the conversion below finds a terminator even if the getter writes
    // nothing. An expected string has to be shorter than MAX_PATH units to come back whole.
    WCHAR value[MAX_PATH] = {};
    reader.GetString(s, k, fallback.c_str(), value, MAX_PATH);
    return Utf16ToUtf8(value);
}

// The length is passed along, so the array needs no terminating zero and a zero byte inside it
// would not cut the text short.
std::string Text(const unsigned char* bytes, uint32_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Splits at CR LF pairs only and drops them. "A\r\n\r\nB\r\n" gives "A", "" and "B": the empty
// line in the middle is kept, but the pair at the end adds no empty line after it. A lone CR or LF
// stays inside its line, and TextsKeepTheirLayout reports it separately.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, end - start));
        // Skips both characters of the pair before the loop searches again; starting one character
        // less far would leave the LF at the head of the next line.
        start = end + 2;
    }
    // Keeps a last line that has no line end. With a text that ends in CR LF, start equals the
    // size here and nothing is added.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Removes spaces and tabs throughout the line, not just at its ends, so "WIDTH \t= 1024" becomes
// "WIDTH=1024". This would spoil a value that contains blanks, but KeysOf uses only the section
// and the key of the result.
std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// Every (section, key) that a key line of the text names, as the reader sees the lines.
std::set<std::pair<std::string, std::string>> KeysOf(const std::string& text)
{
    std::set<std::pair<std::string, std::string>> keys;
    // Carried from line to line: a key belongs to the last header above it. Keys before the first
    // header would be filed under an empty section name, which matches no table row.
    std::string section;
    for (const std::string& raw : Lines(text))
    {
        const std::string line = WithoutBlanks(raw);
        if (!line.empty() && line[0] == '[')
        {
            // In "[FOG]" the bracket is at index 4, so 4 - 1 = 3 characters from index 1 give
            // "FOG". Whatever follows the bracket, such as a remark, is ignored.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t equals = line.find('=');
        // A remark mark before the equals sign makes the whole line a remark, as in "//WIDTH=800".
        // One after it does not matter, so "WIDTH=1024//note" and paths with slashes still count
        // as keys. When the line has no mark, find_first_of gives npos, which is never below
        // equals. The opening line, a byte-order mark and slashes, drops out for want of an equals
        // sign.
        if (equals == std::string::npos || line.find_first_of(";/") < equals)
            continue;
        // A set, so a key that has two lines, as SLEEP_TIMER does, counts once, just like its
        // single table row.
        keys.insert({section, line.substr(0, equals)});
    }
    return keys;
}

// The same set built from a table, in the same type, so that the two can be compared directly.
// Taking the array by reference lets the compiler work out N, and a table can grow without a count
// to keep in step.
template <size_t N> std::set<std::pair<std::string, std::string>> KeysOf(const KeyRow (&rows)[N])
{
    std::set<std::pair<std::string, std::string>> keys;
    for (const KeyRow& row : rows)
        keys.insert({row.section, row.key});
    return keys;
}

// One built-in text with what the layout test and the source search need to know about it.
struct BuiltinText
{
    // Shown in the failure trace to tell which of the two texts was being checked.
    const char* name;
    std::string text;
    // In the order in which the headers stand in the text. The layout test compares the sequence,
    // while the source search uses only the names.
    std::vector<std::string> sections;
};

// Copies both texts into strings on every call, so the tests share no state. A section added to a
// text has to be added here at the same place. COLLSION_RATIO is listed although GAME_KEYS has no
// row for it: its header is expected, and the comparison of key sets then demands that no key line
// stands under it.
std::vector<BuiltinText> BuiltinTexts()
{
    return {
        {"engine",
         Text(BUILTIN_ENGINE_SETTINGS, BUILTIN_ENGINE_SETTINGS_SIZE),
         {"WORLD", "CAMERA", "LIGHT", "POINT_SPRITE", "TEXT", "FOG", "WIREFRAME", "GAMMA_CORRECTION",
          "STENCIL_SHADOW"}},
        {"game",
         Text(BUILTIN_GAME_SETTINGS, BUILTIN_GAME_SETTINGS_SIZE),
         {"PATH",         "CAMERA",      "COLLSION_RATIO", "TEXTURES",   "MAIN_FONT",
          "LEGALS",       "LOGOS_INTRO", "LOGOS_CREDITS",  "LOADING",    "DRAGGING_INERTIA",
          "TOUCH_SCREEN", "ABUSE",       "BORDER",         "TOOLBAR",    "MENUBAR",
          "HINT",         "MINI_GAMES",  "STARS",          "PARTICULES", "FLASHLIGHT",
          "BUBBLE_TEXT",  "QUIZZ",       "MENU_DIALOG",    "MUSIC",      "MORE_BONUS",
          "MORE_GAMES"}},
    };
}

// Runs a whole table against one text through a single reader. The check for each row is an
// EXPECT, so a wrong value does not hide the ones after it.
template <size_t N> void ExpectKeysRead(const unsigned char* bytes, uint32_t size, const KeyRow (&rows)[N])
{
    // The readers as the program makes them.
    const CParamMemory reader(bytes, size, PROGRAM_KEY);
    for (const KeyRow& row : rows)
    {
        // WIDTH is From::Text, so "1024" is wanted. GAMMA_INITIAL is From::Default, so its "128"
        // is passed over and "-7777" is wanted.
        const std::string expected = row.from == From::Text ? row.expected : Sentinel(row.getter);
        // The section and key are added to the message because the two compared values alone,
        // often just "0" and "1", would not tell which row failed.
        EXPECT_EQ(Read(reader, row), expected) << "[" << row.section << "] " << row.key;
    }
}
} // namespace

// Values are checked first, then completeness. Both are needed: the rows show how listed keys are
// read, and the sets show that the lists and the texts name the same keys.
TEST(BuiltinSettings, EveryKeyReadsAsItsReaderExpects)
{
    ExpectKeysRead(BUILTIN_ENGINE_SETTINGS, BUILTIN_ENGINE_SETTINGS_SIZE, ENGINE_KEYS);
    ExpectKeysRead(BUILTIN_GAME_SETTINGS, BUILTIN_GAME_SETTINGS_SIZE, GAME_KEYS);

    // A key added to a text without its row here would go unchecked.
    EXPECT_EQ(KeysOf(Text(BUILTIN_ENGINE_SETTINGS, BUILTIN_ENGINE_SETTINGS_SIZE)), KeysOf(ENGINE_KEYS));
    // Equality works both ways, so a row whose key is gone from the text fails too. For
    // From::Default rows this is the only check that the key exists, since a missing key would
    // give the sentinel just as an unreadable value does.
    EXPECT_EQ(KeysOf(Text(BUILTIN_GAME_SETTINGS, BUILTIN_GAME_SETTINGS_SIZE)), KeysOf(GAME_KEYS));
}

// Works on the raw text rather than through the reader, because byte-order mark, line ends and
// underlines leave no trace in the values the reader returns.
TEST(BuiltinSettings, TextsKeepTheirLayout)
{
    for (const BuiltinText& builtin : BuiltinTexts())
    {
        // Adds the text's name to each failure in this pass of the loop, as the checks below are
        // the same for both texts.
        SCOPED_TRACE(builtin.name);
        const std::string& text = builtin.text;
        // Byte-order mark, then a separator line of slashes.
        ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
        const std::vector<std::string> lines = Lines(text);
        // An ASSERT and not an EXPECT, because the next checks use lines[0].
        ASSERT_FALSE(lines.empty());
        // The search starts at index 3, past the three bytes of the mark; npos means that only
        // slashes follow.
        EXPECT_EQ(lines[0].find_first_not_of('/', 3), std::string::npos);
        // A line holding nothing but the mark would also give npos above, so this makes sure that
        // there is at least one slash.
        EXPECT_GT(lines[0].size(), 3u);

        // Every line ends in CR LF, the last one included.
        ASSERT_GE(text.size(), 2u);
        // The size check before this keeps size() - 2 from wrapping round on a text of fewer than
        // two bytes.
        EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
        // Lines splits only at full pairs and would not notice a stray half, so each byte is
        // looked at here.
        for (size_t i = 0; i < text.size(); ++i)
        {
            // In "a\r\n" the LF at index 2 has a CR before it and passes; in "a\n" the LF at index
            // 1 has "a" before it and is reported. Testing i == 0 first avoids reading in front of
            // the text.
            const bool bareLineFeed = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
            // The mirror case: a CR needs an LF right after it. A CR as the very last byte counts
            // as bare, and testing for that first keeps the index in range.
            const bool bareReturn = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
            EXPECT_FALSE(bareLineFeed || bareReturn) << "line end at " << i;
        }

        // The sections in their order, each underlined with dashes of its header's length.
        std::vector<std::string> sections;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // The bracket has to be the first character here, unlike in KeysOf, which strips
            // blanks beforehand. An indented header is therefore left out of the list, and the
            // comparison at the end fails.
            if (lines[i].empty() || lines[i][0] != '[')
                continue;
            sections.push_back(lines[i].substr(1, lines[i].find(']') - 1));
            // Stops the test when a header is the last line, since the next check reads the line
            // after it.
            ASSERT_LT(i + 1, lines.size());
            // The length includes the brackets: "[FOG]" needs 5 dashes and "[WORLD]" needs 7.
            // Renaming a section means redrawing its underline.
            EXPECT_EQ(lines[i + 1], std::string(lines[i].size(), '-')) << lines[i];
        }
        // Vectors are compared element by element, so a swapped, missing, added or repeated
        // section fails.
        EXPECT_EQ(sections, builtin.sections);
    }
}

// Guards the opposite direction from the tables: code that asks for a key no text holds would
// quietly get its default. The search is textual, so it finds only reads that spell out section
// and key as adjacent u"" literals; a name put together at run time goes unseen.
TEST(BuiltinSettings, EveryKeyTheSourcesReadFromATextSectionIsInTheText)
{
    // Keys of these sections that other readers give: the external settings file and the more-games list.
    const std::set<std::pair<std::string, std::string>> elsewhere = {
        {"HINT", "STARS_WIDTH"},
        {"HINT", "HINT_MAX_COUNT"},
        {"HINT", "HINT_MIN_STAR"},
        {"HINT", "HINT_START_COUNT"},
        {"HINT", "TIMER_CHARGE_SECONDS"},
        {"MORE_GAMES", "ENABLE_MORE_GAMES"},
        {"STENCIL_SHADOW", "SHOW_CONSTRUCT"},
        {"PARTICULES", "FIREMORK_TEXTURE_FILE_NAME"},
    };
    // Keys and sections of both texts are pooled. CAMERA is in both, so a CAMERA read is accepted
    // when either text has the key, whichever reader the code uses.
    std::set<std::pair<std::string, std::string>> inTexts;
    std::set<std::string> sections;
    for (const BuiltinText& builtin : BuiltinTexts())
    {
        const auto keys = KeysOf(builtin.text);
        inTexts.insert(keys.begin(), keys.end());
        sections.insert(builtin.sections.begin(), builtin.sections.end());
    }
    // A read names its section and its key as two neighbouring literals.
    const std::regex read("u\"([A-Z_0-9]+)\",\\s*u\"([A-Z_0-9]+)\"");
    // A set, so a key read at several places is reported once, in sorted order.
    std::set<std::pair<std::string, std::string>> missing;
    // Counts the reads that were compared with the texts, those found there as well as the missing
    // ones.
    size_t reads = 0;
    // Only these folders under TEST_SOURCE_DIR are searched, with their subfolders. A new source
    // folder has to be added here, or its reads go unchecked.
    for (const char* folder : {"app", "core", "engine3d", "present", "sound", "game"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(TEST_SOURCE_DIR) + "/" + folder))
        {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The whole file in one string rather than line by line, so that a match can run over
            // a line break.
            const std::string source = text.str();
            // The \s* in the pattern also takes line breaks, so a call with its section at the end
            // of one line and its key on the next is found. The pattern allows capitals, digits
            // and underscores only, which passes over pairs of ordinary strings. A pair inside a
            // source comment matches as well.
            for (std::sregex_iterator it(source.begin(), source.end(), read), end; it != end; ++it)
            {
                // Group 0 would be the whole match with quotes and comma; groups 1 and 2 are the
                // bare section and key.
                const std::pair<std::string, std::string> key{(*it)[1].str(), (*it)[2].str()};
                // Two reasons to pass over a match: its section is in neither text, so it is no
                // concern of this test, or the pair is in the list of exceptions. HINT_MAX_COUNT
                // is skipped for the second reason, while HINT_WIDTH, also in HINT, goes on to the
                // check.
                if (sections.count(key.first) == 0 || elsewhere.count(key) != 0)
                    continue;
                ++reads;
                if (inTexts.count(key) == 0)
                    missing.insert(key);
            }
        }
    // Without this the test would pass on an empty search, for instance when the reads in the
    // sources changed their spelling and the pattern no longer matched them.
    EXPECT_GT(reads, 0u);
    // One failure for each missing key, so a single run names them all.
    for (const auto& key : missing)
        ADD_FAILURE() << "[" << key.first << "] " << key.second << " is read but not in the built-in texts";
}

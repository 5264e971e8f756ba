/*
 * Builds, runs and tears down the whole game through global objects. Game_InitSystem comes first,
 * since Game_ShowLoading and Game_Frame use g_draw unchecked. Game_Start rebuilds the objects of a
 * run and enters the title scene, and can be called again for a restart. Game_Frame then takes
 * input, lets the scene act, and flushes what was queued, until the scene returns false. Game_End
 * releases everything, including what a restart keeps.
 */
#include "game/game_main.h"

#include "game/debug_overlay.h"

#include "app/main_window.h"

#include "engine/camera.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/lang_setting.h"
#include "engine/pointer_list.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/rcan_file.h"
#include "engine/screen.h"
#include "engine/timing.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "field/area_map.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/fld_unit.h"
#include "game/buttons.h"
#include "game/debug_overlay.h"
#include "game/input_trace.h"
#include "game/items.h"
#include "game/profile.h"
#include "game/scene.h"
#include "game/settings.h"
#include "game/status_bar.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"
#include "units/float_msg.h"

#include <cstring>

// 0 is the upright layout, 1 the turned one. Game_Start clears it and the Rotate key flips it in
// Game_Frame.
uint8_t g_rotated = 0;

namespace {

constexpr int32_t FONT_SLOT = 5;

float ViewWidth() {
    // The width that goes with a height of 240, as g_screenWidths[0] goes with 480 in
    // Screen_Create.
    return (float)g_screenWidths[2];
}

// Sprite capacity of each texture slot.
int32_t TextureCapacity(int32_t slot) {
    static const int32_t capacities[QVDRAW_TEXTURE_SLOTS] = {4095, 16, 100, 100, 0, 4095, 32, 64, 16, 32};
    // Slot 4's table entry is only a placeholder, as its capacity follows the screen width: a
    // width of 640 would give (40 + 1) * 31 = 1271.
    return slot == 4 ? (g_screenWidths[1] / 16 + 1) * 31 : capacities[slot];
}

// The picture of a texture slot: the event reader's name for it, the slot's own name without a reader.
const char* TextureName(int32_t slot) {
    return g_eveReader ? g_eveReader->GetTextureName(slot) : g_draw->GetSlotName(slot);
}

// Set once the first set of objects is complete and cleared only by Game_End, so it stays true
// while Game_Start replaces them.
bool g_objectsMade = false;

template <typename T>
void DeleteObject(T*& object) {
    // Deleting null does nothing, and the reference clears the global itself, so Game_FreeObjects
    // and Game_End can both name the same pointer.
    delete object;
    object = nullptr;
}

} // namespace

// Returns before making any object when the screen cannot be created.
bool Game_InitSystem() {
    if (!Screen_Create(g_screenWidths[0], 480, g_screenWidths[2], 240)) {
        return false;
    }
    g_errorInfo = new ErrorInfo;
    g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
    g_langSetting = new LangSetting;
    if (!Settings_Load(&g_settings)) {
        Settings_Defaults(&g_settings);
    }
    Settings_ApplyScreen(&g_settings);
    // The font is set up ahead of the other pictures because Game_ShowLoading prints before
    // Game_LoadTextures has run.
    g_draw->CreateTexture(FONT_SLOT, 4095, ViewWidth(), 240.0f);
    g_draw->SetGrid(FONT_SLOT, 8, 12);
    g_draw->LoadTexture(FONT_SLOT, FONT_SLOT, "img", "font", true);
    g_draw->SetFont(FONT_SLOT, 8, 5);
    return true;
}

bool Game_ShowLoading() {
    DeleteObject(g_words);
    DeleteObject(g_systemWords);
    DeleteObject(g_optionWords);
    g_words = new WordTable(0);
    g_systemWords = new WordTable(1);
    g_optionWords = new WordTable(2);
    // g_rcanFile also marks the first call: the character map and the picture are skipped on later
    // calls, while the word tables are replaced each time.
    if (!g_rcanFile) {
        // The window has its screen mode since start-up: the picture is drawn at its magnification.
        Screen_SetViewMode(SCREEN_VIEW_UPRIGHT_PAD);
        g_draw->LoadUnicodeMap(1);
        g_rcanFile = new RcanFile;
        // The wallpaper is tried only when the loading picture fails, and the plain colour only
        // when both do.
        if (!g_rcanFile->ShowLoading() && !g_rcanFile->ShowWallpaper()) {
            g_draw->ClearScreen(g_bgColor[0], g_bgColor[1], g_bgColor[2]);
        }
    }
    const char* loading = g_systemWords->GetSystemWord(1);
    if (loading) {
        g_draw->PrintText(8, 8, QvDraw::IsUtf8(loading, (int32_t)std::strlen(loading)), "%s", loading);
    }
    // No frame is running yet to flush the queues, so the queued text is put on the screen here.
    g_draw->FlushTexture(FONT_SLOT);
    return true;
}

// The pointers are overwritten without a look at their old values, so Game_FreeObjects has to run
// first or the earlier objects would leak.
void Game_CreateObjects() {
    g_eveReader = new EveReader(24, 3, EVE_BUFFER_BYTES);
    g_eveReader->InitRegN(4, 8);
    g_eveReader->InitRegT(4);
    g_touchPad = new TouchPad((float)g_screenWidths[1], 480.0f, 0);
    g_pointerList = new PointerList(g_screenWidths[0], 480);
    g_tunePlayer = new TunePlayer;
    g_bgmPlayer = new BgmPlayer;
    g_gameFlags = new QvFlag(GAME_FLAG_COUNT, 0);
    g_playCounter = new PlayCounter(1);
    g_camera = new Camera;
    g_fade = new Fade(1);
    if (g_draw) {
        g_draw->CreateRectList(0, 10, g_frameColor[0], g_frameColor[1], g_frameColor[2], 255);
        g_draw->CreateRectList(1, 4, g_frameColor[0], g_frameColor[1], g_frameColor[2], 255);
        g_draw->CreateRectList(2, 64, 255, 255, 255, 32);
    }
    g_statusBar = new StatusBar;
    g_field = new Field(65535, 24, 32);
    g_areaMap = new AreaMap;
    g_floatMsg = new FloatMsg;
    g_itemMaster = new ItemMaster;
    // The player's items and the shop are handed the item master, which must therefore exist by
    // now.
    g_itemPlayer = new ItemPlayer(g_itemMaster);
    g_itemShop = new ItemShop(g_itemMaster);
    g_tickTimer = new TickTimer;
    // Game_FreeObjects leaves the sound bank alone, so a restart keeps it and does not load the
    // effects again.
    if (!g_seBank) {
        g_seBank = new SeBank(SE_SLOT_COUNT);
        SeBank_LoadGameEffects(*g_seBank);
    }
    g_objectsMade = true;
}

// Frees what one run of the game owns. The drawing object, error info, language setting, word
// tables, loading picture and sound bank live on until Game_End.
void Game_FreeObjects() {
    DeleteObject(g_eveReader);
    DeleteObject(g_touchPad);
    DeleteObject(g_pointerList);
    DeleteObject(g_tunePlayer);
    DeleteObject(g_bgmPlayer);
    DeleteObject(g_gameFlags);
    DeleteObject(g_playCounter);
    DeleteObject(g_camera);
    DeleteObject(g_fade);
    DeleteObject(g_statusBar);
    DeleteObject(g_field);
    DeleteObject(g_areaMap);
    DeleteObject(g_floatMsg);
    DeleteObject(g_itemMaster);
    DeleteObject(g_itemPlayer);
    DeleteObject(g_itemShop);
    DeleteObject(g_tickTimer);
}

bool Game_Start() {
    g_rotated = 0; // a restart returns to the upright layout
    Game_FreeObjects();
    Game_CreateObjects();
    FldUnitTable_Load();
    g_eveReader->Load("fix", true);
    g_fade->SetSize(g_rotated, ViewWidth(), 240.0f);
    g_touchPad->Relayout(g_rotated);
    g_areaMap->Load();
    Settings_ApplySound(&g_settings);
    Buttons_Load();
    Prof_LoadIndex();
    Scene_InitAll();
    // Needs the new objects: picture names come from g_eveReader, and the tileset picture is
    // loaded through g_field.
    Game_LoadTextures();
    Scene_ResetSysMenu(); // a restart leaves no overlay of the last run behind
    Scene_Change(SCENE_TITLE, 0);
    return true;
}

bool Game_Frame() {
    g_pointerList->EmulateKeys(g_rotated);
    // Empties the queues before anything is queued for this frame; what the scene and the overlay
    // add below lasts until Game_FlushQueues.
    g_draw->ClearQueues();
    g_touchPad->Update(g_pointerList, g_rotated);
    Buttons_PollKeys();
    InputTrace_Frame();
    Screen_SetViewMode(g_rotated ? SCREEN_VIEW_TURNED_GAME : SCREEN_VIEW_UPRIGHT_GAME);
    // The turned layout has no room for the widescreen pad: Rotate is then ignored.
    if ((g_touchPad->GetTrigger() & KEY_ROTATE) && !g_widescreen) {
        // Held keys' touches lie at the old layout's places: they go up and come down at the new ones.
        g_pointerList->ReleaseVirtualTouches();
        g_rotated = !g_rotated;
        // Field, fade, touch pad and screen each keep their own idea of the layout, so every one
        // of them must be told of the change.
        g_field->SetView(g_rotated);
        g_fade->SetSize(g_rotated, ViewWidth(), 240.0f);
        g_touchPad->Relayout(g_rotated);
        Screen_SetOrientation(g_rotated);
        // The new layout's buffer is made at magnification 1: bring it and the pictures back to the window's.
        Screen_ApplyMagnification(g_magnification);
    }
    if (!Scene_Act(g_rotated)) {
        // Leaves before the flush, so nothing queued in this last frame is drawn and the play
        // counter does not tick.
        return false;
    }
    g_tunePlayer->Update();
    g_bgmPlayer->Update();
    // Queued after the scene, so its text covers the scene's text within the font slot.
    DebugOverlay_Draw();
    Game_FlushQueues();
    g_playCounter->Tick();
    // The pad has its own view mode, set only after the game's queues have been flushed under the
    // other one.
    Screen_SetViewMode(g_rotated ? SCREEN_VIEW_TURNED_PAD : SCREEN_VIEW_UPRIGHT_PAD);
    g_touchPad->Draw();
    return true;
}

void Game_FlushQueues() {
    // Later items cover earlier ones.
    for (int32_t slot : {1, 0, 2, 3, 4}) {
        g_draw->FlushTexture(slot);
    }
    // The rectangles cover the map and the sprites above, but the text of the font slot, flushed
    // below, stays readable over them.
    for (int32_t list : {1, 0, 2}) {
        g_draw->FlushRectList(list);
    }
    for (int32_t slot : {7, 8, 5, 6, 9}) {
        g_draw->FlushTexture(slot);
    }
}

void Game_End() {
    // The scenes are freed first, while the objects they may use still exist.
    Scene_FreeAll();
    DeleteObject(g_touchPad);
    DeleteObject(g_fade);
    DeleteObject(g_gameFlags);
    DeleteObject(g_playCounter);
    DeleteObject(g_tunePlayer);
    DeleteObject(g_bgmPlayer);
    DeleteObject(g_draw);
    DeleteObject(g_seBank);
    DeleteObject(g_rcanFile);
    DeleteObject(g_eveReader);
    DeleteObject(g_field);
    DeleteObject(g_camera);
    DeleteObject(g_statusBar);
    DeleteObject(g_areaMap);
    DeleteObject(g_floatMsg);
    DeleteObject(g_itemPlayer);
    DeleteObject(g_itemShop);
    // Goes after the player's items and the shop, which were both given this pointer.
    DeleteObject(g_itemMaster);
    DeleteObject(g_words);
    DeleteObject(g_systemWords);
    DeleteObject(g_optionWords);
    DeleteObject(g_tickTimer);
    DeleteObject(g_pointerList);
    DeleteObject(g_errorInfo);
    DeleteObject(g_langSetting);
    g_objectsMade = false;
    Screen_Release();
}

bool Game_IsRotated() {
    return g_rotated != 0;
}

void Game_LoadTextures() {
    if (!g_draw) {
        return;
    }
    for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
        g_draw->CreateTexture(slot, TextureCapacity(slot), ViewWidth(), 240.0f);
        // Slot 0 is filled at the end from another surface and slot 4 by the field's tileset;
        // slots 1 and 9 are created here without a picture.
        const bool loadedHere = slot == 2 || slot == 3 || (slot >= 5 && slot <= 8);
        if (loadedHere) {
            g_draw->LoadTexture(slot, slot, "img", TextureName(slot), true);
        }
    }
    g_draw->SetGrid(4, 16, 16);
    // The loop has created the font slot anew, so the grid and font set in Game_InitSystem are set
    // again.
    g_draw->SetGrid(FONT_SLOT, 8, 12);
    g_draw->SetFont(FONT_SLOT, 8, 5);
    if (g_field) {
        g_field->ReloadPartsImage();
    }
    // Slot 0's picture lives in surface 10.
    const char* background = TextureName(0);
    // Without a background name, slot 0 is created but no picture is loaded into it.
    if (background && background[0]) {
        g_draw->LoadTexture(0, 10, "img", background, true);
    }
}

bool Game_StartFromFile(const char* name) {
    // When the profile cannot be loaded, the menu, script and scene are left as they are.
    if (!Prof_Load(name)) {
        return false;
    }
    // The new game starts over whatever ran: no overlay, no pending request, no lock.
    Scene_ResetSysMenu();
    // The running script is ended before the section of the new game is started on the same
    // reader.
    g_eveReader->End();
    g_eveReader->StartSection("IN", 4);
    Scene_Change(SCENE_FIELD, 0);
    return true;
}

const char* Game_FieldName() {
    // Null before the objects are made and after Game_End.
    return g_field ? g_field->Name() : nullptr;
}

bool Game_ObjectsExist() {
    return g_objectsMade;
}

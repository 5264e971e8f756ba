// The language page: the languages of "languages.txt" with the current one marked, a yes/no question, and
// a restart of the game in the chosen folder.
#include "app/app_shell.h"
#include "app/main_window.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "game/settings.h"
#include "sound/bgm_player.h"
#include "sound/tune_player.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t LINE_BYTES = 36; // 35 characters and the terminator
constexpr int32_t ITEM_TEXT_MAX = 36;
// LINE_BYTES sizes the buffer for one line of the list file, while ITEM_TEXT_MAX bounds the
// finished menu text, which is the mark, a space and the name. The two are checked separately in
// SceneLanguage_LoadList.
constexpr int32_t MENU_COLUMNS = 18, MENU_ROWS = 6;
constexpr int32_t RESTART_FRAME = 4;

// State of the page between SceneLanguage_Init and SceneLanguage_Free. Row number, menu key and
// index into folders are the same value, so a selected key leads straight to its folder. Once
// changed is set, SceneLanguage_Act stops handling input and only runs the restart countdown.
struct LanguageScene {
    std::unique_ptr<ListMenu> menu;
    char folders[LANGUAGE_ROWS][LANGUAGE_FOLDER_SIZE] = {};
    int32_t count = 0;
    // 0 while the list takes input, 1 while the yes/no question does.
    int32_t mode = 0;
    int32_t choice = 1; // 0 yes, 1 no
    uint8_t changed = 0;
    int8_t restart = 0;
    uint8_t frames = 0;
};
LanguageScene* g_language = nullptr;

// A folder that can become part of a path.
bool PlainFolder(const char* name) {
    // The bounded length comes first: it rejects an empty name and one with no terminator inside
    // the array, so the searches after it always run on a terminated string.
    const size_t n = strnlen(name, LANGUAGE_FOLDER_SIZE);
    return n >= 1 && n < (size_t)LANGUAGE_FOLDER_SIZE && !std::strchr(name, '/') &&
           !std::strchr(name, '\\') && !std::strstr(name, "..");
}

// Handles one frame of the yes/no question. Directions are tested before the buttons, so a frame
// with both only moves the choice. Yes with a usable folder stores the setting and sets changed,
// which makes SceneLanguage_Act begin the restart in the same frame. Swim on no and Shot both
// return to the list.
void Confirm(uint32_t trigger) {
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
    if (trigger & (KEY_LEFT | KEY_UP)) {
        Scene_Sound(SE_DLG_SELECT);
        // With two answers either direction is a toggle: (1 + 1) % 2 gives 0, and (0 + 1) % 2
        // gives 1.
        g_language->choice = (g_language->choice + 1) % 2;
    } else if (trigger & (KEY_RIGHT | KEY_DOWN)) {
        Scene_Sound(SE_DLG_SELECT);
        g_language->choice = (g_language->choice + 1) % 2;
    } else if ((trigger & KEY_SWIM) && g_language->choice == 0) {
        const int32_t key = g_language->menu->SelectedKey();
        // The key is compared with the number of loaded rows before it is used as an index, so a
        // menu with no valid selection cannot read outside folders.
        const char* folder = key >= 0 && key < g_language->count ? g_language->folders[key] : "";
        if (!PlainFolder(folder)) {
            Scene_Sound(SE_DLG_ERROR); // no path from this row
            return;
        }
        g_language->changed = 1;
        if (g_langSetting) {
            g_langSetting->SetFolder(folder);
            // The index saved here is the row number. SceneLanguage_LoadList compares a stored row
            // number with each row to place the mark, so changing the order of "languages.txt"
            // moves the mark to another language.
            g_langSetting->SetIndexAndSave((uint8_t)key);
        }
        // Settings are written before the countdown in Restarting clears g_mainLoopState.
        Settings_Save();
        Scene_Sound(SE_DLG_OK);
    } else if (trigger & (KEY_SWIM | KEY_SHOT)) {
        g_language->mode = 0;
        Scene_Sound(SE_DLG_CANCEL);
    }
}

// Every frame after a confirmed change: only the background, the players stopped, the folder checked; in
// the frame that takes the counter from 3 to 4 the game restarts.
void Restarting() {
    if (g_tunePlayer) {
        g_tunePlayer->Stop();
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->Stop();
    }
    g_windowRequest = WINDOW_REQUEST_LANGUAGE_CHECK;
    // The call in the frame of the change makes the counter 1, and the next three frames make it
    // 2, 3 and 4. The window request is set again in each of them.
    if (++g_language->restart == RESTART_FRAME) {
        g_mainLoopState = 0;
    }
}

} // namespace

void SceneLanguage_Init() {
    // Frees an earlier page first, so a repeated Init does not leak it.
    SceneLanguage_Free();
    g_language = new LanguageScene;
    g_language->menu = std::make_unique<ListMenu>();
    if (!g_language->menu->Create(LIST_MENU_LIST, false, MENU_COLUMNS, MENU_ROWS, LANGUAGE_ROWS, false)) {
        ErrorInfo_Set("lang mem init()");
    }
}

void SceneLanguage_Free() {
    delete g_language;
    // The pointer must become null again, because the functions called from outside use it to tell
    // whether the page exists. The menu goes with the scene through its unique_ptr.
    g_language = nullptr;
}

// Rebuilds the rows from "languages.txt", one language a line as name, comma, folder. It returns
// true only if both files were handled without an error, no row was refused and at least one was
// stored. When it stops early, the rows stored so far still count in g_language->count, but the
// menu's own count is not set.
bool SceneLanguage_LoadList() {
    if (!g_language) {
        return false;
    }
    ListMenu& menu = *g_language->menu;
    menu.SetAllItems("", 0);
    int32_t count = 0;
    bool read = false;
    InputFile list(".", "languages.txt", "rt");
    BinaryFile lang("profile", "lang", "rb");
    // Without a "lang" file the first row counts as the current one. A file that opens but gives
    // no byte is treated as an error instead, and no line of the list is read.
    int32_t current = 0;
    bool ok = true;
    if (!list.IsOpen()) {
        ErrorInfo_Set("languages load");
        ok = false;
    } else if (lang.IsOpen()) {
        uint8_t byte = 0;
        if (lang.Read(&byte, 1, 1)) {
            current = byte;
        } else {
            ErrorInfo_Set("lang rb()");
            ok = false;
        }
    }
    char line[LINE_BYTES];
    bool stopped = false;
    while (ok && list.ReadLine(line, LINE_BYTES)) {
        // Cuts the line at its first carriage return or newline. If it has neither, strcspn
        // returns the full length and the terminator is just written over itself.
        line[std::strcspn(line, "\r\n")] = 0;
        char* comma = std::strchr(line, ',');
        // A line with a slash anywhere or without a comma is skipped and uses up no row. If the
        // second of three lines is skipped, the third becomes row 1, and the stored index is
        // compared with that number.
        if (std::strchr(line, '/') || !comma) {
            continue;
        }
        *comma = 0;
        if (count >= LANGUAGE_ROWS || count >= menu.Capacity()) {
            stopped = true; // no row left: stop before storing
            break;
        }
        const char* mark = Scene_OptionWord(count == current ? 41 : 40);
        char text[LINE_BYTES * 2 + WORD_ENTRY_MAX];
        const int n = std::snprintf(text, sizeof text, "%s %s", mark ? mark : "", line);
        // snprintf returns the length the whole text would need, even when it had to cut it, so
        // this test also catches text that did not fit the buffer.
        if (n < 0 || n > ITEM_TEXT_MAX) {
            stopped = true;
            break;
        }
        char* folder = g_language->folders[count];
        std::memset(folder, 0, LANGUAGE_FOLDER_SIZE);
        // Copies at most one byte less than the array holds. The memset before it supplies the
        // terminator and removes what an earlier load left in the row.
        std::strncpy(folder, comma + 1, LANGUAGE_FOLDER_SIZE - 1);
        if (!menu.SetItem(count, text, count)) {
            stopped = true;
            break;
        }
        ++count;
    }
    if (ok && !stopped && count > 0) {
        menu.SetCount(count);
        read = true;
    }
    g_language->count = count;
    if (!read) {
        ErrorInfo_Set("languages read(%d)", count);
    }
    return read;
}

void SceneLanguage_Enter(intptr_t) {
    if (!g_language) {
        return;
    }
    // The question starts on no, so pressing Swim twice on a row does not restart the game by
    // accident.
    g_language->choice = 1;
    g_language->mode = 0;
    g_language->restart = 0;
    g_language->changed = 0;
    // The list is read on each entry, so the mark follows the index stored at that time.
    SceneLanguage_LoadList();
    g_language->menu->SetCursor(0);
}

void SceneLanguage_Leave() {
    Scene_Sound(SE_DLG_CANCEL);
    Settings_Save();
    Scene_Change(SCENE_OPTIONS, 1);
}

int32_t SceneLanguage_GetCount() {
    return g_language ? g_language->count : 0;
}

const char* SceneLanguage_GetFolder(int32_t row) {
    // The limit is the size of the array, not the number of loaded rows, so a non-null result does
    // not prove that the row was filled. Compare the row with SceneLanguage_GetCount for that.
    return g_language && row >= 0 && row < LANGUAGE_ROWS ? g_language->folders[row] : nullptr;
}

const char* SceneLanguage_GetItem(int32_t row) {
    return g_language ? g_language->menu->TextAt(row) : nullptr;
}

int32_t SceneLanguage_GetMode() {
    return g_language ? g_language->mode : 0;
}

// Runs one frame: input first, then drawing. A confirmed change is tested before input, so no
// button can interrupt the restart.
void SceneLanguage_Act() {
    Scene_ClearBack();
    if (!g_language) {
        return;
    }
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    if (g_language->changed) {
        Restarting();
        return;
    }
    if (g_language->mode == 0) {
        if (g_touchPad) {
            g_touchPad->SetEnabledButtons(SCENE_BUTTONS_MENU);
        }
        if (g_language->menu->Update(g_touchPad)) {
            Scene_Sound(SE_DLG_SELECT);
        }
        if (trigger & KEY_SHOT) {
            SceneLanguage_Leave();
            return;
        }
        if (trigger & KEY_SWIM) {
            Scene_Sound(SE_DLG_QUEST);
            g_language->menu->ResetAnim();
            // The question is drawn in this same frame, but Confirm first runs in the next one, so
            // the press that opened the question cannot also answer it.
            g_language->mode = 1;
        }
    } else {
        Confirm(trigger);
    }
    if (g_language->changed) {
        Restarting(); // the frame of the change takes the counter from 0 to 1
        return;
    }
    SceneLanguage_DrawList();
    if (g_language->mode == 1) {
        SceneLanguage_DrawConfirm();
    }
}

// Needs an existing page, because g_language is used without a test; SceneLanguage_Act has made
// that test before calling. The same holds for SceneLanguage_DrawConfirm.
void SceneLanguage_DrawList() {
    const float x0 = (float)Scene_X0();
    Scene_PageTitle(x0, Scene_Word(14));
    Scene_Print(x0 + 101, 38, Scene_OptionWord(39));
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 37, 52, x0 + 283, 172});
    }
    Scene_Print(x0 + 53, 178, Scene_Word(9));
    g_language->menu->Draw(x0 + 45, 56);
}

void SceneLanguage_DrawConfirm() {
    ++g_language->frames;
    const float x0 = (float)Scene_X0();
    Scene_Print(x0 + 120, 198, Scene_Word(5));
    Scene_Print(x0 + 100, 216, Scene_OptionWord(42));
    Scene_Print(x0 + 204, 216, Scene_OptionWord(43));
    const float x = g_language->choice == 0 ? x0 + 100 : x0 + 204;
    // Bit 3 of the counter changes every 8 frames, which sets the blink. The byte wraps from 255
    // to 0 exactly at the end of a 16 frame cycle, so the rhythm does not break. The cursor stands
    // 12 left of the chosen word: x0 + 88 for yes, x0 + 192 for no.
    Scene_Cursor(x - 12, 222, (g_language->frames & 0x08) != 0);
}

// The system-menu overlay: back, options, back to the title, quit; the last two ask first.
#include "engine/qv_draw.h"
#include "engine/touch_pad.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "sound/se_bank.h"

#include <memory>

namespace {

// Both states return from their own branch of SysMenu_Act, so a state set during one call is first
// acted on in the next.
enum : int32_t { SYSMENU_LIST = 0, SYSMENU_QUESTION = 1 };
enum : int32_t { QUESTION_TITLE = 0, QUESTION_QUIT = 1 };
// These are the numbers SelectedKey is compared with for the list loaded from "menu", so that list
// and this enum have to agree; KEY_YES below has the same tie to "yesno".
enum : int32_t { KEY_BACK = 0, KEY_OPTIONS = 1, KEY_TITLE = 2, KEY_QUIT = 3 };
constexpr int32_t KEY_YES = 0;

struct SysMenu {
    std::unique_ptr<ListMenu> menu, yesNo;
    int32_t state = SYSMENU_LIST;
    int32_t question = QUESTION_TITLE;
};
SysMenu g_sys;

// Only the cursor of the yes/no list is set here. The main list keeps its own, so refusing the
// question leads back to the entry that asked it.
void Ask(int32_t question) {
    Scene_Sound(SE_DLG_QUEST);
    if (g_sys.menu) {
        g_sys.menu->ResetAnim();
    }
    if (g_sys.yesNo) {
        g_sys.yesNo->SetCursor(1); // "no" first
    }
    g_sys.state = SYSMENU_QUESTION;
    g_sys.question = question;
}

} // namespace

void SysMenu_Init() {
    SysMenu_Free();
    g_sys.menu = std::make_unique<ListMenu>();
    g_sys.menu->LoadFile("menu", false);
    g_sys.yesNo = std::make_unique<ListMenu>();
    g_sys.yesNo->LoadFile("yesno", false);
}

void SysMenu_Free() {
    // The reset leaves null pointers, which the two getters hand out as they are and SysMenu_Act
    // tests for.
    g_sys.menu.reset();
    g_sys.yesNo.reset();
}

// A confirmed question closes the overlay with the state still at SYSMENU_QUESTION, so it is this
// call that makes the next opening start with the list.
void SysMenu_Enter(intptr_t) {
    g_sys.state = SYSMENU_LIST;
    g_sys.question = QUESTION_TITLE;
    if (g_sys.menu) {
        g_sys.menu->SetCursor(0);
    }
}

const ListMenu* SysMenu_GetMenu() {
    return g_sys.menu.get();
}

const ListMenu* SysMenu_GetYesNo() {
    return g_sys.yesNo.get();
}

int32_t SysMenu_GetState() {
    return g_sys.state;
}

int32_t SysMenu_GetQuestion() {
    return g_sys.question;
}

// Runs one frame and returns true while the overlay stays open, false when it is to close.
bool SysMenu_Act(bool* backToTitle, bool* quit) {
    *backToTitle = false;
    Scene_ClearBack(); // the scene is not shown behind the menu
    const float x0 = (float)Scene_X0();
    if (g_draw) {
        g_draw->PutFrame(FRect{x0 + 16, 8, x0 + 200, 24});
    }
    Scene_Print(x0 + 24, 10, Scene_Word(4));
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    ListMenu* menu = g_sys.menu.get();
    ListMenu* yesNo = g_sys.yesNo.get();
    if (g_sys.state == SYSMENU_LIST) {
        if (menu) {
            menu->Update(g_touchPad);
            menu->Draw(x0 + 32, 48);
        }
        if (g_seBank) {
            g_seBank->StopLoop(SE_TAIL);
        }
        // Tested before KEY_SWIM, so a frame with both keys closes the menu and chooses nothing.
        if (trigger & KEY_SHOT) {
            Scene_Sound(SE_DLG_CANCEL);
            return false;
        }
        if (trigger & KEY_SWIM) {
            // Without a menu the key counts as "back", so the overlay can still be left.
            switch (menu ? menu->SelectedKey() : KEY_BACK) {
            case KEY_OPTIONS:
                Scene_Sound(SE_DLG_OK);
                Scene_Change(SCENE_OPTIONS, 0);
                return false;
            case KEY_TITLE:
                // Returning at once keeps the press that opened the question from also answering
                // it.
                Ask(QUESTION_TITLE);
                return true;
            case KEY_QUIT:
                Ask(QUESTION_QUIT);
                return true;
            default:
                Scene_Sound(SE_DLG_CANCEL);
                return false;
            }
        }
        return true;
    }
    if (g_sys.state == SYSMENU_QUESTION) {
        if (menu) {
            menu->Draw(x0 + 32, 48);
        }
        Scene_Print(x0 + 112, 132, Scene_Word(5));
        if (yesNo) {
            yesNo->Update(g_touchPad);
            yesNo->Draw(x0 + 112, 156);
        }
        // Needs the yes/no list: without it KEY_SWIM falls through to the refusal below.
        if ((trigger & KEY_SWIM) && yesNo && yesNo->SelectedKey() == KEY_YES) {
            Scene_Sound(SE_DLG_OK);
            if (g_sys.question == QUESTION_TITLE) {
                Scene_Change(SCENE_TITLE, 0);
                *backToTitle = true;
            } else {
                *quit = true;
            }
            return false;
        }
        // Reached by KEY_SHOT, or by KEY_SWIM on an answer other than yes; the overlay stays open
        // and shows the list again.
        if (trigger & (KEY_SWIM | KEY_SHOT)) {
            g_sys.state = SYSMENU_LIST;
            Scene_Sound(SE_DLG_CANCEL);
        }
        return true;
    }
    return true;
}

/*
 * Carries out the close and system commands for a window and ignores every other message.
 */
#include "platform/common/default_handling.h"

void PlatDefault_Handle(PlatWindow* window, uint32_t message, uintptr_t wParam) {
    if (message == PLAT_MSG_CLOSE) {
        Plat_DestroyWindow(window);
        return;
    }
    if (message != PLAT_MSG_SYSCOMMAND) {
        return;
    }
    switch (wParam) {
    case PLAT_SC_MINIMIZE:
        Plat_ShowWindow(window, PLAT_SHOW_MINIMIZED);
        break;
    case PLAT_SC_MAXIMIZE:
        Plat_ShowWindow(window, PLAT_SHOW_MAXIMIZED);
        break;
    case PLAT_SC_RESTORE:
        Plat_ShowWindow(window, PLAT_SHOW_NORMAL);
        break;
    case PLAT_SC_CLOSE:
        // Sent as a message instead of destroying the window here, so that this command takes the
        // same path as any other close.
        Plat_SendMessage(window, PLAT_MSG_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

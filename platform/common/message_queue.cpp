/*
 * Holds posted messages in order and passes dispatched ones to Plat_SendMessage. A queued
 * PLAT_MSG_DROPFILES message owns the PlatDrop whose pointer sits in wParam, so discarding it must
 * free that object, as ForgetWindow and Clear do.
 */
#include "platform/common/message_queue.h"

#include "platform/common/drop_model.h"

#include <algorithm>

namespace {

void FreeDrop(const PlatMsg& m) {
    if (m.message == PLAT_MSG_DROPFILES) {
        delete reinterpret_cast<PlatDrop*>(m.wParam);
    }
}

} // namespace

bool PlatMessageQueue::Peek(PlatMsg* out, bool remove) {
    if (m_messages.empty()) {
        return false;
    }
    if (out) {
        *out = m_messages.front();
    }
    if (remove) {
        m_messages.pop_front();
    }
    return true;
}

// Frees each drop inside the erase predicate, which runs once per message; messages of other
// windows keep their order.
void PlatMessageQueue::ForgetWindow(PlatWindow* window) {
    std::erase_if(m_messages, [window](const PlatMsg& m) {
        if (m.window != window) {
            return false;
        }
        FreeDrop(m);
        return true;
    });
}

void PlatMessageQueue::Clear() {
    for (const PlatMsg& m : m_messages) {
        FreeDrop(m);
    }
    m_messages.clear();
}

void Plat_TranslateMessage(const PlatMsg*) {}

intptr_t Plat_DispatchMessage(const PlatMsg* message) {
    // Quit and windowless messages have no window procedure to reach, so they yield 0.
    if (!message || !message->window || message->message == PLAT_MSG_QUIT) {
        return 0;
    }
    return Plat_SendMessage(message->window, message->message, message->wParam, message->lParam);
}

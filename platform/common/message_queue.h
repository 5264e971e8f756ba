// The queue of posted messages, shared by both back ends.
#pragma once

#include "platform/plat_window.h"

#include <deque>

class PlatMessageQueue {
public:
    PlatMessageQueue() = default;
    ~PlatMessageQueue() { Clear(); }
    PlatMessageQueue(const PlatMessageQueue&) = delete;
    PlatMessageQueue& operator=(const PlatMessageQueue&) = delete;
    PlatMessageQueue& operator=(PlatMessageQueue&& other) noexcept {
        if (this != &other) {
            Clear();
            m_messages.swap(other.m_messages);
        }
        return *this;
    }

    void Post(const PlatMsg& message) { m_messages.push_back(message); }
    bool Peek(PlatMsg* out, bool remove);
    // Drops the messages of one window, freeing the drops they carry.
    void ForgetWindow(PlatWindow* window);
    // Drops every message.
    void Clear();

private:
    std::deque<PlatMsg> m_messages;
};

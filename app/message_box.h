// The warning box: the one way in which errors reach the user.
#pragma once

#include "platform/plat_window.h"

constexpr int MESSAGE_BOX_TEXT_MAX = 1023;
constexpr int SYSTEM_WORD_WARNING_CAPTION = 11;

// Shows a modal box. When the platform cannot show it, the text goes to standard error and to the day's
// log ("mbox not shown( text )") instead, and the result is 0.
int MessageBox_Show(PlatWindow* owner, const char* text, const char* caption, uint32_t flags);

// Formats the text (cut to 1023 bytes), logs it as "mbox ERR( text )", then shows it in a modal box
// with the warning icon, owned by `owner`, captioned with system word 11. Returns the box's result (0
// when it could not be shown).
// Texts from data are passed as arguments ("%s"), never as the format, unless Format_Check allowed them.
int MessageBox_Warning(PlatWindow* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

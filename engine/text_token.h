// Cutting tokens out of text-file lines, in Shift-JIS or UTF-8, and telling the two encodings apart.
//
// A token ends at a zero byte, the delimiter, a carriage return or a line feed. The walks never step
// past a zero byte: a character cut short by one ends the token before it.
#pragma once

#include <cstdint>

// 0x81 to 0x9F and 0xE0 to 0xFC.
bool Text_IsSjisLead(uint8_t byte);

// Copies the Shift-JIS token at src into buf and zero-terminates it. The token must be shorter than
// `maximum` bytes; an empty or too long token copies nothing. Returns its length, or 0.
int Text_CopyToken(const char* src, char* buf, int maximum, char delimiter);
// The same into a new heap string (free it with Text_Free); *out is left alone on failure.
int Text_AllocToken(const char* src, char** out, int maximum, char delimiter);

// The UTF-8 token at src into a new heap string. A byte that cannot start a character fails the call.
// Returns the bytes taken from src, or 0.
int Text_AllocTokenUtf8(const char* src, char** out, char delimiter);
// The UTF-8 token at src into buf (maximum + 1 bytes), whole characters only, stopping before the first
// character that would pass `maximum` bytes. Returns the bytes taken from src, or 0.
int Text_CopyTokenUtf8(const char* src, char* buf, int maximum, char delimiter);

// Frees a string of the token functions and clears the pointer.
void Text_Free(char** text);

// True when the text starts with the byte-order mark EF BB BF (length above 2) or is well-formed UTF-8
// over its length (pure ASCII included). Overlong forms are not rejected.
bool Text_IsUtf8(const char* text, int length);

#include "engine/text_token.h"

#include <cstring>
#include <new>

namespace {

bool EndsToken(uint8_t b, char delimiter) {
    return b == 0 || b == (uint8_t)delimiter || b == '\r' || b == '\n';
}

// Bytes of the Shift-JIS token at src, or 0 when it is empty or reaches `maximum` bytes. A lead byte
// takes the byte after it along, unless that is the terminating zero.
int SjisTokenLength(const char* src, int maximum, char delimiter) {
    if (!src) {
        return 0;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    int i = 0;
    while (i < maximum) {
        if (Text_IsSjisLead(s[i])) {
            if (s[i + 1] == 0) {
                break;
            }
            i += 2;
        } else if (EndsToken(s[i], delimiter)) {
            break;
        } else {
            i += 1;
        }
    }
    return (i == 0 || i >= maximum) ? 0 : i;
}

// Length of the UTF-8 character by its lead byte, or 0 for a byte that cannot start one.
int Utf8Length(uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    return 0;
}

// Walks the UTF-8 token at src, whole characters of at most `maximum` bytes together (negative: no
// limit). Returns the bytes taken, or -1 when a byte cannot start a character.
int Utf8TokenLength(const char* src, int maximum, char delimiter) {
    if (!src) {
        return -1;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    int i = 0;
    while (!EndsToken(s[i], delimiter)) {
        int n = Utf8Length(s[i]);
        if (n == 0) {
            return -1;
        }
        int k = 1;
        while (k < n && s[i + k] != 0) {
            ++k;
        }
        if (k < n || (maximum >= 0 && i + n > maximum)) {
            break; // cut short by the terminator, or past the limit
        }
        i += n;
    }
    return i;
}

char* CopyToHeap(const char* src, int length) {
    char* text = new (std::nothrow) char[(size_t)length + 1];
    if (text) {
        std::memcpy(text, src, (size_t)length);
        text[length] = 0;
    }
    return text;
}

} // namespace

bool Text_IsSjisLead(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int Text_CopyToken(const char* src, char* buf, int maximum, char delimiter) {
    int n = SjisTokenLength(src, maximum, delimiter);
    if (n == 0 || !buf) {
        return 0;
    }
    std::memcpy(buf, src, (size_t)n);
    buf[n] = 0;
    return n;
}

int Text_AllocToken(const char* src, char** out, int maximum, char delimiter) {
    int n = SjisTokenLength(src, maximum, delimiter);
    if (n == 0 || !out) {
        return 0;
    }
    char* text = CopyToHeap(src, n);
    if (!text) {
        return 0;
    }
    *out = text;
    return n;
}

int Text_AllocTokenUtf8(const char* src, char** out, char delimiter) {
    int n = Utf8TokenLength(src, -1, delimiter);
    if (n <= 0 || !out) {
        return 0;
    }
    char* text = CopyToHeap(src, n);
    if (!text) {
        return 0;
    }
    *out = text;
    return n;
}

int Text_CopyTokenUtf8(const char* src, char* buf, int maximum, char delimiter) {
    if (maximum < 0 || !buf) {
        return 0;
    }
    int n = Utf8TokenLength(src, maximum, delimiter);
    if (n <= 0) {
        return 0;
    }
    std::memcpy(buf, src, (size_t)n);
    buf[n] = 0;
    return n;
}

void Text_Free(char** text) {
    if (text) {
        delete[] * text;
        *text = nullptr;
    }
}

bool Text_IsUtf8(const char* text, int length) {
    if (!text || length < 0) {
        return false;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    if (length > 2 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
        return true;
    }
    int i = 0;
    while (i < length) {
        int n = Utf8Length(s[i]);
        if (n == 0 || i + n > length) {
            return false;
        }
        for (int k = 1; k < n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

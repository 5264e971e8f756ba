/*
 * Stateless checks on values and bytes the caller has already read; nothing here touches a file.
 */
#include "sound/wav_rules.h"

namespace {

bool IsChunkId(const uint8_t* id) {
    for (int i = 0; i < 4; ++i) {
        if (id[i] < 0x20 || id[i] > 0x7E) {
            return false;
        }
    }
    return true;
}

} // namespace

bool Wav_FormatOk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits) {
    return tag == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
           blockAlign == channels * (bits / 8) && rate > 0 && rate <= WAV_MAX_RATE;
}

bool Wav_DataOk(uint32_t size, uint16_t blockAlign) {
    return size > 0 && size >= blockAlign;
}

bool Wav_TakesPadByte(const uint8_t* next, size_t count) {
    // The count test goes first because the id at next + 1 ends on the fifth byte: 0 then "LIST"
    // gives true, "LIST" then 0 gives false.
    return count >= WAV_PAD_PROBE && IsChunkId(next + 1) && !IsChunkId(next);
}

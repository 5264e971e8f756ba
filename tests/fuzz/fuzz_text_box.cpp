// The message window fed arbitrary bytes from an exactly sized buffer, as the event reader hands them
// over: the first byte chooses the encoding, the immediate mode and the layout code; CR and ">" start a
// new row; every character is followed by a frame (Update and Draw).
#include "game/text_box.h"
#include "harness.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_UseQueueDraw();
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0];
    const uint8_t codes[4] = {TEXT_BOX_DEFAULT_CODE, 255, 1 + 8 + 64, mode};
    const size_t length = size - 1;
    std::unique_ptr<char[]> buffer(new char[length ? length : 1]);
    std::memcpy(buffer.get(), data + 1, length);

    TextBox box(24, 3);
    box.SetEncoding(mode & 1);
    box.SetWaitCursor(mode & 2);
    box.SetShake(mode & 4);
    box.SetWave(mode & 8);
    const bool immediate = (mode & 16) != 0;
    size_t pos = 0;
    int frames = 0;
    while (pos < length && frames < 4096) {
        const char c = buffer[pos];
        if (c == '\r' || c == '>') {
            box.NewLine();
            ++pos;
        } else if (c == 0) {
            ++pos;
        } else {
            const int n = box.PutChar(buffer.get() + pos, (int)(length - pos), immediate);
            if (n < 0 || (size_t)n > length - pos) {
                __builtin_trap();
            }
            pos += (size_t)n;
        }
        box.Update();
        Fuzz_UseQueueDraw();
        box.Draw(codes[frames & 3]);
        ++frames;
    }
    return 0;
}

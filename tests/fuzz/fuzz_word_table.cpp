// The word-table reader over arbitrary file contents, for each of the three kinds.
#include "engine/text_token.h"
#include "engine/word_table.h"
#include "harness.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    static const char* const files[3] = {"words.txt", "system.txt", "option_list.txt"};
    static const int counts[3] = {WORD_COUNT_WORDS, WORD_COUNT_SYSTEM, WORD_COUNT_OPTIONS};
    for (int kind = 0; kind < 3; ++kind) {
        Fuzz_WriteResource("text_EN", files[kind], data, size);
        WordTable table(kind);
        // Asks for one index below the table and one past its end too: with a count of 3, i runs
        // from -1 to 3. A null answer is accepted, but a word must end within WORD_ENTRY_MAX - 1
        // characters.
        for (int i = -1; i <= counts[kind]; ++i) {
            const char* word = kind == 0   ? table.GetWord(i)
                               : kind == 1 ? table.GetSystemWord(i)
                                           : table.GetOptionWord(i);
            if (word && std::strlen(word) >= (size_t)WORD_ENTRY_MAX) {
                __builtin_trap();
            }
        }
    }
    // The cutters straight over the bytes, zero-terminated.
    std::vector<char> text(data, data + size);
    // Empty input still gets this one element, so data() points at a terminator.
    text.push_back(0);
    char buffer[WORD_ENTRY_MAX + 1];
    char* heap = nullptr;
    Text_CopyToken(text.data(), buffer, WORD_ENTRY_MAX, '^');
    Text_CopyTokenUtf8(text.data(), buffer, WORD_ENTRY_MAX, '^');
    Text_AllocToken(text.data(), &heap, WORD_ENTRY_MAX, '^');
    // Both allocating cutters fill the same pointer, so the first text is released before the
    // second call.
    Text_Free(&heap);
    Text_AllocTokenUtf8(text.data(), &heap, '^');
    Text_Free(&heap);
    Text_IsUtf8(text.data(), (int)size);
    return 0;
}

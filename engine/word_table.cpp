#include "engine/word_table.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "engine/text_token.h"

#include <cstring>

WordTable* g_words = nullptr;
WordTable* g_systemWords = nullptr;
WordTable* g_optionWords = nullptr;

namespace {

constexpr int WORD_LINE_CAPACITY = 131;

struct WordFile {
    const char* name;
    int count;
};

const WordFile WORD_FILES[3] = {
    {"words.txt", WORD_COUNT_WORDS},
    {"system.txt", WORD_COUNT_SYSTEM},
    {"option_list.txt", WORD_COUNT_OPTIONS},
};

// Cuts the entry of one line into a new heap string: a UTF-8 entry by whole characters, others by the
// Shift-JIS walk. Null when the entry is empty or longer than an entry holds (127 bytes).
char* CutEntry(const char* line) {
    char* entry = nullptr;
    // No byte of a UTF-8 character is a "^": the entry's bytes are known before its encoding.
    const size_t length = std::strcspn(line, "^\r\n");
    if (Text_IsUtf8(line, (int)length)) {
        if (length < (size_t)WORD_ENTRY_MAX) {
            Text_AllocTokenUtf8(line, &entry, '^');
        }
    } else {
        Text_AllocToken(line, &entry, WORD_ENTRY_MAX, '^');
    }
    return entry;
}

} // namespace

WordTable::WordTable(int kind) {
    if (kind < 0 || kind > 2) {
        return;
    }
    const WordFile& file = WORD_FILES[kind];
    m_entries.assign((size_t)file.count, nullptr);
    const char* folder = g_langSetting ? g_langSetting->GetFolder() : "";
    InputFile input(folder, file.name, "rt");
    int read = 0;
    if (input.IsOpen()) {
        char line[WORD_LINE_CAPACITY];
        bool ended = true;
        while (read < file.count && input.ReadLine(line, sizeof line, &ended)) {
            char* entry = CutEntry(line);
            if (!entry) {
                break;
            }
            m_entries[(size_t)read++] = entry;
            // The rest of a long line (a comment after "^") is not the next entry.
            char rest[WORD_LINE_CAPACITY];
            while (!ended && input.ReadLine(rest, sizeof rest, &ended)) {
            }
        }
    }
    if (read < file.count) {
        ErrorInfo_Set("words mem.(%s)", file.name);
    }
}

WordTable::~WordTable() {
    for (char*& entry : m_entries) {
        Text_Free(&entry);
    }
}

const char* WordTable::Lookup(int number, int count, const char* what) const {
    if (number < 0 || number >= count) {
        ErrorInfo_Set("inv-%s:%d", what, number);
        return nullptr;
    }
    // The count belongs to the getter, not to the loaded kind: GetOptionWord(40) on the 17-entry
    // words table passes the first check and gets null here.
    return (size_t)number < m_entries.size() ? m_entries[(size_t)number] : nullptr;
}

const char* WordTable::GetWord(int number) const {
    return Lookup(number, WORD_COUNT_WORDS, "word");
}

const char* WordTable::GetSystemWord(int number) const {
    return Lookup(number, WORD_COUNT_SYSTEM, "system_word");
}

const char* WordTable::GetOptionWord(int number) const {
    return Lookup(number, WORD_COUNT_OPTIONS, "option_word");
}

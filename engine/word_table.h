// The interface texts of the chosen language, looked up by number. Read from the language folder:
// one entry per line, up to the first "^" or the line end.
#pragma once

#include <vector>

enum WordTableKind : int {
    WORD_TABLE_WORDS = 0,   // "words.txt"
    WORD_TABLE_SYSTEM = 1,  // "system.txt"
    WORD_TABLE_OPTIONS = 2, // "option_list.txt"
};

constexpr int WORD_COUNT_WORDS = 17;
constexpr int WORD_COUNT_SYSTEM = 18;
constexpr int WORD_COUNT_OPTIONS = 56;
constexpr int WORD_ENTRY_MAX = 128; // an entry holds at most 127 bytes

class WordTable {
public:
    // Reads the kind's file from the folder of g_langSetting. A missing or short file is reported
    // ("words mem.(%s)"); the entries read stay usable and the others are null.
    explicit WordTable(int kind);
    ~WordTable();
    WordTable(const WordTable&) = delete;
    WordTable& operator=(const WordTable&) = delete;

    // The entry, or null when its line was missing. A number outside the kind's range is reported.
    const char* GetWord(int number) const;
    const char* GetSystemWord(int number) const;
    const char* GetOptionWord(int number) const;

private:
    // Reports "inv-<what>:<number>" for a number outside 0 to count - 1.
    const char* Lookup(int number, int count, const char* what) const;

    std::vector<char*> m_entries; // heap strings of Text_AllocToken, null where missing
};

extern WordTable* g_words;
extern WordTable* g_systemWords;
extern WordTable* g_optionWords;

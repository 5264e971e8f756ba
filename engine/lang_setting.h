// The chosen language: its row in "languages.txt" and the name of its folder in the resource folder.
// The index is also kept in the one-byte file "lang" of the folder "profile".
#pragma once

#include <cstdint>

constexpr int LANG_FOLDER_SIZE = 16; // 15 characters and the terminator

class LangSetting {
public:
    // Reads the index from "lang" (0 when it is missing or empty); the folder starts empty.
    LangSetting();
    // Writes "lang" again.
    ~LangSetting();
    LangSetting(const LangSetting&) = delete;
    LangSetting& operator=(const LangSetting&) = delete;

    const char* GetFolder() const { return m_folder; }
    uint8_t GetIndex() const { return m_index; }
    // Takes a plain folder name of 1 to 15 characters (no "/", "\" or ".."); anything else is refused
    // and the folder stays as it was. True when the name was taken.
    bool SetFolder(const char* name);
    // Stores the index and writes "lang"; true when the file was written.
    bool SetIndexAndSave(uint8_t index);
    bool Save();

private:
    uint8_t m_index = 0;
    char m_folder[LANG_FOLDER_SIZE] = {};
};

extern LangSetting* g_langSetting;

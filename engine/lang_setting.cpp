/*
 * Keeps the chosen language index in a one-byte file, loaded by the constructor and rewritten from
 * memory by each save and by the destructor; the folder name stays in memory only.
 */
#include "engine/lang_setting.h"

#include "engine/data_file.h"
#include "platform/plat_files.h"

#include <cstring>

LangSetting* g_langSetting = nullptr;

namespace {

const char* const LANG_FOLDER = "profile";
const char* const LANG_FILE = "lang";

} // namespace

LangSetting::LangSetting() {
    BinaryFile file(LANG_FOLDER, LANG_FILE, "rb");
    if (file.IsOpen()) {
        uint8_t index = 0;
        if (file.Read(&index, 1, 1)) {
            m_index = index;
        }
    }
}

LangSetting::~LangSetting() {
    Save();
}

bool LangSetting::SetFolder(const char* name) {
    if (!Plat_IsPlainName(name) || std::strlen(name) >= sizeof m_folder) {
        return false;
    }
    std::strcpy(m_folder, name);
    return true;
}

bool LangSetting::SetIndexAndSave(uint8_t index) {
    m_index = index;
    return Save();
}

bool LangSetting::Save() {
    BinaryFile file(LANG_FOLDER, LANG_FILE, "wb");
    if (!file.IsOpen()) {
        return false;
    }
    bool written = file.Write(&m_index, 1, 1);
    // Close stands first so that it runs even after a failed write; success needs both.
    return file.Close() && written;
}

#include "field/eve_reader.h"

#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"

#include <cstdio>

EveReader* g_eveReader = nullptr;

// Stand-in: see the header.
EveReader::EveReader(int32_t, int32_t, int32_t) {}

bool EveReader::Load(const char* name, bool resident) {
    char file[32];
    const int n = name ? std::snprintf(file, sizeof file, "%s.qveve", name) : -1;
    InputFile in(g_langSetting ? g_langSetting->GetFolder() : "", n > 0 && n < (int)sizeof file ? file : "",
                 "rb");
    if (!in.IsOpen() || in.GetSize() <= 0) {
        ErrorInfo_Set("eveLoad open file (%s)", name ? name : "");
        return false;
    }
    std::string text((size_t)in.GetSize(), '\0');
    if (!in.Read(text.data(), 1, text.size())) {
        return false;
    }
    if (resident) {
        m_resident = text;
    }
    m_field = resident ? std::string() : text;
    return true;
}

bool EveReader::StartSection(const char* name, int32_t priority) {
    if (priority != -1) {
        if (priority < m_priority) {
            return false;
        }
        m_priority = priority;
    }
    const std::string header = std::string("*'") + (name ? name : "") + "'";
    if (!name ||
        (m_resident.find(header) == std::string::npos && m_field.find(header) == std::string::npos)) {
        ErrorInfo_Set("inv-section: %s", name ? name : "");
        m_active = false;
        return false;
    }
    m_active = true;
    return true;
}

void EveReader::End() {
    m_active = false;
    m_priority = 0;
}

// The event reader's object and its per-frame runtime.
#include "field/eve_reader.h"

#include "engine/error_info.h"

EveReader* g_eveReader = nullptr;

EveReader::EveReader(int32_t columns, int32_t rows, int32_t bufferBytes)
    : m_boxColumns(columns), m_boxRows(rows) {
    for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
        const char* name = g_draw ? g_draw->GetSlotName(slot) : nullptr;
        m_textureNames[(size_t)slot] = name ? name : "";
    }
    // The table grows as headers are registered, up to its capacity.
    m_sectionCapacity = EVE_SECTION_CAPACITY;
    m_request = EveRequest{};
    // Zero-filled; the pages are only touched as scripts fill them.
    if (bufferBytes > 0) {
        m_data.reset(static_cast<uint8_t*>(std::calloc((size_t)bufferBytes, 1)));
    }
    if (!m_data) {
        ErrorInfo_Set("event reader( mem 2 )");
        return;
    }
    m_capacity = bufferBytes;
}

EveReader::~EveReader() = default;

void EveReader::ApplyBoxEncoding() {
    // stand-in: the text box takes the encoding once it is part of the reader.
}

// --- stand-ins: the runtime fills these in; until then the reader stays idle and locks nothing. ---

bool EveReader::StartSection(const char* name, int32_t priority) {
    // stand-in: the priority test and the start itself; the text speed and the wait cursor come with
    // the runtime.
    if (m_sectionCount == 0) {
        return false;
    }
    if (priority != -1) {
        if (priority < m_priority) {
            return false;
        }
        m_flags = 0;
        m_priority = priority;
    }
    const int32_t index = FindSection(name);
    if (index < 0) {
        ErrorInfo_Set("inv-section: %s", name ? name : "");
        m_state = EVE_IDLE;
        return false;
    }
    m_pos = m_sections[(size_t)index].offset;
    m_state = EVE_RUN;
    m_request.code = EVE_REQ_NONE;
    return true;
}

EveRequest* EveReader::Update() {
    return &m_request; // stand-in
}

int32_t EveReader::GetStatus() const {
    return m_state != EVE_IDLE ? EVE_STATUS_ACTIVE : 0; // stand-in: no text box yet
}

void EveReader::Draw() {
    // stand-in
}

bool EveReader::ShowText(const char* text, bool keepOpen, bool detectEncoding) {
    return text != nullptr; // stand-in
}

void EveReader::End() {
    // stand-in: no boxes to close, no buttons to give back yet.
    m_state = EVE_IDLE;
    m_priority = 0;
    m_positionCode = EVE_POSITION_DEFAULT;
    m_flags &= ~EVE_FLAG_STOP_PLAYER;
    m_lockMode = 0;
    m_keyLock = 0;
}

void EveReader::Stop() {
    m_state = EVE_IDLE; // stand-in: the text box is reset with the runtime
}

void EveReader::Halt() {
    m_state = EVE_IDLE;
}

void EveReader::Resume() {
    // stand-in
}

bool EveReader::InitRegN(int32_t count, int32_t size) {
    return true; // stand-in
}

bool EveReader::InitRegT(int32_t count) {
    return true; // stand-in
}

bool EveReader::SetRegN(int32_t index, int32_t value) {
    return false; // stand-in
}

bool EveReader::SetRegT(int32_t index, const char* text) {
    return false; // stand-in
}

void EveReader::FreeRegN() {
    // stand-in
}

void EveReader::FreeRegT() {
    // stand-in
}

bool EveReader::OpenChoice(bool cancel) {
    return false; // stand-in
}

bool EveReader::Run() {
    return true; // stand-in
}

void EveReader::EnableFieldButtons() {
    // stand-in: the runtime enables the field's buttons.
}

void EveReader::SetTextureName(int32_t slot, const char* name) {
    if (slot >= 0 && slot < QVDRAW_TEXTURE_SLOTS) {
        m_textureNames[(size_t)slot] = name ? name : "";
    }
}

const char* EveReader::GetRegN(int32_t index) const {
    return index >= 0 && index < GetRegNCount() ? m_numberRegisters[(size_t)index].c_str() : nullptr;
}

const char* EveReader::GetRegT(int32_t index) const {
    return index >= 0 && index < GetRegTCount() ? m_textRegisters[(size_t)index] : nullptr;
}

// The event reader's object and its per-frame runtime.
#include "field/eve_reader.h"

#include "app/debug_log.h"
#include "engine/error_info.h"
#include "engine/fade.h"
#include "engine/qv_flag.h"
#include "engine/touch_pad.h"
#include "field/field.h"
#include "game/settings.h"
#include "sound/bgm_player.h"
#include "sound/se_bank.h"
#include "sound/tune_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs a script event one frame at a time. A successful StartSection puts the read position behind
// a section header and sets EVE_RUN; from then on Update, called once a frame, acts on the current
// state. In EVE_RUN the interpreter walks the script bytes, passing command numbers to
// EveCommand_Run and other characters to the text box, until something yields or changes the
// state. Waiting states go back to EVE_RUN once their condition holds, and End closes the boxes
// and releases locks and priority. Messages from ShowText have their own position, so the script's
// place is kept while they play.
EveReader* g_eveReader = nullptr;

namespace {

constexpr int32_t CHOICE_COLUMNS = 16;
constexpr int32_t CHOICE_ROWS = 2;
constexpr float CHOICE_DROP = 20.0f;
constexpr int32_t SE_CHOICE_OK = 26;
constexpr int32_t SE_CHOICE_CANCEL = 27;
constexpr int32_t SE_CHOICE_OPEN = 28;
constexpr int32_t SE_CHOICE_MOVE = 30;

void PlaySe(int32_t slot) {
    if (g_seBank) {
        g_seBank->Play(slot);
    }
}

// A '>' in the text ends a row just as a line break does. None of the three values can be the
// trailing byte of a Shift-JIS or UTF-8 character, so a plain byte test is enough.
bool IsRowEnd(uint8_t b) {
    return b == '\r' || b == '\n' || b == '>';
}

} // namespace

// A failure is reported through ErrorInfo_Set and leaves the object without a buffer and with
// m_capacity at 0, since the capacity is set last.
EveReader::EveReader(int32_t columns, int32_t rows, int32_t bufferBytes)
    : m_boxColumns(columns), m_boxRows(rows) {
    m_trace = std::getenv("BRINNOCK_EVENT_TRACE") != nullptr;
    for (int32_t slot = 0; slot < QVDRAW_TEXTURE_SLOTS; ++slot) {
        const char* name = g_draw ? g_draw->GetSlotName(slot) : nullptr;
        m_textureNames[(size_t)slot] = name ? name : "";
    }
    // The table grows as headers are registered, up to its capacity.
    m_sectionCapacity = EVE_SECTION_CAPACITY;
    m_textSpeed = g_textSpeed;
    m_textBox = std::make_unique<TextBox>(columns, rows);
    m_faceBox = std::make_unique<FaceBox>(FACE_NAME_COUNT, g_faceNames, FRect{});
    m_itemBox = std::make_unique<ItemBox>(ITEM_ICON_NAME_COUNT, g_itemIconNames, FRect{});
    m_choiceMenu = std::make_unique<ListMenu>();
    if (!m_choiceMenu->CreateFixed(LIST_MENU_LIST, false, CHOICE_COLUMNS, CHOICE_ROWS, false)) {
        ErrorInfo_Set("eve reader(mem1)");
        return;
    }
    m_request = EveRequest{};
    // Zero-filled; the pages are only touched as scripts fill them.
    if (bufferBytes > 0) {
        // Memory from calloc must go back through free, which is why m_data carries FreeDeleter.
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
    m_textBox->SetEncoding(m_encoding);
}

// --- Starting, ending ---

bool EveReader::StartSection(const char* name, int32_t priority) {
    // A jump skips both the empty-table test and the priority test, because it belongs to the
    // event that is already running.
    const bool jump = priority == -1;
    if (m_sectionCount == 0 && !jump) {
        return false;
    }
    // Equal priority is accepted and replaces the running event: with 2 running, a start with 1 is
    // refused, while 2 or 3 takes over.
    if (!jump && priority < m_priority) {
        return false;
    }
    const int32_t index = FindSection(name);
    if (index < 0) {
        ErrorInfo_Set("inv-section: %s", name ? name : "");
        if (m_trace) {
            DebugLog_Write("event missing %s priority %d", name ? name : "", priority);
        }
        // A start from outside changes nothing; a jump that goes nowhere ends the event, so that its
        // locks and priority do not stay behind.
        if (jump) {
            End();
        }
        return false;
    }
    // A jump keeps the run flags and the priority, so instant text or a pending player stop
    // carries over into the new section. Only a start from outside clears them.
    if (!jump) {
        m_flags = 0;
        m_priority = priority;
        ApplyBoxEncoding(); // a detected text may have left the box in another encoding
    }
    m_pos = m_sections[(size_t)index].offset;
    m_state = EVE_RUN;
    m_textSpeed = g_textSpeed;
    // Starting with a full tick count lets the first glyph appear on the first text step instead
    // of after a whole glyph delay.
    m_textTicks = g_textSpeed;
    m_request.code = EVE_REQ_NONE;
    // An earlier choice or held message may have switched the cursor off.
    m_textBox->SetWaitCursor(true);
    if (m_trace) {
        DebugLog_Write("event start %s priority %d", name, priority);
        m_traceState = m_state;
    }
    return true;
}

void EveReader::EnableFieldButtons() {
    if (g_touchPad) {
        // Without a game flag object the flag counts as clear, so Map is enabled.
        const bool noMap = g_gameFlags && g_gameFlags->Test(EVE_GAME_FLAG_NO_MAP);
        g_touchPad->SetEnabledButtons(noMap ? EVE_BUTTONS_FIELD : EVE_BUTTONS_FIELD_MAP);
    }
}

void EveReader::End() {
    m_textBox->SetOpen(false);
    m_textBox->Reset();
    m_faceBox->SelectByName(nullptr);
    m_itemBox->SelectByName(nullptr, false);
    m_state = EVE_IDLE;
    m_priority = 0;
    m_positionCode = EVE_POSITION_DEFAULT;
    // This has to be tested before the flag is cleared below. The flag is set by every text step
    // of the interpreter, so an event that showed script text brings the player to rest here.
    if ((m_flags & EVE_FLAG_STOP_PLAYER) && g_field) {
        g_field->SetPlayerSpeed(0, 0);
    }
    m_flags &= ~EVE_FLAG_STOP_PLAYER;
    m_lockMode = 0;
    m_keyLock = 0;
    EnableFieldButtons();
    if (m_trace) {
        DebugLog_Write("event end");
        m_traceState = m_state;
    }
}

// Priority, locks, flags and the face and item pictures stay as they are. A later StartSection
// with a lower priority is therefore still refused until End has run.
void EveReader::Stop() {
    m_state = EVE_IDLE;
    m_textBox->Reset();
}

void EveReader::Halt() {
    m_state = EVE_IDLE;
}

void EveReader::Resume() {
    m_textBox->Reset();
    m_pos = m_resumePos;
    m_state = EVE_RUN;
    m_textSpeed = g_textSpeed;
    m_textTicks = g_textSpeed;
    // A plain assignment, so every other run flag is dropped, including instant text and the
    // player stop. With the row marked as holding text, the next row end calls NewLine although
    // the box was just reset.
    m_flags = EVE_FLAG_ROW_TEXT;
    ApplyBoxEncoding(); // the shop's descriptions may have been shown in another encoding
}

int32_t EveReader::GetStatus() const {
    return (m_state != EVE_IDLE ? EVE_STATUS_ACTIVE : 0) | (m_textBox->IsOpen() ? EVE_STATUS_BOX_OPEN : 0);
}

// --- One frame ---

EveRequest* EveReader::Update() {
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    const bool ok = (trigger & (KEY_SWIM | KEY_SHOT)) != 0;
    const bool hurry = (held & (KEY_SWIM | KEY_SHOT)) != 0;
    m_itemBox->Update();
    switch (m_state) {
    case EVE_WAIT_KEY:
    case EVE_WAIT_KEY_END:
        m_waitFrames += 1;
        // The count goes up before the test: from 0, presses on the first 10 frames are ignored
        // and the 11th frame is the first to accept one.
        if (m_waitFrames > EVE_KEY_WAIT_FRAMES && ok) {
            m_state = m_state == EVE_WAIT_KEY ? EVE_RUN : EVE_END;
        }
        break;
    case EVE_DELAY:
        // A delay of 3 is counted down over three frames, the fourth sets EVE_RUN, and the script
        // itself goes on in the fifth.
        if (m_delay < 1) {
            m_state = EVE_RUN;
            m_textBox->SetWaitCursor(true);
        } else {
            m_delay -= 1;
        }
        break;
    case EVE_RUN:
        if (hurry) {
            // Holding a key adds all but one tick of the player's setting, and the text step adds
            // the last. At speed 3 a glyph comes every frame instead of every third. If the script
            // has set its own speed to 6, the key gives 3 ticks a frame, so a glyph every second
            // frame.
            m_textTicks += g_textSpeed - 1;
        }
        Run();
        break;
    case EVE_END:
        End();
        break;
    case EVE_MESSAGE:
        if (hurry) {
            m_textTicks += g_textSpeed - 1;
        }
        MessageStep();
        break;
    case EVE_FADE_WAIT:
        // A missing fade object counts as finished, so the event cannot hang; the two sound waits
        // below work the same way.
        if (!g_fade || g_fade->IsIdle()) {
            m_state = EVE_RUN;
        }
        break;
    case EVE_CHOICE:
    case EVE_CHOICE_CANCEL:
        ChoiceStep(m_state == EVE_CHOICE_CANCEL, trigger);
        break;
    case EVE_TUNE_WAIT:
        if (!g_tunePlayer || g_tunePlayer->IsStopped()) {
            m_state = EVE_RUN;
        }
        break;
    case EVE_SEQ_WAIT:
        if (!g_bgmPlayer || g_bgmPlayer->IsStopped()) {
            m_state = EVE_RUN;
        }
        break;
    default: // EVE_IDLE, EVE_HOLD
        break;
    }
    if (m_state != EVE_IDLE) {
        m_textBox->Update();
    }
    if (m_trace) {
        TraceFrame();
    }
    return &m_request;
}

void EveReader::TraceFrame() {
    if (m_state != m_traceState) {
        DebugLog_Write("event state %d pos 0x%x", m_state, m_pos);
        m_traceState = m_state;
    }
    if (m_request.code != m_traceRequest) {
        if (m_request.code != EVE_REQ_NONE) {
            // The precisions match the array sizes of EveRequest, so a name that fills its array
            // without a terminator is not read past its end.
            DebugLog_Write("event request %d %.16s %.12s %.12s", m_request.code, m_request.name,
                           m_request.marker, m_request.section);
        }
        m_traceRequest = m_request.code;
    }
}

bool EveReader::Run() {
    // Cleared on entry, so a yield ends only the run in which it was asked for.
    m_yield = false;
    for (int32_t steps = 0; m_state == EVE_RUN && !m_yield; ++steps) {
        // This also catches a reader with nothing loaded, where position and end are both 0,
        // before m_data is read.
        if (m_pos >= m_dataEnd || steps >= EVE_RUN_STEP_LIMIT) {
            // Off the end of the script, or a loop that never waits: the event cannot go on.
            ErrorInfo_Set("event reader act scan(0x%x,0x%x)", m_pos, m_pos - m_residentEnd);
            End();
            return false;
        }
        const uint8_t b = m_data[(size_t)m_pos];
        if (b == '<') {
            bool done = false;
            // The tag byte and its 4-byte number must both fit. With 100 bytes loaded, a '<' at 95
            // is the last that does.
            if (m_pos + 1 + 4 <= m_dataEnd) {
                const uint8_t* p = m_data.get() + m_pos + 1;
                const int32_t id = (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                                             (uint32_t)p[3] << 24);
                // The position moves on before the command runs, so the command finds its
                // parameters there and may itself move the position, as a jump does.
                m_pos += 5;
                done = id >= 0 && id < EVE_COMMAND_COUNT && EveCommand_Run(*this, id);
            } else {
                // At the end of the data, the next run reports the scan error and ends the event.
                m_pos = m_dataEnd;
            }
            if (!done) {
                // The second number is the place relative to the field script, which begins at
                // m_residentEnd. Only this run stops; the state is not changed here.
                ErrorInfo_Set("event reader act scan(0x%x,0x%x)", m_pos, m_pos - m_residentEnd);
                return false;
            }
        } else if (IsRowEnd(b)) {
            // Only the first row end after text makes a new line. The pair CR LF therefore gives
            // one break, and empty lines or lines with only commands give none.
            if (m_flags & EVE_FLAG_ROW_TEXT) {
                m_flags &= ~EVE_FLAG_ROW_TEXT;
                m_textBox->NewLine();
            }
            m_pos += 1;
        } else {
            TextStep();
            m_flags |= EVE_FLAG_STOP_PLAYER;
            // Normal text gives up the frame after one text step, even when no glyph was due.
            // Instant text stays in the loop, where each tick counts as a step: at speed 3, three
            // steps a glyph against EVE_RUN_STEP_LIMIT.
            if (!(m_flags & EVE_FLAG_INSTANT)) {
                m_yield = true;
            }
        }
    }
    return true;
}

void EveReader::TextStep() {
    m_textTicks += 1;
    if (m_textTicks < m_textSpeed) {
        return;
    }
    const bool instant = (m_flags & EVE_FLAG_INSTANT) != 0;
    const int32_t took = m_textBox->PutChar((const char*)m_data.get() + m_pos, m_dataEnd - m_pos, instant);
    // If the box takes nothing, the position and the ticks stay, so the same character is offered
    // again on the next step.
    if (took > 0) {
        m_pos += took;
        m_textBox->SetOpen(true);
        m_flags |= EVE_FLAG_ROW_TEXT;
        m_textTicks = 0;
    } else if (m_data[(size_t)m_pos] == 0) {
        m_pos += 1; // a zero byte shows nothing and would hold the event for good
    }
}

void EveReader::MessageStep() {
    m_textTicks += 1;
    const bool instant = (m_flags & EVE_FLAG_INSTANT) != 0;
    // Unlike TextStep, instant messages skip the tick count altogether.
    if (!instant && m_textTicks < m_textSpeed) {
        return;
    }
    for (;;) {
        bool moved = false;
        if (m_message && m_messagePos < m_messageLength) {
            const char* p = m_message + m_messagePos;
            if (*p == '>') {
                if (m_flags & EVE_FLAG_ROW_TEXT) {
                    m_flags &= ~EVE_FLAG_ROW_TEXT;
                    m_textBox->NewLine();
                }
                // The ticks are not reset for a row break, so the character behind it follows on
                // the next frame without a new delay.
                m_messagePos += 1;
                moved = true;
            } else {
                const int32_t took = m_textBox->PutChar(p, m_messageLength - m_messagePos, instant);
                if (took > 0) {
                    m_messagePos += took;
                    m_textBox->SetOpen(true);
                    m_flags |= EVE_FLAG_ROW_TEXT;
                    m_textTicks = 0;
                    moved = true;
                }
            }
        }
        if (!m_message || m_messagePos >= m_messageLength) {
            if (m_flags & EVE_FLAG_KEEP_OPEN) {
                // Update does nothing for the script in EVE_HOLD, so the event stays there until
                // something outside Update changes the state. The other branch resumes the script
                // at m_pos, which the message never moved.
                m_state = EVE_HOLD;
                m_textBox->SetWaitCursor(false);
            } else {
                m_state = EVE_RUN;
            }
            return;
        }
        // Only instant text goes round again, and only while it makes progress; otherwise a
        // character the box refuses would loop here forever.
        if (!instant || !moved) {
            return;
        }
    }
}

bool EveReader::ShowText(const char* text, bool keepOpen, bool detectEncoding) {
    if (!text) {
        return false;
    }
    const int32_t length = (int32_t)std::strlen(text);
    if (detectEncoding) {
        // The choice stays in force after the message, until ApplyBoxEncoding hands the script's
        // own encoding back.
        m_textBox->SetEncoding(QvDraw::IsUtf8(text, length) ? 1 : 0);
    }
    // Only the pointer is kept, so the text must stay alive and unchanged until the message has
    // been shown.
    m_message = text;
    m_messageLength = length;
    m_messagePos = 0;
    m_state = EVE_MESSAGE;
    m_flags = keepOpen ? (m_flags | EVE_FLAG_KEEP_OPEN) : (m_flags & ~EVE_FLAG_KEEP_OPEN);
    return true;
}

// --- Choices ---

bool EveReader::OpenChoice(bool cancel) {
    char first[EVE_CHOICE_TEXT_SIZE];
    char second[EVE_CHOICE_TEXT_SIZE];
    // The reads run in script order and each consumes its parameter. After a failure the state is
    // unchanged, but the position stays behind whatever was already read.
    if (ReadString(first, EVE_CHOICE_TEXT_SIZE) < 0 || ReadString(second, EVE_CHOICE_TEXT_SIZE) < 0 ||
        ReadString(m_choiceSection, EVE_SECTION_NAME_SIZE) < 0 || !m_choiceMenu->IsValid()) {
        return false;
    }
    m_choiceMenu->SetItem(0, first, 0);
    m_choiceMenu->SetItem(1, second, 1);
    m_choiceMenu->SelectItem(0);
    m_textBox->SetWaitCursor(false);
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(cancel ? EVE_BUTTONS_CHOICE_CANCEL : EVE_BUTTONS_CHOICE);
    }
    PlaySe(SE_CHOICE_OPEN);
    m_state = cancel ? EVE_CHOICE_CANCEL : EVE_CHOICE;
    if (!cancel) {
        m_waitFrames = 0;
    }
    return true;
}

void EveReader::ChoiceStep(bool cancel, uint32_t trigger) {
    // The menu moves first, so an OK in the same frame takes the row the cursor has just reached.
    if (m_choiceMenu->Update(g_touchPad)) {
        PlaySe(SE_CHOICE_MOVE);
    }
    if (m_waitFrames < EVE_CHOICE_WAIT_FRAMES) {
        m_waitFrames += 1;
    }
    // The count stops at 30. Starting from 0, the 30th step is the first that can accept OK, which
    // keeps a key pressed to hurry the text from answering the choice.
    if (m_waitFrames >= EVE_CHOICE_WAIT_FRAMES && (trigger & KEY_SWIM)) {
        PlaySe(SE_CHOICE_OK);
        m_textBox->Reset();
        m_textBox->SetWaitCursor(true);
        // The first row goes on right behind the choice command; the second jumps to the section
        // named there, and a missing section ends the event.
        if (m_choiceMenu->GetCursor() == 0) {
            m_state = EVE_RUN;
        } else {
            StartSection(m_choiceSection, -1);
        }
        return;
    }
    // Cancelling leads to the same section as the second row, but needs no waiting time and leaves
    // the text in the box.
    if (cancel && (trigger & KEY_SHOT)) {
        PlaySe(SE_CHOICE_CANCEL);
        StartSection(m_choiceSection, -1);
    }
}

// --- Drawing ---

void EveReader::Draw() {
    m_textBox->Draw(m_positionCode);
    if ((m_state == EVE_CHOICE || m_state == EVE_CHOICE_CANCEL) && m_positionCode != EVE_POSITION_HIDDEN) {
        m_choiceMenu->Draw((float)m_textBox->GetTextX(), (float)m_textBox->GetTextY() + CHOICE_DROP);
    }
    m_faceBox->Draw(m_positionCode);
    m_itemBox->Draw(m_positionCode);
}

// --- Registers and names ---

bool EveReader::InitRegN(int32_t count, int32_t size) {
    // The old registers go first, so a refused call leaves none at all.
    FreeRegN();
    // SetRegN stores at most size - 1 characters, so a size below 2 would leave no room for a
    // digit.
    if (count < 1 || size < 2) {
        ErrorInfo_Set("regN init()");
        return false;
    }
    m_numberRegisters.assign((size_t)count, std::string());
    for (std::string& r : m_numberRegisters) {
        r.reserve((size_t)size); // a register's text never moves once made
        r.assign(1, '?');
    }
    m_numberRegisterSize = size;
    return true;
}

bool EveReader::InitRegT(int32_t count) {
    FreeRegT();
    if (count < 1) {
        ErrorInfo_Set("regT init()");
        return false;
    }
    m_textRegisters.assign((size_t)count, "?");
    return true;
}

bool EveReader::SetRegN(int32_t index, int32_t value) {
    if (index < 0 || index >= GetRegNCount()) {
        return false;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Too long a number loses its last digits: with size 4, 12345 is kept as "123" and -1234 as
    // "-12".
    m_numberRegisters[(size_t)index].assign(
        text, std::min<size_t>(std::strlen(text), (size_t)m_numberRegisterSize - 1));
    return true;
}

bool EveReader::SetRegT(int32_t index, const char* text) {
    if (index < 0 || index >= GetRegTCount()) {
        return false;
    }
    // The register holds the caller's pointer, not a copy, so the text must outlive its use. A
    // null is stored as it is and then reads like an index out of range.
    m_textRegisters[(size_t)index] = text;
    return true;
}

void EveReader::FreeRegN() {
    // Pointers handed out by GetRegN are no longer valid after this.
    m_numberRegisters.clear();
    m_numberRegisterSize = 0;
}

void EveReader::FreeRegT() {
    m_textRegisters.clear();
}

const char* EveReader::GetRegN(int32_t index) const {
    return index >= 0 && index < GetRegNCount() ? m_numberRegisters[(size_t)index].c_str() : nullptr;
}

const char* EveReader::GetRegT(int32_t index) const {
    return index >= 0 && index < GetRegTCount() ? m_textRegisters[(size_t)index] : nullptr;
}

void EveReader::SetTextureName(int32_t slot, const char* name) {
    if (slot >= 0 && slot < QVDRAW_TEXTURE_SLOTS) {
        m_textureNames[(size_t)slot] = name ? name : "";
    }
}

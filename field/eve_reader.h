// The event reader: event-script files, their sections and parameters, the runtime that steps an event
// each frame, and the commands of the event language.
//
// A script is a text file "<name>.qveve" of the language folder. The resident script "fix" sits at the
// start of one byte buffer and the current field's script right behind it. Loading decides the text
// encoding, replaces every command tag in place by its 4-byte number and registers every section header.
#pragma once

#include "engine/qv_draw.h"
#include "game/list_menu.h"
#include "game/text_box.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t EVE_COMMAND_COUNT = 124;
constexpr int32_t EVE_SECTION_CAPACITY = 65535;
constexpr int32_t EVE_SECTION_NAME_SIZE = 12; // 11 bytes and the terminator
constexpr int32_t EVE_FILE_NAME_SIZE = 24;
constexpr int32_t EVE_SCRIPT_NAME_MAX = 17; // a name, ".qveve" and the terminator fill the file name
constexpr int32_t EVE_PARAM_CHECK_LIMIT = 64;
constexpr int32_t EVE_BUFFER_BYTES = 66060288;
constexpr uint8_t EVE_POSITION_DEFAULT = 164; // framed, bottom, left
constexpr uint8_t EVE_POSITION_HIDDEN = 255;

// One entry of the section table. Offsets are 32 bits wide, so sections anywhere in the buffer work.
struct EveSection {
    char name[EVE_SECTION_NAME_SIZE];
    int32_t offset; // the first byte after the header line
};

// One row of the command table: the four letters after "<", the number that replaces them and the
// number of parameters checked when the tag is converted.
struct EveCommand {
    char tag[4];
    int32_t id;
    int32_t paramCount;
};

extern const EveCommand g_eveCommands[EVE_COMMAND_COUNT];

// Command numbers, equal to their rows of g_eveCommands.
enum EveCommandId : int32_t {
    EVE_CMD_ACTR,
    EVE_CMD_ADDN,
    EVE_CMD_ANIF,
    EVE_CMD_ANIS,
    EVE_CMD_ANIV,
    EVE_CMD_AREA,
    EVE_CMD_BGFD,
    EVE_CMD_BGMB,
    EVE_CMD_BGMC,
    EVE_CMD_BGMF,
    EVE_CMD_BGMK,
    EVE_CMD_BGMR,
    EVE_CMD_BGMS,
    EVE_CMD_BGMW,
    EVE_CMD_BGRM,
    EVE_CMD_BGRT,
    EVE_CMD_BOSS,
    EVE_CMD_BTNS,
    EVE_CMD_CHGM,
    EVE_CMD_CHGN,
    EVE_CMD_CHST,
    EVE_CMD_CLER,
    EVE_CMD_DELY,
    EVE_CMD_DIRN,
    EVE_CMD_EQAM,
    EVE_CMD_EXIT,
    EVE_CMD_FACE,
    EVE_CMD_FACI,
    EVE_CMD_FADI,
    EVE_CMD_FADM,
    EVE_CMD_FADO,
    EVE_CMD_FCSH,
    EVE_CMD_FCSL,
    EVE_CMD_FCSM,
    EVE_CMD_FCSN,
    EVE_CMD_FCSS,
    EVE_CMD_FCSV,
    EVE_CMD_FLDM,
    EVE_CMD_FLDQ,
    EVE_CMD_FLGM,
    EVE_CMD_FLGO,
    EVE_CMD_FLGP,
    EVE_CMD_FLGR,
    EVE_CMD_FLLW,
    EVE_CMD_FLSH,
    EVE_CMD_FLSC,
    EVE_CMD_FLTH,
    EVE_CMD_FLTM,
    EVE_CMD_FREE,
    EVE_CMD_FREZ,
    EVE_CMD_HIDE,
    EVE_CMD_HUDS,
    EVE_CMD_ITEM,
    EVE_CMD_ITMI,
    EVE_CMD_ITMM,
    EVE_CMD_ITMP,
    EVE_CMD_JEWL,
    EVE_CMD_JMPC,
    EVE_CMD_JMPE,
    EVE_CMD_JMPF,
    EVE_CMD_JMPI,
    EVE_CMD_JMPM,
    EVE_CMD_JMPS,
    EVE_CMD_JPME,
    EVE_CMD_JUMP,
    EVE_CMD_LDIM,
    EVE_CMD_LDFX,
    EVE_CMD_LDST,
    EVE_CMD_LIFE,
    EVE_CMD_LIFM,
    EVE_CMD_LIFZ,
    EVE_CMD_LKFU,
    EVE_CMD_LKKY,
    EVE_CMD_LOAD,
    EVE_CMD_LUMP,
    EVE_CMD_MAPT,
    EVE_CMD_MEAL,
    EVE_CMD_MEAM,
    EVE_CMD_MEAZ,
    EVE_CMD_MONY,
    EVE_CMD_MVUN,
    EVE_CMD_NAMI,
    EVE_CMD_NODC,
    EVE_CMD_NODE,
    EVE_CMD_NXTL,
    EVE_CMD_OFSG,
    EVE_CMD_OFSH,
    EVE_CMD_OFSV,
    EVE_CMD_OVER,
    EVE_CMD_PLDR,
    EVE_CMD_PLMV,
    EVE_CMD_PLSF,
    EVE_CMD_PLST,
    EVE_CMD_PRCN,
    EVE_CMD_ZUKB,
    EVE_CMD_ZUKC,
    EVE_CMD_ZUKF,
    EVE_CMD_ZUKK,
    EVE_CMD_ZUKR,
    EVE_CMD_ZUKS,
    EVE_CMD_ZUKW,
    EVE_CMD_PUTT,
    EVE_CMD_QUIT,
    EVE_CMD_REGN,
    EVE_CMD_REGT,
    EVE_CMD_REST,
    EVE_CMD_RMVA,
    EVE_CMD_RMVN,
    EVE_CMD_SAVE,
    EVE_CMD_SHCK,
    EVE_CMD_SHOP,
    EVE_CMD_SHWM,
    EVE_CMD_SOUV,
    EVE_CMD_STOP,
    EVE_CMD_SWTN,
    EVE_CMD_TBOX,
    EVE_CMD_THMB,
    EVE_CMD_TMBJ,
    EVE_CMD_TRNS,
    EVE_CMD_TXTW,
    EVE_CMD_UNEQ,
    EVE_CMD_WAVE,
    EVE_CMD_XYPO,
    EVE_CMD_XYPU,
};

// The reader's states.
enum EveState : int32_t {
    EVE_IDLE = 0,
    EVE_WAIT_KEY = 1,
    EVE_WAIT_KEY_END = 2,
    EVE_DELAY = 3,
    EVE_HOLD = 4,
    EVE_RUN = 5,
    EVE_END = 6,
    EVE_MESSAGE = 7,
    EVE_FADE_WAIT = 8,
    EVE_CHOICE = 10,
    EVE_CHOICE_CANCEL = 11,
    EVE_TUNE_WAIT = 12,
    EVE_SEQ_WAIT = 13,
};

// Bits of the run flags.
enum : int32_t {
    EVE_FLAG_ROW_TEXT = 0x01,    // the current box row holds text
    EVE_FLAG_STOP_PLAYER = 0x02, // stop the player when the event ends
    EVE_FLAG_INSTANT = 0x04,     // text is put out without waiting
    EVE_FLAG_KEEP_OPEN = 0x40,   // after the message the reader holds
};

// Request codes: what a script asks of the scenes.
enum : int32_t {
    EVE_REQ_NONE = 0,
    EVE_REQ_TRANSFER = 1, // change field
    EVE_REQ_SHOP = 2,
    EVE_REQ_SAVE = 3, // understood by the field scene, made by nothing
    EVE_REQ_AREA = 4,
};

// Steps one run may take without a yield; past them the event is taken as looping and ended.
constexpr int32_t EVE_RUN_STEP_LIMIT = 65536;

// Bits of EveReader::GetStatus.
enum : int32_t {
    EVE_STATUS_ACTIVE = 0x1,   // an event is not idle
    EVE_STATUS_BOX_OPEN = 0x8, // the text box is open
};

// What the interpreter asks of the commands' side: one command whose number has just been read, its
// parameters at the reader's position. False is an interpreter error (the command stops there and the
// event goes on from the position on the next frame). A command that waits calls EveReader::Yield.
class EveReader;
bool EveCommand_Run(EveReader& reader, int32_t id);

// Button masks of the touch pad the reader enables.
enum : uint32_t {
    EVE_BUTTONS_FIELD = 0x0075,     // the field's buttons
    EVE_BUTTONS_FIELD_MAP = 0x4075, // the same with Map (game flag 10 clear)
    EVE_BUTTONS_OK = 0x0030,        // Swim and Shot only (lkFU, chst)
    EVE_BUTTONS_CHOICE = 0x001A,    // Up, Down, Swim
    EVE_BUTTONS_CHOICE_CANCEL = 0x003A,
};
constexpr int32_t EVE_KEY_WAIT_FRAMES = 10;    // a key wait takes OK from the frame after these
constexpr int32_t EVE_CHOICE_WAIT_FRAMES = 30; // a choice takes OK once these have passed
constexpr int32_t EVE_CHOICE_TEXT_SIZE = 32;
constexpr int32_t EVE_GAME_FLAG_NO_MAP = 10; // set: the field has no Map button

struct EveRequest {
    int32_t code = EVE_REQ_NONE;
    int32_t reserved = 0;
    char name[16] = {};    // field (trns) or shop (shop)
    char section[12] = {}; // section to start in the new field
    char marker[12] = {};  // unit where the player arrives; also the unit ofsH and ofsV measure from
};

class EveReader {
public:
    // columns and rows of the text box; the script buffer's size in bytes.
    EveReader(int32_t columns, int32_t rows, int32_t bufferBytes);
    ~EveReader();
    EveReader(const EveReader&) = delete;
    EveReader& operator=(const EveReader&) = delete;

    // --- Script files and sections ---

    // Loads "<name>.qveve" from the language folder. resident: replaces everything ("fix"); otherwise
    // keeps the resident script and its sections and replaces the field script behind them.
    bool Load(const char* name, bool resident);
    // The file name of the last load attempt.
    const char* GetFileName() const { return m_fileName; }
    // At a "<" under the position: converts the tag and checks its parameters. 0 converted, 6 a tag that
    // is not in the table (a warning; the position is then just behind the "<"), negative an error.
    int32_t ConvertTag();
    // At a "*" under the position: registers the header. 0 or negative.
    int32_t AddSection(bool resident);
    // One string parameter at the position into dst (at most limit - 1 bytes, zero-filled to limit).
    // The ending byte is consumed; a value cut at the limit leaves its rest to the next read.
    int32_t ReadString(char* dst, int32_t limit);
    // One integer parameter (at most 8 digits and "-") at the position; the ending byte is consumed.
    // *out is set only on success. 0 or negative.
    int32_t ReadInt(int32_t* out);
    // Byte length of the zero-terminated character at p in the script's encoding, at least 1.
    int32_t CharLength(const char* p) const;
    int32_t GetEncoding() const { return m_encoding; } // 1 UTF-8, 0 Shift-JIS

    // The first section of that name in table order (resident sections come first), or -1.
    int32_t FindSection(const char* name) const;
    const EveSection* GetSection(int32_t index) const;
    int32_t GetSectionCount() const { return m_sectionCount; }
    int32_t GetResidentSectionCount() const { return m_residentSectionCount; }
    const uint8_t* GetData() const { return m_data.get(); }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetDataEnd() const { return m_dataEnd; }
    int32_t GetResidentEnd() const { return m_residentEnd; }
    int32_t GetPos() const { return m_pos; }
    // Moves the read position, kept within 0 to the end of the loaded bytes.
    void SetPos(int32_t pos);

    // The picture name of a texture slot (the drawing front end's slot names until a script loads
    // another picture); "" outside 0 to 9.
    const char* GetTextureName(int32_t slot) const;

    // --- Runtime ---

    // Starts the first section of that name. priority: 1 touch events and scene sections, 2 death, 3 the
    // field trigger, 4 field entry, 5 "Dead" and "Retry"; -1 the script's own jumps (never refused).
    // A missing name is reported ("inv-section: %s"): from outside nothing changes; a jump ends the event.
    bool StartSection(const char* name, int32_t priority);
    // The script's own jump: StartSection(name, -1).
    bool Jump(const char* name) { return StartSection(name, -1); }
    // One frame of the event; the caller acts on the request's code and clears it.
    EveRequest* Update();
    EveRequest* GetRequest() { return &m_request; }
    void ClearRequest() { m_request.code = EVE_REQ_NONE; }
    int32_t GetStatus() const;
    int32_t GetState() const { return m_state; }
    int32_t GetPriority() const { return m_priority; }
    // The event lock level: 1 stops the player, 2 also the looping sounds, 3 the whole field.
    int32_t GetLockMode() const { return m_lockMode; }
    bool IsKeyLocked() const { return m_keyLock != 0; }
    // The text box, the choice menu, the face and the item picture.
    void Draw();
    bool ShowText(const char* text, bool keepOpen, bool detectEncoding);
    void End();    // ends the event with clean-up
    void Stop();   // idle and the text box reset, nothing else
    void Halt();   // idle only
    void Resume(); // goes on behind the shop command
    void SetInstantText() { m_flags |= EVE_FLAG_INSTANT; }
    uint8_t GetPositionCode() const { return m_positionCode; }
    void SetPositionCode(uint8_t code) { m_positionCode = code; }

    bool InitRegN(int32_t count, int32_t size);
    bool InitRegT(int32_t count);
    bool SetRegN(int32_t index, int32_t value);
    bool SetRegT(int32_t index, const char* text);
    void FreeRegN();
    void FreeRegT();

    // Reads the two item texts and the section; opens the choice (without cancel also waitFrames := 0).
    bool OpenChoice(bool cancel);
    // The interpreter, in EVE_RUN: runs text and commands until a yield, a state other than EVE_RUN or
    // the end of the loaded bytes (which is an error that ends the event). False after an error.
    bool Run();

    // --- For the commands ---

    // Ends the interpreter's run for this frame once the current command is done.
    void Yield() { m_yield = true; }
    void SetState(int32_t state) { m_state = state; }
    void SetDelay(int32_t frames) { m_delay = frames; }
    int32_t GetDelay() const { return m_delay; }
    int32_t GetWaitFrames() const { return m_waitFrames; }
    void SetWaitFrames(int32_t frames) { m_waitFrames = frames; }
    void SetLockMode(int32_t level) { m_lockMode = level; }
    void SetKeyLock(bool on) { m_keyLock = on ? 1 : 0; }
    int32_t GetFlags() const { return m_flags; }
    void SetFlagBits(int32_t bits) { m_flags |= bits; }
    void ClearFlagBits(int32_t bits) { m_flags &= ~bits; }
    // Frames per glyph for the rest of the event (txtW); the player's setting is g_textSpeed.
    int32_t GetTextSpeed() const { return m_textSpeed; }
    void SetTextSpeed(int32_t speed) { m_textSpeed = speed; }
    int32_t GetTextTicks() const { return m_textTicks; }
    void SetResumePos(int32_t pos) { m_resumePos = pos; }
    int32_t GetResumePos() const { return m_resumePos; }
    // Enables the field's buttons: with Map unless game flag 10 is set.
    static void EnableFieldButtons();

    TextBox* GetTextBox() { return m_textBox.get(); }
    FaceBox* GetFaceBox() { return m_faceBox.get(); }
    ItemBox* GetItemBox() { return m_itemBox.get(); }
    ListMenu* GetChoiceMenu() { return m_choiceMenu.get(); }
    const char* GetChoiceSection() const { return m_choiceSection; }
    const char* GetMessage() const { return m_message; }

    // Offset of ofsG; the player's place of xyPu.
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }
    void SetOffset(float x, float y) {
        m_offsetX = x;
        m_offsetY = y;
    }
    float GetSavedX() const { return m_savedX; }
    float GetSavedY() const { return m_savedY; }
    void SetSaved(float x, float y) {
        m_savedX = x;
        m_savedY = y;
    }
    // Replaces a texture slot's picture name (slots 0 to 9; others are ignored).
    void SetTextureName(int32_t slot, const char* name);

    // Registers: counts and texts; null outside the range.
    int32_t GetRegNCount() const { return (int32_t)m_numberRegisters.size(); }
    int32_t GetRegTCount() const { return (int32_t)m_textRegisters.size(); }
    const char* GetRegN(int32_t index) const;
    const char* GetRegT(int32_t index) const;

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    // Length of the character at a buffer position; a character cut by the end of the loaded bytes
    // counts as one byte.
    int32_t CharLengthAt(int32_t at) const;
    // Hands the script encoding to the text box.
    void ApplyBoxEncoding();

    // Script buffer and section table.
    std::unique_ptr<uint8_t[], FreeDeleter> m_data;
    int32_t m_capacity = 0;
    int32_t m_state = EVE_IDLE;
    int32_t m_pos = 0;
    int32_t m_dataEnd = 0;
    int32_t m_residentEnd = 0;
    int32_t m_resumePos = 0;
    int32_t m_delay = 0;
    int32_t m_sectionCapacity = 0;
    int32_t m_sectionCount = 0;
    int32_t m_residentSectionCount = 0;
    int32_t m_flags = 0;
    int32_t m_textTicks = 0;
    int32_t m_textSpeed = 3;
    std::vector<EveSection> m_sections;
    // The text box, the choice menu, the face box and the item box join here with the runtime.
    int32_t m_boxColumns = 0;
    int32_t m_boxRows = 0;
    char m_choiceSection[EVE_SECTION_NAME_SIZE] = {};
    EveRequest m_request;
    const char* m_message = nullptr;
    int32_t m_messagePos = 0;
    int32_t m_messageLength = 0;
    int32_t m_waitFrames = 0;
    int32_t m_lockMode = 0;
    uint8_t m_keyLock = 0;
    int32_t m_priority = 0;
    int32_t m_encoding = 0;
    char m_fileName[EVE_FILE_NAME_SIZE] = {};
    std::vector<const char*> m_textRegisters;
    int32_t m_numberRegisterSize = 0;
    std::vector<std::string> m_numberRegisters;
    float m_offsetX = 0;
    float m_offsetY = 0;
    float m_savedX = 0;
    float m_savedY = 0;
    std::array<std::string, QVDRAW_TEXTURE_SLOTS> m_textureNames;
    uint8_t m_positionCode = EVE_POSITION_DEFAULT;
    std::unique_ptr<TextBox> m_textBox;
    std::unique_ptr<FaceBox> m_faceBox;
    std::unique_ptr<ItemBox> m_itemBox;
    std::unique_ptr<ListMenu> m_choiceMenu;
    bool m_yield = false;
    // The event trace of the daily log (BRINNOCK_EVENT_TRACE set when the reader was made).
    bool m_trace = false;
    int32_t m_traceState = EVE_IDLE;
    int32_t m_traceRequest = EVE_REQ_NONE;

    void TextStep();
    void MessageStep();
    void ChoiceStep(bool cancel, uint32_t trigger);
    void TraceFrame();
};

extern EveReader* g_eveReader;

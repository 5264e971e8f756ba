// Event scripts over arbitrary bytes: loaded as the resident script and as a field script behind a small
// resident one, each into a buffer of exactly the loaded size, so that any read past the loaded bytes
// is caught. Then every section is looked up and the parameter readers run over the whole buffer, and
// every section is started and stepped for some frames, with the pad's buttons pressed as the input's
// bytes say.
#include "engine/error_info.h"
#include "engine/pointer_list.h"
#include "engine/touch_pad.h"
#include "field/eve_reader.h"
#include "harness.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

const char SMALL_FIX[] = "*'Talk'\nHello.<nodE\n*'Dead'\n<over\n";

// The bytes a script of this content puts into the buffer: all but its encoding marker.
int32_t LoadedSize(const uint8_t* data, size_t size) {
    static const uint8_t bom[3] = {0xEF, 0xBB, 0xBF};
    static const uint8_t marker[14] = {0x2F, 0x2F, 0xEF, 0xBC, 0xB5, 0xEF, 0xBC,
                                       0xB4, 0xEF, 0xBC, 0xA6, 0xEF, 0xBC, 0x98};
    if (size >= 3 && std::memcmp(data, bom, 3) == 0) {
        return (int32_t)size - 3;
    }
    return (int32_t)size - (size >= 14 && std::memcmp(data, marker, 14) == 0 ? 14 : 0);
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void Exercise(EveReader& reader) {
    const int32_t end = reader.GetDataEnd();
    Check(end <= reader.GetCapacity() && reader.GetResidentEnd() <= end);
    Check(reader.GetResidentSectionCount() <= reader.GetSectionCount());
    for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
        const EveSection* section = reader.GetSection(i);
        Check(section && section->offset >= 0 && section->offset <= end);
        Check(std::memchr(section->name, 0, sizeof section->name) != nullptr);
        const int32_t found = reader.FindSection(section->name);
        Check(found >= 0 && found <= i);
    }
    // Readers from every section start, then a walk over the whole buffer.
    static const int32_t limits[] = {1, 12, 16, 32, 64};
    char text[64] = {};
    int32_t value = 0;
    for (int32_t i = 0; i < reader.GetSectionCount(); ++i) {
        for (int32_t limit : limits) {
            reader.SetPos(reader.GetSection(i)->offset);
            reader.ReadString(text, limit);
            Check(std::strlen(text) < (size_t)limit);
        }
        reader.SetPos(reader.GetSection(i)->offset);
        reader.ReadInt(&value);
    }
    int32_t step = 0;
    for (int32_t at = 0; at < end; ++step) {
        reader.SetPos(at);
        const int32_t limit = limits[step % 5];
        const int32_t result = step % 2 ? reader.ReadInt(&value) : reader.ReadString(text, limit);
        Check(result <= 0 && reader.GetPos() <= end + 1);
        Check(std::strlen(text) < (size_t)limit || step % 2);
        at = reader.GetPos() > at ? reader.GetPos() : at + 1;
    }
}

// The pad and its pointers, made once; the centre of each button by its mask.
std::map<uint32_t, std::pair<float, float>>& Places() {
    static std::map<uint32_t, std::pair<float, float>> places = [] {
        std::map<uint32_t, std::pair<float, float>> p;
        g_touchPad = new TouchPad(320.0f, 480.0f, 0);
        g_pointerList = new PointerList(320, 480);
        g_touchPad->Relayout(false);
        g_touchPad->SetEnabledButtons(0xFFFF);
        for (int32_t i = 0; i < TOUCH_PAD_CAPACITY; ++i) {
            const TouchButton* b = g_touchPad->GetButton(i);
            if (b && b->mask && !p.count(b->mask)) {
                p[b->mask] = {b->x, b->y};
            }
        }
        return p;
    }();
    return places;
}

// Presses the pointers of the buttons in mask, lifts the others, and reads the pad.
void Press(uint32_t mask) {
    static uint32_t held = 0;
    for (const auto& [bit, place] : Places()) {
        if ((mask & bit) && !(held & bit)) {
            g_pointerList->Press(place.first, place.second);
        } else if (!(mask & bit) && (held & bit)) {
            g_pointerList->Release(place.first, place.second);
        }
    }
    held = mask;
    g_touchPad->Update(g_pointerList, false);
}

// Starts every section (at most 64) and steps each for a share of 2000 frames, at least 20.
void Run(EveReader& reader, const uint8_t* data, size_t size) {
    static const uint32_t keys[4] = {KEY_SWIM, KEY_SHOT, KEY_DOWN, KEY_UP};
    const int32_t sections = reader.GetSectionCount() < 64 ? reader.GetSectionCount() : 64;
    const int32_t frames = sections > 0 ? (2000 / sections > 20 ? 2000 / sections : 20) : 0;
    size_t at = 0;
    for (int32_t i = 0; i < sections; ++i) {
        g_touchPad->SetEnabledButtons(0xFFFF);
        reader.StartSection(reader.GetSection(i)->name, 1 + i % 5);
        for (int32_t frame = 0; frame < frames; ++frame) {
            const uint8_t b = size ? data[at++ % size] : 0;
            uint32_t mask = 0;
            for (int32_t k = 0; k < 4; ++k) {
                mask |= (b >> k & 1) ? keys[k] : 0;
            }
            Press(mask);
            EveRequest* request = reader.Update();
            Check(request == reader.GetRequest());
            Check(reader.GetPos() >= 0 &&
                  reader.GetPos() <= reader.GetDataEnd() + 1); // a read may take the end byte
            reader.Draw();
            if (request->code != EVE_REQ_NONE) {
                Check(std::memchr(request->name, 0, sizeof request->name) != nullptr);
                reader.ClearRequest();
                if (b & 0x80) {
                    reader.Resume();
                }
            }
        }
        reader.End();
        Check(reader.GetState() == EVE_IDLE && reader.GetPriority() == 0 && reader.GetLockMode() == 0);
    }
    Press(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    Fuzz_UseLangSetting();
    Fuzz_UseQueueDraw();
    Places();
    static ErrorInfo* errors = new ErrorInfo;
    g_errorInfo = errors;

    errors->Reset();
    Fuzz_WriteResource("text_EN", "fix.qveve", data, size);
    {
        EveReader reader(24, 3, LoadedSize(data, size));
        reader.Load("fix", true);
        Exercise(reader);
        Run(reader, data, size);
    }

    errors->Reset();
    const int32_t smallFix = (int32_t)(sizeof SMALL_FIX - 1);
    Fuzz_WriteResource("text_EN", "fix.qveve", (const uint8_t*)SMALL_FIX, (size_t)smallFix);
    Fuzz_WriteResource("text_EN", "fld.qveve", data, size);
    {
        EveReader reader(24, 3, smallFix + LoadedSize(data, size));
        Check(reader.Load("fix", true));
        reader.Load("fld", false);
        Check(reader.FindSection("Talk") == 0);
        Exercise(reader);
        Run(reader, data, size);
    }
    return 0;
}

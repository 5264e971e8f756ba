// The sound test: the playlist "!playlist.txt" of the language folder in a one-row selector, a panel with
// the piece playing (beat, tempo, measure) and the scene's volume, and music files dropped on the window.
#include "app/main_window.h"
#include "app/message_box.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/format_check.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/surface.h"
#include "engine/touch_pad.h"
#include "engine/word_table.h"
#include "field/field_bg.h"
#include "game/list_menu.h"
#include "game/scene.h"
#include "game/scene_acts.h"
#include "game/scene_draw.h"
#include "platform/plat_files.h"
#include "sound/bgm_player.h"
#include "sound/tune_info.h"
#include "sound/tune_player.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr int32_t LINE_BYTES = 256;
// A playlist title longer than this many bytes ends the load, so the rows after it are not read.
constexpr int32_t TITLE_MAX = 32;
// Fits the 16-byte name arrays with their closing zero; the file names and the dropped name both
// follow it.
constexpr int32_t SOU_NAME_MAX = 15;
constexpr int32_t SOU_EXT_MAX = 5;
// The mode is a cycle: 0 shows neither part, 1 the selector, 2 selector and panel, 3 the panel
// alone.
constexpr int32_t MODES = 4;
constexpr int32_t CANVAS_SLOT = 9;
constexpr int32_t CANVAS_CAPACITY = 16;
constexpr uint32_t CANVAS_WHITE = 0xFFFFFF;
constexpr uint32_t NAME_GREEN = 0 | 240 << 8 | 128 << 16; // red in the low byte
constexpr int32_t SWIM_LIT_FRAMES = 18;
constexpr int32_t PANEL_COLOURS = 7;
constexpr int32_t PANEL_COLOUR_X = 104; // row 0 of the option sheet

// A filled rectangle in a panel colour, x from the layout's offset.
struct Box {
    float left, top, right, bottom;
    // An index into the colours PanelColours reads, so it has to stay within 0 to 6; QueueBoxes
    // does not check it.
    int32_t colour;
};

// The selector: its frame, title band, corner tab and the row behind the titles.
constexpr Box SELECTOR_BOXES[] = {
    {16, 55, 288, 96, 2}, {17, 56, 287, 95, 5},  {18, 57, 286, 94, 2},
    {19, 58, 270, 70, 4}, {271, 56, 287, 72, 5}, {272, 55, 288, 71, 2},
    {24, 75, 225, 88, 1}, {25, 76, 226, 89, 3},  {25, 76, 225, 88, 0},
};

// The panel: its frame and title band, the fields of the name, the three numbers and the volume.
constexpr Box PANEL_BOXES[] = {
    {16, 103, 288, 204, 2},  {17, 104, 287, 203, 5},  {18, 105, 286, 202, 2},  {19, 106, 286, 118, 4},
    {78, 121, 283, 139, 1},  {79, 122, 284, 140, 3},  {79, 122, 283, 139, 0},  {70, 145, 113, 160, 1},
    {71, 146, 114, 161, 3},  {71, 146, 113, 160, 0},  {70, 163, 113, 178, 1},  {71, 164, 114, 179, 3},
    {71, 164, 113, 178, 0},  {70, 181, 113, 196, 1},  {71, 182, 114, 197, 3},  {71, 182, 113, 196, 0},
    {122, 165, 222, 181, 1}, {123, 166, 223, 182, 3}, {123, 166, 222, 181, 0},
};

// A sprite of the option sheet centred on (x, y), x from the layout's offset.
struct Piece {
    float x, y;
    FRect src;
};

constexpr FRect PLAY_BUTTON = {88, 108, 102, 122};
constexpr FRect PLAY_BUTTON_LIT = {102, 108, 116, 122};
constexpr Piece SELECTOR_NOTE = {26, 64, {116, 108, 124, 118}};
constexpr Piece SELECTOR_TAG = {52, 64, {0, 128, 36, 137}};
constexpr float PLAY_BUTTON_X = 280, PLAY_BUTTON_Y = 63;

constexpr Piece PANEL_PIECES[10] = {
    {50, 112, {36, 128, 88, 137}},   // "NOW PLAYING"
    {272, 112, {22, 137, 44, 147}},  // level meter
    {44, 131, {0, 108, 44, 118}},    // "NAME"
    {44, 153, {44, 108, 88, 118}},   // "BEAT"
    {44, 171, {0, 118, 44, 128}},    // "TEMPO"
    {44, 189, {44, 118, 88, 128}},   // "MEAS"
    {172, 155, {88, 128, 116, 137}}, // "VOLUME"
    {136, 192, {0, 137, 10, 147}},   // quiet speaker
    {208, 192, {10, 137, 22, 147}},  // loud speaker
    {254, 172, {4, 56, 44, 96}},     // speaker box
};

// An empty name means that nothing played at entry, and then SceneSouTest_Leave starts nothing
// again.
struct PrevMusic {
    char name[16] = {};
    uint8_t mode = 0;
    uint8_t sequencer = 0;
};

// Made by SceneSouTest_Init and kept between visits. SceneSouTest_Enter resets the play state but
// not the volume, so the volume chosen on one visit is still there on the next.
struct SouTest {
    uint8_t mode = 1;
    float volume = 100;
    // The playlist row last started, or -1 for none. It is set even when the row has no playable
    // name, and a dropped file leaves it at -1.
    int32_t playing = -1;
    PrevMusic prev;
    // Until something has been started on this visit, Replay has nothing to resume and sounds the
    // error.
    bool nothingPlayed = true;
    bool lastSequencer = false;
    // The name to show for a dropped file, which really plays from a copy called temp1 or temp2.
    // Empty while the music comes from the playlist.
    char dropName[16] = {};
    // Which copy name the next drop takes: 0 for temp2, 1 for temp1.
    uint8_t toggle = 0;
    char files[PLAYLIST_ROWS][16] = {};
    char exts[PLAYLIST_ROWS][7] = {};
    int32_t count = 0;
    std::unique_ptr<ListMenu> list;
    TuneInfo info;
    bool dropInfoRead = false; // the dropped tune's header, read before its copy went
    float savedTune = 0, savedSeq = 0;
    // What the players kept for returns at entry; the visit's plays replace it.
    TunePlayer::ReturnState tuneReturn;
    BgmSequencer::ReturnState seqReturn;
    int32_t repeat = 0;
    // Wraps at 256, a multiple of the 16-frame blink taken from bit 0x08, so the blink does not
    // jump at the wrap.
    uint8_t frames = 0;
    int32_t swimLit = 0;         // frames the play button stays lit after Swim
    std::unique_ptr<FieldBg> bg; // the "SouTest" background while the picture "soundtest" exists
    bool useBg = false;
    float bgWidth = 0;
    int32_t shownBeat = 0, shownTempo = 0, shownMeasure = 0; // the panel's last numbers
    char shownName[64] = {};
};
// Null before SceneSouTest_Init and after SceneSouTest_Free. The helpers in the unnamed namespaces
// use it unchecked; the public functions that can run without a scene test it first.
SouTest* g_sou = nullptr;

// True also proves that the player exists, so code behind this test uses g_tunePlayer without
// another null check. SeqPlaying gives the same promise for g_bgmPlayer.
bool TunePlaying() {
    return g_tunePlayer && !g_tunePlayer->IsStopped();
}

bool SeqPlaying() {
    return g_bgmPlayer && !g_bgmPlayer->IsStopped();
}

void StopBoth() {
    if (g_tunePlayer) {
        g_tunePlayer->Stop();
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->Stop();
    }
}

void QuietBoth(bool quiet) {
    if (g_tunePlayer) {
        g_tunePlayer->SetQuiet(quiet);
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->SetQuiet(quiet);
    }
}

// Copies at most max bytes of text, never cutting a UTF-8 character.
void CopyCut(char* out, const char* text, size_t max) {
    // Looking one byte past max tells a text that just fits from one that must be cut. The out
    // buffer needs max + 1 bytes.
    size_t n = strnlen(text, max + 1);
    if (n > max) {
        n = max;
        // text[n] is the first byte left out. If it continues a character, the cut moves back to
        // that character's first byte. With max 15 and 14 letters before a two-byte character, n
        // goes from 15 to 14 and the whole character is dropped.
        while (n > 0 && ((uint8_t)text[n] & 0xC0) == 0x80) {
            --n;
        }
    }
    std::memcpy(out, text, n);
    out[n] = 0;
}

// Called before each TuneInfo read, so a field the read does not fill shows 0 and not the previous
// tune's value.
void ClearInfo() {
    g_sou->info.beatsPerMeasure = 0;
    g_sou->info.tempo = 0;
    g_sou->info.isTune = 0;
}

void PlayEntry(int32_t key) {
    // The music now comes from the list, so the dropped file's name and header must no longer
    // stand in for it.
    g_sou->dropName[0] = 0;
    g_sou->dropInfoRead = false;
    g_sou->nothingPlayed = false;
    // Swim on the row that was last started is a stop; clearing the row makes the next Swim start
    // it again.
    if (key == g_sou->playing) {
        Scene_Sound(SE_DLG_CANCEL);
        StopBoth();
        g_sou->playing = -1;
        return;
    }
    Scene_Sound(SE_DLG_OK);
    StopBoth();
    // The key is also the index of the row's file. With an empty playlist the count is 0, so the
    // one blank row gets past the sound but plays nothing.
    if (key >= 0 && key < g_sou->count && g_sou->files[key][0]) {
        // The extension picks the player: "zuk" goes to the sequencer, anything else to the tune
        // player. The comparison is case-sensitive.
        if (std::strcmp(g_sou->exts[key], "zuk") == 0) {
            if (g_bgmPlayer) {
                g_bgmPlayer->Play(g_sou->files[key], 1);
            }
            // Remembered for Replay, which must resume the same player after both have been
            // stopped.
            g_sou->lastSequencer = true;
        } else {
            if (g_tunePlayer) {
                g_tunePlayer->Play(g_sou->files[key], 1);
            }
            g_sou->lastSequencer = false;
        }
    }
    g_sou->playing = key;
}

// Swim with the selector hidden: stop what plays, or start the last music again.
void Replay() {
    if (TunePlaying() || SeqPlaying()) {
        Scene_Sound(SE_DLG_CANCEL);
        StopBoth();
        g_sou->playing = -1;
    } else if (g_sou->nothingPlayed) {
        Scene_Sound(SE_DLG_ERROR);
    } else {
        Scene_Sound(SE_DLG_OK);
        StopBoth();
        if (g_sou->lastSequencer) {
            if (g_bgmPlayer) {
                g_bgmPlayer->Start(); // the piece last played, still loaded
            }
        } else if (g_tunePlayer) {
            g_tunePlayer->ResumeLooping();
        }
    }
}

void VolumeInput(uint32_t trigger, uint32_t held) {
    bool step = false;
    if (trigger & (KEY_LEFT | KEY_RIGHT)) {
        step = true;
    } else if (held & (KEY_LEFT | KEY_RIGHT)) {
        if (++g_sou->repeat >= 20) {
            g_sou->repeat = 18;
            step = true;
        }
    } else {
        g_sou->repeat = 0;
    }
    if (!step) {
        return;
    }
    // A fresh press decides the direction over a key that is still held. If both directions are in
    // the chosen word, left wins.
    const uint32_t dir = trigger & (KEY_LEFT | KEY_RIGHT) ? trigger : held;
    if (dir & KEY_LEFT) {
        // The volume starts at 100 and moves by 2, so it stays even and stops at 4: 6 still goes
        // down to 4, but 4 is below the test. The sound is played at either end too, though the
        // value stays.
        if (g_sou->volume >= 6) {
            g_sou->volume -= 2;
        }
    } else if (g_sou->volume < 100) {
        g_sou->volume += 2;
    }
    Scene_Sound(SE_VALUE);
}

// The file name of what plays, or null.
const char* PlayingFileName(char* out, size_t size) {
    if (TunePlaying()) {
        // The player knows a dropped tune by the name of its temporary copy, so the name kept from
        // the drop is shown instead.
        const char* name = g_sou->dropName[0] ? g_sou->dropName : g_tunePlayer->GetName();
        std::snprintf(out, size, "%s.%s", name, g_tunePlayer->GetExtension());
        return out;
    }
    if (SeqPlaying()) {
        if (g_sou->dropName[0]) {
            std::snprintf(out, size, "%s.zuk", g_sou->dropName);
        } else {
            const char* file = g_bgmPlayer->GetFileName();
            std::snprintf(out, size, "%s", file ? file : "");
        }
        return out;
    }
    return nullptr;
}

float ViewWidth() {
    return (float)g_screenWidths[2];
}

// The background picture: its clear colour is its pixel (1, 0), its tile is laid out by "SouTest".
void DrawBackground() {
    // The view width may differ from the one set at entry, so it is compared on each draw and the
    // background laid out again when it changes.
    if (ViewWidth() != g_sou->bgWidth) {
        g_sou->bgWidth = ViewWidth();
        g_sou->bg->SetViewSize(g_sou->bgWidth, 240);
    }
    if (!g_draw || !g_draw->LoadTexture(1, 1, "img", "soundtest", false)) {
        return;
    }
    const int32_t pixel = Surface_ReadPixel(1, 1);
    // A negative result means there is no colour to use, so the clear is skipped. Otherwise red is
    // in the high byte, the reverse of the text colours: 0x4080FF gives 64, 128 and 255, each
    // divided by 255.
    if (pixel >= 0) {
        const uint32_t v = (uint32_t)pixel;
        g_draw->ClearScreen((float)(v >> 16 & 0xFF) / 255.0f, (float)(v >> 8 & 0xFF) / 255.0f,
                            (float)(v & 0xFF) / 255.0f);
    }
    g_sou->bg->Update();
    g_sou->bg->Draw(0, 0);
}

// The text canvas: "font" again when the slot lost its picture, its view-sized rectangle cleared to the
// picture's key and queued over the view, and the font made anew.
void BeginCanvas() {
    if (!g_draw) {
        return;
    }
    if (!g_draw->GetLoadedName(CANVAS_SLOT)) {
        g_draw->LoadTexture(CANVAS_SLOT, CANVAS_SLOT, "img", "font", true);
    }
    const Tex* tex = g_draw->GetTexture(CANVAS_SLOT);
    const int32_t surface = tex ? tex->GetSurface() : 0;
    if (PlatSurface* canvas = Surface_SlotSurface(surface)) {
        // Cleared to the key, whatever colour the font picture keys on.
        const PlatRect area{0, 0, (int32_t)ViewWidth(), 240};
        // The text of the previous frame is still on this surface; without the fill, new words
        // would be drawn over old ones.
        Surface_FillSlot(&area, Plat_GetColorKey(canvas), surface);
    }
    // Sprites are placed by their centre, so half the view width and 120 put the canvas exactly
    // over the view. CanvasText writes to the surface after this call.
    g_draw->PutSprite(CANVAS_SLOT, ViewWidth() / 2, 120, FRect{0, 0, ViewWidth(), 240});
    Surface_CreateFont(nullptr, 6, 12 * g_magnification);
}

void CanvasText(float x, float y, const char* text, uint32_t colour) {
    if (text) {
        Surface_TextOut((int32_t)x, (int32_t)y, text, colour, CANVAS_SLOT);
    }
}

void DrawInformation(float a) {
    if (g_sou->useBg) {
        DrawBackground();
    }
    Scene_PageTitle(a, Scene_Word(15));
    BeginCanvas();
    char file[64];
    const char* playing = PlayingFileName(file, sizeof file);
    // The label depends on whether something plays: option word 45 when nothing does, word 48
    // ahead of the file name when something does.
    char label[WORD_ENTRY_MAX + 1] = {};
    if (!playing) {
        const char* w = Scene_OptionWord(45);
        std::snprintf(label, sizeof label, "%s", w ? w : "");
    } else {
        const char* w = Scene_OptionWord(48);
        if (!w) {
            w = "";
        }
        // The word is data: a format only when it asks for nothing.
        if (Format_Check(w, "", true)) {
            const char* format = w;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
            std::snprintf(label, sizeof label, format);
#pragma GCC diagnostic pop
        } else {
            std::snprintf(label, sizeof label, "%s", w);
        }
    }
    const int32_t width = g_draw ? g_draw->GetTextWidth(label) : 0;
    // The label starts at a + 12, so adding its width puts the file name right behind it. Without
    // word 48 the label is empty and the file name is left out as well.
    if (playing && width > 6) {
        CanvasText(a + (float)width + 12, 40, playing, CANVAS_WHITE);
    }
    Scene_Print(a + 12, 40, label);
    Scene_Print(a + 16, 212, Scene_OptionWord(46));
    Scene_Print(a + 16, 224, Scene_OptionWord(47));
}

// The panel colours 0 to 6: raw pixels of row 0 of the option sheet.
void PanelColours(uint8_t rgb[PANEL_COLOURS][3]) {
    for (int32_t i = 0; i < PANEL_COLOURS; ++i) {
        Scene_OptionSheetColour(PANEL_COLOUR_X + i, &rgb[i][0], &rgb[i][1], &rgb[i][2]);
    }
}

// Needs g_draw, which both callers check. The boxes are queued in table order, and the tables nest
// each frame one pixel inside the one before, so the order of the rows matters.
void QueueBoxes(float a, const Box* boxes, size_t count) {
    uint8_t rgb[PANEL_COLOURS][3];
    PanelColours(rgb);
    for (size_t i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        const uint8_t* c = rgb[b.colour];
        g_draw->PushRectColor(2, FRect{a + b.left, b.top, a + b.right, b.bottom}, c[0], c[1], c[2], 255);
    }
}

void PutPiece(float a, const Piece& p) {
    g_draw->PutSprite(7, a + p.x, p.y, p.src);
}

void DrawSelector(float a, uint32_t trigger) {
    if (g_draw) {
        QueueBoxes(a, SELECTOR_BOXES, std::size(SELECTOR_BOXES));
    }
    g_sou->list->Draw(a + 29, 76);
    // Taken before the input below moves the cursor, so Swim plays the row that was drawn in this
    // frame.
    const int32_t key = g_sou->list->SelectedKey();
    if (g_draw) {
        // The icon differs when the selected row is the one last started, which is also the row
        // Swim would stop.
        g_draw->PutSprite(7, a + 267, 83,
                          key == g_sou->playing ? FRect{36, 40, 48, 52} : FRect{24, 40, 36, 52});
    }
    Scene_Cursor(a + 33, 82, (g_sou->frames & 0x08) != 0);
    if (g_draw) {
        PutPiece(a, SELECTOR_NOTE);
        PutPiece(a, SELECTOR_TAG);
        g_draw->PutSprite(7, a + PLAY_BUTTON_X, PLAY_BUTTON_Y,
                          g_sou->swimLit > 0 ? PLAY_BUTTON_LIT : PLAY_BUTTON);
    }
    // Counted down after drawing and set again further below, so a press lights the button from
    // the next frame on, for exactly 18 drawn frames.
    if (g_sou->swimLit > 0) {
        --g_sou->swimLit;
    }
    // One action a frame: Swim goes before Up, and Up before Down.
    if (trigger & KEY_SWIM) {
        g_sou->swimLit = SWIM_LIT_FRAMES;
        PlayEntry(key);
    } else if (trigger & KEY_UP) {
        Scene_Sound(SE_DLG_SELECT);
        const int32_t cursor = g_sou->list->GetCursor();
        // Up from the first row wraps to the last used one. Down hands the next row number to
        // SetCursor without testing for the end.
        g_sou->list->SetCursor(cursor > 0 ? cursor - 1 : g_sou->list->CountUsed() - 1);
    } else if (trigger & KEY_DOWN) {
        Scene_Sound(SE_DLG_SELECT);
        g_sou->list->SetCursor(g_sou->list->GetCursor() + 1);
    }
}

void DrawPanel(float a, uint32_t trigger, uint32_t held) {
    char name[64] = {};
    int32_t beat = 0, tempo = 0, measure = 0;
    const char* word0 = Scene_OptionWord(0);
    std::snprintf(name, sizeof name, "%s", word0 ? word0 : "");
    if (TunePlaying()) {
        const char* own = g_tunePlayer->GetTuneName();
        if (own && own[0]) {
            std::snprintf(name, sizeof name, "%s", own);
        }
        // A playlist tune has its header read again on each frame it is shown. A dropped tune's
        // copy is already deleted, so the values read at the drop are kept.
        if (!g_sou->dropInfoRead) {
            ClearInfo();
            g_sou->info.Read(g_tunePlayer->GetName(), g_tunePlayer->GetExtension());
        }
        beat = g_sou->info.beatsPerMeasure;
        tempo = (int32_t)g_sou->info.tempo;
        measure = g_tunePlayer->GetPlayMeas();
    } else if (SeqPlaying()) {
        const char* file = g_bgmPlayer->GetFileName();
        if (g_sou->dropName[0]) {
            std::snprintf(name, sizeof name, "%s.zuk", g_sou->dropName);
        } else if (file) {
            std::snprintf(name, sizeof name, "%s", file);
        }
        // The sequencer numbers its values differently from the panel: 1 is the beat, 0 the tempo
        // and 2 the measure.
        beat = g_bgmPlayer->GetInfo(1);
        tempo = g_bgmPlayer->GetInfo(0);
        measure = g_bgmPlayer->GetInfo(2);
    }
    // Kept for SceneSouTest_GetShown. They are written only while the panel is drawn, so with the
    // panel hidden they hold the last numbers shown.
    g_sou->shownBeat = beat;
    g_sou->shownTempo = tempo;
    g_sou->shownMeasure = measure;
    std::snprintf(g_sou->shownName, sizeof g_sou->shownName, "%s", name);
    if (g_draw) {
        QueueBoxes(a, PANEL_BOXES, std::size(PANEL_BOXES));
        for (const Piece& p : PANEL_PIECES) {
            PutPiece(a, p);
        }
    }
    CanvasText(a + 85, 125, name, NAME_GREEN);
    if (g_draw) {
        const int32_t values[3] = {beat, tempo, measure};
        const float ys[3] = {147, 165, 183};
        for (int32_t i = 0; i < 3; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", values[i]);
            // Right-aligned: the text's width is taken off, so the number ends at a + 108. A
            // number 18 wide starts at a + 90.
            g_draw->PutNumber(a + 108 - (float)g_draw->GetTextWidth(text), ys[i], values[i], false);
        }
        // The bar's left edge stays at a + 132 for any width.
        const float w = g_sou->volume / 1.25f;
        g_draw->PutSprite(7, a + 132 + std::trunc(w / 2), 173, FRect{48, 72, 48 + w, 80});
        g_draw->PutSprite(7, a + 132 + w, 173, FRect{64, 24, 72, 40});
        const bool blink = (g_sou->frames & 0x08) != 0;
        Scene_LeftArrow(a + 128, 173, blink);
        Scene_RightArrow(a + 216, 173, blink);
    }
    // Comes after the drawing, so a change shows on the next frame, when SceneSouTest_Act also
    // passes it to the players. As this is the only call, the volume cannot be changed while the
    // panel is hidden.
    VolumeInput(trigger, held);
}

} // namespace

// Frees an earlier state first, so a second call starts over without leaking. If the list cannot
// be created, the error is recorded and the state stays.
void SceneSouTest_Init() {
    SceneSouTest_Free();
    g_sou = new SouTest;
    g_sou->bg = std::make_unique<FieldBg>();
    g_sou->bg->SetAltSlot(true);
    g_sou->list = std::make_unique<ListMenu>();
    if (!g_sou->list->Create(LIST_MENU_LIST, false, TITLE_MAX / 2, 1, PLAYLIST_ROWS, false)) {
        ErrorInfo_Set("playlist mem init()");
    }
}

// Neither stops the music nor restores the volumes; SceneSouTest_Leave does that and needs the
// state to be alive.
void SceneSouTest_Free() {
    delete g_sou;
    g_sou = nullptr;
}

// Reads lines of the form title,file.ext. "Song,abc.zuk" becomes the title "Song", the file "abc"
// and the extension "zuk". True means that at least one row was stored and no line ended the
// reading early.
bool SceneSouTest_LoadPlaylist() {
    if (!g_sou) {
        return false;
    }
    ListMenu& list = *g_sou->list;
    list.SetAllItems("", 0);
    int32_t count = 0;
    bool ok = false;
    InputFile file(g_langSetting ? g_langSetting->GetFolder() : "", "!playlist.txt", "rt");
    if (!file.IsOpen()) {
        ErrorInfo_Set("playlist load");
    } else {
        char line[LINE_BYTES];
        bool failed = false;
        while (file.ReadLine(line, LINE_BYTES)) {
            line[std::strcspn(line, "\r\n")] = 0;
            char* comma = std::strchr(line, ',');
            // Lines that start with a slash or have no comma are skipped without counting as
            // failures. The first comma ends the title, so a title cannot contain one.
            if (line[0] == '/' || !comma) {
                continue;
            }
            *comma = 0;
            // A list that exactly fills the rows is accepted; one more valid line makes the load
            // fail, but the rows already stored are kept.
            if (std::strlen(line) > (size_t)TITLE_MAX || count >= PLAYLIST_ROWS) {
                failed = true; // stop before storing
                break;
            }
            char* part = comma + 1;
            // The last dot splits the name, so "a.b.ogg" is the file "a.b" with the extension
            // "ogg". Without a dot the extension stays empty.
            char* dot = std::strrchr(part, '.');
            char* ext = g_sou->exts[count];
            ext[0] = 0;
            if (dot) {
                *dot = 0;
                CopyCut(ext, dot + 1, SOU_EXT_MAX);
            }
            // A name too long for the players plays nothing.
            char* name = g_sou->files[count];
            name[0] = 0;
            if (std::strlen(part) <= (size_t)SOU_NAME_MAX) {
                std::snprintf(name, 16, "%s", part);
            }
            // The row number is also stored as the item's key, which is what lets PlayEntry index
            // files and exts with SelectedKey.
            if (!list.SetItem(count, line, count)) {
                failed = true;
                break;
            }
            // Counted only after the list took the item, so a row that failed here stays outside
            // the count and cannot be played.
            ++count;
        }
        ok = !failed && count > 0;
    }
    // What was read is offered; with nothing, one empty row.
    g_sou->count = count;
    list.SetCount(count > 0 ? count : 1);
    list.SetCursor(0);
    if (!ok) {
        ErrorInfo_Set("playlist read(%d)", count);
    }
    return ok;
}

namespace {

// What the players kept for returns back as it was at entry.
void RestoreReturns() {
    if (g_tunePlayer) {
        g_tunePlayer->SetReturnState(g_sou->tuneReturn);
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->GetSequencer().SetReturnState(g_sou->seqReturn);
    }
}

} // namespace

void SceneSouTest_Enter(intptr_t) {
    if (!g_sou) {
        return;
    }
    g_sou->prev = PrevMusic();
    // The return states must be copied before anything is stopped or played, since the plays of
    // this visit replace them.
    if (g_tunePlayer) {
        g_sou->tuneReturn = g_tunePlayer->GetReturnState();
    }
    if (g_bgmPlayer) {
        g_sou->seqReturn = g_bgmPlayer->GetSequencer().GetReturnState();
    }
    // One piece is remembered: when both players report playing, the tune is recorded and stopped
    // and the sequencer is not looked at.
    if (TunePlaying()) {
        std::snprintf(g_sou->prev.name, sizeof g_sou->prev.name, "%s", g_tunePlayer->GetName());
        g_sou->prev.mode = (uint8_t)g_tunePlayer->GetMode();
        g_tunePlayer->Stop();
    } else if (SeqPlaying()) {
        std::snprintf(g_sou->prev.name, sizeof g_sou->prev.name, "%s", g_bgmPlayer->GetName());
        g_sou->prev.mode = (uint8_t)g_bgmPlayer->GetMode();
        g_sou->prev.sequencer = 1;
        g_bgmPlayer->Stop();
    }
    g_sou->dropName[0] = 0;
    g_sou->dropInfoRead = false;
    g_sou->mode = 1;
    g_sou->playing = -1;
    g_sou->nothingPlayed = true;
    g_dropImportMode = 1;
    g_sou->toggle = 0;
    // SceneSouTest_Act sets both players' volumes on every frame, so the old ones are kept here
    // for SceneSouTest_Leave.
    g_sou->savedTune = g_tunePlayer ? g_tunePlayer->GetVolume() : 0;
    g_sou->savedSeq = g_bgmPlayer ? g_bgmPlayer->GetVolume() : 0;
    Scene_SetSysMenuLock(true);
    if (g_touchPad) {
        g_touchPad->SetEnabledButtons(SCENE_BUTTONS_OPTION);
    }
    // The result is not needed: after a failure the list still has a row to stand on, and the
    // reason is in the error info.
    SceneSouTest_LoadPlaylist();
    if (g_draw) {
        g_draw->CreateTexture(CANVAS_SLOT, CANVAS_CAPACITY, ViewWidth(), 240);
    }
    char path[DATA_PATH_MAX];
    g_sou->useBg = DataFile_BuildPath(path, "img", "soundtest.bmp") && Plat_FileExists(path);
    if (g_sou->useBg) {
        g_sou->bg->SetMode("SouTest", 0);
        g_sou->bgWidth = ViewWidth();
        g_sou->bg->SetViewSize(g_sou->bgWidth, 240);
    }
}

// Undoes SceneSouTest_Enter and must run after it, with the state alive. The visit's music stops
// and the old volumes return before the earlier music starts, so that it does not begin at the
// scene's volume.
void SceneSouTest_Leave() {
    StopBoth();
    if (g_tunePlayer) {
        g_tunePlayer->SetVolume(g_sou->savedTune);
    }
    if (g_bgmPlayer) {
        g_bgmPlayer->SetVolume(g_sou->savedSeq);
    }
    g_dropImportMode = 0;
    g_sou->useBg = false;
    Surface_DeleteFont();
    Scene_Sound(SE_DLG_CANCEL);
    Scene_SetSysMenuLock(false);
    // ReturnToPrevious below works from this state, so it has to be back in place before that
    // call.
    RestoreReturns();
    const PrevMusic& prev = g_sou->prev;
    if (prev.name[0]) {
        // A sequencer piece that was to go back to another goes back now, to where the piece it
        // interrupted was left. A tune plays again in its mode, loaded afresh: the visit may have left
        // it loaded looping; when a once-played tune ends it still goes back to its loop.
        if (prev.mode == 3 && prev.sequencer && g_sou->seqReturn.previousName[0]) {
            // No null check is needed in these branches: prev gets a name only from a player that
            // was there at entry, and prev.sequencer tells which one.
            g_bgmPlayer->ReturnToPrevious();
        } else {
            if (prev.sequencer) {
                g_bgmPlayer->Play(prev.name, prev.mode);
            } else {
                g_tunePlayer->PlayAfresh(prev.name, prev.mode);
            }
            // Starting the piece replaces the return state again, so the one from entry is put
            // back a second time.
            RestoreReturns();
        }
    }
    Scene_Change(SCENE_OPTIONS, 1);
}

void SceneSouTest_Act() {
    // With its own picture in use, the scene leaves the clearing to DrawBackground, which uses the
    // picture's colour.
    if (!g_sou || !g_sou->useBg) {
        Scene_ClearBack();
    }
    if (!g_sou) {
        return;
    }
    ++g_sou->frames;
    if (g_draw) {
        // The boxes already add the layout's offset to x, so any offset on their layer would move
        // them twice.
        g_draw->SetRectOffset(2, 0, 0);
    }
    if (g_tunePlayer) {
        g_tunePlayer->SetVolume(g_sou->volume / 100.0f);
    }
    if (g_bgmPlayer) {
        // The two players use different scales. Volume 100 is 1.0 for the tune player and 128 for
        // the sequencer; the lowest, 4, is 0.04 and 32.
        g_bgmPlayer->SetVolume(g_sou->volume + 28.0f);
    }
    const uint32_t trigger = g_touchPad ? g_touchPad->GetTrigger() : 0;
    const uint32_t held = g_touchPad ? g_touchPad->GetHeld() : 0;
    // Worked out before Shot changes the mode, so the new mode is drawn from the next frame on.
    const bool selector = g_sou->mode == 1 || g_sou->mode == 2;
    const bool panel = g_sou->mode == 2 || g_sou->mode == 3;
    // With the selector showing, Swim belongs to DrawSelector; handling it here too would start
    // and stop the music in the same frame.
    if ((trigger & KEY_SWIM) && !selector) {
        Replay();
    } else if (trigger & KEY_SHOT) {
        Scene_Sound(SE_VALUE);
        g_sou->mode = (uint8_t)((g_sou->mode + 1) % MODES);
    } else if (trigger & KEY_MENU) {
        SceneSouTest_Leave();
        // Drawing on would create the font again right after SceneSouTest_Leave deleted it.
        return;
    }
    const float a = (float)Scene_X0();
    const uint32_t listInput = trigger & ~(uint32_t)KEY_SHOT;
    DrawInformation(a);
    if (selector) {
        DrawSelector(a, listInput);
    }
    if (panel) {
        DrawPanel(a, trigger, held);
    }
}

// Plays a file from outside through a short-lived copy in the "bgm" folder, because the players
// take a name and not a path. Returns true only if the copy was made and its player started it.
bool SceneSouTest_PlayDropped(PlatWindow* window, const char* path, const char* displayName,
                              const char* extension) {
    if (!g_sou || !path || !extension) {
        return false;
    }
    const bool zuk = std::strcmp(extension, "zuk") == 0;
    const char* copy = g_sou->toggle ? "temp1" : "temp2";
    // A player keeps a piece of the same name: then the copy takes the other name.
    const char* current = zuk ? (g_bgmPlayer ? g_bgmPlayer->GetSequencer().GetName() : "")
                              : (g_tunePlayer ? g_tunePlayer->GetName() : "");
    // The check covers the case where toggle and the loaded piece disagree, for example when two
    // drops in a row went to different players.
    if (std::strcmp(current, copy) == 0) {
        copy = std::strcmp(copy, "temp1") == 0 ? "temp2" : "temp1";
    }
    char fileName[32];
    char target[DATA_PATH_MAX];
    // Removes copies left under either name with this extension, before the new one is written.
    for (const char* n : {"temp1", "temp2"}) {
        std::snprintf(fileName, sizeof fileName, "%s.%s", n, extension);
        if (DataFile_BuildPath(target, "bgm", fileName)) {
            Plat_DeleteFile(target);
        }
    }
    std::snprintf(fileName, sizeof fileName, "%s.%s", copy, extension);
    // A failure here returns before the state is touched, so the music playing and the names shown
    // stay as they were.
    if (!DataFile_BuildPath(target, "bgm", fileName) || !Plat_CopyFile(path, target, true)) {
        const char* format = Scene_SystemWord(12);
        if (!format) {
            format = "";
        }
        // The word is used as a format only if it takes exactly one string; otherwise it is
        // printed as plain text with the path behind it.
        if (Format_Check(format, "s", true)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            MessageBox_Warning(window, format, target);
#pragma GCC diagnostic pop
        } else {
            MessageBox_Warning(window, "%s %s", format, target);
        }
        return false;
    }
    CopyCut(g_sou->dropName, displayName ? displayName : "", SOU_NAME_MAX);
    // The next drop takes the other name: after temp2 the toggle is 1, which picks temp1.
    g_sou->toggle = std::strcmp(copy, "temp2") == 0 ? 1 : 0;
    g_sou->nothingPlayed = false;
    g_sou->playing = -1;
    StopBoth();
    QuietBoth(true);
    bool ok = false;
    if (zuk) {
        // A missing player counts as a failed play and brings up the same warning, which names the
        // dropped file and not the copy.
        ok = g_bgmPlayer && g_bgmPlayer->Play(copy, 1);
        if (!ok) {
            const char* w = Scene_SystemWord(15);
            MessageBox_Warning(window, "%s (%s)", w ? w : "", path);
        }
        g_sou->lastSequencer = true;
        g_sou->dropInfoRead = false;
    } else {
        // The header is read while the copy is there.
        ClearInfo();
        // Tells DrawPanel not to read the header again, since the copy is gone by the time the
        // panel is drawn.
        g_sou->dropInfoRead = true;
        g_sou->info.Read(copy, extension);
        ok = g_tunePlayer && g_tunePlayer->Play(copy, 1);
        if (!ok) {
            const char* e = g_tunePlayer ? g_tunePlayer->GetLastError() : nullptr;
            MessageBox_Warning(window, "%s (%s)", e ? e : "", path);
        }
        g_sou->lastSequencer = false;
    }
    QuietBoth(false);
    // The copy goes whether or not the play worked, so nothing later may open it. Replay resumes
    // the piece the player holds and does not need the file.
    Plat_DeleteFile(target);
    return ok;
}

// Without a scene the getters give fixed values: here 0, which is also the mode that shows neither
// part.
int32_t SceneSouTest_GetMode() {
    return g_sou ? g_sou->mode : 0;
}

int32_t SceneSouTest_GetPlaying() {
    return g_sou ? g_sou->playing : -1;
}

float SceneSouTest_GetVolume() {
    return g_sou ? g_sou->volume : 0;
}

int32_t SceneSouTest_GetCount() {
    return g_sou ? g_sou->count : 0;
}

// The limit is the size of the array and not the count, so a row past the playlist gives whatever
// text is stored there. The pointer is valid until SceneSouTest_Free.
const char* SceneSouTest_GetFile(int32_t row) {
    return g_sou && row >= 0 && row < PLAYLIST_ROWS ? g_sou->files[row] : nullptr;
}

const char* SceneSouTest_GetExt(int32_t row) {
    return g_sou && row >= 0 && row < PLAYLIST_ROWS ? g_sou->exts[row] : nullptr;
}

const char* SceneSouTest_GetTitle(int32_t row) {
    return g_sou ? g_sou->list->TextAt(row) : nullptr;
}

const char* SceneSouTest_GetDropName() {
    return g_sou ? g_sou->dropName : "";
}

// All three pointers are written without a check, with zeros when there is no scene.
void SceneSouTest_GetShown(int32_t* beat, int32_t* tempo, int32_t* measure) {
    *beat = g_sou ? g_sou->shownBeat : 0;
    *tempo = g_sou ? g_sou->shownTempo : 0;
    *measure = g_sou ? g_sou->shownMeasure : 0;
}

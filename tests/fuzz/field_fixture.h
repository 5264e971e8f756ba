// A small field for the pack and save-record fuzzers: the objects it works with, a tileset "t" (its
// attributes and a 16 x 16 picture), a good pack "good" with its script, loaded once.
#pragma once

#include "engine/camera.h"
#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "engine/qv_flag.h"
#include "engine/screen.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "field/field_bg.h"
#include "field/map.h"
#include "field/req_unit.h"
#include "game/status_bar.h"
#include "harness.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz_field {

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A 24-bit 16 x 16 picture of one colour with a key pixel at the top left.
inline std::vector<uint8_t> TinyBmp() {
    std::vector<uint8_t> out = {'B', 'M'};
    PutU32(out, 54 + 16 * 16 * 3);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, 16);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 24);
    for (int i = 0; i < 6; ++i) {
        PutU32(out, 0);
    }
    for (int y = 15; y >= 0; --y) {
        for (int x = 0; x < 16; ++x) {
            const bool key = x == 0 && y == 0;
            out.insert(out.end(), {key ? (uint8_t)255 : (uint8_t)40, 80, key ? (uint8_t)255 : (uint8_t)120});
        }
    }
    return out;
}

inline void PutString(std::vector<uint8_t>& out, const std::string& s) {
    out.push_back((uint8_t)s.size());
    out.insert(out.end(), s.begin(), s.end());
}

inline std::vector<uint8_t> GoodPack() {
    std::vector<uint8_t> out;
    for (const char* s : {"Good", "t", "", "good", "", ""}) {
        PutString(out, s);
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 10, 20, 30});
    PutU16(out, 3);
    PutU16(out, 2);
    out.insert(out.end(), {1, 2, 3, 4, 5, 6});
    PutU16(out, 2);
    for (const char* name : {"A", "B"}) {
        out.insert(out.end(), {0, 1, 0, 1, 0, 1, 0, 0, 0});
        PutString(out, name);
    }
    return out;
}

// The identity tileset "ident": a 16 x 16 attribute table in which every tile byte is its own attribute,
// and a picture for it.
inline void WriteIdentTileset() {
    std::vector<uint8_t> attrs = {16, 0, 16, 0};
    for (int i = 0; i < 256; ++i) {
        attrs.push_back((uint8_t)i);
    }
    Fuzz_WriteResource("field", "ident.qvattr", attrs.data(), attrs.size());
    const std::vector<uint8_t> bmp = TinyBmp();
    Fuzz_WriteResource("field", "ident.bmp", bmp.data(), bmp.size());
}

// Loads `map` as a width x height map of tile 0 (the file "block") over the identity tileset; aborts when
// it does not load.
inline void LoadIdentMap(Map& map, int32_t width, int32_t height) {
    WriteIdentTileset();
    std::vector<uint8_t> block = {(uint8_t)width, (uint8_t)(width >> 8), (uint8_t)height,
                                  (uint8_t)(height >> 8)};
    block.resize(4 + (size_t)(width * height), 0);
    Fuzz_WriteResource("field", "block", block.data(), block.size());
    InputFile in("field", "block", "rb");
    if (!map.Load(in, nullptr) || !map.LoadAttr("ident")) {
        std::abort();
    }
}

// An open field "name" over the identity tileset: a width x height map of tile 0, no NPCs, and a script
// with the one section given.
inline void WriteOpenField(const char* title, const char* name, int32_t width, int32_t height,
                           const char* section) {
    WriteIdentTileset();
    std::vector<uint8_t> pack;
    for (const char* s : {title, "ident", "", name, "", ""}) {
        PutString(pack, s);
    }
    pack.insert(pack.end(), {0, 0, 0, 0, 0, 10, 20, 30});
    PutU16(pack, (uint32_t)width);
    PutU16(pack, (uint32_t)height);
    pack.resize(pack.size() + (size_t)(width * height), 0);
    PutU16(pack, 0);
    Fuzz_WriteResource("field", (std::string(name) + ".qvpack").c_str(), pack.data(), pack.size());
    const std::string script = std::string("*'") + section + "'\n<exit\n*=\n";
    Fuzz_WriteResource("text_EN", (std::string(name) + ".qveve").c_str(), (const uint8_t*)script.data(),
                       script.size());
}

} // namespace fuzz_field

inline Field* FuzzField_Get() {
    static Field* field = [] {
        Fuzz_ResourceFolder();
        Screen_Create(320, 480, 320, 240);
        g_draw = new QvDraw(QVDRAW_TEXTURE_SLOTS, QVDRAW_RECT_LISTS);
        for (int32_t slot : {0, 2, 3, 4}) {
            g_draw->CreateTexture(slot, 4095, 320, 240);
        }
        g_draw->SetGrid(4, 16, 16);
        g_langSetting = new LangSetting;
        g_langSetting->SetFolder("text_EN");
        g_gameFlags = new QvFlag(3200, 0);
        g_statusBar = new StatusBar;
        g_eveReader = new EveReader(24, 3, 1 << 16);
        g_camera = new Camera;
        static const uint8_t attrs[] = {4, 0, 1, 0, 0, 1, 2, 33};
        Fuzz_WriteResource("field", "t.qvattr", attrs, sizeof attrs);
        const std::vector<uint8_t> bmp = fuzz_field::TinyBmp();
        Fuzz_WriteResource("field", "t.bmp", bmp.data(), bmp.size());
        const std::vector<uint8_t> pack = fuzz_field::GoodPack();
        Fuzz_WriteResource("field", "good.qvpack", pack.data(), pack.size());
        static const char script[] = "*'In'\n<exit\n*=\n";
        for (const char* name : {"good.qveve", "bad.qveve"}) {
            Fuzz_WriteResource("text_EN", name, (const uint8_t*)script, sizeof script - 1);
        }
        auto* f = new Field(64, 4, 4);
        g_field = f;
        if (!f->Load("good", "A", "In")) {
            std::abort();
        }
        return f;
    }();
    return field;
}

// A field with the given pools, loaded from an open field (fuzz_field::WriteOpenField) after the shared
// field's objects exist, and made the game's g_field.
inline Field* FuzzField_MakeOpen(const char* title, const char* name, int32_t width, int32_t height,
                                 const char* section, int32_t npcs, int32_t shots, int32_t effects) {
    FuzzField_Get();
    fuzz_field::WriteOpenField(title, name, width, height, section);
    auto* f = new Field(npcs, shots, effects);
    g_field = f;
    f->SetView(0);
    if (!f->Load(name, nullptr, nullptr)) {
        std::abort();
    }
    return f;
}

// What a failed load must leave as it was.
inline std::string FuzzField_State(const Field& f) {
    std::string s = std::string(f.Name()) + "|" + f.map->GetPartsName() + "|" +
                    std::to_string(f.map->GetWidth()) + "x" + std::to_string(f.map->GetHeight()) + "|" +
                    std::to_string(f.triggerMode) + "|" + std::to_string(f.requests->GetCount()) + "|" +
                    f.bg->GetNeighbour('r');
    for (int32_t i = 0; i < f.map->GetWidth() * f.map->GetHeight(); ++i) {
        s += (char)('a' + f.map->TileBuffer().data[i]);
    }
    for (const FldUnit& u : f.npcs) {
        if (u.flags & UNIT_ACTIVE) {
            s += std::string("|") + u.name;
        }
    }
    return s;
}

/*
 * Builds, on first use, the surroundings that fuzz targets share: a temporary folder tree, a
 * language setting and a drawing front end, each kept in a function-local static and published
 * through the engine's globals. Writing a resource makes the folder tree if it is not there yet,
 * so a target may start with that call. An exit handler deletes the tree.
 */
#include "harness.h"

#include "engine/data_file.h"
#include "engine/lang_setting.h"
#include "engine/qv_draw.h"
#include "platform/headless/headless.h"
#include "platform/plat_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

char* CopyString(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

std::string g_fuzzRoot;

void RemoveFuzzFolder() {
    // The error_code overload reports failure without throwing, as an exception leaving an exit
    // handler would terminate the program.
    std::error_code ec;
    fs::remove_all(g_fuzzRoot, ec);
}

} // namespace

// The fuzzer's entry point, wrapped by the linker around the target's own.
extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Headless_ClearRecords();
    return __real_LLVMFuzzerTestOneInput(data, size);
}

const std::string& Fuzz_ResourceFolder() {
    static std::string resource;
    if (resource.empty()) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char templ[] = "/tmp/brinnock-fuzz-XXXXXX";
        if (!mkdtemp(templ)) {
            std::abort();
        }
        std::string root = templ;
        g_fuzzRoot = root;
        // Registered after g_fuzzRoot is constructed, so the handler runs before that string is
        // destroyed.
        std::atexit(RemoveFuzzFolder);
        fs::create_directories(root + "/Resource/profile");
        fs::create_directories(root + "/temp");
        Plat_SetProgramFolder(root);
        resource = root + "/Resource";
        g_resourceFolder = CopyString(resource);
        g_tempFolder = CopyString(root + "/temp");
    }
    return resource;
}

void Fuzz_UseLangSetting() {
    static LangSetting* lang = [] {
        auto* l = new LangSetting;
        l->SetFolder("text_EN");
        return l;
    }();
    g_langSetting = lang;
}

void Fuzz_WriteResource(const char* folder, const char* name, const uint8_t* data, size_t size) {
    std::string dir = Fuzz_ResourceFolder() + "/" + folder;
    fs::create_directories(dir);
    // Opening with "wb" truncates, so a short input keeps no tail of a longer one, and size 0
    // leaves an empty file.
    FILE* fp = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!fp) {
        std::abort();
    }
    if (size) {
        std::fwrite(data, 1, size, fp);
    }
    std::fclose(fp);
}

void Fuzz_UseQueueDraw() {
    static QvDraw* draw = [] {
        auto* d = new QvDraw(10, 3);
        d->CreateTexture(5, 4095, 320, 240);
        d->SetGrid(5, 8, 12);
        d->SetFont(5, 8, 5);
        d->CreateRectList(0, 10, 0, 0, 0, 255);
        return d;
    }();
    draw->ClearQueues();
    g_draw = draw;
}

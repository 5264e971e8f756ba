// brinnock_mkres <content folder> <Resource folder>
#include "mkres/mkres.h"

#include "platform/plat_files.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The map is built on the first call, so registrations made by static objects in other files find
// it ready, whatever order those files are initialised in.
std::map<std::string, MkresConverter>& Converters() {
    static std::map<std::string, MkresConverter> converters;
    return converters;
}

} // namespace

MkresRegistration::MkresRegistration(const char* extension, MkresConverter converter) {
    // The key keeps its leading dot, as the lookup in main does; a second registration of an
    // extension replaces the first.
    Converters()[extension] = converter;
}

bool Mkres_WriteFile(const std::string& path, const void* data, size_t size) {
    PlatSafeWriter writer;
    if (!writer.Open(path)) {
        return false;
    }
    // With size 0 the write is skipped, so data may then be null and the file comes out empty. A
    // short write returns before Commit.
    if (size && std::fwrite(data, 1, size, writer.Fp()) != size) {
        return false;
    }
    return writer.Commit();
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brinnock_mkres <content folder> <Resource folder>\n");
        return 2;
    }
    fs::path content = argv[1];
    fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(content, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        fs::path rel = fs::relative(it->path(), content);
        std::string relText = rel.generic_string();
        // generic_string gives forward slashes on every platform, which these tests need. A src
        // folder is skipped at any depth ("img/src/a.pic"), but CMakeLists.txt and README names
        // only at the top: "img/README.md" is still built.
        if (relText == "CMakeLists.txt" || relText.starts_with("src/") ||
            relText.find("/src/") != std::string::npos || relText.starts_with("README")) {
            continue;
        }
        if (relText.starts_with("profile/")) {
            // The game writes its settings and saves there: a rebuild never touches them.
            std::fprintf(stderr, "mkres: %s: nothing is built into the game's profile folder\n",
                         relText.c_str());
            // A bad file only clears ok, so one run reports them all and still exits with 1.
            ok = false;
            continue;
        }
        fs::path outFolder = out / rel.parent_path();
        fs::create_directories(outFolder, ec);
        // The match is exact and case-sensitive: "img/title.pic" looks up ".pic", while ".PIC"
        // would be copied as it is.
        auto conv = Converters().find(rel.extension().string());
        if (conv != Converters().end()) {
            if (!conv->second(it->path().string(), relText, outFolder.string())) {
                std::fprintf(stderr, "mkres: cannot convert %s\n", relText.c_str());
                ok = false;
            }
            continue;
        }
        fs::path target = out / rel;
        if (!Plat_CopyFile(it->path().string(), target.string(), true)) {
            std::fprintf(stderr, "mkres: cannot copy %s\n", relText.c_str());
            ok = false;
        }
    }
    if (ec) {
        std::fprintf(stderr, "mkres: cannot read %s\n", content.string().c_str());
        return 1;
    }
    fs::create_directories(out / "profile", ec);
    return ok ? 0 : 1;
}

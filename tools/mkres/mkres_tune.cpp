// Tune headers from text: "bgm/name.tune" becomes "bgm/name.vmtune" (or ".vmgdp" for a project):
// the magic, the master chunk with the tune's timing, and no body.
//
//   kind vmtune            or vmgdp (a project needs 480 clocks a beat)
//   clocks 480             clocks per beat
//   beats 4                beats per measure
//   tempo 96.5             beats per minute
//   repeat 0               the clock a looping tune goes back to
//   last 30720             the clock at which the tune ends
#include "mkres/mkres.h"
#include "mkres/mkres_lines.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back((uint8_t)(value >> (8 * i)));
    }
}

bool ConvertTune(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    std::vector<MkresStatement> statements;
    if (!Mkres_ReadStatements(sourcePath, statements)) {
        return false;
    }
    std::string kind = "vmtune";
    long clocks = 480;
    long beats = 4;
    double tempo = 120;
    long repeat = 0;
    long last = 0;
    for (const MkresStatement& s : statements) {
        const std::string& key = s.words[0];
        bool ok = true;
        if (key == "kind" && s.words.size() == 2 && (s.words[1] == "vmtune" || s.words[1] == "vmgdp")) {
            kind = s.words[1];
        } else if (key == "clocks") {
            ok = Mkres_Number(sourcePath, s, 1, 1, 65535, &clocks);
        } else if (key == "beats") {
            ok = Mkres_Number(sourcePath, s, 1, 1, 255, &beats);
        } else if (key == "tempo") {
            ok = Mkres_Real(sourcePath, s, 1, 1, 999, &tempo);
        } else if (key == "repeat") {
            ok = Mkres_Number(sourcePath, s, 1, 0, INT32_MAX, &repeat);
        } else if (key == "last") {
            ok = Mkres_Number(sourcePath, s, 1, 1, INT32_MAX, &last);
        } else {
            ok = Mkres_Fail(sourcePath, s, "unknown statement \"" + key + "\"");
        }
        if (!ok) {
            return false;
        }
    }
    if (!last || repeat >= last) {
        std::fprintf(stderr, "%s: a tune needs a last clock after its repeat clock\n", sourcePath.c_str());
        return false;
    }
    const char* magic = kind == "vmtune" ? "VMTUNE--20071119" : "VMGRANDEL-071119";
    std::vector<uint8_t> file(magic, magic + 16);
    Put(file, 0, 2); // the two values these versions carry before the first chunk
    Put(file, 0, 2);
    const char* tag = "MasterV5";
    file.insert(file.end(), tag, tag + 8);
    Put(file, 15, 4);
    Put(file, (uint32_t)clocks, 2);
    Put(file, (uint32_t)beats, 1);
    float tempo32 = (float)tempo;
    uint32_t tempoBits = 0;
    std::memcpy(&tempoBits, &tempo32, 4);
    Put(file, tempoBits, 4);
    Put(file, (uint32_t)repeat, 4);
    Put(file, (uint32_t)last, 4);
    return Mkres_WriteOutput(outFolder, relative, kind, file);
}

const MkresRegistration registration(".tune", ConvertTune);

} // namespace

// Sequencer pieces from text: "bgm/name.seq" becomes "bgm/name.zuk".
//
//   tempo 120              beats per minute
//   steps 4                ticks per beat
//   vol 2 96               track 0 to 5, volume value (128 is full)
//   pitch 2 40             pitch table entry 0 to 80 (40 is the instrument's own pitch)
//   note 2 3               start the track's note for 3 more ticks
//   play 2 47 3            pitch, then note
//   wait 4                 let 4 ticks pass
//   mark 0 / back 0        loop mark and loop back (with a wait)
#include "mkres/mkres.h"
#include "mkres/mkres_lines.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t MAX_EVENTS = 2048;

enum : uint8_t { EV_WAIT = 1, EV_NOTE = 2, EV_VOLUME = 3, EV_PITCH = 4, EV_MARK = 5, EV_BACK = 6 };

bool ConvertPiece(const std::string& sourcePath, const std::string& relative, const std::string& outFolder) {
    std::vector<MkresStatement> statements;
    if (!Mkres_ReadStatements(sourcePath, statements)) {
        return false;
    }
    long tempo = 0;
    long steps = 0;
    std::vector<uint8_t> events;
    auto push = [&](long track, uint8_t type, long value) {
        events.push_back((uint8_t)track);
        events.push_back(type);
        events.push_back((uint8_t)value);
    };
    for (const MkresStatement& s : statements) {
        const std::string& key = s.words[0];
        long track = 0;
        long a = 0;
        long b = 0;
        bool ok = true;
        if (key == "tempo") {
            ok = Mkres_Number(sourcePath, s, 1, 1, 255, &tempo);
        } else if (key == "steps") {
            ok = Mkres_Number(sourcePath, s, 1, 1, 63, &steps);
        } else if (key == "wait" || key == "mark" || key == "back") {
            ok = Mkres_Number(sourcePath, s, 1, 0, 255, &a);
            push(0, key == "wait" ? EV_WAIT : key == "mark" ? EV_MARK : EV_BACK, a);
        } else if (key == "vol" || key == "note") {
            ok = Mkres_Number(sourcePath, s, 1, 0, 5, &track) && Mkres_Number(sourcePath, s, 2, 0, 255, &a);
            push(track, key == "vol" ? EV_VOLUME : EV_NOTE, a);
        } else if (key == "pitch") {
            ok = Mkres_Number(sourcePath, s, 1, 0, 5, &track) && Mkres_Number(sourcePath, s, 2, 0, 80, &a);
            push(track, EV_PITCH, a);
        } else if (key == "play") {
            ok = Mkres_Number(sourcePath, s, 1, 0, 5, &track) && Mkres_Number(sourcePath, s, 2, 0, 80, &a) &&
                 Mkres_Number(sourcePath, s, 3, 0, 255, &b);
            push(track, EV_PITCH, a);
            push(track, EV_NOTE, b);
        } else {
            ok = Mkres_Fail(sourcePath, s, "unknown statement \"" + key + "\"");
        }
        if (!ok) {
            return false;
        }
    }
    if (!tempo || !steps || events.size() / 3 > MAX_EVENTS) {
        std::fprintf(stderr, "%s: a piece needs a tempo, steps and at most 2048 events\n",
                     sourcePath.c_str());
        return false;
    }
    std::vector<uint8_t> file;
    file.reserve(2 + events.size());
    file.push_back((uint8_t)tempo);
    file.push_back((uint8_t)steps);
    file.insert(file.end(), events.begin(), events.end());
    return Mkres_WriteOutput(outFolder, relative, "zuk", file);
}

const MkresRegistration registration(".seq", ConvertPiece);

} // namespace

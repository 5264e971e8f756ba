/*
 * Runs the whole program under a pad script in a child process and brings its checkpoints back to
 * the parent as a text file. The parent starts this same executable again with one test selected
 * and the result path in an environment variable. The child parses the script, installs a sleep
 * hook and calls WinMain. The hook feeds one script frame per presented frame through g_replay and
 * gathers checkpoints. After WinMain returns, the child writes the results, and the parent reads
 * them only once the child has exited with code 0.
 */
#include "support/replay_env.h"

#include "app/app_shell.h"
#include "app/main_window.h"
#include "app/win_input.h"
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/game_main.h"
#include "game/scene.h"
#include "platform/headless/headless.h"
#include "platform/plat_audio.h"
#include "support/pad_script.h"
#include "units/mpc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

// This name begins with the prefix below, so a value inherited from an outer run is dropped along
// with the other replay variables before the new one is set.
constexpr const char* OUT_VARIABLE = "BRINNOCK_REPLAY_OUT";
constexpr const char* VARIABLE_PREFIX = "BRINNOCK_REPLAY_";

// A word of the results file: "-" for an empty text, white space and "%" as "%XX".
std::string Encode(const std::string& text) {
    // A written word is never empty and holds no white space, so the reader can split a line with
    // >>. "a b" becomes "a%20b", and a text that is just "-" becomes "%2D" to stay distinct from
    // the empty one.
    if (text.empty()) {
        return "-";
    }
    std::string out;
    for (unsigned char ch : text) {
        if (ch <= ' ' || ch == '%' || ch == 0x7F || (ch == '-' && text.size() == 1)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", ch);
            out += hex;
        } else {
            out += (char)ch;
        }
    }
    return out;
}

// Reverses Encode. A "%" without two hex digits after it is kept as it stands, so std::stoi only
// ever sees valid digits.
std::string Decode(const std::string& word) {
    if (word == "-") {
        return "";
    }
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 2 < word.size() && std::isxdigit((unsigned char)word[i + 1]) &&
            std::isxdigit((unsigned char)word[i + 2])) {
            out += (char)std::stoi(word.substr(i + 1, 2), nullptr, 16);
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

// One checkpoint per line, in the order ReadCheckpoint expects; change both together. The overlay
// is cast to int because a uint8_t would be streamed as a character. The field count comes before
// the key and value pairs so the reader knows how many to take.
void WriteCheckpoint(std::ostream& out, const ReplayCheckpoint& c) {
    out << Encode(c.name) << " " << c.scene << " " << (int)c.overlay << " " << Encode(c.field) << " "
        << c.event << " " << c.x << " " << c.y << " " << c.hash << " " << c.fields.size();
    for (const auto& [key, value] : c.fields) {
        out << " " << Encode(key) << " " << Encode(value);
    }
    out << "\n";
}

// Also returns false at the end of the file, which is what ends the loop in ReadResults. The map
// is cleared first because that loop passes the same object each time.
bool ReadCheckpoint(std::istream& in, ReplayCheckpoint* c) {
    std::string line;
    if (!std::getline(in, line)) {
        return false;
    }
    std::istringstream words(line);
    std::string name, field;
    int overlay = 0;
    size_t count = 0;
    if (!(words >> name >> c->scene >> overlay >> field >> c->event >> c->x >> c->y >> c->hash >> count)) {
        return false;
    }
    c->name = Decode(name);
    c->overlay = (uint8_t)overlay;
    c->field = Decode(field);
    c->fields.clear();
    for (size_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!(words >> key >> value)) {
            return false;
        }
        c->fields[Decode(key)] = Decode(value);
    }
    return true;
}

// The state ReplayHook carries from one frame to the next. `framesLeft` counts the frames of
// `step` still to be fed; at 0 the current step is either finished or, before the first frame, not
// yet begun.
struct Replay {
    std::vector<PadScriptStep> steps;
    ReplayFieldsFn fields = nullptr;
    bool pullAudio = false;
    std::string folder;
    size_t step = 0;
    int framesLeft = 0;
    int lastPresents = -1;
    ReplayRun run;
};
// Points at a local of Replay_RunHere and is set only while WinMain runs there; the hook
// dereferences it without a check.
Replay* g_replay = nullptr;
std::vector<int16_t> g_recentAudio;
constexpr size_t RECENT_AUDIO_SAMPLES = PLAT_AUDIO_RATE; // half a second, two samples a frame

// Turns the frame interval from milliseconds into a number of audio frames, then drops the oldest
// samples so that the buffer keeps only the latest RECENT_AUDIO_SAMPLES.
void PullFrameAudio() {
    const std::vector<int16_t> mix = Headless_PullAudio(g_frameInterval * PLAT_AUDIO_RATE / 1000);
    g_recentAudio.insert(g_recentAudio.end(), mix.begin(), mix.end());
    if (g_recentAudio.size() > RECENT_AUDIO_SAMPLES) {
        g_recentAudio.erase(g_recentAudio.begin(),
                            g_recentAudio.begin() + (long)(g_recentAudio.size() - RECENT_AUDIO_SAMPLES));
    }
}

ReplayCheckpoint TakeCheckpoint(const std::string& name, ReplayFieldsFn fields) {
    ReplayCheckpoint c;
    c.name = name;
    c.scene = g_scene;
    c.overlay = g_sysMenuOpen;
    c.field = g_field && g_field->Name() ? g_field->Name() : "";
    c.event = g_eveReader && (g_eveReader->GetStatus() & EVE_STATUS_ACTIVE) ? 1 : 0;
    c.x = (int)g_mpcX;
    c.y = (int)g_mpcY;
    c.hash = PadScript_BackBufferHash();
    // Called last, so the callback sees the standard values already filled in and can add to them.
    if (fields) {
        fields(&c);
    }
    return c;
}

// Between two game frames (the pacer waits): the last frame is in the back buffer and the next frame's
// input goes in.
void ReplayHook(uint32_t) {
    Replay& r = *g_replay;
    // The pacer may sleep more than once per frame. Only a changed present count lets the script
    // advance, so one script frame matches one presented frame.
    if (g_mainLoopState != 2 || Headless_PresentCount() == r.lastPresents) {
        return;
    }
    r.lastPresents = Headless_PresentCount();
    if (r.pullAudio) {
        PullFrameAudio();
    }
    // A step is closed on the call after its last frame was fed, when that frame has been
    // presented. With "2 Swim @a" the first call leaves framesLeft at 1, the second at 0, and the
    // third records "a" and moves on. The frames > 0 test keeps the very first call, where
    // framesLeft is also 0, from skipping step 0.
    if (r.run.frames > 0 && r.framesLeft == 0 && r.step < r.steps.size()) {
        const PadScriptStep& done = r.steps[r.step];
        if (!done.checkpoint.empty()) {
            r.run.checkpoints.push_back(TakeCheckpoint(done.checkpoint, r.fields));
        }
        ++r.step;
    }
    // The game outlived its script: release the buttons and ask the window to close so that
    // WinMain can return.
    if (r.step >= r.steps.size()) {
        r.run.ranOut = true;
        PadScript_Hold(0);
        Headless_PostInput(PLAT_MSG_CLOSE, 0, 0);
        return;
    }
    const PadScriptStep& next = r.steps[r.step];
    // Key messages and drops go out once, on the step's first frame, while the button mask is
    // applied again on each frame.
    if (r.framesLeft == 0) {
        r.framesLeft = next.frames;
        PadScript_Send(next, r.folder);
    }
    PadScript_Hold(next.mask);
    --r.framesLeft;
    ++r.run.frames;
}

// Merges into `to`: files of the same name are replaced, others already there stay.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

} // namespace

std::string ReplayCheckpoint::Text(const std::string& key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// std::stoll throws on text without a leading number and on overflow; both give 0. Trailing text
// is ignored, so "12ab" reads as 12.
int64_t ReplayCheckpoint::Int(const std::string& key) const {
    try {
        return std::stoll(Text(key));
    } catch (...) {
        return 0;
    }
}

// With duplicate names the first recorded checkpoint wins. A missing name fails the test but does
// not stop it, so a static empty checkpoint keeps the returned reference valid.
const ReplayCheckpoint& ReplayRun::At(const std::string& name) const {
    static const ReplayCheckpoint none;
    for (const ReplayCheckpoint& c : checkpoints) {
        if (c.name == name) {
            return c;
        }
    }
    ADD_FAILURE() << "no checkpoint " << name;
    return none;
}

const std::vector<int16_t>& Replay_RecentAudio() {
    return g_recentAudio;
}

bool Replay_InChild() {
    return std::getenv(OUT_VARIABLE) != nullptr;
}

std::string Replay_Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// With 30, "menu" and no other names the text is "1 Menu", "30 - @menu", "tap Down 3", "1 Swim",
// "3 -", "tap Up", "1 Swim", "20 -", one per line.
std::string Replay_QuitScript(int menuFrames, const std::string& atMenu, const std::string& atQuestion,
                              const std::string& atYes) {
    const auto wait = [](int frames, const std::string& checkpoint) {
        return std::to_string(frames) + " -" + (checkpoint.empty() ? "" : " @" + checkpoint) + "\n";
    };
    return "1 Menu\n" + wait(menuFrames, atMenu) + "tap Down 3\n1 Swim\n" + wait(3, atQuestion) + "tap Up" +
           (atYes.empty() ? "" : " @" + atYes) + "\n1 Swim\n20 -\n";
}

void Replay_ResetProgram() {
    Headless_Reset();
    Headless_SetLocalTime(PlatLocalTime{2031, 5, 6, 3, 14, 5, 0, 0});
    Headless_SetTickStep(1); // the start-up wait reads the clock without sleeping
    delete g_errorInfo;      // the program makes its own
    g_errorInfo = nullptr;
    g_magnification = 2;
    g_widescreen = 1;
    g_mainLoopState = 0;
    g_frameStamp = 0;
    g_rotated = 0;
    std::memset(g_unicodeGlyph, 0, sizeof g_unicodeGlyph);
    g_glyphSection = 0;
    PadScript_Reset();
}

// A failed ASSERT returns before the results file is opened, and the test's failure makes the
// child exit non-zero.
void Replay_RunHere(const ReplaySetup& setup) {
    const std::string out = Replay_Env(OUT_VARIABLE);
    ASSERT_FALSE(out.empty()) << "started by Replay_RunApart";
    Replay replay;
    std::string error;
    ASSERT_TRUE(PadScript_Parse(setup.script, &replay.steps, &error)) << error;
    replay.fields = setup.fields;
    replay.pullAudio = setup.pullAudio;
    g_recentAudio.clear();

    TestProgramFolder fresh(true);
    replay.folder = fresh.Path();
    const std::filesystem::path profiles = fresh.Resource("profile");
    std::filesystem::create_directories(profiles);
    // Profiles are copied in before `prepare` runs, so that callback can still change them;
    // likewise `finish` runs before they are copied out.
    if (!setup.profilesIn.empty()) {
        CopyFolder(setup.profilesIn, profiles);
    }
    if (setup.prepare) {
        setup.prepare(fresh);
    }
    Replay_ResetProgram();
    // ReplayRun starts with this flag true so that a run without results looks failed; here the
    // hook has to set it.
    replay.run.ranOut = false;
    g_replay = &replay;
    Headless_SetSleepHook(ReplayHook);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), WINMAIN_RAN);
    Headless_SetSleepHook(nullptr);
    g_replay = nullptr;
    replay.run.loopState = g_mainLoopState;
    replay.run.rectLeft = std::filesystem::exists(fresh.Path() + "/temp/main.rect");
    if (setup.finish) {
        setup.finish(fresh);
    }
    if (!setup.profilesOut.empty()) {
        CopyFolder(profiles, setup.profilesOut);
    }
    WinInput_Reset();

    std::ofstream file(out);
    const ReplayRun& r = replay.run;
    file << r.ranOut << " " << r.rectLeft << " " << r.frames << " " << r.loopState << "\n";
    for (const ReplayCheckpoint& c : r.checkpoints) {
        WriteCheckpoint(file, c);
    }
}

namespace {

// Starts the job's process; 0 when it could not be started.
pid_t StartJob(ReplayJob* job) {
    // `vars` holds bare pointers into these strings, so they must stay alive and unchanged until
    // posix_spawn returns.
    std::string outVar = std::string(OUT_VARIABLE) + "=" + job->outPath;
    std::vector<std::string> extra = job->env;
    std::vector<char*> vars;
    for (char** e = environ; *e; ++e) {
        // Replay variables of the parent are left out, so a child sees only those its own job
        // names.
        if (std::strncmp(*e, VARIABLE_PREFIX, std::strlen(VARIABLE_PREFIX)) != 0) {
            vars.push_back(*e);
        }
    }
    vars.push_back(outVar.data());
    for (std::string& v : extra) {
        vars.push_back(v.data());
    }
    vars.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + job->test;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null; its standard error still reaches the
    // parent's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, vars.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

bool ReadResults(const std::string& path, ReplayRun* run) {
    std::ifstream in(path);
    std::string head;
    if (!std::getline(in, head)) {
        return false;
    }
    std::istringstream words(head);
    if (!(words >> run->ranOut >> run->rectLeft >> run->frames >> run->loopState)) {
        return false;
    }
    run->checkpoints.clear();
    for (ReplayCheckpoint c; ReadCheckpoint(in, &c);) {
        run->checkpoints.push_back(c);
    }
    return true;
}

} // namespace

// All children are started before the first wait, so they run at the same time and each job needs
// its own outPath. Waiting by pid makes the order in which they finish irrelevant. A failed start,
// a death by signal or a non-zero exit leaves ok false without reading the file.
void Replay_RunApartAll(std::vector<ReplayJob>* jobs) {
    std::vector<pid_t> pids;
    for (ReplayJob& job : *jobs) {
        pids.push_back(StartJob(&job));
    }
    for (size_t i = 0; i < jobs->size(); ++i) {
        ReplayJob& job = (*jobs)[i];
        int status = 0;
        job.ok = pids[i] != 0 && waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0 && ReadResults(job.outPath, &job.run);
    }
}

bool Replay_RunApart(const std::string& test, const std::string& outPath, const std::vector<std::string>& env,
                     ReplayRun* run) {
    std::vector<ReplayJob> jobs(1);
    jobs[0].test = test;
    jobs[0].outPath = outPath;
    jobs[0].env = env;
    Replay_RunApartAll(&jobs);
    *run = jobs[0].run;
    return jobs[0].ok;
}

void Replay_ExpectQuitFromMenu(const ReplayRun& run) {
    EXPECT_FALSE(run.ranOut) << "the script ended before the game";
    EXPECT_FALSE(run.rectLeft) << "a quit from the system menu saves no window rectangle";
    EXPECT_EQ(run.loopState, 3) << "the system menu's quit ended the loop";
}

void Replay_ExpectSameHashes(const ReplayRun& a, const ReplayRun& b) {
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(b.checkpoints.size(), a.checkpoints.size());
    EXPECT_EQ(b.frames, a.frames);
    for (size_t i = 0; i < a.checkpoints.size(); ++i) {
        EXPECT_EQ(b.checkpoints[i].name, a.checkpoints[i].name);
        EXPECT_EQ(b.checkpoints[i].hash, a.checkpoints[i].hash) << a.checkpoints[i].name;
    }
}

void ReplayEnv::TearDown() {
    Headless_SetSleepHook(nullptr);
    Headless_ClearLocalTime();
    g_widescreen = 1;
    g_magnification = 2;
    HeadlessTest::TearDown();
}

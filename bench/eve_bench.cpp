// Event scripts, as a share of the 17 ms frame ("frame_share"):
//   EveLoadScripts: loading a 256 KiB resident script and a 256 KiB field script behind it, tags
//                   converted and sections registered (goal: at most 0.25 of a frame)
//   EveInstantTextFrame: one frame of the reader in which instant text fills the three rows of the box
//                   (goal: at most 0.01 of a frame)
#include "bench_goal.h"
#include "engine/data_file.h"
#include "engine/error_info.h"
#include "engine/lang_setting.h"
#include "field/eve_reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double FRAME_SECONDS = 0.017;
constexpr size_t SCRIPT_BYTES = 256 * 1024;

// A script of sections that mix text, commands with and without parameters and line ends.
std::string MakeScript(const char* prefix) {
    // Whole sections are added until the next one would pass SCRIPT_BYTES; padding then brings the
    // script to exactly 262144 bytes, so both scripts load the same amount.
    std::string script;
    for (int n = 0;; ++n) {
        // The prefix and number make each name unique, also across the two scripts: "fix0" and
        // "fld0" do not clash.
        std::string section = "*'" + std::string(prefix) + std::to_string(n) + "'\n";
        section += "<lkFU'1'<face'Fisher'<tBox'Left,Bottom,1'The tide is low today.\n";
        section += "Come back when the moon is up, and bring a lantern.<nodc<cler\n";
        section += "<flgO'" + std::to_string(n % 3200) + ",Done'<mony'25'<souv'coin'<itmP'3'\n";
        section += "<jmpS'Yes,No,Later'<dely'30'<hide<free<exit\n";
        if (script.size() + section.size() > SCRIPT_BYTES) {
            break;
        }
        script += section;
    }
    script.resize(SCRIPT_BYTES, '.'); // notes behind the last section
    return script;
}

void EveLoadScripts(benchmark::State& state) {
    // The process id in the name keeps benchmark runs going on at the same time out of each
    // other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brinnock-bench-eve-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "text_EN");
    std::filesystem::create_directories(root / "profile");
    for (const char* name : {"fix", "fld"}) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(root / "text_EN" / (std::string(name) + ".qveve"), std::ios::binary)
            << MakeScript(name);
    }
    std::string resource = root.string();
    char* savedResource = g_resourceFolder;
    g_resourceFolder = resource.data();
    g_errorInfo = new ErrorInfo;
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
    {
        // The inner block destroys the reader before the language setting and error object are
        // deleted below.
        EveReader reader(24, 3, EVE_BUFFER_BYTES);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            // The resident script goes first and the field script behind it; if the first load
            // fails, the second is not tried.
            const bool loaded = reader.Load("fix", true) && reader.Load("fld", false);
            benchmark::DoNotOptimize(loaded);
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        // Average seconds per pair of loads over the frame time: 1.7 ms gives 0.1, and the goal of
        // 0.25 is 4.25 ms.
        state.counters["frame_share"] = spent.count() / (double)state.iterations() / FRAME_SECONDS;
        state.counters["sections"] = reader.GetSectionCount();
        // Looked at after the clock has stopped; an error raised during the loads turns the result
        // into a failure with its text.
        if (g_errorInfo->IsSet()) {
            state.SkipWithError(g_errorInfo->GetText());
        }
    }
    delete g_langSetting;
    g_langSetting = nullptr;
    delete g_errorInfo;
    g_errorInfo = nullptr;
    g_resourceFolder = savedResource;
    std::filesystem::remove_all(root);
}

void EveInstantTextFrame(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brinnock-bench-evetext-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "text_EN");
    // Each row is 36 characters, and the script joins three of them with ">" to fill the three
    // rows of the box.
    const std::string row(36, 'w');
    std::ofstream(root / "text_EN" / "fix.qveve", std::ios::binary)
        << "*'Text'\n<lump\n"
        << row << ">" << row << ">" << row << "<nodc\n";
    std::string resource = root.string();
    char* savedResource = g_resourceFolder;
    g_resourceFolder = resource.data();
    g_errorInfo = new ErrorInfo;
    g_langSetting = new LangSetting;
    g_langSetting->SetFolder("text_EN");
    {
        EveReader reader(24, 3, 1 << 16);
        if (!reader.Load("fix", true)) {
            // After this call the loop below runs no iterations, so control still reaches the
            // clean-up at the end.
            state.SkipWithError("fix");
        }
        double seconds = 0;
        for (auto _ : state) {
            // Ending the last run and starting the section again happen outside the timed call, so
            // only Update counts towards the sum.
            reader.End();
            reader.StartSection("Text", 1);
            seconds += Bench_SecondsPerCall([&] { benchmark::DoNotOptimize(reader.Update()); }, 1);
        }
        // Row index 2 is the last of the three. Finding all 36 characters there and the reader
        // waiting for a key after a single Update shows that the text was instant; otherwise the
        // figure would measure only part of the work. The state checked is that of the last
        // iteration.
        if (reader.GetState() != EVE_WAIT_KEY || reader.GetTextBox()->GetLine(2)->GetLength() != 36) {
            state.SkipWithError("the text did not fill the box in one frame");
        }
        // A share of 0.01 is 0.17 ms of the 17 ms frame.
        Bench_Goal(state, "frame_share", seconds / (double)state.iterations() / FRAME_SECONDS, 0.01);
    }
    delete g_langSetting;
    g_langSetting = nullptr;
    delete g_errorInfo;
    g_errorInfo = nullptr;
    g_resourceFolder = savedResource;
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(EveLoadScripts)->Unit(benchmark::kMillisecond);
BENCHMARK(EveInstantTextFrame)->Unit(benchmark::kMicrosecond);

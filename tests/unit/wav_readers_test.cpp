// The two WAV readers, the sound buffers' (SndBuf_ParseWav) and the PCM buffer's (vorlPulse_PCM::ReadWav),
// over one table of files.
#include "engine/data_file.h"
#include "sound/snd_buf.h"
#include "sound/vorl_pcm.h"
#include "support/sound_util.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define MEM_IO MemStream_Read, MemStream_Write, MemStream_Seek, MemStream_Tell

std::vector<uint8_t> With16(std::vector<uint8_t> file, size_t at, uint32_t v) {
    file[at] = (uint8_t)v;
    file[at + 1] = (uint8_t)(v >> 8);
    return file;
}

std::vector<uint8_t> With32(std::vector<uint8_t> file, size_t at, uint32_t v) {
    return With16(With16(std::move(file), at, v), at + 2, v >> 16);
}

// A file as the PCM buffer writes it: a text chunk of odd size and no pad byte after it.
std::vector<uint8_t> Written(const char* text) {
    vorlPulse_PCM pcm(MEM_IO);
    pcm.Create(1, 22050, 16, 3);
    MemStream out;
    pcm.WriteWav(&out, text);
    return out.bytes;
}

struct WavCase {
    const char* name;
    std::vector<uint8_t> file;
    size_t bankBytes; // 0: the sound buffers' reader refuses it
    int pcmCode;
    int64_t pcmBytes; // whole frames only
};

std::vector<WavCase> Cases() {
    const std::vector<uint8_t> pcm = Pcm16({100, -100, 200, -200});
    const std::vector<uint8_t> mono16 = MakeWav(1, 1, 44100, 16, pcm);
    ByteWriter padded; // the RIFF rule: a pad byte after an odd-sized chunk
    padded.Tag("junk").U32(3).U8(1).U8(2).U8(3).U8(0);
    ByteWriter unpadded; // the next chunk right after the odd-sized one
    unpadded.Tag("note").U32(1).U8(9);
    std::vector<uint8_t> noData = mono16;
    noData[36] = 'x';
    std::vector<uint8_t> noRiff = mono16;
    noRiff[1] = 'X';
    return {
        {"mono16", mono16, 8, VORL_OK, 8},
        {"stereo8", MakeWav(1, 2, 11025, 8, {1, 2, 3, 4}), 4, VORL_OK, 4},
        {"odd chunk with its pad byte", MakeWav(1, 1, 44100, 16, pcm, padded.bytes), 8, VORL_OK, 8},
        {"odd chunk without a pad byte", MakeWav(1, 1, 44100, 16, pcm, unpadded.bytes), 8, VORL_OK, 8},
        // Without the pad, "data" and its size's first byte 'A' read as an id one byte on: no pad is taken.
        {"unpadded, with a printable id a byte on",
         MakeWav(1, 1, 8000, 8, std::vector<uint8_t>(65, 7), unpadded.bytes), 65, VORL_OK, 65},
        {"written with a text chunk of odd size", Written("abc"), 6, VORL_OK, 6},
        {"written without a text", Written(nullptr), 6, VORL_OK, 6},
        {"rate 192000", MakeWav(1, 1, 192000, 16, pcm), 8, VORL_OK, 8},
        {"partial last frame", MakeWav(1, 2, 44100, 16, {1, 2, 3, 4, 5, 6}), 6, VORL_OK, 4},
        {"float", MakeWav(3, 1, 44100, 32, pcm), 0, VORL_ERR_FORMAT, 0},
        {"24 bits", MakeWav(1, 1, 44100, 24, pcm), 0, VORL_ERR_FORMAT, 0},
        {"three channels", MakeWav(1, 3, 44100, 16, pcm), 0, VORL_ERR_FORMAT, 0},
        {"block alignment not channels x bytes", With16(mono16, 32, 4), 0, VORL_ERR_FORMAT, 0},
        {"block alignment 0", With16(mono16, 32, 0), 0, VORL_ERR_FORMAT, 0},
        {"rate 0", With32(mono16, 24, 0), 0, VORL_ERR_FORMAT, 0},
        {"rate 192001", With32(mono16, 24, 192001), 0, VORL_ERR_FORMAT, 0},
        {"not RIFF", noRiff, 0, VORL_ERR_FORMAT, 0},
        {"no data chunk", noData, 0, VORL_ERR_IO, 0},
        {"empty data", MakeWav(1, 1, 44100, 16, {}), 0, VORL_ERR_IO, 0},
        {"data shorter than a frame", MakeWav(1, 2, 44100, 16, {1, 2, 3}), 0, VORL_ERR_IO, 0},
        {"one byte of 16-bit data", MakeWav(1, 1, 44100, 16, {1}), 0, VORL_ERR_IO, 0},
        {"data past the end", With32(mono16, 40, 9), 0, VORL_ERR_IO, 0},
        {"huge data", With32(mono16, 40, 0xFFFFFFF0u), 0, VORL_ERR_IO, 0},
        {"short", std::vector<uint8_t>(mono16.begin(), mono16.begin() + 30), 0, VORL_ERR_IO, 0},
    };
}

// The sound buffers' reader, over a program resource and over a file.
void ExpectBankReading(const WavCase& c, const std::string& path) {
    const std::string name = std::string("wav ") + c.name;
    DataSource_AddProgramResource(name.c_str(), "WAVE", c.file.data(), (int32_t)c.file.size());
    WriteFileBytes(path, c.file);
    for (const char* type : {"WAVE", (const char*)nullptr}) {
        SCOPED_TRACE(type ? "resource" : "file");
        DataSource source;
        ASSERT_TRUE(DataSource_Open(nullptr, type ? name.c_str() : path.c_str(), type, &source));
        SndWav wav;
        EXPECT_EQ(SndBuf_ParseWav(&source, &wav), c.bankBytes != 0);
        if (c.bankBytes) {
            EXPECT_EQ(wav.data.size(), c.bankBytes);
        }
        DataSource_Close(&source);
    }
}

TEST(WavReaders, OneTableThroughBothReaders) {
    TestProgramFolder dir;
    for (const WavCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ExpectBankReading(c, dir.Path() + "/case.wav");

        vorlPulse_PCM buffer(MEM_IO);
        MemStream s{c.file};
        EXPECT_EQ(buffer.ReadWav(&s), c.pcmCode);
        EXPECT_EQ(buffer.GetByteSize(), c.pcmBytes);
        EXPECT_EQ(buffer.GetSamples() != nullptr, c.pcmCode == VORL_OK);
    }
}

} // namespace

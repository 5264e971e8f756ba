// The game on pictures and sounds as ordinary tools write them: the sample pictures re-written as
// run-length BMP files and the sample WAV file with an odd-sized chunk, padded and not, give the same
// frames and the same sound as the originals.
#include "app/main_window.h"
#include "engine/qv_draw.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "game/game_main.h"
#include "platform/common/audio_mixer.h"
#include "platform/headless/headless.h"
#include "sound/se_bank.h"
#include "support/bmp_builder.h"
#include "support/game_env.h"
#include "support/sound_util.h"
#include "support/test_env.h"

#include <string>
#include <vector>

namespace {

class OrdinaryFilesGameTest : public HeadlessTest {
protected:
    bool WantsSampleResources() const override { return true; }

    // The first game frame with a line of text on it, as a back buffer; the frames of the effect "bd2"
    // (slot 7).
    struct Run {
        std::vector<uint32_t> frame;
        uint32_t effectFrames = 0;
    };
    Run RunGame() {
        GameEnv_NarrowLayout(2);
        Run run;
        EXPECT_TRUE(GameEnv_Start());
        Game_Frame();
        EXPECT_TRUE(g_draw->PrintText(8, 100, 0, "Pictures, 0123 & sounds!"));
        g_draw->FlushTexture(5);
        g_draw->PutSprite(8, 160, 180, FRect{0, 0, 128, 64}); // key names
        g_draw->FlushTexture(8);
        run.frame = Buffer();
        run.effectFrames = AudioMixer_GetVoice(7).frames;
        GameEnv_End();
        return run;
    }
    static std::vector<uint32_t> Buffer() {
        int32_t pitch = 0;
        const uint32_t* p = Plat_LockSurfaceRead(g_backBuffer.get(), &pitch);
        return std::vector<uint32_t>(p, p + (size_t)pitch * (size_t)Plat_SurfaceHeight(g_backBuffer.get()));
    }
    // Re-writes a sample picture as a run-length file of the given depth.
    void RewritePicture(const std::string& name, uint16_t bits) {
        PlatBitmap bmp;
        ASSERT_TRUE(Plat_LoadBmp(folder->Resource("img/" + name + ".bmp"), &bmp));
        const std::vector<uint8_t> rle = BuildRleBmp(bmp.width, bmp.height, bmp.pixels, bits);
        ASSERT_FALSE(rle.empty()) << name << " has too many colours";
        folder->WriteResource("img/" + name + ".bmp", rle);
    }
    // The sample effect with a three-byte chunk before its data, with or without the pad byte.
    void RewriteEffect(bool pad) {
        const std::vector<uint8_t> wav = folder->ReadResource("se/bd2.wav");
        ASSERT_GE(wav.size(), 44u);
        ASSERT_EQ(std::string(wav.begin() + 12, wav.begin() + 16), "fmt ");
        const size_t afterFormat = 20 + (size_t)(wav[16] | wav[17] << 8); // RIFF, WAVE and "fmt "
        std::vector<uint8_t> out(wav.begin(), wav.begin() + (ptrdiff_t)afterFormat);
        ByteWriter chunk;
        chunk.Tag("note").U32(3).U8('a').U8('b').U8('c');
        if (pad) {
            chunk.U8(0);
        }
        out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
        out.insert(out.end(), wav.begin() + (ptrdiff_t)afterFormat, wav.end());
        folder->WriteResource("se/bd2.wav", out);
    }
};

TEST_F(OrdinaryFilesGameTest, RunLengthPicturesAndPaddedOrUnpaddedWavFilesPlayAsTheOriginals) {
    const Run original = RunGame();
    ASSERT_GT(original.effectFrames, 0u);
    RewritePicture("button", 8);  // the pad's picture: 17 colours
    RewritePicture("font", 8);    // the font sheet: glyphs, faces and item pictures, under 256 colours
    RewritePicture("keycode", 4); // the key names: 4 colours
    RewriteEffect(true);
    const Run rewritten = RunGame();
    EXPECT_TRUE(rewritten.frame == original.frame) << "the pad, the text or the key names differ";
    EXPECT_EQ(rewritten.effectFrames, original.effectFrames);
    RewriteEffect(false);
    EXPECT_EQ(RunGame().effectFrames, original.effectFrames) << "without the pad byte";
}

} // namespace

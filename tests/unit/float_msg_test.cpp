// The floating message: its box, the event command fltM (stopping at a failed read), hiding, and a field
// load.
#include "engine/error_info.h"
#include "engine/qv_draw.h"
#include "field/eve_reader.h"
#include "field/field.h"
#include "game/list_menu.h"
#include "support/field_env.h"
#include "support/test_env.h"
#include "units/float_msg.h"

#include <memory>
#include <string>

namespace {

// Exercises the floating message through direct calls, the event command fltM and a field load.
// Text goes from a line setter or a command into a static two-row list box, and drawing turns it
// into glyphs queued in texture slot 5. The command and the field load reach the message through
// the global g_floatMsg, so tests using them set that pointer first and clear it at the end.
class FloatMsgTest : public HeadlessLangTest {
protected:
    // Only one test creates g_draw; for the others the pointer is expected to be null, and
    // deleting null does nothing.
    void TearDown() override {
        delete g_draw;
        g_draw = nullptr;
        HeadlessLangTest::TearDown();
    }
    // A reader over the bytes, at their start.
    std::unique_ptr<EveReader> Reader(const std::string& bytes) {
        // Each call overwrites the same file, and the reader's buffer is sized to exactly these
        // bytes.
        folder->WriteResourceText("text_EN/fix.qveve", bytes);
        auto reader = std::make_unique<EveReader>(24, 3, (int32_t)bytes.size());
        EXPECT_TRUE(reader->Load("fix", true));
        return reader;
    }
    static std::string Line(const FloatMsg& m, int i) {
        // A std::string must not be built from a null pointer, so a missing text becomes a visible
        // word in the failure output.
        const char* text = m.GetBox()->TextAt(i);
        return text ? text : "(null)";
    }
};

TEST_F(FloatMsgTest, ABoxOfTwoStaticRowsWithoutFrame) {
    FloatMsg m;
    const ListMenu* box = m.GetBox();
    ASSERT_TRUE(box->IsValid());
    EXPECT_EQ(box->GetMode(), LIST_MENU_STATIC);
    EXPECT_EQ(box->GetRows(), 2);
    EXPECT_EQ(box->GetItemCount(), 2);
    EXPECT_EQ(box->GetItemBytes(), 64 * 2 + 1);
    EXPECT_FALSE(m.IsVisible());
    // Valid lines are 0 and 1; the calls test the index just past each end.
    EXPECT_FALSE(m.SetLine(2, "x"));
    EXPECT_FALSE(m.SetLine(-1, "x"));
    EXPECT_FALSE(m.IsVisible()) << "a refused line changes nothing";
    // Setting a line is enough to show the message; no separate call is needed.
    EXPECT_TRUE(m.SetLine(1, "below"));
    EXPECT_TRUE(m.IsVisible());
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->KeyAt(1), 0);

    g_draw = new QvDraw(10, 3);
    // Slot 5 and rectangle list 0 are set up before drawing, so the counts below are read from
    // queues that exist.
    g_draw->CreateTexture(5, 4095, 320, 240);
    g_draw->SetFont(5, 8, 5);
    g_draw->CreateRectList(0, 10, 0, 0, 0, 255);
    m.SetPos(40, 60);
    m.Update();
    m.Draw();
    EXPECT_EQ(g_draw->GetQueuedCount(5), 5) << "the second line's glyphs, no cursor";
    EXPECT_EQ(g_draw->GetRectCount(0), 0) << "no frame";
    const TexItem& first = g_draw->GetTexture(5)->GetItems()[0];
    EXPECT_EQ(first.x, 40);
    // The text is in row 1, one row height of 20 pixels below the message's position. The empty
    // row 0 queues nothing.
    EXPECT_EQ(first.y, 60 + 20);
    m.Hide();
    // Removes the five glyphs of the first draw; otherwise the zero below could not show that a
    // hidden message draws nothing.
    g_draw->ClearQueues();
    m.Draw();
    EXPECT_EQ(g_draw->GetQueuedCount(5), 0);
    EXPECT_EQ(Line(m, 1), "below") << "hiding keeps the texts";
}

TEST_F(FloatMsgTest, ShowReplacesBothLinesAndStopsAtAFailedRead) {
    FloatMsg m;
    g_floatMsg = &m;
    struct Case {
        const char* title;
        std::string bytes;
        bool ok;
        float x, y;
        std::string line0, line1;
        bool visible;
    };
    // Each case runs on the message the case before left.
    const Case cases[] = {
        {"a whole command", "'10,20,Hello,World'x", true, 10, 20, "Hello", "World", true},
        {"a second one replaces both lines and moves", "'30,40,Again,Twice'x", true, 30, 40, "Again", "Twice",
         true},
        {"the second text fails: the first line is new", "'5,6,One,\nx", false, 5, 6, "One", "Twice", true},
        {"the first text fails: only the position", "'7,8,\nx", false, 7, 8, "One", "Twice", true},
        {"the y read fails: nothing changes", "'9", false, 7, 8, "One", "Twice", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto reader = Reader(c.bytes);
        EXPECT_EQ(EveCommand_Run(*reader, EVE_CMD_FLTM), c.ok);
        EXPECT_EQ(m.GetX(), c.x);
        EXPECT_EQ(m.GetY(), c.y);
        EXPECT_EQ(Line(m, 0), c.line0);
        EXPECT_EQ(Line(m, 1), c.line1);
        EXPECT_EQ(m.IsVisible(), c.visible);
    }
    // After fltH the message is gone; the next fltM shows it again at its new place.
    m.Hide();
    auto reader = Reader("'50,60,Back,Here'x");
    EXPECT_TRUE(EveCommand_Run(*reader, EVE_CMD_FLTM));
    EXPECT_TRUE(m.IsVisible());
    EXPECT_EQ(m.GetX(), 50);
    // A text of 63 bytes is whole; a longer one is cut there.
    auto longReader = Reader("'1,2," + std::string(70, 'a') + ",b'x");
    EveCommand_Run(*longReader, EVE_CMD_FLTM);
    // Seven of the 70 letters are dropped. The box items hold 129 bytes, so their size is not what
    // cuts the text.
    EXPECT_EQ(Line(m, 0), std::string(63, 'a'));
    // The message lives on this test's stack, so the global must not keep pointing to it.
    g_floatMsg = nullptr;
}

class FloatMsgFieldTest : public FieldTest {};

TEST_F(FloatMsgFieldTest, AFieldLoadHidesTheMessage) {
    WriteTileset("tiles", 4, 4, std::vector<uint8_t>(16, 0));
    PackSource pack;
    pack.tiles = {1, 2, 3, 4};
    WritePack("plain", pack);
    // The script is empty, so the hiding comes from the load itself and not from an event command.
    WriteScript("plain", {});
    g_floatMsg = new FloatMsg;
    g_floatMsg->SetLine(0, "Hint");
    ASSERT_TRUE(g_floatMsg->IsVisible());
    EXPECT_TRUE(field->Load("plain", nullptr, nullptr));
    EXPECT_FALSE(g_floatMsg->IsVisible());
    EXPECT_EQ(std::string(g_floatMsg->GetBox()->TextAt(0)), "Hint");
    delete g_floatMsg;
    g_floatMsg = nullptr;
}

} // namespace

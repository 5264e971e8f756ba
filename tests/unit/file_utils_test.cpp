/*
 * Checks the file helpers, the folder and file dialogs and the single-instance lock against a real
 * folder made for the test. The dialog tests put a small shell script in front of the search path,
 * which plays the dialog program: it writes down its arguments and prints a prepared answer, so
 * both the command line and the handling of the answer can be compared. The lock tests move the
 * runtime folder into the test folder. Both change environment variables of the whole process and
 * put them back in TearDown.
 */
#include "app/file_dialogs.h"
#include "app/file_utils.h"
#include "app/single_instance.h"
#include "platform/headless/headless.h"
#include "support/test_env.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class FileUtilsTest : public HeadlessTest {
protected:
    // Also the place where the lock file lands when there is no runtime folder, as the last test
    // shows.
    std::string Temp(const std::string& name) const { return folder->Path() + "/temp/" + name; }
};

TEST_F(FileUtilsTest, DeleteClearAndEmpty) {
    std::string dir = Temp("box");
    // The folder gets one of each kind: a file with an extension, one without, a hidden one and a
    // sub-folder with content.
    fs::create_directories(dir + "/sub");
    WriteFileBytes(dir + "/a.txt", {'a'});
    WriteFileBytes(dir + "/b", {'b'});
    WriteFileBytes(dir + "/.hidden", {'h'});
    WriteFileBytes(dir + "/sub/inner", {'i'});
    EXPECT_FALSE(File_IsFolderEmpty(dir.c_str()));
    EXPECT_TRUE(File_Delete((dir + "/b").c_str()));
    // The file is already gone, and deleting nothing counts as a failure. The sub-folder fails
    // too, because only files are deleted.
    EXPECT_FALSE(File_Delete((dir + "/b").c_str()));
    EXPECT_FALSE(File_Delete((dir + "/sub").c_str()));
    File_ClearFolder(dir.c_str());
    EXPECT_FALSE(fs::exists(dir + "/a.txt"));
    EXPECT_TRUE(fs::exists(dir + "/.hidden")) << "hidden files are not plain";
    EXPECT_TRUE(fs::exists(dir + "/sub/inner")) << "sub-folders are left alone";
    // Empty means that no plain file is left: the hidden file and the sub-folder are still there
    // and do not count.
    EXPECT_TRUE(File_IsFolderEmpty(dir.c_str()));
    // A folder that does not exist counts as empty, so a true result does not prove that it
    // exists.
    EXPECT_TRUE(File_IsFolderEmpty((dir + "/none").c_str()));
}

TEST_F(FileUtilsTest, ClearFolderRefusesShortPaths) {
    // A relative folder of fewer than 5 characters: made inside the test folder.
    std::string saved = fs::current_path();
    // The current folder belongs to the whole process. The checks below use EXPECT, which goes on
    // after a failure, so that the line restoring it is still reached.
    fs::current_path(folder->Path());
    fs::create_directories("abc");
    WriteFileBytes("abc/x", {'x'});
    // "abc" has three characters and is left alone. "./abc" names the same folder with five
    // characters, which is just enough for it to be cleared.
    File_ClearFolder("abc");
    EXPECT_TRUE(fs::exists("abc/x"));
    File_ClearFolder("./abc");
    EXPECT_FALSE(fs::exists("abc/x"));
    fs::current_path(saved);
}

TEST_F(FileUtilsTest, IsPlain) {
    struct Case {
        // The two flags after the name say folder and hidden. Either of them is enough to make an
        // entry not plain.
        PlatFileEntry entry;
        bool plain;
    } cases[] = {
        {{"a.txt", false, false}, true}, {{".", true, true}, false},    {{"..", true, true}, false},
        {{"sub", true, false}, false},   {{".rc", false, true}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_IsPlain(c.entry), c.plain) << c.entry.name;
    }
}

TEST_F(FileUtilsTest, IsOlderThan) {
    std::string path = Temp("age");
    EXPECT_FALSE(File_IsOlderThan(path.c_str(), 0)) << "missing file";
    WriteFileBytes(path, {'x'});
    // A file written a moment ago already counts as older than 0 seconds. A negative limit is met
    // as well, while 3600 asks for an age of an hour.
    EXPECT_TRUE(File_IsOlderThan(path.c_str(), 0));
    EXPECT_TRUE(File_IsOlderThan(path.c_str(), -10));
    EXPECT_FALSE(File_IsOlderThan(path.c_str(), 3600));
}

TEST_F(FileUtilsTest, Move) {
    std::string from = Temp("from"), to = Temp("to");
    WriteFileBytes(from, {'1', '2'});
    WriteFileBytes(to, {'o', 'l', 'd'});
    // The last argument lets the move replace a file that is already at the target.
    EXPECT_TRUE(File_Move(from.c_str(), to.c_str(), true));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadText(to), "12");
    EXPECT_FALSE(File_Move(from.c_str(), to.c_str(), false)) << "nothing to move";
    // A failed move must leave the target as it was.
    EXPECT_EQ(ReadText(to), "12");
}

TEST_F(FileUtilsTest, SanitizeName) {
    // Eleven characters are replaced, one "x" for each, so the length stays the same and the work
    // can be done in place. The space and the dot are kept.
    char text[] = "a\\b/c:d,e;f*g?h\"i<j>k|l m.txt";
    char* end = File_SanitizeName(text);
    EXPECT_STREQ(text, "axbxcxdxexfxgxhxixjxkxl m.txt");
    // The result points at the terminator, so a caller can append there without measuring the text
    // again.
    EXPECT_EQ(end, text + std::strlen(text));
    char empty[] = "";
    EXPECT_EQ(File_SanitizeName(empty), empty);
}

// --- Dialogs ---------------------------------------------------------------------------------------------

// A stand-in dialog program on the search path: records its arguments and prints a fixed answer.
class DialogTest : public FileUtilsTest {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        bin = folder->Path() + "/bin";
        fs::create_directories(bin);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The test's folder goes in front, so that the script is found before a real dialog
        // program of the same name.
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        FileUtilsTest::TearDown();
    }
    // Writes the script that plays the dialog. The answer stands between single quotes in it, so
    // it must not contain one, and it is printed without an added line end: tests that want one
    // put it in the answer.
    void InstallDialog(const std::string& program, const std::string& answer, int status = 0) {
        std::string script = bin + "/" + program;
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
            << bin
            << "/args'\n"
               "printf '%s' '"
            << answer
            << "'\n"
               "exit "
            << status << "\n";
        // Closed here so that the whole text is in the file before the script is made executable
        // and run.
        out.close();
        chmod(script.c_str(), 0755);
        // Names this one program as available. That is how the kdialog test gets a system without
        // zenity.
        Headless_SetAvailablePrograms({program});
    }
    // Holds one argument per line. The script overwrites the file on each run, so this is the
    // command line of the last dialog.
    std::string Args() const { return ReadText(bin + "/args"); }
    std::string bin;
    std::string savedPath;
};

TEST_F(DialogTest, WithoutADialogProgramEveryDialogFails) {
    char path[DIALOG_PATH_MAX] = "/start";
    EXPECT_FALSE(FolderDialog_Browse(nullptr, "Pick", path));
    // The start folder stays in the buffer when the browser cannot run.
    EXPECT_STREQ(path, "/start");
    EXPECT_FALSE(FileDialog_Save(nullptr, path, "Save", "txt", nullptr));
    EXPECT_FALSE(FileDialog_Open(nullptr, path, "Open", "txt", nullptr));
    EXPECT_FALSE(FolderDialog_Browse(nullptr, "Pick", nullptr));
}

TEST_F(DialogTest, FolderBrowser) {
    InstallDialog("zenity", "/home/player/music\n");
    char path[DIALOG_PATH_MAX] = "/home/player";
    ASSERT_TRUE(FolderDialog_Browse(nullptr, "Pick a folder", path));
    // The line end that the program prints after the path is removed.
    EXPECT_STREQ(path, "/home/player/music");
    // The start folder is passed with a slash added at its end, which makes zenity open inside it
    // rather than select it in its parent.
    EXPECT_EQ(Args(), "--file-selection\n--title=Pick a folder\n--directory\n--filename=/home/player/\n");
}

TEST_F(DialogTest, OpenStartsInTheFolderOfTheGivenFile) {
    InstallDialog("zenity", "/data/song.zuk\n");
    char file[DIALOG_PATH_MAX] = "/data/old.zuk";
    // The filter text is a row of pairs, a label and its patterns, all parted by "|". For zenity
    // each pair becomes one option and the ";" between patterns becomes a space.
    ASSERT_TRUE(FileDialog_Open(nullptr, file, "Open", "zuk", "Pieces|*.zuk|Everything|*.zuk;*.vmtune"));
    EXPECT_STREQ(file, "/data/song.zuk");
    EXPECT_EQ(Args(), "--file-selection\n--title=Open\n--filename=/data/\n"
                      "--file-filter=Pieces | *.zuk\n--file-filter=Everything | *.zuk *.vmtune\n");
}

TEST_F(DialogTest, CancelClearsTheOpenBuffer) {
    // An exit status of 1 with no output is what zenity gives when the user cancels.
    InstallDialog("zenity", "", 1);
    char file[DIALOG_PATH_MAX] = "/data/old.zuk";
    EXPECT_FALSE(FileDialog_Open(nullptr, file, "Open", nullptr, nullptr));
    EXPECT_STREQ(file, "");
}

TEST_F(DialogTest, SaveAddsTheDefaultExtension) {
    struct Case {
        const char* answer;
        const char* result;
    } cases[] = {{"/out/name\n", "/out/name.bin"},
                 {"/out/name.dat\n", "/out/name.dat"},
                 {"/o.ut/name", "/o.ut/name.bin"}};
    for (const Case& c : cases) {
        InstallDialog("zenity", c.answer);
        char file[DIALOG_PATH_MAX] = "/out/start.bin";
        ASSERT_TRUE(FileDialog_Save(nullptr, file, "Save", "bin", nullptr)) << c.answer;
        EXPECT_STREQ(file, c.result);
    }
    // Saving passes the whole start file, unlike opening, which passes only its folder.
    EXPECT_EQ(Args(),
              "--file-selection\n--title=Save\n--save\n--confirm-overwrite\n--filename=/out/start.bin\n");
}

TEST_F(DialogTest, AnswersThatDoNotFitAreRefused) {
    // An answer of DIALOG_PATH_MAX characters fills the buffer and leaves no room for the
    // terminator, so it is refused whole and not cut.
    InstallDialog("zenity", std::string(DIALOG_PATH_MAX, 'a'));
    char path[DIALOG_PATH_MAX] = "/keep";
    EXPECT_FALSE(FolderDialog_Browse(nullptr, "t", path));
    EXPECT_STREQ(path, "/keep");
}

TEST_F(DialogTest, KdialogWhenZenityIsMissing) {
    InstallDialog("kdialog", "/x/y.txt\n");
    char file[DIALOG_PATH_MAX] = "/x/a.txt";
    ASSERT_TRUE(FileDialog_Open(nullptr, file, "Open", "txt", "Text|*.txt"));
    EXPECT_STREQ(file, "/x/y.txt");
    // kdialog wants its arguments in another form: the title as a separate argument, and the
    // patterns before the label.
    EXPECT_EQ(Args(), "--title\nOpen\n--getopenfilename\n/x/\n*.txt|Text\n");
}

// --- Single instance -----------------------------------------------------------------------------------

class SingleInstanceTest : public FileUtilsTest {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Unset and empty are different states for this variable, so it is remembered which one to
        // restore.
        hadRuntime = runtime != nullptr;
        savedRuntime = runtime ? runtime : "";
        runtimeDir = folder->Path() + "/run";
        fs::create_directories(runtimeDir);
        // Keeps the lock inside the test folder, away from that of a program really running for
        // this user.
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    }
    void TearDown() override {
        if (hadRuntime) {
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        FileUtilsTest::TearDown();
    }
    bool hadRuntime = false;
    std::string savedRuntime;
    std::string runtimeDir;
};

TEST_F(SingleInstanceTest, SecondInstanceFindsTheFirst) {
    SingleInstance probe;
    EXPECT_FALSE(probe.ActivateRunning("brinnock", "brinnock_wnd")) << "nothing runs yet";
    {
        SingleInstance first;
        EXPECT_TRUE(first.Register(nullptr, "brinnock", "brinnock_wnd"));
        EXPECT_TRUE(first.IsRegistered());
        EXPECT_TRUE(fs::exists(runtimeDir + "/brinnock.lock"));
        uint32_t id = 0;
        EXPECT_TRUE(probe.ActivateRunning("brinnock", "brinnock_wnd", &id));
        // Both objects live in this process, so the id reported for the running instance is our
        // own process id.
        EXPECT_EQ(id, (uint32_t)getpid());
        SingleInstance second;
        // Register returns true even when the lock is taken; only IsRegistered tells whether this
        // object holds it.
        EXPECT_TRUE(second.Register(nullptr, "brinnock", "brinnock_wnd"));
        EXPECT_FALSE(second.IsRegistered()) << "the lock is held by the first";
    }
    // The end of the block destroyed the first instance, and that released its lock.
    EXPECT_FALSE(probe.ActivateRunning("brinnock", "brinnock_wnd")) << "the first has ended";
}

TEST_F(SingleInstanceTest, NamesMustBePlain) {
    SingleInstance guard;
    EXPECT_TRUE(guard.Register(nullptr, "../escape", "wnd"));
    EXPECT_FALSE(guard.IsRegistered());
    // Joined to the runtime folder, the name would have placed the lock one level up, directly in
    // the test folder.
    EXPECT_FALSE(fs::exists(folder->Path() + "/escape.lock"));
    EXPECT_FALSE(guard.ActivateRunning("a/b", "wnd"));
}

TEST_F(SingleInstanceTest, TempFolderWithoutRuntimeFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    SingleInstance guard;
    guard.Register(nullptr, "brinnock", "brinnock_wnd");
    EXPECT_TRUE(guard.IsRegistered());
    EXPECT_TRUE(fs::exists(Temp("brinnock.lock")));
}

} // namespace

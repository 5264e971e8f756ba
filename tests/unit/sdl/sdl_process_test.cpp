#include "platform/sdl/sdl_process.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

class SdlProcessTest : public HeadlessTest {
protected:
    std::string MakeFile(const std::string& folder, const std::string& name, bool executable) {
        fs::create_directories(folder);
        std::string path = folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nexit 0\n";
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }
    // Waits until every started program has been collected.
    bool ReapAll() {
        for (int i = 0; i < 500; ++i) {
            if (SdlProcess_Reap() == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(SdlProcessTest, FindLooksThroughTheSearchPathForExecutables) {
    const std::string a = folder->Path() + "/a";
    const std::string b = folder->Path() + "/b";
    MakeFile(a, "tool", false);
    std::string runnable = MakeFile(b, "tool", true);
    fs::create_directories(a + "/dir");
    const std::string path = a + ":" + b;
    EXPECT_EQ(SdlProcess_Find("tool", path.c_str()), runnable); // the non-executable one is passed over
    EXPECT_EQ(SdlProcess_Find("dir", (a + ":").c_str()), "");   // a folder is not a program
    EXPECT_EQ(SdlProcess_Find("missing", path.c_str()), "");
    EXPECT_EQ(SdlProcess_Find("", path.c_str()), "");
    EXPECT_EQ(SdlProcess_Find(runnable, ""), runnable); // a path is taken as it is
    EXPECT_EQ(SdlProcess_Find(a + "/tool", path.c_str()), "");
    EXPECT_FALSE(SdlProcess_Find("sh", nullptr).empty()); // the default search path
}

TEST_F(SdlProcessTest, SpawnPassesArgumentsWithoutAShellAndLeavesNoZombie) {
    ASSERT_TRUE(ReapAll());
    // The argument reaches the program as one word: no shell splits it or runs what it says.
    const std::string out = folder->Path() + "/out; touch injected $(touch injected)";
    pid_t pid = SdlProcess_Spawn({"touch", out});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ReapAll());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_FALSE(fs::exists("injected"));
    // Collected: the process is gone, not a zombie.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(kill(pid, 0), -1);

    EXPECT_EQ(SdlProcess_Spawn({}), -1);
    EXPECT_EQ(SdlProcess_Spawn({""}), -1);
    EXPECT_EQ(SdlProcess_Spawn({"brinnock-no-such-program"}), -1);
    EXPECT_EQ(SdlProcess_Reap(), 0);
}

} // namespace

// Test helpers: a fresh program folder per test, with an optional copy of the sample resources.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A temporary program folder ("<tmp>/brinnock-test-XXXXXX") set as the program folder, with the
// folder globals (resource, temp) pointing into it. Removed again on destruction.
class TestProgramFolder {
public:
    // withSampleResources: copy the built sample Resource folder; otherwise an empty "Resource".
    explicit TestProgramFolder(bool withSampleResources = false);
    ~TestProgramFolder();
    const std::string& Path() const { return m_path; }
    std::string Resource(const std::string& relative = "") const;
    // Writes a file below the resource folder ("profile/lang"), creating folders.
    void WriteResource(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    void WriteResourceText(const std::string& relative, const std::string& text) const;
    std::vector<uint8_t> ReadResource(const std::string& relative) const;
    bool ResourceExists(const std::string& relative) const;

private:
    std::string m_path;
};

// A fixture that resets the headless back end and the game's globals before each test, and gives
// each test its own program folder.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool WantsSampleResources() const { return false; }
    TestProgramFolder* folder = nullptr;
};

// A HeadlessTest whose language setting (g_langSetting) names the folder "text_EN".
class HeadlessLangTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The main window as the start-up makes it (class "Main", the menu "MENU_MAIN"), and its removal.
// True when the window was made.
bool MakeMainWindow();
void FreeMainWindow();

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Files and folders. Shared by both back ends.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PlatFileEntry {
    std::string name;
    bool isFolder = false;
    bool isHidden = false; // name starts with "."
};

// The folder that holds the program file, without a trailing "/".
// Tests and tools may replace it with Plat_SetProgramFolder.
std::string Plat_GetProgramFolder();
void Plat_SetProgramFolder(const std::string& folder);

bool Plat_FolderExists(const std::string& path);
bool Plat_FileExists(const std::string& path);
bool Plat_CreateFolder(const std::string& path);
bool Plat_CopyFile(const std::string& from, const std::string& to, bool overwrite);
bool Plat_DeleteFile(const std::string& path);
bool Plat_RenameFile(const std::string& from, const std::string& to);
// The entries directly in a folder whose names end in the given suffix ("" for all), in name order.
bool Plat_ListFolder(const std::string& folder, const std::string& suffix, std::vector<PlatFileEntry>& out);

// A name taken from data that becomes part of a path: not empty, no "/", no "\", no "..".
bool Plat_IsPlainName(const char* name);

// Writing a file safely: the bytes go to a temporary file beside the target, which replaces the
// target only when the writer is closed with success.
class PlatSafeWriter {
public:
    PlatSafeWriter() = default;
    ~PlatSafeWriter(); // an unfinished write is discarded
    PlatSafeWriter(const PlatSafeWriter&) = delete;
    PlatSafeWriter& operator=(const PlatSafeWriter&) = delete;

    // Opens the temporary file; "text" only matters for line ends, which are kept as they are here.
    bool Open(const std::string& path);
    FILE* Fp() const { return m_fp; }
    bool IsOpen() const { return m_fp != nullptr; }
    // Flushes, closes and renames over the target. False when any write failed; the target is then untouched.
    bool Commit();
    // Closes and deletes the temporary file.
    void Discard();

private:
    FILE* m_fp = nullptr;
    std::string m_path;
    std::string m_tempPath;
};

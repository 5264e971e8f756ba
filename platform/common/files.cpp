/*
 * Wraps the file system for the program and reports failures as plain results. Copies and
 * PlatSafeWriter both write to a ".tmp" name beside the target and rename it at the end, so a
 * reader of the target meets the old file or the complete new one. For the writer, the order is
 * Open, then the writes, then Commit; without a Commit the destructor throws the temporary file
 * away.
 */
#include "platform/plat_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A static inside a function is built on first use, so it is ready however early a caller sets the
// folder.
std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

} // namespace

std::string Plat_GetProgramFolder() {
    if (!ProgramFolderOverride().empty()) {
        return ProgramFolderOverride();
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return ".";
    }
    return exe.parent_path().string();
}

void Plat_SetProgramFolder(const std::string& folder) {
    ProgramFolderOverride() = folder;
}

bool Plat_FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Plat_FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Plat_CreateFolder(const std::string& path) {
    std::error_code ec;
    // Makes one level only, so the parent must exist. A folder that is already there gives false.
    return fs::create_directory(path, ec);
}

bool Plat_CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        return false;
    }
    // Copied to a temporary name first, so a failed copy never leaves half a file in place.
    std::string temp = to + ".tmp";
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    // Checked only after the copy has succeeded, just before the rename, which would replace an
    // existing target.
    if (!overwrite && fs::exists(to, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool Plat_DeleteFile(const std::string& path) {
    std::error_code ec;
    // The library's remove would also delete an empty folder, so folders are turned away first.
    if (fs::is_directory(path, ec)) {
        return false;
    }
    return fs::remove(path, ec);
}

bool Plat_RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool Plat_ListFolder(const std::string& folder, const std::string& suffix, std::vector<PlatFileEntry>& out) {
    out.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return false;
    }
    for (const fs::directory_entry& e : it) {
        std::string name = e.path().filename().string();
        // The length is tested first because the subtraction would wrap for a name shorter than
        // the suffix. An empty suffix accepts every name.
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        PlatFileEntry entry;
        entry.name = name;
        entry.isFolder = e.is_directory(ec);
        entry.isHidden = !name.empty() && name[0] == '.';
        out.push_back(entry);
    }
    // The iterator promises no order, so sorting makes the listing repeatable.
    std::sort(out.begin(), out.end(),
              [](const PlatFileEntry& a, const PlatFileEntry& b) { return a.name < b.name; });
    return true;
}

bool Plat_IsPlainName(const char* name) {
    if (!name || !*name) {
        return false;
    }
    // Refuses any ".." in the name, so "a..b" is turned away too.
    return !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..");
}

PlatSafeWriter::~PlatSafeWriter() {
    Discard();
}

bool PlatSafeWriter::Open(const std::string& path) {
    Discard();
    m_path = path;
    m_tempPath = path + ".tmp";
    m_fp = std::fopen(m_tempPath.c_str(), "wb");
    return m_fp != nullptr;
}

bool PlatSafeWriter::Commit() {
    if (!m_fp) {
        return false;
    }
    bool ok = std::fflush(m_fp) == 0 && !std::ferror(m_fp);
    if (ok) {
        // Some kinds of file cannot be synced and report EINVAL; that is not counted as a failed
        // write.
        ok = fsync(fileno(m_fp)) == 0 || errno == EINVAL;
    }
    // The close stands first in the expression so that it runs even after an earlier failure. Its
    // own result counts as well, because it can report a late write error.
    ok = (std::fclose(m_fp) == 0) && ok;
    m_fp = nullptr;
    if (ok) {
        ok = std::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    }
    if (!ok) {
        std::remove(m_tempPath.c_str());
    }
    return ok;
}

void PlatSafeWriter::Discard() {
    // Commit leaves the handle null, so the destructor does not touch a file that has already been
    // committed.
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
        std::remove(m_tempPath.c_str());
    }
}

/*
 * Builds the command line of a desktop dialog program, runs it and copies the path it prints into
 * the caller's buffer. The three public functions work out a starting path and pass it to
 * RunDialog, which parses the filter text, picks the program and returns its first output line. An
 * empty string stands for no choice, no program or a failed run alike. StorePath makes the last
 * check before the caller's buffer receives a path.
 */
#include "app/file_dialogs.h"

#include "platform/plat_process.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The values index the command table in KdialogArguments, so the order here and there must match.
enum DialogKind { DIALOG_FOLDER, DIALOG_OPEN, DIALOG_SAVE };

struct FilterEntry {
    std::string name;
    std::vector<std::string> patterns;
};

// Keeps empty parts, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// ParseFilter relies on this to keep names and patterns paired.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::vector<FilterEntry> ParseFilter(const char* filter) {
    std::vector<FilterEntry> entries;
    if (!filter || !*filter) {
        return entries;
    }
    std::vector<std::string> parts = Split(filter, '|');
    // Takes the parts two at a time: "Text|*.txt;*.text|All|*" gives Text with two patterns and
    // All with one. A last name without a partner is dropped, as is a pair whose pattern list is
    // empty.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry e{parts[i], {}};
        for (std::string& p : Split(parts[i + 1], ';')) {
            if (!p.empty()) {
                e.patterns.push_back(std::move(p));
            }
        }
        if (!e.patterns.empty()) {
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

std::string JoinPatterns(const FilterEntry& e) {
    std::string out;
    for (const std::string& p : e.patterns) {
        out += (out.empty() ? "" : " ") + p;
    }
    return out;
}

std::vector<std::string> ZenityArguments(DialogKind kind, const char* title, const std::string& start,
                                         const std::vector<FilterEntry>& filters) {
    std::vector<std::string> argv{"zenity", "--file-selection"};
    if (title && *title) {
        argv.push_back(std::string("--title=") + title);
    }
    if (kind == DIALOG_FOLDER) {
        argv.push_back("--directory");
    } else if (kind == DIALOG_SAVE) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    if (!start.empty()) {
        argv.push_back("--filename=" + start);
    }
    for (const FilterEntry& e : filters) {
        // The name comes first here, as in "Text | *.txt *.text"; kdialog takes the patterns
        // first.
        argv.push_back("--file-filter=" + e.name + " | " + JoinPatterns(e));
    }
    return argv;
}

std::vector<std::string> KdialogArguments(DialogKind kind, const char* title, const std::string& start,
                                          const std::vector<FilterEntry>& filters) {
    std::vector<std::string> argv{"kdialog"};
    if (title && *title) {
        argv.push_back("--title");
        argv.push_back(title);
    }
    static const char* const commands[3] = {"--getexistingdirectory", "--getopenfilename",
                                            "--getsavefilename"};
    argv.push_back(commands[kind]);
    // The start path is a positional argument and the filter follows it, so an empty start becomes
    // "." to hold the place.
    argv.push_back(start.empty() ? "." : start);
    if (kind != DIALOG_FOLDER && !filters.empty()) {
        std::string list;
        // One filter per line, patterns before name: "*.txt *.text|Text", then "*|All".
        for (const FilterEntry& e : filters) {
            if (!list.empty()) {
                list += '\n';
            }
            list += JoinPatterns(e);
            list += '|';
            list += e.name;
        }
        argv.push_back(list);
    }
    return argv;
}

// Runs the first dialog program found; the chosen path, or an empty string.
std::string RunDialog(DialogKind kind, const char* title, const std::string& start, const char* filter) {
    std::vector<FilterEntry> filters = ParseFilter(filter);
    std::vector<std::string> argv;
    if (Plat_HasProgram("zenity")) {
        argv = ZenityArguments(kind, title, start, filters);
    } else if (Plat_HasProgram("kdialog")) {
        argv = KdialogArguments(kind, title, start, filters);
    } else {
        return std::string();
    }
    std::string output;
    if (!Plat_RunForOutput(argv, &output, DIALOG_PATH_MAX * 4)) {
        return std::string();
    }
    // One line: the path.
    size_t end = output.find('\n');
    if (end != std::string::npos) {
        output.resize(end);
    }
    return output;
}

// Accepts at most 259 bytes, leaving room for the terminator. A path with a zero byte inside is
// refused, because it would be cut short when read as a C string. On refusal the buffer is left as
// it was.
bool StorePath(char* out, const std::string& path) {
    if (path.empty() || path.size() >= (size_t)DIALOG_PATH_MAX || path.find('\0') != std::string::npos) {
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

// The given text, bounded by the buffer size even when it lacks its terminator.
std::string BufferText(const char* buffer) {
    return std::string(buffer, strnlen(buffer, DIALOG_PATH_MAX - 1));
}

} // namespace

bool FolderDialog_Browse(PlatWindow*, const char* title, char* path) {
    if (!path) {
        return false;
    }
    std::string start = BufferText(path);
    // The closing slash marks the text as a folder to start in, not as an entry to select in its
    // parent.
    if (!start.empty() && start.back() != '/') {
        start += '/';
    }
    return StorePath(path, RunDialog(DIALOG_FOLDER, title, start, nullptr));
}

bool FileDialog_Open(PlatWindow*, char* file, const char* title, const char*, const char* filter) {
    if (!file) {
        return false;
    }
    std::string given = BufferText(file);
    size_t slash = given.rfind('/');
    // Keeps the folder part with its slash: "/home/a/b.txt" starts in "/home/a/". A bare name
    // gives an empty start.
    std::string start = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
    // Cleared after the start folder has been taken from it. A cancelled dialog therefore leaves
    // an empty string, whereas the folder and save dialogs leave the old text.
    file[0] = 0;
    return StorePath(file, RunDialog(DIALOG_OPEN, title, start, filter));
}

bool FileDialog_Save(PlatWindow*, char* file, const char* title, const char* defaultExtension,
                     const char* filter) {
    if (!file) {
        return false;
    }
    std::string chosen = RunDialog(DIALOG_SAVE, title, BufferText(file), filter);
    if (chosen.empty()) {
        return false;
    }
    size_t slash = chosen.rfind('/');
    // The dot is looked for in the last path part, so one in a folder name does not count:
    // "/my.dir/notes" with "txt" becomes "/my.dir/notes.txt", while "/my.dir/a.b" stays as it is.
    std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    if (defaultExtension && *defaultExtension && base.find('.') == std::string::npos) {
        chosen += std::string(".") + defaultExtension;
    }
    return StorePath(file, chosen);
}

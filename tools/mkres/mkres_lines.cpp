/*
 * Reads small text sources into statements and gives converters the checks and the output step
 * they share. Mkres_ReadStatements cuts a file into word lists that remember their line, and the
 * number readers then take one word by index and check its range. Their failures go through
 * Mkres_Fail, whose constant false lets a caller report and return in one expression. Output names
 * come from the source's stem, and the bytes go out through Mkres_WriteFile.
 */
#include "mkres/mkres_lines.h"
#include "mkres/mkres.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

bool Mkres_ReadStatements(const std::string& path, std::vector<MkresStatement>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // Without a "#", find gives npos and substr keeps the whole line. Cutting the comment
        // before splitting means a ";" inside it starts no statement.
        text = text.substr(0, text.find('#'));
        std::stringstream parts(text);
        std::string part;
        while (std::getline(parts, part, ';')) {
            std::stringstream words(part);
            MkresStatement s;
            s.line = line;
            for (std::string w; words >> w;) {
                s.words.push_back(w);
            }
            // Blank lines and stray semicolons add nothing, so callers may read words[0]
            // unchecked. "unit; pan -30 # left" gives two statements with the same line number.
            if (!s.words.empty()) {
                out.push_back(s);
            }
        }
    }
    return true;
}

bool Mkres_Fail(const std::string& path, const MkresStatement& s, const std::string& text) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), s.line, text.c_str());
    return false;
}

bool Mkres_Number(const std::string& path, const MkresStatement& s, size_t word, long low, long high,
                  long* out) {
    if (word >= s.words.size()) {
        return Mkres_Fail(path, s, "a number is missing after \"" + s.words[0] + "\"");
    }
    char* end = nullptr;
    long v = std::strtol(s.words[word].c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on "x" and is
    // refused. Only on success is *out written.
    if (!end || *end || v < low || v > high) {
        return Mkres_Fail(path, s,
                          "\"" + s.words[word] + "\" is not a whole number from " + std::to_string(low) +
                              " to " + std::to_string(high));
    }
    *out = v;
    return true;
}

bool Mkres_Real(const std::string& path, const MkresStatement& s, size_t word, double low, double high,
                double* out) {
    if (word >= s.words.size()) {
        return Mkres_Fail(path, s, "a number is missing after \"" + s.words[0] + "\"");
    }
    char* end = nullptr;
    double v = std::strtod(s.words[word].c_str(), &end);
    // The range test is negated as a whole because strtod accepts "nan", which fails both
    // comparisons and so is refused here.
    if (!end || *end || !(v >= low && v <= high)) {
        return Mkres_Fail(path, s,
                          "\"" + s.words[word] + "\" is not a number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    }
    *out = v;
    return true;
}

std::string Mkres_Stem(const std::string& relative) {
    return std::filesystem::path(relative).stem().string();
}

bool Mkres_WriteOutput(const std::string& outFolder, const std::string& relative,
                       const std::string& extension, const std::vector<uint8_t>& bytes) {
    // The extension is passed without its dot, since the dot is added here.
    std::string target = outFolder + "/" + Mkres_Stem(relative) + "." + extension;
    if (!Mkres_WriteFile(target, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "mkres: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

// Line-oriented text sources of the sound converters: words split by blanks, "#" to the line end is
// a comment, ";" separates statements on one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MkresStatement {
    int line = 0;
    std::vector<std::string> words;
};

// False (with a message on stderr) when the file cannot be read.
bool Mkres_ReadStatements(const std::string& path, std::vector<MkresStatement>& out);
// A whole number in the given range; false with a message naming the file and line.
bool Mkres_Number(const std::string& path, const MkresStatement& s, size_t word, long low, long high,
                  long* out);
bool Mkres_Real(const std::string& path, const MkresStatement& s, size_t word, double low, double high,
                double* out);
// Prints "path:line: text" to stderr and returns false.
bool Mkres_Fail(const std::string& path, const MkresStatement& s, const std::string& text);
// The source's file name without folder and extension.
std::string Mkres_Stem(const std::string& relative);
// Writes outFolder/<stem of relative>.<extension>; false with a message when it cannot.
bool Mkres_WriteOutput(const std::string& outFolder, const std::string& relative,
                       const std::string& extension, const std::vector<uint8_t>& bytes);

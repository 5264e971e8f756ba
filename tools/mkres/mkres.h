// The resource builder: walks content/ and writes the Resource folder.
#pragma once

#include <string>

// A converter turns one source file into one or more files of the Resource folder. `relative` is the
// source's path below content/ ("img/title.pic"); `outFolder` is the matching folder below Resource.
// Returns false (with a message on stderr) when the source is bad; the build then fails.
using MkresConverter = bool (*)(const std::string& sourcePath, const std::string& relative,
                                const std::string& outFolder);

// Registers a converter for a source extension (".pic"). Files with other extensions are copied as
// they are. Converters register themselves from static objects in their own files.
struct MkresRegistration {
    MkresRegistration(const char* extension, MkresConverter converter);
};

// Writes a whole file through a temporary name. False on failure.
bool Mkres_WriteFile(const std::string& path, const void* data, size_t size);

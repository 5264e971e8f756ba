// Fuzz harness helpers: a private program folder whose resource files the target fills. Every input
// starts from empty records of the headless back end (buffer calls, boxes, frames), so that a long run
// does not grow with the inputs it has seen: the build routes the fuzzer's calls of the target's
// LLVMFuzzerTestOneInput through the harness, which clears them first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes (once) a temporary program folder with "Resource", "Resource/profile" and "temp", and points
// the folder globals at it; it is removed when the program exits. Returns the resource folder.
const std::string& Fuzz_ResourceFolder();
// A language setting on the folder "text_EN", made once and kept in g_langSetting.
void Fuzz_UseLangSetting();
// Writes bytes to Resource/<folder>/<name>, creating the folder.
void Fuzz_WriteResource(const char* folder, const char* name, const uint8_t* data, size_t size);
// Points g_draw (made once) at a drawing front end without pictures: the font slot (5) and the window
// boxes' rectangle list (0), emptied.
void Fuzz_UseQueueDraw();

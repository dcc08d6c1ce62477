// SPDX-License-Identifier: MIT
#pragma once
// Reading a text file character by character, with failures given as the
// PC's error numbers: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 150 + n a device failure (162 general failure).

#include <cstdio>
#include <string>

namespace calculex::platform {

// A file open for reading; Handle is null when none is open.
struct TextFile {
    std::FILE* Handle = nullptr;
};

// Opens the named file (a bare name is looked for in the current
// directory). Returns 0 or the error number.
int OpenTextFile(const std::string& name, TextFile& file);

// The next byte of the file, or -1 at its physical end. On a read failure
// returns -1 and sets error to the error number.
int ReadTextByte(TextFile& file, int& error);

// Closes the file, if one is open.
void CloseTextFile(TextFile& file);

// The PC error number for a host errno value from an open or a read.
int FileErrorNumber(int hostError);

}  // namespace calculex::platform

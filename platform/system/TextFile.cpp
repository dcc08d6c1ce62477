// SPDX-License-Identifier: MIT
#include "calculex/TextFile.hpp"

#include <cerrno>

namespace calculex::platform {

// Reads a file byte by byte through the stdio handle in TextFile, turning errno values into the
// program's own error numbers, with 162 for any unlisted one.
int FileErrorNumber(int hostError) {
    switch (hostError) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return 5;
        default:
            return 162;
    }
}

int OpenTextFile(const std::string& name, TextFile& file) {
    file.Handle = std::fopen(name.c_str(), "rb");
    if (file.Handle == nullptr) return FileErrorNumber(errno);
    return 0;
}

// End of file and a failed read both return -1; error is written only on failure, so it must be
// cleared beforehand to tell them apart.
int ReadTextByte(TextFile& file, int& error) {
    const int byte = std::getc(file.Handle);
    if (byte == EOF && std::ferror(file.Handle)) error = FileErrorNumber(errno);
    return byte == EOF ? -1 : byte;
}

void CloseTextFile(TextFile& file) {
    if (file.Handle != nullptr) std::fclose(file.Handle);
    // With the handle null, a second close does nothing.
    file.Handle = nullptr;
}

}  // namespace calculex::platform

// SPDX-License-Identifier: MIT
// LD_PRELOAD shim: a directory that this user may not read, on a machine
// where the tests run as root (whom permissions do not stop). Opening the
// directory named by CALCULEX_UNREADABLE, by whatever path, fails with
// EACCES, as it does for a directory without read permission.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);
using Open = int (*)(const char*, int, ...);

// The mode is an optional argument that callers pass only with O_CREAT or O_TMPFILE, so it is read
// in those cases alone. O_TMPFILE shares a bit with O_DIRECTORY, hence the test against the whole
// mask: a plain O_DIRECTORY open carries no mode.
mode_t ModeArgument(int flags, va_list arguments) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
               ? static_cast<mode_t>(va_arg(arguments, int))
               : 0;
}

// True when the path, taken from the directory, is the unreadable one.
bool Denied(int directory, const char* path) {
    const char* setting = getenv("CALCULEX_UNREADABLE");
    if (setting == nullptr || path == nullptr) return false;
    // realpath sets errno for ordinary paths, such as a file about to be created; the program must
    // not see that.
    const int savedErrno = errno;
    char denied[PATH_MAX];
    char full[PATH_MAX * 2];
    char resolved[PATH_MAX];
    bool match = false;
    // Both sides are resolved before they are compared, so links, ".." and relative spellings of
    // the directory all match.
    if (realpath(setting, denied) != nullptr) {
        if (path[0] == '/') {
            snprintf(full, sizeof full, "%s", path);
        } else {
            char base[PATH_MAX] = "";
            if (directory == AT_FDCWD) {
                if (getcwd(base, sizeof base) == nullptr) base[0] = '\0';
            } else {
                // The link names the directory open on the descriptor: with descriptor 5 on
                // /tmp/a, the path "b" becomes "/tmp/a/b". readlink writes no terminator, hence
                // the spare byte and the zero set after it.
                char link[64];
                snprintf(link, sizeof link, "/proc/self/fd/%d", directory);
                const ssize_t length = readlink(link, base, sizeof base - 1);
                base[length > 0 ? length : 0] = '\0';
            }
            snprintf(full, sizeof full, "%s/%s", base, path);
        }
        // Only the directory itself is equal; a file inside it resolves to a longer path and
        // passes, and a path that does not exist resolves to nothing.
        match = realpath(full, resolved) != nullptr && strcmp(resolved, denied) == 0;
    }
    errno = savedErrno;
    return match;
}

int Refused() {
    errno = EACCES;
    return -1;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Denied(AT_FDCWD, path)) return Refused();
    // RTLD_NEXT finds the definition that this one hides; a lookup by plain name could find this
    // function again and recurse.
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Denied(AT_FDCWD, path)) return Refused();
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open64"));
    return next(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    // A relative path counts from the given directory here, not from the working directory as in
    // open.
    if (Denied(directory, path)) return Refused();
    static const auto next = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, "openat"));
    return next(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Denied(directory, path)) return Refused();
    static const auto next = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, "openat64"));
    return next(directory, path, flags, mode);
}

}  // extern "C"

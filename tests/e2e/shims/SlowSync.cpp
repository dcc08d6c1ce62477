// SPDX-License-Identifier: MIT
// LD_PRELOAD shim: a slow disk that data reaches only through fsync and
// fdatasync. Each of them takes as long as writing the file's data not yet
// written would at CALCULEX_SLOW_SYNC_RATE MiB per second (50 when unset);
// sync_file_range does nothing, as on a file system that has no use for it.
//
// Two more settings, for tests and measurements:
//   CALCULEX_SLOW_SYNC_LOG=PATH   each fsync or fdatasync of a file of more
//       than 16 MiB appends "fsync SIZE" or "fdatasync SIZE" to PATH as it
//       starts;
//   CALCULEX_SLOW_SYNC_HOLD=PATH  an fsync of a file of more than 16 MiB,
//       while PATH exists, writes the file's size to PATH.reached and then
//       waits until PATH is removed: a test knows when the program is in
//       that fsync and holds it there as long as it likes.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr off_t ShownFrom = off_t{16} << 20;

// How much of each file is on disk, by file.
struct Written {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Bytes = 0;
};
Written written[256];

Written& WrittenOf(const struct stat& status) {
    for (Written& entry : written) {
        if (entry.Inode == status.st_ino && entry.Device == status.st_dev) return entry;
    }
    static unsigned next = 0;
    Written& entry = written[next++ % 256];
    entry = Written{status.st_dev, status.st_ino, 0};
    return entry;
}

void Sleep(double seconds) {
    timespec left{
        static_cast<time_t>(seconds),
        static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void AppendLine(const char* path, const char* text) {
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    [[maybe_unused]] const ssize_t count = write(file, text, strlen(text));
    close(file);
}

void HoldWhileAsked(off_t size) {
    const char* hold = getenv("CALCULEX_SLOW_SYNC_HOLD");
    if (hold == nullptr || access(hold, F_OK) != 0) return;
    char reached[4096];
    snprintf(reached, sizeof reached, "%s.reached", hold);
    char text[32];
    snprintf(text, sizeof text, "%lld\n", static_cast<long long>(size));
    AppendLine(reached, text);
    while (access(hold, F_OK) == 0) Sleep(0.01);
}

// The time the data not yet on disk takes to get there, then the call.
int Synced(int file, const char* name, bool full, int (*next)(int)) {
    const int savedErrno = errno;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > ShownFrom) {
            if (const char* log = getenv("CALCULEX_SLOW_SYNC_LOG")) {
                char text[64];
                snprintf(text, sizeof text, "%s %lld\n", name,
                         static_cast<long long>(status.st_size));
                AppendLine(log, text);
            }
            if (full) HoldWhileAsked(status.st_size);
        }
        static const double rate = [] {
            const char* setting = getenv("CALCULEX_SLOW_SYNC_RATE");
            const double value = setting != nullptr ? atof(setting) : 0;
            return value > 0 ? value : 50.0;
        }();
        Written& entry = WrittenOf(status);
        const off_t data = static_cast<off_t>(status.st_blocks) * 512;
        if (data > entry.Bytes) Sleep(static_cast<double>(data - entry.Bytes) / (rate * 1048576.0));
        entry.Bytes = data;
    }
    errno = savedErrno;
    return next(file);
}

}  // namespace

extern "C" {

int fsync(int file) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return Synced(file, "fsync", true, next);
}

int fdatasync(int file) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return Synced(file, "fdatasync", false, next);
}

int sync_file_range(int, off64_t, off64_t, unsigned int) { return 0; }

}  // extern "C"

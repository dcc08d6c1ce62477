// SPDX-License-Identifier: MIT
// LD_PRELOAD shim: a slow disk to copy to. Each copy_file_range and pwrite
// takes as long as its bytes would at CALCULEX_SLOW_COPY_RATE MiB per
// second (8 when unset), so that a copy of a few MiB lasts long enough to
// be interrupted. The terminal's writes (write) are not slowed.

#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

namespace {

void Wait(ssize_t bytes) {
    if (bytes <= 0) return;
    static const double rate = [] {
        const char* setting = getenv("CALCULEX_SLOW_COPY_RATE");
        const double value = setting != nullptr ? atof(setting) : 0;
        return value > 0 ? value : 8.0;
    }();
    const double seconds = static_cast<double>(bytes) / (rate * 1048576.0);
    timespec left{
        static_cast<time_t>(seconds),
        static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    const int savedErrno = errno;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = savedErrno;
}

}  // namespace

extern "C" {

ssize_t copy_file_range(int input, off64_t* inputOffset, int output, off64_t* outputOffset,
                        size_t length, unsigned int flags) {
    using Next = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "copy_file_range"));
    const ssize_t copied = next(input, inputOffset, output, outputOffset, length, flags);
    Wait(copied);
    return copied;
}

ssize_t pwrite(int file, const void* bytes, size_t count, off_t offset) {
    using Next = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "pwrite"));
    const ssize_t written = next(file, bytes, count, offset);
    Wait(written);
    return written;
}

ssize_t pwrite64(int file, const void* bytes, size_t count, off64_t offset) {
    using Next = ssize_t (*)(int, const void*, size_t, off64_t);
    static const auto next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "pwrite64"));
    const ssize_t written = next(file, bytes, count, offset);
    Wait(written);
    return written;
}

}  // extern "C"

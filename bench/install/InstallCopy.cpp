// SPDX-License-Identifier: MIT
// Times the installer's copy on a pseudo-terminal: a measurement run by
// hand, not a test.
//
//   bench_install_copy [--mebibytes N] [--folder PATH] [--stops N]
//                      [--slow-sync RATE] [--installer PATH]
//
// Makes a distribution folder with one file of N MiB of data (1024 by
// default) in a temporary folder below PATH (/tmp by default), and
//   - runs the installer through once, timing the copy from its first row
//     to its count, beside `cp` of the same file followed by `sync` of the
//     copy (the installer's copy is on disk when it is named);
//   - runs it N times (2 by default) for each of Ctrl-C, SIGTERM and SIGHUP,
//     sent 300 ms after the large file's progress figure first shows, and
//     reports the time from the key or signal to the end of the program,
//     and how it ended;
//   - with --slow-sync, on a disk slowed by the SlowSync shim to RATE MiB/s
//     (its data reaches the disk only through fsync and fdatasync), also
//     N times Ctrl-C typed the moment the large file's last fsync starts.
// --installer runs another build of the installer in the folder's place
// (an older one, to compare).

#include <signal.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Harness.hpp"

namespace {

namespace fs = std::filesystem;
using namespace calculex::e2e;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::chrono::milliseconds Slow{60000};

bool ScreenHas(const Session& session, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (session.Row(row).find(text) != std::string::npos) return true;
    }
    return false;
}

struct Setup {
    std::string Root;
    std::string Source;
    std::vector<std::pair<std::string, std::optional<std::string>>> Environment;
    std::string SyncLog;  // empty without the slowed disk
};

Session StartAndChooseC(const Setup& setup) {
    fs::remove_all(setup.Root + "/c/korvo");
    if (!setup.SyncLog.empty()) fs::remove(setup.SyncLog);
    Session session = Session::Start({.Program = setup.Source + "/install",
                                      .WorkingDirectory = setup.Source,
                                      .Environment = setup.Environment});
    session.WaitForText(10, "(Press <CTRL-Break> to exit installation at anytime)", Slow);
    session.Type("\r");
    session.WaitForText(7, "( C  ):", Slow);
    session.Type("C\r");
    session.WaitForText(1, "Ready to install files...", Slow);
    return session;
}

// True once the slowed disk's log shows the large file's fsync begun.
bool LastFsyncStarted(const Setup& setup, std::size_t mebibytes) {
    std::ifstream log(setup.SyncLog);
    const std::string wanted = "fsync " + std::to_string(mebibytes << 20);
    for (std::string line; std::getline(log, line);) {
        if (line == wanted) return true;
    }
    return false;
}

double CopyWithCp(const Setup& setup) {
    const std::string to = setup.Root + "/cp-copy";
    const auto start = std::chrono::steady_clock::now();
    const std::string command =
        "cp '" + setup.Source + "/0large.dat' '" + to + "' && sync '" + to + "'";
    if (std::system(command.c_str()) != 0) return -1;
    const double time = Milliseconds(std::chrono::steady_clock::now() - start).count();
    fs::remove(to);
    return time;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mebibytes = 1024;
    std::string base = "/tmp";
    int stops = 2;
    double slowSync = 0;
    std::string installer;
    bool lastFsyncOnly = false;
    for (int index = 1; index + 1 < argc; index += 2) {
        if (std::strcmp(argv[index], "--mebibytes") == 0) mebibytes = std::stoul(argv[index + 1]);
        if (std::strcmp(argv[index], "--folder") == 0) base = argv[index + 1];
        if (std::strcmp(argv[index], "--stops") == 0) stops = std::stoi(argv[index + 1]);
        if (std::strcmp(argv[index], "--slow-sync") == 0) slowSync = std::stod(argv[index + 1]);
        if (std::strcmp(argv[index], "--installer") == 0) installer = argv[index + 1];
        if (std::strcmp(argv[index], "--last-fsync-only") == 0)
            lastFsyncOnly = std::strcmp(argv[index + 1], "yes") == 0;
    }
    struct statvfs status {};
    if (statvfs(base.c_str(), &status) != 0 ||
        static_cast<double>(status.f_bavail) * status.f_frsize < 3.0 * mebibytes * (1 << 20)) {
        std::fprintf(stderr, "not enough free space in %s for 3 x %zu MiB\n", base.c_str(),
                     mebibytes);
        return 1;
    }
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/calculex-copy-bench-XXXXXX", base.c_str());
    if (mkdtemp(pattern) == nullptr) return 1;
    Setup setup;
    setup.Root = fs::canonical(pattern).string();
    setup.Source = setup.Root + "/a";
    fs::create_directories(setup.Source);
    fs::create_directories(setup.Root + "/c");
    for (const auto& entry : fs::directory_iterator(DistributionFolder())) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), setup.Source + "/" + entry.path().filename().string());
    }
    if (!installer.empty()) {
        fs::copy_file(installer, setup.Source + "/install", fs::copy_options::overwrite_existing);
    }
    if (slowSync > 0) {
        setup.SyncLog = setup.Root + "/sync.log";
        setup.Environment = ShimEnvironment({"SlowSync"});
        setup.Environment.emplace_back("CALCULEX_SLOW_SYNC_RATE", std::to_string(slowSync));
        setup.Environment.emplace_back("CALCULEX_SLOW_SYNC_LOG", setup.SyncLog);
        std::printf("disk slowed to %.0f MiB/s\n", slowSync);
    }
    {
        std::string block(1 << 20, 'x');
        for (std::size_t index = 0; index < block.size(); ++index)
            block[index] = static_cast<char>(index * 131 + 7);
        std::ofstream file(setup.Source + "/0large.dat", std::ios::binary);
        for (std::size_t count = 0; count < mebibytes; ++count)
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const std::string setting = "A=" + setup.Source + ";C=" + setup.Root + "/c;D=";
    setenv("CALCULEX_DRIVES", setting.c_str(), 1);

    {
        Session session = StartAndChooseC(setup);
        const auto start = std::chrono::steady_clock::now();
        session.WaitUntil([&] { return ScreenHas(session, "file(s) copied"); }, Slow);
        const double installer = Milliseconds(std::chrono::steady_clock::now() - start).count();
        session.WaitForEnd(Slow);
        const double cp = CopyWithCp(setup);
        std::printf(
            "copy of %zu MiB: installer %.0f ms (%.0f MiB/s), cp + sync %.0f ms (%.0f MiB/s)\n",
            mebibytes, installer, mebibytes / installer * 1000, cp, mebibytes / cp * 1000);
    }

    struct Stop {
        const char* Name;
        int Signal;        // 0: Ctrl-C typed
        bool InLastFsync;  // at the start of the large file's fsync
    };
    std::vector<Stop> kinds = {
        {"Ctrl-C", 0, false}, {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false}};
    if (slowSync > 0) kinds.push_back({"Ctrl-C in the last fsync", 0, true});
    if (lastFsyncOnly) kinds.erase(kinds.begin(), kinds.end() - 1);
    for (const Stop stop : kinds) {
        std::vector<double> times;
        std::string ends;
        for (int run = 0; run < stops; ++run) {
            Session session = StartAndChooseC(setup);
            if (stop.InLastFsync) {
                session.WaitUntil([&] { return LastFsyncStarted(setup, mebibytes); },
                                  std::chrono::milliseconds(600000));
            } else {
                session.WaitUntil([&] { return session.Row(2).find('%') != std::string::npos; },
                                  Slow);
                session.Pump(std::chrono::milliseconds(300));
            }
            const auto start = std::chrono::steady_clock::now();
            if (stop.Signal == 0) {
                session.Type("\x03");
            } else {
                session.Signal(stop.Signal);
            }
            while (session.Running()) session.Pump(std::chrono::milliseconds(1));
            times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
            const ProgramEnd end = session.WaitForEnd();
            ends += " " + (end.Signal != 0 ? std::string(strsignal(end.Signal))
                                           : "exit " + std::to_string(end.ExitCode));
        }
        std::sort(times.begin(), times.end());
        std::printf("%-8s to the end: min %.0f ms, median %.0f ms, max %.0f ms;%s\n", stop.Name,
                    times.front(), times[times.size() / 2], times.back(), ends.c_str());
    }
    fs::remove_all(setup.Root);
}

// SPDX-License-Identifier: MIT
// Times funcshow's welcome screen on a pseudo-terminal and counts the bytes
// it writes: a measurement run by hand, not a test.
//
//   banner-pass [--passes N] [--program PATH] [--term NAME] [--locale NAME]
//
// Starts the program (by default funcshow from the distribution folder, in
// that folder) on an 80x25 pseudo-terminal, with TERM (xterm-256color by
// default) and LC_ALL (C.UTF-8 by default) as given, and waits for its menu. Each pass
// then types an unlisted key, which clears the screen and slides the banner
// in anew: 620 drawing steps with a pause of 3 ms after each, 1.86 s in all.
// For every pass it reports
//   - the wall time from the key to the menu prompt, against the 1.86 s of
//     the pauses (the goal is within 5%);
//   - the slide alone, from the first step after the clearing to the row
//     written after the banner;
//   - the bytes written to the terminal during the slide per step (the goal
//     is at most 5.0 on average), and for the whole pass.
// Last, how soon a lone Esc (another unlisted key) starts the redraw.
//
// The program writes a frame at a time: the first step goes out with the
// clearing of the screen before it, each later step on its own, the rows
// after the banner with the menu. The slide counts what the first step
// adds to the clearing (from its last blank before the banner's first
// letter to that letter) and every read after it up to the one that
// brings the welcome line.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SlideSteps = 620;
constexpr double IdealSeconds = SlideSteps * 0.003;

struct Chunk {
    Clock::time_point Time;
    std::string Bytes;
};

struct Terminal {
    int Master = -1;
    pid_t Child = -1;
};

// Reads until text appears in what arrived from the first chunk of chunks
// on; false when nothing comes for the timeout.
bool ReadUntil(Terminal& terminal, std::vector<Chunk>& chunks, std::string_view text,
               int timeoutMilliseconds) {
    std::string seen;
    for (const Chunk& chunk : chunks) seen += chunk.Bytes;
    while (seen.find(text) == std::string::npos) {
        pollfd master{terminal.Master, POLLIN, 0};
        if (poll(&master, 1, timeoutMilliseconds) <= 0) return false;
        char bytes[16384];
        const ssize_t count = read(terminal.Master, bytes, sizeof bytes);
        if (count <= 0) return false;
        chunks.push_back({Clock::now(), std::string(bytes, static_cast<std::size_t>(count))});
        seen += chunks.back().Bytes;
    }
    return true;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The bytes the first step adds to the read that clears the screen: from
// after the last blank drawn before the first character that is not one
// (the banner's first letter) to that character, control sequences
// skipped; 0 when there is no such character.
std::size_t FirstStepBytes(const std::string& bytes) {
    std::size_t afterLastBlank = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[at]);
        if (byte == 0x1B) {
            // ESC [ parameters final, or ESC intermediates final.
            ++at;
            if (at < bytes.size() && bytes[at] == '[') {
                ++at;
                while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7E)) ++at;
            } else {
                while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
            }
            ++at;
        } else if (byte < 0x20) {
            ++at;
        } else if (byte == ' ') {
            afterLastBlank = ++at;
        } else {
            return at + 1 - afterLastBlank;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int passes = 3;
    std::string program = std::string(CALCULEX_DIST_DIR) + "/funcshow";
    std::string term = "xterm-256color";
    std::string locale = "C.UTF-8";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) {
            passes = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            program = argv[++i];
        } else if (std::strcmp(argv[i], "--term") == 0 && i + 1 < argc) {
            term = argv[++i];
        } else if (std::strcmp(argv[i], "--locale") == 0 && i + 1 < argc) {
            locale = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--passes N] [--program PATH] [--term NAME] [--locale NAME]\n",
                         argv[0]);
            return 2;
        }
    }

    Terminal terminal;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    terminal.Child = forkpty(&terminal.Master, nullptr, nullptr, &size);
    if (terminal.Child < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (terminal.Child == 0) {
        const std::string folder = program.substr(0, program.rfind('/'));
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("TERM", term.c_str(), 1);
        setenv("LC_ALL", locale.c_str(), 1);
        unsetenv("NO_COLOR");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::vector<Chunk> chunks;
    if (!ReadUntil(terminal, chunks, "please:", 10000)) {
        std::fprintf(stderr, "no menu from %s\n", program.c_str());
        kill(terminal.Child, SIGKILL);
        return 1;
    }
    std::printf(
        "%s on an 80x25 pseudo-terminal (TERM=%s, LC_ALL=%s), %d passes; ideal %.4f s (%d pauses "
        "of 3 ms)\n",
        program.c_str(), term.c_str(), locale.c_str(), passes, IdealSeconds, SlideSteps);
    double worstDeviation = 0;
    double totalStepBytes = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        // Between passes the program waits at its menu, as after a user's key.
        usleep(200'000);
        chunks.clear();
        const Clock::time_point typed = Clock::now();
        if (write(terminal.Master, "x", 1) != 1 || !ReadUntil(terminal, chunks, "please:", 10000)) {
            std::fprintf(stderr, "pass %d: no menu\n", pass);
            kill(terminal.Child, SIGKILL);
            return 1;
        }
        const Clock::time_point prompt = chunks.back().Time;
        // The slide: after the chunk that cleared the screen, up to the one
        // that writes the welcome line below the banner.
        std::size_t welcome = 0;
        while (welcome < chunks.size() &&
               chunks[welcome].Bytes.find("Welcome") == std::string::npos)
            ++welcome;
        std::size_t slideBytes = 0;
        if (!chunks.empty()) slideBytes += FirstStepBytes(chunks[0].Bytes);
        for (std::size_t i = 1; i < welcome; ++i) slideBytes += chunks[i].Bytes.size();
        std::size_t passBytes = 0;
        for (const Chunk& chunk : chunks) passBytes += chunk.Bytes.size();
        const double wall = Seconds(prompt - typed);
        const double slide = welcome > 1 ? Seconds(chunks[welcome].Time - chunks[1].Time) : 0;
        const double deviation = (wall / IdealSeconds - 1) * 100;
        if (deviation > worstDeviation) worstDeviation = deviation;
        const double stepBytes = static_cast<double>(slideBytes) / SlideSteps;
        totalStepBytes += stepBytes;
        std::printf(
            "pass %d: key to prompt %.4f s (%+.2f%%), slide %.4f s in %zu reads; "
            "slide %zu bytes = %.2f bytes/step; whole pass %zu bytes (clear and first step "
            "%zu)\n",
            pass, wall, deviation, slide, welcome > 1 ? welcome - 1 : 0, slideBytes, stepBytes,
            passBytes, chunks.empty() ? 0 : chunks[0].Bytes.size());
    }
    std::printf(
        "worst: %+.2f%% over the ideal (goal within 5%%); mean %.2f bytes/step (goal at most "
        "5.0)\n",
        worstDeviation, totalStepBytes / passes);

    // A lone Esc is an unlisted key too: how soon the redraw begins shows
    // how long the decoder held the Esc to see whether a sequence follows.
    usleep(200'000);
    chunks.clear();
    const Clock::time_point escape = Clock::now();
    if (write(terminal.Master, "\x1b", 1) == 1 && ReadUntil(terminal, chunks, "please:", 10000)) {
        std::printf("lone Esc: the redraw began %.1f ms after the key\n",
                    Seconds(chunks.front().Time - escape) * 1000);
    }

    usleep(200'000);
    if (write(terminal.Master, "q", 1) == 1) {
        // Read what comes until the program has gone (the read then fails).
        std::vector<Chunk> rest;
        ReadUntil(terminal, rest, "the end of the output, never found", 5000);
    }
    int status = 0;
    waitpid(terminal.Child, &status, 0);
    return 0;
}

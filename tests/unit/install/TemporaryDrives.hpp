// SPDX-License-Identifier: MIT
#pragma once
// A temporary folder whose subfolders stand for drives: the test maps
// letters to them through CALCULEX_DRIVES, and everything (the variable,
// the current directory, the free-space answers, the files) is put back
// afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calculex/Drives.hpp"

namespace calculex::testing {

// The CALCULEX_DRIVES form of a path: ";" and "\" taken literally.
inline std::string EscapedDrivePath(const std::string& path) {
    std::string escaped;
    for (const char character : path) {
        if (character == ';' || character == '\\') escaped += '\\';
        escaped += character;
    }
    return escaped;
}

class TemporaryDrives : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        startDirectory = buffer;
        char pattern[] = "/tmp/calculex-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::filesystem::canonical(pattern).string();
        unsetenv("CALCULEX_DRIVES");
        platform::ClearDriveFreeBytesOverrides();
    }

    void TearDown() override {
        (void)!chdir(startDirectory.c_str());
        unsetenv("CALCULEX_DRIVES");
        platform::ClearDriveFreeBytesOverrides();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A folder below the temporary one, made with its parents.
    std::string Folder(const std::string& name) {
        const std::string path = folder + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    // Maps each letter to its folder below the temporary one (made when
    // missing); every other letter keeps its default unless unmapped.
    void MapDrives(const std::vector<std::pair<char, std::string>>& drives, const std::string& extra = "") {
        std::string setting;
        for (const auto& [letter, name] : drives) {
            setting += letter;
            setting += '=';
            setting += EscapedDrivePath(name.empty() ? std::string() : Folder(name));
            setting += ';';
        }
        setting += extra;
        setenv("CALCULEX_DRIVES", setting.c_str(), 1);
    }

    static void WriteFile(const std::string& path, const std::string& contents, mode_t mode = 0644) {
        std::ofstream(path, std::ios::binary) << contents;
        chmod(path.c_str(), mode);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    static std::string HostCurrentDirectory() {
        char buffer[4096];
        return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
    }

    std::string folder;
    std::string startDirectory;
};

}  // namespace calculex::testing

// SPDX-License-Identifier: MIT
// The installer on the scripted host, with its drives mapped to temporary
// folders: each screen in turn, the drive prompt's answers, the refusal,
// the whole run, the incomplete copy and its last screen, and the stops.

#include <algorithm>
#include <string>
#include <vector>

#include "Installer.hpp"
#include "TemporaryDrives.hpp"
#include "calculex/FileCopy.hpp"
#include "ScriptedProgram.hpp"

namespace calculex::installer {
namespace {

namespace script = platform::script;
using Lines = std::vector<std::string>;

// Ten leading blanks put each of these texts at column 11, which is why the attribute checks start
// there. The banner's 19 characters then end at column 29 and the title's 39 at column 49.
constexpr char Banner[] = "          H A L V E R N O O K";
constexpr char Title[] = "          OSTRAKON PROGRAM INSTALLER Version 1.20";
constexpr char EnterLine[] = "          Press <ENTER> to start installation";
constexpr char BreakLine[] = "          (Press <CTRL-Break> to exit installation at anytime)";

// The rows below the last one written, trailing empty rows removed.
Lines ShownRows() {
    // Empty rows above or between texts are kept, so a comparison also checks on which row each
    // text stands. A cleared screen gives an empty list.
    Lines rows = script::Rows();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The installer's own file in a folder: the running program, reached
// through a link, as the real installer finds itself among the files.
void PlaceInstaller(const std::string& folder) {
    // The /proc link is resolved first, so the new link names the running executable by its real
    // path and not by an entry whose meaning depends on the process that reads it.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"),
                                    folder + "/install");
}

// Builds the screen as rows without trailing blanks. The letters argument carries its own spacing:
// " C  D " becomes "( C  D  ):". With two drives the rows add up to eight, so the prompt stands on
// row 8.
Lines DriveScreen(const Lines& driveLines, const std::string& letters) {
    Lines rows = {"Available Drives"};
    rows.insert(rows.end(), driveLines.begin(), driveLines.end());
    rows.insert(rows.end(),
                {"", "Which drive do you want the program installed on?",
                 "Enter a drive letter and press <ENTER>",
                 "(Press <CTRL-Break> to exit installation at anytime)", "(" + letters + " ):"});
    return rows;
}

// Starts each test on drives mapped to temporary folders, with a small set of files on A: as the
// source. The installer keeps its state in CurrentInstallation(), which can still be read after a
// run, and it works from the process's current directory; a test that runs it more than once has
// to mind both.
class InstallerTest : public testing::TemporaryDrives {
  protected:
    void SetUp() override {
        TemporaryDrives::SetUp();
        script::Reset();
        // A: the disk the installer is started from; C: and D: the targets,
        // with fixed figures so that the screens can be compared.
        source = Folder("a");
        MapDrives({{'A', "a"}, {'C', "c"}, {'D', "d"}});
        // Drives are numbered from A as 1, so 3 is C and 4 is D. The screen shows units of 1024
        // bytes: 1,048,576 bytes appear as 1024 K, and 20,480,000 on the next line as 20000 K.
        platform::OverrideDriveFreeBytes(3, 1'048'576);
        platform::OverrideDriveFreeBytes(4, 20'480'000);
        WriteFile(source + "/korvo.doc", "The documentation.\r\n&\r\n");
        // The executable mode matters as much as the contents, because the whole runs compare the
        // permissions of each copy with those of its source.
        WriteFile(source + "/funcshow", std::string(5000, '\x7f') + "program", 0755);
        PlaceInstaller(source);
        // The installer takes the directory it is started in as its source. A run can move the
        // process elsewhere, so tests that start it again change back to the source folder first.
        ASSERT_EQ(chdir(source.c_str()), 0);
    }

    void TearDown() override {
        // The installation state is not owned by the fixture, so the source directory it may still
        // hold open is closed here, before the base class finishes its own teardown.
        platform::CloseDirectory(CurrentInstallation().Source);
        TemporaryDrives::TearDown();
    }

    std::string source;
};

// ---- The banner -----------------------------------------------------------

TEST_F(InstallerTest, BannerScreenWaitsForAKey) {
    // This second reset replaces the one from SetUp in order to start on a coloured screen.
    // Background 1 with foreground 7 gives 0x17, and the checks below depend on that background
    // being carried through.
    script::Reset({.TextMode = 3, .AttributeUnderCursor = 0x17});  // grey on blue
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_FALSE(outcome.Ended);
    // The four empty rows at the front place the banner on row 5, the title on row 7 and the two
    // prompts on rows 9 and 10.
    EXPECT_EQ(ShownRows(), (Lines{"", "", "", "", Banner, "", Title, "", EnterLine, BreakLine}));
    // The banner bright, the title blinking yellow, the prompts light grey,
    // all on the background found at start-up.
    EXPECT_EQ(script::AttributeAt(11, 5), 0x1F);
    EXPECT_EQ(script::AttributeAt(29, 5), 0x1F);
    // 0x9E is the blink bit 0x80, the blue background 0x10 found at the start, and yellow 0x0E.
    // The banner's 0x1F keeps the same background under bright white 0x0F.
    EXPECT_EQ(script::AttributeAt(11, 7), 0x9E);
    EXPECT_EQ(script::AttributeAt(49, 7), 0x9E);
    EXPECT_EQ(script::AttributeAt(11, 9), 0x17);
    EXPECT_EQ(script::AttributeAt(11, 10), 0x17);
    EXPECT_FALSE(script::CursorVisible());
    EXPECT_EQ(script::CursorRow(), 10);
    // The break line is ten blanks and 52 characters long, so the cursor rests directly behind it,
    // at column 63.
    EXPECT_EQ(script::CursorColumn(), 63);
    // Whatever ends the run from here but a successful copy leaves its
    // last screen to be read.
    EXPECT_TRUE(script::ScreenKeptOnFailure());
    // Only the banner's 3 ms steps so far.
    ASSERT_FALSE(script::Pauses().empty());
    // The source screen would add a pause of 2000, so finding nothing but 3 also shows that the
    // run has not gone past the banner.
    for (const std::uint16_t pause : script::Pauses()) EXPECT_EQ(pause, 3);
}

// The first run gets the character without ENTER and stops with it echoed behind the break line.
// The second gets the same character with ENTER and reaches the drive list, so the extra character
// does no harm.
TEST_F(InstallerTest, ACharacterKeyAtTheBannerStillNeedsEnter) {
    script::Type("x");
    script::Run(installer::Run);
    EXPECT_EQ(script::RowText(10), std::string(BreakLine) + "x");
    script::Reset();
    script::TypeLine("x");
    script::Run(installer::Run);
    EXPECT_EQ(script::RowText(1), "Available Drives");
}

TEST_F(InstallerTest, CtrlBreakAtTheBannerEndsWith255) {
    script::PressBreak();
    const script::Outcome outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 255);
    // The break is echoed as ^C where the cursor stood. Standard output stays empty, unlike the
    // runtime error stops further down, which write their message there.
    EXPECT_EQ(script::RowText(10), std::string(BreakLine) + "^C");
    EXPECT_EQ(outcome.StandardOutput, "");
}

// ---- The source screen ----------------------------------------------------

TEST_F(InstallerTest, SourceScreenNamesTheStartingDirectory) {
    // The root is shown with its backslash, "A:\", while a subdirectory has none at its end. The
    // last case checks that a blank inside a folder name survives.
    for (const auto& [folderName, shown] : std::vector<std::pair<std::string, std::string>>{
             {"", "A:\\"}, {"/SETUP", "A:\\SETUP"}, {"/SETUP/Disk 1", "A:\\SETUP\\Disk 1"}}) {
        Folder("a" + folderName);
        ASSERT_EQ(chdir((source + folderName).c_str()), 0);
        script::Reset();
        // The step is run alone, without the banner, so the list of pauses can be compared whole.
        // The lambda captures nothing and reaches its state through CurrentInstallation().
        const script::Outcome outcome =
            script::Run([] { ShowSourceDirectory(CurrentInstallation()); });
        EXPECT_TRUE(outcome.Ended);
        EXPECT_EQ(ShownRows(), (Lines{"Your disk is in drive " + shown, "........"}));
        EXPECT_EQ(CurrentInstallation().SourceDirectory, shown);
        EXPECT_EQ(script::Pauses(), (std::vector<std::uint16_t>{2000}));
    }
}

// ---- The drive prompt -----------------------------------------------------

TEST_F(InstallerTest, DrivePromptListsTheDrivesAndWaits) {
    // This one ENTER answers the banner. The queue is then empty, so the run comes back at the
    // drive prompt without having ended.
    script::TypeLine("");
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_FALSE(outcome.Ended);
    // A: is mapped as well, yet it is neither listed nor offered among the letters.
    EXPECT_EQ(ShownRows(),
              DriveScreen({" Drive C: 1024 K available", " Drive D: 20000 K available"}, " C  D "));
    EXPECT_EQ(script::CursorRow(), 8);
    EXPECT_EQ(script::CursorColumn(), 12);  // after "( C  D  ): "
    EXPECT_EQ(script::AttributeAt(1, 5), 0x07);
    // 0x8E is the blink bit 0x80 with yellow 0x0E on black. Column 38 is the last character of
    // "Enter a drive letter and press <ENTER>", so the attribute is checked at both ends of that
    // row.
    EXPECT_EQ(script::AttributeAt(1, 6), 0x8E);
    EXPECT_EQ(script::AttributeAt(38, 6), 0x8E);
    EXPECT_EQ(script::AttributeAt(1, 7), 0x8E);
    EXPECT_EQ(script::AttributeAt(1, 8), 0x07);
    EXPECT_FALSE(script::CursorVisible());
    EXPECT_EQ(script::Pauses().back(), 2000);  // the source screen's
}

TEST_F(InstallerTest, RefusedAnswersDrawTheDriveScreenAgain) {
    // Each refused answer costs one two-second pause and a fresh screen;
    // an empty answer needs a second line, which is thrown away.
    const std::vector<std::vector<std::string>> answers = {{"E"}, {"1"},  {" "},
                                                           {"A"}, {"c:"}, {"", "C"}};
    for (const auto& lines : answers) {
        // The "c:" round runs the whole installation, and the other rounds stop midway, so each
        // round sets the starting directory anew.
        ASSERT_EQ(chdir(source.c_str()), 0);
        script::Reset();
        script::TypeLine("");
        for (const std::string& line : lines) script::TypeLine(line);
        const script::Outcome outcome = script::Run(installer::Run);
        if (lines.front() == "c:") {
            // Only the first character counts: C, and the run went on to its end.
            EXPECT_EQ(outcome.ExitCode, 0);
            EXPECT_EQ(CurrentInstallation().TargetPath, "C:\\");
            // The accepted answer really installed something. The directory is removed so that the
            // next round starts from the same empty drive.
            std::filesystem::remove_all(folder + "/c/korvo");
            continue;
        }
        EXPECT_FALSE(outcome.Ended) << lines.front();
        EXPECT_EQ(script::Pauses().back(), 2000) << lines.front();
        // One of the two pauses belongs to the source screen and the other to the refusal. A third
        // would mean that a second answer had been refused too, for example the "C" that follows
        // the empty line.
        EXPECT_EQ(std::count(script::Pauses().begin(), script::Pauses().end(), 2000), 2)
            << lines.front();
        // Waiting at the prompt once more, on a cleared and redrawn screen.
        EXPECT_EQ(
            ShownRows(),
            DriveScreen({" Drive C: 1024 K available", " Drive D: 20000 K available"}, " C  D "))
            << lines.front();
        // The last round comes after the accepted "c:", which left "C:\" here, so this also shows
        // that a target from an earlier run does not linger.
        EXPECT_EQ(CurrentInstallation().TargetPath, "") << lines.front();
    }
}

TEST_F(InstallerTest, TheDriveListIsDiscoveredAfreshAfterARefusal) {
    script::TypeLine("");
    script::TypeLine("E");
    // Between the first and second drive screen D goes away: after the
    // refusal only C is offered.
    platform::OverrideDriveFreeBytes(4, -1);
    script::Run(installer::Run);
    EXPECT_EQ(ShownRows(), DriveScreen({" Drive C: 1024 K available"}, " C "));
}

// The letter is typed without ENTER, so it has been echoed but not yet taken as an answer when the
// break arrives. Nothing may have been created by then.
TEST_F(InstallerTest, CtrlBreakAtTheDrivePromptEndsWith255) {
    script::TypeLine("");
    script::Type("c");
    script::PressBreak();
    const script::Outcome outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(script::RowText(8), "( C  D  ): c^C");
    EXPECT_FALSE(std::filesystem::exists(folder + "/c/korvo"));
}

// ---- The refusal ----------------------------------------------------------

TEST_F(InstallerTest, AnExistingKorvoIsRefusedAndLeftAlone) {
    Folder("c/korvo");
    // A file with known contents and a narrow mode stands in the way, so that any overwriting or
    // additional file can be noticed afterwards.
    WriteFile(folder + "/c/korvo/mine.txt", "my own material", 0600);
    script::TypeLine("");
    script::TypeLine("C");
    const Lines refusal = {"A KORVO subdirectory has been detected on this drive.",
                           "This program will not overwrite your material.",
                           "Please change the name of the subdirectory and start again.",
                           "Resetting original drive...",
                           "Terminating installation...",
                           "Press <ENTER> to continue"};
    // No key yet: the six lines wait.
    script::Outcome outcome = script::Run(installer::Run);
    EXPECT_FALSE(outcome.Ended);
    EXPECT_EQ(ShownRows(), refusal);

    // Any key ends it with exit code 1, and stays queued.
    ASSERT_EQ(chdir(source.c_str()), 0);
    script::Reset();
    script::TypeLine("");
    script::TypeLine("c");
    script::Type("q");
    outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.StandardOutput, "");
    EXPECT_EQ(ShownRows(), refusal);
    // The refusal only looks for a key and does not read it, so the "q" is still in the queue when
    // the program has ended.
    EXPECT_EQ(script::KeysLeft(), 1);
    EXPECT_EQ(HostCurrentDirectory(), source);
    EXPECT_EQ(ReadFile(folder + "/c/korvo/mine.txt"), "my own material");
    // Exactly one entry means that nothing was copied in beside the existing file. The empty list
    // of command tails confirms that the copy step was not reached.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/c/korvo"), {}), 1);
    EXPECT_TRUE(CurrentInstallation().CommandTails.empty());
    EXPECT_EQ(script::Pauses().back(), 2000);  // no pause after the refusal

    // Ctrl-Break is no key here either: it ends the installer.
    ASSERT_EQ(chdir(source.c_str()), 0);
    script::Reset();
    script::TypeLine("");
    script::TypeLine("c");
    script::PressBreak();
    script::Type("q");
    outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 255);
    // The six lines of the refusal fill rows 1 to 6, so the echo of the break lands on row 7. The
    // "q" queued behind it must not turn the exit code into 1.
    EXPECT_EQ(script::RowText(7), "^C");
    EXPECT_EQ(ReadFile(folder + "/c/korvo/mine.txt"), "my own material");
}

// What counts is that the name is taken, not what kind of entry has it. A plain file blocks the
// installation just as a directory does, and keeps its contents.
TEST_F(InstallerTest, AFileNamedKorvoIsRefusedToo) {
    WriteFile(folder + "/c/korvo", "a file");
    script::TypeLine("");
    script::TypeLine("C");
    script::Type("\r");
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(ReadFile(folder + "/c/korvo"), "a file");
}

// ---- The steps after the drive choice -------------------------------------

TEST_F(InstallerTest, CreateInstallDirectoryNamesTheNewDirectory) {
    CurrentInstallation() = Installation{};
    // The step expects the bare drive letter as the prompt leaves it and completes it itself, so
    // "D" has become "D:\" afterwards.
    CurrentInstallation().TargetPath = "D";
    const script::Outcome outcome =
        script::Run([] { CreateInstallDirectory(CurrentInstallation()); });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(ShownRows(), (Lines{"D:\\korvo has been made..."}));
    EXPECT_EQ(CurrentInstallation().TargetPath, "D:\\");
    EXPECT_EQ(CurrentInstallation().InstallDirName, "korvo");
    // The step also moves the process to the root of the target drive, not into the new directory.
    EXPECT_EQ(HostCurrentDirectory(), folder + "/d");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/d/korvo"));
    // Four seconds, a look for a stop after each tenth.
    EXPECT_EQ(script::Pauses(), std::vector<std::uint16_t>(40, 100));
}

TEST_F(InstallerTest, ABreakInThePauseAfterTheDirectoryIsMadeTakesItAwayAgain) {
    CurrentInstallation() = Installation{};
    CurrentInstallation().TargetPath = "C";
    // The break is already pending when the step begins. It is noticed at the first look, after a
    // single tenth of a second, so one pause of 100 is recorded instead of forty.
    script::PressBreakNow();
    const script::Outcome outcome =
        script::Run([] { CreateInstallDirectory(CurrentInstallation()); });
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 255);
    EXPECT_EQ(ShownRows(), (Lines{"C:\\korvo has been made...", "^C"}));
    EXPECT_EQ(script::Pauses(), (std::vector<std::uint16_t>{100}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/c/korvo"));
}

TEST_F(InstallerTest, CopyInstallFilesShowsTheNamesAndTheCount) {
    Installation& installation = CurrentInstallation();
    // The copy step needs what the earlier steps leave behind: the source path, both directories
    // open, the target path and the directory name. They are filled in by hand here so that the
    // step can run alone.
    installation = Installation{};
    installation.SourceDirectory = "A:\\";
    // This has to come before the change to drive C, because it opens whatever directory is
    // current. The target below is then opened by its name relative to C.
    ASSERT_EQ(platform::OpenCurrentDirectory(installation.Source), 0);
    installation.TargetPath = "C:\\";
    installation.InstallDirName = "korvo";
    Folder("c/korvo");
    ASSERT_EQ(chdir((folder + "/c").c_str()), 0);
    ASSERT_EQ(platform::OpenDirectory("korvo", installation.Target), 0);
    const script::Outcome outcome = script::Run([] { CopyInstallFiles(CurrentInstallation()); });
    EXPECT_TRUE(outcome.Ended);
    Lines names = {"funcshow", "install", "korvo.doc"};
    Lines expected = {"Ready to install files..."};
    expected.insert(expected.end(), names.begin(), names.end());
    // The count of three includes the installer's own file, which is copied like the others and
    // only then removed.
    expected.insert(expected.end(), {"        3 file(s) copied", "Removing installation file...",
                                     "Finished copying files."});
    EXPECT_EQ(ShownRows(), expected);
    // The tail joins the source path, a backslash and "*.*". The root already ends in a backslash,
    // so two of them appear; a subdirectory such as A:\SETUP gives just one.
    EXPECT_EQ(installation.CommandTails,
              (Lines{"/C copy A:\\\\*.* C:\\korvo", "/C del C:\\korvo\\install.exe"}));
    // The command line holds the last command only, which is the removal, without the "/C " in
    // front that its tail has.
    EXPECT_EQ(installation.CommandLine, "del C:\\korvo\\install.exe");
    EXPECT_EQ(script::Pauses(), (std::vector<std::uint16_t>{4000}));
}

// ---- Whole runs -----------------------------------------------------------

class WholeRunTest : public InstallerTest {
  protected:
    // Checks the new directory against the source: every file but the
    // installer's own, byte for byte and mode for mode.
    void ExpectInstalledFrom(const std::string& from, const std::string& korvo) {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            // This test follows links, so the installer, which is a link to the running program,
            // passes it and is dealt with by name below.
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            const std::string copy = korvo + "/" + name;
            if (name == "install") {
                EXPECT_FALSE(std::filesystem::exists(copy)) << name;
                continue;
            }
            ++count;
            EXPECT_EQ(ReadFile(copy), ReadFile(entry.path().string())) << name;
            EXPECT_EQ(std::filesystem::status(copy).permissions(), entry.status().permissions())
                << name;
        }
        // The loop goes from the source to the copies and would not notice an extra file in the
        // new directory. Comparing the number of entries closes that gap.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(korvo), {}),
                  static_cast<long>(count));
    }
};

TEST_F(WholeRunTest, FromTheRootOfA) {
    script::TypeLine("");
    script::TypeLine("C");
    const script::Outcome outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.StandardOutput, "");
    EXPECT_EQ(ShownRows(), Lines{});  // cleared at the end
    EXPECT_EQ(script::CursorRow(), 1);
    EXPECT_FALSE(script::CursorVisible());
    const Installation& installation = CurrentInstallation();
    EXPECT_EQ(installation.SourceDirectory, "A:\\");
    EXPECT_EQ(installation.TargetPath, "C:\\");
    EXPECT_EQ(installation.CommandTails,
              (Lines{"/C copy A:\\\\*.* C:\\korvo", "/C del C:\\korvo\\install.exe"}));
    // Three files were copied although only two remain, since the installer's file is recorded
    // before it is deleted.
    EXPECT_EQ(installation.FilesCopied.size(), 3u);
    EXPECT_EQ(HostCurrentDirectory(), source);
    ExpectInstalledFrom(source, folder + "/c/korvo");
    // Beside the banner's 3 ms steps: source 2 s, drive 2 s, made 4 s (in
    // tenths), finished 4 s.
    std::vector<std::uint16_t> pauses;
    // The banner's steps are filtered out so that the rest can be compared in order without fixing
    // how many steps the banner takes.
    for (const std::uint16_t pause : script::Pauses()) {
        if (pause != 3) pauses.push_back(pause);
    }
    std::vector<std::uint16_t> expected = {2000, 2000};
    expected.insert(expected.end(), 40, 100);
    expected.push_back(4000);
    EXPECT_EQ(pauses, expected);
}

TEST_F(WholeRunTest, FromASubdirectoryWithALowerCaseLetter) {
    const std::string setup = Folder("a/SETUP");
    // Modes 0750 and 0640 differ from each other and from the usual defaults, so a copy that did
    // not carry the mode over would show up.
    WriteFile(setup + "/matshow", "another program", 0750);
    WriteFile(setup + "/korvo2.doc", "docs", 0640);
    PlaceInstaller(setup);
    ASSERT_EQ(chdir(setup.c_str()), 0);
    script::TypeLine("");
    script::TypeLine("d");
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(CurrentInstallation().CommandTails,
              (Lines{"/C copy A:\\SETUP\\*.* D:\\korvo", "/C del D:\\korvo\\install.exe"}));
    EXPECT_EQ(HostCurrentDirectory(), setup);
    ExpectInstalledFrom(setup, folder + "/d/korvo");
}

// Source and target share a drive here, and the source folder holds no installer. A missing
// installer file in the copy is therefore no failure: the run still ends with 0.
TEST_F(WholeRunTest, FromADirectoryOfTheTargetDrive) {
    const std::string download = Folder("c/DOWNLOAD");
    WriteFile(download + "/convshow", "program", 0755);
    ASSERT_EQ(chdir(download.c_str()), 0);
    script::TypeLine("");
    script::TypeLine("C");
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(CurrentInstallation().SourceDirectory, "C:\\DOWNLOAD");
    EXPECT_EQ(CurrentInstallation().CommandTails.front(), "/C copy C:\\DOWNLOAD\\*.* C:\\korvo");
    EXPECT_EQ(HostCurrentDirectory(), download);
    ExpectInstalledFrom(download, folder + "/c/korvo");
}

TEST_F(WholeRunTest, CopiesWithoutAnInterpreter) {
    // COMSPEC is read but nothing is started: with it unset or naming a
    // program that does not exist, the copy is the same.
    for (const char* comspec : {static_cast<const char*>(nullptr), "/nonexistent/command.com"}) {
        // The first round leaves an installed directory behind, which would make the second end in
        // the refusal.
        std::filesystem::remove_all(folder + "/c/korvo");
        if (comspec == nullptr) {
            unsetenv("COMSPEC");
        } else {
            setenv("COMSPEC", comspec, 1);
        }
        ASSERT_EQ(chdir(source.c_str()), 0);
        script::Reset();
        script::TypeLine("");
        script::TypeLine("C");
        EXPECT_EQ(script::Run(installer::Run).ExitCode, 0);
        EXPECT_EQ(CurrentInstallation().CommandInterpreter, comspec == nullptr ? "" : comspec);
        ExpectInstalledFrom(source, folder + "/c/korvo");
    }
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    unsetenv("COMSPEC");
}

// Had a shell seen any of these names, one of the touch commands could have left a file beginning
// with RAN-. Names such as "*", "-rf" and "..." would also go wrong if they were expanded or taken
// as options.
TEST_F(WholeRunTest, HostileNamesAreCopiedExactlyAndNothingRuns) {
    const std::string hostile = "dist $(touch RAN-1) `touch RAN-2`; touch RAN-3 \"q\" 'q' * \\ end";
    const std::string from = Folder("a/" + hostile);
    const std::vector<std::string> names = {
        "a b",           "\"quoted\"", "'single'", "x; touch RAN-4", "$(touch RAN-5)",
        "`touch RAN-6`", "*",          "*.*",      "new\nline",      "back\\slash",
        "-rf",           "..."};
    for (const std::string& name : names) WriteFile(from + "/" + name, "contents of " + name, 0751);
    ASSERT_EQ(chdir(from.c_str()), 0);
    script::TypeLine("");
    script::TypeLine("C");
    const script::Outcome outcome = script::Run(installer::Run);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(CurrentInstallation().CommandTails.front(),
              "/C copy A:\\dist $(touch RAN-1) `touch RAN-2`; touch RAN-3 \"q\" 'q' * \\ end\\*.* "
              "C:\\korvo");
    ExpectInstalledFrom(from, folder + "/c/korvo");
    // This folder has no installer in it, so the number of copied files equals the number of names
    // exactly.
    EXPECT_EQ(CurrentInstallation().FilesCopied.size(), names.size());
    EXPECT_EQ(HostCurrentDirectory(), from);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Searching backwards from position 0 matches only at the very start of a name. Source
        // files such as "x; touch RAN-4" contain the text further in and do not count.
        EXPECT_EQ(entry.path().filename().string().rfind("RAN-", 0), std::string::npos)
            << entry.path();
    }
}

TEST_F(WholeRunTest, AFileThatCannotBeCopiedIsReported) {
    // Two different kinds of failure are set up: a link whose target does not exist, and a pipe,
    // which exists but is no regular file. Opening a pipe for reading can block until there is a
    // writer, so the copy must not simply try it.
    std::filesystem::create_symlink(folder + "/nowhere", source + "/broken");
    ASSERT_EQ(mkfifo((source + "/pipe").c_str(), 0644), 0);
    script::TypeLine("");
    script::TypeLine("C");
    // Waits for ENTER with the report on the screen.
    script::Outcome outcome = script::Run(installer::Run);
    EXPECT_FALSE(outcome.Ended);
    // The names come in byte order; the installer's own name sorts among them.
    Lines listed = {"broken", "funcshow", "install", "korvo.doc", "pipe"};
    Lines expected = {"Ready to install files..."};
    for (const std::string& name : listed) {
        if (name == "broken") {
            expected.push_back("broken  not copied: No such file or directory");
        } else if (name == "pipe") {
            expected.push_back("pipe  not copied: not a regular file");
        } else {
            expected.push_back(name);
        }
    }
    // The failures again at the end, where they stay in view.
    expected.insert(expected.end(),
                    {"        3 file(s) copied", "Removing installation file...",
                     "Installation incomplete: some files were not copied or removed.",
                     "Cannot copy broken: No such file or directory",
                     "Cannot copy pipe: not a regular file", "Press <ENTER> to continue"});
    EXPECT_EQ(ShownRows(), expected);
    // The last line is finished with a line end, so the cursor waits on the row below it.
    EXPECT_EQ(script::CursorRow(), static_cast<int>(expected.size()) + 1);

    // The second run repeats the first with one more ENTER to answer the final prompt. Without
    // removing the directory it would be refused instead.
    std::filesystem::remove_all(folder + "/c/korvo");
    ASSERT_EQ(chdir(source.c_str()), 0);
    script::Reset();
    script::TypeLine("");
    script::TypeLine("C");
    script::TypeLine("");
    outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, IncompleteExitCode);
    EXPECT_EQ(ShownRows().back(), "Press <ENTER> to continue");  // not cleared
    EXPECT_EQ(HostCurrentDirectory(), source);
    EXPECT_TRUE(CurrentInstallation().Incomplete);
    // Failures elsewhere do not keep the installer's own file from being removed, and the files
    // that could be copied stay.
    EXPECT_FALSE(std::filesystem::exists(folder + "/c/korvo/install"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/c/korvo/funcshow"));
}

TEST_F(WholeRunTest, TheLastScreenListsAsManyFailuresAsFit) {
    // Thirty links to nothing, with names of many lengths, some taking
    // several rows; they come after the files that copy.
    for (int index = 0; index < 30; ++index) {
        // Adding 10 keeps the number at two digits, so byte order equals creation order. The
        // padding runs from 0 to 126: index 14 gives 126, and index 15 gives 135 % 130 = 5. The
        // longest message has 169 characters and takes three rows.
        const std::string name = "zz" + std::to_string(index + 10) +
                                 std::string(static_cast<std::size_t>(index * 9 % 130), 'n');
        std::filesystem::create_symlink(folder + "/nowhere", source + "/" + name);
    }
    script::TypeLine("");
    script::TypeLine("C");
    script::Outcome outcome = script::Run(installer::Run);
    ASSERT_FALSE(outcome.Ended);
    const Installation& installation = CurrentInstallation();
    ASSERT_EQ(installation.Failures.size(), 30u);
    // Below the copy's last rows, one of which ENTER's line end scrolls away.
    const std::string heading = "Installation incomplete: some files were not copied or removed.";
    int headingRow = 1;
    while (headingRow < 25 && script::RowText(headingRow) != heading) ++headingRow;
    // The ENTER at the prompt scrolls the screen up by one row. The heading must therefore stand
    // no higher than row 2 to remain visible afterwards.
    EXPECT_GE(headingRow, 2);
    EXPECT_EQ(script::RowText(headingRow - 1), "Removing installation file...");
    EXPECT_EQ(script::RowText(24), "Press <ENTER> to continue");
    EXPECT_EQ(script::CursorRow(), 25);
    const std::string more = script::RowText(23);
    ASSERT_EQ(more.rfind("and ", 0), 0u) << more;
    // The number follows "and ", which is four characters long; the conversion stops at the blank
    // after it. What is not left over must have been shown.
    const std::size_t left = std::stoul(more.substr(4));
    const std::size_t shown = installation.Failures.size() - left;
    // The rows from the heading to "and N more" hold the first failures,
    // each from the start of a row, and the next one would not have fitted.
    std::string rows;
    for (int row = headingRow + 1; row <= 22; ++row) rows += script::Row(row);
    std::string expected;
    for (std::size_t index = 0; index < shown; ++index) {
        std::string text = installation.Failures[index];
        // Pads a message to full rows of 80: 43 characters become 80, and 169 become 240. A
        // message of exactly 80 gets a second row, because 80 / 80 + 1 is 2.
        text.resize((text.size() / 80 + 1) * 80, ' ');
        expected += text;
    }
    EXPECT_EQ(rows, expected);
    // With the heading on row 2 and the prompt on row 24, 21 rows lie between them. The rows
    // shown, those of the next failure and the "and N more" row must exceed that, or the list was
    // cut too early.
    EXPECT_GT(expected.size() / 80 + installation.Failures[shown].size() / 80 + 1 + 1, 21u);
    EXPECT_EQ(installation.Failures.front().rfind("Cannot copy zz10: ", 0), 0u);
    // After ENTER the heading is still on the screen.
    std::filesystem::remove_all(folder + "/c/korvo");
    ASSERT_EQ(chdir(source.c_str()), 0);
    script::Reset();
    script::TypeLine("");
    script::TypeLine("C");
    script::TypeLine("");
    outcome = script::Run(installer::Run);
    ASSERT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.ExitCode, IncompleteExitCode);
    // The final ENTER moves the screen up, so the heading is one row higher than in the first run
    // and the prompt is on row 23 instead of 24.
    EXPECT_EQ(script::RowText(headingRow - 1), heading);
    EXPECT_EQ(script::RowText(23), "Press <ENTER> to continue");
}

// ---- Stops ----------------------------------------------------------------

TEST_F(InstallerTest, ASourceThatHasGoneStopsWith003BeforeAnythingIsClaimed) {
    // The source folder removed before each step that relies on it.
    struct Case {
        // Names the step before which the source folder disappears. It decides below how many
        // steps run while the folder is still there.
        const char* Point;
        bool KorvoThere;  // then the step is the refusal's return
    };
    for (const Case each : {Case{"source screen", false}, Case{"directory", false},
                            Case{"copy", false}, Case{"refusal", true}}) {
        const std::string point = each.Point;
        std::filesystem::remove_all(folder + "/c/korvo");
        if (each.KorvoThere) Folder("c/korvo");
        const std::string from = Folder("a/SETUP");
        WriteFile(from + "/korvo.doc", "docs");
        ASSERT_EQ(chdir(from.c_str()), 0);
        // Both directories are closed before the state is overwritten, since the fresh
        // Installation no longer knows their descriptors.
        platform::CloseDirectory(CurrentInstallation().Source);
        platform::CloseDirectory(CurrentInstallation().Target);
        CurrentInstallation() = Installation{};
        CurrentInstallation().TargetPath = "C";
        script::Reset();
        // One key is queued for the refusal, which waits for a key before it tries to return to
        // the source.
        script::Type("k");
        if (point != "source screen") {
            script::Run([] { ShowSourceDirectory(CurrentInstallation()); });
            if (point == "copy") script::Run([] { CreateInstallDirectory(CurrentInstallation()); });
        }
        std::filesystem::remove_all(from);
        // Continues from wherever the preparation stopped: a negative descriptor marks a step that
        // has not run yet. In the "copy" case both directories are open, so only the copy itself
        // runs.
        const script::Outcome outcome = script::Run([] {
            Installation& installation = CurrentInstallation();
            if (installation.Source.Descriptor < 0) ShowSourceDirectory(installation);
            if (installation.Target.Descriptor < 0) CreateInstallDirectory(installation);
            CopyInstallFiles(installation);
        });
        ASSERT_TRUE(outcome.Ended) << point;
        EXPECT_EQ(outcome.ExitCode, 3) << point;
        EXPECT_EQ(outcome.StandardOutput.rfind("Runtime error 003 at ", 0), 0u) << point;
        for (const std::string& row : script::Rows()) {
            EXPECT_EQ(row.find("Your disk is in drive"), std::string::npos) << point;
            EXPECT_EQ(row.find("has been made"), std::string::npos) << point;
            EXPECT_EQ(row.find("Ready to install files"), std::string::npos) << point;
        }
        // Nothing made, or the empty directory made taken away again; an
        // existing korvo stays.
        EXPECT_EQ(std::filesystem::exists(folder + "/c/korvo"), each.KorvoThere) << point;
    }
}

TEST_F(InstallerTest, AFailedReturnStopsTheProgram) {
    struct Case {
        const char* Source;
        int Code;
        const char* Message;
    };
    // The two failures have different codes: a directory that is absent on a mapped drive stops
    // with 3, and a drive letter with no mapping stops with 15.
    for (const Case& each : {Case{"A:\\GONE", 3, "Runtime error 003 at "},
                             Case{"Q:\\", 15, "Runtime error 015 at "}}) {
        CurrentInstallation() = Installation{};
        CurrentInstallation().SourceDirectory = each.Source;
        script::Reset();
        const script::Outcome outcome =
            script::Run([] { ReturnToSourceDirectory(CurrentInstallation()); });
        ASSERT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.ExitCode, each.Code);
        EXPECT_EQ(outcome.StandardOutput.rfind(each.Message, 0), 0u) << outcome.StandardOutput;
    }
}

TEST_F(InstallerTest, ATargetDriveGoneBeforeTheDirectoryIsMadeStops) {
    CurrentInstallation() = Installation{};
    CurrentInstallation().TargetPath = "D";
    // The letter D stays mapped while its folder is gone. The stop is 15, the code for a bad
    // drive, and not the 3 of a missing directory.
    std::filesystem::remove_all(folder + "/d");
    const script::Outcome outcome =
        script::Run([] { CreateInstallDirectory(CurrentInstallation()); });
    EXPECT_EQ(outcome.ExitCode, 15);
    EXPECT_EQ(outcome.StandardOutput.rfind("Runtime error 015 at ", 0), 0u);
}

}  // namespace
}  // namespace calculex::installer

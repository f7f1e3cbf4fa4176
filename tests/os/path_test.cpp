/*
 * Tests the os path helpers against the real filesystem. They cover splitting a path into folder
 * and name, joining them with one separator, turning backslashes into slashes, and resolving
 * Windows-style paths case-insensitively. They also cover finding, opening and deleting files,
 * reading text lines with any line ending, and the executable's path and command-line parameters.
 * Each parameterized suite pairs a case struct with LabelOf, which feeds lmrtest::CaseName for the
 * instance name, and with PrintTo for gtest's failure output. The command-line tests change
 * process-wide state, so they call ResetCommandLine to return to the real arguments.
 */
#include "os/Path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "support/CaseName.h"

using lmrtest::TempDir;

namespace {

// One split row: the input path, and the folder and name that ExtractFilePath and ExtractFileName
// must return; the folder keeps its trailing separator or drive colon.
struct SplitCase {
    const char* path;
    const char* folder;
    const char* name;
};

std::string LabelOf(const SplitCase& c) {
    return std::string(c.path);
}

// Without this overload gtest would print a failing parameter as raw struct bytes; this prints its
// path.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << LabelOf(c);
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, FolderAndNameSplitAtEitherSeparatorOrDrive) {
    const SplitCase& c = GetParam();
    // Either separator counts, and so does a drive colon: "/usr\\lib/mod" splits after the last
    // slash into "/usr\\lib/" and "mod", and "c:ipconfig.txt" splits after the colon into "c:" and
    // "ipconfig.txt".
    EXPECT_EQ(os::ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(os::ExtractFileName(c.path), c.name);
}

// Rows cover a drive path, a POSIX path, mixed separators, a trailing separator (empty name), a
// drive with no separator, a bare name (empty folder) and an empty path (both parts empty).
INSTANTIATE_TEST_SUITE_P(Paths, SplitTest,
                         ::testing::Values(SplitCase{"C:\\Program Files\\mod.exe",
                                                     "C:\\Program Files\\", "mod.exe"},
                                           SplitCase{"/usr/lib/mod", "/usr/lib/", "mod"},
                                           SplitCase{"/usr\\lib/mod", "/usr\\lib/", "mod"},
                                           SplitCase{"a\\b/", "a\\b/", ""},
                                           SplitCase{"c:ipconfig.txt", "c:", "ipconfig.txt"},
                                           SplitCase{"name", "", "name"}, SplitCase{"", "", ""}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        return lmrtest::CaseName(info.index, LabelOf(info.param));
    });

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};

// Folder and name are joined with an underscore, so "C:\\conf" and "a.cfg" give "C:\\conf_a.cfg"
// before CaseName makes a name of it.
std::string LabelOf(const JoinCase& c) {
    return std::string(c.folder) + "_" + c.name;
}

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << LabelOf(c);
}

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, ExactlyOneSeparatorBetweenFolderAndName) {
    const JoinCase& c = GetParam();
    // By these rows, the added separator follows the folder's style: "C:\\conf" gets a backslash,
    // while "/etc/conf" and "conf" get a slash. A folder already ending in a separator gets none,
    // and an empty folder leaves the name unchanged.
    EXPECT_EQ(os::JoinPath(c.folder, c.name), c.joined);
}

INSTANTIATE_TEST_SUITE_P(Paths, JoinTest,
                         ::testing::Values(JoinCase{"", "a.cfg", "a.cfg"},
                                           JoinCase{"C:\\conf\\", "a.cfg", "C:\\conf\\a.cfg"},
                                           JoinCase{"C:\\conf", "a.cfg", "C:\\conf\\a.cfg"},
                                           JoinCase{"/etc/conf/", "a.cfg", "/etc/conf/a.cfg"},
                                           JoinCase{"/etc/conf", "a.cfg", "/etc/conf/a.cfg"},
                                           JoinCase{"conf", "a.cfg", "conf/a.cfg"}),
    [](const ::testing::TestParamInfo<JoinCase>& info) {
        return lmrtest::CaseName(info.index, LabelOf(info.param));
    });

TEST(PathTest, BackslashesBecomeSlashes) {
    // Only separators change: "..", letter case and the trailing separator stay.
    EXPECT_EQ(os::ToPosixSeparators("..\\Conf\\MBF\\"), "../Conf/MBF/");
}

// Builds a fresh tree for each test: errmsg/common.err, Conf/MBF and bin. The on-disk names differ
// from the requested spellings only by case, which is what the lookup must bridge.
class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
        // tree.
        ASSERT_TRUE(dir.ok());
        dir.mkdir("errmsg");
        dir.write("errmsg/common.err", "x\n");
        dir.mkdir("Conf");
        dir.mkdir("Conf/MBF");
        dir.mkdir("bin");
    }
    TempDir dir;
};

TEST_F(ResolveTest, MixedCaseFolderFindsTheLowerCaseOne) {
    // Each spelling differs from disk only in case or separator. All three must come back as the
    // real lower-case path, so "ERRMSG/Common.ERR" becomes dir/errmsg/common.err.
    for (const char* rel : {"errMSg\\common.err", "errmsg\\common.err", "ERRMSG/Common.ERR"}) {
        std::string win = dir.path() + "\\" + rel;
        EXPECT_EQ(os::ResolvePath(win), dir.file("errmsg/common.err")) << rel;
        EXPECT_TRUE(os::FileExists(win)) << rel;
    }
}

TEST_F(ResolveTest, RelativePathsResolveAgainstTheCurrentFolder) {
    // Switches the current folder to the temp folder so the relative inputs below are looked up
    // there.
    lmrtest::ScopedCwd cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    // The answer stays relative: no absolute prefix is added.
    EXPECT_EQ(os::ResolvePath("errMSg\\common.err"), "errmsg/common.err");
    EXPECT_TRUE(os::FileExists("errMSg\\common.err"));
    EXPECT_TRUE(os::DirectoryExists("ERRMSG\\"));
}

TEST_F(ResolveTest, DotDotAndTrailingSeparatorAreKept) {
    std::string p = dir.path() + "/bin\\..\\conf\\mbf\\";
    // The ".." is kept literally rather than collapsed. "conf\\mbf" after it is still matched to
    // the on-disk "Conf/MBF", and the trailing backslash becomes a trailing slash.
    EXPECT_EQ(os::ResolvePath(p), dir.file("bin/../Conf/MBF/"));
    EXPECT_TRUE(os::DirectoryExists(p));
}

TEST_F(ResolveTest, MissingComponentsAreKeptAsGiven) {
    // Existing components take their on-disk case. The first missing component and everything
    // after it stay as written, so "New.Log" is unchanged, and under the missing "Nope" even
    // "ERRMSG" is not corrected.
    EXPECT_EQ(os::ResolvePath(dir.path() + "\\ERRMSG\\New.Log"), dir.file("errmsg/New.Log"));
    EXPECT_EQ(os::ResolvePath(dir.path() + "\\Nope\\ERRMSG"), dir.file("Nope/ERRMSG"));
    EXPECT_FALSE(os::FileExists(dir.path() + "\\errmsg\\missing.err"));
}

TEST_F(ResolveTest, DriveLetterIsDropped) {
    // "C:" prepended to an absolute path resolves exactly as the path alone would.
    EXPECT_EQ(os::ResolvePath("C:" + dir.path() + "\\errmsg"), dir.file("errmsg"));
}

TEST_F(ResolveTest, ExactNameWinsOverACaseVariant) {
    // Two folders now differ only by case; a name that matches one exactly must resolve to that
    // one, not to its variant.
    dir.mkdir("ErrMsg");
    EXPECT_EQ(os::ResolvePath(dir.path() + "/ErrMsg"), dir.file("ErrMsg"));
    EXPECT_EQ(os::ResolvePath(dir.path() + "/errmsg"), dir.file("errmsg"));
}

TEST_F(ResolveTest, FileExistsIsFalseForFoldersAndDirectoryExistsForFiles) {
    // Existence checks are typed: a folder is no file, a file is no folder, and an empty path is
    // no file.
    EXPECT_FALSE(os::FileExists(dir.file("errmsg")));
    EXPECT_FALSE(os::DirectoryExists(dir.file("errmsg/common.err")));
    EXPECT_FALSE(os::FileExists(""));
}

TEST_F(ResolveTest, FindFirstFileMatchesWildcardsWithoutCase) {
    // A mixed-case name with two dots exercises the wildcards across dots.
    dir.write("bin/FW_1.2.TFP", "img");
    // Only the on-disk name comes back, without its folder. "?" matches the single "1", and "*"
    // spans the rest including dots.
    EXPECT_EQ(os::FindFirstFile(dir.path() + "\\BIN\\fw_1.2.tfp").value_or(""), "FW_1.2.TFP");
    EXPECT_EQ(os::FindFirstFile(dir.path() + "\\bin\\*.tfp").value_or(""), "FW_1.2.TFP");
    EXPECT_EQ(os::FindFirstFile(dir.path() + "/bin/FW_?.2.*").value_or(""), "FW_1.2.TFP");
    // No matching file, a missing folder, and a pattern with an empty name part all give no value.
    EXPECT_FALSE(os::FindFirstFile(dir.path() + "/bin/*.dcf").has_value());
    EXPECT_FALSE(os::FindFirstFile(dir.path() + "/none/*").has_value());
    EXPECT_FALSE(os::FindFirstFile(dir.path() + "/bin/").has_value());
}

TEST_F(ResolveTest, OpenAndDeleteGoThroughTheResolvedPath) {
    // "ERRMSG" resolves to the existing errmsg, while the new name "LogFile.RD" is kept as given,
    // so the file appears as errmsg/LogFile.RD.
    int fd = os::OpenFile(dir.path() + "\\ERRMSG\\LogFile.RD", O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "x\n", 2), 2);
    close(fd);
    EXPECT_TRUE(os::FileExists(dir.file("errmsg/LogFile.RD")));
    // Deleting through another case spelling reaches the same file and reports true.
    EXPECT_TRUE(os::DeleteFile(dir.path() + "\\errMSg\\logfile.rd"));
    EXPECT_FALSE(os::FileExists(dir.file("errmsg/LogFile.RD")));
    // A second delete of the same file, and a delete aimed at a folder, both report false.
    EXPECT_FALSE(os::DeleteFile(dir.file("errmsg/LogFile.RD")));
    EXPECT_FALSE(os::DeleteFile(dir.file("errmsg"))); // a folder stays
    // A missing folder or an empty path makes OpenFile return -1 rather than creating anything.
    EXPECT_EQ(os::OpenFile(dir.file("none/x"), O_RDONLY), -1);
    EXPECT_EQ(os::OpenFile("", O_RDONLY), -1);
}

struct LinesCase {
    const char* content;
    std::vector<std::string> lines;
};

std::string LabelOf(const LinesCase& c) {
    return std::string(c.content);
}

// Printed escaped: the text becomes part of the test's name, which stays
// printable ASCII.
void PrintTo(const LinesCase& c, std::ostream* os) {
    // Maps a nibble to its hex digit. The byte 0xE9 in the last lines case prints as "\xE9": 0xE9
    // >> 4 is 14, giving 'E', and 0xE9 & 0xF is 9, giving '9'.
    static const char digits[] = "0123456789ABCDEF";
    // Using unsigned char keeps bytes of 0x80 and above positive, so they fail the printable test
    // and index digits without a negative shift.
    for (unsigned char ch : LabelOf(c)) {
        if (ch == '\n')
            *os << "\\n";
        else if (ch == '\r')
            *os << "\\r";
        else if (ch == '\t')
            *os << "\\t";
        else if (ch == '\\')
            *os << "\\\\";
        else if (ch >= 0x20 && ch < 0x7F)
            *os << static_cast<char>(ch);
        else
            *os << "\\x" << digits[ch >> 4] << digits[ch & 0xF];
    }
}

class LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, LineEndsOfEveryKind) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("f.txt", GetParam().content);
    // Pre-filled with "old" so the comparison proves that ReadTextLines replaces the vector's
    // contents rather than appending to them.
    std::vector<std::string> lines{"old"};
    ASSERT_TRUE(os::ReadTextLines(dir.file("f.txt"), lines));
    EXPECT_EQ(lines, GetParam().lines);
}

// Rows: an empty file has no lines; a last line without an ending is kept; one final ending adds
// no empty line; CRLF, a lone CR and LF all end lines; "a\n\nb\n\n" keeps both blank lines as "";
// a tab and a non-ASCII byte pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, LinesTest,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"a", {"a"}}, LinesCase{"a\n", {"a"}},
                      LinesCase{"a\r\nb\r\n", {"a", "b"}}, LinesCase{"a\rb\nc", {"a", "b", "c"}},
                      LinesCase{"a\n\nb\n\n", {"a", "", "b", ""}},
                      LinesCase{"\t10:00\t[x] m \xe9\n", {"\t10:00\t[x] m \xe9"}}),
    [](const ::testing::TestParamInfo<LinesCase>& info) {
        return lmrtest::CaseName(info.index, LabelOf(info.param));
    });

TEST(ReadLinesTest, MissingFileIsFalseAndEmpty) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::vector<std::string> lines{"old"};
    // A missing file returns false and still leaves the vector empty, not holding "old".
    EXPECT_FALSE(os::ReadTextLines(dir.file("none.txt"), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(os::ReadTextLines(dir.path(), lines)); // a folder
}

TEST(ExeTest, ExecutableAndFolder) {
    std::string exe = os::ExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    EXPECT_TRUE(os::FileExists(exe));
    // ExeDir ends in a slash, so it plus the executable's file name rebuilds ExePath exactly.
    EXPECT_EQ(os::ExeDir() + os::ExtractFileName(exe), exe);
    EXPECT_EQ(os::ExeDir().back(), '/');
    EXPECT_EQ(os::ParamStr(0), exe);
}

TEST(ExeTest, CurrentFolder) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    lmrtest::ScopedCwd cwd(dir.path());
    ASSERT_TRUE(cwd.ok());
    char real[4096];
    // realpath gives the canonical form of the temp folder, which is what CurrentDir is expected
    // to return even when the temp path goes through a symlink.
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(os::CurrentDir(), real);
}

TEST(CommandLineTest, ProcessArgumentsByDefault) {
    // Drops any argument list an earlier test set, so the process's own arguments apply.
    os::ResetCommandLine();
    // The arguments this test program was started with, whatever they are.
    int n = os::ParamCount();
    EXPECT_GE(n, 0);
    // One past the last parameter yields an empty string, not a failure.
    EXPECT_EQ(os::ParamStr(n + 1), "");
}

TEST(CommandLineTest, SetCommandLineReplacesTheArguments) {
    char a0[] = "prog", a1[] = "/I10.0.0.5", a2[] = "/Rpublic", a3[] = "";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    // argc of 4 counts the program name, so ParamCount is 3; the empty a3 still counts as a
    // parameter.
    os::SetCommandLine(4, argv);
    EXPECT_EQ(os::ParamCount(), 3);
    // Index 0 is always the executable path, not the given "prog".
    EXPECT_EQ(os::ParamStr(0), os::ExePath());
    EXPECT_EQ(os::ParamStr(1), "/I10.0.0.5");
    EXPECT_EQ(os::ParamStr(2), "/Rpublic");
    EXPECT_EQ(os::ParamStr(3), "");
    // Indexes past the end, and negative ones, give an empty string.
    EXPECT_EQ(os::ParamStr(4), "");
    EXPECT_EQ(os::ParamStr(-1), "");
    os::SetCommandLine(std::vector<std::string>{});
    EXPECT_EQ(os::ParamCount(), 0);
    // Restores the real arguments for any test that runs later in this process.
    os::ResetCommandLine();
}

} // namespace

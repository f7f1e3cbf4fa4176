// The set-up scripts, run by bash against fake package tools in a folder of
// their own: neither the service policy file nor a service the install
// enabled outlives the install, apt-get asks nothing also through sudo, and
// the demo fails when the module has already ended or does not end cleanly when
// stopped.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using lmrtest::TempDir;

std::optional<std::string> Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteTool(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

struct BashRun {
    bool finished = false;
    bool crashed = false; // ended by a signal
    int exitCode = -1;
    std::string output;
};

// Runs the bash script with the fake tools first on PATH; a run that
// overruns is killed (the process is our own child).
BashRun RunBash(const TempDir& dir, const std::string& script,
            const std::vector<std::pair<QString, QString>>& env = {}) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("PATH", QString::fromStdString(dir.file("bin")) + ":" + e.value("PATH"));
    e.insert("LMR_SCRIPTS", QStringLiteral(LMR_SOURCE_DIR "/scripts"));
    for (const auto& [k, v] : env)
        e.insert(k, v);
    QProcess p;
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {"-c", QString::fromStdString(script)});
    BashRun r;
    if (!p.waitForStarted(5000)) return r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        r.output = p.readAll().toStdString();
        return r;
    }
    r.finished = true;
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.output = p.readAll().toStdString();
    return r;
}

// --- deps.sh -----------------------------------------------------------------

struct DepsRow {
    const char* name;
    const char* apt;   // what the fake apt-get does: ok, fail-update, fail-install, term
    bool preexisting;  // a policy file was there before
    bool succeeds;
    bool installRan;   // the install began, and enabled two services
};

void PrintTo(const DepsRow& row, std::ostream* os) {
    *os << row.name;
}

class DepsTest : public ::testing::TestWithParam<DepsRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        dir.mkdir("bin");
        WriteTool(dir, "dpkg-query", "exit 1\n"); // nothing is installed
        WriteTool(dir, "sudo", "exec \"$@\"\n");
        // The service tools note what they are asked to do.
        WriteTool(dir, "systemctl", "echo \"systemctl $*\" >> \"$SVC_LOG\"\n");
        WriteTool(dir, "update-rc.d", "echo \"update-rc.d $*\" >> \"$SVC_LOG\"\n");
        // A system with one systemd unit and one SysV service enabled.
        for (const char* sub : {"root/etc/systemd/system/multi-user.target.wants",
                                "root/etc/rc2.d", "root/etc/rc3.d"})
            std::filesystem::create_directories(dir.file(sub));
        dir.write("root/etc/systemd/system/multi-user.target.wants/kept.service", "");
        dir.write("root/etc/rc2.d/S01oldsvc", "");
        // Records whether the policy file was in place while packages went in;
        // the install enables a unit and a SysV service, as snmpd and
        // tftpd-hpa do, before it ends however it ends.
        WriteTool(dir, "apt-get",
                  "cat \"$LMR_POLICY_RC\" >> \"$APT_LOG\" 2>/dev/null || echo none >> \"$APT_LOG\"\n"
                  "if [ \"$1\" = install ]; then\n"
                  "  w=\"$LMR_SYSTEM_ROOT/etc/systemd/system/multi-user.target.wants\"\n"
                  "  : > \"$w/snmpd.service\"; : > \"$w/kept.service\"\n"
                  "  : > \"$LMR_SYSTEM_ROOT/etc/rc2.d/S01tftpd-hpa\"\n"
                  "  : > \"$LMR_SYSTEM_ROOT/etc/rc3.d/S01tftpd-hpa\"\n"
                  "fi\n"
                  "case \"$FAKE_APT:$1\" in\n"
                  "  fail-update:update) exit 100 ;;\n"
                  "  fail-install:install) exit 100 ;;\n"
                  "  term:install) kill -TERM $PPID; exit 0 ;;\n"
                  "esac\n"
                  "exit 0\n");
        policy = dir.file("policy-rc.d");
        log = dir.file("apt.log");
        services = dir.file("services.log");
    }
    TempDir dir{"deps"};
    std::string policy, log, services;
};

TEST_P(DepsTest, LeavesNoPolicyFileAndNoNewServiceBehind) {
    const DepsRow& row = GetParam();
    if (row.preexisting) dir.write("policy-rc.d", "site policy\n");
    const std::string script = "set -euo pipefail\n"
                               "trap 'echo earlier-trap' EXIT\n"
                               ". \"$LMR_SCRIPTS/deps.sh\"\n"
                               "LMR_PACKAGES='pkg-a pkg-b'\n"
                               "lmr_install_deps\n"
                               "echo installed\n";
    BashRun r = RunBash(dir, script,
                    {{"LMR_POLICY_RC", QString::fromStdString(policy)},
                     {"APT_LOG", QString::fromStdString(log)},
                     {"LMR_SYSTEM_ROOT", QString::fromStdString(dir.file("root"))},
                     {"SVC_LOG", QString::fromStdString(services)},
                     {"FAKE_APT", row.apt}});
    ASSERT_TRUE(r.finished) << r.output;
    const bool ok = !r.crashed && r.exitCode == 0;
    EXPECT_EQ(ok, row.succeeds) << r.output;
    EXPECT_EQ(r.output.find("installed") != std::string::npos, row.succeeds) << r.output;
    if (row.succeeds) { // the caller's own trap is back
        EXPECT_NE(r.output.find("earlier-trap"), std::string::npos) << r.output;
    }
    if (row.preexisting) {
        EXPECT_EQ(Slurp(policy), "site policy\n") << "a policy file that was there is left alone";
        EXPECT_EQ(Slurp(log).value_or("").find("exit 101"), std::string::npos);
    } else {
        EXPECT_FALSE(std::filesystem::exists(policy)) << "policy file left behind";
        // It kept services from starting while apt-get ran.
        EXPECT_EQ(Slurp(log).value_or("").rfind("#!/bin/sh\nexit 101\n", 0), 0u)
            << Slurp(log).value_or("");
    }
    // What the install enabled is disabled for the next boot, both ways;
    // what was enabled before is left alone.
    EXPECT_EQ(Slurp(services).value_or(""),
              row.installRan ? "systemctl disable --quiet snmpd\n"
                               "update-rc.d snmpd disable\n"
                               "systemctl disable --quiet tftpd-hpa\n"
                               "update-rc.d tftpd-hpa disable\n"
                             : "")
        << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Installs, DepsTest,
    ::testing::Values(DepsRow{"Success", "ok", false, true, true},
                      DepsRow{"FailedUpdate", "fail-update", false, false, false},
                      DepsRow{"FailedInstall", "fail-install", false, false, true},
                      DepsRow{"Terminated", "term", false, false, true},
                      DepsRow{"PreexistingOnSuccess", "ok", true, true, true},
                      DepsRow{"PreexistingOnFailure", "fail-install", true, false, true},
                      DepsRow{"PreexistingOnTermination", "term", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DepsNothingMissingTest, NoPackageToolRuns) {
    TempDir dir{"deps"};
    dir.mkdir("bin");
    WriteTool(dir, "dpkg-query", "echo 'install ok installed'\n");
    WriteTool(dir, "apt-get", "echo apt-get ran\nexit 1\n");
    WriteTool(dir, "sudo", "echo sudo ran\nexit 1\n");
    BashRun r = RunBash(dir, "set -euo pipefail\n. \"$LMR_SCRIPTS/deps.sh\"\nlmr_install_deps\necho done\n",
                    {{"LMR_POLICY_RC", QString::fromStdString(dir.file("policy-rc.d"))}});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "done\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("policy-rc.d")));
}

// For a normal user the install runs through sudo, which resets the
// environment: apt-get must still run without questions.
TEST(DepsSudoTest, AptGetRunsNoninteractiveThroughSudo) {
    TempDir dir{"deps"};
    dir.mkdir("bin");
    dir.mkdir("root");
    const std::string log = dir.file("apt.log");
    WriteTool(dir, "dpkg-query", "exit 1\n");
    WriteTool(dir, "id", "echo 1000\n");
    WriteTool(dir, "sudo", "unset DEBIAN_FRONTEND\nexec \"$@\"\n");
    WriteTool(dir, "apt-get", "echo \"$1 ${DEBIAN_FRONTEND:-unset}\" >> \"$APT_LOG\"\n");
    BashRun r = RunBash(dir, "set -euo pipefail\n. \"$LMR_SCRIPTS/deps.sh\"\nlmr_install_deps\n",
                        {{"LMR_POLICY_RC", QString::fromStdString(dir.file("policy-rc.d"))},
                         {"LMR_SYSTEM_ROOT", QString::fromStdString(dir.file("root"))},
                         {"APT_LOG", QString::fromStdString(log)}});
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Slurp(log).value_or(""), "update noninteractive\ninstall noninteractive\n")
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("policy-rc.d")));
}

// --- demo.sh -----------------------------------------------------------------

struct DemoRow {
    const char* name;
    const char* module; // the command standing in for the module
    int exitCode;
    bool screenshot;
};

void PrintTo(const DemoRow& row, std::ostream* os) {
    *os << row.name;
}

class DemoTest : public ::testing::TestWithParam<DemoRow> {};

TEST_P(DemoTest, ScreenshotOnlyOfARunningModule) {
    const DemoRow& row = GetParam();
    TempDir dir{"demo"};
    dir.mkdir("bin");
    const std::string shot = dir.file("shot.png");
    // The function's own background processes are stopped by their pids.
    const std::string script = std::string(". \"$LMR_SCRIPTS/demo.sh\"\n"
                                           "lmr_screenshot_of_running \"$SHOT\" ") +
                               row.module +
                               "\n"
                               "st=$?\n"
                               "for p in \"${pids[@]}\"; do kill \"$p\" 2>/dev/null; done\n"
                               "exit $st\n";
    BashRun r = RunBash(dir, script,
                    {{"SHOT", QString::fromStdString(shot)},
                     {"LMR_DEMO_SECONDS", "0.3"},
                     {"LMR_SCREENSHOT_COMMAND", "touch"}});
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
    EXPECT_EQ(std::filesystem::exists(shot), row.screenshot) << r.output;
}

// After the screenshot the module is stopped as the platform does it, with
// SIGTERM, and must end cleanly.
INSTANTIATE_TEST_SUITE_P(
    Modules, DemoTest,
    ::testing::Values(
        DemoRow{"StillRunningAndStopsCleanly",
                "sh -c 'sleep 30 & s=$!; trap \"kill $s; exit 0\" TERM; wait'", 0, true},
        DemoRow{"CrashesWhenStopped",
                "sh -c 'sleep 30 & s=$!; trap \"kill $s; kill -SEGV $$\" TERM; wait'", 128 + 11,
                true},
        DemoRow{"EndedByTheStopSignal", "sleep 30", 128 + 15, true},
        DemoRow{"CrashedAtStart", "sh -c 'exit 3'", 3, false},
        DemoRow{"AbortedAtStart", "sh -c 'kill -SEGV $$'", 128 + 11, false},
        DemoRow{"EndedCleanly", "true", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The screenshot waits for a resting moment of the lights: past the blink
// that follows the next status poll the simulator logs, or, when no poll
// comes, for a bounded time. The fake screenshot notes how many polls the log
// held when it was taken.
struct RestRow {
    const char* name;
    const char* module;  // appends to the simulator's log like a poll would
    const char* counted; // what the screenshot saw
};

void PrintTo(const RestRow& row, std::ostream* os) {
    *os << row.name;
}

class DemoRestTest : public ::testing::TestWithParam<RestRow> {};

TEST_P(DemoRestTest, ScreenshotWaitsForTheLightsToRest) {
    const RestRow& row = GetParam();
    TempDir dir{"demorest"};
    dir.mkdir("bin");
    const std::string shot = dir.file("shot.txt");
    const std::string log = dir.write("sim.out", "lmr-sim ready port=1\n"
                                                 "lmr-sim: get .1.3.6.1.2.1.1.1.0  \n");
    WriteTool(dir, "shot", "grep -c 'get .1.3.6.1.2.1.1.1.0 ' \"$LMR_DEMO_SIM_LOG\" > \"$1\"\n");
    const std::string script = std::string(". \"$LMR_SCRIPTS/demo.sh\"\n"
                                           "lmr_screenshot_of_running \"$SHOT\" sh -c '") +
                               row.module +
                               "'\n"
                               "st=$?\n"
                               "for p in \"${pids[@]}\"; do kill \"$p\" 2>/dev/null; done\n"
                               "exit $st\n";
    BashRun r = RunBash(dir, script,
                        {{"SHOT", QString::fromStdString(shot)},
                         {"LMR_DEMO_SIM_LOG", QString::fromStdString(log)},
                         {"LMR_DEMO_SECONDS", "0.1"},
                         {"LMR_DEMO_BLINK_SECONDS", "0.1"},
                         {"LMR_SCREENSHOT_COMMAND", "shot"}});
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Slurp(shot).value_or("none"), row.counted) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Polls, DemoRestTest,
    ::testing::Values(
        RestRow{"AfterTheNextPoll",
                "sleep 0.8; echo \"lmr-sim: get .1.3.6.1.2.1.1.1.0  \" >> \"$LMR_DEMO_SIM_LOG\"; "
                "sleep 30 & s=$!; trap \"kill $s; exit 0\" TERM; wait",
                "2\n"},
        // Other objects' gets are no poll.
        RestRow{
            "NoPollWithinTheBound",
            "echo \"lmr-sim: get .1.3.6.1.2.1.1.5.0  \" >> \"$LMR_DEMO_SIM_LOG\"; sleep 30 & s=$!; trap \"kill $s; exit 0\" TERM; wait",
            "1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- test.sh -----------------------------------------------------------------

struct TestRunRow {
    const char* name;
    const char* failIn; // the build folder whose ctest fails ("" none)
    int exitCode;
};

void PrintTo(const TestRunRow& row, std::ostream* os) {
    *os << row.name;
}

class TestRunTest : public ::testing::TestWithParam<TestRunRow> {};

// Fake cmake and ctest note what they were asked to do; ctest fails in the
// row's folder. Both builds always run and the summary names both.
TEST_P(TestRunTest, BothBuildsRunAndEitherFailureFails) {
    const TestRunRow& row = GetParam();
    TempDir dir{"testsh"};
    dir.mkdir("bin");
    const std::string calls = dir.file("calls");
    WriteTool(dir, "cmake", "exit 0\n");
    WriteTool(dir, "nproc", "echo 2\n");
    // Each run's log holds one skipped test, as GoogleTest reports it.
    WriteTool(dir, "ctest",
              "echo \"ctest $2\" >> \"$CALLS\"\n"
              "mkdir -p \"$2/Testing/Temporary\"\n"
              "printf '[ RUN      ] Ping.LoopbackAnswers\\nx.cpp:9: Skipped\\n"
              "no ICMP socket for this process\\n[  SKIPPED ] Ping.LoopbackAnswers (0 ms)\\n'"
              " > \"$2/Testing/Temporary/LastTest.log\"\n"
              "[ \"$2\" = \"$FAIL_IN\" ] && exit 8\nexit 0\n");
    BashRun r = RunBash(dir, "cd \"$WORK\"\n. \"$LMR_SCRIPTS/test.sh\"\nlmr_run_all\n",
                        {{"CALLS", QString::fromStdString(calls)},
                         {"WORK", QString::fromStdString(dir.path())},
                         {"FAIL_IN", QString::fromLatin1(row.failIn)}});
    ASSERT_TRUE(r.finished) << r.output;
    EXPECT_EQ(r.exitCode, row.exitCode) << r.output;
    EXPECT_EQ(Slurp(calls).value_or(""), "ctest build-asan\nctest build\n") << r.output;
    EXPECT_NE(r.output.find("Sanitizer build (build-asan): "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Plain build (build): "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Skipped in build:\n  Ping.LoopbackAnswers: no ICMP socket for this "
                            "process"),
              std::string::npos)
        << r.output;
}

INSTANTIATE_TEST_SUITE_P(Builds, TestRunTest,
                         ::testing::Values(TestRunRow{"BothPass", "", 0},
                                           TestRunRow{"SanitizerBuildFails", "build-asan", 1},
                                           TestRunRow{"PlainBuildFails", "build", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- skipped tests -----------------------------------------------------------

// test.sh lists every skipped test with the reason GoogleTest printed: a skip
// without one would show an empty reason there.
TEST(SkipReasons, EverySkipInTheTestsGivesOne) {
    const std::regex bare(R"(GTEST_SKIP\(\)\s*;)");
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LMR_SOURCE_DIR "/tests")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string text = Slurp(entry.path().string()).value_or("");
        EXPECT_FALSE(std::regex_search(text, bare)) << entry.path().string();
    }
    EXPECT_GT(files, 0);
}

} // namespace

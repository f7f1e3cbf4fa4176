// Walking a 1000-row, 4-column table (4000 objects) of a plain snmpd on
// 127.0.0.1: our request object synchronously (one get-next per row) and
// through the event pump, against Debian's snmpwalk (one object per request)
// and snmpbulkwalk on the same table in the same run, each with SNMPv2c and
// SNMPv3 authPriv; and the delay the pump adds to an asynchronous get.
// The runs are interleaved, best of each row, reported as ratios.
//
//   snmp_walk_bench [runs]        (default 5; needs snmpd, snmpwalk, snmpbulkwalk)
#include "os/Runtime.h"
#include "snmp/QvSNMPRequest.h"
#include "snmp/QvSession.h"
#include "support/TempDir.h"
#include "tests/snmp/engine_agent.h"

#include <QApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Rows per column: the agent gets kRows cells in each of the four columns, the walks expect
// exactly kRows rows, and the per-object times divide by 4 * kRows.
constexpr int kRows = 1000;
// A macro rather than a constant, so that string literals such as TABLE ".1" and "." TABLE "."
// join with it at compile time.
#define TABLE "1.3.6.1.4.1.32473.11.37.4.96.1"
const char* const kUser = "benchuser";
const char* const kAuthPass = "benchauthpass";
const char* const kPrivPass = "benchprivpass";
const char* const kCommunity = "tarnok";

using Clock = std::chrono::steady_clock;

// Time elapsed since a steady-clock point, in seconds as a double.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A read-only variable of one column, named "c", with every pointer field left null;
// Column(nullptr, 0) closes both kTable and kOneCell.
QvSNMPVar Column(const char* oid, int syntax) {
    return {oid,     "c",     syntax, QvAccess::ReadOnly, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr};
}

// The four columns, with syntaxes that follow the value types AgentConfig writes for them:
// integer, octet string, unsigned integer and integer.
const QvSNMPVar kTable[] = {Column(TABLE ".1", QvSyntax::Integer),
                            Column(TABLE ".2", QvSyntax::DisplayStr),
                            Column(TABLE ".3", QvSyntax::Guage),
                            Column(TABLE ".4", QvSyntax::Integer), Column(nullptr, 0)};

// The agent's configuration: the table as fixed objects, and an SHA + DES user.
std::string AgentConfig() {
    std::ostringstream c;
    c << "createUser " << kUser << " SHA " << kAuthPass << " DES " << kPrivPass << "\n"
      << "rouser " << kUser << " priv\n";
    // Column-major order writes all rows of column 1, then of column 2, and so on, 4 * kRows
    // override lines in all. Row 5 gives integer 5, "row number 5", uinteger 15 and integer 35.
    for (int col = 1; col <= 4; ++col)
        for (int row = 1; row <= kRows; ++row) {
            c << "override ." TABLE "." << col << "." << row << " ";
            switch (col) {
            case 1:
                c << "integer " << row;
                break;
            case 2:
                c << "octet_str \"row number " << row << "\"";
                break;
            case 3:
                c << "uinteger " << row * 3;
                break;
            default:
                c << "integer " << row * 7;
                break;
            }
            c << "\n";
        }
    return c.str();
}

// Version 1 with a read community is the setting set against the tools' -v2c; the v3 user and
// passwords are the ones AgentConfig creates.
void Configure(QvSNMPRequest& r, int port, bool v3) {
    r.Device.Port = static_cast<uint16_t>(port);
    r.Timeout = 100;
    if (!v3) {
        r.Security.Version = 1;
        r.Security.ReadCommunity = kCommunity;
        return;
    }
    r.Security.Version = 3;
    r.Security.SecurityModel = 3;
    r.Security.SecurityLevel = 3;
    r.Security.SecurityName = kUser;
    r.Security.AuthProtocol = 3;
    r.Security.PrivProtocol = 2;
    r.Security.AuthPassword = kAuthPass;
    r.Security.PrivPassword = kPrivPass;
}

// Walks the table as one row of four objects per get and times all of them; a short or failed walk
// is reported on stderr, but its time is still returned.
double SyncWalk(int port, bool v3) {
    QvSNMPRequest r;
    Configure(r, port, v3);
    r.vars = QvSNMPVarList(kTable, MVT_FMV, 1);
    bool ok = true;
    int rows = 0;
    auto start = Clock::now();
    // The first Get starts at the columns, and each later one asks for the next row. rows <= kRows
    // is tested before each Get, so a table that never ends stops after kRows + 1 requests, and a
    // complete walk ends with rows equal to kRows.
    for (bool first = true; rows <= kRows && r.Get(&ok, first); first = false)
        ++rows;
    double t = Seconds(start);
    if (!ok || rows != kRows) std::fprintf(stderr, "sync walk: %d rows, ok %d\n", rows, ok);
    return t;
}

// These and GetOneV2c, GetOneV3 are kept out of line, so that an instruction
// count can be limited to one of them
// (valgrind --tool=callgrind --toggle-collect='*WalkV3*').
__attribute__((noinline)) double WalkV2c(int port) {
    return SyncWalk(port, false);
}
__attribute__((noinline)) double WalkV3(int port) {
    return SyncWalk(port, true);
}

// The same v2c walk through the event loop: each completion that is not Finished counts a row and
// asks for the next, so only one request is out at a time.
double AsyncWalk(int port) {
    QvSNMPRequest r;
    Configure(r, port, false);
    r.vars = QvSNMPVarList(kTable, MVT_FMV, 1);
    QEventLoop loop;
    int rows = 0, code = 0;
    // next is captured by reference, so the closure can pass itself on to the next GetAsync; code
    // keeps the code of the last completion, including the finishing one.
    QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList*) {
        code = e->Code;
        if (e->Finished) {
            loop.quit();
            return;
        }
        ++rows;
        r.GetAsync(next, false);
    };
    auto start = Clock::now();
    r.GetAsync(next, true);
    // Blocks until the finishing completion quits the loop.
    loop.exec();
    double t = Seconds(start);
    if (code != 0 || rows != kRows)
        std::fprintf(stderr, "async walk: %d rows, code %d\n", rows, code);
    return t;
}

// Runs a net-snmp command line tool with its output thrown away; its state
// and configuration stay in the bench's folder.
double Tool(const std::string& dir, const std::vector<std::string>& words) {
    // posix_spawnp takes non-const char pointers, so the words are copied into strings whose
    // buffers can be handed out.
    std::vector<char*> argv;
    std::vector<std::string> copy = words;
    for (auto& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Standard output goes to /dev/null; standard error stays, so a tool's complaints reach the
    // console.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The tool gets this environment instead of the bench's, so it reads its configuration and
    // keeps its persistent state only under dir.
    std::vector<std::string> env = {"MIBS=", "MIBDIRS=" + dir, "SNMPCONFPATH=" + dir,
                                    "SNMP_PERSISTENT_DIR=" + dir, "HOME=" + dir,
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The time includes starting the process, which the "start" rows measure on their own.
    auto start = Clock::now();
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        posix_spawn_file_actions_destroy(&fa);
        return 0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double t = Seconds(start);
    posix_spawn_file_actions_destroy(&fa);
    // A tool that fails is reported, but its time is kept like any other.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s failed\n", argv[0]);
    return t;
}

std::vector<std::string> ToolArgs(const char* tool, const std::string& peer, bool v3,
                                  const char* subtree) {
    std::vector<std::string> w = {tool};
    if (v3)
        w.insert(w.end(), {"-v3", "-u", kUser, "-l", "authPriv", "-a", "SHA", "-A", kAuthPass,
                           "-x", "DES", "-X", kPrivPass});
    else
        w.insert(w.end(), {"-v2c", "-c", kCommunity});
    // -On prints numeric OIDs, and -r 1 -t 1 allow one retry after a one-second timeout, alike for
    // both tools and both versions.
    w.insert(w.end(), {"-On", "-r", "1", "-t", "1", peer, subtree});
    return w;
}

// Row 500 of the string column, a cell in the middle of the table.
const QvSNMPVar kOneCell[] = {Column(TABLE ".2.500", QvSyntax::DisplayStr), Column(nullptr, 0)};

// Mean time of a synchronous get of one table cell: one object per request,
// as snmpwalk asks.
double GetOne(int port, bool v3, int count) {
    QvSNMPRequest r;
    Configure(r, port, v3);
    r.vars = QvSNMPVarList(kOneCell, MVT_SV, 0);
    bool ok = true;
    r.Get(&ok, true); // a v3 user's keys are made once
    auto start = Clock::now();
    // Only the gets after the untimed first one are measured, and the result is their mean.
    for (int i = 0; i < count; ++i)
        r.Get(&ok, true);
    double t = Seconds(start) / count;
    if (!ok) std::fprintf(stderr, "get of one cell failed\n");
    return t;
}

__attribute__((noinline)) double GetOneV2c(int port) {
    return GetOne(port, false, 1000);
}
__attribute__((noinline)) double GetOneV3(int port) {
    return GetOne(port, true, 1000);
}

// Mean time of one get, synchronously and through the pump.
std::pair<double, double> GetLatency(int port, int count) {
    QvSNMPRequest r;
    Configure(r, port, false);
    r.vars = QvSNMPVarList(kOneCell, MVT_SV, 0);
    bool ok = true;
    auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        r.Get(&ok, true);
    double sync = Seconds(start) / count;
    QEventLoop loop;
    int done = 0;
    start = Clock::now();
    QvDoneClosure next = [&](QvSNMPError*, QvSNMPVarList*) {
        if (++done == count) {
            loop.quit();
            return;
        }
        r.GetAsync(next, true);
    };
    r.GetAsync(next, true);
    loop.exec();
    double async = Seconds(start) / count;
    return {sync, async};
}

} // namespace

int main(int argc, char** argv) {
    // Runs Qt without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    os::EnsureRuntimeDir();
    QApplication app(argc, argv);
    // A count that atoi cannot read gives 0, which std::max raises to one run.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const lmrtest::TempDir folder("snmp-bench");
    if (!folder.ok()) return 1;
    const std::string& dir = folder.path();
    testagent::Agent agent(AgentConfig());
    if (!agent.Running()) {
        std::fprintf(stderr, "snmpd did not start\n");
        return 1;
    }
    CreateGlobalSession(dir);
    const int port = agent.Port();
    const std::string peer = "127.0.0.1:" + std::to_string(port);
    std::printf("%d rows x 4 columns of a plain snmpd on %s, best of %d interleaved runs\n", kRows,
                peer.c_str(), runs);

    // Each run takes every row once, so a busy moment of a shared machine
    // falls on all of them alike; the best of each row counts.
    std::map<std::string, double> best;
    // Keeps the smallest time seen for each row name.
    auto keep = [&](const std::string& row, double t) {
        auto it = best.find(row);
        if (it == best.end() || t < it->second) best[row] = t;
    };
    for (int run = 0; run < runs; ++run) {
        keep("sync", WalkV2c(port));
        keep("sync v3", WalkV3(port));
        keep("pump", AsyncWalk(port));
        keep("get", GetOneV2c(port));
        keep("get v3", GetOneV3(port));
        for (bool v3 : {false, true}) {
            const std::string tag = v3 ? " v3" : "";
            keep("walk" + tag, Tool(dir, ToolArgs("snmpwalk", peer, v3, TABLE)));
            keep("bulk" + tag, Tool(dir, ToolArgs("snmpbulkwalk", peer, v3, TABLE)));
            // The tool's own start, and a v3 tool's discovery: one object.
            keep("start" + tag, Tool(dir, ToolArgs("snmpwalk", peer, v3, "1.3.6.1.2.1.1.1")));
        }
    }
    // Runs once after the loop and is not part of the best-of runs.
    auto [getSync, getAsync] = GetLatency(port, 500);

    // The whole walk less the tool's start and, for v3, its discovery, leaving the time spent on
    // the table's objects: a 2.0 s walk with a 0.04 s start leaves 1.96 s.
    const double walkInner = best["walk"] - best["start"];
    const double walkInnerV3 = best["walk v3"] - best["start v3"];
    std::printf("ours, synchronous (v2c)          %8.3f s\n", best["sync"]);
    std::printf("ours, synchronous (v3 authPriv)  %8.3f s\n", best["sync v3"]);
    std::printf("ours, through the pump (v2c)     %8.3f s\n", best["pump"]);
    std::printf("snmpwalk (v2c)                   %8.3f s, start %.3f s, inner %.3f s\n",
                best["walk"], best["start"], walkInner);
    std::printf("snmpwalk (v3 authPriv)           %8.3f s, start %.3f s, inner %.3f s\n",
                best["walk v3"], best["start v3"], walkInnerV3);
    std::printf("snmpbulkwalk (v2c, v3 authPriv)  %8.3f s, %.3f s\n", best["bulk"],
                best["bulk v3"]);
    std::printf("v3 / v2c: ours %.2f, snmpwalk %.2f (inner %.2f)  (goal: ours <= snmpwalk's)\n",
                best["sync v3"] / best["sync"], best["walk v3"] / best["walk"],
                walkInnerV3 / walkInner);
    std::printf("row walk / snmpwalk inner: v2c %.3f, v3 %.3f  (goal <= 0.28)\n",
                best["sync"] / walkInner, best["sync v3"] / walkInnerV3);
    std::printf("row walk / snmpwalk whole: v2c %.3f, v3 %.3f\n", best["sync"] / best["walk"],
                best["sync v3"] / best["walk v3"]);
    // snmpwalk sends one request per object, so its inner time over 4 * kRows objects is a time
    // per request: 1.96 s / 4000 is 490 us.
    const double perWalk = walkInner / (4 * kRows), perWalkV3 = walkInnerV3 / (4 * kRows);
    std::printf("one object per request: ours v2c %.1f us, v3 %.1f us (v3 / v2c %.2f); "
                "snmpwalk v2c %.1f us, v3 %.1f us (%.2f)\n",
                best["get"] * 1e6, best["get v3"] * 1e6, best["get v3"] / best["get"],
                perWalk * 1e6, perWalkV3 * 1e6, perWalkV3 / perWalk);
    std::printf("  v3 added per request: ours %.1f us, snmpwalk %.1f us\n",
                (best["get v3"] - best["get"]) * 1e6, (perWalkV3 - perWalk) * 1e6);
    // The pump walk uses v2c, so it is set against the v2c synchronous walk.
    std::printf("pump / synchronous        %8.2f  (goal <= 1.2)\n", best["pump"] / best["sync"]);
    std::printf("get: synchronous %.3f ms, through the pump %.3f ms, added %.3f ms\n",
                getSync * 1e3, getAsync * 1e3, (getAsync - getSync) * 1e3);
    return 0;
}

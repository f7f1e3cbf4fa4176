/*
 * Starts and drives the device simulator for tests. start() picks a free UDP port and retries
 * startOnce(), which forks and execs lmr_sim with the options as arguments, then waits on a pipe
 * for its ready line to learn the state folder and control socket path. Every later request goes
 * through control(), which opens a new Unix-socket connection for each call, sends one line and
 * returns the first reply line; the typed helpers build that line and check for an "ok" reply.
 * stop() ends the process and removes a leftover state folder, and the destructor calls it, so
 * shared()'s static device is stopped at program exit.
 */
#include "support/SimFixture.h"

#include "support/Process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace lmrtest {

namespace {

using Clock = std::chrono::steady_clock;

// Returns the value after " name=" up to the next space or the line's end. In "lmr-sim ready
// state=/tmp/a control=/tmp/b", field(line, "state") starts 7 characters past the match (the
// space, "state" and '=') and yields "/tmp/a"; a name that is absent gives "".
std::string field(const std::string& line, const std::string& name) {
    auto pos = line.find(" " + name + "=");
    if (pos == std::string::npos) return {};
    pos += name.size() + 2;
    return line.substr(pos, line.find(' ', pos) - pos);
}

} // namespace

std::string BinaryDir() {
    // The environment variable wins only when it is set and non-empty; without it and without a
    // compiled-in path, the current directory is used.
    if (const char* env = std::getenv("LMR_BINARY_DIR"); env && *env) return env;
#ifdef LMR_BINARY_DIR
    return LMR_BINARY_DIR;
#else
    return ".";
#endif
}

SimDevice::SimDevice(SimOptions options) : options_(std::move(options)) {}

SimDevice::~SimDevice() {
    stop();
}

SimDevice& SimDevice::shared() {
    static SimDevice device;
    // The device is started on the first call. After a failed start, error() is non-empty, so
    // later calls return the stopped device without trying again.
    if (!device.running() && device.error().empty()) device.start();
    return device;
}

bool SimDevice::start() {
    if (running()) return true;
    // A free port can be taken by someone else before snmpd binds it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Up to three ports are tried; error_ keeps the reason from the last startOnce() that
        // failed.
        int port = FreeUdpPort();
        if (port > 0 && startOnce(port)) {
            error_.clear();
            return true;
        }
    }
    return false;
}

bool SimDevice::startOnce(int port) {
    std::string exe = BinaryDir() + "/sim/lmr_sim";
    std::vector<std::string> args = {exe,
                                     "--port",
                                     std::to_string(port),
                                     "--profile",
                                     options_.profile,
                                     "--boots",
                                     options_.resetBoots ? "reset" : "persist",
                                     "--silence",
                                     std::to_string(options_.silenceSeconds),
                                     "--timeout-ms",
                                     std::to_string(options_.faultDelayMs)};
    args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());

    // Both pipe ends are close-on-exec; the child's stdout, made by dup2, is not, so only that
    // copy reaches the simulator.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) < 0) {
        error_ = "pipe failed";
        return false;
    }
    // Built before fork: the child of a threaded program must not allocate.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent is still the test program.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        error_ = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The simulator goes when the test program goes, even if it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, the child was already reparented and the
        // death signal would never come, so it exits.
        if (getppid() != parent) _exit(1);
        // The simulator's stdout goes into the pipe, where its ready line is read.
        dup2(fds[1], STDOUT_FILENO);
        // No socket or file of the test program may live on in the simulator
        // (a port it holds would stay taken).
        close_range(3, ~0U, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copy of the write end is closed so that read() returns 0 once the simulator
    // exits, which ends the wait early.
    close(fds[1]);
    pid_ = pid;
    out_ = fds[0];
    // Non-blocking, so a read after a poll time-out returns at once and the loop can check its
    // deadline.
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);

    std::string text;
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        poll(&p, 1, 100);
        char buf[512];
        ssize_t n = read(out_, buf, sizeof(buf));
        if (n > 0) text.append(buf, static_cast<std::size_t>(n));
        auto end = text.find('\n');
        // Only a first line that begins with "lmr-sim ready" counts. The state folder and control
        // socket path are taken from that line, and the port is recorded only then.
        if (end != std::string::npos && text.rfind("lmr-sim ready", 0) == 0) {
            std::string line = text.substr(0, end);
            stateDir_ = field(line, "state");
            controlPath_ = field(line, "control");
            port_ = port;
            return true;
        }
        if (n == 0) break; // the simulator ended
    }
    // After 20 s or an early exit, the half-started process is stopped and its pipe closed.
    error_ = "simulator did not start on port " + std::to_string(port) + " (" + exe + ")";
    stop();
    return false;
}

void SimDevice::stop() {
    if (pid_ > 0) {
        StopProcess(pid_, 10000);
        pid_ = -1;
        // Normally the simulator removes its folder; not when it crashed.
        std::error_code ec;
        // Only a path containing "/lmr-sim." is removed, so an empty or unexpected state path
        // never deletes anything.
        if (stateDir_.find("/lmr-sim.") != std::string::npos)
            std::filesystem::remove_all(stateDir_, ec);
    }
    if (out_ >= 0) close(out_);
    out_ = -1;
}

std::string SimDevice::control(const std::string& line) {
    if (!running()) return "err not running";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path needs room for its terminating NUL in sun_path, so a path of exactly
    // sizeof(sun_path) bytes is refused.
    if (controlPath_.size() >= sizeof(addr.sun_path)) return "err control path too long";
    std::strcpy(addr.sun_path, controlPath_.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "err socket";
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0) {
        close(fd);
        return "err connect";
    }
    std::string request = line + "\n";
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        close(fd);
        return "err write";
    }
    std::string reply;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // Reads until a newline arrives, the peer closes, or 5 s pass; each 100 ms poll time-out just
    // re-checks the deadline.
    while (reply.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof(buf));
        if (n <= 0) break;
        reply.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    auto end = reply.find('\n');
    // Any text after the first newline is dropped, and a reply with no newline becomes an error
    // line like the others.
    return end == std::string::npos ? "err no reply" : reply.substr(0, end);
}

bool SimDevice::fault(const std::string& oid, const std::string& mode, const std::string& scope,
                      int delayMs) {
    std::string line = "fault " + oid + " " + mode + " " + scope;
    // A delay of 0 or less is left out, so the simulator uses its own hold time.
    if (delayMs > 0) {
        line += ' ';
        line += std::to_string(delayMs);
    }
    return control(line) == "ok";
}

bool SimDevice::clearFaults() {
    return control("clear") == "ok";
}

int SimDevice::faultHits(const std::string& oid) {
    std::string reply = control("hits " + oid);
    // A reply of "ok 7" gives 7; any other reply, including an error, gives -1.
    if (reply.rfind("ok ", 0) != 0) return -1;
    return std::atoi(reply.c_str() + 3);
}

bool SimDevice::reset() {
    return control("reset") == "ok";
}

std::optional<std::string> SimDevice::peek(const std::string& oid) {
    std::string reply = control("get " + oid);
    // A bare "ok" means the value exists and is empty, which differs from an error reply, which
    // gives nullopt.
    if (reply == "ok") return std::string();
    if (reply.rfind("ok ", 0) != 0) return std::nullopt;
    return reply.substr(3);
}

bool SimDevice::poke(const std::string& oid, const std::string& value) {
    return control("set " + oid + " " + value) == "ok";
}

bool SimDevice::remove(const std::string& oid) {
    return control("remove " + oid) == "ok";
}

bool SimDevice::restart() {
    return control("restart") == "ok";
}

std::vector<std::string> SimDevice::takeSetLog() {
    std::string reply = control("setlog");
    std::vector<std::string> oids;
    // A reply of "ok .1.2 .1.3" gives {".1.2", ".1.3"}; a bare "ok" or an error reply gives an
    // empty list.
    if (reply.rfind("ok", 0) != 0) return oids;
    std::size_t pos = 2;
    while (pos < reply.size()) {
        auto start = reply.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        auto end = reply.find(' ', start);
        oids.push_back(reply.substr(start, end - start));
        pos = end == std::string::npos ? reply.size() : end;
    }
    return oids;
}

bool SimDevice::saveState(const std::string& path) {
    return control("save " + path) == "ok";
}

bool SimDevice::waitUntilAnswering(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        // Asks every 50 ms; any other reply, including an error line, means the device is not back
        // yet.
        if (control("state") == "ok running") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace lmrtest

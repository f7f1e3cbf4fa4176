// SNMPv3 requests to an agent that comes back under another engine id: a
// request is sent again only while its answer has not come, and only once.
// A relay in the test stands at the agent's address and hands each datagram
// to one of two simulated devices (two engine ids), so the test decides what
// arrives together and which unit a request reaches; each device's set log
// tells what was written where.
#include "snmp/engine/SnmpEngine.h"
#include "snmp/engine/StatusTable.h"
#include "support/SimFixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace snmpeng;

namespace {

const char* const kSysContact = "1.3.6.1.2.1.1.4.0";
const char* const kSysLocation = "1.3.6.1.2.1.1.6.0";
const char* const kOtherEngineHex = "80007ed9044c4d520000000077";

// One UDP socket on 127.0.0.1 with a free port.
int BoundSocket() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

uint16_t PortOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

bool Readable(int fd, int limitMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, limitMs) > 0;
}

// Takes one BER element's header at p; its contents are [*p, *p + *size).
bool Enter(const std::string& d, size_t* p, unsigned char tag, size_t* size) {
    if (*p + 2 > d.size() || static_cast<unsigned char>(d[*p]) != tag) return false;
    size_t n = static_cast<unsigned char>(d[*p + 1]);
    *p += 2;
    if (n & 0x80) {
        size_t k = n & 0x7F;
        if (k == 0 || k > 2 || *p + k > d.size()) return false;
        n = 0;
        while (k--)
            n = (n << 8) | static_cast<unsigned char>(d[(*p)++]);
    }
    *size = n;
    return *p + n <= d.size();
}

// A discovery probe names no authoritative engine id.
bool IsDiscoveryProbe(const std::string& d) {
    size_t p = 0, n = 0;
    if (!Enter(d, &p, 0x30, &n) || !Enter(d, &p, 0x02, &n)) return false;
    p += n; // version
    if (!Enter(d, &p, 0x30, &n)) return false;
    p += n; // header data
    if (!Enter(d, &p, 0x04, &n) || !Enter(d, &p, 0x30, &n) || !Enter(d, &p, 0x04, &n))
        return false;
    return n == 0;
}

// Stands at the agent's address: what the session sends is taken here and
// passed on (or not) to a device of the test's choice; the device's answer
// comes back to the session when the test says so.
class Relay {
public:
    Relay() : front_(BoundSocket()) {}
    ~Relay() {
        if (front_ >= 0) close(front_);
        for (int fd : back_)
            close(fd);
    }
    bool ok() const { return front_ >= 0; }
    uint16_t Port() const { return PortOf(front_); }
    int AddDevice(int port) {
        ports_.push_back(port);
        back_.push_back(BoundSocket());
        return static_cast<int>(back_.size()) - 1;
    }

    // The next datagram from the session, or false after limitMs.
    bool Take(std::string* d, int limitMs) {
        if (!Readable(front_, limitMs)) return false;
        d->resize(65536);
        socklen_t len = sizeof session_;
        ssize_t n = recvfrom(front_, d->data(), d->size(), 0,
                             reinterpret_cast<sockaddr*>(&session_), &len);
        if (n < 0) return false;
        d->resize(static_cast<size_t>(n));
        return true;
    }
    // Sends the datagram to a device and waits for its answer.
    bool Ask(int device, const std::string& d, std::string* answer) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(ports_[device]));
        int fd = back_[device];
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (!Readable(fd, 5000)) return false;
        answer->resize(65536);
        ssize_t n = recv(fd, answer->data(), answer->size(), 0);
        if (n < 0) return false;
        answer->resize(static_cast<size_t>(n));
        return true;
    }
    // Hands an answer to the session, from the agent's address.
    void Deliver(const std::string& d) {
        sendto(front_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&session_),
               sizeof session_);
    }

private:
    int front_;
    std::vector<int> back_;
    std::vector<int> ports_;
    sockaddr_in session_{};
};

struct LevelCase {
    const char* user;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.user;
}

struct Outcome {
    int calls = 0;
    int reason = -99;
    int errorStatus = -1;
};

class EngineRediscoverTest : public ::testing::TestWithParam<LevelCase> {
protected:
    static void SetUpTestSuite() {
        lmrtest::SimOptions other;
        other.extraArgs = {"--engine-id", kOtherEngineHex};
        first_ = new lmrtest::SimDevice();
        second_ = new lmrtest::SimDevice(other);
        first_->start();
        second_->start();
    }
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        first_ = second_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(first_->running()) << first_->error();
        ASSERT_TRUE(second_->running()) << second_->error();
        ASSERT_TRUE(relay_.ok());
        first_->takeSetLog();
        second_->takeSetLog();
        unitA_ = relay_.AddDevice(first_->port());
        unitB_ = relay_.AddDevice(second_->port());
        MpInit("QvSNMP_PP_Application", 1);
        int st = -1;
        session_ = std::make_unique<Session>(st);
        ASSERT_EQ(st, 0);
    }
    void TearDown() override { session_->ForgetEngineTimes(); }
    void AnswerAndReportInOnePump(bool newUnitKnown);

    // A user of the devices; no retries and a long time-out, so the library
    // sends nothing of its own accord while the test steps.
    Target V3(const sim::V3User& u) {
        Target t;
        t.address = "127.0.0.1";
        t.port = relay_.Port();
        t.version = 3;
        t.timeout = 500;
        t.retries = 0;
        t.securityName = std::string(u.name);
        session_->AddUser({std::string(u.name), u.auth == "MD5" ? kAuthMd5 : kAuthSha,
                           u.priv.empty() ? kPrivNone : kPrivDes, std::string(u.authPass),
                           std::string(u.privPass)});
        return t;
    }
    static Pdu Set(const char* oid, const std::string& value, int level) {
        Pdu p;
        p.type = kSet;
        p.securityLevel = level;
        Vb vb;
        vb.oid = oid;
        vb.SetOctets(kSynOctets, value);
        p.vbs.push_back(vb);
        return p;
    }
    Completion Record(Outcome* o) {
        return [o](int reason, const Pdu& reply, const Target&) {
            ++o->calls;
            o->reason = reason;
            o->errorStatus = reply.errorStatus;
        };
    }
    // A datagram waits on one of the session's sockets (up to limitMs).
    bool SessionReadable(int limitMs) {
        std::vector<pollfd> fds;
        for (int fd : session_->Sockets())
            fds.push_back({fd, POLLIN, 0});
        return poll(fds.data(), fds.size(), limitMs) > 0;
    }
    // Serves the discovery at the first unit and holds the first n requests
    // the session sends, unanswered.
    std::vector<std::string> DiscoverAndHold(size_t n) {
        std::vector<std::string> held;
        for (int i = 0; i < 20 && held.size() < n; ++i) {
            std::string d, answer;
            if (relay_.Take(&d, 200)) {
                if (!IsDiscoveryProbe(d))
                    held.push_back(d);
                else if (relay_.Ask(unitA_, d, &answer))
                    relay_.Deliver(answer);
            }
            session_->ProcessEvents();
        }
        return held;
    }
    // Passes every datagram the session sends to the device route() picks
    // and its answer back, one at a time, until done() holds. Bounded.
    bool Serve(const std::function<int(const std::string&)>& route,
               const std::function<bool()>& done) {
        for (int i = 0; i < 40 && !done(); ++i) {
            std::string d, answer;
            if (relay_.Take(&d, 200) && relay_.Ask(route(d), d, &answer)) relay_.Deliver(answer);
            SessionReadable(200);
            session_->ProcessEvents();
        }
        return done();
    }

    static lmrtest::SimDevice* first_;
    static lmrtest::SimDevice* second_;
    Relay relay_;
    int unitA_ = -1, unitB_ = -1;
    std::unique_ptr<Session> session_;
};

lmrtest::SimDevice* EngineRediscoverTest::first_ = nullptr;
lmrtest::SimDevice* EngineRediscoverTest::second_ = nullptr;

const sim::V3User& User(std::string_view name) {
    for (const sim::V3User& u : lmrtest::SimDevice::users())
        if (u.name == name) return u;
    throw std::runtime_error("no such device user");
}

// Two SETs are out under the first unit's engine id. The first unit answers
// one; the other reaches a unit under another id, which reports our id
// unknown. The answer and the report arrive in one pump: only the unanswered
// SET is sent again (to the new unit), and each SET is written once. Also when
// our user's keys for the new unit's id are known from before, so that the
// library hands the report on instead of dropping it.
void EngineRediscoverTest::AnswerAndReportInOnePump(bool newUnitKnown) {
    const LevelCase k = GetParam();
    const Target t = V3(User(k.user));
    if (newUnitKnown) {
        Target direct = t;
        direct.port = static_cast<uint16_t>(second_->port());
        Pdu reply;
        ASSERT_EQ(session_->Send(direct, Set(kSysLocation, "known", k.level), &reply), kOk);
        ASSERT_EQ(second_->takeSetLog().size(), 1u);
    }
    Outcome a, b;
    ASSERT_EQ(session_->SendAsync(t, Set(kSysContact, "answered", k.level), Record(&a)), kOk);
    ASSERT_EQ(session_->SendAsync(t, Set(kSysLocation, "reported", k.level), Record(&b)),
              kOk);
    const std::vector<std::string> held = DiscoverAndHold(2);
    ASSERT_EQ(held.size(), 2u);
    std::string answer, report;
    ASSERT_TRUE(relay_.Ask(unitA_, held[0], &answer));
    ASSERT_TRUE(relay_.Ask(unitB_, held[1], &report));
    relay_.Deliver(answer);
    relay_.Deliver(report);
    ASSERT_TRUE(SessionReadable(2000));
    session_->ProcessEvents();
    // From now on the device is the other unit.
    ASSERT_TRUE(Serve([&](const std::string&) { return unitB_; },
                      [&] { return a.calls > 0 && b.calls > 0; }));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.reason, kOk);
    EXPECT_EQ(a.errorStatus, 0);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(b.reason, kOk);
    EXPECT_EQ(b.errorStatus, 0);
    EXPECT_EQ(first_->takeSetLog(), std::vector<std::string>{std::string(".") + kSysContact});
    EXPECT_EQ(second_->takeSetLog(),
              std::vector<std::string>{std::string(".") + kSysLocation});
}

TEST_P(EngineRediscoverTest, AnAnswerThatCameWithTheReportIsNotSentAgain) {
    AnswerAndReportInOnePump(false);
}

TEST_P(EngineRediscoverTest, AnAnswerThatCameWithTheReportOfAUnitKnownBeforeIsNotSentAgain) {
    AnswerAndReportInOnePump(true);
}

// An agent that reports our engine id unknown again after we found its new
// one (here: the probes reach one unit, the requests the other) gets the
// request once more, then the request fails with the report's status.
TEST_P(EngineRediscoverTest, ARequestIsSentAgainOnceThenFailsWithTheReport) {
    const LevelCase k = GetParam();
    const Target t = V3(User(k.user));
    Outcome a;
    ASSERT_EQ(session_->SendAsync(t, Set(kSysContact, "never", k.level), Record(&a)), kOk);
    int requests = 0;
    ASSERT_TRUE(Serve(
        [&](const std::string& d) {
            if (IsDiscoveryProbe(d)) return unitB_;
            ++requests;
            return unitA_;
        },
        [&] { return a.calls > 0; }));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.reason, kUsmUnknownEngineId);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(first_->takeSetLog().empty());
    EXPECT_TRUE(second_->takeSetLog().empty());
}

// The first send of a request sent again stays with the library until its
// time-out: that time-out, while the second send is still out, is no outcome
// of the request.
TEST_P(EngineRediscoverTest, TheFirstSendsTimeOutDoesNotEndTheRequestSentAgain) {
    const LevelCase k = GetParam();
    Target t = V3(User(k.user));
    t.timeout = 300;
    Outcome a;
    ASSERT_EQ(session_->SendAsync(t, Set(kSysContact, "late", k.level), Record(&a)), kOk);
    const std::vector<std::string> held = DiscoverAndHold(1);
    ASSERT_EQ(held.size(), 1u);
    // The first send is out for three seconds from here (a little less).
    const auto sent = std::chrono::steady_clock::now();
    auto pumpUntil = [&](std::chrono::milliseconds after) {
        while (std::chrono::steady_clock::now() < sent + after && a.calls == 0) {
            SessionReadable(20);
            session_->ProcessEvents();
        }
    };
    auto pumpOnce = [&] {
        SessionReadable(2000);
        session_->ProcessEvents();
    };
    std::string report, probe, discovered, again, answer;
    ASSERT_TRUE(relay_.Ask(unitB_, held[0], &report));
    // The report comes after a second; the request goes out again at once,
    // with three seconds of its own.
    pumpUntil(std::chrono::milliseconds(1000));
    relay_.Deliver(report);
    pumpOnce();
    ASSERT_TRUE(relay_.Take(&probe, 2000));
    ASSERT_TRUE(IsDiscoveryProbe(probe));
    ASSERT_TRUE(relay_.Ask(unitB_, probe, &discovered));
    relay_.Deliver(discovered);
    pumpOnce();
    ASSERT_TRUE(relay_.Take(&again, 2000));
    ASSERT_TRUE(relay_.Ask(unitB_, again, &answer));
    // Its answer is held past the first send's time-out, not past its own.
    pumpUntil(std::chrono::milliseconds(3500));
    EXPECT_EQ(a.calls, 0);
    relay_.Deliver(answer);
    pumpUntil(std::chrono::milliseconds(6000));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.reason, kOk);
    EXPECT_EQ(second_->takeSetLog(), std::vector<std::string>{std::string(".") + kSysContact});
}

INSTANTIATE_TEST_SUITE_P(Levels, EngineRediscoverTest,
                         ::testing::Values(LevelCase{"shauser", 2}, LevelCase{"shadesuser", 3}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return std::string(i.param.user);
                         });

} // namespace

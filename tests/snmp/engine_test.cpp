// The engine adapter against the simulated device on 127.0.0.1: versions,
// SNMPv3 users and levels, restarts, failures in the access layer's status
// numbers. SNMPv3 with AES privacy goes to a private agent: the device offers
// no such user.
#include "snmp/engine/SnmpEngine.h"
#include "snmp/engine/StatusTable.h"
#include "tests/snmp/engine_agent.h"
#include "tests/snmp/request_sim.h"
#include "tests/support/SilentPort.h"

#include "snmp/QvSession.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Test names and messages show a user by name; the default print shows the
// object's bytes, pointers included, so names would change between builds.
namespace sim {
// Google Test looks up a PrintTo overload in the type's own namespace, so this one has to sit in
// sim next to V3User to replace the byte dump with the user's name.
void PrintTo(const V3User& u, std::ostream* os) {
    *os << u.name;
}
} // namespace sim

using namespace snmpeng;

namespace {

// The standard MIB-II instance of sysDescr. Most tests read it because the simulated device
// answers it at every version and level.
const char* kSysDescr = "1.3.6.1.2.1.1.1.0";
// The standard MIB-II instance of sysContact. Only the set test writes it, on the shared device.
const char* kSysContact = "1.3.6.1.2.1.1.4.0";
// The exact text the simulated device gives for kSysDescr. The read tests compare answers against
// it byte for byte.
const char* kSysDescrText = "LMR-7300AP Wireless Access Point";

// Maps the device's protocol name to the engine's code. Any other name, including an empty one,
// gives kAuthNone: "SHA" gives kAuthSha, "" gives kAuthNone.
int AuthCode(std::string_view name) {
    return name == "MD5" ? kAuthMd5 : name == "SHA" ? kAuthSha : kAuthNone;
}
// Same mapping for privacy: "DES" gives kPrivDes and "AES" gives kPrivAes128. Anything else,
// including an empty name, gives kPrivNone.
int PrivCode(std::string_view name) {
    return name == "DES" ? kPrivDes : name == "AES" ? kPrivAes128 : kPrivNone;
}
// Security level as the tests use it in Pdu::securityLevel: 1 with no auth, 2 with auth but no
// priv, 3 with both. Auth is checked first, so a user with priv but no auth would still get 1.
int LevelOf(const sim::V3User& u) {
    return u.auth.empty() ? 1 : u.priv.empty() ? 2 : 3;
}
// Linear search of the device's user list by name. The reference points into that list. An unknown
// name throws, which fails the calling test rather than going on with a default user.
const sim::V3User& User(std::string_view name) {
    for (const sim::V3User& u : lmrtest::SimDevice::users())
        if (u.name == name) return u;
    throw std::runtime_error("no such device user");
}

// Gives every test a fresh Session, plus helpers that aim targets at the shared simulated device
// and build one-entry GET requests.
class EngineTest : public ::testing::Test {
protected:
    // Runs before each test. ASSERT_* here aborts the test before its body runs.
    void SetUp() override {
        MpInit("QvSNMP_PP_Application", 1);
        // The Session constructor reports its status through this out-parameter. Starting at -1
        // makes a constructor that never writes it fail the check below.
        int st = -1;
        session = std::make_unique<Session>(st);
        ASSERT_EQ(st, 0);
    }
    // Virtual so EngineRestartTest can point V() and V3() at a device of its own. EXPECT rather
    // than ASSERT because Google Test allows ASSERT_* only in functions returning void.
    virtual lmrtest::SimDevice& Device() {
        lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
        EXPECT_TRUE(dev.running()) << dev.error();
        return dev;
    }
    // A community target on the device. Timeouts are in hundredths of a second, so 50 with 1 retry
    // means up to two sends and about 1000 ms before kTimeout. Tests change fields after building
    // it.
    Target V(int version) {
        Target t;
        t.address = "127.0.0.1";
        t.port = static_cast<uint16_t>(Device().port());
        t.version = version;
        t.timeout = 50;
        t.retries = 1;
        t.readCommunity = lmrtest::SimDevice::readCommunity();
        t.writeCommunity = lmrtest::SimDevice::writeCommunity();
        return t;
    }
    // Registers the user with the session on every call, then names it in the target. A V3 target
    // is usable only after this registration. Calling it again for a known name with other
    // passwords is how the cache test replaces credentials.
    Target V3(const std::string& user, int auth, int priv, const std::string& authPass,
              const std::string& privPass) {
        Target t = V(3);
        t.securityName = user;
        session->AddUser({user, auth, priv, authPass, privPass});
        return t;
    }
    // A device user with its own credentials, or with other passwords.
    Target V3(const sim::V3User& u, const char* authPass = nullptr,
              const char* privPass = nullptr) {
        // The defaults take the device user's own passwords; a non-null argument overrides just
        // that one. Protocols come from the name mappings above.
        return V3(std::string(u.name), AuthCode(u.auth), PrivCode(u.priv),
                  authPass ? authPass : std::string(u.authPass),
                  privPass ? privPass : std::string(u.privPass));
    }
    // Level 1 is the default because community versions ignore it. V3 callers pass LevelOf or a
    // level they want to test.
    static Pdu Get(const char* oid, int level = 1) {
        Pdu p;
        p.type = kGet;
        p.securityLevel = level;
        Vb vb;
        vb.oid = oid;
        p.vbs.push_back(vb);
        return p;
    }
    // Runs the session until done() holds: waits on its sockets up to its
    // next retransmission or time-out, never on the clock alone. Bounded.
    bool PumpUntil(const std::function<bool()>& done) {
        // At most 2000 passes of at most 100 ms each, so a hung exchange ends the test after about
        // 200 s instead of blocking it.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::vector<pollfd> fds;
            for (int fd : session->Sockets())
                fds.push_back({fd, POLLIN, 0});
            int wait = session->NextTimeoutMs();
            // A negative value is taken as no pending timer. Capping at 100 ms keeps done()
            // checked regularly either way.
            if (wait < 0 || wait > 100) wait = 100;
            poll(fds.data(), fds.size(), wait);
            session->ProcessEvents();
        }
        return done();
    }
    // Replaced per test in SetUp, and per case in V3SpoiltCredentialGivesItsStatus, so nothing
    // learnt carries over.
    std::unique_ptr<Session> session;
};

// The test expects versions 0 to 2 to be served through the read community and to return the
// device's sysDescr text unchanged.
TEST_F(EngineTest, GetsWithEveryCommunityVersion) {
    for (int version : {0, 1, 2}) {
        Pdu reply;
        ASSERT_EQ(session->Send(V(version), Get(kSysDescr), &reply), kOk) << version;
        ASSERT_EQ(reply.vbs.size(), 1u);
        EXPECT_EQ(reply.vbs[0].syntax, kSynOctets);
        EXPECT_EQ(reply.vbs[0].octets, kSysDescrText);
    }
}

// Both an unknown value above and one below the accepted range must be refused synchronously.
// Pending() of 0 shows nothing was queued for later sending either.
TEST_F(EngineTest, RefusesUnknownVersionWithoutSending) {
    Pdu reply;
    EXPECT_EQ(session->Send(V(4), Get(kSysDescr), &reply), kNotSupportedOnTarget);
    EXPECT_EQ(session->Send(V(-1), Get(kSysDescr), &reply), kNotSupportedOnTarget);
    EXPECT_EQ(session->Pending(), 0);
}

// The agent does not answer a wrong community, so the only outcome is a time-out: 20 hundredths
// with no retry, about 200 ms per version.
TEST_F(EngineTest, WrongCommunityTimesOut) {
    for (int version : {0, 1}) {
        Target t = V(version);
        t.readCommunity = "wrong";
        t.timeout = 20;
        t.retries = 0;
        Pdu reply;
        EXPECT_EQ(session->Send(t, Get(kSysDescr), &reply), kTimeout) << version;
    }
}

// SilentPort takes datagrams and never answers, so the request can only end by time-out.
TEST_F(EngineTest, DeadPortTimesOut) {
    lmrtest::SilentPort dead;
    ASSERT_TRUE(dead.ok());
    Target t = V(0);
    t.port = dead.port();
    t.timeout = 20;
    t.retries = 0;
    Pdu reply;
    EXPECT_EQ(session->Send(t, Get(kSysDescr), &reply), kTimeout);
}

// Two requests out at once on one connection, each with its own time-out
// and retries: each is sent as often and ends as late as its own ask, not as
// the other's.
struct OwnBounds {
    // Shown as the test instance's name through PrintTo and the name generator below.
    const char* name;
    // Index i applies to the i-th request sent.
    int timeout[2]; // hundredths of a second
    int retries[2];
};
// Prints only the case name, so failure messages name the case instead of dumping its arrays.
void PrintTo(const OwnBounds& k, std::ostream* os) {
    *os << k.name;
}

class EngineOwnBounds : public EngineTest, public ::testing::WithParamInterface<OwnBounds> {};

// Both requests go out before any pumping. Their completions are then timed from one common start
// and their order recorded.
TEST_P(EngineOwnBounds, EachRequestEndsAfterItsOwnBound) {
    const OwnBounds& k = GetParam();
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // -1 until the callback records when the request ended, in milliseconds since start.
    long endedMs[2] = {-1, -1};
    int reasons[2] = {kOk, kOk};
    // order is filled in completion order; ended counts completions and is the pump's stop
    // condition.
    int order[2] = {-1, -1}, ended = 0;
    for (int i = 0; i < 2; ++i) {
        Target t = V(1);
        t.port = silent.port();
        t.timeout = k.timeout[i];
        t.retries = k.retries[i];
        // The callback captures i by value so each request writes its own slots. Everything else
        // is captured by reference and must outlive the pumping below.
        ASSERT_EQ(session->SendAsync(t, Get(kSysDescr),
                                     [&, i](int r, const Pdu&, const Target&) {
                                         endedMs[i] =
                                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 Clock::now() - start)
                                                 .count();
                                         reasons[i] = r;
                                         order[ended++] = i;
                                     }),
                  kOk);
    }
    ASSERT_TRUE(PumpUntil([&] { return ended == 2; }));
    long boundMs[2];
    for (int i = 0; i < 2; ++i) {
        // Total time a request may take: timeout in hundredths times 10 for milliseconds, times
        // the number of sends. FewerRetriesFirst gives 10*10*1 = 100 ms for request 0 and 10*10*5
        // = 500 ms for request 1.
        boundMs[i] = 10L * k.timeout[i] * (k.retries[i] + 1);
        EXPECT_EQ(reasons[i], kTimeout) << i;
        // The 5 ms slack allows for timer rounding while still catching a request that used the
        // other request's bound.
        EXPECT_GE(endedMs[i], boundMs[i] - 5) << "request " << i << " ended before its bound";
    }
    // The one with the shorter bound ends first, well before the other.
    const int shorter = boundMs[0] < boundMs[1] ? 0 : 1;
    EXPECT_EQ(order[0], shorter) << "ended at " << endedMs[0] << " and " << endedMs[1] << " ms";
    // For FewerRetriesFirst the port must see 1 + 5 = 6 datagrams: one per allowed send, none
    // shared or extra.
    EXPECT_EQ(silent.received(), k.retries[0] + 1 + k.retries[1] + 1)
        << "datagrams sent other than each request's own sends";
}

// Each case makes the two bounds differ through retries, timeouts or both, in either order.
const OwnBounds kOwnBounds[] = {
    {"FewerRetriesFirst", {10, 10}, {0, 4}},
    {"MoreRetriesFirst", {10, 10}, {4, 0}},
    {"LongerTimeOutFirst", {40, 10}, {0, 1}},
    {"ShorterTimeOutFirst", {10, 40}, {2, 0}},
};
// The generator turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Engine, EngineOwnBounds, ::testing::ValuesIn(kOwnBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Identifiers as text: a request naming one that is no identifier is refused
// before anything is sent; a well-formed one goes out.
TEST_F(EngineTest, MalformedIdentifierIsRefusedUnsent) {
    // "1" followed by 128 ".1" parts gives 129 parts in all. The case expects that to be refused.
    const std::string tooLong = [] {
        std::string t = "1";
        for (int i = 0; i < 128; ++i)
            t += ".1";
        return t;
    }();
    // 4294967295 is 2^32 - 1, the largest 32-bit part, and must go out. 4294967296 is one past it
    // and must be refused, as must empty parts, letters and spaces.
    const struct {
        std::string oid;
        bool sent;
    } cases[] = {
        {"1.3.6.1.2.1.1.1.0", true},  {".1.3.6.1.2.1.1.1.0", true}, {"1.3.4294967295", true},
        {"", false},                  {".", false},                 {"1.", false},
        {"1..3", false},              {"1.3.a", false},             {"1.3 .6", false},
        {"1.4294967296", false},      {tooLong, false},
    };
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    Target t = V(1);
    t.port = silent.port();
    // 5 hundredths with no retry, so each case that goes out costs about 50 ms and exactly one
    // datagram.
    t.timeout = 5;
    t.retries = 0;
    for (const auto& c : cases) {
        Pdu get;
        Vb vb;
        vb.oid = c.oid;
        get.vbs.push_back(vb);
        Pdu reply;
        const int before = silent.received();
        // Against the silent port, a request that was sent can only end in kTimeout. Any other
        // status therefore means it was refused before sending.
        const int st = session->Send(t, get, &reply);
        EXPECT_EQ(st == kTimeout, c.sent) << c.oid << ": " << st;
        // Counting datagrams per case separates "sent once" from "refused unsent", regardless of
        // the status code.
        EXPECT_EQ(silent.received() - before, c.sent ? 1 : 0) << c.oid;
    }
}

// Between the session and the device on 127.0.0.1: drops every other
// datagram the session sends and passes the rest and every answer on.
class LossyRelay {
public:
    // Both sockets bind to ports the kernel picks. Only near_'s port is kept, since the session is
    // pointed at it.
    explicit LossyRelay(uint16_t devicePort) : devicePort_(devicePort) {
        near_ = Bound(&port_);
        uint16_t ignored = 0;
        far_ = Bound(&ignored);
    }
    ~LossyRelay() {
        if (near_ >= 0) close(near_);
        if (far_ >= 0) close(far_);
    }
    // False if either bind failed or near_'s port could not be read back.
    bool ok() const { return near_ >= 0 && far_ >= 0 && port_ != 0; }
    uint16_t port() const { return port_; }
    int dropped() const { return dropped_; }
    // Returned for the caller's poll, alongside the session's own sockets.
    std::vector<int> sockets() const { return {near_, far_}; }
    // Moves whatever waits on either side.
    void Relay() {
        // 65536 bytes holds any UDP datagram, so none is truncated.
        char buffer[65536];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n;
        // MSG_DONTWAIT lets the loop drain every waiting datagram and stop at the first
        // would-block, so one call empties the queue.
        while ((n = recvfrom(near_, buffer, sizeof buffer, MSG_DONTWAIT,
                             reinterpret_cast<sockaddr*>(&from), &len)) >= 0) {
            // The latest sender is remembered so answers from the device can be sent back to the
            // session's socket.
            session_ = from;
            // The 1st, 3rd, 5th… datagrams from the session are dropped and the even ones
            // forwarded. The first send is lost, its retransmission goes through, and the third
            // send is lost again.
            if (++sent_ % 2 == 1) {
                ++dropped_;
            } else {
                sockaddr_in to = Loopback(devicePort_);
                sendto(far_, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&to),
                       sizeof to);
            }
            // recvfrom overwrites len with the sender's address size, so it is reset before the
            // next call.
            len = sizeof from;
        }
        // Answers from the device are all passed on, to the last session address seen.
        while ((n = recv(far_, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0)
            sendto(near_, buffer, static_cast<size_t>(n), 0,
                   reinterpret_cast<sockaddr*>(&session_), sizeof session_);
    }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        return a;
    }
    // Binding to port 0 lets the kernel choose, and getsockname reads the chosen port back. On any
    // failure the socket is closed, -1 is returned and *port is left unchanged.
    static int Bound(uint16_t* port) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Loopback(0);
        socklen_t len = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            if (fd >= 0) close(fd);
            return -1;
        }
        *port = ntohs(a.sin_port);
        return fd;
    }
    // The device's port on loopback, where forwarded datagrams go.
    uint16_t devicePort_;
    uint16_t port_ = 0;
    int near_ = -1, far_ = -1;
    sockaddr_in session_{};
    // sent_ counts every datagram from the session; its parity decides dropping. dropped_ is
    // reported to the test.
    int sent_ = 0, dropped_ = 0;
};

// A request whose sends are lost is sent again, the same request, until one
// is answered: SNMPv2c, and SNMPv3 with its engine id found the same way.
TEST_F(EngineTest, ARetryAfterALostSendIsAnswered) {
    // This user's requests use level 3 here, so privacy is part of the v3 pass.
    const sim::V3User& u = User("shadesuser");
    for (const bool v3 : {false, true}) {
        // A new relay per pass restarts the drop counter, so each pass's first datagram is the one
        // lost.
        LossyRelay relay(static_cast<uint16_t>(Device().port()));
        ASSERT_TRUE(relay.ok());
        Target t = v3 ? V3(u) : V(1);
        t.port = relay.port();
        t.timeout = 20;
        // 20 hundredths with 3 retries allows up to four sends per exchange, enough to survive
        // every other one being dropped.
        t.retries = 3;
        int calls = 0, reason = -99;
        std::string got;
        ASSERT_EQ(session->SendAsync(t, Get(kSysDescr, v3 ? 3 : 1),
                                     [&](int r, const Pdu& p, const Target&) {
                                         ++calls;
                                         reason = r;
                                         if (p.vbs.size() == 1) got = p.vbs[0].octets;
                                     }),
                  kOk);
        // The session's and the relay's sockets are polled together, at most 20 ms at a time.
        // Relay runs before ProcessEvents so a forwarded answer is already on the session's socket
        // when it reads.
        for (int i = 0; i < 500 && calls == 0; ++i) {
            std::vector<pollfd> fds;
            for (int fd : session->Sockets())
                fds.push_back({fd, POLLIN, 0});
            for (int fd : relay.sockets())
                fds.push_back({fd, POLLIN, 0});
            int wait = session->NextTimeoutMs();
            poll(fds.data(), fds.size(), wait < 0 || wait > 20 ? 20 : wait);
            relay.Relay();
            session->ProcessEvents();
        }
        EXPECT_EQ(calls, 1) << (v3 ? "v3" : "v2c");
        EXPECT_EQ(reason, kOk) << (v3 ? "v3" : "v2c");
        EXPECT_EQ(got, kSysDescrText) << (v3 ? "v3" : "v2c");
        // For v2c the request's first send is dropped. For v3 the discovery exchange loses its
        // first send and the request loses its first one too, so at least two drops.
        EXPECT_GE(relay.dropped(), v3 ? 2 : 1) << (v3 ? "v3" : "v2c");
        // Clears engine times the library learnt from the device, so the next pass and later tests
        // start without them.
        session->ForgetEngineTimes();
    }
}

TEST_F(EngineTest, BadAddressIsInvalidAddress) {
    Target t = V(0);
    // The .invalid top-level domain is reserved and never resolves, so name lookup fails before
    // anything is sent.
    t.address = "no.such.host.invalid";
    Pdu reply;
    EXPECT_EQ(session->Send(t, Get(kSysDescr), &reply), kInvalidAddress);
}

// With version 0, a missing object fails the whole request at the PDU level rather than in the
// entry.
TEST_F(EngineTest, V1MissingObjectIsNoSuchNameStatus) {
    Pdu reply;
    ASSERT_EQ(session->Send(V(0), Get("1.3.6.1.2.1.1.99.0"), &reply), kOk);
    // Status 2 is noSuchName. Index 1 points at the first, and only, entry, counting from 1.
    EXPECT_EQ(reply.errorStatus, 2);
    EXPECT_EQ(reply.errorIndex, 1);
}

// With version 1 the PDU status stays 0 and the missing object is reported inside the entry
// itself.
TEST_F(EngineTest, V2cMissingObjectComesAsException) {
    Pdu reply;
    ASSERT_EQ(session->Send(V(1), Get("1.3.6.1.2.1.1.99.0"), &reply), kOk);
    EXPECT_EQ(reply.errorStatus, 0);
    ASSERT_EQ(reply.vbs.size(), 1u);
    EXPECT_TRUE(reply.vbs[0].IsException());
}

// The refused set runs first so the first peek checks the device's untouched value. The second set
// really changes sysContact on the shared device.
TEST_F(EngineTest, SetUsesTheWriteCommunity) {
    Pdu set;
    set.type = kSet;
    Vb vb;
    vb.oid = kSysContact;
    vb.SetOctets(kSynOctets, "engine-set");
    set.vbs.push_back(vb);
    Pdu reply;
    Target ro = V(1);
    // The target's write community equals its read community, so the agent refuses the set: the
    // engine really uses writeCommunity for sets.
    ro.writeCommunity = ro.readCommunity; // read-only: the agent refuses
    ASSERT_EQ(session->Send(ro, set, &reply), kOk);
    EXPECT_NE(reply.errorStatus, 0);
    EXPECT_EQ(Device().peek("system.4.0"), "admin@example.net");
    ASSERT_EQ(session->Send(V(1), set, &reply), kOk);
    EXPECT_EQ(reply.errorStatus, 0);
    EXPECT_EQ(Device().peek("system.4.0"), "engine-set");
}

// The fault makes the device answer sets of this object with genErr. clearFaults removes it from
// the shared device for later tests.
TEST_F(EngineTest, AgentErrorStatusComesBackAsIs) {
    ASSERT_TRUE(Device().fault("system.5.0", "genErr", "set"));
    Pdu set;
    set.type = kSet;
    Vb vb;
    vb.oid = "1.3.6.1.2.1.1.5.0";
    vb.SetOctets(kSynOctets, "x");
    set.vbs.push_back(vb);
    Pdu reply;
    ASSERT_EQ(session->Send(V(0), set, &reply), kOk);
    // 5 is genErr, the agent's own status passed through without mapping.
    EXPECT_EQ(reply.errorStatus, 5);
    Device().clearFaults();
}

// Each instance runs with one of the simulated device's users as its parameter.
class EngineV3Test : public EngineTest, public ::testing::WithParamInterface<sim::V3User> {};

TEST_P(EngineV3Test, EveryUserAndLevelReads) {
    const sim::V3User& u = GetParam();
    Pdu reply;
    // Each user reads at exactly its own level, using its own protocols and passwords.
    ASSERT_EQ(session->Send(V3(u), Get(kSysDescr, LevelOf(u)), &reply), kOk);
    EXPECT_EQ(reply.errorStatus, 0);
    ASSERT_EQ(reply.vbs.size(), 1u);
    EXPECT_EQ(reply.vbs[0].octets, kSysDescrText);
}

TEST_P(EngineV3Test, EveryUserAtALowerLevelReads) {
    // The agent serves a user at its own level and above only.
    const sim::V3User& u = GetParam();
    if (LevelOf(u) == 1) GTEST_SKIP() << "a noAuthNoPriv user has no lower level to read at";
    Pdu reply;
    ASSERT_EQ(session->Send(V3(u), Get(kSysDescr, LevelOf(u) - 1), &reply), kOk);
    EXPECT_EQ(reply.errorStatus, 16); // authorizationError
}

// One instance per device user, named after the user. This requires every user name to be a valid
// test name.
INSTANTIATE_TEST_SUITE_P(DeviceUsers, EngineV3Test,
                         ::testing::ValuesIn(lmrtest::SimDevice::users()),
                         [](const ::testing::TestParamInfo<sim::V3User>& info) {
                             return std::string(info.param.name);
                         });

// One credential or setting spoilt at a time, starting from a device user
// that reads. Refusals made before anything is sent are tried against a port
// that never answers: a request that went out would time out there.
TEST_F(EngineTest, V3SpoiltCredentialGivesItsStatus) {
    // One user's settings plus the level and security model the request uses. Model 3 is USM, the
    // one the engine serves.
    struct Credentials {
        UsmUser user;
        int level;
        int securityModel = 3;
    };
    struct Case {
        const char* what;
        const char* user;
        // Changes exactly one field of the otherwise working credentials.
        void (*spoil)(Credentials&);
        int status;
        // True when the engine must refuse the request itself. Such cases go to the silent port,
        // where a sent request would end in kTimeout instead of the expected status.
        bool refusedBeforeSending;
    } cases[] = {
        {"wrong auth password", "md5user",
         [](Credentials& c) { c.user.authPassword = "wrongpass"; }, kUsmAuthenticationFailure,
         false},
        // The agent drops what it cannot decrypt.
        {"wrong priv password", "shadesuser",
         [](Credentials& c) { c.user.privPassword = "wrongpriv"; }, kTimeout, false},
        {"unknown user", "noauthuser", [](Credentials& c) { c.user.name = "nobody"; },
         kUsmUnknownSecurityName, false},
        {"level above the user's", "md5user", [](Credentials& c) { c.level = 3; },
         kUsmUnsupportedSecurityLevel, false},
        {"short auth password", "md5user", [](Credentials& c) { c.user.authPassword = "short"; },
         kUsmAuthenticationError, true},
        {"short priv password", "md5desuser", [](Credentials& c) { c.user.privPassword = "short"; },
         kUsmEncryptionError, true},
        {"unserved auth protocol", "md5user", [](Credentials& c) { c.user.authProtocol = 4; },
         kUsmUnsupportedAuthProtocol, true},
        {"triple-DES privacy", "md5desuser",
         [](Credentials& c) { c.user.privProtocol = kPriv3Des; }, kUsmUnsupportedPrivProtocol,
         true},
        {"AES-192 privacy", "md5desuser", [](Credentials& c) { c.user.privProtocol = kPrivAes192; },
         kUsmUnsupportedPrivProtocol, true},
        {"AES-256 privacy", "md5desuser", [](Credentials& c) { c.user.privProtocol = kPrivAes256; },
         kUsmUnsupportedPrivProtocol, true},
        {"unknown privacy code", "md5desuser", [](Credentials& c) { c.user.privProtocol = 7; },
         kUsmUnsupportedPrivProtocol, true},
        {"privacy without authentication", "md5desuser",
         [](Credentials& c) { c.user.authProtocol = kAuthNone; }, kUsmUnsupportedPrivProtocol,
         true},
        {"other security model", "noauthuser", [](Credentials& c) { c.securityModel = 1; },
         kMpUnsupportedSecurityModel, true},
    };
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Nothing learnt from an earlier case.
        int st = -1;
        // A fresh session per case, so engine ids, times and keys from earlier cases cannot change
        // the outcome.
        session = std::make_unique<Session>(st);
        ASSERT_EQ(st, 0);
        const sim::V3User& u = User(k.user);
        // Starts from the device user's own working credentials and level, so only the spoilt
        // field differs.
        Credentials c{{std::string(u.name), AuthCode(u.auth), PrivCode(u.priv),
                       std::string(u.authPass), std::string(u.privPass)},
                      LevelOf(u)};
        k.spoil(c);
        // The spoilt user is registered under its possibly changed name, with its possibly changed
        // protocols and passwords.
        Target t = V3(c.user.name, c.user.authProtocol, c.user.privProtocol, c.user.authPassword,
                      c.user.privPassword);
        t.securityModel = c.securityModel;
        // 30 hundredths with no retry, so a case that wrongly goes out fails after about 300 ms.
        t.timeout = 30;
        t.retries = 0;
        if (k.refusedBeforeSending) t.port = silent.port();
        Pdu reply;
        EXPECT_EQ(session->Send(t, Get(kSysDescr, c.level), &reply), k.status);
    }
}

// Registers the same user three times: right, wrong, then right passwords. The wrong one must fail
// and the last must succeed, so keys are not reused from the first registration.
TEST_F(EngineTest, V3ChangedPasswordIsNotServedFromCache) {
    const sim::V3User& u = User("shauser");
    Pdu reply;
    ASSERT_EQ(session->Send(V3(u), Get(kSysDescr, 2), &reply), kOk);
    EXPECT_EQ(session->Send(V3(u, "wrongpass"), Get(kSysDescr, 2), &reply),
              kUsmAuthenticationFailure);
    EXPECT_EQ(session->Send(V3(u), Get(kSysDescr, 2), &reply), kOk);
}

// SendAsync must not run the callback itself. The completion arrives only from ProcessEvents
// inside PumpUntil.
TEST_F(EngineTest, AsyncCompletesOnlyThroughProcessEvents) {
    int calls = 0, reason = -99;
    Pdu got;
    ASSERT_EQ(session->SendAsync(V(1), Get(kSysDescr),
                                 [&](int r, const Pdu& p, const Target&) {
                                     ++calls;
                                     reason = r;
                                     got = p;
                                 }),
              kOk);
    // One request is in flight right after the send and none after its callback ran.
    EXPECT_EQ(session->Pending(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reason, kOk);
    EXPECT_EQ(got.vbs.size(), 1u);
    EXPECT_EQ(session->Pending(), 0);
}

TEST_F(EngineTest, ANewSocketIsAnnouncedWhenTheSendMakesIt) {
    std::vector<size_t> seen;
    // The callback records how many sockets the session has each time the set changes.
    session->SetSocketsChanged([&] { seen.push_back(session->Sockets().size()); });
    auto ignore = [](int, const Pdu&, const Target&) {};
    ASSERT_EQ(session->SendAsync(V(1), Get(kSysDescr), ignore), kOk);
    // The first send had to create a socket, and the change is reported during SendAsync, before
    // any event processing.
    EXPECT_EQ(seen, std::vector<size_t>{1});
    ASSERT_EQ(session->SendAsync(V(1), Get(kSysDescr), ignore), kOk);
    ASSERT_EQ(session->SendAsync(V(0), Get(kSysDescr), ignore), kOk);
    // The test expects the second version-1 send to reuse the socket with no announcement, and the
    // version-0 send to add a second one.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2}));
}

// Sent to a port that never answers, so v3 discovery cannot finish. SendAsync still returns kOk at
// once without running the callback.
TEST_F(EngineTest, AsyncV3DiscoveryDoesNotBlockTheSend) {
    lmrtest::SilentPort dead;
    ASSERT_TRUE(dead.ok());
    Target t = V3(User("noauthuser"));
    t.port = dead.port();
    // 50 hundredths with no retry: the request ends in kTimeout after about 500 ms of pumping.
    t.timeout = 50;
    t.retries = 0;
    int calls = 0, reason = 0;
    ASSERT_EQ(session->SendAsync(t, Get(kSysDescr, 1),
                                 [&](int r, const Pdu&, const Target&) {
                                     ++calls;
                                     reason = r;
                                 }),
              kOk);
    // Discovery has not finished: nothing came back from the send itself.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(session->Pending(), 1);
    EXPECT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reason, kTimeout);
}

// Three requests are sent before any discovery for the target has finished. Each must still end
// with the device's sysDescr text.
TEST_F(EngineTest, AsyncV3RequestsWaitingForDiscoveryAllComplete) {
    const sim::V3User& u = User("shadesuser");
    int calls = 0, good = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(session->SendAsync(V3(u), Get(kSysDescr, 3),
                                     [&](int r, const Pdu& p, const Target&) {
                                         ++calls;
                                         if (r == kOk && p.vbs.size() == 1 &&
                                             p.vbs[0].octets == kSysDescrText)
                                             ++good;
                                     }),
                  kOk);
    EXPECT_TRUE(PumpUntil([&] { return calls >= 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(good, 3);
}

// Restarts need a device of their own: the shared one is used by the others.
class EngineRestartTest : public EngineTest {
protected:
    // device is null until Start(), so Start() must come before any V() or V3() call.
    lmrtest::SimDevice& Device() override { return *device; }
    // Every simulated device has the same engine id: what the library learnt
    // of this one's engine time must not reach the next device.
    void TearDown() override { session->ForgetEngineTimes(); }
    void Start() {
        lmrtest::SimOptions o;
        // Passed as set for this device; the tests here rely on waitUntilAnswering after each
        // restart rather than on this value.
        o.silenceSeconds = 1;
        device = std::make_unique<lmrtest::SimDevice>(o);
        ASSERT_TRUE(device->start()) << device->error();
    }
    void Restart() {
        // Both steps must succeed before the next send, or it would meet a device that is still
        // down.
        ASSERT_TRUE(device->restart());
        ASSERT_TRUE(device->waitUntilAnswering());
    }
    std::unique_ptr<lmrtest::SimDevice> device;
};

// Same target and user before and after the restart, at level 2. The second read must succeed
// without being told about the restart.
TEST_F(EngineRestartTest, V3RecoversAfterARestartWithBootsCounted) {
    Start();
    Target t = V3(User("shauser"));
    t.timeout = 30;
    Pdu reply;
    ASSERT_EQ(session->Send(t, Get(kSysDescr, 2), &reply), kOk);
    Restart();
    EXPECT_EQ(session->Send(t, Get(kSysDescr, 2), &reply), kOk);
}

// A replaced or reset unit comes back at the same address under another
// engine id: it answers our next request with a report of an unknown engine
// id, and that request is sent again under the new id at once. No retries
// and a long time-out: only a request answered on its first try passes.
TEST_F(EngineRestartTest, V3FirstRequestAfterARestartWithANewEngineIdIsAnswered) {
    // The standard snmpEngineID instance. Reading it shows which engine answered.
    const char* kEngineId = "1.3.6.1.6.3.10.2.1.1.0";
    struct Case {
        const char* user;
        int level;
        bool async;
        // Given to the device's restart command. Each case has a different id, so each restart
        // comes back under an id the session has not seen.
        const char* engineHex;
    };
    Start();
    for (const Case& k : {Case{"noauthuser", 1, false, "80007ed9044c4d520000000001"},
                          Case{"shauser", 2, false, "80007ed9044c4d520000000002"},
                          Case{"shadesuser", 3, false, "80007ed9044c4d520000000003"},
                          Case{"noauthuser", 1, true, "80007ed9044c4d520000000004"},
                          Case{"shadesuser", 3, true, "80007ed9044c4d520000000005"}}) {
        SCOPED_TRACE(std::string(k.user) + (k.async ? " async" : " sync"));
        Target t = V3(User(k.user));
        // 300 hundredths with no retry: the one send must be answered, so the engine has to resend
        // under the new id itself within the same request.
        t.timeout = 300;
        t.retries = 0;
        Pdu reply;
        // Learns the old engine before the restart, so the later request starts out addressed to a
        // stale id.
        ASSERT_EQ(session->Send(t, Get(kSysDescr, k.level), &reply), kOk);
        ASSERT_EQ(device->control(std::string("restart-new-engine ") + k.engineHex), "ok");
        ASSERT_TRUE(device->waitUntilAnswering());
        int calls = 0, reason = -1;
        // Cleared so an answer from the earlier read cannot satisfy the checks below.
        reply = Pdu();
        if (k.async) {
            ASSERT_EQ(session->SendAsync(t, Get(kEngineId, k.level),
                                         [&](int r, const Pdu& p, const Target&) {
                                             ++calls;
                                             reason = r;
                                             reply = p;
                                         }),
                      kOk);
            ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
        } else {
            reason = session->Send(t, Get(kEngineId, k.level), &reply);
            // The synchronous path completes once by construction, so the same checks serve both
            // paths.
            calls = 1;
        }
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(reason, kOk);
        EXPECT_EQ(reply.errorStatus, 0);
        ASSERT_EQ(reply.vbs.size(), 1u);
        // The answer comes from the new unit.
        std::string hex;
        // Each byte becomes two lowercase hex digits, high nibble first, matching the case's
        // string: byte 0x80 gives "80".
        for (unsigned char ch : reply.vbs[0].octets) {
            static const char* digits = "0123456789abcdef";
            hex += digits[ch >> 4];
            hex += digits[ch & 15];
        }
        EXPECT_EQ(hex, k.engineHex);
    }
}

// An agent that comes back with fewer engine boots than we saw (a reset that
// lost its counter): the library drops its reports as replays, so one
// exchange times out; the time is then forgotten and every later one answers.
TEST_F(EngineTest, V3RecoversAfterARestartWithBootsReset) {
    // The standard snmpEngineBoots instance, read to see the boot count the agent reports.
    const char* kEngineBoots = "1.3.6.1.6.3.10.2.1.2.0";
    testagent::Agent agent;
    // The test expects the agent to report 10 boots after this restart, and 1 after
    // RestartWithBoots(-1) below. The second count is therefore lower than what the session saw.
    agent.RestartWithBoots(9);
    Target t = V3("md5user", kAuthMd5, kPrivNone, "authpass1", "");
    t.port = agent.Port();
    t.timeout = 30;
    t.retries = 0;
    Pdu reply;
    ASSERT_EQ(session->Send(t, Get(kEngineBoots, 2), &reply), kOk);
    ASSERT_EQ(reply.vbs.size(), 1u);
    ASSERT_EQ(reply.vbs[0].integer, 10);
    agent.RestartWithBoots(-1);
    ASSERT_TRUE(agent.Running());
    // The first exchange after the lower count is expected to time out. 30 hundredths with no
    // retry keeps that at about 300 ms.
    EXPECT_EQ(session->Send(t, Get(kEngineBoots, 2), &reply), kTimeout);
    // Every later exchange must succeed and report the new count.
    for (int i = 0; i < 3; ++i) {
        reply = Pdu();
        ASSERT_EQ(session->Send(t, Get(kEngineBoots, 2), &reply), kOk) << i;
        ASSERT_EQ(reply.vbs.size(), 1u);
        EXPECT_EQ(reply.vbs[0].integer, 1);
    }
}

// The device has no user with AES privacy; a private agent has.
TEST_F(EngineTest, V3AesPrivacyReads) {
    // A private agent whose users the test names directly, with passwords it accepts.
    testagent::Agent agent;
    Target t = V3("aesuser", kAuthSha, kPrivAes128, "authpass1", "privpass1");
    t.port = agent.Port();
    Pdu reply;
    ASSERT_EQ(session->Send(t, Get(kSysDescr, 3), &reply), kOk);
    EXPECT_EQ(reply.errorStatus, 0);
    ASSERT_EQ(reply.vbs.size(), 1u);
    EXPECT_FALSE(reply.vbs[0].octets.empty());
    // Only the privacy password differs. The agent drops what it cannot decrypt, so the request
    // times out.
    t = V3("aesuser", kAuthSha, kPrivAes128, "authpass1", "wrongpriv");
    t.port = agent.Port();
    t.timeout = 30;
    t.retries = 0;
    EXPECT_EQ(session->Send(t, Get(kSysDescr, 3), &reply), kTimeout);
}

// A factory reset or a replaced unit answers at the same address under
// another engine id: the report of our unknown engine id makes the engine find
// the new id, so no exchange is lost, at any security level.
TEST_F(EngineTest, V3ReachesAnAgentWhoseEngineIdChanged) {
    struct Case {
        const char* user;
        int auth, priv, level;
    };
    // One user per security level, each on its own agent.
    for (const Case& k :
         {Case{"plain", kAuthNone, kPrivNone, 1}, Case{"md5user", kAuthMd5, kPrivNone, 2},
          Case{"aesuser", kAuthSha, kPrivAes128, 3}}) {
        SCOPED_TRACE(k.user);
        testagent::Agent agent;
        Target t = V3(k.user, k.auth, k.priv, "authpass1", "privpass1");
        t.port = agent.Port();
        t.timeout = 30;
        t.retries = 0;
        Pdu reply;
        // The first read lets the session learn the agent's original engine before it is replaced.
        ASSERT_EQ(session->Send(t, Get(kSysDescr, k.level), &reply), kOk);
        agent.RestartAs("lmrreplacedunit");
        ASSERT_TRUE(agent.Running());
        // Three reads in a row, each with no retry, show that the first read after the change and
        // every later one are answered.
        for (int i = 0; i < 3; ++i) {
            reply = Pdu();
            ASSERT_EQ(session->Send(t, Get(kSysDescr, k.level), &reply), kOk) << i;
            EXPECT_EQ(reply.errorStatus, 0);
            ASSERT_EQ(reply.vbs.size(), 1u);
            EXPECT_FALSE(reply.vbs[0].octets.empty());
        }
    }
}

// Swallows every timer event of the application while it lives: what still
// happens came from socket notifiers.
class NoTimerTicks : public QObject {
public:
    NoTimerTicks() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoTimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Returning true swallows the event under Qt's event-filter rules; every event that is not a
    // timer event passes through.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Timer; }
};

// Blocks until one of the session's sockets has a datagram waiting, unread.
bool WaitForDatagram(const Session& s, int limitMs) {
    std::vector<pollfd> fds;
    for (int fd : s.Sockets())
        fds.push_back({fd, POLLIN, 0});
    return !fds.empty() && poll(fds.data(), fds.size(), limitMs) > 0;
}

// Uses the global session and the Qt event loop instead of PumpUntil. With timers swallowed, the
// reply can only come through the notifier on the socket the send created.
TEST(EnginePump, FirstReplyOfANewConnectionComesWithoutATimerTick) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    lmrtest::TempDir dir;
    // Installed before the global session exists, so none of its timers can run during the test.
    NoTimerTicks frozen;
    CreateGlobalSession(dir.path());
    ASSERT_NE(g_Snmp, nullptr);
    Target t;
    t.address = "127.0.0.1";
    t.port = static_cast<uint16_t>(dev.port());
    t.version = 1;
    t.timeout = 300;
    t.retries = 0;
    t.readCommunity = lmrtest::SimDevice::readCommunity();
    Pdu get;
    Vb vb;
    vb.oid = kSysDescr;
    get.vbs.push_back(vb);
    int calls = 0, reason = -99;
    std::string got;
    ASSERT_EQ(g_Snmp->SendAsync(t, get,
                                [&](int r, const Pdu& p, const Target&) {
                                    ++calls;
                                    reason = r;
                                    if (p.vbs.size() == 1) got = p.vbs[0].octets;
                                }),
              kOk);
    // Waits until the answer is on the socket, so the processEvents loop below never has to wait
    // for the network.
    ASSERT_TRUE(WaitForDatagram(*g_Snmp, 5000));
    // Up to ten passes of the event loop. The first reply must be read without any timer having
    // fired.
    for (int i = 0; i < 10 && calls == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reason, kOk);
    EXPECT_EQ(got, kSysDescrText);
    // Stops the global event processor so it does not outlive this test.
    g_SnmpEventProcessor.Stop();
}

// Return codes as the test expects them: -2 missing file, -1 no entry for the name, 0 found, -3
// unreadable contents, and -1 from Save when the folder does not exist.
TEST(EngineBootCounter, MissingFileNoEntryFoundAndCorrupt) {
    lmrtest::TempDir dir;
    std::string file = dir.file("QvSNMP_PP_BootCounter");
    long boots = 7;
    EXPECT_EQ(GetBootCounter(file, "QvSNMP_PP_Application", &boots), -2);
    // A failed lookup leaves the caller's value unchanged.
    EXPECT_EQ(boots, 7);
    ASSERT_EQ(SaveBootCounter(file, "other", 5), 0);
    EXPECT_EQ(GetBootCounter(file, "QvSNMP_PP_Application", &boots), -1);
    // Saving a name twice keeps only the later value, 42 here. The entry for "other" survives
    // beside it.
    ASSERT_EQ(SaveBootCounter(file, "QvSNMP_PP_Application", 41), 0);
    ASSERT_EQ(SaveBootCounter(file, "QvSNMP_PP_Application", 42), 0);
    EXPECT_EQ(GetBootCounter(file, "QvSNMP_PP_Application", &boots), 0);
    EXPECT_EQ(boots, 42);
    EXPECT_EQ(GetBootCounter(file, "other", &boots), 0);
    EXPECT_EQ(boots, 5);
    // Overwrites the whole file with text that is no counter file, so even a name saved before it
    // gives -3.
    std::ofstream(file) << "this is not a counter file\n";
    EXPECT_EQ(GetBootCounter(file, "QvSNMP_PP_Application", &boots), -3);
    EXPECT_EQ(SaveBootCounter(dir.file("no/such/folder"), "QvSNMP_PP_Application", 1), -1);
}

} // namespace

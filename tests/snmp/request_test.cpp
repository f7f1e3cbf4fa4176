// The request object against the simulated device on 127.0.0.1: values of
// every syntax the static tables use, in both directions; table walks with a
// column that ends early and with decoded keys; a set with a numbers list;
// SNMPv3 users; failures through the result callback; restarts; asynchronous
// completions through the pump. The end of an agent's view needs a private
// agent whose view ends behind a table.
#include "base/Events.h"
#include "base/Exception.h"
#include "snmp/QvSNMPRequest.h"
#include "tests/snmp/engine_agent.h"
#include "tests/snmp/fake_agent.h"
#include "tests/snmp/request_sim.h"
#include "tests/support/SilentPort.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

// Test names and failure messages show a user by name, not by its bytes.
namespace sim {
// gtest looks this overload up in the parameter type's own namespace, so it has to live in sim
// next to V3User.
void PrintTo(const V3User& u, std::ostream* os) {
    *os << u.name;
}
} // namespace sim

namespace {

namespace S = QvSyntax;
namespace A = QvAccess;

// Column prefix of the objects in kExtraObjects. Tests append a column and, for full identifiers,
// the instance. For example, X ".1.1" plus ".0" is the integer scalar the device starts at -5.
#define X "1.3.6.1.4.1.32473.11.37.4.97"

// Objects the tests add to the device: scalars of each syntax, a table whose
// third column has one row less, a table keyed by a MAC address and a name,
// and a full table of rows 1, 2 and 10 the tests punch holes into.
const char* const kExtraObjects = R"(
qvEnterprise.11.37.4.97.1.1.0 integer rw -5
qvEnterprise.11.37.4.97.1.2.0 string rw "hello world"
qvEnterprise.11.37.4.97.1.3.0 string rw hex:00FF10
qvEnterprise.11.37.4.97.1.4.0 objectid rw 1.3.6.1.4.1.32473.1
qvEnterprise.11.37.4.97.1.5.0 ipaddress rw 10.1.2.3
qvEnterprise.11.37.4.97.1.6.0 timeticks rw 8640100
qvEnterprise.11.37.4.97.1.7.0 string rw hex:000D0A1B2C3D
qvEnterprise.11.37.4.97.1.8.0 counter ro 4294967295
qvEnterprise.11.37.4.97.1.9.0 gauge ro 7
qvEnterprise.11.37.4.97.2.1.1.1 integer ro 1
qvEnterprise.11.37.4.97.2.1.1.2 integer ro 2
qvEnterprise.11.37.4.97.2.1.1.3 integer ro 3
qvEnterprise.11.37.4.97.2.1.2.1 string ro "a"
qvEnterprise.11.37.4.97.2.1.2.2 string ro "b"
qvEnterprise.11.37.4.97.2.1.2.3 string ro "c"
qvEnterprise.11.37.4.97.2.1.3.1 ipaddress ro 192.0.2.1
qvEnterprise.11.37.4.97.2.1.3.2 ipaddress ro 192.0.2.2
qvEnterprise.11.37.4.97.3.1.3.0.13.10.27.44.61.2.97.98 integer rw 11
qvEnterprise.11.37.4.97.3.1.3.0.80.194.1.2.3.1.120 integer rw 22
qvEnterprise.11.37.4.97.4.1.1.1 integer ro 1
qvEnterprise.11.37.4.97.4.1.1.2 integer ro 2
qvEnterprise.11.37.4.97.4.1.1.10 integer ro 10
qvEnterprise.11.37.4.97.4.1.2.1 string ro "a"
qvEnterprise.11.37.4.97.4.1.2.2 string ro "b"
qvEnterprise.11.37.4.97.4.1.2.10 string ro "c"
qvEnterprise.11.37.4.97.4.1.3.1 ipaddress ro 192.0.2.1
qvEnterprise.11.37.4.97.4.1.3.2 ipaddress ro 192.0.2.2
qvEnterprise.11.37.4.97.4.1.3.10 ipaddress ro 192.0.2.10
)";

// Every error a request hands to its ResultCallback, in arrival order. SetUp and the looping tests
// clear it. g_reports[0] is read only in failure messages or after the size has been checked.
std::vector<QvSNMPError> g_reports;
// Copies the reported error into g_reports so its code, message and count can be checked after the
// request call has returned.
void Collect(QvSNMPError* e) {
    g_reports.push_back(*e);
}

// Fills the identifier, label, syntax and access, and leaves the six trailing pointers null.
// Unless a caller passes others, an entry is ReadWrite and labelled "v".
QvSNMPVar Var(const char* oid, int syntax, int access = A::ReadWrite, const char* label = "v") {
    return {oid, label, syntax, access, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}
// Every array below closes with this all-null record.
const QvSNMPVar kEnd = Var(nullptr, 0, 0, nullptr);

// One scalar per syntax, in the order of the device's .1.1 to .1.9 objects. The read and write
// tests match expected values to items by this position. Counter and gauge are read-only, so the
// write test fills only the first seven.
const QvSNMPVar kSyntaxes[] = {Var(X ".1.1", S::Integer),
                               Var(X ".1.2", S::DisplayStr),
                               Var(X ".1.3", S::OctetStr),
                               Var(X ".1.4", S::ObjectId),
                               Var(X ".1.5", S::IpAddress),
                               Var(X ".1.6", S::TimeTicks),
                               Var(X ".1.7", S::MacAddress),
                               Var(X ".1.8", S::Counter, A::ReadOnly),
                               Var(X ".1.9", S::Guage, A::ReadOnly),
                               kEnd};

// Three readable system objects plus .99, marked Invalid. kMissing shows that asking for .99 fails
// with -102. So the empty Instance and empty report list in the read test show the Invalid entry
// was left out of the request.
const QvSNMPVar kSystem[] = {Var("1.3.6.1.2.1.1.1", S::DisplayStr, A::ReadOnly),
                             Var("1.3.6.1.2.1.1.2", S::ObjectId, A::ReadOnly),
                             Var("1.3.6.1.2.1.1.3", S::TimeTicks, A::ReadOnly),
                             Var("1.3.6.1.2.1.1.99", S::Integer, A::ReadWrite | A::Invalid), kEnd};

// An object the device does not have, used to provoke the missing-variable failure.
const QvSNMPVar kMissing[] = {Var("1.3.6.1.2.1.1.99", S::Integer, A::ReadOnly), kEnd};

// Columns of table .2.1. The device has three rows in the first two columns but only two in the
// third (.2.1.3.1 and .2.1.3.2), so row 3's third cell has nothing to read.
const QvSNMPVar kShortColumn[] = {Var(X ".2.1.1", S::Integer, A::ReadOnly),
                                  Var(X ".2.1.2", S::DisplayStr, A::ReadOnly),
                                  Var(X ".2.1.3", S::IpAddress, A::ReadOnly), kEnd};

// The two NotAccess columns do not exist on the device. Because lists built from this array are
// given two key columns, their values come from decoding each row's index.
const QvSNMPVar kKeyed[] = {Var(X ".3.1.1", S::MacAddress, A::NotAccess),
                            Var(X ".3.1.2", S::DisplayStr, A::NotAccess),
                            Var(X ".3.1.3", S::Integer, A::ReadWrite), kEnd};

// Writable system strings at positions 0 (.6), 1 (.1) and 2 (.5). A numbers list such as "0,2"
// selects positions, so it writes .6 and .5 and never .1.
const QvSNMPVar kWritable[] = {Var("1.3.6.1.2.1.1.6", S::DisplayStr),
                               Var("1.3.6.1.2.1.1.1", S::DisplayStr),
                               Var("1.3.6.1.2.1.1.5", S::DisplayStr), kEnd};

// What the device answers for system.1.0. Tests check that it survives every write.
const char* const kSysDescrText = "LMR-7300AP Wireless Access Point";

// One device with the extra objects and one counter folder per test program.
struct Shared {
    // Declared before device because members are built in declaration order, and the device's
    // configuration is written into this folder.
    lmrtest::TempDir dir;
    // Configured here with the extra objects, but only started in the constructor.
    lmrtest::SimDevice device{reqtest::WithExtraObjects(dir, kExtraObjects)};
    // Starts the device and opens the global session in the same folder. A failed start surfaces
    // later through SetUp's running() assertion, which prints the device's error.
    Shared() {
        device.start();
        CreateGlobalSession(dir.path());
    }
};
// Built on the first call and kept for the whole program, so all tests share one device and one
// session. Tests that talk to their own agents still call World() just to have the session.
Shared& World() {
    static Shared world;
    return world;
}

class RequestTest : public ::testing::TestWithParam<int> {
protected:
    // Resets the globals that new requests start from. No test here sets a port, yet each reaches
    // the device. Resetting every time keeps a test that alters them from leaking into the next.
    void SetUp() override {
        ASSERT_TRUE(Dev().running()) << Dev().error();
        g_reports.clear();
        g_DefaultDevice.Port = static_cast<uint16_t>(Dev().port());
        g_DefaultSecurity = QvSNMPSecurity{};
        // The test parameter is the version number, so every test runs once each with 0, 1 and 2.
        g_DefaultSecurity.Version = static_cast<uint8_t>(GetParam());
        g_DefaultTimeout = 50;
    }
    // Drops any fault injected with fault(), so a delay or error answer cannot reach the next
    // test.
    void TearDown() override { Dev().clearFaults(); }
    static lmrtest::SimDevice& Dev() { return World().device; }

    // Walks the request's table synchronously; one map of values per row.
    static std::vector<std::vector<std::string>> Walk(QvSNMPRequest& r, bool* ok) {
        std::vector<std::vector<std::string>> rows;
        // first is true only for the opening Get; later calls continue from the row reached. The
        // loop ends when Get reports no further row, with 100 rows as a bound in case a walk never
        // ends.
        for (bool first = true; rows.size() < 100 && r.Get(ok, first); first = false) {
            rows.emplace_back();
            // The next Get overwrites the same records, so each row's values are copied out at
            // once.
            for (int i = 0; i < r.vars.Count(); ++i)
                rows.back().push_back(*r.vars.Item(i)->Value);
        }
        return rows;
    }
};

TEST_P(RequestTest, ReadsEverySyntaxOfTheStaticTables) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kSyntaxes, SVT_SV, 0);
    bool ok = true;
    // For a list of single values Get returns false even on success. Only ok, which stays true
    // unless something failed, tells success.
    EXPECT_FALSE(r.Get(&ok, true));
    // gtest builds this message only when the assertion fails, and a failure always leaves a
    // report, so g_reports[0] exists whenever it is read.
    ASSERT_TRUE(ok) << g_reports[0].Message;
    // Values appear in the layer's display format. The 8640100 timeticks are hundredths of a
    // second: 86401 seconds, that is one day and one second, shown as "1 day 0:00:01.00". Octet
    // and MAC strings come out as upper-case hex.
    const char* expected[] = {"-5",       "hello world",      "00FF10",       "1.3.6.1.4.1.32473.1",
                              "10.1.2.3", "1 day 0:00:01.00", "000D0A1B2C3D", "4294967295",
                              "7"};
    for (int i = 0; i < r.vars.Count(); ++i) {
        EXPECT_EQ(*r.vars.Item(i)->Value, expected[i]) << i;
        // A scalar's instance is its own identifier with ".0" appended.
        EXPECT_EQ(*r.vars.Item(i)->Instance, std::string(r.vars.Item(i)->Oid) + ".0");
    }
}

TEST_P(RequestTest, WritesEverySyntaxOfTheStaticTables) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kSyntaxes, SVT_SV, 0);
    // Seven values for the seven writable items. The second carries the version, so each run
    // writes text the previous run did not leave behind.
    const std::vector<std::string> values = {"-2147483648",  "set by " + std::to_string(GetParam()),
                                             "0a0B0c",       "1.3.6.1.4.1.32473.99.7",
                                             "172.16.254.1", "2 days, 1:02:03.04",
                                             "0050C2A1B2C3"};
    for (size_t i = 0; i < values.size(); ++i)
        *r.vars.Item(static_cast<int>(i))->Value = values[i];
    bool ok = true;
    // An empty numbers list with no value vector sends the values already stored in the items. As
    // with Get, a single-value Set returns false and reports success through ok.
    EXPECT_FALSE(r.Set(&ok, "", nullptr));
    ASSERT_TRUE(ok) << g_reports[0].Message;
    // What the device holds, as it shows it.
    EXPECT_EQ(Dev().peek(X ".1.1.0"), "-2147483648");
    EXPECT_EQ(Dev().peek(X ".1.5.0"), "172.16.254.1");
    // The device keeps timeticks as hundredths. "2 days, 1:02:03.04" is 172800 + 3723 = 176523
    // seconds plus 4 hundredths, which is 17652304.
    EXPECT_EQ(Dev().peek(X ".1.6.0"), "17652304");
    // And read back through the layer.
    QvSNMPRequest check;
    check.vars = QvSNMPVarList(kSyntaxes, SVT_SV, 0);
    check.Get(&ok, true);
    ASSERT_TRUE(ok);
    // A null entry means the value read back must equal the one written. Hex written as "0a0B0c"
    // returns in upper case.
    const char* back[] = {
        "-2147483648",        nullptr,       "0A0B0C", "1.3.6.1.4.1.32473.99.7", "172.16.254.1",
        "2 days, 1:02:03.04", "0050C2A1B2C3"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(*check.vars.Item(i)->Value, back[i] ? back[i] : values[static_cast<size_t>(i)])
            << i;
}

TEST_P(RequestTest, ReadsScalarsAndLeavesInvalidOut) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    bool ok = true;
    EXPECT_FALSE(r.Get(&ok, true));
    EXPECT_TRUE(ok);
    // No report at all: the Invalid item was never asked for, so the missing object behind it
    // cannot fail the read.
    EXPECT_TRUE(g_reports.empty());
    EXPECT_EQ(*r.vars.Item(0)->Value, kSysDescrText);
    EXPECT_EQ(*r.vars.Item(1)->Value, "1.3.6.1.4.1.32473.10.37.15");
    // Uptime changes between runs, so only its form is checked: the text contains a colon.
    EXPECT_NE(r.vars.Item(2)->Value->find(':'), std::string::npos);
    EXPECT_EQ(*r.vars.Item(0)->Instance, "1.3.6.1.2.1.1.1.0");
    EXPECT_TRUE(r.vars.Item(3)->Instance->empty());
}

// Single values named with their instance: the answer's identifier is the
// variable's own, with no index after it.
TEST_P(RequestTest, ReadsSingleValuesByTheirFullIdentifiers) {
    const QvSNMPVar full[] = {Var(X ".1.1.0", S::Integer), Var(X ".1.2.0", S::DisplayStr), kEnd};
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(full, MVT_SV, 0);
    bool ok = true;
    EXPECT_FALSE(r.Get(&ok, true));
    EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
    // These are compared with the device's current values, not constants, because the write test
    // runs first and changes both objects. value_or("?") makes a missing object fail the
    // comparison.
    EXPECT_EQ(*r.vars.Item(0)->Value, Dev().peek(X ".1.1.0").value_or("?"));
    EXPECT_EQ(*r.vars.Item(1)->Value, Dev().peek(X ".1.2.0").value_or("?"));
    EXPECT_EQ(*r.vars.Item(1)->Instance, X ".1.2.0");
}

TEST_P(RequestTest, MissingObjectIsNoSuchNameInEveryVersion) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kMissing, SVT_SV, 0);
    bool ok = true;
    r.Get(&ok, true);
    EXPECT_FALSE(ok);
    ASSERT_EQ(g_reports.size(), 1u);
    // The same code and message are expected under every version. The one failure is counted both
    // in the report's FailureCount and in the request's Failures.
    EXPECT_EQ(g_reports[0].Code, -102);
    EXPECT_EQ(g_reports[0].Message, "(SNMP) Variable does not exist!");
    EXPECT_EQ(g_reports[0].FailureCount, 1);
    EXPECT_EQ(r.Failures, 1);
    // A variable that failed holds the text "(NULL)" instead of a value.
    EXPECT_EQ(*r.vars.Item(0)->Value, "(NULL)");
}

TEST_P(RequestTest, WalkWithAColumnEndingEarlyLeavesItsCellEmpty) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kShortColumn, MVT_FMV, 1);
    bool ok = true;
    using Row = std::vector<std::string>;
    const Row expected[] = {{"1", "a", "192.0.2.1"}, {"2", "b", "192.0.2.2"}, {"3", "c", ""}};
    bool first = true;
    for (const Row& row : expected) {
        // Each of the three Gets must deliver a row; only the first starts the walk.
        ASSERT_TRUE(r.Get(&ok, first));
        first = false;
        EXPECT_EQ((Row{*r.vars.Item(0)->Value, *r.vars.Item(1)->Value, *r.vars.Item(2)->Value}),
                  row);
    }
    // The ended column stands at the others' row, so its next get-next
    // repeats their position.
    EXPECT_EQ(*r.vars.Item(2)->Instance, X ".2.1.3.3");
    // After row 3 the walk ends with ok still true and nothing reported.
    EXPECT_FALSE(r.Get(&ok, false));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(g_reports.empty());
}

TEST_P(RequestTest, WalkDecodesKeysAndSetsARow) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    // Two key columns, decoded from each row's index.
    r.vars = QvSNMPVarList(kKeyed, MVT_UMV, 2);
    bool ok = true;
    auto rows = Walk(r, &ok);
    EXPECT_TRUE(ok);
    using Row = std::vector<std::string>;
    ASSERT_EQ(rows.size(), 2u);
    // Earlier version runs write 70 plus their version into this cell, so the expected value is
    // whatever the device holds now.
    const std::string held = Dev().peek(X ".3.1.3.0.13.10.27.44.61.2.97.98").value_or("?");
    // The index 0.13.10.27.44.61.2.97.98 is six bytes, shown as 000D0A1B2C3D, followed by the
    // length 2 and the characters of "ab". The second row's 0.80.194.1.2.3.1.120 decodes the same
    // way to 0050C2010203 and "x".
    EXPECT_EQ(rows[0], (Row{"000D0A1B2C3D", "ab", held}));
    EXPECT_EQ(rows[1], (Row{"0050C2010203", "x", "22"}));
    // After the walk the items stand at the last row's instance.
    EXPECT_EQ(*r.vars.Item(0)->Instance, X ".3.1.1.0.80.194.1.2.3.1.120");

    *r.vars.Item(0)->Value = "000D0A1B2C3D";
    *r.vars.Item(1)->Value = "ab";
    // A different value per version, so the write is visible even when an earlier run already
    // changed the cell.
    const std::string value = std::to_string(70 + GetParam());
    *r.vars.Item(2)->Value = value;
    // Drains earlier entries so only this Set's bindings are compared.
    Dev().takeSetLog();
    r.Set(&ok, "", nullptr);
    EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
    // Only the ReadWrite column is sent. Its index is built from the two key values just stored,
    // which select row one again even though the walk ended on row two.
    EXPECT_EQ(Dev().takeSetLog(),
              std::vector<std::string>{"." X ".3.1.3.0.13.10.27.44.61.2.97.98"});
    EXPECT_EQ(Dev().peek(X ".3.1.3.0.13.10.27.44.61.2.97.98"), value);
}

TEST_P(RequestTest, WalkOfAnEmptyColumnYieldsNoRow) {
    // Column 9 of table .2.1 does not exist on the device.
    const QvSNMPVar empty[] = {Var(X ".2.1.9", S::Integer, A::ReadOnly), kEnd};
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(empty, MVT_FMV, 0);
    bool ok = true;
    // The walk yields no row, and that is not a failure.
    EXPECT_FALSE(r.Get(&ok, true));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(g_reports.empty());
}

TEST_P(RequestTest, GetNextOnSingleValuesRaises) {
    QvSNMPRequest r;
    // No ResultCallback is set. Asking for the next row of a single-value list is a usage error
    // that throws with help context -510.
    r.vars = QvSNMPVarList(kSystem, MVT_SV, 0);
    bool ok = true;
    try {
        r.Get(&ok, false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext(), -510);
    }
}

TEST_P(RequestTest, SetWritesOnlyTheNumberedAndRestores) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kWritable, SVT_SV, 0);
    *r.vars.Item(1)->Value = "keep";
    bool ok = true;
    // values[0] goes to item 0 and values[1] to item 2, the positions listed in "0,2". Item 1 is
    // not listed, so its "keep" never goes out.
    std::vector<std::string> values = {"loc-" + std::to_string(GetParam()), "name-x"};
    Dev().takeSetLog();
    EXPECT_FALSE(r.Set(&ok, "0,2", &values));
    EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
    // After the send, listed items get back what they held before. Item 0 held nothing, so it is
    // empty again, and every access is as it was.
    EXPECT_EQ(*r.vars.Item(0)->Value, "");
    EXPECT_EQ(*r.vars.Item(1)->Value, "keep");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.vars.Item(i)->Access, A::ReadWrite) << i;
    EXPECT_EQ(Dev().takeSetLog(),
              (std::vector<std::string>{".1.3.6.1.2.1.1.6.0", ".1.3.6.1.2.1.1.5.0"}));
    // The device is read by object name: system.6.0 is the same object as item 0's identifier plus
    // ".0".
    EXPECT_EQ(Dev().peek("system.6.0"), values[0]);
    EXPECT_EQ(Dev().peek("system.5.0"), "name-x");
    // Item 1's local "keep" never reached the device.
    EXPECT_EQ(Dev().peek("system.1.0"), kSysDescrText);
}

TEST_P(RequestTest, RefusedSetIsReportedAndRestores) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kWritable, SVT_SV, 0);
    bool ok = true;
    std::vector<std::string> values = {"x"};
    // The device answers sets of system.6.0 with genErr until TearDown clears the fault.
    ASSERT_TRUE(Dev().fault("system.6.0", "genErr", "set"));
    r.Set(&ok, "0", &values);
    EXPECT_FALSE(ok);
    ASSERT_EQ(g_reports.size(), 1u);
    // A refused set is reported once with -105, and the items are restored just as after a
    // success.
    EXPECT_EQ(g_reports[0].Code, -105);
    EXPECT_EQ(*r.vars.Item(0)->Value, "");
    EXPECT_EQ(r.vars.Item(1)->Access, A::ReadWrite);
}

TEST_P(RequestTest, WrongCommunityTimesOut) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    // The agent does not answer a wrong community, so the request waits out its timeout and
    // reports -405.
    r.Security.ReadCommunity = "wrong";
    // A short timeout and no retries limit the wait to one period.
    r.Timeout = 20;
    r.Retries = 0;
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    bool ok = true;
    r.Get(&ok, true);
    EXPECT_FALSE(ok);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].Code, -405);
}

TEST_P(RequestTest, DeadPortTimesOutWithClassText) {
    // No reply ever comes from this port, so the request can only time out.
    lmrtest::SilentPort dead;
    ASSERT_TRUE(dead.ok());
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.Device.Port = dead.port();
    r.Timeout = 20;
    r.Retries = 0;
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    bool ok = true;
    r.Get(&ok, true);
    EXPECT_FALSE(ok);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].Code, -405);
    // The timeout text carries the (SNMPClass) prefix, unlike the other messages here.
    EXPECT_EQ(g_reports[0].Message, "(SNMPClass) SNMP request timed out!");
    EXPECT_EQ(g_reports[0].FailureCount, 1);
}

TEST_P(RequestTest, InvalidAddressRaises) {
    QvSNMPRequest r;
    // Names under .invalid never resolve. The failure is thrown out of Get instead of being
    // reported to a callback.
    r.Device.Address = "no.such.host.invalid";
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    bool ok = true;
    try {
        r.Get(&ok, true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext(), -509);
        EXPECT_EQ(e.Message(), "(QvSNMP++) Invalid IP Address or DNS name!");
    }
}

TEST_P(RequestTest, AsyncWalkCompletesThroughThePump) {
    QvSNMPRequest r;
    r.vars = QvSNMPVarList(kShortColumn, MVT_FMV, 1);
    std::vector<std::string> col3;
    bool finished = false;
    int code = -1;
    // Every completion before the last stores column 3 and asks for the next row from inside the
    // closure. The call marked Finished comes after the last row and ends the chain.
    QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList* list) {
        code = e->Code;
        // The closure receives the request's own list, not a copy.
        EXPECT_EQ(list, &r.vars);
        if (e->Finished) {
            finished = true;
            return;
        }
        col3.push_back(*list->Item(2)->Value);
        r.GetAsync(next, false);
    };
    r.GetAsync(next, true);
    // GetAsync only sends, and the one reply due is counted as outstanding.
    EXPECT_EQ(r.Outstanding, 1);
    EXPECT_TRUE(col3.empty()) << "completions run only from the pump";
    // Pumps posted completions for up to 2000 rounds, each followed by a pause of one millisecond.
    for (int i = 0; i < 2000 && !finished; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(code, 0);
    // Row 3 has no third cell, so its value is empty.
    EXPECT_EQ(col3, (std::vector<std::string>{"192.0.2.1", "192.0.2.2", ""}));
    EXPECT_EQ(r.Outstanding, 0);
}

TEST_P(RequestTest, AsyncGetReportsTheDeviceAndFailures) {
    QvSNMPRequest r;
    // No ResultCallback, so the failure reaches the test only through the closure.
    r.vars = QvSNMPVarList(kMissing, SVT_SV, 0);
    QvSNMPError got;
    int calls = 0;
    r.GetAsync(
        [&](QvSNMPError* e, QvSNMPVarList*) {
            got = *e;
            ++calls;
        },
        true);
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got.Code, -102);
    // ErrorIndex 1 names the first binding as the one that failed, and the error carries the
    // device the request used.
    EXPECT_EQ(got.ErrorIndex, 1);
    EXPECT_EQ(got.Finished, 1);
    EXPECT_EQ(got.Device.Address, "127.0.0.1");
    EXPECT_EQ(got.Device.Port, Dev().port());
    EXPECT_EQ(r.Failures, 0) << "completion failures are not counted";
}

TEST_P(RequestTest, AsyncSetDoesNotStoreTheReply) {
    QvSNMPRequest r;
    r.vars = QvSNMPVarList(kWritable, SVT_SV, 0);
    std::vector<std::string> values = {"async-set"};
    int calls = 0, code = -1;
    r.SetAsync(
        [&](QvSNMPError* e, QvSNMPVarList*) {
            code = e->Code;
            ++calls;
        },
        "0", &values);
    // SetAsync restores the item's old value as soon as the request is sent, before any reply.
    EXPECT_EQ(*r.vars.Item(0)->Value, "") << "restored right after the send";
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, 0);
    // The reply is not written into the list either.
    EXPECT_EQ(*r.vars.Item(0)->Value, "");
    EXPECT_EQ(Dev().peek("system.6.0"), "async-set");
}

TEST_P(RequestTest, AsyncSendThatFailsIsCountedDown) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.Security.Version = 7; // refused before anything is sent
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    int calls = 0, code = 0;
    r.GetAsync(
        [&](QvSNMPError* e, QvSNMPVarList*) {
            code = e->Code;
            ++calls;
        },
        true);
    // The send failure is reported through ResultCallback during GetAsync itself, before any
    // pumping, and counted in Failures.
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].Code, -416);
    EXPECT_EQ(r.Failures, 1);
    // The closure still runs once, from the pump, with the same code, and Outstanding falls to
    // zero. No sleep is needed because no reply is awaited.
    for (int i = 0; i < 100 && r.Outstanding > 0; ++i)
        ProcessMessages();
    EXPECT_EQ(r.Outstanding, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, -416);
}

TEST_P(RequestTest, DestroyingWithAReplyDueWaitsForIt) {
    // Delays the device's answer to gets of system.1.0, so the reply is still due when the request
    // is destroyed.
    ASSERT_TRUE(Dev().fault("system.1.0", "timeout", "get", 300));
    int calls = 0;
    auto r = std::make_unique<QvSNMPRequest>();
    r->Timeout = 200;
    r->vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    std::string value;
    r->GetAsync(
        [&](QvSNMPError* e, QvSNMPVarList* list) {
            ++calls;
            EXPECT_EQ(e->Code, 0);
            value = *list->Item(0)->Value;
        },
        true);
    EXPECT_EQ(r->Outstanding, 1);
    // reset runs the destructor, which must not return before the reply's closure has run.
    // Afterwards the closure ran once, the value was read and the session has nothing pending.
    r.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value, kSysDescrText);
    EXPECT_EQ(g_Snmp->Pending(), 0);
}

// A form deletes its request from the completion: the destructor must not
// wait for that running completion, and nothing may touch the request after.
// A wait would handle the call posted just before, so no clock is needed.
TEST_P(RequestTest, ClosureMayDeleteItsOwnRequest) {
    QvSNMPRequest* r = new QvSNMPRequest;
    r->vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    int calls = 0;
    // posted turns true only when a pump runs the call posted inside the closure.
    // postedDuringDelete samples it right after delete returns.
    bool posted = false, postedDuringDelete = true;
    r->GetAsync(
        [&](QvSNMPError*, QvSNMPVarList*) {
            ++calls;
            PostCall([&] { posted = true; });
            // If the destructor pumped to wait for this running completion, it would run the
            // posted call first and set posted.
            delete r;
            postedDuringDelete = posted;
        },
        true);
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(postedDuringDelete) << "the destructor waited for the completion that runs it";
    // The next pump runs the call, showing it was only queued during the delete.
    ProcessMessages();
    EXPECT_TRUE(posted);
}

// While the destructor waits for a reply the owner is half destroyed: a
// click or a key must not reach it then, while posted work and the reply
// still run. The input is not lost: a later loop delivers it.
TEST_P(RequestTest, DestructorWaitHoldsUserInputBack) {
    // Counts the key presses and mouse presses the form receives, and still passes each event on
    // to QWidget.
    struct Target : QWidget {
        int keys = 0, clicks = 0;
        bool event(QEvent* e) override {
            keys += e->type() == QEvent::KeyPress;
            clicks += e->type() == QEvent::MouseButtonPress;
            return QWidget::event(e);
        }
    } form;
    // The delayed answer makes the destructor wait while input is queued for the form.
    ASSERT_TRUE(Dev().fault("system.1.0", "timeout", "get", 200));
    auto r = std::make_unique<QvSNMPRequest>();
    r->Timeout = 200;
    r->vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    int calls = 0, keysAtReply = -1;
    r->GetAsync(
        [&](QvSNMPError* e, QvSNMPVarList*) {
            ++calls;
            EXPECT_EQ(e->Code, 0);
            keysAtReply = form.keys + form.clicks;
        },
        true);
    bool posted = false;
    // A key and a click are queued for the form before the destruction, with a posted call behind
    // them.
    QCoreApplication::postEvent(&form,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(&form, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1),
                                                       QPointF(1, 1), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    PostCall([&] { posted = true; });
    // While this wait lasts, the reply and the posted call run, but neither input event reaches
    // the form.
    r.reset();
    EXPECT_EQ(calls, 1) << "the destructor did not wait for the reply";
    // At the moment of the reply no input had arrived either.
    EXPECT_EQ(keysAtReply, 0);
    EXPECT_TRUE(posted);
    EXPECT_EQ(form.keys, 0);
    EXPECT_EQ(form.clicks, 0);
    // The held-back input is delivered by the next pump.
    ProcessMessages();
    EXPECT_EQ(form.keys, 1);
    EXPECT_EQ(form.clicks, 1);
}

// Forms keep pointers to the records of their list and to the values in
// them; a write must leave every record where it was.
TEST_P(RequestTest, WritesKeepEveryRecordInPlace) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(kWritable, SVT_SV, 0);
    std::vector<QvSNMPVar*> records;
    std::vector<std::string*> values;
    // Pointers to each record and its value string are taken before any write, and each value gets
    // its own text to check.
    for (int i = 0; i < r.vars.Count(); ++i) {
        records.push_back(r.vars.Item(i));
        values.push_back(r.vars.Item(i)->Value);
        *values.back() = "kept " + std::to_string(i);
    }
    // Each item must still be the same record with the same value string, holding its own text and
    // ReadWrite access.
    auto same = [&](const char* what) {
        for (int i = 0; i < r.vars.Count(); ++i) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
            EXPECT_EQ(r.vars.Item(i), records[static_cast<size_t>(i)]);
            EXPECT_EQ(r.vars.Item(i)->Value, values[static_cast<size_t>(i)]);
            EXPECT_EQ(*values[static_cast<size_t>(i)], "kept " + std::to_string(i));
            EXPECT_EQ(records[static_cast<size_t>(i)]->Access, A::ReadWrite);
        }
    };
    std::vector<std::string> written = {"in place " + std::to_string(GetParam())};
    bool ok = true;
    // Item 0 carries "in place N" only for the send, so afterwards it holds "kept 0" again.
    r.Set(&ok, "0", &written);
    EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
    same("Set");
    int calls = 0;
    r.SetAsync([&](QvSNMPError*, QvSNMPVarList*) { ++calls; }, "0", &written);
    // Checked right after SetAsync returns, before any reply has arrived.
    same("SetAsync");
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    EXPECT_EQ(calls, 1);
    // The sent value reached the device, even though the list kept its own text.
    EXPECT_EQ(Dev().peek("system.6.0"), written[0]);
}

// A refused write stays a failure whatever the version: with SNMPv1 a set of
// a read-only column arrives as noSuchName with the binding that was sent,
// which on a read would end a walk. The key is decoded, not read, so the
// written column's identifier is the one it last received.
TEST_P(RequestTest, AsyncSetOfATableRefusedIsAFailure) {
    // The key column is NotAccess. Column 2 is writable in this list but read-only on the device,
    // so the agent refuses the set.
    const QvSNMPVar row[] = {Var(X ".2.1.1", S::Integer, A::NotAccess),
                             Var(X ".2.1.2", S::DisplayStr, A::ReadWrite), kEnd};
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    r.vars = QvSNMPVarList(row, MVT_UMV, 1);
    bool ok = true;
    // Reads row 1, so the items hold its instance for the write.
    ASSERT_TRUE(r.Get(&ok, true));
    ASSERT_EQ(*r.vars.Item(1)->Instance, X ".2.1.2.1");
    *r.vars.Item(1)->Value = "refused";
    QvSNMPError got;
    int calls = 0;
    Dev().takeSetLog();
    r.SetAsync(
        [&](QvSNMPError* e, QvSNMPVarList*) {
            got = *e;
            ++calls;
        },
        "", nullptr);
    for (int i = 0; i < 2000 && calls == 0; ++i) {
        ProcessMessages();
        usleep(1000);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_NE(got.Code, 0) << "a refused set reported as success";
    // Version 0 must give -102; the other versions need only a non-zero code.
    if (GetParam() == 0) {
        EXPECT_EQ(got.Code, -102);
    }
    EXPECT_EQ(got.Finished, 1);
    // The device still holds row 1's original "a".
    EXPECT_EQ(Dev().peek(X ".2.1.2.1"), "a");
}

// An address text the device cannot take raises before anything is sent.
TEST_P(RequestTest, MalformedAddressIsNotSent) {
    const QvSNMPVar address[] = {Var(X ".1.5", S::IpAddress), kEnd};
    // A known starting value, so any write that slipped through would show.
    ASSERT_TRUE(Dev().poke(X ".1.5.0", "10.9.8.7"));
    // The three texts: too few parts, a part above 255, and empty.
    for (const char* text : {"1.2.3", "256.0.0.1", ""}) {
        SCOPED_TRACE(text);
        QvSNMPRequest r;
        r.vars = QvSNMPVarList(address, SVT_SV, 0);
        *r.vars.Item(0)->Value = text;
        Dev().takeSetLog();
        bool ok = true;
        try {
            r.Set(&ok, "", nullptr);
            ADD_FAILURE() << "sent";
        } catch (const Exception& e) {
            // Set throws -511 before anything is sent.
            EXPECT_EQ(e.HelpContext(), -511);
        }
        // The item keeps the typed text instead of being restored.
        EXPECT_EQ(*r.vars.Item(0)->Value, text);
        int calls = 0;
        // SetAsync throws as well and leaves nothing outstanding.
        EXPECT_THROW(r.SetAsync([&](QvSNMPError*, QvSNMPVarList*) { ++calls; }, "", nullptr),
                     Exception);
        EXPECT_EQ(r.Outstanding, 0);
        EXPECT_TRUE(Dev().takeSetLog().empty());
        EXPECT_EQ(Dev().peek(X ".1.5.0"), "10.9.8.7");
    }
    QvSNMPRequest r;
    r.vars = QvSNMPVarList(address, SVT_SV, 0);
    *r.vars.Item(0)->Value = " 192.168.001.010 ";
    bool ok = true;
    r.Set(&ok, "", nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dev().peek(X ".1.5.0"), "192.168.1.10");
}

// A table without key columns: its rows are known by their instance alone. A
// column that ends early, or that the device lacks, waits at the others' row
// and the walk visits every row, synchronously and through the pump.
TEST_P(RequestTest, WalkOfATableWithoutKeysVisitsEveryRow) {
    // .2.1.8 does not exist on the device, so the middle column has no cell in any row.
    const QvSNMPVar lacking[] = {Var(X ".2.1.1", S::Integer, A::ReadOnly),
                                 Var(X ".2.1.8", S::Integer, A::ReadOnly),
                                 Var(X ".2.1.2", S::DisplayStr, A::ReadOnly), kEnd};
    using Row = std::vector<std::string>;
    struct Case {
        const char* what;
        const QvSNMPVar* table;
        std::vector<Row> rows;
    } cases[] = {
        {"short column",
         kShortColumn,
         {{"1", "a", "192.0.2.1"}, {"2", "b", "192.0.2.2"}, {"3", "c", ""}}},
        {"missing column", lacking, {{"1", "", "a"}, {"2", "", "b"}, {"3", "", "c"}}},
    };
    // Copies every item's value; one row of the walk.
    auto rowOf = [](const QvSNMPVarList& l) {
        Row row;
        for (int i = 0; i < l.Count(); ++i)
            row.push_back(*l.Item(i)->Value);
        return row;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_reports.clear();
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        // Zero key columns, so rows are known only by their instance.
        r.vars = QvSNMPVarList(c.table, MVT_FMV, 0);
        bool ok = true;
        std::vector<Row> rows;
        // 10 rows bound the loop in case a walk never ends.
        for (bool first = true; rows.size() < 10 && r.Get(&ok, first); first = false)
            rows.push_back(rowOf(r.vars));
        EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
        EXPECT_EQ(rows, c.rows);
        // No item's instance ends with a dot, including the column the device lacks entirely.
        for (int i = 0; i < r.vars.Count(); ++i)
            EXPECT_NE(r.vars.Item(i)->Instance->back(), '.') << i;

        std::vector<Row> async;
        bool finished = false;
        int code = -1;
        // The same walk again through the pump, stopping at Finished or after 10 rows.
        QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList* list) {
            code = e->Code;
            if (e->Finished || async.size() >= 10) {
                finished = true;
                return;
            }
            async.push_back(rowOf(*list));
            r.GetAsync(next, false);
        };
        r.GetAsync(next, true);
        for (int i = 0; i < 3000 && !finished; ++i) {
            ProcessMessages();
            usleep(1000);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(async, c.rows);
    }
}

// A cell the device lacks: the agent's get-next for its column skips to the
// column's next row. Every row stays in line with its own index (compared
// as numbers: 10 after 2), the missing cell is empty, no row is invented,
// and the keys a write would use are the row's own; synchronously and
// through the pump.
TEST_P(RequestTest, WalkKeepsRowsInLineAcrossHoles) {
    const QvSNMPVar readKey[] = {Var(X ".4.1.1", S::Integer, A::ReadOnly),
                                 Var(X ".4.1.2", S::DisplayStr, A::ReadOnly),
                                 Var(X ".4.1.3", S::IpAddress, A::ReadOnly), kEnd};
    const QvSNMPVar hiddenKey[] = {Var(X ".4.1.1", S::Integer, A::NotAccess),
                                   Var(X ".4.1.2", S::DisplayStr, A::ReadOnly),
                                   Var(X ".4.1.3", S::IpAddress, A::ReadOnly), kEnd};
    using Row = std::vector<std::string>; // index, then the three values
    // Expected rows of the full table, each starting with its index.
    const Row r1 = {"1", "1", "a", "192.0.2.1"}, r2 = {"2", "2", "b", "192.0.2.2"},
              r10 = {"10", "10", "c", "192.0.2.10"};
    // Blanks one value. The first value sits at position 1, after the index, hence column + 1.
    auto with = [](Row row, size_t column, const char* value) {
        row[column + 1] = value;
        return row;
    };
    struct Case {
        const char* what;
        const QvSNMPVar* table;
        uint8_t keys;
        std::vector<const char*> holes;
        std::vector<Row> rows;
    } cases[] = {
        {"no hole", readKey, 1, {}, {r1, r2, r10}},
        {"first row of a column", readKey, 1, {X ".4.1.2.1"}, {with(r1, 1, ""), r2, r10}},
        {"middle row of the last column", readKey, 1, {X ".4.1.3.2"}, {r1, with(r2, 2, ""), r10}},
        {"last row of a column", readKey, 1, {X ".4.1.2.10"}, {r1, r2, with(r10, 1, "")}},
        {"a column missing entirely",
         readKey,
         1,
         {X ".4.1.3"},
         {with(r1, 2, ""), with(r2, 2, ""), with(r10, 2, "")}},
        // The key is the index: decoded from it whether its own cell came or not.
        {"key column's first cell", readKey, 1, {X ".4.1.1.1"}, {r1, r2, r10}},
        {"key column's last cell", readKey, 1, {X ".4.1.1.10"}, {r1, r2, r10}},
        {"key column missing entirely", readKey, 1, {X ".4.1.1"}, {r1, r2, r10}},
        {"a hole in every column",
         readKey,
         1,
         {X ".4.1.1.2", X ".4.1.2.1", X ".4.1.3.10"},
         {with(r1, 1, ""), r2, with(r10, 2, "")}},
        {"key not read, first row of a column",
         hiddenKey,
         1,
         {X ".4.1.2.1"},
         {with(r1, 1, ""), r2, r10}},
        {"key not read, last row of the last column",
         hiddenKey,
         1,
         {X ".4.1.3.10"},
         {r1, r2, with(r10, 2, "")}},
        {"no key columns",
         readKey,
         0,
         {X ".4.1.1.1", X ".4.1.2.2"},
         {with(r1, 0, ""), with(r2, 1, ""), r10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_reports.clear();
        // Restores the device's objects, including cells removed by the previous case, before
        // punching this case's holes.
        ASSERT_TRUE(Dev().reset());
        for (const char* hole : c.holes)
            ASSERT_TRUE(Dev().remove(hole)) << hole;
        std::vector<Row> expected = c.rows;
        // A NotAccess key is decoded from the index, so its value equals the index in every row.
        if (c.table == hiddenKey) {
            for (Row& row : expected)
                row[1] = row[0];
        }
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        // c.keys key columns. In the last case it is 0, so the key column is read like the others
        // and a hole in it leaves its cell empty.
        r.vars = QvSNMPVarList(c.table, MVT_FMV, c.keys);
        auto rowOf = [&](const QvSNMPRequest& q) {
            // Each row starts with the index the walk reports it is at.
            Row row{q.RowIndex()};
            for (int i = 0; i < q.vars.Count(); ++i)
                row.push_back(*q.vars.Item(i)->Value);
            return row;
        };
        bool ok = true;
        std::vector<Row> rows;
        for (bool first = true; rows.size() < 10 && r.Get(&ok, first); first = false) {
            rows.push_back(rowOf(r));
            if (c.keys > 0) {
                // For keyed tables, the index a write would build from the key values must be the
                // row's own, even when the key's own cell was missing.
                EXPECT_EQ(r.BuildIndexOid(), r.RowIndex()) << "a write of this row";
            }
        }
        EXPECT_TRUE(ok) << (g_reports.empty() ? "" : g_reports[0].Message);
        EXPECT_EQ(rows, expected);

        std::vector<Row> async;
        bool finished = false;
        int code = -1;
        QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList*) {
            code = e->Code;
            if (e->Finished || async.size() >= 10) {
                finished = true;
                return;
            }
            async.push_back(rowOf(r));
            r.GetAsync(next, false);
        };
        r.GetAsync(next, true);
        for (int i = 0; i < 3000 && !finished; ++i) {
            ProcessMessages();
            usleep(1000);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(async, expected);
    }
    // Leaves the full table for later tests.
    EXPECT_TRUE(Dev().reset());
}

INSTANTIATE_TEST_SUITE_P(Versions, RequestTest, ::testing::Values(0, 1, 2));

// SNMPv3 through the request: every device user at its level, and the
// failures a form shows for bad credentials.
class RequestV3Test : public ::testing::TestWithParam<sim::V3User> {
protected:
    void SetUp() override {
        ASSERT_TRUE(World().device.running()) << World().device.error();
        g_reports.clear();
        g_DefaultDevice.Port = static_cast<uint16_t>(World().device.port());
        g_DefaultSecurity = QvSNMPSecurity{};
        // Only the port comes from the device; Use sets the version and credentials.
        g_DefaultTimeout = 300; // v3 discovery and the set side by side with other agents
    }
    // Maps a device user onto the request's security. Level is 1 without auth, 2 with auth only
    // and 3 with auth and priv. "MD5" gives AuthProtocol 2, "SHA" gives 3, anything else 1; "DES"
    // gives PrivProtocol 2, else 1. A user with auth "SHA" and no priv thus gets level 2,
    // AuthProtocol 3 and PrivProtocol 1.
    static void Use(QvSNMPRequest& r, const sim::V3User& u) {
        r.Security.Version = 3;
        r.Security.SecurityModel = 3;
        r.Security.SecurityName = std::string(u.name);
        r.Security.SecurityLevel = u.auth.empty() ? 1 : u.priv.empty() ? 2 : 3;
        r.Security.AuthProtocol = u.auth == "MD5" ? 2 : u.auth == "SHA" ? 3 : 1;
        r.Security.PrivProtocol = u.priv == "DES" ? 2 : 1;
        r.Security.AuthPassword = std::string(u.authPass);
        r.Security.PrivPassword = std::string(u.privPass);
        // Communities are set to text a v3 request must not rely on.
        r.Security.ReadCommunity = "not used";
        r.Security.WriteCommunity = "not used";
    }
};

TEST_P(RequestV3Test, ReadsAndWalksAtTheUsersLevel) {
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    Use(r, GetParam());
    r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
    bool ok = true;
    r.Get(&ok, true);
    // Every device user is expected to read.
    ASSERT_TRUE(ok) << g_reports[0].Message;
    EXPECT_EQ(*r.vars.Item(0)->Value, kSysDescrText);
    QvSNMPRequest walk;
    Use(walk, GetParam());
    walk.vars = QvSNMPVarList(kShortColumn, MVT_FMV, 1);
    int rows = 0;
    // kShortColumn has three rows, so exactly three Gets succeed.
    for (bool first = true; rows < 10 && walk.Get(&ok, first); first = false)
        ++rows;
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows, 3);
}

TEST_P(RequestV3Test, WritesWhenTheUserMay) {
    const sim::V3User& u = GetParam();
    QvSNMPRequest r;
    r.ResultCallback = Collect;
    Use(r, u);
    r.vars = QvSNMPVarList(kWritable, SVT_SV, 0);
    std::vector<std::string> values = {"v3 " + std::string(u.name)};
    bool ok = true;
    r.Set(&ok, "0", &values);
    // The user's writable flag decides whether the set must succeed or be refused.
    if (u.writable) {
        EXPECT_TRUE(ok) << g_reports[0].Message;
        EXPECT_EQ(World().device.peek("system.6.0"), values[0]);
    } else {
        EXPECT_FALSE(ok);
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].Code, -106); // noAccess: a read-only user
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceUsers, RequestV3Test,
                         ::testing::ValuesIn(lmrtest::SimDevice::users()),
                         [](const ::testing::TestParamInfo<sim::V3User>& info) {
                             // Each test instance is named after the device user's name.
                             return std::string(info.param.name);
                         });

sim::V3User DeviceUser(std::string_view name) {
    // Returns the first device user with this name, or a default-constructed user when there is
    // none.
    for (const sim::V3User& u : lmrtest::SimDevice::users())
        if (u.name == name) return u;
    return {};
}

class RequestV3Failure : public RequestV3Test {};

// Bad credentials reach the form as the code it shows; a wrong DES password
// is dropped by the agent and so times out.
TEST_F(RequestV3Failure, BadCredentialsGiveTheirCodes) {
    struct Case {
        const char* what;
        const char* user;
        void (*spoil)(QvSNMPSecurity&);
        int timeout; // 0: the default
        int code;
    } cases[] = {
        {"wrong auth password", "md5user",
         [](QvSNMPSecurity& s) { s.AuthPassword = "not the password"; }, 0, -308},
        {"wrong priv password", "shadesuser",
         [](QvSNMPSecurity& s) { s.PrivPassword = "not the password"; }, 30, -405},
        {"unknown user", "noauthuser", [](QvSNMPSecurity& s) { s.SecurityName = "nobody"; }, 0,
         -304},
        {"short password", "shauser", [](QvSNMPSecurity& s) { s.AuthPassword = "short"; }, 0, -307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_reports.clear();
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        Use(r, DeviceUser(c.user));
        // spoil changes exactly one field after Use has filled in the real credentials.
        c.spoil(r.Security);
        // Only the case that ends in a timeout gets a short timeout and no retries, so it fails
        // quickly.
        if (c.timeout) {
            r.Timeout = c.timeout;
            r.Retries = 0;
        }
        r.vars = QvSNMPVarList(kSystem, SVT_SV, 0);
        bool ok = true;
        // Each spoiled request must fail with one report carrying the case's code.
        r.Get(&ok, true);
        EXPECT_FALSE(ok);
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].Code, c.code);
    }
}

// A device of its own: it restarts in the middle of a walk.
TEST(RequestRestart, WalkFailsDuringTheSilenceAndGoesOnAfterwards) {
    lmrtest::TempDir dir;
    lmrtest::SimOptions o;
    // After a restart the device reports the state "ok silent" and does not answer for the time
    // set here. waitUntilAnswering then waits for it to come back.
    o.silenceSeconds = 1;
    lmrtest::SimDevice dev(reqtest::WithExtraObjects(dir, kExtraObjects, o));
    ASSERT_TRUE(dev.start()) << dev.error();
    // Only the global session is needed; this test uses its own device.
    World(); // the session
    g_reports.clear();
    for (const char* user : {"shauser", "md5user"}) {
        SCOPED_TRACE(user);
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        r.Device.Port = static_cast<uint16_t>(dev.port());
        sim::V3User u = DeviceUser(user);
        r.Security.Version = 3;
        r.Security.SecurityModel = 3;
        r.Security.SecurityName = std::string(u.name);
        // Both users are used at auth-only level, whatever else they support.
        r.Security.SecurityLevel = 2;
        r.Security.AuthProtocol = u.auth == "MD5" ? 2 : 3;
        r.Security.AuthPassword = std::string(u.authPass);
        // Generous while the device answers (a loaded machine is slow to
        // discover the engine), short once it is silent.
        r.Timeout = 200;
        r.Retries = 1;
        r.vars = QvSNMPVarList(kShortColumn, MVT_FMV, 1);
        bool ok = true;
        // The first row is read before the restart.
        ASSERT_TRUE(r.Get(&ok, true)) << (g_reports.empty() ? "" : g_reports.back().Message);
        EXPECT_EQ(*r.vars.Item(1)->Value, "a");
        r.Timeout = 20;
        r.Retries = 0;
        ASSERT_TRUE(dev.restart());
        // Silent: the next row times out and the walk stops where it was.
        bool silent = false;
        // Polls the device state up to 500 times, 10 milliseconds apart, until it reports silence.
        for (int i = 0; i < 500 && !silent; ++i) {
            silent = dev.control("state") == "ok silent";
            if (!silent) usleep(10000);
        }
        ASSERT_TRUE(silent);
        EXPECT_FALSE(r.Get(&ok, false));
        EXPECT_FALSE(ok);
        ASSERT_FALSE(g_reports.empty());
        EXPECT_EQ(g_reports.back().Code, -405);
        // The failed Get leaves column 3 at row 1, which is where the walk resumes.
        EXPECT_EQ(*r.vars.Item(2)->Instance, X ".2.1.3.1");
        ASSERT_TRUE(dev.waitUntilAnswering());
        // Back: the walk goes on from its last row.
        r.Timeout = 50;
        r.Retries = 1;
        ok = true;
        // The walk resumes with row 2.
        ASSERT_TRUE(r.Get(&ok, false)) << g_reports.back().Message;
        EXPECT_TRUE(ok);
        EXPECT_EQ(*r.vars.Item(1)->Value, "b");
        EXPECT_TRUE(r.Get(&ok, false));
        // Row 3 comes next, and then the end of the walk without a failure.
        EXPECT_FALSE(r.Get(&ok, false));
        EXPECT_TRUE(ok);
    }
    // Every simulated device has the same engine id: what the library learnt
    // of this one's engine time must not reach the next device.
    g_Snmp->ForgetEngineTimes();
}

// The end of an agent's view: SNMPv1 answers noSuchName with the request's
// own bindings, SNMPv2c endOfMibView; both end the walk without a failure.
TEST(RequestEndOfView, EndsTheWalkWithoutAFailureInBothVersions) {
    // A private agent whose view covers only the system group, reachable with community "viewed"
    // from the local host.
    testagent::Agent agent("view systemonly included .1.3.6.1.2.1.1\n"
                           "rocommunity viewed 127.0.0.1 -V systemonly\n");
    World();
    // sysORTable, the last table of the system group.
    const QvSNMPVar orTable[] = {Var("1.3.6.1.2.1.1.9.1.1", S::Integer, A::NotAccess),
                                 Var("1.3.6.1.2.1.1.9.1.2", S::ObjectId, A::ReadOnly),
                                 Var("1.3.6.1.2.1.1.9.1.3", S::DisplayStr, A::ReadOnly),
                                 Var("1.3.6.1.2.1.1.9.1.4", S::TimeTicks, A::ReadOnly), kEnd};
    // Rows counted per version, compared after both runs.
    std::map<int, int> rowsByVersion;
    for (int version : {0, 1}) {
        g_reports.clear();
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        r.Device.Port = agent.Port();
        r.Security.Version = static_cast<uint8_t>(version);
        r.Security.ReadCommunity = "viewed";
        r.vars = QvSNMPVarList(orTable, MVT_FMV, 1);
        bool ok = true;
        int rows = 0;
        for (bool first = true; rows < 100 && r.Get(&ok, first); first = false) {
            ++rows;
            // The key is decoded from the index, and this table's rows are numbered from 1, so row
            // n's key is n.
            EXPECT_EQ(*r.vars.Item(0)->Value, std::to_string(rows));
        }
        EXPECT_TRUE(ok) << version;
        // gtest builds this message only on failure, and a failure here means a report exists.
        EXPECT_TRUE(g_reports.empty()) << version << ": " << g_reports[0].Message;
        rowsByVersion[version] = rows;
        // The same through the pump.
        bool finished = false;
        int asyncRows = 0, code = -1;
        QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList*) {
            code = e->Code;
            if (e->Finished) {
                finished = true;
                return;
            }
            ++asyncRows;
            r.GetAsync(next, false);
        };
        r.GetAsync(next, true);
        for (int i = 0; i < 3000 && !finished; ++i) {
            ProcessMessages();
            usleep(1000);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(code, 0) << version;
        EXPECT_EQ(asyncRows, rows) << version;
    }
    // Both versions must find the same rows, and at least one.
    EXPECT_GE(rowsByVersion[0], 1);
    EXPECT_EQ(rowsByVersion[0], rowsByVersion[1]);
}

// noSuchName in a walk: with the bindings that were sent it ends the walk and
// nothing failed; with any other binding the agent refused the walk, which is
// a failure (ok false) and never also a success.
TEST(RequestNoSuchName, EndsTheWalkOrFailsNeverBoth) {
    World();
    // A single column with no key columns.
    const QvSNMPVar column[] = {Var(X ".2.1.1", S::Integer, A::ReadOnly), kEnd};
    struct Case {
        const char* what;
        const char* answered; // the binding of the noSuchName reply; null: the one sent
        bool ok;
        int reports;
        int asyncCode;
    } cases[] = {
        {"echoed", nullptr, true, 0, 0},
        {"another binding", "1.3.6.1.2.1.1.1.0", false, 1, -102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row, then noSuchName for the one after it.
        fakeagent::Agent agent([&](int, const std::vector<std::string>& oids) {
            fakeagent::Response resp;
            if (oids.size() == 1 && oids[0] == X ".2.1.1") {
                resp.bindings.push_back({X ".2.1.1.1", 7});
                return resp;
            }
            resp.errorStatus = 2;
            resp.errorIndex = 1;
            for (const std::string& oid : oids)
                resp.bindings.push_back({c.answered ? c.answered : oid, std::nullopt});
            return resp;
        });
        ASSERT_NE(agent.Port(), 0);
        g_reports.clear();
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        r.Device.Port = agent.Port();
        r.Security.Version = 0;
        // A timeout, so a missing answer fails instead of hanging.
        r.Timeout = 100;
        r.vars = QvSNMPVarList(column, MVT_FMV, 0);
        bool ok = true;
        ASSERT_TRUE(r.Get(&ok, true));
        EXPECT_EQ(*r.vars.Item(0)->Value, "7");
        // The second Get receives the noSuchName reply for the row after row 1.
        EXPECT_FALSE(r.Get(&ok, false));
        EXPECT_EQ(ok, c.ok);
        ASSERT_EQ(static_cast<int>(g_reports.size()), c.reports);
        for (const QvSNMPError& e : g_reports)
            EXPECT_EQ(e.Code, -102);
        // Failures counts the synchronous reports: none when the walk just ended, one when it was
        // refused.
        EXPECT_EQ(r.Failures, c.reports);

        int calls = 0;
        QvSNMPError got;
        QvDoneClosure next = [&](QvSNMPError* e, QvSNMPVarList*) {
            ++calls;
            got = *e;
            // The chain is capped at 5 calls in case Finished never comes.
            if (!e->Finished && calls < 5) r.GetAsync(next, false);
        };
        r.GetAsync(next, true);
        for (int i = 0; i < 3000 && !(calls && got.Finished); ++i) {
            ProcessMessages();
            usleep(1000);
        }
        // Two calls are expected: the row, then the end or the failure, marked Finished.
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(got.Code, c.asyncCode);
        EXPECT_EQ(got.Finished, 1);
    }
}

// A column past the end of the view has no row at all: SNMPv1 answers the
// first get-next with noSuchName and the bare column it was sent. That is the
// end of the walk, not a failure followed by success.
TEST(RequestEndOfView, EmptyColumnBehindTheViewIsNoFailure) {
    testagent::Agent agent("view systemonly included .1.3.6.1.2.1.1\n"
                           "rocommunity viewed 127.0.0.1 -V systemonly\n");
    World();
    // These columns do not exist, and no object follows them inside the view, so the very first
    // get-next runs past the view's end.
    const QvSNMPVar behind[] = {Var("1.3.6.1.2.1.1.99.1.1", S::Integer, A::ReadOnly),
                                Var("1.3.6.1.2.1.1.99.1.2", S::DisplayStr, A::ReadOnly), kEnd};
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        g_reports.clear();
        QvSNMPRequest r;
        r.ResultCallback = Collect;
        r.Device.Port = agent.Port();
        r.Security.Version = static_cast<uint8_t>(version);
        r.Security.ReadCommunity = "viewed";
        r.vars = QvSNMPVarList(behind, MVT_FMV, 0);
        bool ok = true;
        // The first Get ends the walk with no row and no failure.
        EXPECT_FALSE(r.Get(&ok, true));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(g_reports.empty()) << g_reports[0].Message;
        EXPECT_EQ(r.Failures, 0);
        QvSNMPError got;
        int calls = 0;
        r.GetAsync(
            [&](QvSNMPError* e, QvSNMPVarList*) {
                got = *e;
                ++calls;
            },
            true);
        for (int i = 0; i < 3000 && calls == 0; ++i) {
            ProcessMessages();
            usleep(1000);
        }
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(got.Code, 0);
        EXPECT_EQ(got.Finished, 1);
    }
}

} // namespace

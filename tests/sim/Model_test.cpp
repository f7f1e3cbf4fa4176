// The device model and the pass_persist conversation without snmpd.
#include "sim/Model.h"
#include "sim/Protocol.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace sim;

namespace {

const char* const kData = R"(
system.1.0 string ro "Device"
system.3.0 timeticks ro 0 uptime
system.5.0 string rw "name" size=1..8
qvEnterprise.1.1.0 integer rw 1 enum=1,2
qvEnterprise.1.2.0 integer rw 5 range=0..10
qvEnterprise.1.3.0 ipaddress rw 10.0.0.1
qvEnterprise.1.4.0 ipaddress ro 10.0.0.1 copy-on-restart=qvEnterprise.1.3.0
qvEnterprise.1.5.0 integer rw 6 restart-on=4 after-restart=6
qvEnterprise.1.6.0 string ro "v1" @old=v0
qvEnterprise.1.7.0 integer ro 1 only=new
qvEnterprise.1.8.0 string ro hex:00FF
qvEnterprise.1.9.0 objectid ro qvEnterprise.10
table qvEnterprise.2.1 status=3
column 1 integer index 0
column 2 string rw "" size=0..4
column 3 integer rw 1 enum=1,2,4,5,6
row 1 1 "a" 1
end
table qvEnterprise.3.1
column 1 integer ro 0
row 7 7
end
)";

// Dereferences parseOid's result unchecked, so it is only given text known to parse; bad text is
// checked through parseOid directly, as in OidTextForms.
Oid oid(const std::string& text) {
    return *parseOid(text);
}

// Builds a fresh Model from kData under the given profile, "new" by default; the model is returned
// even when loading fails, so the calling test goes on and its own checks fail too.
Model load(const std::string& profile = "new") {
    Model m;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(m.loadText(kData, profile, &error)) << error;
    return m;
}

} // namespace

// A named prefix expands to numeric dotted text with a leading dot, and numeric text passes
// through unchanged.
TEST(SimModel, OidTextForms) {
    EXPECT_EQ(oidText(oid("qvEnterprise.11.37")), ".1.3.6.1.4.1.32473.11.37");
    EXPECT_EQ(oidText(oid("system.5.0")), ".1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(oidText(oid(".1.3.6")), ".1.3.6");
    // A non-numeric arc, empty text and a prefix name with extra letters are all refused, so names
    // must match whole words and not leading substrings.
    EXPECT_FALSE(parseOid("1.x.3"));
    EXPECT_FALSE(parseOid(""));
    EXPECT_FALSE(parseOid("qvEnterprisex.1"));
}

// Each bad input must fail to load, and its error must contain "line" so the message points at
// where the data went wrong.
TEST(SimModel, BadDataLinesAreRefusedWithTheirLine) {
    const char* bad[] = {
        "system.1.0 string ro",                          // no value
        "system.1.0 float ro 1",                         // unknown type
        "system.1.0 integer rx 1",                       // unknown access
        "system.1.0 integer ro abc",                     // not a number
        "system.1.0 ipaddress ro 1.2.3",                 // not an address
        "system.1.0 integer ro 1 range=5",               // bad rule
        "system.1.0 string ro \"open",                   // unterminated quote
        "table qvEnterprise.2.1\nrow 1 1\nend",          // row wider than the columns
        "table qvEnterprise.2.1\ncolumn 1 integer ro 0", // no end
        "end",
    };
    // A fresh Model per input, so one failed load cannot affect the next.
    for (const char* text : bad) {
        Model m;
        std::string error;
        EXPECT_FALSE(m.loadText(text, "new", &error)) << text;
        EXPECT_NE(error.find("line"), std::string::npos) << text << ": " << error;
    }
}

// Loads the real data file from the source tree, whose root comes from LMR_SOURCE_DIR, under both
// base profiles, and checks that one object from each part exists in both.
TEST(SimModel, ShippedDataFileLoadsForBothProfiles) {
    for (const char* profile : {"new", "old"}) {
        Model m;
        std::string error;
        EXPECT_TRUE(m.loadFile(std::string(LMR_SOURCE_DIR) + "/sim/device.dat", profile, &error))
            << profile << ": " << error;
        EXPECT_TRUE(m.get(oid("system.2.0")));
        EXPECT_TRUE(m.get(oid("qvEnterprise.11.37.4.4.1.1.1.0")));
    }
}

// get gives values as the protocol writes them: a hex: value is typed "octet" and shown as
// lowercase byte pairs separated by spaces ("00 ff"), and an objectid value is expanded to numeric
// text. peek instead returns the stored text unchanged.
TEST(SimModel, ValuesAsTheProtocolWritesThem) {
    Model m = load();
    auto vb = m.get(oid("qvEnterprise.1.8.0"));
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->type, "octet");
    EXPECT_EQ(vb->value, "00 ff");
    vb = m.get(oid("qvEnterprise.1.9.0"));
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->type, "objectid");
    EXPECT_EQ(vb->value, ".1.3.6.1.4.1.32473.10");
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.8.0")), "hex:00FF");
}

// Each case names the exact result word set must return for a value quoted as snmpd sends it. With
// size=1..8 on system.5.0, "" (0 characters) and "ninechars" (9) are wrong-length while "new" (3)
// is DONE. With range=0..10, 10 passes while 11 and -1 are wrong-value. A mismatched type word
// gives wrong-type, and an object absent from the data gives not-writable.
TEST(SimModel, SetResults) {
    struct Case {
        const char* oid;
        const char* type;
        const char* value;
        const char* result;
    };
    const Case cases[] = {
        {"system.5.0", "string", "\"new\"", "DONE"},
        {"system.5.0", "string", "\"\"", "wrong-length"},
        {"system.5.0", "string", "\"ninechars\"", "wrong-length"},
        {"system.5.0", "octet", "\"41 42\"", "DONE"},
        {"system.5.0", "octet", "\"4\"", "wrong-value"},
        {"system.5.0", "integer", "1", "wrong-type"},
        {"system.1.0", "string", "\"x\"", "not-writable"},
        {"qvEnterprise.1.1.0", "integer", "2", "DONE"},
        {"qvEnterprise.1.1.0", "integer", "3", "wrong-value"},
        {"qvEnterprise.1.2.0", "integer", "10", "DONE"},
        {"qvEnterprise.1.2.0", "integer", "11", "wrong-value"},
        {"qvEnterprise.1.2.0", "integer", "-1", "wrong-value"},
        {"qvEnterprise.1.2.0", "gauge", "1", "wrong-type"},
        {"qvEnterprise.1.3.0", "ipaddress", "192.0.2.9", "DONE"},
        {"qvEnterprise.1.3.0", "ipaddress", "192.0.2.256", "wrong-value"},
        {"qvEnterprise.9.0", "integer", "1", "not-writable"},
    };
    // A fresh model per case, so every set starts from the loaded values with no earlier set still
    // pending.
    for (const auto& c : cases) {
        Model m = load();
        EXPECT_EQ(m.set(oid(c.oid), c.type, c.value), c.result) << c.oid << " " << c.value;
    }
    // An octet value names bytes: "41 42" is stored and read back as the text "AB".
    Model m = load();
    m.set(oid("system.5.0"), "octet", "\"41 42\"");
    EXPECT_EQ(m.peek(oid("system.5.0")), "AB");
}

// getNext(from, root) returns the object after from, or nothing once the next one would lie
// outside root. Starting at system itself gives system.1.0. After system.5.0, the last system
// object in the data, nothing comes back. After qvEnterprise.1.9.0 the walk enters the table at
// column 1 of row 1.
TEST(SimModel, GetNextStaysInsideTheSubtree) {
    Model m = load();
    Oid system = oid("system");
    auto vb = m.getNext(system, system);
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->oid, oid("system.1.0"));
    vb = m.getNext(oid("system.5.0"), system);
    EXPECT_FALSE(vb);
    Oid ent = oid("qvEnterprise");
    vb = m.getNext(oid("qvEnterprise.1.9.0"), ent);
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->oid, oid("qvEnterprise.2.1.1.1"));
}

// @old=v0 swaps in a value under the old profile only, and only=new drops an object from every
// other profile.
TEST(SimModel, ProfilesChooseValuesAndObjects) {
    Model newer = load("new");
    Model older = load("old");
    EXPECT_EQ(newer.peek(oid("qvEnterprise.1.6.0")), "v1");
    EXPECT_EQ(older.peek(oid("qvEnterprise.1.6.0")), "v0");
    EXPECT_TRUE(newer.get(oid("qvEnterprise.1.7.0")));
    EXPECT_FALSE(older.get(oid("qvEnterprise.1.7.0")));
}

// only= on a table accepts a list of profiles, and the plain object after end is present in every
// profile, so the table's restriction ends with its block.
TEST(SimModel, ATableOfOneProfileIsLeftOutOfTheOthers) {
    const char* text = "table qvEnterprise.4.1 only=old,older\n"
                       "column 1 integer ro 0\n"
                       "row 3 9\n"
                       "end\n"
                       "qvEnterprise.5.0 integer ro 1\n";
    for (const char* profile : {"new", "old", "older"}) {
        Model m;
        std::string error;
        ASSERT_TRUE(m.loadText(text, profile, &error)) << profile << ": " << error;
        // Row 3 of the table should exist for every profile except "new".
        EXPECT_EQ(m.get(oid("qvEnterprise.4.1.1.3")).has_value(), std::string(profile) != "new")
            << profile;
        EXPECT_TRUE(m.get(oid("qvEnterprise.5.0"))) << profile;
    }
}

TEST(SimModel, RowStatusCreatesAndDestroys) {
    Model m = load();
    Oid name5 = oid("qvEnterprise.2.1.2.5");
    // snmpd asks for a cell before it sets it, so cells of new rows answer
    EXPECT_TRUE(m.get(name5));
    // Index and name cells of the absent row 5 take values, but the row only appears once its
    // status column (3) is set to 4. It then shows the name, a status of 1 and index 5.
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.1.5"), "integer", "5"), "DONE");
    EXPECT_EQ(m.set(name5, "string", "\"five\""), "DONE");
    EXPECT_FALSE(m.peek(name5)); // not a row until its status says so
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.5"), "integer", "4"), "DONE");
    EXPECT_EQ(m.peek(name5), "five");
    EXPECT_EQ(m.peek(oid("qvEnterprise.2.1.3.5")), "1");
    EXPECT_EQ(m.peek(oid("qvEnterprise.2.1.1.5")), "5");

    // Once row 5 exists, a second create is inconsistent-value and its index cell is not-writable.
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.5"), "integer", "4"), "inconsistent-value");
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.1.5"), "integer", "5"), "not-writable");
    // Row 6 does not exist. Setting its index cell to 7, a value other than the row's own index,
    // is refused. "toolong" (7 characters) breaks size=0..4, and status 1 cannot bring a row into
    // being.
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.1.6"), "integer", "7"), "inconsistent-value");
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.2.6"), "string", "\"toolong\""), "wrong-length");
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.6"), "integer", "1"), "inconsistent-value");

    // Status 6 removes row 1, so its name cell no longer reads. A second 6 on the gone row still
    // answers DONE.
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.1"), "integer", "6"), "DONE");
    EXPECT_FALSE(m.peek(oid("qvEnterprise.2.1.2.1")));
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.1"), "integer", "6"), "DONE");
    // With row 1 gone, the first cell of the name column is row 5's.
    auto next = m.getNext(oid("qvEnterprise.2.1.2"), oid("qvEnterprise"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->oid, name5);
}

// A table without a status column has only its data rows. Row 8 neither reads nor accepts a set,
// unlike the phantom cells of the status table.
TEST(SimModel, FixedTablesHaveNoPhantomRows) {
    Model m = load();
    EXPECT_TRUE(m.get(oid("qvEnterprise.3.1.1.7")));
    EXPECT_FALSE(m.get(oid("qvEnterprise.3.1.1.8")));
    EXPECT_EQ(m.set(oid("qvEnterprise.3.1.1.8"), "integer", "1"), "not-writable");
}

// restart-on=4 on qvEnterprise.1.5.0 raises a restart request only when 4 is committed. Setting 3
// raises none.
TEST(SimModel, RestartRequestAndRestartValues) {
    Model m = load();
    EXPECT_EQ(m.set(oid("qvEnterprise.1.5.0"), "integer", "3"), "DONE");
    m.commit();
    EXPECT_FALSE(m.takeRestartRequest());
    m.set(oid("qvEnterprise.1.3.0"), "ipaddress", "192.0.2.5");
    // copy-on-restart keeps the old value of qvEnterprise.1.4.0 until restarted() copies
    // qvEnterprise.1.3.0 into it.
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.4.0")), "10.0.0.1");
    EXPECT_EQ(m.set(oid("qvEnterprise.1.5.0"), "integer", "4"), "DONE");
    m.commit();
    // takeRestartRequest consumes the request: true once, then false.
    EXPECT_TRUE(m.takeRestartRequest());
    EXPECT_FALSE(m.takeRestartRequest());
    // restarted() applies after-restart=6 to qvEnterprise.1.5.0 and performs the copy, while the
    // source keeps its new address.
    m.restarted();
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.5.0")), "6");
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.4.0")), "192.0.2.5");
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.3.0")), "192.0.2.5");
}

// poke writes even a read-only object, but still refuses text that is no integer for an integer
// object, and refuses an object absent from the data.
TEST(SimModel, PokeBypassesAccessButNotType) {
    Model m = load();
    std::string error;
    EXPECT_TRUE(m.poke(oid("system.1.0"), "Other", &error));
    EXPECT_EQ(m.get(oid("system.1.0"))->value, "Other");
    EXPECT_FALSE(m.poke(oid("qvEnterprise.1.2.0"), "five", &error));
    EXPECT_FALSE(m.poke(oid("qvEnterprise.7.0"), "1", &error));
}

// Faults are kept per prefix with a scope. faultFor(oid, isSet) chooses, among prefixes covering
// the oid, one whose scope fits the request.
TEST(SimModel, FaultsByPrefixAndScope) {
    Model m = load();
    Fault timeout{FaultMode::Timeout, FaultScope::Any, 100};
    Fault setOnly{FaultMode::GenErr, FaultScope::Set, 0};
    m.setFault(oid("qvEnterprise.1"), timeout);
    m.setFault(oid("qvEnterprise.1.2.0"), setOnly);
    EXPECT_EQ(m.faultFor(oid("qvEnterprise.1.1.0"), false)->mode, FaultMode::Timeout);
    // For a set, the narrower set-only fault on qvEnterprise.1.2.0 answers.
    EXPECT_EQ(m.faultFor(oid("qvEnterprise.1.2.0"), true)->mode, FaultMode::GenErr);
    // the set-only fault does not hide the wider one for reads
    EXPECT_EQ(m.faultFor(oid("qvEnterprise.1.2.0"), false)->mode, FaultMode::Timeout);
    EXPECT_FALSE(m.faultFor(oid("system.1.0"), false));
    // Setting a default Fault{} on a prefix drops that prefix's fault, and clearFaults drops all
    // of them.
    m.setFault(oid("qvEnterprise.1"), Fault{});
    EXPECT_FALSE(m.faultFor(oid("qvEnterprise.1.1.0"), false));
    m.clearFaults();
    EXPECT_FALSE(m.faultFor(oid("qvEnterprise.1.2.0"), true));
}

// faultHits counts only the faultFor calls that fault answered. The wide prefix answers the read
// of 1.1.0 and the read of 1.2.0, giving 2. The set-only fault answers the one set, giving 1.
// system.1.0 has no fault and counts 0.
TEST(SimModel, FaultHitsCountMatchesOfThatFaultOnly) {
    Model m = load();
    m.setFault(oid("qvEnterprise.1"), Fault{FaultMode::Timeout, FaultScope::Any, 100});
    m.setFault(oid("qvEnterprise.1.2.0"), Fault{FaultMode::GenErr, FaultScope::Set, 0});
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.1")), 0u);
    m.faultFor(oid("qvEnterprise.1.1.0"), false);
    m.faultFor(oid("qvEnterprise.1.2.0"), false); // the wider one answers a read
    m.faultFor(oid("qvEnterprise.1.2.0"), true);
    m.faultFor(oid("system.1.0"), false);
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.1")), 2u);
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.1.2.0")), 1u);
    EXPECT_EQ(m.faultHits(oid("system.1.0")), 0u);
    // set anew, a fault counts from zero; cleared, it counts nothing
    m.setFault(oid("qvEnterprise.1"), Fault{FaultMode::NoSuchName, FaultScope::Get, 0});
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.1")), 0u);
    m.clearFaults();
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.1.2.0")), 0u);
}

// The parser takes snmpd's lines one by one and returns a request only once it is complete. PING
// takes one line, a set takes three (command, oid, then type and value with quotes kept), and a
// getnext takes two.
TEST(SimProtocol, ParsesSnmpdLines) {
    RequestParser p;
    auto r = p.feed("PING");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, Request::Ping);
    EXPECT_FALSE(p.feed("set"));
    EXPECT_FALSE(p.feed(".1.3.6.1.2.1.1.5.0"));
    r = p.feed("string \"two words\"");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, Request::Set);
    EXPECT_EQ(r->typeWord, "string");
    EXPECT_EQ(r->value, "\"two words\"");
    EXPECT_FALSE(p.feed("")); // snmpd's blank line after a set
    EXPECT_FALSE(p.feed("getnext"));
    r = p.feed(".1.3.6");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, Request::GetNext);
    EXPECT_EQ(r->oid, oid(".1.3.6"));
}

// respond(model, request, root, delay) writes oid, type and value on three lines, and NONE for an
// oid outside root.
TEST(SimProtocol, AnswersWithFaultsApplied) {
    Model m = load();
    Oid system = oid("system");
    Request get{Request::Get, oid("system.1.0"), false, "", ""};
    EXPECT_EQ(respond(m, get, system, 500).text, ".1.3.6.1.2.1.1.1.0\nstring\nDevice\n");
    Request outside{Request::Get, oid("qvEnterprise.1.1.0"), false, "", ""};
    EXPECT_EQ(respond(m, outside, system, 500).text, "NONE\n");

    // NoSuchName makes a get answer NONE, and a walk from system passes over the faulted
    // system.1.0 to system.3.0.
    m.setFault(oid("system.1.0"), Fault{FaultMode::NoSuchName, FaultScope::Any, 0});
    EXPECT_EQ(respond(m, get, system, 500).text, "NONE\n");
    Request next{Request::GetNext, system, false, "", ""};
    EXPECT_NE(respond(m, next, system, 500).text.find(".1.3.6.1.2.1.1.3.0"), std::string::npos);

    // A Timeout whose own delay is 0 is held for respond's 500 ms. Releasing it answers gen-error
    // and leaves the value unchanged.
    m.setFault(oid("system.5.0"), Fault{FaultMode::Timeout, FaultScope::Set, 0});
    Request set{Request::Set, oid("system.5.0"), false, "string", "\"x\""};
    Reply held = respond(m, set, system, 500);
    EXPECT_TRUE(held.delayed);
    EXPECT_EQ(held.delayMs, 500);
    EXPECT_EQ(releaseText(m, set, system), "gen-error\n");
    EXPECT_EQ(m.peek(oid("system.5.0")), "name"); // a lost set is not applied

    // A late answer is the device's: the SET is applied when it is let go.
    m.commit(); // the lost set's PDU ends
    // Late with a delay of 700 ms overrides respond's 500 ms. The set is held unapplied until
    // releaseText with the late flag answers DONE, and its value shows once the run is committed.
    m.setFault(oid("system.5.0"), Fault{FaultMode::Late, FaultScope::Set, 700});
    held = respond(m, set, system, 500);
    EXPECT_TRUE(held.delayed);
    EXPECT_TRUE(held.late);
    EXPECT_EQ(held.delayMs, 700);
    EXPECT_EQ(m.peek(oid("system.5.0")), "name");
    EXPECT_EQ(releaseText(m, set, system, held.late), "DONE\n");
    m.commit();
    EXPECT_EQ(m.peek(oid("system.5.0")), "x");
    // A late get, when released, answers with the object's normal value.
    m.setFault(oid("system.1.0"), Fault{FaultMode::Late, FaultScope::Get, 0});
    held = respond(m, get, system, 500);
    EXPECT_TRUE(held.delayed && held.late);
    EXPECT_EQ(releaseText(m, get, system, held.late), ".1.3.6.1.2.1.1.1.0\nstring\nDevice\n");
    m.clearFaults();

    // Immediate modes answer a set with their error word at once. Scope Any covers sets too.
    const std::pair<FaultMode, const char*> words[] = {{FaultMode::GenErr, "gen-error\n"},
                                                       {FaultMode::BadValue, "bad-value\n"},
                                                       {FaultMode::NoSuchName, "no-such-name\n"}};
    for (const auto& [mode, word] : words) {
        m.setFault(oid("system.5.0"), Fault{mode, FaultScope::Any, 0});
        EXPECT_EQ(respond(m, set, system, 500).text, word);
    }
    m.clearFaults();
    EXPECT_EQ(respond(m, set, system, 500).text, "DONE\n");
}

// Next scope applies only when faultFor's third argument marks a walk. A plain read or a set sees
// no fault, so a set through respond succeeds.
TEST(SimModel, NextScopedFaultsMeetOnlyWalks) {
    Model m = load();
    m.setFault(oid("qvEnterprise.1.2.0"), Fault{FaultMode::Timeout, FaultScope::Next, 0});
    EXPECT_EQ(m.faultFor(oid("qvEnterprise.1.2.0"), false, true)->mode, FaultMode::Timeout);
    EXPECT_FALSE(m.faultFor(oid("qvEnterprise.1.2.0"), false));
    EXPECT_FALSE(m.faultFor(oid("qvEnterprise.1.2.0"), true));
    // a set goes through although its object cannot be walked
    Request set{Request::Set, oid("qvEnterprise.1.2.0"), false, "integer", "7"};
    EXPECT_EQ(respond(m, set, oid("qvEnterprise"), 500).text, "DONE\n");
}

// No object lies under qvEnterprise.77, yet a Get-scoped Timeout there still holds a walk starting
// at it and counts one hit.
TEST(SimProtocol, WalkOfASilentEmptySubtreeIsHeldBack) {
    Model m = load();
    Oid enterprise = oid("qvEnterprise");
    // No object lies below .77: a walk there gets the next object outside.
    Request walk{Request::GetNext, oid("qvEnterprise.77"), false, "", ""};
    EXPECT_FALSE(respond(m, walk, enterprise, 500).delayed);
    m.setFault(oid("qvEnterprise.77"), Fault{FaultMode::Timeout, FaultScope::Get, 0});
    Reply held = respond(m, walk, enterprise, 500);
    EXPECT_TRUE(held.delayed);
    EXPECT_EQ(m.faultHits(oid("qvEnterprise.77")), 1u);
    m.clearFaults();
    EXPECT_FALSE(respond(m, walk, enterprise, 500).delayed);
}

// dump writes the state that differs from the load or was set on it, leaving out the uptime
// object. restore onto a freshly loaded model brings back the set name, the poked hex value, the
// destroyed row 1 and the created row 4.
TEST(SimModel, SavedStateComesBack) {
    Model m = load();
    m.set(oid("system.5.0"), "string", "\"saved\"");
    std::string ignored;
    m.poke(oid("qvEnterprise.1.8.0"), "hex:0102", &ignored);
    m.set(oid("qvEnterprise.2.1.3.1"), "integer", "6");
    m.set(oid("qvEnterprise.2.1.2.4"), "string", "\"four\"");
    m.set(oid("qvEnterprise.2.1.3.4"), "integer", "4");
    std::string saved = m.dump();
    EXPECT_EQ(saved.find(".1.3.6.1.2.1.1.3.0"), std::string::npos); // uptime is not state

    Model fresh = load();
    std::string error;
    ASSERT_TRUE(fresh.restore(saved, &error)) << error;
    EXPECT_EQ(fresh.peek(oid("system.5.0")), "saved");
    EXPECT_EQ(fresh.peek(oid("qvEnterprise.1.8.0")), "hex:0102");
    EXPECT_FALSE(fresh.peek(oid("qvEnterprise.2.1.2.1")));
    EXPECT_EQ(fresh.peek(oid("qvEnterprise.2.1.2.4")), "four");
    EXPECT_EQ(fresh.set(oid("qvEnterprise.2.1.2.4"), "string", "\"4\""), "DONE");
    // Changing row 4's name from "four" (4 characters) to "4" (1 character) makes the dump 4 − 1 =
    // 3 characters shorter.
    EXPECT_EQ(fresh.dump().size(), saved.size() - 3);

    EXPECT_FALSE(fresh.restore(".1.3.6.1.2.1.1.5.0 x\nqvEnterprise.1.2.0 five\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// takeSetLog returns accepted writes in order and then empties the log. The value 99 falls outside
// range=0..10, is refused and is not logged.
TEST(SimModel, SetLogKeepsTheOrderOfWrites) {
    Model m = load();
    m.set(oid("qvEnterprise.1.2.0"), "integer", "3");
    m.set(oid("qvEnterprise.1.2.0"), "integer", "99"); // refused: not logged
    m.set(oid("system.5.0"), "string", "\"x\"");
    EXPECT_EQ(m.takeSetLog(), (std::vector<Oid>{oid("qvEnterprise.1.2.0"), oid("system.5.0")}));
    EXPECT_TRUE(m.takeSetLog().empty());
}

// A refused set rolls back every earlier set of the same run once commit ends it. The name returns
// to "name", 1.5.0 to 6, the restart request is dropped and the log is empty.
TEST(SimModel, OneFailedSetTakesBackItsWholeRun) {
    Model m = load();
    EXPECT_EQ(m.set(oid("system.5.0"), "string", "\"first\""), "DONE");
    EXPECT_EQ(m.set(oid("qvEnterprise.1.5.0"), "integer", "4"), "DONE"); // would restart
    EXPECT_EQ(m.set(oid("qvEnterprise.1.2.0"), "integer", "11"), "wrong-value");
    // A restart request is only raised when a run commits, never while it is still open.
    EXPECT_FALSE(m.takeRestartRequest()); // not before the run ends
    m.commit();
    EXPECT_EQ(m.peek(oid("system.5.0")), "name");
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.5.0")), "6");
    EXPECT_FALSE(m.takeRestartRequest());
    EXPECT_TRUE(m.takeSetLog().empty());

    // A run with no refused set commits its values and its restart request.
    EXPECT_EQ(m.set(oid("system.5.0"), "string", "\"second\""), "DONE");
    EXPECT_EQ(m.set(oid("qvEnterprise.1.5.0"), "integer", "4"), "DONE");
    m.commit();
    EXPECT_EQ(m.peek(oid("system.5.0")), "second");
    EXPECT_TRUE(m.takeRestartRequest());
}

// The fault on prefix system.4 answers the set of system.4.0 with gen-error, although no such
// object is loaded. That failure keeps the run open, and the next get through respond ends it by
// rolling back the good set, so the get reads "name".
TEST(SimProtocol, AFaultedSetFailsItsRunAndAGetEndsIt) {
    Model m = load();
    Oid system = oid("system");
    m.setFault(oid("system.4"), Fault{FaultMode::GenErr, FaultScope::Set, 0});
    Request good{Request::Set, oid("system.5.0"), false, "string", "\"x\""};
    Request faulted{Request::Set, oid("system.4.0"), false, "string", "\"y\""};
    EXPECT_EQ(respond(m, good, system, 500).text, "DONE\n");
    EXPECT_EQ(respond(m, faulted, system, 500).text, "gen-error\n");
    EXPECT_TRUE(m.inTransaction());
    Request get{Request::Get, oid("system.5.0"), false, "", ""};
    EXPECT_EQ(respond(m, get, system, 500).text, ".1.3.6.1.2.1.1.5.0\nstring\nname\n");
    EXPECT_FALSE(m.inTransaction());
}

// Each firmware variant of the shipped file: the new firmware without the
// objects it lacks, everything else as the new firmware has it.
TEST(SimModel, VariantsLackTheirObjectsAndKeepTheRest) {
    const std::string path = std::string(LMR_SOURCE_DIR) + "/sim/device.dat";
    Model base;
    std::string error;
    ASSERT_TRUE(base.loadFile(path, "new", &error)) << error;
    // Shared prefix of every instance listed below. Each case name is a profile defined in the
    // data file.
    const std::string ap = "qvEnterprise.11.37.4";
    struct Case {
        const char* name;
        std::vector<std::string> lacked; // instances present in the new firmware
        std::vector<std::string> added;  // instances only the variant has
    } cases[] = {
        {"no-accounting", {ap + ".2.5.1.1.8.1", ap + ".2.5.1.1.9.1", ap + ".2.5.1.1.10.1"}, {}},
        {"no-wifimode", {ap + ".2.3.1.24.0"}, {}},
        {"no-channel-lists", {ap + ".2.3.1.15.0", ap + ".2.3.1.16.0"}, {}},
        {"no-backup-radius", {ap + ".99.1.1.45.0", ap + ".99.1.1.46.0"}, {}},
        {"no-cpu-memory", {ap + ".4.1.2.1.0", ap + ".4.1.2.2.0"}, {}},
        {"no-byte-counts", {ap + ".4.3.1.1.19.0", ap + ".4.3.1.1.20.0"}, {}},
        {"no-client-info", {ap + ".4.5.2.1.1.1", ap + ".4.5.2.1.2.1", ap + ".4.5.2.1.7.1"}, {}},
        {"old-bg", {ap + ".2.3.1.24.0"}, {ap + ".2.3.1.13.1"}},
        {"no-priority", {ap + ".2.9.4.1.1.1"}, {}},
        {"no-factory-default", {ap + ".3.2.2.0"}, {}},
        {"no-wlan-admin", {ap + ".3.1.6.2.0"}, {}},
        {"no-manager-vlan", {ap + ".3.1.8.1.0", ap + ".3.1.8.2.0"}, {}},
        {"no-ssh", {ap + ".3.4.3.0"}, {}},
        {"no-manager-ip", {ap + ".3.1.3.2.1.1.1", ap + ".3.1.3.2.1.1.2"}, {}},
        {"no-ping-support", {ap + ".99.1.1.42.0"}, {}},
        {"no-ping-control", {ap + ".3.1.6.1.0"}, {}},
        {"no-trap-support", {ap + ".99.1.1.44.0"}, {}},
        {"no-codebase", {ap + ".99.1.1.5.0"}, {}},
        {"no-apmode", {ap + ".2.1.1.1.1"}, {}},
        {"no-xr", {ap + ".2.3.1.99.1"}, {}},
        {"no-wmm", {ap + ".2.3.1.17.0"}, {}},
        {"no-preamble", {ap + ".2.3.1.19.0"}, {}},
        {"no-igmp", {ap + ".2.3.1.29.1"}, {}},
        {"no-rate-control", {ap + ".99.1.1.40.0"}, {}},
        {"no-rogue-protection", {ap + ".99.1.1.48.0"}, {}},
        {"no-auto-scan", {ap + ".2.3.1.14.1"}, {}},
        {"no-key-type", {ap + ".2.5.1.1.7.0"}, {}},
        {"no-wds-consistency", {ap + ".2.3.1.26.1"}, {}},
        {"no-backup-account", {ap + ".99.1.1.46.0"}, {}},
        {"no-backup-servers",
         {ap + ".2.5.2.6.0", ap + ".2.5.2.10.0", ap + ".2.5.1.1.11.1", ap + ".2.5.1.1.13.1"},
         {}},
        {"no-vlan", {ap + ".2.9.1.1.1.1"}, {}},
    };
    // The base model's dump lists every object of the new firmware, one per line with its oid
    // first.
    const std::string all = base.dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        ASSERT_TRUE(m.loadFile(path, c.name, &error)) << error;
        for (const std::string& text : c.lacked) {
            const Oid lacked = oid(text);
            EXPECT_TRUE(base.get(lacked)) << text << " is no object of the new firmware";
            EXPECT_FALSE(m.get(lacked)) << text;
            EXPECT_FALSE(m.peek(lacked)) << text;
            // Steps the last arc back by one, so the walk starts just ahead of the lacked instance
            // and must pass over it.
            Oid before = lacked;
            before.back() -= 1;
            auto next = m.getNext(before, oid("qvEnterprise"));
            ASSERT_TRUE(next) << text;
            EXPECT_NE(next->oid, lacked) << text;
            EXPECT_EQ(m.set(lacked, "integer", "1"), "not-writable") << text;
            // Ends the run holding the refused set, so its rollback cannot reach the next check.
            m.commit();
        }
        for (const std::string& text : c.added) {
            EXPECT_FALSE(base.get(oid(text))) << text;
            EXPECT_TRUE(m.get(oid(text))) << text;
        }
        // Every other object with the new firmware's value.
        std::size_t kept = 0, lacking = 0;
        std::istringstream lines(all);
        // Each object of the base must be either absent in the variant, counted as lacking, or
        // present with a value. Values equal to the base's are counted as kept.
        for (std::string line; std::getline(lines, line);) {
            const Oid o = oid(line.substr(0, line.find(' ')));
            if (m.absent(o)) {
                ++lacking;
                continue;
            }
            auto value = m.peek(o);
            EXPECT_TRUE(value) << line;
            if (value && base.peek(o) == value) ++kept;
        }
        // A listed instance may hide more than itself, so lacking is only bounded from below. The
        // object count must still equal the base count minus every lacking object plus the added
        // ones.
        EXPECT_GE(lacking, c.lacked.size());
        EXPECT_EQ(m.objectCount(), base.objectCount() - lacking + c.added.size());
        // More than 100 unchanged objects shows that the variant keeps the bulk of the new
        // firmware.
        EXPECT_GT(kept, 100u);
    }
}

TEST(SimModel, UnknownProfilesAndBadVariantLinesAreRefused) {
    // A variant line gives a name, a base profile and a comma-separated list of prefixes it lacks.
    const char* const good = "variant bare base=old lacks=qvEnterprise.1.2,qvEnterprise.1.7\n";
    struct Case {
        std::string text, profile;
        bool loads;
    } cases[] = {
        {std::string(good) + kData, "bare", true},
        {"variant\n", "new", false},
        {"variant v base=future\n", "new", false},
        {"variant v base=new lacks=1.x\n", "new", false},
        {"variant v base=new colour=red\n", "new", false},
        {"table qvEnterprise.2.1\nvariant v base=new\nend\n", "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.profile);
        Model m;
        std::string error;
        EXPECT_EQ(m.loadText(c.text, c.profile, &error), c.loads) << error;
        if (!c.loads) {
            EXPECT_FALSE(error.empty());
        }
    }
    const std::string path = std::string(LMR_SOURCE_DIR) + "/sim/device.dat";
    // profileKnown accepts base profiles and declared variant names from the file. It rejects
    // other words, including those of the variant syntax and empty text.
    for (const char* known : {"new", "old", "no-wifimode", "old-bg"})
        EXPECT_TRUE(profileKnown(path, known)) << known;
    for (const char* unknown : {"beta", "variant", "base=new", ""})
        EXPECT_FALSE(profileKnown(path, unknown)) << unknown;
    // A variant of the old firmware: the old value, without what it lacks.
    Model m;
    std::string error;
    ASSERT_TRUE(m.loadText(std::string(good) + kData, "bare", &error)) << error;
    EXPECT_EQ(m.peek(oid("qvEnterprise.1.6.0")), "v0");
    EXPECT_FALSE(m.get(oid("qvEnterprise.1.2.0")));
    EXPECT_FALSE(m.get(oid("qvEnterprise.1.7.0")));
    EXPECT_TRUE(m.get(oid("qvEnterprise.1.1.0")));
}

// A removed object is gone for gets, walks and sets, a removed cell leaves
// a hole in its table, and a row created later lacks it as well.
TEST(SimModel, RemovedObjectsAndCellsAreMissing) {
    Model m = load();
    m.remove(oid("qvEnterprise.1.2.0"));
    m.remove(oid("qvEnterprise.2.1.2")); // a column of the RowStatus table
    EXPECT_FALSE(m.get(oid("qvEnterprise.1.2.0")));
    EXPECT_FALSE(m.peek(oid("qvEnterprise.1.2.0")));
    std::string error;
    EXPECT_FALSE(m.poke(oid("qvEnterprise.1.2.0"), "3", &error));
    // A walk passes over the removed object to the next one.
    EXPECT_EQ(m.getNext(oid("qvEnterprise.1.1.0"), oid("qvEnterprise"))->oid,
              oid("qvEnterprise.1.3.0"));
    EXPECT_EQ(m.set(oid("qvEnterprise.1.2.0"), "integer", "3"), "not-writable");
    m.commit();
    EXPECT_TRUE(m.get(oid("qvEnterprise.1.1.0")));

    EXPECT_FALSE(m.get(oid("qvEnterprise.2.1.2.1")));
    EXPECT_TRUE(m.get(oid("qvEnterprise.2.1.3.1")));
    // Removing column 2 leaves a hole, so a walk goes from column 1 straight to column 3 of row 1.
    EXPECT_EQ(m.getNext(oid("qvEnterprise.2.1.1.1"), oid("qvEnterprise.2.1"))->oid,
              oid("qvEnterprise.2.1.3.1"));
    // A row created after the removal lacks the removed cell too, both for get and for set.
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.3.5"), "integer", "4"), "DONE");
    m.commit();
    EXPECT_TRUE(m.get(oid("qvEnterprise.2.1.3.5")));
    EXPECT_FALSE(m.get(oid("qvEnterprise.2.1.2.5"))) << "a new row brought the cell back";
    EXPECT_EQ(m.set(oid("qvEnterprise.2.1.2.5"), "string", "\"x\""), "not-writable");
    m.commit();
    // The dump holds no cell of the removed column, so its numeric prefix does not appear anywhere
    // in it.
    EXPECT_EQ(m.dump().find(oidText(oid("qvEnterprise.2.1.2"))), std::string::npos);
}

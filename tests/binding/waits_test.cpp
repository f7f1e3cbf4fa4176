// Waits of request groups on a device that is silent or slow: one time-out
// ends the rest of the work its owner's reads belong to, a group that goes
// does not wait for the replies still due, and a wait that gave up leaves
// the group working.
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "support/SilentPort.h"
#include "tests/binding/group_fixture.h"
#include "ui/Widgets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QvSyntax;
using namespace snmptest;

constexpr int kTimedOut = -405;

const QvSNMPVar kSystem[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", DisplayStr, 2, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};

class Waits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateGlobalSessionInTempFolder(); }
    void SetUp() override {
        ASSERT_TRUE(silent.ok());
        form = new TForm(nullptr);
        other = new TForm(nullptr);
    }
    void TearDown() override {
        groups.clear();
        delete other;
        delete form;
    }
    // A group of owner that shows its first variable in an edit box.
    QvSNMPRequest2Edits* Add(TWinControl* owner, const QvSNMPVar* table, uint8_t kind, int keys,
                             int mode) {
        auto g = std::make_unique<QvSNMPRequest2Edits>(owner);
        g->request.vars = QvSNMPVarList(table, kind, static_cast<uint32_t>(keys));
        g->mode = static_cast<uint8_t>(mode);
        g->request.Security.Version = 1;
        g->request.Device.Address = "127.0.0.1";
        g->request.Retries = 0;
        groups.push_back(std::move(g));
        return groups.back().get();
    }
    QvSNMPRequest2Edits* Silent(TWinControl* owner, const QvSNMPVar* table, uint8_t kind, int keys,
                                int mode) {
        QvSNMPRequest2Edits* g = Add(owner, table, kind, keys, mode);
        g->request.Device.Port = silent.port();
        g->request.Timeout = 20;
        return g;
    }
    UiTestSession session;
    lmrtest::SilentPort silent;
    TForm* form = nullptr;
    TForm* other = nullptr;
    std::vector<std::unique_ptr<QvSNMPRequest2Edits>> groups;
};

// A form's opening on a silent device: its first read times out, the form's
// later reads of any kind fail at once with that time-out, a group of another
// window still asks; the next piece of work asks the device again.
TEST_F(Waits, OneTimeOutEndsTheRestOfTheOwnersWork) {
    struct Case {
        const char* name;
        const QvSNMPVar* table;
        uint8_t kind;
        int keys;
        int mode;
    } cases[] = {{"single, synchronous", kSystem, SVT_SV, 0, 0},
                 {"table, synchronous", kDemo, MVT_UMV, 1, 0},
                 {"single, asynchronous", kSystem, SVT_SV, 0, 1},
                 {"table, asynchronous", kDemo, MVT_UMV, 1, 1}};
    QvSNMPRequest2Edits* first = Silent(form, kSystem, SVT_SV, 0, 0);
    std::vector<QvSNMPRequest2Edits*> later;
    std::vector<int> closures(std::size(cases), 0);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        QvSNMPRequest2Edits* g = Silent(form, c.table, c.kind, c.keys, c.mode);
        g->OnReadDone = [&closures, k](QvSNMPRequest2Controls*, QvSNMPError* e) {
            if (e->Code == kTimedOut) ++closures[k];
        };
        later.push_back(g);
    }
    QvSNMPRequest2Edits* elsewhere = Silent(other, kSystem, SVT_SV, 0, 0);

    SafeDispatch([&] {
        first->Read();
        for (QvSNMPRequest2Edits* g : later)
            g->Read();
        elsewhere->Read();
    });
    for (QvSNMPRequest2Edits* g : later)
        EXPECT_TRUE(WaitIdle(*g));
    EXPECT_EQ(silent.received(), 2) << "one read of the form and one of the other window";
    ASSERT_TRUE(first->ReadFailed());
    EXPECT_EQ(first->LastReadFailure().Code, kTimedOut);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_TRUE(later[k]->ReadFailed());
        EXPECT_EQ(later[k]->LastReadFailure().Code, kTimedOut);
        EXPECT_EQ(later[k]->LastReadFailure().Message, first->LastReadFailure().Message);
        EXPECT_EQ(closures[k], cases[k].mode == 1 ? 1 : 0);
    }
    EXPECT_TRUE(elsewhere->ReadFailed());

    // A later click asks again.
    SafeDispatch([&] { later[0]->Read(); });
    EXPECT_EQ(silent.received(), 3);
}

// A group that goes with a read due neither waits for it nor hears of it:
// a wait would have handled the call posted just before.
TEST_F(Waits, AGroupThatGoesWithAReadDueReturnsAtOnceAndHearsNothing) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    ASSERT_TRUE(dev.fault("system.1.0", "timeout", "get", 400));
    QvSNMPRequest2Edits* g = Add(form, kSystem, SVT_SV, 0, 1);
    g->request.Device.Port = static_cast<uint16_t>(dev.port());
    g->request.Timeout = 3000;
    g->request.Retries = 1;
    auto* edit = new TEdit(form);
    g->AssociateEdits(0, "%s", edit);
    int heard = 0;
    g->OnReadDone = [&heard](QvSNMPRequest2Controls*, QvSNMPError*) { ++heard; };
    g->Read();
    ASSERT_EQ(g->request.Outstanding, 1);
    bool posted = false;
    PostCall([&posted] { posted = true; });
    groups.clear();
    EXPECT_FALSE(posted) << "the group waited for its reply";
    // The reply comes and finds nobody.
    for (int k = 0; k < 300 && g_Snmp->Pending() > 0; ++k) {
        Application->ProcessMessages();
        g_SnmpEventProcessor.OnTimer();
        Sleep(10);
    }
    EXPECT_EQ(g_Snmp->Pending(), 0);
    Application->ProcessMessages();
    EXPECT_TRUE(posted);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(edit->Text(), "");
    dev.clearFaults();
}

// A wait that gave up on a read leaves the group working: once the device
// answers, the next read takes in its values, and the late reply of the read
// given up does not count for it.
TEST_F(Waits, AfterAWaitGaveUpTheNextReadWorks) {
    struct Case {
        const char* name;
        const QvSNMPVar* table;
        uint8_t kind;
        int keys;
        std::string heldOid;
        int rows;
    } cases[] = {{"single", kSystem, SVT_SV, 0, "system.1.0", 1},
                 {"table", kDemo, MVT_UMV, 1, SNMPTEST_DEMO ".2", 0}};
    lmrtest::SimDevice device;
    ASSERT_TRUE(device.start()) << device.error();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        QvSNMPRequest2Edits* g = Add(form, c.table, c.kind, c.keys, 1);
        g->request.Device.Port = static_cast<uint16_t>(device.port());
        g->request.Timeout = 300;
        if (c.kind == MVT_UMV) {
            // How many rows the table has, read while the device answers.
            g->Read();
            ASSERT_TRUE(WaitIdle(*g));
            ASSERT_TRUE(g->ReadSucceeded());
            c.rows = g->rowsRead;
            ASSERT_GT(c.rows, 0);
        }
        ASSERT_TRUE(device.fault(c.heldOid, "timeout", "any", 600));
        int closures = 0;
        g->OnReadDone = [&closures](QvSNMPRequest2Controls*, QvSNMPError*) { ++closures; };
        g->Read();
        EXPECT_FALSE(WaitWhileBusy(*g, 100));
        EXPECT_EQ(g->busy, 0);
        EXPECT_TRUE(g->ReadFailed());
        EXPECT_EQ(g->LastReadFailure().Code, kTimedOut);

        ASSERT_TRUE(device.clearFaults());
        ASSERT_TRUE(device.waitUntilAnswering());
        g->Read();
        EXPECT_TRUE(WaitIdle(*g));
        EXPECT_TRUE(g->ReadSucceeded());
        EXPECT_EQ(g->rowsRead, c.rows);
        EXPECT_EQ(closures, 1);
        // The held reply, if still on its way, is dropped.
        for (int k = 0; k < 100 && g_Snmp->Pending() > 0; ++k) {
            Application->ProcessMessages();
            g_SnmpEventProcessor.OnTimer();
            Sleep(10);
        }
        Application->ProcessMessages();
        EXPECT_EQ(closures, 1);
        EXPECT_TRUE(g->ReadSucceeded());
    }
}

} // namespace

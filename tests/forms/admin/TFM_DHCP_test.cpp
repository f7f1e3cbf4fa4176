// The DHCP server form against the simulated device: what it reads, the
// round trip of an unchanged Apply, every refusal of the dynamic pool, the
// full static pool, deleting an entry, and closing while requests are out;
// groups that could not be read, the wait for the static list (slow, given
// up on, clicked through).
#include "forms/admin/TFM_DHCP.h"

#include "binding/New_req2Edit.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/admin/TFM_StaticIP.h"
#include "tests/forms/admin/dhcp_fixture.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"

#include "base/Events.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

using namespace dhcptest;

// Fixture for the DHCP server form: each test gets a fresh form in `form`, and TearDown destroys
// it before the shared fixture's own teardown runs.
class DHCP : public FormTest {
protected:
    // Opens the form and waits until none of its requests is busy, so every group has been read or
    // has failed. It then drains the device's set log, so later comparisons see only the sets the
    // test itself provokes.
    void Open() {
        form.reset(NewForm<TFM_DHCP>(Application));
        ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
        dev->takeSetLog();
    }
    // The form is reset first, so it is gone before FormTest::TearDown runs.
    void TearDown() override {
        form.reset();
        FormTest::TearDown();
    }
    // Resetting this pointer closes the form. Several tests reset it mid-test to close it and then
    // check that late replies reach nobody.
    std::unique_ptr<TFM_DHCP> form;
};

// With the device's default values, every group read at open shows up in its control, and no
// message box appears.
TEST_F(DHCP, ReadsEveryGroup) {
    Open();
    EXPECT_EQ(form->CB_Fuction1->Text(), "Enable");
    EXPECT_EQ(form->CB_Fuction2->ItemIndex(), 1);
    EXPECT_EQ(form->Ed_IPAF->Text(), "192.0.2.100");
    EXPECT_EQ(form->Ed_PoolRan->Text(), "20");
    EXPECT_EQ(form->Ed_Lease->Text(), "86400");
    EXPECT_EQ(form->CB_Status->Text(), "ON");
    EXPECT_EQ(form->Ed_ext->Text(), "192.0.2.1");
    EXPECT_EQ(form->LV_StaticPoolSet->Items().Count(), 8);
    ASSERT_EQ(form->User_ListView->Items().Count(), 2);
    EXPECT_EQ(form->User_ListView->Items()[0]->Caption(), "1");
    EXPECT_EQ(form->User_ListView->Items()[1]->SubItems()[0], "192.0.2.60");
    EXPECT_EQ(form->LV_DynPool->Items().Count(), 2);
    EXPECT_EQ(form->LV_StaticPool->Items().Count(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // p runs from 0 to 2, so the three pages are saved as dhcp-1.png to dhcp-3.png, each with that
    // page active.
    for (int p = 0; p < 3; ++p) {
        form->PageControl1->SetActivePageIndex(p);
        form->Show();
        Screenshot(form.get(), "dhcp-" + std::to_string(p + 1) + ".png");
    }
}

// Every edit takes no more characters than its setting holds, on the pool
// page and in the static entry dialog: typed longer, the edit keeps the
// first ones.
TEST_F(DHCP, EveryEditTakesItsLength) {
    // The static entry dialog is checked through the FM_StaticIP pointer, next to the edits on the
    // pool page.
    Open();
    struct Case {
        const char* name;
        TEdit* edit;
        size_t length;
    };
    // The entry dialog's edits are reached through FM_StaticIP, not through `form`.
    const TFM_StaticIP* entry = FM_StaticIP;
    const Case cases[] = {
        {"IP Assigned From", form->Ed_IPAF, 15},  {"Range of Pool", form->Ed_PoolRan, 3},
        {"SubMask", form->Ed_SubMask, 15},        {"Gateway", form->Ed_Gateway, 15},
        {"Wins", form->Ed_Wins, 15},              {"DNS", form->Ed_DNS, 15},
        {"Domain Name", form->Ed_DomNa, 63},      {"Lease Time", form->Ed_Lease, 8},
        {"entry IP", entry->Ed_AsgIP, 15},        {"entry MAC", entry->Ed_AsgMac, 12},
        {"entry SubMask", entry->Ed_SubMask, 15}, {"entry Gateway", entry->Ed_Gatway, 15},
        {"entry Wins", entry->Ed_Wins, 15},       {"entry DNS", entry->Ed_DNS, 15},
        {"entry Domain Name", entry->Ed_DomNa, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps a value read from the device from standing in front of the typed
        // text.
        c.edit->Clear();
        // Seven characters too many are typed. For "Range of Pool" (length 3), ten '1's go in and
        // only "111" must remain.
        c.edit->TypeText(std::string(c.length + 7, '1'));
        EXPECT_EQ(c.edit->Text(), std::string(c.length, '1'));
    }
}

// Records the nine pool values before the Apply, so the check below can show that the write put
// back exactly what was read.
TEST_F(DHCP, UnchangedApplyLeavesTheDeviceAsItWas) {
    Open();
    std::vector<std::string> before;
    for (int i = 1; i <= 9; ++i)
        before.push_back(Peek("qvEnterprise.11.37.4.2.7.2." + std::to_string(i) + ".0"));
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // A successful write shows one "Please wait" modal and no message box.
    EXPECT_EQ(modals, std::vector<std::string>{"Please wait"});
    // The expected set log is the function object followed by the nine pool objects, in that
    // order. AP_OID is joined to each suffix by string literal concatenation or by std::string +.
    std::vector<std::string> expected = {AP_OID ".2.7.1.0"};
    for (int i = 1; i <= 9; ++i) {
        expected.push_back(AP_OID ".2.7.2." + std::to_string(i) + ".0");
        EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.2." + std::to_string(i) + ".0"), before[i - 1]);
    }
    EXPECT_EQ(dev->takeSetLog(), expected);
    // The function still reads "1", the value it was read with.
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.1.0"), "1");
}

// Choosing item 0 of CB_Fuction1 greys the pool edits and drags CB_Fuction2 to item 0 too. Apply
// then writes the function object alone, with the value "0".
TEST_F(DHCP, DisableWritesTheFunctionOnly) {
    Open();
    form->CB_Fuction1->ChooseItem(0);
    EXPECT_FALSE(form->Ed_IPAF->Enabled());
    EXPECT_EQ(form->CB_Fuction2->ItemIndex(), 0);
    form->Bt_Apply->Click();
    EXPECT_EQ(dev->takeSetLog(), std::vector<std::string>{AP_OID ".2.7.1.0"});
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.1.0"), "0");
}

// One Apply check: each entry names an edit by pointer to member and the text put into it. The
// first entry is the edit whose fault is expected.
struct PoolCase {
    const char* name;
    std::vector<std::pair<TEdit* TFM_DHCP::*, std::string>> values;
    std::string box; // "" : accepted and written
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class DHCPApply : public DHCP, public ::testing::WithParamInterface<PoolCase> {};

// Sets the case's edits, focuses Apply and clicks it. An empty box means the Apply must write
// something and show nothing. Otherwise exactly that box appears, nothing is written, and focus
// ends on the first edited control.
TEST_P(DHCPApply, Checks) {
    const PoolCase& c = GetParam();
    Open();
    form->Show();
    for (const auto& v : c.values)
        (form.get()->*(v.first))->SetText(v.second);
    // Focus is put on Apply first, so a focused edit afterwards can only come from the form moving
    // it there.
    form->Bt_Apply->SetFocus();
    form->Bt_Apply->Click();
    if (c.box.empty()) {
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_FALSE(dev->takeSetLog().empty());
    } else {
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_TRUE(dev->takeSetLog().empty());
        // The edit at fault has the focus, not Cancel (Space would close).
        EXPECT_TRUE((form.get()->*(c.values[0].first))->Focused());
        EXPECT_FALSE(form->Bt_Cancel->Focused());
    }
}

using D = TFM_DHCP;
INSTANTIATE_TEST_SUITE_P(
    Pool, DHCPApply,
    ::testing::Values(
        PoolCase{"EmptyStart", {{&D::Ed_IPAF, ""}}, "Warning: Please input valid IP address"},
        PoolCase{"EmptyRange", {{&D::Ed_PoolRan, ""}},
                 "Warning: Please input a number between 1 and 255."},
        PoolCase{"CoversSystemIP", {{&D::Ed_IPAF, "192.0.2.1"}},
                 "Warning: Reject: The DHCP dynamic IP pool will cover system IP."},
        PoolCase{"CoversStaticIP", {{&D::Ed_IPAF, "192.0.2.45"}},
                 "Warning: Reject: The DHCP dynamic IP pool will cover Static IP."},
        PoolCase{"RangeZero", {{&D::Ed_PoolRan, "0"}},
                 "Error: Please input a number between 1 and 255."},
        PoolCase{"Range256", {{&D::Ed_PoolRan, "256"}},
                 "Error: Please input a number between 1 and 255."},
        PoolCase{"LeaseEmpty", {{&D::Ed_Lease, ""}},
                 "Warning: Please input a number between 60 and 31536000."},
        PoolCase{"Lease59", {{&D::Ed_Lease, "59"}},
                 "Error: Please input a number between 60 and 31536000."},
        PoolCase{"Lease31536001", {{&D::Ed_Lease, "31536001"}},
                 "Error: Please input a number between 60 and 31536000."},
        PoolCase{"Lease60", {{&D::Ed_Lease, "60"}}, ""},
        PoolCase{"Lease31536000", {{&D::Ed_Lease, "31536000"}}, ""},
        PoolCase{"EmptyGateway", {{&D::Ed_Gateway, ""}}, "Waring: Please input valid Gateway."},
        PoolCase{"EmptyWinsAndDns", {{&D::Ed_Wins, ""}, {&D::Ed_DNS, ""}}, ""},
        PoolCase{"BadStart", {{&D::Ed_IPAF, "192.0.2.255"}}, "Waring: Please input valid IP address"},
        PoolCase{"BadWins", {{&D::Ed_Wins, "10.0.0.255"}}, "Waring: Please input valid Wins."},
        PoolCase{"BadDns", {{&D::Ed_DNS, "1.2.3"}}, "Waring: Please input valid DNS."},
        PoolCase{"BadMask", {{&D::Ed_SubMask, "255.255.255.255"}},
                 "Waring: Please input valid SubMask."},
        PoolCase{"Domain63", {{&D::Ed_DomNa, std::string(63, 'd')}}, ""},
        PoolCase{"Domain70", {{&D::Ed_DomNa, std::string(70, 'd')}},
                 "Warning: Please limit the Domain Name to 63 characters."}),
    [](const auto& info) { return std::string(info.param.name); });

// TargetIP is set before opening, and a start address equal to it is refused. The box text differs
// from the system IP case, and Ed_IPAF is emptied.
TEST_F(DHCP, TargetAddressAsStartIsRefused) {
    main->TargetIP = "192.0.2.130";
    Open();
    form->Ed_IPAF->SetText("192.0.2.130");
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Waring: Reject:DHCPS dynamic IP pool will cover system IP"});
    EXPECT_EQ(form->Ed_IPAF->Text(), "");
}

TEST_F(DHCP, FullStaticPoolRefusesAdd) {
    for (int r = 3; r <= 8; ++r)
        ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.2.7.3.1.1." + std::to_string(r),
                              "192.0.2." + std::to_string(80 + r)));
    Open();
    form->Bt_Add->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning: The static pool is full!"});
    EXPECT_TRUE(modals.empty());
}

TEST_F(DHCP, DelFreesTheRow) {
    Open();
    form->User_ListView->SetSelected(form->User_ListView->Items()[0]);
    EXPECT_TRUE(form->Bt_Del->Enabled());
    form->Bt_DelClick(nullptr);
    // While the write is out, no second operation can start.
    EXPECT_TRUE(form->StaticOperationRunning);
    // AnyBusy is true while the delete write is out, which is what keeps the three static buttons
    // disabled.
    EXPECT_TRUE(form->AnyBusy());
    EXPECT_FALSE(form->Bt_Add->Enabled());
    EXPECT_FALSE(form->Bt_Set->Enabled());
    EXPECT_FALSE(form->Bt_Del->Enabled());
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy() && form->User_ListView->Items().Count() == 1; }));
    EXPECT_FALSE(form->StaticOperationRunning);
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.3.1.1.1"), "0.0.0.0");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.3.1.2.1"), "hex:000000000000");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.3.1.1.2"), "192.0.2.60");
    EXPECT_EQ(modals, std::vector<std::string>{"Please wait"});
    EXPECT_EQ(waitTexts, std::vector<std::string>{"Waiting for listing data...|"});
}

// The MAC column of row 1 refuses its set. The entry keeps both its address and its MAC, no
// listing wait follows, no refresh is left pending, and StatusBar2 shows something other than
// success.
TEST_F(DHCP, RefusedDelKeepsTheEntry) {
    Open();
    form->User_ListView->SetSelected(form->User_ListView->Items()[0]);
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.2.1", "badValue", "set"));
    form->Bt_DelClick(nullptr);
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    dev->clearFaults();
    EXPECT_TRUE(modals.empty()) << "no listing wait after a refused write";
    EXPECT_FALSE(form->StaticOperationRunning);
    EXPECT_FALSE(form->RefreshListsPending);
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.3.1.1.1"), "192.0.2.50");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.3.1.2.1"), "hex:0050C2AABB01");
    EXPECT_NE(form->StatusBar2->Panels()[0]->Text(), "(QvSNMP++) Ok!");
    EXPECT_EQ(form->User_ListView->Items().Count(), 2);
}

// Set and Del need a selected row. Choosing item 0 of CB_Fuction2 also sets CB_Fuction1 to 0,
// disables the static controls, Refresh included, and paints the list clBtnFace. Item 1 brings
// back clWindow, Add and Refresh. Clearing the selection disables Set and Del again.
TEST_F(DHCP, StaticPoolButtonsFollowTheSelectionAndTheFunction) {
    Open();
    EXPECT_TRUE(form->Bt_Add->Enabled());
    EXPECT_FALSE(form->Bt_Set->Enabled()) << "no row selected";
    EXPECT_FALSE(form->Bt_Del->Enabled());
    form->User_ListView->SetSelected(form->User_ListView->Items()[0]);
    EXPECT_TRUE(form->Bt_Set->Enabled());
    EXPECT_TRUE(form->Bt_Del->Enabled());
    form->CB_Fuction2->ChooseItem(0);
    EXPECT_EQ(form->CB_Fuction1->ItemIndex(), 0);
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             form->Bt_Add, form->Bt_Set, form->Bt_Del, form->Bt_Rfrsh, form->User_ListView})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_EQ(form->User_ListView->Color(), clBtnFace);
    form->CB_Fuction2->ChooseItem(1);
    EXPECT_TRUE(form->Bt_Add->Enabled());
    EXPECT_TRUE(form->Bt_Rfrsh->Enabled());
    EXPECT_EQ(form->User_ListView->Color(), clWindow);
    form->User_ListView->SetSelected(nullptr);
    EXPECT_FALSE(form->Bt_Set->Enabled());
    EXPECT_FALSE(form->Bt_Del->Enabled());
}

// A group whose read failed is never written and cannot be edited.
struct UnreadCase {
    const char* name;
    // Prefix of the objects whose get answers noSuchName.
    const char* oid;                  // the group whose read fails
    // Expected set log after the Apply. It is empty in every case below.
    std::vector<std::string> setLog;  // what an Apply then writes
    std::vector<std::string> boxes;
    // Controls that must be disabled once the read has failed, named by pointer to member of
    // TFM_DHCP.
    std::vector<TWinControl* TFM_DHCP::*> disabled;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class DHCPUnread : public DHCP, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(DHCPUnread, GroupIsLeftOut) {
    const UnreadCase& c = GetParam();
    ASSERT_TRUE(dev->fault(c.oid, "noSuchName", "get"));
    Open();
    for (auto m : c.disabled)
        EXPECT_FALSE((form.get()->*m)->Enabled()) << (form.get()->*m)->Name();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    dev->clearFaults();
    EXPECT_EQ(dev->takeSetLog(), c.setLog);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_TRUE(modals.empty()) << "no success and no restart";
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.2.1.0"), "192.0.2.100");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.2.8.0"), "86400");
}

using W = TWinControl * TFM_DHCP::*;
// An unread function writes nothing and shows no box. An unread pool or system address shows its
// own refusal box. The SystemAddress case expects no control to be disabled.
INSTANTIATE_TEST_SUITE_P(
    Read, DHCPUnread,
    ::testing::Values(
        UnreadCase{"Function", "qvEnterprise.11.37.4.2.7.1", {}, {},
                   {W(&TFM_DHCP::CB_Fuction1), W(&TFM_DHCP::CB_Fuction2),
                    W(&TFM_DHCP::StaticApply), W(&TFM_DHCP::Ed_IPAF), W(&TFM_DHCP::Bt_Add)}},
        UnreadCase{"Pool", "qvEnterprise.11.37.4.2.7.2", {},
                   {"Warning: Reject: The DHCP Server IP pool could not be read."},
                   {W(&TFM_DHCP::Ed_IPAF), W(&TFM_DHCP::Ed_Lease), W(&TFM_DHCP::CB_Status)}},
        UnreadCase{"SystemAddress", "qvEnterprise.11.37.4.1.2.2", {},
                   {"Warning: Reject: The system IP could not be read."}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Refresh asks again for a first-page group whose read failed: once the
// device answers, its value is back, editable, and the failure is gone.
struct RereadCase {
    const char* name;
    const char* oid;
    // A null member means no edit is compared; the Function case checks the combo boxes instead.
    TEdit* TFM_DHCP::*edit; // shows the group's value, or null
    const char* value;
};
void PrintTo(const RereadCase& c, std::ostream* os) { *os << c.name; }

class DHCPReread : public DHCP, public ::testing::WithParamInterface<RereadCase> {};

// Faults are cleared right after opening, so only the Refresh reads against a device that answers.
// Both status bars must then show the OK text, and a following Apply must write.
TEST_P(DHCPReread, RefreshReadsTheFailedGroupAgain) {
    const RereadCase& c = GetParam();
    ASSERT_TRUE(dev->fault(c.oid, "noSuchName", "get"));
    Open();
    dev->clearFaults();
    ASSERT_TRUE(form->Bt_Rfrsh->Enabled());
    form->Bt_Rfrsh->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    if (c.edit) {
        EXPECT_EQ((form.get()->*(c.edit))->Text(), c.value);
    }
    EXPECT_EQ(form->CB_Fuction1->Text(), "Enable");
    EXPECT_EQ(form->CB_Fuction2->ItemIndex(), 1);
    for (TWinControl* w : std::initializer_list<TWinControl*>{form->CB_Fuction1, form->Ed_IPAF,
                                                              form->Bt_Apply, form->Bt_Add})
        EXPECT_TRUE(w->Enabled()) << w->Name();
    for (TStatusBar* bar : {form->StatusBar1, form->StatusBar2})
        EXPECT_EQ(bar->Panels()[0]->Text(), "(QvSNMP++) Ok!") << bar->Name();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // An unchanged Apply now writes the pool as read.
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(dev->takeSetLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Read, DHCPReread,
    ::testing::Values(
        RereadCase{"Function", "qvEnterprise.11.37.4.2.7.1", nullptr, ""},
        RereadCase{"Pool", "qvEnterprise.11.37.4.2.7.2", &TFM_DHCP::Ed_IPAF, "192.0.2.100"},
        RereadCase{"SystemAddress", "qvEnterprise.11.37.4.1.2.2", &TFM_DHCP::Ed_ext,
                   "192.0.2.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a failed read the first page says so, and no edit shows a value the
// device did not give.
struct ShownCase {
    const char* name;
    const char* oid;
    const char* mode;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class DHCPUnreadShown : public DHCP, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(DHCPUnreadShown, FailureAndNoValue) {
    const ShownCase& c = GetParam();
    // The form is made here rather than in Open, and the set log is not drained; only the status
    // and the edits are examined.
    ASSERT_TRUE(dev->fault(c.oid, c.mode, "get", 2500));
    form.reset(NewForm<TFM_DHCP>(Application));
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 15000));
    dev->clearFaults();
    // After a failed read, the status must be neither empty, nor the OK text, nor the in-progress
    // "Listing data ... " text.
    const std::string status = form->StatusBar1->Panels()[0]->Text();
    EXPECT_FALSE(status.empty());
    EXPECT_NE(status, "(QvSNMP++) Ok!");
    EXPECT_NE(status, "Listing data ... ");
    // No pool edit, and not Ed_ext, may show the "(NULL)" text.
    for (TEdit* e : {form->Ed_IPAF, form->Ed_PoolRan, form->Ed_SubMask, form->Ed_Gateway,
                     form->Ed_Wins, form->Ed_DNS, form->Ed_DomNa, form->Ed_Lease, form->Ed_ext})
        EXPECT_NE(e->Text(), "(NULL)") << e->Name();
}

INSTANTIATE_TEST_SUITE_P(
    Read, DHCPUnreadShown,
    ::testing::Values(ShownCase{"PoolRefused", "qvEnterprise.11.37.4.2.7.2", "noSuchName"},
                      ShownCase{"PoolSilent", "qvEnterprise.11.37.4.2.7.2", "timeout"},
                      ShownCase{"FunctionRefused", "qvEnterprise.11.37.4.2.7.1", "noSuchName"},
                      ShownCase{"SystemAddressRefused", "qvEnterprise.11.37.4.1.2.2",
                                "noSuchName"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the pool unread, each pool edit is empty, and CB_Status has no item chosen (index -1).
TEST_F(DHCP, UnreadPoolEditsAreEmpty) {
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.2", "noSuchName", "get"));
    Open();
    dev->clearFaults();
    for (TEdit* e : {form->Ed_IPAF, form->Ed_PoolRan, form->Ed_SubMask, form->Ed_Gateway,
                     form->Ed_Wins, form->Ed_DNS, form->Ed_DomNa, form->Ed_Lease})
        EXPECT_EQ(e->Text(), "") << e->Name();
    EXPECT_EQ(form->CB_Status->ItemIndex(), -1);
}

// The server is switched on only when its pools could be checked: from
// either page, with the pool or the static list unread, nothing is written.
struct EnableCase {
    const char* name;
    const char* oid; // whose reads fail
    const char* mode;
    const char* scope;
    // False: the fault is set before Open. True: it is set after Open, and a Refresh runs into it.
    bool refreshed; // the reads fail from a refresh on, not when the form opens
    bool staticPage;
    std::string box;
};
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class DHCPEnable : public DHCP, public ::testing::WithParamInterface<EnableCase> {};

// The function is poked to "0" so the form opens disabled. Choosing Enable on either page and
// applying must show the case's box, write nothing, open no wait, and leave the function at "0".
TEST_P(DHCPEnable, RefusedWithoutThePools) {
    const EnableCase& c = GetParam();
    ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.2.7.1.0", "0"));
    if (!c.refreshed) {
        ASSERT_TRUE(dev->fault(c.oid, c.mode, c.scope, 3000));
    }
    Open();
    if (c.refreshed) {
        ASSERT_TRUE(dev->fault(c.oid, c.mode, c.scope, 3000));
        form->Bt_RfrshClick(nullptr);
        ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 15000));
    }
    ASSERT_EQ(form->CB_Fuction1->ItemIndex(), 0);
    // On the static page the choice goes through CB_Fuction2, otherwise through CB_Fuction1.
    if (c.staticPage)
        form->CB_Fuction2->ChooseItem(1);
    else
        form->CB_Fuction1->ChooseItem(1);
    (c.staticPage ? form->StaticApply : form->Bt_Apply)->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 15000));
    dev->clearFaults();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_TRUE(modals.empty());
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.1.0"), "0");
}

// These box texts are shared with DHCPGiveUp.
const char kPoolUnreadBox[] = "Warning: Reject: The DHCP Server IP pool could not be read.";
const char kListUnreadBox[] =
    "Warning: Reject: The static DHCP Server IP pool could not be read.";
// Pool cases fail a get with noSuchName from the open. Static list cases time out the walk's next
// requests only from the Refresh on.
INSTANTIATE_TEST_SUITE_P(
    Read, DHCPEnable,
    ::testing::Values(
        EnableCase{"PoolPage1", "qvEnterprise.11.37.4.2.7.2", "noSuchName", "get", false, false,
                   kPoolUnreadBox},
        EnableCase{"PoolPage2", "qvEnterprise.11.37.4.2.7.2", "noSuchName", "get", false, true,
                   kPoolUnreadBox},
        EnableCase{"StaticListPage1", "qvEnterprise.11.37.4.2.7.3", "timeout", "next", true,
                   false, kListUnreadBox},
        EnableCase{"StaticListPage2", "qvEnterprise.11.37.4.2.7.3", "timeout", "next", true,
                   true, kListUnreadBox}),
    [](const auto& info) { return std::string(info.param.name); });

// After a Refresh whose table reads time out, Add stays disabled. Set and Del stay disabled even
// with a row selected, if there is one. Apply refuses with the unread-list box and writes nothing.
TEST_F(DHCP, StaticTableThatCannotBeReadIsNeitherJudgedNorEdited) {
    Open();
    // A walk that meets no such object just ends; a silent table fails.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3", "timeout", "get", 1500));
    form->Bt_RfrshClick(nullptr);
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 10000));
    EXPECT_FALSE(form->Bt_Add->Enabled());
    form->User_ListView->SetSelected(form->User_ListView->Items().Count() > 0
                                         ? form->User_ListView->Items()[0]
                                         : nullptr);
    EXPECT_FALSE(form->Bt_Set->Enabled());
    EXPECT_FALSE(form->Bt_Del->Enabled());
    form->Bt_Apply->Click();
    dev->clearFaults();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The static DHCP Server IP pool could not be read."});
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 10000));
    EXPECT_TRUE(dev->takeSetLog().empty());
}

// No pump runs after creating the form, so the static list walk is still out when Apply is
// clicked. The refusal box is present as soon as Click returns, so the Apply waited for the walk
// and then judged the whole list.
TEST_F(DHCP, ApplyRightAfterOpeningWaitsForTheStaticList) {
    form.reset(NewForm<TFM_DHCP>(Application));
    dev->takeSetLog();
    ASSERT_TRUE(form->StaticListRequest->busy) << "the static list walk is asynchronous";
    form->Ed_IPAF->SetText("192.0.2.45"); // the pool would cover 192.0.2.50
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The DHCP dynamic IP pool will cover Static IP."});
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_TRUE(dev->takeSetLog().empty());
}

TEST_F(DHCP, ASlowWalkIsWaitedForAndJudgedWhole) {
    // Only the last row's address lies in the new pool.
    ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.2.7.3.1.1.8", "192.0.2.90"));
    Open();
    // Every step of the walk takes a while (the IP column's answer is held
    // back); the whole walk takes longer than one reply's time-out.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.1", "timeout", "next", 250));
    form->Bt_RfrshClick(nullptr);
    form->Ed_IPAF->SetText("192.0.2.85");
    form->Ed_PoolRan->SetText("10");
    form->Bt_Apply->Click();
    dev->clearFaults();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The DHCP dynamic IP pool will cover Static IP."});
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_TRUE(modals.empty());
}

// A hook records, at the list's first completion, whether Apply and the lease edit are enabled,
// and clicks Apply again with a real mouse event. Both controls must be disabled, the second click
// must write nothing more, and the function and the nine pool objects are set exactly once.
TEST_F(DHCP, ASecondClickWhileTheStaticListArrivesIsIgnored) {
    Open();
    form->Show();
    // The walks come slowly, so the list's end falls into the Apply's wait.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.1", "timeout", "next", 100));
    form->Bt_RfrshClick(nullptr);
    std::vector<bool> enabled;
    auto formDone = form->StaticListRequest->OnReadDone;
    // The hook wraps the form's own completion handler and calls it afterwards, so the form still
    // sees the list arrive.
    form->StaticListRequest->OnReadDone = [&, formDone](QvSNMPRequest2Controls* s,
                                                         QvSNMPError* e) {
        // Records and clicks only on the first completion.
        if (enabled.empty()) {
            enabled.push_back(form->Bt_Apply->Widget()->isEnabled());
            enabled.push_back(form->Ed_Lease->Widget()->isEnabled());
            QTest::mouseClick(form->Bt_Apply->Widget(), Qt::LeftButton);
        }
        if (formDone) formDone(s, e);
    };
    form->Bt_Apply->Click();
    dev->clearFaults();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    std::vector<std::string> once = {AP_OID ".2.7.1.0"};
    for (int i = 1; i <= 9; ++i)
        once.push_back(AP_OID ".2.7.2." + std::to_string(i) + ".0");
    EXPECT_EQ(dev->takeSetLog(), once);
    EXPECT_EQ(modals, std::vector<std::string>{"Please wait"});
    EXPECT_TRUE(form->Bt_Apply->Widget()->isEnabled());
}

// The clock jumps past every bound while the device holds its answers: the
// wait for the static list gives up.
class DHCPGiveUp : public DHCP {
protected:
    void TearDown() override {
        SetTickCountSource(nullptr);
        DHCP::TearDown();
    }
    void JumpTheClockSoon() {
        // 300 ms after it is armed, on the form's widget, the skew grows by 600000 ms, so every
        // later tick reading jumps ten minutes ahead.
        QTimer::singleShot(300, form->Widget(), [this] { skew_ += 600000; });
    }
    void UseSkewedClock() {
        clock_.start();
        // Ticks are the elapsed milliseconds plus the skew, cast to 32 bits.
        SetTickCountSource(
            [this] { return static_cast<std::uint32_t>(clock_.elapsed()) + skew_; });
    }
    QElapsedTimer clock_;
    std::uint32_t skew_ = 0;
};

// The skewed clock starts only after a normal open. The table's reads then time out, a Refresh
// starts, and the clock jumps during the Apply's wait. Apply refuses with the unread-list box,
// even though the table's later read succeeds, and StatusBar2 keeps the time-out text.
TEST_F(DHCPGiveUp, TheStaticListReadsAgainAndItsCheckFires) {
    Open();
    UseSkewedClock();
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3", "timeout", "any", 30000));
    form->Bt_RfrshClick(nullptr);
    form->Ed_IPAF->SetText("192.0.2.45"); // the pool would cover 192.0.2.50
    JumpTheClockSoon();
    form->Bt_Apply->Click();
    dev->clearFaults();
    EXPECT_EQ(Boxes(), std::vector<std::string>{kListUnreadBox})
        << "a list whose walk gave up is not judged";
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_TRUE(form->StaticPoolRequest->ReadSucceeded());
    EXPECT_EQ(form->StatusBar2->Panels()[0]->Text(), "(SNMPClass) SNMP request timed out!")
        << "the table's later read does not hide the list's failure";

    // The device answers again: the list reads, and its check fires.
    ui.Boxes().Clear();
    // With the device answering again, the same Apply reads the list anew and its cover check
    // refuses, as the .45 start reaches .50.
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The DHCP dynamic IP pool will cover Static IP."});
    EXPECT_EQ(form->User_ListView->Items().Count(), 2);
    form->Bt_RfrshClick(nullptr);
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_EQ(form->User_ListView->Items().Count(), 2) << "a refresh shows the list";
    EXPECT_TRUE(dev->takeSetLog().empty());
}

TEST_F(DHCP, LeadingZerosNameTheSameAddresses) {
    main->TargetIP = "192.0.2.130";
    Open();
    form->Ed_IPAF->SetText("192.0.2.0130");
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Waring: Reject:DHCPS dynamic IP pool will cover system IP"});
    ui.Boxes().Clear();
    form->Ed_IPAF->SetText("192.000.002.0110");
    form->Ed_Wins->SetText("000.0.0.0");
    form->Bt_Apply->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.2.1.0"), "192.0.2.110");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.2.5.0"), "0.0.0.0");
}

// A refused write: no wait, the page says so, every value old or new.
struct RefusedCase {
    const char* name;
    const char* oid; // refused on set
    bool staticPage; // the static page's Apply
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class DHCPRefused : public DHCP, public ::testing::WithParamInterface<RefusedCase> {};

// The lease is changed to 600 before the refusal, so the device may end with either the old 86400
// or the new 600, but no third value. The function stays "1". There is no wait and one box.
// StatusBar1 shows the failure, and on the static page StatusBar2 does too.
TEST_P(DHCPRefused, ShowsTheFailure) {
    const RefusedCase& c = GetParam();
    Open();
    ASSERT_EQ(form->StatusBar1->Panels()[0]->Text(), "(QvSNMP++) Ok!");
    form->Ed_Lease->SetText("600");
    ASSERT_TRUE(dev->fault(c.oid, "badValue", "set"));
    if (c.staticPage)
        form->StaticApply->Click();
    else
        form->Bt_Apply->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    dev->clearFaults();
    EXPECT_TRUE(modals.empty()) << "no waiting dialog";
    EXPECT_EQ(ui.Boxes().Count(), 1);
    std::vector<TStatusBar*> bars = {form->StatusBar1};
    if (c.staticPage) bars.push_back(form->StatusBar2);
    for (TStatusBar* b : bars) {
        const std::string text = b->Panels()[0]->Text();
        EXPECT_NE(text, "(QvSNMP++) Ok!") << b->Name();
        EXPECT_FALSE(text.empty()) << b->Name();
    }
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.2.7.1.0"), "1");
    const std::string lease = Peek("qvEnterprise.11.37.4.2.7.2.8.0");
    EXPECT_TRUE(lease == "86400" || lease == "600") << lease;
}

INSTANTIATE_TEST_SUITE_P(
    Write, DHCPRefused,
    ::testing::Values(RefusedCase{"Function", "qvEnterprise.11.37.4.2.7.1", false},
                      RefusedCase{"Pool", "qvEnterprise.11.37.4.2.7.2.8", false},
                      RefusedCase{"StaticPageFunction", "qvEnterprise.11.37.4.2.7.1", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads still out when the user cancels (a refresh, a silent device) are
// abandoned: the form closes at once and their replies reach nobody.
TEST_F(DHCP, CloseAbandonsReadsStillOut) {
    for (const int hold : {0, 3000}) {
        SCOPED_TRACE(hold ? "silent device" : "answering device");
        Open();
        if (hold) {
            ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3", "timeout", "any", hold));
        }
        form->Bt_RfrshClick(nullptr);
        ASSERT_TRUE(form->AnyBusy());
        EXPECT_TRUE(form->CloseQuery());
        EXPECT_FALSE(form->AnyBusy());
        form.reset();
        dev->clearFaults();
        ASSERT_TRUE(dev->waitUntilAnswering());
        Application->ProcessMessages();
    }
}

// With the function read as "Disable", page 2's Refresh stays usable while
// any read failed: it is how those groups are read again.
TEST_F(DHCP, RefreshStaysUsableWhileAReadFailed) {
    struct {
        const char* name;
        const char* oid;
        const char* mode;
        const char* scope;
        // The request object that reads the case's group, named by pointer to member.
        std::unique_ptr<QvSNMPRequest2Edits> TFM_DHCP::*group;
    } cases[] = {
        {"dynamic pool", "qvEnterprise.11.37.4.2.7.2", "noSuchName", "get", &TFM_DHCP::PoolRequest},
        {"static pool", "qvEnterprise.11.37.4.2.7.3", "timeout", "next",
         &TFM_DHCP::StaticPoolRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dev->poke("qvEnterprise.11.37.4.2.7.1.0", "0"));
        ASSERT_TRUE(dev->fault(c.oid, c.mode, c.scope, 3000));
        Open();
        ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 15000));
        ASSERT_TRUE((form.get()->*(c.group))->ReadFailed());
        EXPECT_EQ(form->CB_Fuction2->ItemIndex(), 0);
        EXPECT_TRUE(form->Bt_Rfrsh->Enabled());
        dev->clearFaults();
        ASSERT_TRUE(dev->waitUntilAnswering());
        form->Bt_Rfrsh->Click();
        ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }, 15000));
        EXPECT_TRUE((form.get()->*(c.group))->ReadSucceeded());
        ui.Boxes().Clear();
        form.reset();
    }
}

// The first page has no Refresh: its Apply reads again first what failed.
// Settings read only then are shown, not written; the next Apply writes.
TEST_F(DHCP, ApplyReadsAgainWhatFailed) {
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.2", "noSuchName", "get"));
    Open();
    ASSERT_TRUE(form->PoolRequest->ReadFailed());
    EXPECT_TRUE(form->Bt_Apply->Enabled());
    EXPECT_FALSE(form->Ed_IPAF->Enabled());
    dev->clearFaults();
    form->Bt_Apply->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_TRUE(form->PoolRequest->ReadSucceeded());
    EXPECT_EQ(form->Ed_IPAF->Text(), "192.0.2.100");
    EXPECT_TRUE(form->Ed_IPAF->Enabled());
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_TRUE(modals.empty());
    form->Bt_Apply->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(dev->takeSetLog().empty());
}

} // namespace

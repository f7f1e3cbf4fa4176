// The LAN settings form against the simulated device: the round trip of an
// unchanged Apply (it restarts the device), every refusal, the pool checks
// with values read before they are judged, the ping of a new address, the
// static pool check, and the switch to DHCP; settings that could not be
// read, an address that cannot be pinged, a device gone silent during the
// Apply, and a second click while it waits.
#include "forms/admin/TFM_LanCfg.h"

#include "binding/QvSNMPRequest2Edits.h"
#include "forms/admin/TFM_DHCP.h"
#include "ui/Menu.h"
#include "tests/forms/admin/dhcp_fixture.h"
#include "ui/StatusBar.h"

#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

using namespace dhcptest;

// The set log of a full static Apply, in the order the form writes. Switching to DHCP (see the
// last Lan test) writes only the first and last of these, so matching the whole list also shows
// the address, mask and gateway went out.
const std::vector<std::string> kLanWrite = {AP_OID ".1.2.1.0", AP_OID ".1.2.2.0",
                                            AP_OID ".1.2.3.0", AP_OID ".1.2.4.0",
                                            AP_OID ".3.2.1.0"};

// Each test opens the LAN form against the simulated device of dhcptest::FormTest and keeps it in
// a unique_ptr, so the fixture decides when it is destroyed.
class Lan : public FormTest {
protected:
    // Returns only once the pool read has finished, so an Apply in the test judges against a pool
    // already read. It then empties the device's set log, so later comparisons count the Apply's
    // writes alone.
    void Open() {
        form.reset(NewForm<TFM_LanCfg>(Application));
        // ASSERT ends the test if the pool read is still busy when Pump gives up waiting.
        ASSERT_TRUE(Pump([&] { return !form->PoolRequest->busy; }));
        dev->takeSetLog();
    }
    // The form goes before the base fixture tears down, so its requests and timers end while the
    // device and UI stubs still exist.
    void TearDown() override {
        form.reset();
        FormTest::TearDown();
    }
    std::unique_ptr<TFM_LanCfg> form;
};

// The form opens with the device's static settings. Apply with nothing changed still writes all
// five values and restarts the device.
TEST_F(Lan, UnchangedApplyRestartsWithTheSameValues) {
    Open();
    EXPECT_EQ(form->CB_IPFrom->Text(), "Static (Manual)");
    EXPECT_EQ(form->ED_IpAddr->Text(), "192.0.2.1");
    EXPECT_EQ(form->ED_IpAddr->MaxLength(), 15);
    form->Show();
    Screenshot(form.get(), "lan.png");
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(pingSends, 0) << "an unchanged address is not pinged";
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    EXPECT_EQ(form->StatusBar->SimpleText(), "Set Success!");
    EXPECT_EQ(waitTexts,
              std::vector<std::string>{"Settings saved.|The system IP will be 192.0.2.1"});
    const std::string state = dev->control("state");
    // By the time Click returns, the device may already have gone quiet for the restart, so either
    // state is accepted.
    EXPECT_TRUE(state == "ok restarting" || state == "ok silent") << state;
    // One wait dialog, with its restart flag set: the restart is the dialog's own write, not part
    // of kLanWrite.
    EXPECT_EQ(waitReboot, std::vector<int>{1}) << "the wait keeps its own restart write";
    ASSERT_TRUE(dev->waitUntilAnswering());
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.2.0"), "192.0.2.1");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.3.0"), "255.255.255.0");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.4.0"), "192.0.2.254");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.1.0"), "1");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.3.2.1.0"), "0");
}

TEST_F(Lan, NewAddressIsPingedCheckedAndWritten) {
    Open();
    form->ED_IpAddr->SetText("192.0.2.120");
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(pingSends, 3);
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    // First the wait while the static pool is read, then the restart.
    EXPECT_EQ(waitTexts, (std::vector<std::string>{
                             "Please wait...|Judge the IP whether can be used.",
                             "Settings saved.|The system IP will be 192.0.2.120"}));
    // The judge wait carries 0 because it restarts nothing; only the second dialog restarts.
    EXPECT_EQ(waitReboot, (std::vector<int>{0, 1}));
    ASSERT_TRUE(dev->waitUntilAnswering());
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.2.0"), "192.0.2.120");
}

// One refusal per case. edit is a member pointer, so a single test body can drive any of the
// form's edits. echo sets how the pinged address answers. box is the expected "caption: text" of
// the one warning.
struct LanCase {
    const char* name;
    TEdit* TFM_LanCfg::*edit;
    const char* value;
    Echo echo;
    std::string box;
    bool cleared;   // the edit is emptied
    bool reloaded;  // the edits show the device's values again
};
// Lets gtest print a case by its name in failure output instead of as raw bytes.
void PrintTo(const LanCase& c, std::ostream* os) { *os << c.name; }

class LanRefusals : public Lan, public ::testing::WithParamInterface<LanCase> {};

TEST_P(LanRefusals, OneBoxAndNoWrite) {
    const LanCase& c = GetParam();
    Open();
    UseEcho(c.echo);
    (form.get()->*(c.edit))->SetText(c.value);
    // The edit at fault takes the focus after the box: not the Cancel
    // button, which Space would press.
    form->Show();
    // Focus is put on OK first, so the later focus check proves the form moved it to the faulty
    // edit rather than leaving it where it was.
    form->BT_LanCfgOk->SetFocus();
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(dev->takeSetLog().empty());
    // After the box, the edit at fault holds the focus and Cancel does not.
    EXPECT_TRUE((form.get()->*(c.edit))->Focused());
    EXPECT_FALSE(form->BT_LanCfgCancel->Focused());
    if (c.cleared) {
        EXPECT_EQ((form.get()->*(c.edit))->Text(), "");
    }
    if (c.reloaded) {
        EXPECT_EQ(form->ED_IpAddr->Text(), "192.0.2.1");
    }
}

using L = TFM_LanCfg;
INSTANTIATE_TEST_SUITE_P(
    Lan, LanRefusals,
    ::testing::Values(
        LanCase{"IP", &L::ED_IpAddr, "10.0.0.0", Echo::Silent,
                "Warning: Please input valid IP Address.", true, false},
        LanCase{"Mask", &L::ED_SubMask, "255.255.255.255", Echo::Silent,
                "Warning: Please input valid Subnet Mask.", true, false},
        LanCase{"Gateway", &L::ED_DefGw, "224.0.0.1", Echo::Silent,
                "Warning: Please input valid Gateway.", true, false},
        LanCase{"PoolStart", &L::ED_IpAddr, "192.0.2.100", Echo::Silent,
                "Warning: Reject: The IP conflicts with Dynamic DHCP Server IP", false, true},
        LanCase{"PoolEnd", &L::ED_IpAddr, "192.0.2.119", Echo::Silent,
                "Warning: Reject: The IP conflicts with Dynamic DHCP Server IP", false, true},
        // Past the pool: the next check, the ping, is what refuses it.
        LanCase{"PastPoolInUse", &L::ED_IpAddr, "192.0.2.120", Echo::FirstOnly,
                "Warning: Reject: The IP already has been used.", false, true},
        LanCase{"StaticPool", &L::ED_IpAddr, "192.0.2.50", Echo::Silent,
                "Warning: Reject: The IP conflicts with Static DHCP Server IP", false, true},
        // Leading zeros are decimal: the same addresses, the same refusals.
        LanCase{"StaticPoolLeadingZero", &L::ED_IpAddr, "192.0.2.050", Echo::Silent,
                "Warning: Reject: The IP conflicts with Static DHCP Server IP", false, true},
        LanCase{"PoolStartLeadingZeros", &L::ED_IpAddr, "192.000.002.0100", Echo::Silent,
                "Warning: Reject: The IP conflicts with Dynamic DHCP Server IP", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lan, LeadingZerosArePingedAndWrittenAsDecimal) {
    Open();
    // As octal 0121 would be 81: the ping, the write and the text agree on 121.
    form->ED_IpAddr->SetText("192.0.2.0121");
    form->ED_DefGw->SetText("192.000.002.254");
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // All three pings target the decimal reading, 192.0.2.121.
    EXPECT_EQ(pingTargets, std::vector<std::string>(3, "192.0.2.121"));
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    ASSERT_EQ(waitTexts.size(), 2u);
    EXPECT_EQ(waitTexts[1], "Settings saved.|The system IP will be 192.0.2.121");
    ASSERT_TRUE(dev->waitUntilAnswering());
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.2.0"), "192.0.2.121");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.4.0"), "192.0.2.254");
}

TEST_F(Lan, TheOpenedAddressSpeltWithZerosIsNoNewAddress) {
    Open();
    form->ED_IpAddr->SetText("192.0.2.001");
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(pingSends, 0) << "the same address is not pinged";
    EXPECT_EQ(waitTexts, std::vector<std::string>{"Settings saved.|The system IP will be 192.0.2.1"});
}

// A badValue set fault on the gateway's subtree refuses the write. The test shows the status, one
// box, no wait dialog and no restart.
TEST_F(Lan, RefusedWriteSaysSoAndNothingRestarts) {
    Open();
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.1.2.4", "badValue", "set"));
    form->ED_DefGw->SetText("192.0.2.253");
    form->BT_LanCfgOk->Click();
    // Click returns only after the Apply has run, so the fault can be cleared before the device is
    // read back.
    dev->clearFaults();
    EXPECT_EQ(form->StatusBar->SimpleText(), "Set Error!");
    EXPECT_TRUE(modals.empty()) << "no waiting dialog after a refused write";
    EXPECT_EQ(ui.Boxes().Count(), 1) << "the refusal is shown";
    EXPECT_EQ(dev->control("state"), "ok running");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.2.0"), "192.0.2.1");
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.4.0"), "192.0.2.254");
    // The restart value stays 0: after a refused write, nothing restarts.
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.3.2.1.0"), "0");
}

// Settings that could not be read cannot be edited or written. The form has
// no Refresh: Apply reads them again first; while the device still fails
// nothing changes, and settings read only then are shown, not written (the
// user never saw them); the next Apply writes.
TEST_F(Lan, UnreadSettingsAreReadAgainByApplyNeverWritten) {
    // Every get under this subtree is refused, so the form opens with its settings unread.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.1.2", "noSuchName", "get"));
    Open();
    const std::initializer_list<TWinControl*> settings = {form->CB_IPFrom, form->ED_IpAddr,
                                                          form->ED_SubMask, form->ED_DefGw};
    for (TWinControl* c : settings)
        EXPECT_FALSE(c->Enabled()) << c->Name();
    EXPECT_TRUE(form->BT_LanCfgOk->Enabled());
    // First pass: the device still fails, so Apply re-reads, fails again and leaves everything
    // disabled and empty. Second pass: the re-read succeeds and the settings are shown, but
    // nothing is written.
    for (const bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "device answers" : "device still fails");
        if (answering) dev->clearFaults();
        form->BT_LanCfgOk->Click();
        EXPECT_TRUE(dev->takeSetLog().empty());
        EXPECT_TRUE(modals.empty());
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_NE(form->StatusBar->SimpleText(), "Set Error!");
        for (TWinControl* c : settings)
            EXPECT_EQ(c->Enabled(), answering) << c->Name();
        EXPECT_EQ(form->ED_IpAddr->Text(), answering ? "192.0.2.1" : "");
    }
    // Only this third click, on settings the user has now seen, writes.
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    EXPECT_EQ(form->StatusBar->SimpleText(), "Set Success!");
}

// Reads still out when the user cancels are abandoned: the form closes at
// once, and the late replies reach nobody.
TEST_F(Lan, CancelClosesAtOnceWhileReadsAreOut) {
    // Gets under this subtree are held for 3000 ms, so the pool read is still out when the form is
    // closed.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.2", "timeout", "get", 3000));
    form.reset(NewForm<TFM_LanCfg>(Application));
    ASSERT_TRUE(form->PoolRequest->busy);
    // CloseQuery allows the close at once and ends the pool read.
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_FALSE(form->PoolRequest->busy);
    form.reset();
    dev->clearFaults();
    ASSERT_TRUE(dev->waitUntilAnswering());
    // Held replies that arrive after the device answers again are delivered here, after the form
    // has been destroyed.
    Application->ProcessMessages();
}

// Where this program may not send ICMP the address is not known to be free:
// the user decides.
struct NoIcmpCase {
    // answer is what the Yes/No box returns. setLog is the write expected after that answer:
    // everything on Yes, nothing on No.
    const char* name;
    int answer;
    std::vector<std::string> setLog;
};
void PrintTo(const NoIcmpCase& c, std::ostream* os) { *os << c.name; }

class LanNoIcmp : public Lan, public ::testing::WithParamInterface<NoIcmpCase> {};

TEST_P(LanNoIcmp, AsksWhetherToUseTheAddress) {
    Open();
    // The factory hands out no channel, so the form cannot ping and has to ask.
    SetIcmpChannelFactory([] { return std::unique_ptr<IcmpChannel>(); });
    form->ED_IpAddr->SetText("192.0.2.121");
    ui.Boxes().Answer(GetParam().answer);
    form->BT_LanCfgOk->Click();
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "The IP could not be checked for use. Use it anyway?");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    // The question is answered through the queued Yes/No answer, never through an unexpected box.
    EXPECT_EQ(ui.Boxes().UnexpectedCount(), 0) << "a Yes/No question";
    EXPECT_EQ(dev->takeSetLog(), GetParam().setLog);
    if (GetParam().setLog.empty()) {
        EXPECT_TRUE(modals.empty());
        EXPECT_EQ(form->ED_IpAddr->Text(), "192.0.2.121") << "the typed address stays";
    } else {
        ASSERT_TRUE(dev->waitUntilAnswering());
        EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.2.0"), "192.0.2.121");
    }
}

INSTANTIATE_TEST_SUITE_P(Lan, LanNoIcmp,
                         ::testing::Values(NoIcmpCase{"Yes", mrYes, kLanWrite},
                                           NoIcmpCase{"No", mrNo, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lan, NoIcmpStillChecksTheStaticPool) {
    Open();
    SetIcmpChannelFactory([] { return std::unique_ptr<IcmpChannel>(); });
    form->ED_IpAddr->SetText("192.0.2.50");
    ui.Boxes().Answer(mrYes);
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning: The IP could not be checked for use. Use it anyway?",
                           "Warning: Reject: The IP conflicts with Static DHCP Server IP"}));
    EXPECT_TRUE(dev->takeSetLog().empty());
}

// A group the device did not answer shows that it failed and no value.
struct LanUnreadCase {
    // A case selects the subtree to fault and the fault kind: refused or unanswered.
    const char* name;
    const char* oid;
    const char* mode;
};
void PrintTo(const LanUnreadCase& c, std::ostream* os) { *os << c.name; }

class LanUnread : public Lan, public ::testing::WithParamInterface<LanUnreadCase> {};

TEST_P(LanUnread, ShowsTheFailureAndNoValue) {
    // Gets stay faulted for 2500 ms, long enough for the opening read to fail.
    ASSERT_TRUE(dev->fault(GetParam().oid, GetParam().mode, "get", 2500));
    form.reset(NewForm<TFM_LanCfg>(Application));
    // The wider 10000 ms wait covers a read that times out instead of being refused.
    ASSERT_TRUE(Pump([&] { return !form->PoolRequest->busy; }, 10000));
    dev->clearFaults();
    const std::string status = form->StatusBar->SimpleText();
    EXPECT_FALSE(status.empty());
    // Neither success text may show; the status has to name the failure.
    EXPECT_NE(status, "(QvSNMP++) Ok!");
    EXPECT_NE(status, "Get OK!");
    for (TEdit* e : {form->ED_IpAddr, form->ED_SubMask, form->ED_DefGw}) {
        EXPECT_EQ(e->Text(), "") << e->Name();
        EXPECT_FALSE(e->Enabled()) << e->Name();
    }
    // The source box shows no choice at all, not a default.
    EXPECT_EQ(form->CB_IPFrom->ItemIndex(), -1);
    // Apply is called directly; unread settings must still produce no write.
    form->BT_LanCfgOkClick(nullptr);
    EXPECT_TRUE(dev->takeSetLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lan, LanUnread,
    ::testing::Values(LanUnreadCase{"Refused", "qvEnterprise.11.37.4.1.2", "noSuchName"},
                      LanUnreadCase{"Silent", "qvEnterprise.11.37.4.1.2", "timeout"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lan, PoolThatCannotBeReadRefusesInsteadOfPassing) {
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.2", "noSuchName", "get"));
    Open();
    form->ED_IpAddr->SetText("192.0.2.105");
    form->BT_LanCfgOk->Click();
    dev->clearFaults();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"Warning: Reject: The DHCP Server IP pool could not be read."});
    EXPECT_TRUE(dev->takeSetLog().empty());
}

TEST_F(Lan, ApplyRightAfterOpeningWaitsForThePool) {
    form.reset(NewForm<TFM_LanCfg>(Application));
    dev->takeSetLog();
    ASSERT_TRUE(form->PoolRequest->busy) << "the pool read is asynchronous";
    form->ED_IpAddr->SetText("192.0.2.110");
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The IP conflicts with Dynamic DHCP Server IP"});
    EXPECT_TRUE(dev->takeSetLog().empty());
}

// Every request under the static table is held for 30000 ms.
TEST_F(Lan, DeviceSilentAfterTheJudgeDialogEndsInARefusal) {
    Open();
    // The static pool's walk meets a device that holds every answer back
    // and answers again only long after the dialog has counted down.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3", "timeout", "any", 30000));
    // The judge dialog is closed at once with its count zeroed. The device is set to answer again
    // only 8000 ms later, so the walk is still out when the wait ends.
    ui.NextModal([&](TForm* f) {
        modals.push_back(f->Caption());
        auto* w = dynamic_cast<TFM_Waiting*>(f);
        ASSERT_NE(w, nullptr);
        waitTexts.push_back(w->Label2->Caption() + "|" + w->Label3->Caption());
        QTimer::singleShot(8000, form->Widget(), [&] { dev->clearFaults(); });
        w->Countdown = 0;
        f->SetModalResult(mrOk);
    });
    form->ED_IpAddr->SetText("192.0.2.121");
    form->BT_LanCfgOk->Click();
    // Clears the fault at once, so the rest of the test talks to an answering device.
    dev->clearFaults();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{
                  "Warning: Reject: The static DHCP Server IP pool could not be read."});
    EXPECT_EQ(waitTexts,
              std::vector<std::string>{"Please wait...|Judge the IP whether can be used."});
    EXPECT_TRUE(dev->takeSetLog().empty());
    // The refusal also re-enables Apply.
    EXPECT_TRUE(form->BT_LanCfgOk->Enabled()) << "the form is usable again";
}

// The Apply that gave up on a silent table leaves nothing behind: once the
// device answers again, the next Apply reads the table and writes.
TEST_F(Lan, ApplyAfterGivingUpOnTheTableWrites) {
    // The same silent table as above, with the judge dialog closed at once. This time the test
    // goes on to a second Apply.
    Open();
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3", "timeout", "any", 30000));
    ui.NextModal([&](TForm* f) {
        auto* w = dynamic_cast<TFM_Waiting*>(f);
        ASSERT_NE(w, nullptr);
        w->Countdown = 0;
        f->SetModalResult(mrOk);
    });
    form->ED_IpAddr->SetText("192.0.2.121");
    form->BT_LanCfgOk->Click();
    ASSERT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: The static DHCP Server IP pool could not be read."});
    dev->clearFaults();
    ASSERT_TRUE(dev->waitUntilAnswering());
    ui.Boxes().Clear();
    // With the device answering, this Apply reads the table afresh and writes all five values.
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    EXPECT_EQ(form->StatusBar->SimpleText(), "Set Success!");
}

// A click on Apply while an Apply waits for a group is no second Apply.
struct SecondClickCase {
    const char* name;
    // The group whose OnReadDone fires while the first Apply is waiting.
    std::unique_ptr<QvSNMPRequest2Edits> TFM_LanCfg::*group; // whose read ends in the wait
    // True: open without waiting, so the pool read is what Apply waits on. False: fully open
    // first, and slow the static table's walk instead.
    bool rightAfterOpening; // the pool is still being read
};
void PrintTo(const SecondClickCase& c, std::ostream* os) { *os << c.name; }

class LanSecondClick : public Lan, public ::testing::WithParamInterface<SecondClickCase> {};

TEST_P(LanSecondClick, IsIgnored) {
    const SecondClickCase& c = GetParam();
    if (c.rightAfterOpening) {
        form.reset(NewForm<TFM_LanCfg>(Application));
        dev->takeSetLog();
        ASSERT_TRUE(form->PoolRequest->busy);
    } else {
        Open();
        // The walk's last step comes late, so its end falls into the wait.
        ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.1.8", "timeout", "next", 500));
    }
    form->Show();
    std::vector<bool> enabled;
    QvSNMPRequest2Edits* group = (form.get()->*(c.group)).get();
    // The form's own handler is kept and wrapped. On the first read end, the test records whether
    // OK and the IP edit are enabled, sends a real mouse click to OK through Qt, and then lets the
    // form finish.
    auto formDone = group->OnReadDone;
    group->OnReadDone = [&, formDone](QvSNMPRequest2Controls* s, QvSNMPError* e) {
        if (enabled.empty()) {
            enabled.push_back(form->BT_LanCfgOk->Widget()->isEnabled());
            enabled.push_back(form->ED_IpAddr->Widget()->isEnabled());
            QTest::mouseClick(form->BT_LanCfgOk->Widget(), Qt::LeftButton);
        }
        if (formDone) formDone(s, e);
    };
    form->ED_IpAddr->SetText("192.0.2.121");
    form->BT_LanCfgOk->Click();
    dev->clearFaults();
    // Both were disabled while the Apply waited, so the real click had no effect.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // Three pings mean one Apply; a second accepted click would have pinged again.
    EXPECT_EQ(pingSends, 3) << "one Apply";
    EXPECT_EQ(dev->takeSetLog(), kLanWrite);
    EXPECT_EQ(waitTexts, (std::vector<std::string>{
                             "Please wait...|Judge the IP whether can be used.",
                             "Settings saved.|The system IP will be 192.0.2.121"}));
    EXPECT_TRUE(form->BT_LanCfgOk->Widget()->isEnabled());
}

// Pool is the case right after opening; StaticPool is the slowed walk.
INSTANTIATE_TEST_SUITE_P(
    Lan, LanSecondClick,
    ::testing::Values(SecondClickCase{"Pool", &TFM_LanCfg::PoolRequest, true},
                      SecondClickCase{"StaticPool", &TFM_LanCfg::StaticPoolRequest, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing the second source hides the address edit. Cancel on the restart question writes
// nothing. OK writes only the first and last values of kLanWrite and sets the source to 2.
TEST_F(Lan, DynamicAsksFirstAndLeavesTheAddressOut) {
    Open();
    form->CB_IPFrom->ChooseItem(1);
    EXPECT_FALSE(form->ED_IpAddr->Visible());
    ui.Boxes().Answer(mrCancel);
    form->BT_LanCfgOk->Click();
    EXPECT_TRUE(dev->takeSetLog().empty());
    ui.Boxes().Answer(mrOk);
    form->BT_LanCfgOk->Click();
    EXPECT_EQ(dev->takeSetLog(), (std::vector<std::string>{AP_OID ".1.2.1.0", AP_OID ".3.2.1.0"}));
    EXPECT_EQ(Peek("qvEnterprise.11.37.4.1.2.1.0"), "2");
    EXPECT_EQ(form->StatusBar->SimpleText(), "Set Success!");
    EXPECT_EQ(modals, std::vector<std::string>{"Please wait"});
    EXPECT_EQ(waitReboot, std::vector<int>{1}) << "the dialog sends the restart";
    // Two boxes: the restart question was asked once for each click.
    ASSERT_EQ(ui.Boxes().Count(), 2);
    EXPECT_EQ(ui.Boxes().Last().text, "Device will reboot,continue?");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
}

} // namespace

namespace {

using Menu = dhcptest::FormTest;

TEST_F(Menu, CommandsOpenTheForms) {
    // The openers are registered by hand so the menu commands can find them.
    TMainForm::RegisterModalForm<TFM_LanCfg>("TFM_LanCfg"); // as the program entry does
    TMainForm::RegisterModalForm<TFM_DHCP>("TFM_DHCP");
    ASSERT_TRUE(TMainForm::HasFormOpener("TFM_LanCfg"));
    ASSERT_TRUE(TMainForm::HasFormOpener("TFM_DHCP"));
    std::vector<std::string> opened;
    // Pumps events until the form agrees to close, so its reads have finished, then cancels the
    // modal.
    auto closeWhenIdle = [&](TForm* f) {
        opened.push_back(f->Caption());
        Pump([&] { return f->CloseQuery(); });
        f->SetModalResult(mrCancel);
    };
    ui.NextModal(closeWhenIdle);
    main->hLan1->Click();
    ui.NextModal(closeWhenIdle);
    main->adDHCPServer2->Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"Home \\ LAN", "Advanced \\ DHCP Server"}));
    // After the modals end, the forms' global pointers are null again.
    EXPECT_EQ(FM_LanCfg, nullptr);
    EXPECT_EQ(FM_DHCP, nullptr);
}

} // namespace

// A read that fails: the user is told where the group reports, its controls
// show nothing and are greyed until a read succeeds, a form can ask whether
// a control may be checked, an Apply asks before it leaves such groups out,
// and a refresh reads them again.
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "binding/QvWriteSequence.h"
#include "tests/binding/group_fixture.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QvSyntax;
using namespace snmptest;

const QvPairDef kModes[] = {{2, "DHCP"}, {1, "Static"}, {0, nullptr}};
const QvPairDef kRates[] = {{1, "Low"}, {6, "High"}, {0, nullptr}};
QvOptionList g_modes(kModes), g_rates(kRates);

// Name, mode and rate of the device: an edit, a combo box, a check box
// (checked for the second name of the list), a radio group and a label.
const QvSNMPVar kSettings[] = {
    {"1.3.6.1.2.1.1.5", "sysName", DisplayStr, 6, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"1.3.6.1.4.1.32473.11.37.4.1.2.1", "mode", Integer, 6, &g_modes, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {"1.3.6.1.4.1.32473.11.37.4.3.3.5", "rate", Integer, 6, &g_rates, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {"1.3.6.1.2.1.1.6", "sysLocation", DisplayStr, 6, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
const QvSNMPVar kLocation[] = {
    {"1.3.6.1.2.1.1.6", "sysLocation", DisplayStr, 6, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
const char* kLocationOid = ".1.3.6.1.2.1.1.6.0";

class ReadRule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dev.running()) << dev.error();
        ASSERT_TRUE(dev.reset());
        CreateGlobalSessionInTempFolder();
        form = new TForm(nullptr);
    }
    void TearDown() override {
        groups.clear();
        delete form;
        dev.clearFaults();
    }
    QvSNMPRequest2Edits* Group(const QvSNMPVar* table, uint8_t kind, uint8_t mode,
                               uint32_t keys = 0) {
        auto g = std::make_unique<QvSNMPRequest2Edits>(form);
        g->mode = mode;
        AimAt(g->request, dev);
        g->request.vars = QvSNMPVarList(table, kind, keys);
        groups.push_back(std::move(g));
        return groups.back().get();
    }
    // Reads the group to its end, then lets posted work (a box) run.
    void ReadToEnd(QvSNMPRequest2Controls* g) {
        try {
            g->Read();
        } catch (const std::exception&) {
        }
        EXPECT_TRUE(WaitWhileBusy(*g, 4 * QvReplyBoundMs(g->request)));
        Pump();
    }
    static void Pump() {
        for (int k = 0; k < 5; ++k) {
            Application->ProcessMessages();
            g_SnmpEventProcessor.OnTimer();
        }
    }

    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    UiTestSession session;
    TForm* form = nullptr;
    std::vector<std::unique_ptr<QvSNMPRequest2Edits>> groups;
};

struct Target {
    const char* what;
    int kind; // 0 none (a box), 1 status bar, 2 status panel, 3 memo
};
struct ReportCase {
    const char* what;
    uint8_t mode;
    bool walk;
};

// Every failed read reaches the user where the group reports: its status
// bar, status panel or memo gets the report line, else one box shows it.
TEST_F(ReadRule, AFailedReadIsShownWhereTheGroupReports) {
    const Target targets[] = {{"no target", 0}, {"status bar", 1}, {"panel", 2}, {"memo", 3}};
    const ReportCase reads[] = {{"blocking get", 0, false},
                                {"asynchronous get", 1, false},
                                {"blocking walk", 0, true},
                                {"asynchronous walk", 1, true}};
    for (const ReportCase& r : reads)
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(r.what) + ", " + t.what);
            groups.clear();
            session.Boxes().Clear();
            ASSERT_TRUE(dev.clearFaults());
            QvSNMPRequest2Edits* g = r.walk ? Group(kDemo, MVT_UMV, r.mode, 1)
                                            : Group(kSettings, SVT_SV, r.mode);
            g->request.vars.Name = "Settings";
            if (r.walk) {
                g->request.Timeout = 10;
                g->request.Retries = 0;
                ASSERT_TRUE(dev.fault(SNMPTEST_DEMO, "timeout", "next", 400));
            } else {
                ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
            }
            auto* bar = new TStatusBar(form);
            bar->Panels().Add();
            auto* memo = new TMemo(form);
            TObject* target[] = {nullptr, bar, bar->Panels()[0], memo};
            g->SetStatusBar(target[t.kind]);
            ReadToEnd(g);
            ASSERT_TRUE(dev.clearFaults());
            Pump();
            ASSERT_TRUE(g->ReadFailed());
            const std::string message = g->LastReadFailure().Message;
            EXPECT_FALSE(message.empty());
            const std::string shown[] = {
                session.Boxes().Count() ? session.Boxes().Last().text : "", bar->SimpleText(),
                bar->Panels()[0]->Text(), memo->Lines().Count() ? memo->Lines()[0] : ""};
            for (int k = 0; k < 4; ++k) {
                if (k != t.kind) {
                    EXPECT_EQ(shown[k], "") << k;
                    continue;
                }
                EXPECT_NE(shown[k].find(message), std::string::npos) << shown[k];
                if (k > 0) {
                    EXPECT_EQ(shown[k].rfind("Get: ", 0), 0u) << shown[k];
                    EXPECT_NE(shown[k].find("Request:Settings"), std::string::npos);
                }
            }
            EXPECT_EQ(session.Boxes().Count(), t.kind == 0 ? 1 : 0);
            EXPECT_EQ(g->LastReadFailureText().rfind("Get: ", 0), 0u);
        }
}

// A form whose reads fail one after another shows one box, not one per
// group; a failure the form raised itself shows no second box; a group may
// be a quiet probe.
TEST_F(ReadRule, OneBoxForAFormsFailedReads) {
    ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
    ASSERT_TRUE(dev.fault("system.6.0", "noSuchName", "get"));
    QvSNMPRequest2Edits* first = Group(kSettings, SVT_SV, 0);
    QvSNMPRequest2Edits* second = Group(kLocation, SVT_SV, 1);
    first->Read();
    second->Read();
    ASSERT_TRUE(WaitWhileBusy(*second, 4 * QvReplyBoundMs(second->request)));
    Pump();
    ASSERT_TRUE(first->ReadFailed() && second->ReadFailed());
    ASSERT_EQ(session.Boxes().Count(), 1);
    EXPECT_EQ(session.Boxes().Last().text, first->LastReadFailure().Message);

    session.Boxes().Clear();
    second->mode = 0;
    EXPECT_NE(CodeOf([&] { QvReadOrRaise(*second); }), 0);
    Pump();
    EXPECT_EQ(session.Boxes().Count(), 0);

    second->probe = true;
    second->mode = 1;
    auto* capability = new TEdit(form);
    second->AssociateEdits(0, "%s", capability);
    capability->SetText("as before");
    ReadToEnd(second);
    EXPECT_TRUE(second->ReadAbsent());
    EXPECT_FALSE(second->ReadFailed());
    EXPECT_EQ(session.Boxes().Count(), 0);
    EXPECT_EQ(capability->Text(), "as before");

    // Fields read in the background keep what they held, and say nothing.
    second->probe = false;
    second->background = true;
    ReadToEnd(second);
    EXPECT_TRUE(second->ReadFailed());
    EXPECT_EQ(session.Boxes().Count(), 0);
    EXPECT_EQ(capability->Text(), "as before");
}

// An optional group is absent only when the device says the object does
// not exist: one that did not answer failed, is told, is asked about and is
// read again by Refresh, which shows it once it answers.
TEST_F(ReadRule, AnOptionalGroupThatDidNotAnswerFailedAndIsReadAgain) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(mode ? "asynchronous" : "blocking");
        groups.clear();
        session.Boxes().Clear();
        ASSERT_TRUE(dev.clearFaults());
        QvSNMPRequest2Edits* optional = Group(kSettings, SVT_SV, mode);
        optional->probe = true;
        auto* edit = new TEdit(form);
        optional->AssociateEdits(0, "%s", edit);
        optional->request.Timeout = 50;
        optional->request.Retries = 0;
        ASSERT_TRUE(dev.fault("system.5.0", "timeout", "get", 1000));
        ReadToEnd(optional);
        Pump();
        EXPECT_TRUE(optional->ReadFailed());
        EXPECT_FALSE(optional->ReadAbsent());
        EXPECT_EQ(session.Boxes().Count(), 1);
        EXPECT_EQ(QvReadOutcomeText(form, "Get OK!"), optional->LastReadFailureText());
        EXPECT_EQ(edit->Text(), "");
        EXPECT_FALSE(edit->Enabled());
        ASSERT_TRUE(dev.clearFaults());
        EXPECT_EQ(QvRereadFailed(form), 1);
        ASSERT_TRUE(WaitWhileBusy(*optional, 4 * QvReplyBoundMs(optional->request)));
        EXPECT_TRUE(optional->ReadSucceeded());
        EXPECT_EQ(QvReadOutcomeText(form, "Get OK!"), "Get OK!");
        EXPECT_EQ(edit->Text(), "LMR-7300AP");
        EXPECT_TRUE(edit->Enabled());
    }
}

// A form without Refresh reads again what failed before its Apply.
TEST_F(ReadRule, ReadAgainBeforeApplyTakesBackWhatNowAnswers) {
    QvSNMPRequest2Edits* g = Group(kSettings, SVT_SV, 1);
    auto* edit = new TEdit(form);
    g->AssociateEdits(0, "%s", edit);
    ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
    ReadToEnd(g);
    ASSERT_TRUE(g->ReadFailed());
    EXPECT_FALSE(QvRereadFailedAndWait(form));
    EXPECT_TRUE(g->ReadFailed());
    ASSERT_TRUE(dev.clearFaults());
    EXPECT_TRUE(QvRereadFailedAndWait(form));
    EXPECT_TRUE(g->ReadSucceeded());
    EXPECT_EQ(edit->Text(), "LMR-7300AP");
}

// The read before an Apply waits only for the reads it sent: another read of
// the form still out (a list walked on its own, a slow answer) is neither
// waited for nor given up, and ends with the device's answer.
TEST_F(ReadRule, ReadAgainBeforeApplyLeavesOtherReadsAlone) {
    QvSNMPRequest2Edits* failed = Group(kLocation, SVT_SV, 1);
    QvSNMPRequest2Edits* slow = Group(kSettings, SVT_SV, 1);
    auto* edit = new TEdit(form);
    slow->AssociateEdits(0, "%s", edit);
    ASSERT_TRUE(dev.fault("system.6.0", "noSuchName", "get"));
    ReadToEnd(failed);
    ASSERT_TRUE(failed->ReadFailed());
    ASSERT_TRUE(dev.clearFaults());
    // The device holds the slow answer (and the re-read's behind it) past
    // the re-read's whole bound.
    const std::uint32_t bound = 2 * QvOrdinaryBoundMs();
    slow->request.Timeout = static_cast<int>((bound + 3000) / 10);
    slow->request.Retries = 0;
    ASSERT_TRUE(dev.fault("system.5.0", "timeout", "get", static_cast<int>(bound + 1000)));
    slow->Read();
    ASSERT_EQ(slow->ReadState(), QvReadState::Running);
    EXPECT_FALSE(QvRereadFailedAndWait(form));
    EXPECT_TRUE(failed->ReadFailed());
    EXPECT_EQ(slow->ReadState(), QvReadState::Running);
    EXPECT_TRUE(WaitWhileBusy(*slow, bound + 4000));
    EXPECT_TRUE(slow->ReadSucceeded()) << slow->LastReadFailure().Message;
    EXPECT_EQ(edit->Text(), "LMR-7300AP");
}

// A form that says "Get OK!" after its reads says the failure instead when
// one of them failed, whichever group read last.
TEST_F(ReadRule, ASuccessTextDoesNotHideAFailure) {
    QvSNMPRequest2Edits* failing = Group(kSettings, SVT_SV, 0);
    QvSNMPRequest2Edits* fine = Group(kLocation, SVT_SV, 0);
    auto* bar = new TStatusBar(form);
    failing->SetStatusBar(bar);
    fine->SetStatusBar(bar);
    ReadToEnd(failing);
    ReadToEnd(fine);
    EXPECT_EQ(QvReadOutcomeText(form, "Get OK!"), "Get OK!");
    ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
    ReadToEnd(failing);
    ReadToEnd(fine);
    QvReportReadOutcome(form, bar, "Get OK!");
    EXPECT_EQ(bar->SimpleText(), failing->LastReadFailureText());
    EXPECT_EQ(bar->SimpleText().rfind("Get: ", 0), 0u);
    EXPECT_EQ(QvSNMPRequest2Controls::FailedReads(form),
              std::vector<QvSNMPRequest2Controls*>{failing});
    EXPECT_TRUE(QvSNMPRequest2Controls::FailedReads(nullptr).empty());

    // A probe the device refused means settings the firmware lacks: no failure.
    failing->probe = true;
    ReadToEnd(failing);
    ASSERT_TRUE(failing->ReadAbsent());
    EXPECT_EQ(QvReadOutcomeText(form, "Get OK!"), "Get OK!");
}

// What a failed read leaves: no text, no item, no check, an empty list, all
// greyed, and no handler of the form run for it; the next read that succeeds
// shows the device's values and gives the controls back.
TEST_F(ReadRule, AFailedReadLeavesItsControlsEmptyAndGreyedUntilAReadSucceeds) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(mode ? "asynchronous" : "blocking");
        groups.clear();
        ASSERT_TRUE(dev.clearFaults());
        QvSNMPRequest2Edits* g = Group(kSettings, SVT_SV, mode);
        auto* name = new TEdit(form);
        auto* combo = new TComboBox(form);
        auto* check = new TCheckBox(form);
        auto* radio = new TRadioGroup(form);
        auto* label = new TLabel(form);
        int handlers = 0, edits = 0;
        check->OnClick = [&](TObject*) { ++handlers; };
        name->OnChange = [&](TObject*) { ++edits; };
        g->AssociateEdits(0, "%s", name);
        g->AssociateComboBox(1, combo);
        g->AssociateControl(1, check);
        g->AssociateControl(2, radio);
        g->AssociateControl(3, label);
        QvSNMPRequest2Edits* table = Group(kDemo, MVT_UMV, mode, 1);
        auto* list = new TListView(form);
        table->BindListView(list, false);

        auto shown = [&] {
            ReadToEnd(g);
            ReadToEnd(table);
            EXPECT_TRUE(g->ReadSucceeded());
            EXPECT_EQ(name->Text(), "LMR-7300AP");
            EXPECT_EQ(combo->ItemIndex(), 1);
            EXPECT_TRUE(check->Checked());
            EXPECT_EQ(radio->ItemIndex(), 1);
            EXPECT_EQ(label->Caption(), "Lab");
            EXPECT_GT(list->Items().Count(), 0);
            for (TControl* c : std::vector<TControl*>{name, combo, check, radio, label}) {
                EXPECT_TRUE(c->Enabled());
                EXPECT_TRUE(QvControlEditable(c));
            }
        };
        shown();

        ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
        table->request.Timeout = 10;
        table->request.Retries = 0;
        ASSERT_TRUE(dev.fault(SNMPTEST_DEMO, "timeout", "next", 400));
        handlers = edits = 0;
        ReadToEnd(g);
        ReadToEnd(table);
        ASSERT_TRUE(dev.clearFaults());
        ASSERT_TRUE(g->ReadFailed());
        ASSERT_TRUE(table->ReadFailed());
        EXPECT_EQ(name->Text(), "");
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_FALSE(check->Checked());
        EXPECT_EQ(radio->ItemIndex(), -1);
        EXPECT_EQ(label->Caption(), "");
        EXPECT_EQ(list->Items().Count(), 0);
        EXPECT_EQ(handlers, 0);
        EXPECT_EQ(edits, 0);
        for (TControl* c : std::vector<TControl*>{name, combo, check, radio, label}) {
            EXPECT_FALSE(c->Enabled());
            EXPECT_FALSE(QvControlEditable(c));
        }

        table->request.Timeout = 300;
        table->request.Retries = 1;
        shown();
        session.Boxes().Clear();
    }
}

// Whether a control may be checked and written: enabled and visible with
// the panels around it, and not bound to a group whose read failed.
TEST_F(ReadRule, AControlIsEditableOnlyWhenTheUserCanChangeItAndItWasRead) {
    auto* box = new TPanel(form);
    auto* edit = new TEdit(box);
    edit->SetParent(box);
    EXPECT_TRUE(QvControlEditable(edit));
    edit->SetEnabled(false);
    EXPECT_FALSE(QvControlEditable(edit));
    edit->SetEnabled(true);
    edit->Hide();
    EXPECT_FALSE(QvControlEditable(edit));
    edit->Show();
    box->SetEnabled(false);
    EXPECT_FALSE(QvControlEditable(edit));
    box->SetEnabled(true);
    box->Hide();
    EXPECT_FALSE(QvControlEditable(edit));
    box->Show();
    EXPECT_FALSE(QvControlEditable(nullptr));

    // Enabled again by the form after the failure, it is still not the
    // device's value.
    QvSNMPRequest2Edits* g = Group(kLocation, SVT_SV, 0);
    g->AssociateEdits(0, "%s", edit);
    ASSERT_TRUE(dev.fault("system.6.0", "noSuchName", "get"));
    ReadToEnd(g);
    edit->SetEnabled(true);
    EXPECT_FALSE(QvControlEditable(edit));
    ASSERT_TRUE(dev.clearFaults());
    ReadToEnd(g);
    EXPECT_TRUE(QvControlEditable(edit));
}

// An Apply with groups that could not be read asks first, naming them;
// Yes writes the others, No writes nothing and claims nothing. Commands are
// never left out.
TEST_F(ReadRule, AnApplyWithUnreadGroupsAsksFirst) {
    struct Case {
        const char* what;
        int answer;
        const char* caption; // of the unread groups; null: none
        const char* listName;
        const char* named;
    } cases[] = {
        {"yes", mrYes, "Security", "", "Security"},
        {"no", mrNo, "Security", "", "Security"},
        {"named by its list", mrYes, nullptr, "SecurityVars", "SecurityVars"},
        {"nameless", mrYes, nullptr, "", "some settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        groups.clear();
        ASSERT_TRUE(dev.reset());
        ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
        // Two unread groups of the same name are named once.
        QvSNMPRequest2Edits* unread[2] = {Group(kSettings, SVT_SV, 0), Group(kSettings, SVT_SV, 1)};
        for (QvSNMPRequest2Edits* g : unread) {
            if (c.caption) g->caption = c.caption;
            g->request.vars.Name = c.listName;
            g->AssociateEdits(0, "%s", new TEdit(form));
            ReadToEnd(g);
            ASSERT_TRUE(g->ReadFailed());
        }
        QvSNMPRequest2Edits* read = Group(kLocation, SVT_SV, 1);
        read->caption = "Location";
        auto* location = new TEdit(form);
        read->AssociateEdits(0, "%s", location);
        ReadToEnd(read);
        ASSERT_TRUE(dev.clearFaults());
        location->SetText("attic");
        session.Boxes().Clear();
        session.Boxes().Answer(c.answer);
        dev.takeSetLog();
        bool ok = false;
        int done = 0;
        QvWriteSequence s;
        s.Add(unread[0]);
        s.Add(read);
        s.Add(unread[1]);
        ASSERT_TRUE(s.Start([&](bool result, const QvSNMPError&) {
            ok = result;
            ++done;
        }));
        ASSERT_TRUE(QvWaitWhile([&] { return s.Running(); }, 10000));
        Pump();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(s.LeftOut(), 2);
        ASSERT_EQ(session.Boxes().Count(), 1) << "the question only";
        const RecordedBox& box = session.Boxes().Last();
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.buttons, mbYes | mbNo);
        EXPECT_EQ(box.text, std::string("These settings could not be read from the device and "
                                        "stay as they are: ") +
                                c.named + ". Apply the others?");
        const bool yes = c.answer == mrYes;
        EXPECT_EQ(ok, yes);
        EXPECT_EQ(s.Declined(), !yes);
        EXPECT_EQ(dev.takeSetLog(), yes ? std::vector<std::string>{kLocationOid}
                                        : std::vector<std::string>{});
    }
    // A probe the device does not have is left out with no question.
    groups.clear();
    ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
    QvSNMPRequest2Edits* lacking = Group(kSettings, SVT_SV, 0);
    lacking->probe = true;
    lacking->AssociateEdits(0, "%s", new TEdit(form));
    ReadToEnd(lacking);
    ASSERT_TRUE(dev.clearFaults());
    QvSNMPRequest2Edits* present = Group(kLocation, SVT_SV, 0);
    present->AssociateEdits(0, "%s", new TEdit(form));
    ReadToEnd(present);
    session.Boxes().Clear();
    dev.takeSetLog();
    {
        QvWriteSequence s;
        s.Add(lacking);
        s.Add(present);
        ASSERT_TRUE(s.Start([](bool, const QvSNMPError&) {}));
        ASSERT_TRUE(QvWaitWhile([&] { return s.Running(); }, 10000));
        EXPECT_EQ(s.LeftOut(), 0);
    }
    EXPECT_TRUE(lacking->ReadAbsent());
    EXPECT_EQ(session.Boxes().Count(), 0);
    EXPECT_EQ(dev.takeSetLog(), std::vector<std::string>{kLocationOid});

    // A command of an unread group goes out with no question.
    groups.clear();
    ASSERT_TRUE(dev.fault("system.6.0", "noSuchName", "get"));
    QvSNMPRequest2Edits* command = Group(kLocation, SVT_SV, 0);
    auto* edit = new TEdit(form);
    command->AssociateEdits(0, "%s", edit);
    ReadToEnd(command);
    ASSERT_TRUE(dev.clearFaults());
    ASSERT_TRUE(command->ReadFailed());
    edit->SetText("ordered");
    session.Boxes().Clear();
    dev.takeSetLog();
    QvWriteSequence s;
    s.AddCommand(command);
    ASSERT_TRUE(s.Start([](bool, const QvSNMPError&) {}));
    ASSERT_TRUE(QvWaitWhile([&] { return s.Running(); }, 10000));
    EXPECT_EQ(session.Boxes().Count(), 0);
    EXPECT_EQ(dev.takeSetLog(), std::vector<std::string>{kLocationOid});
}

// Refresh reads again every group of the form whose read failed, and only
// those; the groups that now answer get their controls back.
TEST_F(ReadRule, RefreshReadsTheFailedGroupsAgain) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(mode ? "asynchronous" : "blocking");
        groups.clear();
        ASSERT_TRUE(dev.reset());
        QvSNMPRequest2Edits* name = Group(kSettings, SVT_SV, mode);
        QvSNMPRequest2Edits* location = Group(kLocation, SVT_SV, mode);
        QvSNMPRequest2Edits* fine = Group(kLocation, SVT_SV, mode);
        auto* nameEdit = new TEdit(form);
        auto* locationEdit = new TEdit(form);
        name->AssociateEdits(0, "%s", nameEdit);
        location->AssociateEdits(0, "%s", locationEdit);
        int fineReads = 0;
        fine->OnBeforeRead = [&] { ++fineReads; };
        ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
        ASSERT_TRUE(dev.fault("system.6.0", "noSuchName", "get"));
        ReadToEnd(name);
        ReadToEnd(location);
        ASSERT_TRUE(dev.clearFaults());
        ReadToEnd(fine);
        ASSERT_TRUE(dev.fault("system.5.0", "noSuchName", "get"));
        fineReads = 0;

        EXPECT_EQ(QvRereadFailed(form), 2);
        for (QvSNMPRequest2Controls* g : {static_cast<QvSNMPRequest2Controls*>(name),
                                          static_cast<QvSNMPRequest2Controls*>(location)})
            ASSERT_TRUE(WaitWhileBusy(*g, 4 * QvReplyBoundMs(g->request)));
        Pump();
        EXPECT_EQ(fineReads, 0);
        EXPECT_TRUE(name->ReadFailed());
        EXPECT_FALSE(nameEdit->Enabled());
        EXPECT_TRUE(location->ReadSucceeded());
        EXPECT_TRUE(locationEdit->Enabled());
        EXPECT_EQ(locationEdit->Text(), "Lab");
        ASSERT_TRUE(dev.clearFaults());
        session.Boxes().Clear();
    }
}

} // namespace

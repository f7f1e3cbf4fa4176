// The generic host form: one panel only, the read once the form is on
// screen, and a close that waits for a running read, but not for ever.
#include "panel_fixture.h"

#include "app/TConfigForm.h"
#include "app/TCtrlBtnPanel.h"
#include "app/TEditsPanel.h"
#include "app/TSNMPEditorPanel.h"
#include "app/TMsgPanel.h"
#include "app/TSNMPListViewPanel.h"
#include "base/Exception.h"
#include "mib/DemoRowTable.h"
#include "support/SilentPort.h"
#include "ui/Application.h"

#include <QElapsedTimer>
#include <memory>

using namespace paneltest;

namespace {

const QvSNMPVar kSystem[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite), End()};

// Tells what the group still expected when it was deleted.
struct ProbeGroup : QvSNMPRequest2Edits {
    explicit ProbeGroup(TWinControl* owner, int* outstanding)
        : QvSNMPRequest2Edits(owner), out(outstanding) {}
    ~ProbeGroup() override {
        *out = request.Outstanding;
        if (OnDelete) OnDelete();
    }
    int* out;
    std::function<void()> OnDelete;
};

class ConfigForm : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        form = new TConfigForm(nullptr);
    }
    void TearDown() override { delete form; }
    TConfigForm* form = nullptr;
};

} // namespace

TEST_F(ConfigForm, StartsAsItsResourceSays) {
    EXPECT_EQ(form->Caption(), "ConfigForm");
    EXPECT_EQ(form->BorderIcons(), biSystemMenu | biMinimize);
    EXPECT_EQ(form->Position(), poMainFormCenter);
    EXPECT_EQ(form->FormType(), 0);
    EXPECT_EQ(TConfigForm::WM_REFRESH, 34002u);
}

TEST_F(ConfigForm, SecondPanelIsRefusedAndTheFirstStays) {
    TSNMPEditorPanel* first = form->AddEditorPanel(NewGroup(form, kSystem, SVT_SV));
    std::unique_ptr<QvSNMPRequest2Edits> other(NewGroup(form, mib::demoRowTable, MVT_UMV, 1));
    try {
        form->AddListViewPanel(other.get(), 3, "createAndGo", 3, "destroy");
        FAIL() << "a second panel was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can not change Type of a Config Form!");
    }
    EXPECT_EQ(form->FormType(), 1);
    ASSERT_EQ(form->Groups().size(), 1u);
    EXPECT_EQ(first->Parent(), form);
    EXPECT_EQ(first->Align(), alClient);
}

TEST_F(ConfigForm, ListViewPanelWithoutNamesHasNoAddOrDelete) {
    TSNMPListViewPanel* p = form->AddListViewPanel(NewGroup(form, mib::demoRowTable, MVT_UMV, 1), 3,
                                                   nullptr, 3, nullptr);
    EXPECT_EQ(form->FormType(), 2);
    EXPECT_FALSE(p->Buttons->AddBtn->Visible());
    EXPECT_FALSE(p->Buttons->DeleteBtn->Visible());
    EXPECT_LE(form->ClientWidth(), 800);
    EXPECT_LE(form->ClientHeight(), 550);
}

TEST_F(ConfigForm, ClientAreaGrowsToThePanelButNeverShrinks) {
    form->SetClientWidth(700);
    form->SetClientHeight(500);
    TSNMPEditorPanel* p = form->AddEditorPanel(NewGroup(form, kSystem, SVT_SV));
    EXPECT_GE(form->ClientWidth(), 700);
    EXPECT_GE(form->ClientHeight(), 500);
    EXPECT_LE(form->ClientWidth(), 800);
    EXPECT_LE(form->ClientHeight(), 550);
    EXPECT_LT(p->EditsPanel->Width(), 700);
}

TEST_F(ConfigForm, WithoutPanelItRefreshesNothingAndCloses) {
    session.NextModal([](TForm* f) { f->Close(); });
    form->ShowModal();
    EXPECT_EQ(session.ModalShows(), 1);
    EXPECT_TRUE(form->Groups().empty());
    EXPECT_EQ(form->CurrentGroup(), nullptr);
}

TEST_F(ConfigForm, ReadsOnceWhenOnScreen) {
    QvSNMPRequest2Edits* g = NewGroup(form, kSystem, SVT_SV);
    int reads = 0;
    g->OnAfterRead = [&] { ++reads; };
    TSNMPEditorPanel* p = form->AddEditorPanel(g);
    // Messages handled before the form shows do not read yet.
    Application->ProcessMessages();
    EXPECT_EQ(reads, 0);
    std::string name;
    session.NextModal([&](TForm*) {
        Application->ProcessMessages();
        name = p->EditsPanel->Rows[1].value->Text();
        p->Buttons->CloseBtn->Click();
    });
    form->ShowModal();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(name, "LMR-7300AP");
    EXPECT_TRUE(form->Groups().empty()); // deleted when the form closed
}

TEST_F(ConfigForm, CloseWaitsForARunningRead) {
    int outstandingAtDelete = -1;
    auto* g = Aim(new ProbeGroup(form, &outstandingAtDelete), kSystem, SVT_SV);
    g->mode = 1;
    form->AddEditorPanel(g);
    ASSERT_TRUE(dev->fault("system.5.0", "timeout", "get", 300));
    bool busyAtClose = false;
    session.NextModal([&](TForm* f) {
        busyAtClose = g->busy != 0;
        f->Close();
    });
    form->ShowModal();
    dev->clearFaults();
    EXPECT_TRUE(busyAtClose);
    EXPECT_EQ(outstandingAtDelete, 0); // its reply had come
    EXPECT_TRUE(form->Groups().empty());
}

// The Information form's group: 30 s per send, two sends. Closing it on a
// silent device returns at once; nothing is left to run into the closed form.
TEST_F(ConfigForm, CloseOnASilentDeviceReturnsAtOnce) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    int outstandingAtDelete = -1;
    auto* g = Aim(new ProbeGroup(form, &outstandingAtDelete), kSystem, SVT_SV);
    g->mode = 1;
    g->request.Device.Port = silent.port();
    g->request.Timeout = 3000;
    g->request.Retries = 1;
    ASSERT_EQ(QvReplyBoundMs(g->request), 60000u);
    bool readEnded = false;
    g->OnAfterRead = [&] { readEnded = true; };
    form->AddEditorPanel(g);
    session.UseFakeClock(1000);
    bool busyAtClose = false;
    std::uint64_t sleptBefore = 0, sleptAtDelete = 0;
    g->OnDelete = [&] { sleptAtDelete = session.SleptMs(); };
    QElapsedTimer real;
    session.NextModal([&](TForm* f) {
        busyAtClose = g->busy != 0;
        sleptBefore = session.SleptMs();
        real.start();
        f->Close();
    });
    form->ShowModal();
    const qint64 realMs = real.elapsed();
    EXPECT_TRUE(busyAtClose);
    EXPECT_LE(sleptAtDelete - sleptBefore, 510u) << "the close waited for the silent device";
    // The request's own wait would hold the window for seconds of real
    // time on top (its clock is the fake one, its naps are real).
    EXPECT_LT(realMs, 3000) << "the request waited for a reply it had given up on";
    EXPECT_EQ(outstandingAtDelete, 0); // given up on, not waited for
    EXPECT_TRUE(form->Groups().empty());
    delete form;
    form = nullptr;
    for (int k = 0; k < 20; ++k)
        Application->ProcessMessages();
    EXPECT_FALSE(readEnded);
}

namespace {

const QvSNMPVar kWritable[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".4", "Contact", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(PANELTEST_SYS ".6", "Location", QvSyntax::DisplayStr, QvAccess::ReadWrite), End()};

// The Information form's group: asynchronous, 30 s per send, two sends.
QvSNMPRequest2Edits* LikeInformation(QvSNMPRequest2Edits* g) {
    g->mode = 1;
    g->request.Timeout = 3000;
    g->request.Retries = 1;
    return g;
}

} // namespace

// Opened on a silent device: after one ordinary time-out the failure stands
// in the memo, the unread edits are greyed and empty, Check All picks none
// of them and Set Checked sends nothing (and asks about no empty item).
TEST_F(ConfigForm, ASilentDeviceAtOpeningIsToldAndItsRowsGreyed) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    QvSNMPRequest2Edits* g = LikeInformation(NewGroup(form, kWritable, SVT_SV));
    g->request.Device.Port = silent.port();
    TSNMPEditorPanel* p = form->AddEditorPanel(g);
    const std::uint32_t ordinary = TSNMPPanel::OrdinaryBoundMs();
    ASSERT_LT(ordinary, QvReplyBoundMs(g->request));
    qint64 failedAfter = -1;
    session.NextModal([&](TForm* f) {
        QElapsedTimer t;
        t.start();
        QvWaitWhile([&] { return !g->ReadFailed(); }, ordinary + 3000);
        failedAfter = t.elapsed();
        ASSERT_TRUE(g->ReadFailed());
        ASSERT_GE(p->Msg->Memo->Lines().Count(), 1);
        EXPECT_EQ(p->Msg->Memo->Lines()[0].rfind("Get: ", 0), 0u) << p->Msg->Memo->Lines()[0];
        for (const PanelRow& row : p->EditsPanel->Rows) {
            EXPECT_EQ(row.value->Text(), "");
            EXPECT_FALSE(row.value->Enabled());
        }
        p->Buttons->CheckAllBtn->Click();
        for (const PanelRow& row : p->EditsPanel->Rows)
            EXPECT_FALSE(row.check->Checked());
        p->Buttons->SetCheckedBtn->Click();
        EXPECT_EQ(session.Boxes().Count(), 0) << session.Boxes().Last().text;
        f->Close();
    });
    form->ShowModal();
    EXPECT_LT(failedAfter, static_cast<qint64>(ordinary) + 1000);
    EXPECT_EQ(silent.received(), 1); // its retry was given up with it
}

// Set Checked after the device went silent: the window waits one ordinary
// time-out, the failure stands in the memo, and the write is given up: no
// retry of it goes out once the user has been told it failed.
TEST_F(ConfigForm, ASetTheDeviceLeavesUnansweredIsToldAndNeverSentAgain) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    QvSNMPRequest2Edits* g = LikeInformation(NewGroup(form, kWritable, SVT_SV));
    g->request.Timeout = 300; // a retry 3 s after the first send
    TSNMPEditorPanel* p = form->AddEditorPanel(g);
    const std::uint32_t ordinary = TSNMPPanel::OrdinaryBoundMs();
    session.NextModal([&](TForm* f) {
        ASSERT_TRUE(QvWaitWhile([&] { return !g->ReadSucceeded(); }, 5000));
        g->request.Device.Port = silent.port(); // the device goes silent
        p->Buttons->CheckAllBtn->Click();
        QElapsedTimer t;
        t.start();
        p->Buttons->SetCheckedBtn->Click();
        EXPECT_LT(t.elapsed(), static_cast<qint64>(ordinary) + 1000);
        EXPECT_EQ(session.Boxes().Count(), 0) << session.Boxes().Last().text;
        ASSERT_GE(p->Msg->Memo->Lines().Count(), 1);
        const std::string last = p->Msg->Memo->Lines()[p->Msg->Memo->Lines().Count() - 1];
        EXPECT_EQ(last.rfind("Set: ", 0), 0u) << last;
        EXPECT_NE(last.find("timed out"), std::string::npos) << last;
        // Past the moment the request would have sent its retry.
        QvWaitWhile([] { return true; }, 4500);
        EXPECT_EQ(silent.received(), 1);
        EXPECT_EQ(g->mode, 1);
        EXPECT_EQ(g->request.Retries, 1);
        f->Close();
    });
    form->ShowModal();
}

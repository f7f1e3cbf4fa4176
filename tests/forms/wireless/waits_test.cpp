// The wireless form on a device that does not answer or answers late: its
// opening costs one time-out, and closing it does not wait for the reads
// still due.
#include "forms/wireless/TFM_Wirless.h"

#include "app/TMainForm.h"
#include "base/Events.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "snmp/QvSession.h"
#include "support/SilentPort.h"
#include "support/SimFixture.h"
#include "support/TempDir.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/Widgets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const std::string P = "qvEnterprise.11.37.4";

class WirelessWaits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lmrtest::TempDir folder("wireless-waits-session");
        CreateGlobalSession(folder.path() + "/");
    }
    void SetUp() override {
        ui.FreezeTimers();
        ui.SetModalTimeoutMs(20000);
    }
    void TearDown() override {
        form.reset();
        main.reset();
        g_DefaultDevice = QvSNMPDevice{};
        g_DefaultSecurity = QvSNMPSecurity{};
    }
    // The main window with the capabilities of a device with every group of
    // the form, aimed at port.
    void MakeMain(int port) {
        main = std::make_unique<TMainForm>(Application);
        g_DefaultDevice.Address = "127.0.0.1";
        g_DefaultDevice.Port = static_cast<uint16_t>(port);
        g_DefaultSecurity.Version = 1;
        main->Ed_FwVer->SetText("v2.31");
        main->ifMultiSSID_Edit->SetText("0");
        main->ED_Turbomode->SetText("2");
        main->APModeSupport->SetText("127");
        main->NewMultiSupport->SetText("1");
        main->Ed_KeyTypeSup->SetText("1");
        main->ApmodeStringChangeSupport->SetText("1");
        main->Ed_DelFunction->SetText("0");
        main->Ed_SSIDBroadDisable->SetText("0");
        main->Ed_RptModeToSuper->SetText("1");
        main->repeaterWpasupport->SetText("1");
        main->mssidAndWdssupport->SetText("1");
    }
    UiTestSession ui;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TFM_Wirless> form;
};

// Opening on a silent device: the first read times out and every later read
// of the form fails at once, so the device is asked once (with its retry).
TEST_F(WirelessWaits, OpeningOnASilentDeviceCostsOneTimeOut) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    MakeMain(silent.port());
    form = std::make_unique<TFM_Wirless>(Application);
    form->DoCreate();
    ASSERT_TRUE(form->req2Firmware);
    const int sendsOfOneExchange = form->req2Firmware->request.Retries + 1;
    for (int k = 0; k < 50; ++k)
        Application->ProcessMessages();
    EXPECT_EQ(silent.received(), sendsOfOneExchange);
    int failed = 0, groups = 0;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (g->owner != form.get() || g->ReadState() == QvReadState::None) continue;
        ++groups;
        failed += g->ReadFailed() && g->LastReadFailure().Code == -405;
        EXPECT_EQ(g->busy, 0);
    }
    EXPECT_GT(groups, 10);
    EXPECT_EQ(failed, groups) << "a read of the form did not fail with the time-out";
}

// Closing with reads on their way returns without waiting for them (a wait
// would handle the call posted just before), and their answers reach nobody.
TEST_F(WirelessWaits, ClosingWithReadsDueDoesNotWaitForThem) {
    lmrtest::SimDevice& dev = lmrtest::SimDevice::shared();
    ASSERT_TRUE(dev.running()) << dev.error();
    dev.reset();
    MakeMain(dev.port());
    form = std::make_unique<TFM_Wirless>(Application);
    form->DoCreate();
    for (int k = 0; k < 200 && form->req2Radio->busy; ++k) {
        Application->ProcessMessages();
        g_SnmpEventProcessor.OnTimer();
        Sleep(10);
    }
    ASSERT_TRUE(dev.fault(P + ".2.3.1.12.1", "timeout", "get", 500));
    form->req2Radio->Read();
    ASSERT_TRUE(form->req2Radio->busy);
    bool posted = false;
    PostCall([&posted] { posted = true; });
    EXPECT_TRUE(form->CloseQuery());
    form.reset();
    EXPECT_FALSE(posted) << "the close waited for a read";
    for (int k = 0; k < 300 && g_Snmp->Pending() > 0; ++k) {
        Application->ProcessMessages();
        g_SnmpEventProcessor.OnTimer();
        Sleep(10);
    }
    EXPECT_EQ(g_Snmp->Pending(), 0);
    dev.clearFaults();
}

// An Apply on a form whose opening read nothing, the device still silent:
// no request goes out and no wait follows; one message says that the device
// did not answer, and no write is said to have failed.
TEST_F(WirelessWaits, ApplyWithNothingReadSendsNothing) {
    lmrtest::SilentPort silent;
    ASSERT_TRUE(silent.ok());
    MakeMain(silent.port());
    form = std::make_unique<TFM_Wirless>(Application);
    form->DoCreate();
    for (int k = 0; k < 50; ++k)
        Application->ProcessMessages();
    const int asked = silent.received();
    ui.Boxes().Clear();
    ui.Boxes().Answer(mrYes);
    const std::uint32_t start = GetTickCount();
    SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
    for (int k = 0; k < 50; ++k)
        Application->ProcessMessages();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(silent.received(), asked);
    ASSERT_EQ(ui.Boxes().Count(), 1) << ui.Boxes().Last().text;
    EXPECT_NE(ui.Boxes().Last().text.find("did not answer"), std::string::npos);
    for (const std::string& t : ui.Boxes().Texts())
        EXPECT_EQ(t.find("faild"), std::string::npos) << t;
    EXPECT_FALSE(form->ApplyRunning());
    EXPECT_TRUE(form->CloseQuery());
}

} // namespace

// The wireless settings form against the simulated device: what it shows by
// the device's capabilities, its input checks, Apply (nothing changed, a
// refused one, a failed write) and the site survey.
#include "forms/wireless/TFM_Wirless.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "snmp/QvSession.h"
#include "support/LayoutCheck.h"
#include "support/SimFixture.h"
#include "support/TempDir.h"
#include "ui/Application.h"
#include "ui/ListView.h"
#include "ui/Menu.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Testing.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string P = "qvEnterprise.11.37.4";

// Every object the form reads or writes, for before/after comparisons.
std::vector<std::string> FormObjects() {
    std::vector<std::string> o;
    for (int b = 1; b <= 2; ++b)
        for (int c = 1; c <= 3; ++c)
            o.push_back(P + ".1.1.1." + std::to_string(c) + "." + std::to_string(b));
    for (const char* s : {".2.1.1.1.1", ".2.1.1.3.1", ".2.1.1.4.1", ".2.3.1.11.0", ".2.3.1.12.1", ".2.5.1.1.1.1",
                          ".2.5.1.1.2.1", ".2.5.1.1.3.1", ".2.5.1.1.4.1", ".2.5.1.1.5.1",
                          ".2.5.1.1.6.1", ".2.5.2.3.0", ".2.5.2.4.0", ".2.5.2.5.0",
                          ".2.5.3.1.1.1.1", ".2.5.3.1.1.1.2", ".2.9.1.1.1.1", ".2.9.2.1.2.1.2",
                          ".2.9.2.1.5.1.2", ".2.9.2.1.6.1.2"})
        o.push_back(P + s);
    for (int k = 1; k <= 8; ++k)
        o.push_back(P + ".2.2.1.2.1." + std::to_string(k));
    return o;
}


// Whether the set log names the object (given below the enterprise arc).
bool Sent(const std::vector<std::string>& log, const std::string& object) {
    for (const auto& oid : log)
        if (oid.size() >= object.size() &&
            oid.compare(oid.size() - object.size(), object.size(), object) == 0)
            return true;
    return false;
}

struct Caps {
    std::string fw = "v2.31";
    std::string turbo = "2";
    std::string apModes = "127";
    std::string newMulti = "1";
    std::string keyTypeSup = "1";
    std::string modeNames = "1";
};

class WirelessForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool made = false;
        if (made) return;
        lmrtest::TempDir folder("wireless-session");
        CreateGlobalSession(folder.path() + "/");
        made = true;
    }

    void SetUp() override {
        ui.FreezeTimers();
        ui.OnTimeout = [](const std::string& c) { ADD_FAILURE() << "modal left open: " << c; };
        ui.SetModalTimeoutMs(20000);
        // The waiting dialog: its count is noted, then it is let go at once.
        ui.OnModal([this](TForm* f) {
            if (auto* w = dynamic_cast<TFM_Waiting*>(f)) {
                waits.push_back(w->Countdown);
                w->RebootFlag = 0;
                w->Countdown = 0;
                w->Close();
            }
        });
    }

    void TearDown() override {
        form.reset();
        main.reset();
        g_DefaultDevice = QvSNMPDevice{};
        g_DefaultSecurity = QvSNMPSecurity{};
    }

    bool Start(lmrtest::SimDevice& d, const Caps& c) {
        dev = &d;
        if (!dev->running()) return false;
        dev->reset();
        // The device offers what the window is told it offers.
        dev->poke(P + ".99.1.1.1.0", c.apModes);
        if (beforeOpen) beforeOpen(*dev);
        dev->takeSetLog();
        main = std::make_unique<TMainForm>(Application);
        // After the window: its constructor sets its own defaults.
        g_DefaultDevice.Address = dev->host();
        g_DefaultDevice.Port = static_cast<uint16_t>(dev->port());
        g_DefaultSecurity.Version = 1;
        main->Ed_FwVer->SetText(c.fw);
        main->ifMultiSSID_Edit->SetText("0");
        main->ED_Turbomode->SetText(c.turbo);
        main->APModeSupport->SetText(c.apModes);
        main->NewMultiSupport->SetText(c.newMulti);
        main->Ed_KeyTypeSup->SetText(c.keyTypeSup);
        main->ApmodeStringChangeSupport->SetText(c.modeNames);
        main->Ed_DelFunction->SetText("0");
        main->Ed_SSIDBroadDisable->SetText("0");
        main->Ed_RptModeToSuper->SetText("1");
        main->repeaterWpasupport->SetText("1");
        main->mssidAndWdssupport->SetText("1");
        form = std::make_unique<TFM_Wirless>(Application);
        form->DoCreate();
        return Idle();
    }

    // Runs the loop until no group of the form is busy (bounded).
    bool Idle(int ms = 8000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            Application->ProcessMessages();
            g_SnmpEventProcessor.OnTimer();
            bool busy = form->ApplyRunning();
            for (auto* g : {form->req2Radio.get(), form->req2AutoScan.get(),
                            form->req2GuestKeyIndex.get(), form->req2MssidEnc.get(),
                            form->req2Refresh.get(), form->req2Survey.get()})
                if (g && (g->busy || g->request.Outstanding > 0)) busy = true;
            if (!busy) return true;
            if (t.elapsed() > ms) {
                int k = 0;
                for (auto* g : {form->req2Radio.get(), form->req2AutoScan.get(),
                                form->req2GuestKeyIndex.get(), form->req2MssidEnc.get(),
                                form->req2Refresh.get(), form->req2Survey.get()}) {
                    if (g && (g->busy || g->request.Outstanding > 0))
                        ADD_FAILURE() << "group " << k << " still busy";
                    ++k;
                }
                return false;
            }
        }
    }

    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> m;
        for (const auto& o : FormObjects())
            m[o] = dev->peek(o).value_or("(absent)");
        return m;
    }

    std::vector<std::string> Texts() { return ui.Boxes().Texts(); }
    // Apply answered No to the question: the one box it shows, and the sets
    // that went out.
    std::vector<std::string> ApplyAnsweringNo(std::vector<std::string>* sets) {
        dev->takeSetLog();
        ui.Boxes().Clear();
        ui.Boxes().Answer(mrNo);
        SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
        EXPECT_TRUE(Idle());
        *sets = dev->takeSetLog();
        return Texts();
    }

    UiTestSession ui;
    lmrtest::SimDevice* dev = nullptr;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TFM_Wirless> form;
    std::vector<int> waits;
    // Runs on the device once it is reset, before the form opens.
    std::function<void(lmrtest::SimDevice&)> beforeOpen;
};

lmrtest::SimDevice& OldDevice() {
    static lmrtest::SimDevice d([] {
        lmrtest::SimOptions o;
        o.profile = "old";
        return o;
    }());
    if (!d.running()) d.start();
    return d;
}

TEST_F(WirelessForm, FullLayoutShowsTheDevicesSettings) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    EXPECT_TRUE(form->fullLayout);
    EXPECT_EQ(form->Ed_SSIDa->Text(), "LMR-Lab");
    EXPECT_EQ(form->CB_Chana->Text(), "6");
    EXPECT_EQ(form->ED_APModeTempComboBox->Text(), "Access Point");
    EXPECT_TRUE(form->CB_AuSc->Visible());
    EXPECT_TRUE(form->GroupBox4->Visible());
    EXPECT_FALSE(form->GroupBox2->Visible());
    EXPECT_EQ(form->GroupBox5->Caption(), "Primary Radius Server Settings");
    EXPECT_EQ(form->TS_11a->Caption(), "IEEE 802.11g");
    EXPECT_FALSE(form->TS_11g->TabVisible());
    // The dynamic turbo list keeps its blanks.
    EXPECT_EQ(form->Ed_DynChLista->Text(), "40 48 56");
    EXPECT_EQ(form->Ed_Keya[0]->Text(), "**********");
}

TEST_F(WirelessForm, ShortLayoutOnOldFirmware) {
    Caps c;
    c.fw = "2.05";
    c.turbo = "0";
    c.newMulti = "0";
    ASSERT_TRUE(Start(OldDevice(), c));
    EXPECT_FALSE(form->fullLayout);
    EXPECT_FALSE(form->CB_AuSc->Visible());
    EXPECT_FALSE(form->GroupBox4->Visible());
    EXPECT_FALSE(form->ED_APModeTempComboBox->Visible());
    EXPECT_EQ(form->AD_SuperMode->Items().Count(), 2);
    EXPECT_EQ(form->AD_SuperMode->Text(), "Disable");
    // Refresh refills the visible channel list from the device.
    ASSERT_TRUE(dev->poke(P + ".1.1.1.4.1", "1 6 11"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(form->CB_Chana->Items().Count(), 3);
}

TEST_F(WirelessForm, ApplyWithNothingChangedKeepsTheDevice) {
    for (int profile = 0; profile < 2; ++profile) {
        SCOPED_TRACE(profile);
        Caps c;
        if (profile == 1) {
            c.fw = "2.05";
            c.turbo = "0";
            c.newMulti = "0";
        }
        ASSERT_TRUE(Start(profile ? OldDevice() : lmrtest::SimDevice::shared(), c));
        const auto before = Snapshot();
        dev->takeSetLog();
        waits.clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Snapshot(), before);
        const auto log = dev->takeSetLog();
        EXPECT_FALSE(log.empty());
        for (const auto& oid : log) { // a masked key is never sent
            EXPECT_EQ(oid.find(".2.5.3.1.1."), std::string::npos) << oid;
        }
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0], 25);
        if (profile == 0) {
            EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        }
        EXPECT_TRUE(ui.Boxes().Texts().empty());
        form.reset();
        main.reset();
    }
}

struct InputCase {
    const char* name;
    std::function<void(TFM_Wirless*)> change;
    const char* text;
    const char* caption;
};

TEST_F(WirelessForm, RefusedApplyShowsItsMessageAndWritesNothing) {
    const std::vector<InputCase> cases = {
        {"ssid empty", [](TFM_Wirless* f) { f->Ed_SSIDa->SetText(""); }, "Please Input SSID.",
         "Warning"},
        {"ssid blank", [](TFM_Wirless* f) { f->Ed_SSIDa->SetText(" lab"); },
         "The first character can't be blank.", "Error"},
        {"ssid high", [](TFM_Wirless* f) { f->Ed_SSIDa->SetText("lab\xC3\xA9"); },
         "Don't support chinese character !", "Error"},
        {"wds duplicate",
         [](TFM_Wirless* f) {
             f->ED_APModeComboBox->SetItemIndex(2);
             f->Ed_ReMAddra[0]->SetText("0050c2000001");
             f->Ed_ReMAddra[3]->SetText("0050C2000001");
         },
         "Exist same MAC address.", "Warning"},
        {"wds first empty", [](TFM_Wirless* f) { f->ED_APModeComboBox->SetItemIndex(2); },
         "Please input MAC address in first blank space!", "Warning"},
        {"psk short",
         [](TFM_Wirless* f) {
             f->Ed_SecAuthaTemp->SetItemIndex(f->Ed_SecAuthaTemp->Items().IndexOf("WPA-PSK"));
             f->PassPhrasePSKEdit->SetText("1234567");
         },
         "The length of 802.11g PassPhrase is between 8 and 63.", "Error"},
        {"group key low",
         [](TFM_Wirless* f) {
             f->Ed_SecAuthaTemp->SetItemIndex(f->Ed_SecAuthaTemp->Items().IndexOf("WPA-EAP"));
             f->GroupKeyEdit->SetText("299");
         },
         "Please input a number between 300 and 9999999.", "Error"},
        {"radius ip",
         [](TFM_Wirless* f) {
             f->Ed_SecAuthaTemp->SetItemIndex(f->Ed_SecAuthaTemp->Items().IndexOf("WPA-EAP"));
             f->RadiusServerEdit->SetText("192.0.2");
         },
         "The Radius server's IP is illegal.", "Error"},
        {"key length",
         [](TFM_Wirless* f) {
             f->Ed_SecEncypa->SetItemIndex(1);
             f->Ed_Keya[0]->SetText("12345");
         },
         "The Length of the 1st key in IEEE802.11g must be 10!", "Warning"},
        {"root mac all zero",
         [](TFM_Wirless* f) {
             f->ED_APModeComboBox->SetItemIndex(3);
             f->Ed_RoMAddra0->SetText("000000000000");
         },
         "Please input a valid root AP MAC address.", "Error"},
        {"ascii 16 spelling",
         [](TFM_Wirless* f) {
             f->Ed_SecEncypa->SetItemIndex(1);
             f->Ed_KeyType->SetItemIndex(1);
             f->Ed_KeySize->SetItemIndex(2);
             f->Ed_Keya[0]->SetText("abc");
         },
         "The Lengh of the 1st key in IEEE802.11g must be 16!", "Warning"},
    };
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        dev->takeSetLog();
        ui.Boxes().Clear();
        c.change(form.get());
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_EQ(ui.Boxes().Count(), 1);
        EXPECT_EQ(ui.Boxes().Last().text, c.text);
        EXPECT_EQ(ui.Boxes().Last().caption, c.caption);
        EXPECT_TRUE(dev->takeSetLog().empty());
    }
}

TEST_F(WirelessForm, AsciiKeyIsSentAsHexAndTheEditKeepsIt) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    form->Ed_SecEncypa->SetItemIndex(1);
    form->Ed_KeyType->SetItemIndex(form->Ed_KeyType->Items().IndexOf("ASCII"));
    form->Ed_KeySize->SetItemIndex(1);
    form->Ed_Keya[0]->SetText("abcdefghijklm");
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(dev->peek(P + ".2.5.3.1.1.1.1").value_or(""), "6162636465666768696A6B6C6D");
    EXPECT_EQ(form->Ed_Keya[0]->Text().substr(0, 3), "abc");
}

// The mode, SSID, Super G, repeater, radio and security writes each go out
// whatever became of the one before; a refusal among them stops the Apply
// before the writes after them (auto-scan), no wait follows, and one box
// names every refused group with the device's error.
TEST_F(WirelessForm, EachSettingIsWrittenWhateverBecameOfTheOneBefore) {
    struct Case {
        const char* name;
        std::vector<std::string> refused; // objects whose set fails
        std::vector<std::string> named;   // the groups the box names
    };
    const Case cases[] = {
        {"super g", {".2.3.1.11"}, {"Super G Mode"}},
        {"radio", {".2.3.1.12"}, {"Radio"}},
        {"super g and radio", {".2.3.1.11", ".2.3.1.12"}, {"Super G Mode", "Radio"}},
    };
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Boxes().Clear();
        waits.clear();
        dev->takeSetLog();
        for (const auto& oid : c.refused)
            ASSERT_TRUE(dev->fault(P + oid, "genErr", "set"));
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        dev->clearFaults();
        EXPECT_TRUE(waits.empty());
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting error!");
        const auto log = dev->takeSetLog();
        const auto sent = [&log](const std::string& oid) {
            return std::find(log.begin(), log.end(), oid) != log.end();
        };
        const std::string ap = ".1.3.6.1.4.1.32473.11.37.4";
        EXPECT_TRUE(sent(ap + ".1.1.1.1.1")) << "SSID";
        EXPECT_TRUE(sent(ap + ".2.5.1.1.1.1")) << "authentication";
        EXPECT_NE(sent(ap + ".2.3.1.12.1"), c.refused.back() == ".2.3.1.12") << "radio";
        EXPECT_FALSE(sent(ap + ".2.3.1.14.1")) << "auto-scan after a refusal";
        ASSERT_EQ(ui.Boxes().Count(), 1);
        const std::string box = ui.Boxes().Boxes()[0].text;
        EXPECT_NE(box.find("(SNMP)"), std::string::npos) << box;
        for (const auto& name : c.named)
            EXPECT_NE(box.find(name + ": "), std::string::npos) << box;
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
    }
}

// The writes whose results the form ignores (the WDS consistency mark, the
// backup servers): refused, the Apply still succeeds and waits for the
// device, with no box.
TEST_F(WirelessForm, IgnoredWritesRefusedStillSucceed) {
    const struct {
        const char* name;
        std::string object;
        const char* auth; // chosen before Apply; null: as read
    } cases[] = {
        {"WDS consistency", P + ".2.3.1.26.1", nullptr},
        {"backup RADIUS", P + ".2.5.2.6.0", "WPA-EAP"},
        {"backup accounting", P + ".2.5.1.1.12.1", "WPA-EAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
        if (c.auth) {
            const int k = form->Ed_SecAuthaTemp->Items().IndexOf(c.auth);
            ASSERT_GE(k, 0);
            form->Ed_SecAuthaTemp->ChooseItem(k);
            form->RadiusServerEdit->SetText("192.0.2.30");
            form->RadiusSecretEdit->SetText("secret");
        }
        ASSERT_TRUE(dev->fault(c.object, "badValue", "set"));
        dev->takeSetLog();
        waits.clear();
        ui.Boxes().Clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_GT(dev->faultHits(c.object), 0) << "the refused object was not even sent";
        dev->clearFaults();
        EXPECT_EQ(ui.Boxes().Texts(), std::vector<std::string>{});
        EXPECT_EQ(waits.size(), 1u);
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        form.reset();
        main.reset();
    }
}

// A failed AP-mode or security write also names the write that failed.
TEST_F(WirelessForm, FailedWriteNamesTheFailedStep) {
    struct Case {
        const char* name;
        const char* faultOid;
        const char* note; // the second box, or null for none
    };
    const Case cases[] = {
        {"ap mode", ".2.1.1.1.1", "req2ApMode set faild."},
        {"security", ".2.5.1.1.1.1", "SelectToset set faild."},
        {"radio", ".2.3.1.12", nullptr},
    };
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Boxes().Clear();
        waits.clear();
        ASSERT_TRUE(dev->fault(P + c.faultOid, "genErr", "set"));
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        dev->clearFaults();
        EXPECT_TRUE(waits.empty());
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting error!");
        ASSERT_EQ(ui.Boxes().Count(), c.note ? 2 : 1);
        EXPECT_NE(ui.Boxes().Boxes()[0].text.find("(SNMP)"), std::string::npos);
        if (c.note) {
            EXPECT_EQ(ui.Boxes().Last().text, c.note);
            EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
        }
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
    }
}

TEST_F(WirelessForm, ChoosingAModeTurnsSuperGOffByName) {
    for (const char* turbo : {"0", "1", "2"}) {
        SCOPED_TRACE(turbo);
        Caps c;
        c.turbo = turbo;
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
        form->ED_APModeTempComboBox->SetItemIndex(0);
        form->ED_APModeTempComboBoxtestChange(nullptr);
        EXPECT_EQ(form->AD_SuperMode->Text(), "Disable");
        form.reset();
        main.reset();
    }
}

TEST_F(WirelessForm, KeyTextsConvert) {
    EXPECT_EQ(TFM_Wirless::HexToAscii("6162"), "ab");
    EXPECT_EQ(TFM_Wirless::HexToAscii("4A4b"), "JK");
    EXPECT_EQ(TFM_Wirless::AsciiToHex("JK"), "4A4B");
    EXPECT_FALSE(TFM_Wirless::KeyChanged("*****"));
    EXPECT_TRUE(TFM_Wirless::KeyChanged("***a*"));
}

TEST_F(WirelessForm, SurveyKeepsTheFormOpenWhileItRuns) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    // The device fills its table only when asked to scan.
    EXPECT_FALSE(dev->peek(P + ".2.8.2.1.7.1").has_value());
    form->SiteScanClick(nullptr);
    EXPECT_FALSE(form->surveyIdle);
    EXPECT_FALSE(form->Bt_Close->Enabled());
    EXPECT_FALSE(form->CloseQuery());
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(form->surveyIdle);
    EXPECT_EQ(dev->peek(P + ".2.8.1.1.1.0").value_or(""), "1");
    ASSERT_EQ(form->SiteServeyListView->Items().Count(), 2);
    form->SiteServeyListView->SetSelected(form->SiteServeyListView->Items()[0]);
    form->SiteServeyListViewClick(nullptr);
    EXPECT_EQ(form->Ed_RoMAddra0->Text(), "0050C2000001");
    EXPECT_EQ(form->Ed_SSID->Text(), "Neighbour-A");
    EXPECT_TRUE(form->CloseQuery());
}

// A neighbour heard without one of its cells: the survey is read by its
// index, the hole shows empty, the next neighbour keeps its own row, and a
// pick takes the picked neighbour's address.
TEST_F(WirelessForm, SurveyWithAHoleIsReadByItsIndex) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    for (int column = 2; column <= 7; ++column) {
        SCOPED_TRACE(column);
        ASSERT_TRUE(dev->reset());
        ASSERT_TRUE(dev->remove(P + ".2.8.3.1." + std::to_string(column) + ".1"));
        form->SiteScanClick(nullptr);
        ASSERT_TRUE(Idle());
        TListView* list = form->SiteServeyListView;
        ASSERT_EQ(list->Items().Count(), 2);
        const TListItem* first = list->Items()[0];
        const TListItem* second = list->Items()[1];
        const int shown = column - 2; // sub-items follow the columns from the type on
        EXPECT_EQ(first->SubItems()[shown], "");
        EXPECT_EQ(second->SubItems()[3], "0050C2000002");
        EXPECT_EQ(second->SubItems()[5], "Neighbour-B");
        if (column != 5) {
            EXPECT_EQ(first->SubItems()[3], "0050C2000001");
            list->SetSelected(list->Items()[0]);
            form->SiteServeyListViewClick(nullptr);
            EXPECT_EQ(form->Ed_RoMAddra0->Text(), "0050C2000001");
        }
    }
}

// Each survey column, the SSID's too, is as wide as its longest text: no
// type, security or SSID is cut, and the columns need no sideways scrolling.
TEST_F(WirelessForm, SurveyColumnsFitTheirLongestTexts) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(dev->poke(P + ".2.8.3.1.2.2", "Ad Hoc"));
    ASSERT_TRUE(dev->poke(P + ".2.8.3.1.6.2", "WPA2-PSK"));
    const std::string longSsid = "Neighbour-with-a-long-name-32-ch";
    ASSERT_TRUE(dev->poke(P + ".2.8.3.1.7.2", longSsid));
    form->SiteScanClick(nullptr);
    ASSERT_TRUE(Idle());
    TListView* list = form->SiteServeyListView;
    ASSERT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(list->Items()[1]->ColumnText(1), "Ad Hoc");
    EXPECT_EQ(list->Items()[1]->ColumnText(5), "WPA2-PSK");
    EXPECT_EQ(list->Items()[1]->ColumnText(6), longSsid);
    form->Show();
    Application->ProcessMessages();
    const QFontMetrics metrics(list->Widget()->font());
    for (int k = 1; k < list->Columns().Count(); ++k) {
        auto width = [&](const std::string& t) {
            return metrics.horizontalAdvance(QString::fromStdString(t));
        };
        int longest = width(list->Columns()[k]->Caption());
        for (int r = 0; r < list->Items().Count(); ++r)
            longest = std::max(longest, width(list->Items()[r]->ColumnText(k)));
        // A cell keeps a small margin on each side of its text.
        EXPECT_GE(list->Columns()[k]->Width(), longest + 6) << list->Columns()[k]->Caption();
    }
    for (const std::string& fault : lmrtest::LayoutFaults(*form))
        EXPECT_EQ(fault.find("SiteServeyListView"), std::string::npos) << fault;
    EXPECT_LE(form->Left() + form->Width(), 1024);
    form->Hide();
}

TEST_F(WirelessForm, ScanThatTimesOutLeavesTheFormUsable) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    form->req2Refresh->request.Timeout = 30;
    form->req2Refresh->request.Retries = 0;
    ASSERT_TRUE(dev->fault(P + ".2.8.1.1.1", "timeout", "set", 1500));
    form->SiteScanClick(nullptr);
    EXPECT_FALSE(form->CloseQuery());
    ASSERT_TRUE(Idle());
    dev->clearFaults();
    EXPECT_TRUE(form->surveyIdle);
    EXPECT_TRUE(form->Bt_Close->Enabled());
    EXPECT_NE(form->StatusBar->Panels()[0]->Text(), "Detecting...");
    EXPECT_FALSE(form->StatusBar->Panels()[0]->Text().empty());
    EXPECT_EQ(form->SiteServeyListView->Items().Count(), 0);
    EXPECT_TRUE(form->CloseQuery());
}

TEST_F(WirelessForm, SuperGListFollowsTheTurboModes) {
    const std::vector<std::pair<std::string, int>> cases = {{"0", 2}, {"1", 4}, {"2", 3}, {"7", 4}};
    for (const auto& [turbo, count] : cases) {
        SCOPED_TRACE(turbo);
        Caps c;
        c.turbo = turbo;
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
        EXPECT_EQ(form->AD_SuperMode->Items().Count(), count);
        EXPECT_EQ(form->AD_SuperMode->Text(), "Disable");
        form.reset();
        main.reset();
    }
}

TEST_F(WirelessForm, OldGenerationGuestsStayWhileSuperGIsOff) {
    for (const char* turbo : {"0", "1", "2"}) {
        SCOPED_TRACE(turbo);
        Caps c;
        c.turbo = turbo;
        c.newMulti = "0";
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
        ASSERT_TRUE(dev->poke(P + ".2.9.1.1.1.1", "1"));
        ASSERT_TRUE(dev->poke(P + ".2.9.2.1.2.1.2", "1"));
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_EQ(form->AD_SuperMode->Text(), "Disable");
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(dev->peek(P + ".2.9.1.1.1.1").value_or(""), "1");
        EXPECT_EQ(dev->peek(P + ".2.9.2.1.2.1.2").value_or(""), "1");
        // Super G on: the guests and the VLAN go off.
        form->AD_SuperMode->SetItemIndex(form->AD_SuperMode->Items().IndexOf(
            std::string(turbo) == "0" ? "Enable" : "Super G without Turbo"));
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(dev->peek(P + ".2.9.1.1.1.1").value_or(""), "0");
        EXPECT_EQ(dev->peek(P + ".2.9.2.1.2.1.2").value_or(""), "0");
        form.reset();
        main.reset();
    }
}

TEST_F(WirelessForm, GuestKeyClashIsRefusedWithItsMessage) {
    Caps c;
    c.newMulti = "0";
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
    for (int entries : {4, 2}) {
        SCOPED_TRACE(entries);
        ui.Boxes().Clear();
        if (entries == 2) {
            form->Ed_SecValKeya->Items().Clear();
            form->Ed_SecValKeya->Items().Add("First");
            form->Ed_SecValKeya->Items().Add("Fourth");
            form->Ed_SecValKeya->SetItemIndex(1); // the fourth key
            form->GuestKeyIndex_ComboBox[1]->SetItemIndex(3);
        } else {
            form->Ed_SecValKeya->SetItemIndex(0);
            form->GuestKeyIndex_ComboBox[1]->SetItemIndex(0);
        }
        form->Ed_SecValKeya->SetEnabled(true);
        form->Ed_SecAuthaTemp->SetItemIndex(0);
        form->Guest_ComboBox[1]->SetItemIndex(1);
        form->GuestEncry_ComboBox[1]->SetItemIndex(1);
        EXPECT_FALSE(form->CheckGuestKeyIndex());
        ASSERT_EQ(ui.Boxes().Count(), 1);
        EXPECT_EQ(ui.Boxes().Last().text, "The 11g master SSID's key index is same as Guest SSID2");
        EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    }
}

// With the new-generation Multi-SSID on, an enabled entry may not carry the
// primary SSID, and an enabled WPA-EAP entry loses its security when the
// primary is not EAP; a disabled entry counts for neither.
TEST_F(WirelessForm, NewGenerationEntriesAreCheckedAndFollowThePrimary) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    const std::string entry = P + ".2.9.2.1.";
    ASSERT_TRUE(dev->poke(P + ".2.9.3.1.1.0", "1"));
    ASSERT_TRUE(dev->poke(entry + "2.1.3", "1"));
    ASSERT_TRUE(dev->poke(entry + "3.1.3", "LMR-Lab"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(form->CB_MultEnable->ItemIndex(), 1);
    ASSERT_EQ(form->Ed_SSIDa->Text(), "LMR-Lab");
    dev->takeSetLog();
    ui.Boxes().Clear();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "The Primary SSID's SSID is same as Multi-SSID 2");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    EXPECT_TRUE(dev->takeSetLog().empty());

    // Entry 1.3 disabled: its SSID clashes with nothing. Entry 1.2 enabled
    // with WPA-EAP under an open primary goes to no security.
    ASSERT_TRUE(dev->poke(entry + "2.1.3", "0"));
    ASSERT_TRUE(dev->poke(entry + "2.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "5.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "4.1.2", "5"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(form->Ed_SecAuthaTemp->Text(), "Open System");
    ui.Boxes().Clear();
    waits.clear();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "To change authentication type of Primary SSID will change "
                                      "WPA-EAP of Secondary SSID to non security.");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ(dev->peek(entry + "5.1.2").value_or(""), "0");
    EXPECT_EQ(dev->peek(entry + "4.1.2").value_or(""), "1");
    EXPECT_EQ(dev->peek(entry + "3.1.3").value_or(""), "LMR-Lab");
    EXPECT_EQ(dev->peek(entry + "4.1.3").value_or(""), "1");
}

TEST_F(WirelessForm, HomeWirelessOpensTheForm) {
    main = std::make_unique<TMainForm>(Application);
    TFM_Wirless::RegisterOpener();
    ASSERT_TRUE(TMainForm::HasFormOpener("TFM_Wirless"));
    dev = &lmrtest::SimDevice::shared();
    g_DefaultDevice.Address = dev->host();
    g_DefaultDevice.Port = static_cast<uint16_t>(dev->port());
    g_DefaultSecurity.Version = 1;
    main->Ed_FwVer->SetText("v2.31");
    std::string caption;
    ui.NextModal([&](TForm* f) {
        caption = f->Caption();
        EXPECT_EQ(FM_Wirless, f);
        f->Close();
    });
    main->hWirelessBand1->Click();
    EXPECT_EQ(caption, "Home \\ Wireless");
    EXPECT_EQ(FM_Wirless, nullptr);
}

// What each entry of the AP-mode list stands for decides the layout, whatever
// its place: the list holds only the modes the device offers.
struct ModeMaskCase {
    const char* name;
    const char* mask;
    std::vector<std::string> entries;
};

void PrintTo(const ModeMaskCase& c, std::ostream* os) { *os << c.name << " (" << c.mask << ")"; }

class WirelessModeMask : public WirelessForm,
                         public ::testing::WithParamInterface<ModeMaskCase> {};

TEST_P(WirelessModeMask, RulesFollowTheEntryNotItsPlace) {
    Caps c;
    c.apModes = GetParam().mask;
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
    auto* list = form->ED_APModeTempComboBox;
    std::vector<std::string> items;
    for (int k = 0; k < list->Items().Count(); ++k)
        items.push_back(list->Items()[k]);
    ASSERT_EQ(items, GetParam().entries);
    for (const auto& entry : items) {
        SCOPED_TRACE(entry);
        list->SetItemIndex(list->Items().IndexOf(entry));
        form->ED_APModeTempComboBoxtestChange(nullptr);
        const bool wds = entry == "WDS with AP" || entry == "WDS";
        const bool repeater = entry == "Universal Repeater";
        const bool client = entry == "Wireless Client";
        EXPECT_EQ(form->GroupBox1->Visible(), wds);
        if (wds) {
            EXPECT_EQ(form->GroupBox1->Caption(),
                      entry == "WDS" ? " WDS without AP " : " WDS with AP ");
        }
        EXPECT_EQ(form->GroupBox2->Visible(), repeater || client);
        EXPECT_EQ(form->GroupBox3->Visible(), repeater || client);
        EXPECT_EQ(form->Ed_SSIDa->Visible(), !repeater && !client);
        if (repeater) {
            EXPECT_EQ(form->GroupBox2->Caption(), " Universal Repeater ");
            EXPECT_TRUE(form->Ed_RoMAddra0->Visible());
            EXPECT_FALSE(form->Ed_RoMAddra0->ReadOnly());
        }
        if (client) {
            EXPECT_EQ(form->GroupBox2->Caption(), " Wireless Client ");
            EXPECT_TRUE(form->Ed_CRoMAddra0->Visible());
            EXPECT_FALSE(form->Ed_SSID->ReadOnly());
        }
        // Channel and SSID broadcast.
        EXPECT_EQ(form->CB_AuSc->Enabled(), entry == "Access Point");
        EXPECT_EQ(form->CB_Chana->Enabled(), !repeater && !client);
        EXPECT_EQ(form->CB_SSIDBcasta->Enabled(), !repeater && !client);
        // The PSK ciphers and the authentications the mode allows.
        std::vector<std::string> ciphers;
        for (int k = 0; k < form->CipherforPSKBox->Items().Count(); ++k)
            ciphers.push_back(form->CipherforPSKBox->Items()[k]);
        const std::vector<std::string> want =
            entry == "WDS with AP" ? std::vector<std::string>{"Auto", "AES"}
            : entry == "WDS"       ? std::vector<std::string>{"AES"}
            : client               ? std::vector<std::string>{"AES", "TKIP"}
                                   : std::vector<std::string>{"Auto", "AES", "TKIP"};
        EXPECT_EQ(ciphers, want);
        EXPECT_EQ(form->Ed_SecAuthaTemp->Items().Count(),
                  entry == "Access Point" ? 9 : wds ? 6 : 4);
        // Looked at on screen: a form never shown has no sizes to check.
        form->Show();
        Application->ProcessMessages();
        EXPECT_EQ(lmrtest::LayoutFaults(*form), std::vector<std::string>{});
        form->Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, WirelessModeMask,
    ::testing::Values(
        ModeMaskCase{"RepeaterAndClientOnly", "19",
                     {"Access Point", "Universal Repeater", "Wireless Client"}},
        ModeMaskCase{"Every", "127",
                     {"Access Point", "WDS with AP", "WDS", "Universal Repeater",
                      "Wireless Client"}},
        ModeMaskCase{"WdsWithoutApAndClient", "49", {"Access Point", "WDS", "Wireless Client"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Repeater and client Apply, typed or picked from the survey: each mode
// writes its own root object, the mode and the SSID, and nothing of the other.
TEST_F(WirelessForm, RepeaterAndClientApplyWriteTheirOwnRoot) {
    struct Case {
        const char* name;
        const char* entry;
        bool pick; // from the survey's first row, else typed
        const char* root;
        const char* otherRoot;
        const char* mode;
    };
    const Case cases[] = {
        {"repeater typed", "Universal Repeater", false, ".2.1.1.3.1", ".2.1.1.4.1", "4"},
        {"repeater picked", "Universal Repeater", true, ".2.1.1.3.1", ".2.1.1.4.1", "4"},
        {"client picked", "Wireless Client", true, ".2.1.1.4.1", ".2.1.1.3.1", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caps caps;
        caps.apModes = "19";
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), caps));
        ASSERT_TRUE(dev->poke(P + c.otherRoot, "hex:0050C20000EE"));
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        auto* list = form->ED_APModeTempComboBox;
        list->SetItemIndex(list->Items().IndexOf(c.entry));
        form->ED_APModeTempComboBoxtestChange(nullptr);
        std::string mac = "0050C2000009";
        std::string ssid = "LMR-Lab";
        if (c.pick) {
            form->SiteScanClick(nullptr);
            ASSERT_TRUE(Idle());
            ASSERT_GE(form->SiteServeyListView->Items().Count(), 1);
            form->SiteServeyListView->SetSelected(form->SiteServeyListView->Items()[0]);
            form->SiteServeyListViewClick(nullptr);
            mac = "0050C2000001";
            ssid = "Neighbour-A";
        } else {
            form->Ed_RoMAddra0->SetText(mac);
        }
        TEdit* shown = std::string(c.mode) == "5" ? form->Ed_CRoMAddra0 : form->Ed_RoMAddra0;
        EXPECT_TRUE(shown->Visible());
        EXPECT_EQ(shown->Text(), mac);
        dev->takeSetLog();
        ui.Boxes().Clear();
        waits.clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        EXPECT_EQ(waits, std::vector<int>{25});
        const auto log = dev->takeSetLog();
        EXPECT_TRUE(Sent(log, c.root));
        EXPECT_FALSE(Sent(log, c.otherRoot));
        EXPECT_EQ(dev->peek(P + c.root).value_or(""), "hex:" + mac);
        EXPECT_EQ(dev->peek(P + c.otherRoot).value_or(""), "hex:0050C20000EE");
        EXPECT_EQ(dev->peek(P + ".2.1.1.1.1").value_or(""), c.mode);
        EXPECT_EQ(dev->peek(P + ".1.1.1.1.1").value_or(""), ssid);
        // What the form shows afterwards is what the device holds.
        EXPECT_EQ(shown->Text(), mac);
        form.reset();
        main.reset();
    }
}

// The WDS modes wait 45 seconds after Apply, found by what the entry stands
// for; the others 25.
TEST_F(WirelessForm, WdsApplyWaitsFortyFiveSeconds) {
    struct Case {
        const char* name;
        const char* mask;
        const char* entry;
        int wait;
    };
    const Case cases[] = {
        {"wds with ap", "127", "WDS with AP", 45},
        {"wds", "127", "WDS", 45},
        {"wds in first place", "49", "WDS", 45},
        {"access point", "127", "Access Point", 25},
        {"repeater in second place", "19", "Universal Repeater", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caps caps;
        caps.apModes = c.mask;
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), caps));
        auto* list = form->ED_APModeTempComboBox;
        list->SetItemIndex(list->Items().IndexOf(c.entry));
        form->ED_APModeTempComboBoxtestChange(nullptr);
        if (c.wait == 45) form->Ed_ReMAddra[0]->SetText("0050C2000001");
        form->Ed_RoMAddra0->SetText("0050C2000009");
        waits.clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(waits, std::vector<int>{c.wait});
        if (c.wait == 45) {
            EXPECT_EQ(dev->peek(P + ".2.2.1.2.1.1").value_or(""), "hex:0050C2000001");
            // The other peers of the multipoint modes go out as the empty address.
            EXPECT_EQ(dev->peek(P + ".2.2.1.2.1.8").value_or(""), "hex:000000000000");
        }
        form.reset();
        main.reset();
    }
}

// A WEP entry on key slot 2 or 3 under a WPA primary: the warning says what
// happens, and the entry keeps its settings.
TEST_F(WirelessForm, KeySlotWarningSaysTheEntryKeepsItsSettings) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    const std::string entry = P + ".2.9.2.1.";
    ASSERT_TRUE(dev->poke(P + ".2.9.3.1.1.0", "1"));
    ASSERT_TRUE(dev->poke(entry + "2.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "4.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "5.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "6.1.2", "2"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    auto* auth = form->Ed_SecAuthaTemp;
    auth->SetItemIndex(auth->Items().IndexOf("WPA-PSK"));
    form->Ed_SecAuthaTempChange(nullptr);
    ui.Boxes().Clear();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text,
              "WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 "
              "and 3 keeps its settings; change its key slot to First or Fourth.");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
    EXPECT_EQ(dev->peek(P + ".2.5.1.1.1.1").value_or(""), "4");
    EXPECT_EQ(dev->peek(entry + "2.1.2").value_or(""), "1");
    EXPECT_EQ(dev->peek(entry + "4.1.2").value_or(""), "1");
    EXPECT_EQ(dev->peek(entry + "5.1.2").value_or(""), "1");
    EXPECT_EQ(dev->peek(entry + "6.1.2").value_or(""), "2");
}

// The backup RADIUS and backup accounting servers of a device that has them
// but did not answer their read: their controls stay disabled whatever the
// form's rules say, and an EAP Apply leaves them out.
TEST_F(WirelessForm, BackupServersWhoseReadFailedAreLeftOut) {
    struct Case {
        const char* name;
        const char* faultOid;
        std::vector<std::string> objects;
    };
    const Case cases[] = {
        {"backup radius",
         ".2.5.2.6",
         {".2.5.2.6.0", ".2.5.2.7.0", ".2.5.2.9.0", ".2.5.2.10.0"}},
        {"backup accounting",
         ".2.5.1.1.11.1",
         {".2.5.1.1.11.1", ".2.5.1.1.12.1", ".2.5.1.1.13.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form opens, then the device stops answering the group (one
        // saying it lacks the group would leave it out, unasked).
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
        ASSERT_TRUE(dev->fault(P + c.faultOid, "timeout", "get", 2600));
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_EQ(form->Ed_RaduisSupport->Text(), "1");
        ASSERT_EQ(form->Ed_AccountSupport->Text(), "1");
        auto* auth = form->Ed_SecAuthaTemp;
        auth->SetItemIndex(auth->Items().IndexOf("WPA-EAP"));
        form->Ed_SecAuthaTempChange(nullptr);
        // The rules that would enable the backup controls.
        form->CB_AcntEnable->SetItemIndex(1);
        form->CB_AcntEnableChange(nullptr);
        form->CB_SecRadiusModeChange(nullptr);
        if (std::string(c.name) == "backup radius") {
            for (TControl* ctl : std::vector<TControl*>{form->CB_SecRadiusMode,
                                                        form->Ed_SecRadiusServer,
                                                        form->Ed_SecRadiusport,
                                                        form->Ed_SecRadiusSecret})
                EXPECT_FALSE(ctl->Enabled()) << ctl->Name();
        } else {
            for (TControl* ctl : std::vector<TControl*>{form->CB_SecAccountMode,
                                                        form->Ed_SecAccountServer,
                                                        form->Ed_SecAccountPort})
                EXPECT_FALSE(ctl->Enabled()) << ctl->Name();
        }
        dev->takeSetLog();
        ui.Boxes().Clear();
        // The rest is applied: the one box asks so, naming what stays.
        ui.Boxes().Answer(mrYes);
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        const auto* unread = std::string(c.name) == "backup radius" ? form->req2BkRadius.get()
                                                                     : form->req2BkAccount.get();
        // A device silent on one group is taken as silent for the rest of
        // that Refresh: each group that failed is named.
        std::vector<std::string> names;
        for (const auto* g : {form->req2BkRadius.get(), form->req2BkAccount.get()})
            if (g->ReadFailed()) names.push_back(g->caption);
        EXPECT_TRUE(unread->ReadFailed());
        EXPECT_EQ(Texts(), std::vector<std::string>{QvWriteSequence::LeftOutQuestion(names)});
        const auto log = dev->takeSetLog();
        EXPECT_FALSE(log.empty());
        for (const auto& o : c.objects) {
            EXPECT_FALSE(Sent(log, o)) << o;
        }
        EXPECT_EQ(dev->peek(P + ".2.5.1.1.1.1").value_or(""), "5");
        dev->clearFaults();
        form.reset();
        main.reset();
    }
}

// An Apply that would leave an unread group out asks first, before the form
// changes anything of its own: a No writes nothing and leaves every control
// as it was (here the guests' encryption, which a WPA Apply turns off).
TEST_F(WirelessForm, DeclinedQuestionLeavesTheFormAsItWas) {
    Caps c;
    c.newMulti = "0";
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
    ASSERT_TRUE(form->req2Vlan);
    ASSERT_TRUE(dev->poke(P + ".2.5.1.1.1.1", "4")); // WPA-PSK
    ASSERT_TRUE(dev->poke(P + ".2.9.2.1.5.1.2", "1"));
    ASSERT_TRUE(dev->fault(P + ".2.1.1.3.1", "noSuchName", "get"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    dev->clearFaults();
    ASSERT_TRUE(form->req2Repeater->ReadFailed());
    ASSERT_EQ(form->GuestEncry_ComboBox[0]->ItemIndex(), 1);
    auto state = [this] {
        std::vector<std::string> out;
        for (TComboBox* b : {form->Master_ComboBox, form->Guest_ComboBox[0],
                             form->Guest_ComboBox[1], form->Guest_ComboBox[2],
                             form->GuestEncry_ComboBox[0], form->GuestEncry_ComboBox[1],
                             form->GuestEncry_ComboBox[2], form->CB_gmultioverwds})
            out.push_back(b->Name() + "=" + b->Text());
        for (TEdit* e : {form->GroupKeyEdit, form->GroupKeyPSKEdit})
            out.push_back(e->Name() + "=" + e->Text());
        return out;
    };
    const auto before = state();
    std::vector<std::string> sets;
    EXPECT_EQ(ApplyAnsweringNo(&sets),
              std::vector<std::string>{QvWriteSequence::LeftOutQuestion({form->req2Repeater->caption})});
    EXPECT_EQ(sets, std::vector<std::string>{});
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(waits.empty());
    EXPECT_NE(form->StatusBar->SimpleText(), "Setting Success!");
}

// A group the device stopped answering after the form opened: Apply with
// nothing changed sends none of its objects, the controls that stand for it
// cannot be used, and the device ends as it was.
TEST_F(WirelessForm, GroupWhoseReadFailedIsNotWritten) {
    struct Case {
        const char* name;
        const char* faultOid;
        std::vector<std::string> objects;
        // A control that stands for the group and the form's rules enable, or null.
        std::function<TControl*(TFM_Wirless*)> proxy;
    };
    const Case cases[] = {
        {"ap mode", ".2.1.1.1.1", {".2.1.1.1.1", ".2.2.1.2.1.1"},
         [](TFM_Wirless* f) -> TControl* { return f->ED_APModeTempComboBox; }},
        {"security", ".2.5.1.1.1.1", {".2.5.1.1.1.1", ".2.5.1.1.2.1", ".2.5.1.1.3.1"},
         [](TFM_Wirless* f) -> TControl* { return f->Ed_SecAuthaTemp; }},
        {"ssid", ".1.1.1.3.1", {".1.1.1.2.1", ".1.1.1.3.1"},
         [](TFM_Wirless* f) -> TControl* { return f->CB_Chana; }},
        {"super g", ".2.3.1.11", {".2.3.1.11.0"},
         [](TFM_Wirless* f) -> TControl* { return f->AD_SuperMode; }},
        {"repeater", ".2.1.1.3.1", {".2.1.1.3.1", ".2.1.1.4.1"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
        ASSERT_TRUE(dev->fault(P + c.faultOid, "noSuchName", "get"));
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        if (c.proxy) {
            EXPECT_FALSE(c.proxy(form.get())->Enabled());
        }
        const auto before = Snapshot();
        dev->takeSetLog();
        ui.Boxes().Clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        dev->clearFaults();
        const auto log = dev->takeSetLog();
        for (const auto& o : c.objects) {
            EXPECT_FALSE(Sent(log, o)) << o;
        }
        EXPECT_EQ(Snapshot(), before);
        // Answered again, the group is usable again.
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        if (c.proxy) {
            EXPECT_TRUE(c.proxy(form.get())->Enabled());
        }
        EXPECT_TRUE(form->CloseQuery());
        form.reset();
        main.reset();
    }
}

// A group the device does not answer: its controls are greyed and empty
// (no list entry passes for the device's value), nothing of it is checked or
// written, and the rest is applied; an Apply that sends nothing new neither
// restarts the device nor reports a success.
TEST_F(WirelessForm, UnreadGroupIsEmptyUncheckedAndTheRestIsApplied) {
    struct Case {
        const char* name;
        const char* faultOid;
        std::string keyTypeSup;
        std::vector<std::string> objects; // never sent
        std::function<void(TFM_Wirless*)> shown;
    };
    const Case cases[] = {
        {"ssid", ".1.1.1.3.1", "1", {".1.1.1.2.1", ".1.1.1.3.1"},
         [](TFM_Wirless* f) {
             EXPECT_EQ(f->Ed_SSIDa->Text(), "");
             EXPECT_FALSE(f->Ed_SSIDa->Enabled());
             EXPECT_EQ(f->CB_SSIDBcasta->ItemIndex(), -1);
             EXPECT_FALSE(f->CB_SSIDBcasta->Enabled());
         }},
        {"security", ".2.5.1.1.1.1", "0", {".2.5.1.1.1.1", ".2.5.1.1.2.1", ".2.5.1.1.3.1"},
         [](TFM_Wirless* f) {
             for (TComboBox* c : {f->Ed_SecAuthaTemp, f->Ed_SecEncypa, f->Ed_SecValKeya,
                                  f->Ed_KeySize, f->Ed_KeyType}) {
                 EXPECT_EQ(c->ItemIndex(), -1) << c->Name();
                 EXPECT_FALSE(c->Enabled()) << c->Name();
             }
             for (TEdit* e : f->Ed_Keya) {
                 EXPECT_EQ(e->Text(), "") << e->Name();
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caps caps;
        caps.keyTypeSup = c.keyTypeSup;
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), caps));
        ASSERT_TRUE(dev->fault(P + c.faultOid, "noSuchName", "get"));
        form->Bt_RefreshClick(nullptr);
        ASSERT_TRUE(Idle());
        c.shown(form.get());
        if (const char* dir = std::getenv("LMR_SCREENSHOT_DIR")) {
            form->Show();
            Application->ProcessMessages();
            form->Widget()->grab().save(QString::fromStdString(
                std::string(dir) + "/wireless-unread-" + c.name + ".png"));
            form->Hide();
        }
        EXPECT_EQ(form->StatusBar->SimpleText().rfind("Get: ", 0), 0u)
            << form->StatusBar->SimpleText();
        for (const std::string& t : {form->Ed_SSIDa->Text(), form->Ed_Keya[0]->Text()})
            EXPECT_EQ(t.find("(NULL)"), std::string::npos);

        // Unchanged: the others go out as they are, with no restart.
        dev->takeSetLog();
        ui.Boxes().Clear();
        ui.Boxes().Answer(mrYes);
        waits.clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        for (const auto& t : Texts()) {
            EXPECT_EQ(t, ui.Boxes().Boxes()[0].text);
            EXPECT_EQ(t.find("Please Input SSID."), std::string::npos);
        }
        auto log = dev->takeSetLog();
        EXPECT_TRUE(Sent(log, ".2.1.1.1.1"));
        for (const auto& o : c.objects) {
            EXPECT_FALSE(Sent(log, o)) << o;
        }
        EXPECT_TRUE(waits.empty());
        EXPECT_NE(form->StatusBar->SimpleText(), "Setting Success!");
        EXPECT_EQ(form->StatusBar->SimpleText(), "Nothing was changed.");

        // A change of another group is applied, with the restart it needs.
        ui.Boxes().Clear();
        ui.Boxes().Answer(mrYes);
        form->AD_SuperMode->SetItemIndex(
            form->AD_SuperMode->Items().IndexOf("Super G without Turbo"));
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        log = dev->takeSetLog();
        EXPECT_TRUE(Sent(log, ".2.3.1.11.0"));
        for (const auto& o : c.objects) {
            EXPECT_FALSE(Sent(log, o)) << o;
        }
        EXPECT_EQ(dev->peek(P + ".2.3.1.11.0").value_or(""), "1");
        EXPECT_EQ(waits.size(), 1u);
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        dev->clearFaults();
        form.reset();
        main.reset();
    }
}

// Every check runs before the form changes anything: a port the device
// cannot take is refused before the old-generation guests are switched off.
TEST_F(WirelessForm, ChecksComeBeforeAnyChange) {
    Caps c;
    c.newMulti = "0";
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), c));
    ASSERT_TRUE(dev->poke(P + ".2.9.1.1.1.1", "1"));
    ASSERT_TRUE(dev->poke(P + ".2.9.2.1.2.1.2", "1"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(form->Master_ComboBox->Text(), "enabled");
    auto* auth = form->Ed_SecAuthaTemp;
    auth->SetItemIndex(auth->Items().IndexOf("WPA-EAP"));
    form->Ed_SecAuthaTempChange(nullptr);
    form->GroupKeyEdit->SetText("3600");
    form->RadiusServerEdit->SetText("192.0.2.10");
    form->RadiusportEdit->SetText("70000");
    // Super G on takes the guests off once the Apply goes ahead.
    form->AD_SuperMode->SetItemIndex(0);
    dev->takeSetLog();
    ui.Boxes().Clear();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_EQ(form->Master_ComboBox->Text(), "enabled");
    EXPECT_EQ(form->Guest_ComboBox[0]->Text(), "enabled");
}

// The same refusal with a new-generation WPA entry on: the group key
// interval the entries share is not taken over before it.
TEST_F(WirelessForm, ChecksComeBeforeTheSharedIntervalChanges) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    const std::string entry = P + ".2.9.2.1.";
    ASSERT_TRUE(dev->poke(P + ".2.9.3.1.1.0", "1"));
    ASSERT_TRUE(dev->poke(entry + "2.1.2", "1"));
    ASSERT_TRUE(dev->poke(entry + "4.1.2", "4"));
    ASSERT_TRUE(dev->poke(entry + "5.1.2", "1"));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(form->savedGroupKey, "300");
    auto* auth = form->Ed_SecAuthaTemp;
    auth->SetItemIndex(auth->Items().IndexOf("WPA-EAP"));
    form->Ed_SecAuthaTempChange(nullptr);
    form->GroupKeyEdit->SetText("3600");
    form->RadiusServerEdit->SetText("192.0.2.10");
    form->RadiusportEdit->SetText("70000");
    const std::string psk = form->GroupKeyPSKEdit->Text();
    dev->takeSetLog();
    ui.Boxes().Clear();
    form->Bt_ApplyClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_TRUE(dev->takeSetLog().empty());
    EXPECT_EQ(form->savedGroupKey, "300");
    EXPECT_EQ(form->GroupKeyPSKEdit->Text(), psk);
}

// The scan is a command: it goes out whatever the read of its object did.
TEST_F(WirelessForm, ScanGoesOutAfterItsObjectsReadFailed) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(dev->fault(P + ".2.8.1.1.1", "noSuchName", "get"));
    form->req2Refresh->Read();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(form->req2Refresh->ReadFailed());
    dev->clearFaults();
    dev->takeSetLog();
    form->SiteScanClick(nullptr);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Sent(dev->takeSetLog(), ".2.8.1.1.1.0"));
    EXPECT_EQ(form->SiteServeyListView->Items().Count(), 2);
}

// The limits of the SSID, the passphrase and the group key interval.
TEST_F(WirelessForm, InputLimits) {
    struct Case {
        const char* name;
        const char* auth; // null: as read
        std::function<void(TFM_Wirless*)> change;
        const char* refusal; // null: accepted
        const char* oid;     // what an accepted value is written to
        std::string value;
    };
    const std::string ssid32(32, 's'), ssid33(33, 's');
    const std::string pass63(63, 'p'), pass64(64, 'p');
    const std::vector<Case> cases = {
        {"ssid 32", nullptr, [&](TFM_Wirless* f) { f->Ed_SSIDa->SetText(ssid32); }, nullptr,
         ".1.1.1.1.1", ssid32},
        {"ssid 33", nullptr, [&](TFM_Wirless* f) { f->Ed_SSIDa->SetText(ssid33); },
         "The Max Length of SSID is 32.!", nullptr, ""},
        {"passphrase 63", "WPA-PSK",
         [&](TFM_Wirless* f) { f->PassPhrasePSKEdit->SetText(pass63); }, nullptr, ".2.5.1.1.4.1",
         pass63},
        {"passphrase 64", "WPA-PSK",
         [&](TFM_Wirless* f) { f->PassPhrasePSKEdit->SetText(pass64); },
         "The length of 802.11g PassPhrase is between 8 and 63.", nullptr, ""},
        {"interval 300", "WPA-PSK", [](TFM_Wirless* f) { f->GroupKeyPSKEdit->SetText("300"); },
         nullptr, ".2.5.1.1.6.1", "300"},
        {"interval 9999999", "WPA-PSK",
         [](TFM_Wirless* f) { f->GroupKeyPSKEdit->SetText("9999999"); }, nullptr, ".2.5.1.1.6.1",
         "9999999"},
        {"interval 10000000", "WPA-PSK",
         [](TFM_Wirless* f) { f->GroupKeyPSKEdit->SetText("10000000"); },
         "Please input a number between 300 and 9999999.", nullptr, ""},
        {"eap interval 10000000", "WPA-EAP",
         [](TFM_Wirless* f) { f->GroupKeyEdit->SetText("10000000"); },
         "Please input a number between 300 and 9999999.", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
        if (c.auth) {
            auto* a = form->Ed_SecAuthaTemp;
            a->SetItemIndex(a->Items().IndexOf(c.auth));
            form->Ed_SecAuthaTempChange(nullptr);
        }
        c.change(form.get());
        const auto before = Snapshot();
        dev->takeSetLog();
        ui.Boxes().Clear();
        waits.clear();
        form->Bt_ApplyClick(nullptr);
        ASSERT_TRUE(Idle());
        if (c.refusal) {
            ASSERT_EQ(ui.Boxes().Count(), 1);
            EXPECT_EQ(ui.Boxes().Last().text, c.refusal);
            EXPECT_TRUE(dev->takeSetLog().empty());
            EXPECT_EQ(Snapshot(), before);
            EXPECT_TRUE(waits.empty());
        } else {
            EXPECT_EQ(Texts(), std::vector<std::string>{});
            EXPECT_EQ(dev->peek(P + c.oid).value_or(""), c.value);
            EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        }
        form.reset();
        main.reset();
    }
}

// Shown in each layout a device can give it, the form has no control out of
// its parent, none on another, and no label or list cut off.
TEST_F(WirelessForm, LayoutHoldsInEveryMode) {
    const char* dir = std::getenv("LMR_SCREENSHOT_DIR");
    Caps old;
    old.fw = "2.05";
    old.turbo = "0";
    old.newMulti = "0";
    struct Shot {
        const char* name;
        const char* mode; // the AP-mode entry to choose, or null
        const char* auth; // the authentication to choose, or null
        bool scan;
        bool shortLayout;
    };
    const Shot shots[] = {
        {"access-point", nullptr, nullptr, false, false},
        {"wds", "WDS with AP", nullptr, false, false},
        {"repeater", "Universal Repeater", nullptr, true, false},
        {"client", "Wireless Client", "WPA-PSK", true, false},
        {"eap", nullptr, "WPA-EAP", false, false},
        {"short", nullptr, nullptr, false, true},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        ASSERT_TRUE(Start(shot.shortLayout ? OldDevice() : lmrtest::SimDevice::shared(),
                          shot.shortLayout ? old : Caps{}));
        if (shot.mode) {
            auto* m = form->ED_APModeTempComboBox;
            ASSERT_GE(m->Items().IndexOf(shot.mode), 0);
            m->SetItemIndex(m->Items().IndexOf(shot.mode));
            form->ED_APModeTempComboBoxtestChange(nullptr);
        }
        if (shot.auth) {
            auto* a = form->Ed_SecAuthaTemp;
            ASSERT_GE(a->Items().IndexOf(shot.auth), 0);
            a->SetItemIndex(a->Items().IndexOf(shot.auth));
            form->Ed_SecAuthaTempChange(nullptr);
        }
        if (shot.scan) {
            form->SiteScanClick(nullptr);
            ASSERT_TRUE(Idle());
            EXPECT_EQ(form->SiteServeyListView->Items().Count(), 2);
        }
        form->Show();
        Application->ProcessMessages();
        EXPECT_EQ(lmrtest::LayoutFaults(*form), std::vector<std::string>{});
        if (dir)
            form->Widget()->grab().save(QString::fromStdString(std::string(dir) + "/wireless-" +
                                                               shot.name + ".png"));
        form->Hide();
        form.reset();
        main.reset();
    }
}


// A device that refuses every read has answered all the same: an Apply with
// nothing read says the settings could not be read, not that it is silent.
TEST_F(WirelessForm, RefusedReadsAreNotCalledSilence) {
    beforeOpen = [](lmrtest::SimDevice& d) { EXPECT_TRUE(d.fault(P, "noSuchName", "get")); };
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(form->req2SSID->ReadFailed());
    dev->takeSetLog();
    ui.Boxes().Clear();
    ui.Boxes().Answer(mrYes);
    SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text,
              "The settings could not be read, and nothing was written. Refresh reads them again.");
    EXPECT_TRUE(dev->takeSetLog().empty());
    ASSERT_TRUE(dev->clearFaults());
}

// Opened while the device is silent, then answering again: an Apply refuses
// with one message and sends nothing; Refresh reads every group again, the
// optional ones too, shows them, and its outcome replaces the failure text.
TEST_F(WirelessForm, SilentOpeningIsReadAgainByRefresh) {
    // The first object of the opening holds the whole agent back.
    beforeOpen = [](lmrtest::SimDevice& d) {
        EXPECT_TRUE(d.fault(P + ".4.1.1.1", "timeout", "get", 8000));
    };
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(dev->clearFaults());
    ASSERT_TRUE(form->req2SSID->ReadFailed());
    ASSERT_TRUE(form->req2Accounting->ReadFailed());
    EXPECT_EQ(form->StatusBar->SimpleText().rfind("Get: ", 0), 0u)
        << form->StatusBar->SimpleText();
    EXPECT_EQ(Texts(), std::vector<std::string>{});

    // Nothing was read: the Apply says so, once, and writes nothing.
    for (int answer : {mrYes, mrNo}) {
        dev->takeSetLog();
        ui.Boxes().Clear();
        ui.Boxes().Answer(answer);
        SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
        ASSERT_TRUE(Idle());
        ASSERT_EQ(ui.Boxes().Count(), 1);
        // The device answers by now: the box tells what the reads met.
        EXPECT_EQ(ui.Boxes().Last().text,
                  "The device did not answer: its settings could not be read, and nothing was "
                  "written. Refresh reads them again.");
        EXPECT_TRUE(dev->takeSetLog().empty());
        EXPECT_TRUE(waits.empty());
    }

    ui.Boxes().Clear();
    SafeDispatch([this] { form->Bt_RefreshClick(nullptr); });
    ASSERT_TRUE(Idle());
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->owner == form.get() && g != form->req2Refresh.get() &&
            g->ReadState() != QvReadState::None) {
            EXPECT_TRUE(g->ReadSucceeded()) << g->request.vars.Name << " " << g->caption;
        }
    EXPECT_EQ(form->Ed_SSIDa->Text(), dev->peek(P + ".1.1.1.1.1").value_or("?"));
    EXPECT_TRUE(form->Ed_SSIDa->Enabled());
    EXPECT_TRUE(form->req2ApMode->ReadSucceeded());
    EXPECT_TRUE(form->req2Repeater->ReadSucceeded());
    EXPECT_TRUE(form->req2BkRadius);
    EXPECT_TRUE(form->CB_AuSc->Visible());
    EXPECT_TRUE(form->accountingPresent);
    EXPECT_TRUE(form->Ed_AcntServer->Visible());
    EXPECT_EQ(form->StatusBar->SimpleText(), "");
    EXPECT_EQ(ui.Boxes().Count(), 0);

    // Now an Apply asks nothing and finds the SSID it read.
    dev->takeSetLog();
    ui.Boxes().Clear();
    form->AD_SuperMode->SetItemIndex(
        form->AD_SuperMode->Items().IndexOf("Super G without Turbo"));
    SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_TRUE(Sent(dev->takeSetLog(), ".2.3.1.11.0"));
    EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
}

// Firmware without an optional object: no message at any opening, its row
// hidden, and an Apply neither asks about it nor writes it. The same object
// unanswered is shown greyed and empty, reported, and asked about.
TEST_F(WirelessForm, OptionalObjectsAbsentOrUnanswered) {
    struct Case {
        const char* name;
        const char* oid;
        TControl* (*row)(TFM_Wirless*); // the row that hides, or null
    };
    const Case cases[] = {
        {"accounting", ".2.5.1.1.8.1", [](TFM_Wirless* f) -> TControl* { return f->Ed_AcntServer; }},
        {"wifi mode", ".2.3.1.24", nullptr},
        {"dynamic channels", ".2.3.1.15", nullptr},
        {"static channels", ".2.3.1.16", nullptr},
        {"backup radius support", ".99.1.1.45", nullptr},
        {"auto scan", ".2.3.1.14.1", [](TFM_Wirless* f) -> TControl* { return f->CB_AuSc; }},
        {"key type", ".2.5.1.1.7", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beforeOpen = [&c](lmrtest::SimDevice& d) {
            EXPECT_TRUE(d.poke(P + ".2.5.1.1.1.1", "5")); // WPA-EAP: the accounting row shows
            EXPECT_TRUE(d.fault(P + c.oid, "noSuchName", "get"));
        };
        ui.Boxes().Clear();
        Start(lmrtest::SimDevice::shared(), Caps{});
        ASSERT_TRUE(Idle());
        for (int k = 0; k < 20; ++k)
            Application->ProcessMessages();
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(form->StatusBar->ShownText(), "");
        if (c.row) {
            EXPECT_FALSE(c.row(form.get())->Visible());
        }
        if (std::string(c.name) == "backup radius support") {
            EXPECT_FALSE(form->GroupBox7->Visible());
        }
        // Refresh asks again, quietly.
        SafeDispatch([this] { form->Bt_RefreshClick(nullptr); });
        ASSERT_TRUE(Idle());
        for (int k = 0; k < 20; ++k)
            Application->ProcessMessages();
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(form->StatusBar->ShownText(), "");
        dev->takeSetLog();
        form->Ed_SSIDa->SetText("Renamed");
        SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        EXPECT_EQ(form->StatusBar->SimpleText(), "Setting Success!");
        EXPECT_FALSE(Sent(dev->takeSetLog(), c.oid));
        dev->clearFaults();
        form.reset();
        main.reset();
    }
}

// An optional object that did not answer is no fact about the firmware: its
// row shows, greyed and empty, and an Apply names it in its question.
TEST_F(WirelessForm, UnansweredOptionalObjectShowsGreyedAndIsAskedAbout) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(form->CB_AuSc->Visible());
    form->req2AutoScan->request.Timeout = 10;
    form->req2AutoScan->request.Retries = 0;
    ASSERT_TRUE(dev->fault(P + ".2.3.1.14.1", "timeout", "get", 400));
    form->Bt_RefreshClick(nullptr);
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(dev->clearFaults());
    ASSERT_TRUE(form->req2AutoScan->ReadFailed());
    EXPECT_TRUE(form->CB_AuSc->Visible());
    EXPECT_FALSE(form->CB_AuSc->Enabled());
    EXPECT_FALSE(form->CB_AuSc->Checked());
    std::vector<std::string> sets;
    EXPECT_EQ(ApplyAnsweringNo(&sets),
              std::vector<std::string>{QvWriteSequence::LeftOutQuestion({form->req2AutoScan->caption})});
    EXPECT_EQ(sets, std::vector<std::string>{});
}

// Multi-SSID settings that could not be read: an Apply that would have to
// follow them names them in its question, and a No writes nothing.
TEST_F(WirelessForm, UnreadMultiSsidIsNamedInTheQuestion) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(dev->fault(P + ".2.9.3.1.1", "noSuchName", "get"));
    SafeDispatch([this] { form->Bt_RefreshClick(nullptr); });
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(form->req2MssidState->ReadFailed());
    auto* auth = form->Ed_SecAuthaTemp;
    auth->SetItemIndex(auth->Items().IndexOf("WPA-PSK"));
    form->Ed_SecAuthaTempChange(nullptr);
    form->PassPhrasePSKEdit->SetText("passphrase1");
    const std::string before = form->StatusBar->SimpleText();
    std::vector<std::string> sets;
    EXPECT_EQ(ApplyAnsweringNo(&sets),
              std::vector<std::string>{QvWriteSequence::LeftOutQuestion({"Multi-SSID settings"})});
    EXPECT_EQ(sets, std::vector<std::string>{});
    EXPECT_EQ(form->StatusBar->SimpleText(), before);
    EXPECT_TRUE(waits.empty());
    dev->clearFaults();
}

// While the authentication is unknown no group of one shows, and the window
// stays inside a 1024x768 screen in every mode.
TEST_F(WirelessForm, UnknownAuthenticationShowsNoSecurityGroup) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    ASSERT_TRUE(dev->fault(P + ".2.5.1.1.1.1", "noSuchName", "get"));
    SafeDispatch([this] { form->Bt_RefreshClick(nullptr); });
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(form->req2Security->ReadFailed());
    auto* modes = form->ED_APModeTempComboBox;
    for (int k = 0; k < modes->Items().Count(); ++k) {
        SCOPED_TRACE(modes->Items()[k]);
        modes->SetItemIndex(k);
        form->ED_APModeTempComboBoxtestChange(nullptr);
        for (TControl* g : std::vector<TControl*>{form->GroupBox4, form->GroupBox5,
                                                  form->GroupBox6, form->GroupBox7})
            EXPECT_FALSE(g->Visible()) << g->Name();
        form->Show();
        Application->ProcessMessages();
        EXPECT_LE(form->Height(), 768);
        EXPECT_EQ(lmrtest::LayoutFaults(*form), std::vector<std::string>{});
        form->Hide();
    }
    dev->clearFaults();
}

// Nothing made up in the status bar: empty after an opening that read
// everything.
TEST_F(WirelessForm, StatusBarStartsEmpty) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(form->StatusBar->ShownText(), "");
    form->Hide();
}

// A box over the form, once answered, gives the form its focus back:
// Escape closes it.
TEST_F(WirelessForm, EscapeClosesAfterABox) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    bool escaped = false;
    ui.NextModal([&](TForm* f) {
        // A real box, answered by a key as the user does.
        MessageSink* recording = SetMessageSink(nullptr);
        QTimer answer;
        int ticks = 0;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) box->button(QMessageBox::Ok)->click();
            if (box || ++ticks > 200) answer.stop();
        });
        answer.start(20);
        form->Ed_SSIDa->SetText("");
        f->Widget()->activateWindow();
        Application->ProcessMessages();
        SafeDispatch([this] { form->Bt_ApplyClick(nullptr); }); // "Please Input SSID."
        SetMessageSink(recording);
        for (int k = 0; k < 20; ++k)
            Application->ProcessMessages();
        QWidget* target = QApplication::focusWidget();
        EXPECT_TRUE(target) << "no control has the focus";
        if (target) {
            EXPECT_EQ(target->window(), f->Widget());
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
            QApplication::sendEvent(target, &press);
        }
        escaped = f->ModalResult() == mrCancel;
        f->SetModalResult(mrCancel);
    });
    form->ShowModal();
    EXPECT_TRUE(escaped);
}

} // namespace
namespace {

// The device falls silent after the opening: the Apply's writes wait for it
// beside the window, which says so, takes no second Apply, and ends with the
// failure once the time-out has passed.
TEST_F(WirelessForm, ApplyOnADeviceFallenSilentWritesBesideTheWindow) {
    ASSERT_TRUE(Start(lmrtest::SimDevice::shared(), Caps{}));
    dev->takeSetLog();
    ASSERT_TRUE(dev->fault("qvEnterprise", "timeout", "any", 60000));
    SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
    EXPECT_TRUE(form->ApplyRunning());
    EXPECT_EQ(form->StatusBar->SimpleText(), QvWriteSequence::kWritingText);
    EXPECT_FALSE(form->Bt_Apply->Enabled());
    SafeDispatch([this] { form->Bt_ApplyClick(nullptr); });
    ASSERT_TRUE(Idle(20000));
    EXPECT_FALSE(form->ApplyRunning());
    EXPECT_EQ(form->StatusBar->SimpleText(), "Setting error!");
    EXPECT_TRUE(form->Bt_Apply->Enabled());
    EXPECT_TRUE(waits.empty());
    ASSERT_TRUE(dev->clearFaults());
}

} // namespace

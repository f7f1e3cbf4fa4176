// Advanced \ Filter against the simulated device: the band 1 rows only, the
// list button greyed while nothing is filtered, the between-bands choice kept
// alike, success (and the waiting dialog) only after the write went through.
#include "forms/wireless/TFM_Filter.h"

#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/TFM_FilterMAC.h"
#include "tests/forms/wireless/filter_fixture.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"

#include <memory>

namespace {

using namespace filtertest;

// Fixture for the filter form; the form lives in a unique_ptr so each Open replaces and destroys
// the previous one before building the next.
class FilterForm : public FilterTest {
protected:
    TFM_Filter* Open() {
        // Open replaces any form left from an earlier step, so a test can reopen and see a fresh
        // read.
        form.reset(NewForm<TFM_Filter>(Application));
        return form.get();
    }
    // With both band tabs shown, as a layout with band 2 would have it.
    TFM_Filter* OpenBothBands() {
        // The band 2 tab is made visible before DoCreate runs, so creation already sees both bands
        // and shows the between-bands row.
        form.reset(new TFM_Filter(Application));
        form->TS_80211g->SetTabVisible(true);
        form->DoCreate();
        return form.get();
    }
    void TearDown() override {
        // The form is destroyed before the fixture's own teardown, while the simulated device and
        // UI it uses still exist.
        form.reset();
        FilterTest::TearDown();
    }
    // Finds the item by its text and selects it; ASSERT_GE only returns from this helper, so a
    // missing text fails the test but the calling test goes on.
    static void Choose(TComboBox* c, const std::string& text) {
        const int i = c->Items().IndexOf(text);
        ASSERT_GE(i, 0) << text;
        c->ChooseItem(i);
    }
    std::unique_ptr<TFM_Filter> form;
};

// Opening and applying without changes must write only band 1's three objects, in this order, and
// leave every filter object as the device held it.
TEST_F(FilterForm, RoundTripKeepsWhatTheDeviceHeld) {
    const auto before = Snapshot(kFilterObjects);
    TFM_Filter* f = Open();
    EXPECT_EQ(f->TS_80211a->Caption(), "IEEE 802.11g");
    EXPECT_EQ(f->CB_ACa->Text(), "Accept");
    EXPECT_EQ(f->CB_ACa->Items().Count(), 3);
    EXPECT_EQ(f->CB_InSCa->Text(), "Enable");
    EXPECT_EQ(f->CB_E2WAa->Text(), "Enable");
    EXPECT_TRUE(f->Bt_MacTaba->Enabled());
    // Band 2's tab is hidden: the row between the bands is too.
    EXPECT_FALSE(f->CB_InSCBa->Visible());
    EXPECT_FALSE(f->La_InSCAGa->Visible());
    EXPECT_FALSE(f->La_InSCBa->Visible());
    // Request rows at indexes 3 through 7, five in all, are flagged Invalid, so they are neither
    // written nor shown for the single band.
    for (int row = 3; row < 8; ++row)
        EXPECT_TRUE(f->Request->request.vars.Item(row)->Access & QvAccess::Invalid) << row;
    Grab(f, "filter.png");
    f->Bt_Apply->Click();
    EXPECT_EQ(SetLog(), (std::vector<std::string>{"2.4.1.1.1.1", "2.4.3.1.1.1", "2.4.3.1.2.1"}));
    EXPECT_EQ(Snapshot(kFilterObjects), before);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].rebootFlag, 1) << "the waiting dialog's defaults restart the device";
    EXPECT_EQ(ui.Boxes().Count(), 0);
}

TEST_F(FilterForm, ChangesAreWritten) {
    TFM_Filter* f = Open();
    Choose(f->CB_ACa, "Reject");
    Choose(f->CB_InSCa, "Disable");
    Choose(f->CB_E2WAa, "Disable");
    f->Bt_Apply->Click();
    // Reject is sent as 2 and each Disable as 0, while band 2's object keeps its 1.
    EXPECT_EQ(Peek("2.4.1.1.1.1"), "2");
    EXPECT_EQ(Peek("2.4.3.1.1.1"), "0");
    EXPECT_EQ(Peek("2.4.3.1.2.1"), "0");
    EXPECT_EQ(Peek("2.4.1.1.1.2"), "1") << "band 2 is left alone";
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(FilterForm, DisableGreysTheListButton) {
    TFM_Filter* f = Open();
    Choose(f->CB_ACa, "Disable");
    EXPECT_FALSE(f->Bt_MacTaba->Enabled());
    Choose(f->CB_ACa, "Reject");
    EXPECT_TRUE(f->Bt_MacTaba->Enabled());
    // The device value 3 is what Refresh shows as Disable; reopening afterwards checks that
    // greying follows a read as well as a choice.
    ASSERT_TRUE(dev->poke(kArc + "2.4.1.1.1.1", "3"));
    f->Bt_Refresh->Click();
    EXPECT_EQ(f->CB_ACa->Text(), "Disable");
    EXPECT_FALSE(f->Bt_MacTaba->Enabled());
    form.reset();
    f = Open();
    EXPECT_FALSE(f->Bt_MacTaba->Enabled()) << "a read of 3 greys it too";
}

TEST_F(FilterForm, FailedWriteKeepsTheFormWithSettingError) {
    const auto before = Snapshot(kFilterObjects);
    TFM_Filter* f = Open();
    Choose(f->CB_ACa, "Reject");
    // Only the third object's set is refused, so the write fails partway.
    ASSERT_TRUE(dev->fault(kArc + "2.4.3.1.2.1", "genErr", "set"));
    f->Bt_Apply->Click();
    EXPECT_EQ(f->StatusBar->SimpleText(), "Setting Error!");
    EXPECT_TRUE(waits.empty()) << "no waiting dialog after a refused write";
    EXPECT_EQ(ui.Boxes().Count(), 1) << "the failure is shown with its text";
    EXPECT_EQ(Snapshot(kFilterObjects), before);
    EXPECT_FALSE(f->Modal());
}

TEST_F(FilterForm, ReadFailureAtCreationGoesToTheStatusBar) {
    // The read fails during creation, before the form is returned.
    ASSERT_TRUE(dev->fault(kArc + "2.4.1.1.1.1", "noSuchName", "get"));
    TFM_Filter* f = Open();
    EXPECT_FALSE(f->StatusBar->SimpleText().empty());
    EXPECT_EQ(ui.Boxes().Count(), 0);
}

// A read that failed, at opening or on Refresh: the failure is in the status
// bar, the settings show nothing and cannot be chosen, Apply writes nothing
// and claims no success, and a Refresh that succeeds gives them back.
TEST_F(FilterForm, UnreadSettingsAreEmptyGreyedAndNotWritten) {
    // Each case fails band 1's switch read either during opening or on a later Refresh; two cases
    // use noSuchName and one uses timeout.
    struct Case {
        bool atOpening;
        const char* mode;
    } cases[] = {{true, "noSuchName"}, {false, "noSuchName"}, {false, "timeout"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atOpening ? "at opening, " : "on refresh, ") + c.mode);
        // Form, message boxes and waiting dialogs are reset so each case starts clean.
        form.reset();
        ui.Boxes().Clear();
        waits.clear();
        if (c.atOpening) {
            ASSERT_TRUE(dev->fault(kArc + "2.4.3.1.1.1", c.mode, "get", 4000));
        }
        TFM_Filter* f = Open();
        if (!c.atOpening) {
            ASSERT_TRUE(dev->fault(kArc + "2.4.3.1.1.1", c.mode, "get", 4000));
            f->Bt_Refresh->Click();
        }
        // Faults are cleared and the test waits for the device to answer, so the later Refresh
        // reads normally after a timeout case.
        dev->clearFaults();
        ASSERT_TRUE(dev->waitUntilAnswering());
        EXPECT_FALSE(f->StatusBar->SimpleText().empty());
        for (TComboBox* cb : {f->CB_ACa, f->CB_InSCa, f->CB_E2WAa}) {
            EXPECT_FALSE(cb->Enabled()) << cb->Name();
            EXPECT_EQ(cb->Text(), "") << cb->Name();
        }
        // The log is read and set aside so the check after Apply sees only what Apply sends.
        SetLog();
        // Any confirmation is pre-answered Yes, so a question cannot be what stops the write.
        ui.Boxes().Answer(mrYes);
        f->Bt_Apply->Click();
        EXPECT_TRUE(SetLog().empty());
        EXPECT_TRUE(waits.empty());
        f->Bt_Refresh->Click();
        EXPECT_TRUE(f->CB_ACa->Enabled());
        EXPECT_EQ(f->CB_ACa->Text(), "Accept");
    }
}

// Nothing read: Apply is greyed and, pressed anyway, says why instead of a
// raw failure box; a Refresh that reads gives it back.
TEST_F(FilterForm, ApplyWaitsForSettingsThatWereRead) {
    ASSERT_TRUE(dev->fault(kArc + "2.4.1.1.1.1", "noSuchName", "get"));
    TFM_Filter* f = Open();
    EXPECT_FALSE(f->Bt_Apply->Enabled());
    ui.Boxes().Clear();
    ui.Boxes().Answer(mrYes);
    // The handler is called directly, as a press on the greyed button would reach it.
    f->Bt_ApplyClick(nullptr);
    EXPECT_EQ(ui.Boxes().Count(), 0);
    EXPECT_EQ(f->StatusBar->SimpleText(),
              "The settings could not be read: Refresh reads them again.");
    EXPECT_TRUE(SetLog().empty());
    EXPECT_TRUE(waits.empty());
    dev->clearFaults();
    f->Bt_Refresh->Click();
    EXPECT_TRUE(f->Bt_Apply->Enabled());
    EXPECT_EQ(f->StatusBar->SimpleText(), "");
    f->Bt_ApplyClick(nullptr);
    EXPECT_EQ(waits.size(), 1u);
}

// With both tabs shown, the between-bands choice appears on each and stays alike.
TEST_F(FilterForm, BothBandsShowTheConnectionBetweenThemAlike) {
    TFM_Filter* f = OpenBothBands();
    EXPECT_EQ(f->TS_80211g->Caption(), "IEEE 802.11g");
    EXPECT_TRUE(f->CB_InSCBa->Visible());
    EXPECT_TRUE(f->La_InSCAGa->Visible());
    EXPECT_EQ(f->CB_InSCBa->Text(), "Disable");
    EXPECT_EQ(f->CB_ACg->Text(), "Accept");
    // A choice on either tab's copy is mirrored to the other.
    Choose(f->CB_InSCBa, "Enable");
    EXPECT_EQ(f->CB_InSCBg->Text(), "Enable");
    Choose(f->CB_InSCBg, "Disable");
    EXPECT_EQ(f->CB_InSCBa->Text(), "Disable");
    Choose(f->CB_InSCBg, "Enable");
    Choose(f->CB_ACg, "Disable");
    // Disabling band 2's filter greys only band 2's list button.
    EXPECT_FALSE(f->Bt_MacTabg->Enabled());
    EXPECT_TRUE(f->Bt_MacTaba->Enabled());
    f->Bt_Apply->Click();
    // Both bands give 8 writes, against 3 with band 1 alone.
    EXPECT_EQ(SetLog().size(), 8u);
    EXPECT_EQ(Peek("2.4.3.1.3.1"), "1");
    EXPECT_EQ(Peek("2.4.3.1.3.2"), "1");
    // Band 2's Disable is sent as 3, matching the value read as Disable earlier.
    EXPECT_EQ(Peek("2.4.1.1.1.2"), "3");
}

// Each list button opens the table of its band, flagged while it is open.
TEST_F(FilterForm, ListButtonsOpenTheirBandsTable) {
    struct Case {
        // A pointer to the button member lets one loop press each band's button.
        TButton* TFM_Filter::*button;
        int band;
        const char* firstMac;
    } cases[] = {{&TFM_Filter::Bt_MacTaba, 1, "000D0A1B2C3D"},
                 {&TFM_Filter::Bt_MacTabg, 2, "0050C2F10002"}};
    TFM_Filter* f = OpenBothBands();
    for (const auto& c : cases) {
        bool seen = false;
        // The callback runs while the table is shown modally, so its checks see the table and the
        // flags while it is open.
        ui.NextModal([&](TForm* shown) {
            auto* table = dynamic_cast<TFM_FilterMAC*>(shown);
            ASSERT_NE(table, nullptr);
            seen = true;
            EXPECT_EQ(table->Caption(), "IEEE 802.11g MAC Address Table");
            EXPECT_EQ(table->Band, c.band);
            // Only the opened band's flag is 1 while its table is open; both return to 0 once it
            // closes.
            EXPECT_EQ(c.band == 1 ? f->ListFlagA : f->ListFlagG, 1);
            // The table's read must finish before its rows are checked.
            ASSERT_TRUE(Until([&] { return !table->Busy && !table->AnyOutstanding(); }));
            ASSERT_GE(table->User_ListView->Items().Count(), 1);
            EXPECT_EQ(table->User_ListView->Items()[0]->SubItems()[0], c.firstMac);
            table->Close();
        });
        (f->*(c.button))->Click();
        EXPECT_TRUE(seen);
        EXPECT_EQ(f->ListFlagA, 0);
        EXPECT_EQ(f->ListFlagG, 0);
    }
    // After both tables close, the global FM_FilterMAC pointer is null again.
    EXPECT_EQ(FM_FilterMAC, nullptr);
}

} // namespace

// The editor panel against the simulated device: row kinds and layout, the
// button column, the check-box rules and what the set buttons send.
#include "panel_fixture.h"

#include "app/TCtrlBtnPanel.h"
#include "app/TEditsPanel.h"
#include "app/TMsgPanel.h"
#include "app/TSNMPEditorPanel.h"
#include "base/Exception.h"
#include "ui/Form.h"

#include <QImage>
#include <memory>
#include "support/CaseName.h"

using namespace paneltest;

namespace {

// The pair with value 0 and a null name ends the list. Writable Integer rows that carry this
// option list become combo boxes; read-only ones stay plain edits.
QvPairDef kLanModePairs[] = {{1, "Static"}, {2, "DHCP"}, {0, nullptr}};
QvOptionList kLanModeList(kLanModePairs);

// One read-only row followed by three writable ones. This is the "several writable" case: three
// check boxes are shown and the caption is "Set Checked".
const QvSNMPVar kSystem[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".4", "Contact", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(PANELTEST_SYS ".6", "Location", QvSyntax::DisplayStr, QvAccess::ReadWrite), End()};
// Exactly one writable row. This switches the set button's caption to "Set" and hides the row's
// check box.
const QvSNMPVar kOneWritable[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite), End()};
// No writable row at all, so the panel offers no set button and no check boxes.
const QvSNMPVar kReadOnly[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(QV_TEST_LAN ".1", "Mode", QvSyntax::Integer, QvAccess::ReadOnly, &kLanModeList), End()};
// The middle row carries the Hidden flag. HiddenRowTakesNoPlace expects the rows around it to
// close up.
const QvSNMPVar kWithHidden[] = {
    Var(PANELTEST_SYS ".4", "Contact", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite | QvAccess::Hidden),
    Var(PANELTEST_SYS ".6", "Location", QvSyntax::DisplayStr, QvAccess::ReadWrite), End()};
// Covers row kinds 1 to 4 in table order: read-only text, writable text, writable with option
// list, and read-only with option list. The last two rows share one identifier.
const QvSNMPVar kKinds[] = {
    Var(PANELTEST_SYS ".1", "System Description", QvSyntax::DisplayStr, QvAccess::ReadOnly),
    Var(PANELTEST_SYS ".5", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(QV_TEST_LAN ".1", "Mode", QvSyntax::Integer, QvAccess::ReadWrite, &kLanModeList),
    Var(QV_TEST_LAN ".1", "Mode shown", QvSyntax::Integer, QvAccess::ReadOnly, &kLanModeList),
    End()};

class EditorPanel : public PanelTest {
protected:
    // Builds a fresh form, group and editor panel for the given table. The loop in
    // AGoodRefreshOrSetIsToldBelowAnEarlierTimeOut calls it again after resetting the old ones.
    // The panel, edits and buttons pointers are borrowed; the fixture never deletes them itself.
    void Make(const QvSNMPVar* table) {
        form = std::make_unique<TForm>(nullptr);
        form->SetCaption("Editor");
        group.reset(NewGroup(form.get(), table, SVT_SV));
        panel = new TSNMPEditorPanel(form.get(), group.get());
        panel->AttachToForm(form.get());
        edits = panel->EditsPanel;
        buttons = panel->Buttons;
    }
    // Resets the group before the form. The loop in AGoodRefreshOrSetIsToldBelowAnEarlierTimeOut
    // repeats the same order between its cases.
    void TearDown() override {
        group.reset();
        form.reset();
    }
    // The dynamic_cast yields null for a row whose value control is not a TEdit, such as the combo
    // row of kKinds, so tests call this only on edit rows.
    TEdit* EditOf(int r) { return dynamic_cast<TEdit*>(edits->Rows[static_cast<size_t>(r)].value); }
    TCheckBox* CheckOf(int r) { return edits->Rows[static_cast<size_t>(r)].check; }
    // Each visible box adds 1, since bool converts to 0 or 1.
    int VisibleChecks() {
        int n = 0;
        for (const PanelRow& row : edits->Rows)
            n += row.check->Visible();
        return n;
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<QvSNMPRequest2Edits> group; // goes before the form
    TSNMPEditorPanel* panel = nullptr;
    TEditsPanel* edits = nullptr;
    TCtrlBtnPanel* buttons = nullptr;
};

} // namespace

// Each value control's Tag is its row index, which links it back to the group's variable. Every
// row uses the "%s" format.
TEST_F(EditorPanel, RowKindsFollowWritabilityAndOptionList) {
    Make(kKinds);
    ASSERT_EQ(edits->RowCount(), 4);
    const int kinds[] = {1, 2, 3, 4};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(edits->Rows[static_cast<size_t>(r)].kind, kinds[r]) << r;
        EXPECT_STREQ(edits->Rows[static_cast<size_t>(r)].format, "%s");
        EXPECT_EQ(edits->Rows[static_cast<size_t>(r)].value->Tag(), r);
        EXPECT_EQ(edits->Rows[static_cast<size_t>(r)].label->Caption(), kKinds[r].Label);
    }
    EXPECT_NE(dynamic_cast<TComboBox*>(edits->Rows[2].value), nullptr);
    EXPECT_TRUE(EditOf(0)->ReadOnly());
    // Read-only edits take the button-face colour; writable ones are white.
    EXPECT_EQ(EditOf(0)->Color(), clBtnFace);
    EXPECT_FALSE(EditOf(1)->ReadOnly());
    EXPECT_EQ(EditOf(1)->Color(), clWhite);
    EXPECT_TRUE(EditOf(3)->ReadOnly());
}

// Rows start at top 20 and each next row sits at the previous top plus its height plus 5. With
// height 21, row two starts at 46. Values start 50 pixels right of the widest label. Check box and
// label are centred on the value: with height 21 and box height 17, the box's top is y + 2.
TEST_F(EditorPanel, RowsAreLaidOutBelowEachOther) {
    Make(kSystem);
    int widest = 0;
    for (const PanelRow& row : edits->Rows)
        widest = std::max(widest, row.label->Width());
    int y = 20;
    for (const PanelRow& row : edits->Rows) {
        const int h = row.value->Height();
        EXPECT_GE(h, 20);
        EXPECT_EQ(row.value->Top(), y);
        EXPECT_EQ(row.value->Width(), 121);
        EXPECT_EQ(row.check->Left(), 20);
        EXPECT_EQ(row.check->Width(), 20);
        EXPECT_EQ(row.label->Left(), 45);
        EXPECT_EQ(row.value->Left(), widest + 50);
        EXPECT_EQ(row.check->Top(), y + (h - row.check->Height()) / 2);
        EXPECT_EQ(row.label->Top(), y + (h - row.label->Height()) / 2);
        y += h + 5;
    }
    // Despite its name, SetLabelWidth is checked here against the width of the value controls,
    // which changes from 121 to 180.
    panel->SetLabelWidth(180);
    for (const PanelRow& row : edits->Rows)
        EXPECT_EQ(row.value->Width(), 180);
}

// Row 2 sits directly under row 0, as if row 1 were absent. ShowRow and HideRow change the Hidden
// bit in the group's variable table as well as the visibility.
TEST_F(EditorPanel, HiddenRowTakesNoPlace) {
    Make(kWithHidden);
    EXPECT_FALSE(edits->Rows[1].value->Visible());
    EXPECT_FALSE(edits->Rows[1].label->Visible());
    EXPECT_FALSE(edits->Rows[1].check->Visible());
    EXPECT_EQ(edits->Rows[2].value->Top(), 20 + edits->Rows[0].value->Height() + 5);
    edits->ShowRow(1);
    EXPECT_FALSE(group->request.vars.Item(1)->Access & QvAccess::Hidden);
    EXPECT_TRUE(edits->Rows[1].value->Visible());
    edits->HideRow(1);
    EXPECT_TRUE(group->request.vars.Item(1)->Access & QvAccess::Hidden);
}

// The column is 96-pixel buttons with a 10-pixel margin on each side. For kSystem five of the
// eight controls are visible. The two between Set Checked and Close are Check All and Clear
// Checks, which this table shows. Each button's top is the previous bottom plus 5, starting at 10.
TEST_F(EditorPanel, ButtonColumnCaptionsAndStacking) {
    Make(kSystem);
    TBitBtn* all[] = {buttons->RefreshBtn,     buttons->EditBtn,   buttons->SetCheckedBtn,
                      buttons->AddBtn,         buttons->DeleteBtn, buttons->CheckAllBtn,
                      buttons->ClearChecksBtn, buttons->CloseBtn};
    const char* captions[] = {"Refresh", "Edit",      "Set Checked",  "Add",
                              "Delete",  "Check All", "Clear Checks", "Close"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(all[k]->Caption(), captions[k]);
    EXPECT_EQ(buttons->SamplesLabel->Caption(), "Samples");
    EXPECT_EQ(buttons->Counter->Caption(), "0");
    EXPECT_EQ(buttons->Width(), 2 * 10 + 96);
    EXPECT_EQ(buttons->Align(), alRight);
    std::vector<TControl*> shown;
    for (TControl* c : buttons->Stack)
        if (c->Visible()) shown.push_back(c);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], buttons->RefreshBtn);
    EXPECT_EQ(shown[1], buttons->SetCheckedBtn);
    EXPECT_EQ(shown[4], buttons->CloseBtn);
    int y = 10;
    for (TControl* c : shown) {
        EXPECT_EQ(c->Left(), 10);
        EXPECT_EQ(c->Width(), 96);
        EXPECT_EQ(c->Top(), y);
        y = c->Top() + c->Height() + 5;
    }
}

// The expected state of the set button, the check-all pair and the visible box count for one
// table.
struct CheckCase {
    const char* name;
    const QvSNMPVar* table;
    bool setShown;
    const char* setCaption;
    bool setEnabled;
    bool checkAllShown;
    int visibleChecks;
};

std::string LabelOf(const CheckCase& c) {
    return std::string(c.name);
}

// Lets gtest print a failing parameter by its name rather than by its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << LabelOf(c);
}

// Inherits Make and the pointers from EditorPanel, so each case builds its own panel from its
// table.
class EditorChecks : public EditorPanel, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EditorChecks, ButtonsAndCheckBoxes) {
    const CheckCase& c = GetParam();
    Make(c.table);
    EXPECT_EQ(buttons->SetCheckedBtn->Visible(), c.setShown);
    if (c.setShown) {
        EXPECT_EQ(buttons->SetCheckedBtn->Caption(), c.setCaption);
        EXPECT_EQ(buttons->SetCheckedBtn->Enabled(), c.setEnabled);
    }
    EXPECT_EQ(buttons->CheckAllBtn->Visible(), c.checkAllShown);
    EXPECT_EQ(buttons->ClearChecksBtn->Visible(), c.checkAllShown);
    EXPECT_EQ(VisibleChecks(), c.visibleChecks);
    EXPECT_TRUE(buttons->RefreshBtn->Visible());
    EXPECT_TRUE(buttons->CloseBtn->Visible());
    EXPECT_FALSE(buttons->EditBtn->Visible());
    EXPECT_FALSE(buttons->Counter->Visible());
}

// The case names become test name suffixes, so they must stay unique identifiers. With several
// writable rows the set button starts disabled until a box is checked; with one writable row it
// starts enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorChecks,
    ::testing::Values(CheckCase{"AllReadOnly", kReadOnly, false, "", false, false, 0},
                      CheckCase{"OneWritable", kOneWritable, true, "Set", true, false, 0},
                      CheckCase{"SeveralWritable", kSystem, true, "Set Checked", false, true, 3}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// With one writable row, its box is checked but hidden, so Set always sends that row.
TEST_F(EditorPanel, OneWritableRowIsCheckedBehindItsHiddenBox) {
    Make(kOneWritable);
    EXPECT_TRUE(CheckOf(1)->Checked());
    EXPECT_FALSE(CheckOf(1)->Visible());
}

// Clicking a box, Clear Checks and Check All each re-evaluate whether Set Checked is enabled.
TEST_F(EditorPanel, CheckingEnablesSetCheckedAndClearingDisablesIt) {
    Make(kSystem);
    EXPECT_FALSE(buttons->SetCheckedBtn->Enabled());
    CheckOf(2)->Click();
    EXPECT_TRUE(buttons->SetCheckedBtn->Enabled());
    buttons->ClearChecksBtn->Click();
    EXPECT_FALSE(buttons->SetCheckedBtn->Enabled());
    EXPECT_FALSE(CheckOf(2)->Checked());
    buttons->CheckAllBtn->Click();
    EXPECT_TRUE(buttons->SetCheckedBtn->Enabled());
    EXPECT_TRUE(CheckOf(1)->Checked() && CheckOf(2)->Checked() && CheckOf(3)->Checked());
    EXPECT_FALSE(CheckOf(0)->Checked()); // read-only row: its box is disabled
}

// Typing 43 characters leaves 42, the length the panel's own constant sets.
TEST_F(EditorPanel, WritableEditTakesAtMost42Characters) {
    Make(kSystem);
    EditOf(2)->SetText("");
    EditOf(2)->TypeText(std::string(43, 'x'));
    EXPECT_EQ(EditOf(2)->Text(), std::string(42, 'x'));
    EXPECT_EQ(EditOf(2)->MaxLength(), TEditsPanel::kMaxWritableLength);
}

// Refresh reads both rows from the simulated device. Set sends only the writable .5.0, and the
// device then holds the new text.
TEST_F(EditorPanel, SetOfTheOneWritableRowSendsIt) {
    Make(kOneWritable);
    buttons->RefreshBtn->Click();
    EXPECT_EQ(EditOf(0)->Text(), "LMR-7300AP Wireless Access Point");
    EXPECT_EQ(EditOf(1)->Text(), "LMR-7300AP");
    EditOf(1)->SetText("Roof");
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(SetLog(PANELTEST_SYS), std::vector<std::string>{".5.0"});
    EXPECT_EQ(dev->peek("system.5.0"), "Roof");
    EXPECT_EQ(session.Boxes().Count(), 0);
}

// Row 1 was edited but never checked, so only .6.0 goes out and the device keeps its old contact.
// The table's access flags must come back exactly as declared after the set.
TEST_F(EditorPanel, UncheckedRowsAreNotWrittenAndKeepTheirFlags) {
    Make(kSystem);
    buttons->RefreshBtn->Click();
    EditOf(1)->SetText("someone");
    EditOf(3)->SetText("Cellar");
    CheckOf(3)->Click();
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(SetLog(PANELTEST_SYS), std::vector<std::string>{".6.0"});
    EXPECT_EQ(dev->peek("system.6.0"), "Cellar");
    EXPECT_EQ(dev->peek("system.4.0"), "admin@example.net");
    for (int r = 0; r < group->request.vars.Count(); ++r)
        EXPECT_EQ(group->request.vars.Item(r)->Access, kSystem[r].Access) << r;
}

// One empty checked row blocks the whole set, including the non-empty row 3. The user gets a
// single OK warning box, and SetLog("") shows no set of any kind.
TEST_F(EditorPanel, EmptyCheckedValueStopsTheWholeSet) {
    Make(kSystem);
    buttons->RefreshBtn->Click();
    EditOf(2)->SetText("");
    CheckOf(2)->Click();
    CheckOf(3)->Click();
    buttons->SetCheckedBtn->Click();
    ASSERT_EQ(session.Boxes().Count(), 1);
    EXPECT_EQ(session.Boxes().Last().text, "Some items are empty!");
    EXPECT_EQ(session.Boxes().Last().caption, "Warning");
    EXPECT_EQ(session.Boxes().Last().buttons, mbOK);
    EXPECT_TRUE(SetLog("").empty());
    for (int r = 0; r < group->request.vars.Count(); ++r)
        EXPECT_EQ(group->request.vars.Item(r)->Access, kSystem[r].Access) << r;
}

// A set the agent rejects is reported in the memo with a "Set: " prefix, not in a box. The group
// stays in mode 0.
TEST_F(EditorPanel, SetFailureGoesToTheMessagePanel) {
    Make(kOneWritable);
    buttons->RefreshBtn->Click();
    ASSERT_TRUE(dev->fault("system.5.0", "badValue", "set"));
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(session.Boxes().Count(), 0);
    ASSERT_GE(panel->Msg->Memo->Lines().Count(), 1);
    EXPECT_EQ(panel->Msg->Memo->Lines()[0].rfind("Set: ", 0), 0u) << panel->Msg->Memo->Lines()[0];
    EXPECT_TRUE(group->mode == 0);
}

// A time-out told in the message panel stops being its last word once a
// Refresh or a Set goes well: that outcome is told below it.
TEST_F(EditorPanel, AGoodRefreshOrSetIsToldBelowAnEarlierTimeOut) {
    const struct {
        const char* name;
        bool set;
        const char* told;
    } cases[] = {{"Refresh", false, "Get: "}, {"Set", true, "Set: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(kOneWritable);
        // A timeout of 50 hundredths (0.5 s) with no retries gives up well inside the fault's 1500
        // ms of silence.
        group->request.Timeout = 50;
        group->request.Retries = 0;
        buttons->RefreshBtn->Click();
        ASSERT_TRUE(group->ReadSucceeded());
        TButton* again = c.set ? buttons->SetCheckedBtn : buttons->RefreshBtn;
        if (c.set) buttons->CheckAllBtn->Click();
        // Silences the whole system subtree for every operation, so Refresh and Set both time out.
        ASSERT_TRUE(dev->fault("system", "timeout", "any", 1500));
        again->Click();
        // The device must answer again before the second click, or that click would time out too.
        ASSERT_TRUE(dev->clearFaults());
        ASSERT_TRUE(dev->waitUntilAnswering());
        TStrings& lines = panel->Msg->Memo->Lines();
        ASSERT_GE(lines.Count(), 1);
        // The count after the timeout line. The good outcome must add exactly one line below it.
        const int told = lines.Count();
        EXPECT_NE(lines[told - 1].find("timed out"), std::string::npos) << lines[told - 1];
        if (c.set) buttons->CheckAllBtn->Click();
        again->Click();
        ASSERT_EQ(lines.Count(), told + 1);
        EXPECT_EQ(lines[told].rfind(std::string(c.told) +
                                        QvSNMPRequest2Controls::SuccessRecord().Message,
                                    0),
                  0u)
            << lines[told];
        EXPECT_EQ(session.Boxes().Count(), 0) << session.Boxes().Last().text;
        // Clears this case's group and form before the next case's Make, group first as in
        // TearDown.
        group.reset();
        form.reset();
    }
}

// Values read by Refresh and written straight back must leave all three writable objects
// unchanged, and the device logs one set per checked row.
TEST_F(EditorPanel, RoundTripLeavesTheDeviceAsItWas) {
    Make(kSystem);
    const std::string oids[] = {"system.4.0", "system.5.0", "system.6.0"};
    std::vector<std::optional<std::string>> before;
    for (const std::string& o : oids)
        before.push_back(dev->peek(o));
    buttons->RefreshBtn->Click();
    buttons->CheckAllBtn->Click();
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(SetLog(PANELTEST_SYS), (std::vector<std::string>{".4.0", ".5.0", ".6.0"}));
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(dev->peek(oids[k]), before[k]) << oids[k];
    EXPECT_EQ(session.Boxes().Count(), 0);
}

// Row index 4 of a four-row panel is reported in a message box rather than raised.
TEST_F(EditorPanel, RowBeyondTheRowsIsReported) {
    Make(kSystem);
    edits->MakeRowReadOnly(4);
    ASSERT_EQ(session.Boxes().Count(), 1);
    EXPECT_EQ(session.Boxes().Last().text, "aIdx is overtop!\n you may define < 4");
}

// A panel built with no group raises when asked to arrange buttons.
TEST_F(EditorPanel, ArrangingButtonsWithoutGroupRaises) {
    Make(kSystem);
    TEditsPanel bare(form.get(), nullptr);
    try {
        bare.ArrangeCtrlBtn(buttons);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TEditsPanel:ArrangeCtrlBtn - EditCtrl is NULL!");
    }
}

// A picture is looked up by file name: Get.bmp serves the Refresh button. A loaded picture clears
// the caption. An unreadable file (Close.bmp) or a missing one (Check All) leaves the caption in
// place.
TEST_F(EditorPanel, ButtonsShowCaptionsWithoutPictures) {
    Make(kSystem);
    EXPECT_FALSE(buttons->RefreshBtn->HasGlyph());
    lmrtest::TempDir folder("panel-pictures");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.file("Get.bmp")), "BMP"));
    folder.write("Close.bmp", "not a picture");
    buttons->LoadPictures(folder.path());
    EXPECT_TRUE(buttons->RefreshBtn->HasGlyph());
    EXPECT_EQ(buttons->RefreshBtn->Caption(), "");
    EXPECT_EQ(buttons->CloseBtn->Caption(), "Close"); // unreadable picture
    EXPECT_EQ(buttons->CheckAllBtn->Caption(), "Check All");
}

// The form's client area is capped at 800 by 550 yet still fits the panel. The message strip is 50
// pixels high and read-only.
TEST_F(EditorPanel, FormIsCappedAndCentred) {
    Make(kSystem);
    EXPECT_LE(form->ClientWidth(), 800);
    EXPECT_LE(form->ClientHeight(), 550);
    EXPECT_GE(form->ClientWidth(), panel->Width());
    EXPECT_EQ(form->Position(), poMainFormCenter);
    EXPECT_EQ(panel->Msg->Height(), 50);
    EXPECT_TRUE(panel->Msg->Memo->ReadOnly());
}

// The device does not answer the group: the rows show nothing and are
// greyed, the failure stands in the message panel, and neither "Check All"
// nor "Set Checked" picks up a row that was not read. Once the device
// answers, a refresh gives the rows back.
TEST_F(EditorPanel, AnUnreadRowIsEmptyGreyedAndNeverChecked) {
    // A fault on .5.0 alone fails the whole group read, so every row, not only row 2, ends up
    // empty and disabled.
    Make(kSystem);
    ASSERT_TRUE(dev->fault("system.5.0", "noSuchName", "get"));
    buttons->RefreshBtn->Click();
    ASSERT_TRUE(group->ReadFailed());
    for (int r = 0; r < group->request.vars.Count(); ++r) {
        EXPECT_EQ(EditOf(r)->Text(), "") << r;
        EXPECT_FALSE(EditOf(r)->Enabled()) << r;
    }
    ASSERT_EQ(panel->Msg->Memo->Lines().Count(), 1);
    EXPECT_EQ(panel->Msg->Memo->Lines()[0].rfind("Get: ", 0), 0u) << panel->Msg->Memo->Lines()[0];
    buttons->CheckAllBtn->Click();
    for (int r = 0; r < group->request.vars.Count(); ++r)
        EXPECT_FALSE(CheckOf(r)->Checked()) << r;
    EXPECT_FALSE(buttons->SetCheckedBtn->Enabled());
    // A box checked by hand still sends nothing, and says why.
    CheckOf(2)->Click();
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(session.Boxes().Count(), 0) << session.Boxes().Last().text;
    EXPECT_TRUE(SetLog("").empty());
    EXPECT_EQ(panel->Msg->Memo->Lines().Count(), 2);
    for (int r = 0; r < group->request.vars.Count(); ++r)
        EXPECT_EQ(group->request.vars.Item(r)->Access, kSystem[r].Access) << r;

    // After the faults clear, one Refresh restores the text and enabled state, and a full set
    // sends all three writable rows.
    ASSERT_TRUE(dev->clearFaults());
    buttons->RefreshBtn->Click();
    EXPECT_EQ(EditOf(2)->Text(), "LMR-7300AP");
    EXPECT_TRUE(EditOf(2)->Enabled());
    buttons->CheckAllBtn->Click();
    buttons->SetCheckedBtn->Click();
    EXPECT_EQ(SetLog(PANELTEST_SYS), (std::vector<std::string>{".4.0", ".5.0", ".6.0"}));
    EXPECT_EQ(session.Boxes().Count(), 0);
}

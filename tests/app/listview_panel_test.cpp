// The list-view panel on the device's demonstration table: the button
// column, the counter, the hint, and add, edit and delete of real rows with
// the simulator's set log checked.
#include "panel_fixture.h"

#include "app/TCtrlBtnPanel.h"
#include "app/TEditsPanel.h"
#include "app/TListViewPanel.h"
#include "app/TMsgPanel.h"
#include "app/TSNMPListViewPanel.h"
#include "base/Exception.h"
#include "mib/DemoRowTable.h"
#include "ui/Application.h"

#include <memory>

using namespace paneltest;

namespace {

// Column prefix of the demonstration table: a column number and a row index are appended to it, so
// SetLog(DEMO) hands back suffixes such as ".2.7" for column 2 of the row with index 7.
#define DEMO "1.3.6.1.4.1.32473.11.37.4.98.1.1"

// The {0, nullptr} pair ends the list. The list holds only the two names the panel is told to use
// for adding and deleting, so an edit has no status left to offer (see
// StatusWithOnlyAddAndDeleteIsHiddenDuringEdit).
QvPairDef kOnlyAddDeletePairs[] = {{4, "createAndGo"}, {6, "destroy"}, {0, nullptr}};
QvOptionList kOnlyAddDeleteList(kOnlyAddDeletePairs);

// Same four rows as the usual table, but the Status row takes its choices from the two-name list
// above.
const QvSNMPVar kStatusOnlyAddDelete[] = {
    Var("", "Index", QvSyntax::Integer, QvAccess::NotAccess),
    Var(DEMO ".2", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(DEMO ".3", "Address", QvSyntax::IpAddress, QvAccess::ReadWrite),
    Var(DEMO ".4", "Status", QvSyntax::Integer, QvAccess::ReadWrite, &kOnlyAddDeleteList), End()};

// Access flags are OR-ed, so Address stays writable yet carries Hidden, which
// HintLeavesOutHiddenColumns checks against the hint.
const QvSNMPVar kHiddenAddress[] = {
    Var("", "Index", QvSyntax::Integer, QvAccess::NotAccess),
    Var(DEMO ".2", "Name", QvSyntax::DisplayStr, QvAccess::ReadWrite),
    Var(DEMO ".3", "Address", QvSyntax::IpAddress, QvAccess::ReadWrite | QvAccess::Hidden), End()};

// Name is the only column and it is read-only, so the table has nothing an Edit could write.
const QvSNMPVar kReadOnlyTable[] = {
    Var("", "Index", QvSyntax::Integer, QvAccess::NotAccess),
    Var(DEMO ".2", "Name", QvSyntax::DisplayStr, QvAccess::ReadOnly), End()};

// Copies the combo's items into a vector so that whole lists compare with one EXPECT_EQ.
std::vector<std::string> ItemsOf(TComboBox* combo) {
    return combo->Items().ToVector();
}

// Each test builds its panel through Make() and then reaches the sub-panels through the cached
// pointers. Rows of the edits panel follow the table: 0 Index, 1 Name, 2 Address, 3 Status.
class ListViewPanel : public PanelTest {
protected:
    // The panel is attached to the form before any status is set. Passing statuses = false leaves
    // Add and Delete unset, so tests can see the button column without them and set the statuses
    // themselves.
    void Make(const QvSNMPVar* table = mib::demoRowTable, bool statuses = true) {
        form = std::make_unique<TForm>(nullptr);
        form->SetCaption("Demo Table");
        group.reset(NewGroup(form.get(), table, MVT_UMV, 1));
        panel = new TSNMPListViewPanel(form.get(), group.get());
        panel->AttachToForm(form.get());
        if (statuses) {
            panel->SetAddStatus(mib::demoRowStatusColumn, mib::demoRowAddName);
            panel->SetDeleteStatus(mib::demoRowStatusColumn, mib::demoRowDeleteName);
        }
        // Cached once here, so tests that replace the panel must call Make() again to refresh
        // these pointers.
        edits = panel->EditsPanel;
        buttons = panel->Buttons;
        lv = panel->ListPanel->ListView;
    }
    // The group is released while the form still exists. Resetting empty pointers does nothing, so
    // the hole test can call this inside its loop and gtest can call it again afterwards.
    void TearDown() override {
        group.reset();
        form.reset();
    }
    // dynamic_cast gives null when row r holds another kind of control, as row 3 does with its
    // combo.
    TEdit* EditOf(int r) { return dynamic_cast<TEdit*>(edits->Rows[static_cast<size_t>(r)].value); }
    // Relies on the Status column sitting at row 3 of the table in use.
    TComboBox* Status() { return dynamic_cast<TComboBox*>(edits->Rows[3].value); }
    void Select(int k) {
        ASSERT_LT(k, lv->Items().Count());
        lv->ClickItem(lv->Items()[k]);
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<QvSNMPRequest2Edits> group;
    TSNMPListViewPanel* panel = nullptr;
    TEditsPanel* edits = nullptr;
    TCtrlBtnPanel* buttons = nullptr;
    TListView* lv = nullptr;
};

} // namespace

// Without statuses, Add and Delete stay hidden. Edit is shown but disabled until a row is chosen,
// and the edits panel is hidden behind the list.
TEST_F(ListViewPanel, ButtonColumnOfATable) {
    Make(mib::demoRowTable, false);
    for (TControl* c :
         {static_cast<TControl*>(buttons->Counter), static_cast<TControl*>(buttons->SamplesLabel),
          static_cast<TControl*>(buttons->RefreshBtn), static_cast<TControl*>(buttons->EditBtn),
          static_cast<TControl*>(buttons->CloseBtn)})
        EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(buttons->AddBtn->Visible());
    EXPECT_FALSE(buttons->DeleteBtn->Visible());
    EXPECT_FALSE(buttons->SetCheckedBtn->Visible());
    EXPECT_FALSE(buttons->CheckAllBtn->Visible());
    EXPECT_FALSE(buttons->EditBtn->Enabled());
    EXPECT_EQ(panel->Content, panel->ListPanel);
    EXPECT_FALSE(edits->Visible());
    EXPECT_EQ(panel->ListPanel->Height(), 350);
    // Setting the add status after construction is enough to bring the Add button up.
    panel->SetAddStatus(mib::demoRowStatusColumn, mib::demoRowAddName);
    EXPECT_TRUE(buttons->AddBtn->Visible());
    // Add takes the slot at SetCheckedBtn's height in the button column.
    EXPECT_EQ(buttons->AddBtn->Top(), buttons->SetCheckedBtn->Top());
}

TEST_F(ListViewPanel, ReadOnlyTableHasNoEditButton) {
    Make(kReadOnlyTable, false);
    EXPECT_FALSE(buttons->EditBtn->Visible());
}

// Two kinds of error: a name the status column's list does not hold, and a right name given with a
// column other than the status one. The message names only the method and the value, never the
// column.
TEST_F(ListViewPanel, WrongStatusNamesRaise) {
    Make(mib::demoRowTable, false);
    struct Case {
        bool add;
        int column;
        const char* name;
        const char* text;
    } cases[] = {
        {true, 3, "create", "TSNMPListViewPanel::SetAddStatus - Wrong AddStatusValue:create"},
        {true, 1, "createAndGo",
         "TSNMPListViewPanel::SetAddStatus - Wrong AddStatusValue:createAndGo"},
        {false, 3, "gone", "TSNMPListViewPanel::SetDeleteStatus - Wrong DeleteStatusValue:gone"},
        {false, 9, "destroy",
         "TSNMPListViewPanel::SetDeleteStatus - Wrong DeleteStatusValue:destroy"},
    };
    // Each call must throw. ADD_FAILURE is reached only when one does not, and it reports the
    // message that was expected.
    for (const Case& c : cases) {
        try {
            if (c.add)
                panel->SetAddStatus(c.column, c.name);
            else
                panel->SetDeleteStatus(c.column, c.name);
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
    // A call that throws leaves the button hidden.
    EXPECT_FALSE(buttons->AddBtn->Visible());
    EXPECT_FALSE(buttons->DeleteBtn->Visible());
}

// The counter follows the list view itself and not the device: deleting an item shows 1 at once,
// and a refresh reads both rows back.
TEST_F(ListViewPanel, CounterFollowsTheRows) {
    Make();
    buttons->RefreshBtn->Click();
    ASSERT_EQ(lv->Items().Count(), 2);
    EXPECT_EQ(buttons->Counter->Caption(), "2");
    EXPECT_EQ(lv->Items()[0]->ColumnText(1), "first");
    ASSERT_TRUE(dev->poke(DEMO ".2.2", "changed"));
    lv->Items().Delete(1);
    EXPECT_EQ(buttons->Counter->Caption(), "1");
    buttons->RefreshBtn->Click();
    EXPECT_EQ(buttons->Counter->Caption(), "2");
}

// Choosing row 1 fills the edits and enables Edit and Delete. An empty selection clears the edit
// fields, sets the combo to no choice (-1) and also empties the request's own Name value.
TEST_F(ListViewPanel, SelectingShowsTheRowAndEmptySpaceClearsIt) {
    Make();
    buttons->RefreshBtn->Click();
    Select(1);
    EXPECT_TRUE(buttons->EditBtn->Enabled());
    EXPECT_TRUE(buttons->DeleteBtn->Enabled());
    EXPECT_EQ(EditOf(1)->Text(), "second");
    EXPECT_EQ(Status()->Text(), "active");
    // SetSelected fires no click, so ListClick is called directly, as a click on empty space would
    // do.
    lv->SetSelected(nullptr);
    panel->ListClick(lv);
    EXPECT_FALSE(buttons->EditBtn->Enabled());
    EXPECT_FALSE(buttons->DeleteBtn->Enabled());
    EXPECT_EQ(EditOf(1)->Text(), "");
    EXPECT_EQ(Status()->ItemIndex(), -1);
    EXPECT_EQ(*group->request.vars.Item(1)->Value, "");
}

// The hint is an HTML table with one row per column. Each cell is searched for from where the last
// one ended, so the order is checked too. For example, Name must be found at or after the end of
// the Index cell.
TEST_F(ListViewPanel, HintShowsEveryColumnAsATable) {
    Make();
    buttons->RefreshBtn->Click();
    const std::string hint = panel->ItemHint(lv->Items()[0]);
    const char* expected[][2] = {
        {"Index", "1"}, {"Name", "first"}, {"Address", "192.0.2.10"}, {"Status", "active"}};
    size_t at = 0;
    for (const auto& row : expected) {
        const std::string cell = std::string("<tr><td><nobr>") + row[0] +
                                 "</nobr></td><td><nobr>&nbsp;&nbsp;" + row[1] +
                                 "</nobr></td></tr>";
        const size_t found = hint.find(cell, at);
        ASSERT_NE(found, std::string::npos) << cell << " in " << hint;
        at = found + cell.size();
    }
    // rfind from position 0 returns 0 only when the hint starts with "<table".
    EXPECT_EQ(hint.rfind("<table", 0), 0u);
    // The form is shown and its messages are processed so that items get on-screen positions for
    // ItemPoint.
    form->Show();
    Application->ProcessMessages();
    int x = 0, y = 0;
    lv->ItemPoint(lv->Items()[1], x, y);
    // Moving over item 1 turns the hint on with that item's text. Moving far below the list turns
    // it off.
    panel->ListMouseMove(lv, 0, x, y);
    EXPECT_TRUE(lv->ShowHint());
    EXPECT_EQ(lv->Hint(), panel->ItemHint(lv->Items()[1]));
    panel->ListMouseMove(lv, 0, x, lv->Height() + 500);
    EXPECT_FALSE(lv->ShowHint());
    form->Hide();
}

// Row 0 is chosen first to show that Add clears the selection and the edits. The callback runs
// while the dialog is shown. It checks the dialog's setup, types a new row with index 7, ticks
// Name and Address, and sends.
TEST_F(ListViewPanel, AddCreatesARowWithItsIndexAndStatus) {
    Make();
    buttons->RefreshBtn->Click();
    Select(0);
    std::string caption;
    TWinControl* ownerDuring = nullptr;
    TWinControl* ownerAtDialogEnd = nullptr;
    session.NextModal([&](TForm* d) {
        caption = d->Caption();
        // The group's constraint is given to the dialog while it is shown. OnDestroy records the
        // owner at the moment the dialog is destroyed.
        ownerDuring = group->Constraint().Owner();
        d->OnDestroy = [&](TObject*) { ownerAtDialogEnd = group->Constraint().Owner(); };
        EXPECT_EQ(panel->Dialog(), d);
        TSNMPPanel* dp = panel->DialogPanel();
        ASSERT_NE(dp, nullptr);
        EXPECT_FALSE(dp->Buttons->RefreshBtn->Visible());
        // The index row is ticked and greyed, so it is always written, but its value can be typed.
        const PanelRow& index = edits->Rows[0];
        EXPECT_TRUE(index.check->Checked());
        EXPECT_TRUE(index.check->Visible());
        EXPECT_FALSE(index.check->Enabled());
        EXPECT_TRUE(index.value->Enabled());
        EXPECT_FALSE(EditOf(0)->ReadOnly());
        EXPECT_EQ(EditOf(1)->Text(), ""); // cleared before the dialog
        // The status is preset to the add name and cannot be changed, and its row is ticked, so it
        // is always sent.
        EXPECT_FALSE(Status()->Enabled());
        EXPECT_TRUE(edits->Rows[3].check->Checked());
        EXPECT_EQ(Status()->Text(), "createAndGo");
        EXPECT_EQ(lv->Selected(), nullptr);
        EditOf(0)->SetText("7");
        EditOf(1)->SetText("seventh");
        EditOf(2)->SetText("192.0.2.77");
        // Click toggles the tick. Only ticked rows are written, so without these two clicks Name
        // and Address would not be sent.
        edits->Rows[1].check->Click();
        edits->Rows[2].check->Click();
        ASSERT_TRUE(dp->Buttons->SetCheckedBtn->Enabled());
        dp->Buttons->SetCheckedBtn->Click();
    });
    buttons->AddBtn->Click();
    EXPECT_EQ(session.ModalShows(), 1);
    EXPECT_EQ(caption, "Demo Table (Add)");
    EXPECT_NE(ownerDuring, form.get());
    // Given back before the dialog went, so it never names a deleted form.
    EXPECT_EQ(ownerAtDialogEnd, form.get());
    EXPECT_EQ(group->Constraint().Owner(), form.get());
    EXPECT_EQ(panel->Dialog(), nullptr);
    // Name, address, then status, all at index 7. The device reads the new row's status back as
    // "1".
    EXPECT_EQ(SetLog(DEMO), (std::vector<std::string>{".2.7", ".3.7", ".4.7"}));
    EXPECT_EQ(dev->peek(DEMO ".2.7"), "seventh");
    EXPECT_EQ(dev->peek(DEMO ".4.7"), "1");
    EXPECT_EQ(lv->Items().Count(), 3);
    EXPECT_EQ(buttons->Counter->Caption(), "3");
    // After the dialog the edits panel is back inside the panel and hidden again.
    EXPECT_EQ(edits->Parent(), panel->Inner);
    EXPECT_FALSE(edits->Visible());
    EXPECT_EQ(session.Boxes().Count(), 0);
}

// The index is left empty. Set shows a box, and the modal result stays mrNone, so the dialog stays
// open until Close is pressed.
TEST_F(ListViewPanel, AddWithEmptyIndexWarnsAndStaysOpen) {
    Make();
    buttons->RefreshBtn->Click();
    session.NextModal([&](TForm* d) {
        panel->DialogPanel()->Buttons->SetCheckedBtn->Click();
        EXPECT_EQ(d->ModalResult(), mrNone);
        ASSERT_EQ(session.Boxes().Count(), 1);
        EXPECT_EQ(session.Boxes().Last().text, "Some items are empty!");
        panel->DialogPanel()->Buttons->CloseBtn->Click();
    });
    buttons->AddBtn->Click();
    // An empty prefix matches every set, so nothing at all was written.
    EXPECT_TRUE(SetLog("").empty());
    EXPECT_EQ(lv->Items().Count(), 2);
}

// An edit removes both the add and the delete names from the status combo while the dialog is
// open, then puts the full list back. The caption lacks "(Add)".
TEST_F(ListViewPanel, EditOffersNeitherStatusNameAndPutsThemBack) {
    Make();
    buttons->RefreshBtn->Click();
    const std::vector<std::string> before = ItemsOf(Status());
    Select(0);
    std::vector<std::string> during;
    session.NextModal([&](TForm* d) {
        EXPECT_EQ(d->Caption(), "Demo Table");
        during = ItemsOf(Status());
        EXPECT_EQ(Status()->Text(), "active");
        EXPECT_TRUE(EditOf(0)->ReadOnly()); // the index cannot change
        EXPECT_EQ(EditOf(1)->Width(), 200);
        EXPECT_FALSE(edits->Rows[1].check->Checked());
        EditOf(1)->SetText("renamed");
        edits->Rows[1].check->Click();
        panel->DialogPanel()->Buttons->SetCheckedBtn->Click();
    });
    buttons->EditBtn->Click();
    EXPECT_EQ(during, (std::vector<std::string>{"active", "notInService", "createAndWait"}));
    EXPECT_EQ(ItemsOf(Status()), before);
    EXPECT_EQ(SetLog(DEMO), std::vector<std::string>{".2.1"});
    EXPECT_EQ(dev->peek(DEMO ".2.1"), "renamed");
    EXPECT_EQ(lv->Items()[0]->ColumnText(1), "renamed");
    EXPECT_EQ(group->Constraint().Owner(), form.get());
}

// With both names taken out of the combo, nothing remains to choose, so the Status row and its
// label are hidden in the dialog. Close is pressed, so nothing is written.
TEST_F(ListViewPanel, StatusWithOnlyAddAndDeleteIsHiddenDuringEdit) {
    Make(kStatusOnlyAddDelete);
    panel->SetLabelWidth(180);
    buttons->RefreshBtn->Click();
    Select(1);
    bool hidden = false;
    session.NextModal([&](TForm*) {
        hidden = !edits->Rows[3].value->Visible() && !edits->Rows[3].label->Visible();
        panel->DialogPanel()->Buttons->CloseBtn->Click();
    });
    buttons->EditBtn->Click();
    EXPECT_TRUE(hidden);
    EXPECT_EQ(edits->ValueWidth, 180); // the dialog's width is its own
    EXPECT_TRUE(edits->Rows[3].value->Visible());
    // Neither the Hidden flag nor the removed combo items outlive the dialog.
    EXPECT_FALSE(group->request.vars.Item(3)->Access & QvAccess::Hidden);
    EXPECT_EQ(ItemsOf(Status()), (std::vector<std::string>{"createAndGo", "destroy"}));
    EXPECT_TRUE(SetLog("").empty());
}

// The answer is queued before the click. The single box asks Yes/No, and No sends nothing and
// keeps both rows.
TEST_F(ListViewPanel, DeclinedDeleteSendsNothing) {
    Make();
    buttons->RefreshBtn->Click();
    Select(1);
    session.Boxes().Answer(mrNo);
    buttons->DeleteBtn->Click();
    ASSERT_EQ(session.Boxes().Count(), 1);
    EXPECT_EQ(session.Boxes().Last().text, "Are you sure to delete ?");
    EXPECT_EQ(session.Boxes().Last().caption, "Delete");
    EXPECT_EQ(session.Boxes().Last().buttons, mbYesNo);
    EXPECT_TRUE(SetLog("").empty());
    EXPECT_EQ(lv->Items().Count(), 2);
}

// Reads run as a request that stays alive (mode 1, Alive 1). snmptestWait waits for the refresh to
// end before a row is chosen.
TEST_F(ListViewPanel, DeleteSendsOnlyTheStatusOfTheSelectedRow) {
    Make();
    group->mode = 1; // delete writes synchronously all the same
    group->request.Alive = 1;
    buttons->RefreshBtn->Click();
    ASSERT_TRUE(snmptestWait(group.get()));
    Select(1);
    session.Boxes().Answer(mrYes);
    buttons->DeleteBtn->Click();
    // Only the status column of row 2 is written, and the device then has no name for row 2 while
    // row 1 is left as it was.
    EXPECT_EQ(SetLog(DEMO), std::vector<std::string>{".4.2"});
    EXPECT_EQ(dev->peek(DEMO ".2.2"), std::nullopt);
    EXPECT_EQ(dev->peek(DEMO ".2.1"), "first");
    EXPECT_EQ(group->mode, 1);
    // The re-read after the delete runs in the background, so the test waits for it before
    // counting a single row.
    ASSERT_TRUE(snmptestWait(group.get()));
    EXPECT_EQ(lv->Items().Count(), 1);
    // Each variable's access is again the table's, so no flag set during the delete is left
    // behind.
    for (int r = 0; r < group->request.vars.Count(); ++r)
        EXPECT_EQ(group->request.vars.Item(r)->Access, mib::demoRowTable[r].Access) << r;
}

// A row the device lacks a cell of shows it empty and stays in line; Del
// and Edit of it write that row's index only (the name of the first row is
// missing, so its edit changes the status).
TEST_F(ListViewPanel, RowsWithAHoleAreWrittenByTheirOwnIndex) {
    // Each case removes one cell, builds the panel afresh and checks that the other cells stay in
    // their columns. It then checks that Del or Edit writes only the chosen row's index.
    struct Case {
        const char* what;
        const char* hole;
        int item;
        bool remove; // Del, else an Edit of the name
        std::vector<std::string> written;
    } cases[] = {
        {"Del of the first row", DEMO ".2.1", 0, true, {".4.1"}},
        {"Del of the last row", DEMO ".3.2", 1, true, {".4.2"}},
        {"Edit of the first row", DEMO ".2.1", 0, false, {".4.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset first so that the hole from the previous case is gone.
        ASSERT_TRUE(dev->reset());
        ASSERT_TRUE(dev->remove(c.hole));
        Make();
        buttons->RefreshBtn->Click();
        ASSERT_EQ(lv->Items().Count(), 2);
        // Case 1 and case 3 remove row 1's name (item 0 shows ""). Case 2 removes row 2's address
        // (item 1 shows "").
        const std::vector<std::string> first = {"1", c.item == 0 ? "" : "first", "192.0.2.10",
                                                "active"};
        const std::vector<std::string> second = {"2", "second", c.item == 1 ? "" : "192.0.2.11",
                                                 "active"};
        for (int k = 0; k < 2; ++k)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(lv->Items()[k]->ColumnText(col), (k == 0 ? first : second)[col])
                    << k << " " << col;
        Select(c.item);
        // Drops any sets logged so far, so only the Del or Edit below is compared.
        dev->takeSetLog();
        if (c.remove) {
            session.Boxes().Answer(mrYes);
            buttons->DeleteBtn->Click();
        } else {
            session.NextModal([&](TForm*) {
                // The Edit case cannot change the missing name, so it changes the status and ticks
                // it, and ".4.1" is the one write.
                Status()->SetItemIndex(Status()->Items().IndexOf("notInService"));
                edits->Rows[3].check->Click();
                panel->DialogPanel()->Buttons->SetCheckedBtn->Click();
            });
            buttons->EditBtn->Click();
        }
        EXPECT_EQ(SetLog(DEMO), c.written);
        // Frees this case's panel before the next Make().
        TearDown();
    }
}

// busy = 1 stands for a read that never answers. Edit waits up to kEditWaitMs on the fake clock,
// up to 10 ms over, then opens the dialog with the request not alive, so a late reply is not taken
// in.
TEST_F(ListViewPanel, EditWaitsAtMostASecondForARunningRead) {
    Make();
    buttons->RefreshBtn->Click();
    Select(0);
    session.UseFakeClock(100);
    group->mode = 1;
    group->busy = 1; // a read whose reply does not come
    std::uint64_t sleptAtOpen = 0;
    int aliveDuring = -1;
    session.NextModal([&](TForm*) {
        sleptAtOpen = session.SleptMs();
        aliveDuring = group->request.Alive;
        EditOf(1)->SetText("waited");
        edits->Rows[1].check->Click();
        panel->DialogPanel()->Buttons->SetCheckedBtn->Click();
        // The re-read after the dialog then ends before the click returns:
        // the fake clock does not wait for real replies.
        group->mode = 0;
    });
    buttons->EditBtn->Click();
    EXPECT_EQ(session.ModalShows(), 1);
    EXPECT_GE(sleptAtOpen, static_cast<std::uint64_t>(TSNMPListViewPanel::kEditWaitMs));
    EXPECT_LE(sleptAtOpen, static_cast<std::uint64_t>(TSNMPListViewPanel::kEditWaitMs) + 10);
    EXPECT_EQ(aliveDuring, 0); // a late reply of that read is not taken in
    EXPECT_EQ(SetLog(DEMO), std::vector<std::string>{".2.1"});
    EXPECT_EQ(dev->peek(DEMO ".2.1"), "waited");
    // Alive is set back after the dialog, and the re-read shows the new name.
    EXPECT_EQ(group->request.Alive, 1);
    EXPECT_EQ(lv->Items().Count(), 2);
    EXPECT_EQ(lv->Items()[0]->ColumnText(1), "waited");
}

// A hidden column gives neither its label nor its value in the hint.
TEST_F(ListViewPanel, HintLeavesOutHiddenColumns) {
    Make(kHiddenAddress, false);
    buttons->RefreshBtn->Click();
    ASSERT_EQ(lv->Items().Count(), 2);
    const std::string hint = panel->ItemHint(lv->Items()[0]);
    EXPECT_NE(hint.find("first"), std::string::npos);
    EXPECT_EQ(hint.find("Address"), std::string::npos);
    EXPECT_EQ(hint.find("192.0.2.10"), std::string::npos);
}

// The device is set to fail the set of row 8's status. The dialog stays open (mrNone), and the
// message panel's first line starts with "Set: ". No row 8 is made, and no box is shown.
TEST_F(ListViewPanel, FailedAddKeepsTheDialogOpenAndReportsIt) {
    Make();
    buttons->RefreshBtn->Click();
    ASSERT_TRUE(dev->fault(DEMO ".4.8", "badValue", "set"));
    TModalResult afterSet = -1;
    std::string report;
    session.NextModal([&](TForm* d) {
        EditOf(0)->SetText("8");
        panel->DialogPanel()->Buttons->SetCheckedBtn->Click();
        afterSet = d->ModalResult();
        // The line is read inside the callback, while the dialog is still open.
        if (panel->Msg->Memo->Lines().Count() > 0) report = panel->Msg->Memo->Lines()[0];
        panel->DialogPanel()->Buttons->CloseBtn->Click();
    });
    buttons->AddBtn->Click();
    dev->clearFaults();
    EXPECT_EQ(afterSet, mrNone);
    EXPECT_EQ(report.rfind("Set: ", 0), 0u) << report;
    EXPECT_EQ(dev->peek(DEMO ".4.8"), std::nullopt);
    EXPECT_EQ(session.Boxes().Count(), 0);
}

// A table the device did not give shows no rows, says so in the message
// panel, and offers no Add: nothing of it is written.
TEST_F(ListViewPanel, AnUnreadTableOffersNoAdd) {
    // The first refresh succeeds. The second is made to time out fast: 10 ms, no retries, and the
    // walk faulted. The list then empties, and a single "Get: " line is reported.
    Make();
    buttons->RefreshBtn->Click();
    ASSERT_EQ(lv->Items().Count(), 2);
    group->request.Timeout = 10;
    group->request.Retries = 0;
    ASSERT_TRUE(dev->fault(DEMO, "timeout", "next", 400));
    buttons->RefreshBtn->Click();
    ASSERT_TRUE(dev->clearFaults());
    ASSERT_TRUE(group->ReadFailed());
    EXPECT_EQ(lv->Items().Count(), 0);
    ASSERT_EQ(panel->Msg->Memo->Lines().Count(), 1);
    EXPECT_EQ(panel->Msg->Memo->Lines()[0].rfind("Get: ", 0), 0u) << panel->Msg->Memo->Lines()[0];
    // Add on an unread table opens no dialog and writes nothing. It adds a second line to the
    // message panel instead of a box.
    buttons->AddBtn->Click();
    EXPECT_EQ(session.ModalShows(), 0);
    EXPECT_TRUE(SetLog("").empty());
    EXPECT_EQ(panel->Msg->Memo->Lines().Count(), 2);
    EXPECT_EQ(session.Boxes().Count(), 0);
}

namespace {

// A row chosen while the list is still being walked offers no Edit (nor
// Delete): the dialog would open on a row not read whole. Once the walk
// has ended, a row chosen gets them.
TEST_F(ListViewPanel, EditIsGreyedWhileTheListIsWalked) {
    // busy = 1 with lastOperation = 0 stands for a walk still going on. A row chosen then leaves
    // Edit and Delete greyed. Once busy is 0, choosing again enables both.
    Make();
    buttons->RefreshBtn->Click();
    ASSERT_GT(lv->Items().Count(), 0);
    group->busy = 1; // a walk still under way
    group->lastOperation = 0;
    Select(0);
    EXPECT_FALSE(buttons->EditBtn->Enabled());
    EXPECT_FALSE(buttons->DeleteBtn->Enabled());
    group->busy = 0;
    Select(0);
    EXPECT_TRUE(buttons->EditBtn->Enabled());
    EXPECT_TRUE(buttons->DeleteBtn->Enabled());
}

} // namespace

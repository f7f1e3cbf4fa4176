/*
 * Shows one band's filter MAC table as a visible list of listed entries over a hidden list of all
 * table entries, and edits entries through a TFM_MACAddr dialog. TableRequest reads the whole
 * table into the hidden list and writes the entry selected there; ListRequest fills the visible
 * list, with kFreeMac as its stop value. Add uses the first free entry, while Set and Del find the
 * table row of the selected listed entry; selecting that hidden row loads the dialog's bound
 * controls. After a successful table write both lists are read again. The Busy field and the
 * button states are cleared by EndOperation or by the table read's completion.
 */
#include "forms/wireless/TFM_FilterMAC.h"

#include "binding/New_req2Edit.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/TFM_Filter.h"
#include "forms/wireless/TFM_MACAddr.h"
#include "mib/FilterVars.h"
#include "ui/Application.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <exception>

// Set by the constructor; the destructor clears it only if it still points here.
TFM_FilterMAC* FM_FilterMAC = nullptr;

namespace {

const char kListing[] = "Listing data ... ";
// Marks an unused entry: Add looks for the first row holding it, and Del writes it into the chosen
// entry.
const char kFreeMac[] = "000000000000";
// Wide enough for the status panel to show a whole failure line ("Get: ...
// Receive at ..."), not just its start.
constexpr int kListWidth = 400;
// Left edge of the button column: 12 + 400 + 12 = 424, so the client width is 424 + 75 + 12 = 511.
constexpr int kButtonLeft = 12 + kListWidth + 12;

TButton* Button(TWinControl* parent, const char* name, const char* caption, int left, int top) {
    auto* b = new TButton(parent);
    b->SetName(name);
    b->SetCaption(caption);
    b->SetBounds(left, top, 75, 25);
    return b;
}

// HideSelection false keeps the chosen row highlighted when the list loses focus.
TListView* List(TWinControl* parent, const char* name) {
    auto* lv = new TListView(parent);
    lv->SetName(name);
    lv->SetViewStyle(vsReport);
    lv->SetRowSelect(true);
    lv->SetReadOnly(true);
    lv->SetHideSelection(false);
    lv->SetBounds(12, 28, kListWidth, 250);
    return lv;
}

// The first sub-item is the MAC column. A null item, or one without sub-items, gives an empty
// string, which never equals kFreeMac.
std::string MacOf(const TListItem* item) {
    return item && item->SubItems().Count() > 0 ? item->SubItems()[0] : std::string();
}

} // namespace

TFM_FilterMAC::TFM_FilterMAC(TComponent* owner) : TForm(owner) {
    FM_FilterMAC = this;
    SetFrame({.name = "FM_FilterMAC", .caption = "MAC Address Table", .clientWidth = kButtonLeft + 75 + 12,
              .clientHeight = 312});

    Label15 = new TLabel(this);
    Label15->SetName("Label15");
    Label15->SetParent(this);
    Label15->SetCaption("Access Control List");
    Label15->SetBounds(12, 8, 200, 16);
    LV_StaticPoolSet = List(this, "LV_StaticPoolSet");
    // Under the list of used entries: it only carries the selection to edit.
    LV_StaticPoolSet->SetVisible(false);
    User_ListView = List(this, "User_ListView");
    Bt_Add = Button(this, "Bt_Add", "Add", kButtonLeft, 28);
    Bt_Set = Button(this, "Bt_Set", "Set", kButtonLeft, 60);
    Bt_Del = Button(this, "Bt_Del", "Del", kButtonLeft, 92);
    Bt_Rfrsh = Button(this, "Bt_Rfrsh", "Refresh", kButtonLeft, 124);
    Bt_Set->SetEnabled(false);
    Bt_Del->SetEnabled(false);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    // One panel, 50 wide; SetStatus and both requests write only into panel 0.
    StatusBar->Panels().Add()->SetWidth(50);
    StatusBar->SetAlign(alBottom);

    Bt_Add->OnClick = [this](TObject* s) { Bt_AddClick(s); };
    Bt_Set->OnClick = [this](TObject* s) { Bt_SetClick(s); };
    Bt_Del->OnClick = [this](TObject* s) { Bt_DelClick(s); };
    Bt_Rfrsh->OnClick = [this](TObject* s) { Bt_RfrshClick(s); };
    // A double-click does the same as Set.
    User_ListView->OnDblClick = [this](TObject* s) { Bt_SetClick(s); };
    User_ListView->OnSelectItem = [this](TObject* s, TListItem* item, bool selected) {
        User_ListViewSelectItem(s, item, selected);
    };
    LV_StaticPoolSet->OnClick = [this](TObject* s) { LV_StaticPoolSetClick(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](TObject* s, TCloseAction&) { FormClose(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_FilterMAC::~TFM_FilterMAC() {
    // The requests go first: their completions touch the dialog and the lists.
    ListRequest.reset();
    TableRequest.reset();
    // The dialog was created with a null owner, so this form deletes it itself.
    delete FM_MACAddr;
    FM_MACAddr = nullptr;
    if (FM_FilterMAC == this) FM_FilterMAC = nullptr;
}

// Does nothing when the status bar has no panel.
void TFM_FilterMAC::SetStatus(const std::string& text) {
    if (StatusBar->Panels().Count() > 0) StatusBar->Panels()[0]->SetText(text);
}

// Any other combination of flags, including no FM_Filter, gives band 1. All buttons stay disabled
// until the table read completes in OnTableReadDone. On an exception, only Refresh is enabled and
// Busy is cleared.
void TFM_FilterMAC::FormCreate(TObject*) {
    Band = FM_Filter && FM_Filter->ListFlagG && !FM_Filter->ListFlagA ? 2 : 1;
    const QvSNMPVar* table = Band == 2 ? mib::filterMacTableG : mib::filterMacTableA;
    try {
        TableRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        TableRequest->request.vars = QvSNMPVarList(table, MVT_FMV, 1);
        TableRequest->caption = "Access Control List";
        TableRequest->OnReadDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
            OnTableReadDone(s, e);
        };
        TableRequest->OnWriteDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
            OnTableWriteDone(s, e);
        };
        TableRequest->BindListView(LV_StaticPoolSet, true);
        TableRequest->SetStatusBar(StatusBar->Panels()[0]);
        for (TButton* b : {Bt_Set, Bt_Del, Bt_Rfrsh, Bt_Add})
            b->SetEnabled(false);
        SetStatus(kListing);
        TableRequest->Read();

        FM_MACAddr = new TFM_MACAddr(nullptr, this);
        // The dialog's index label and MAC edit are bound to the table request, so selecting a
        // hidden row fills them, and a table write sends them.
        TableRequest->AssociateControl(mib::filtermac::Index, FM_MACAddr->LA_Index);
        TableRequest->AssociateEdits(mib::filtermac::MAC, "%h", FM_MACAddr->Ed_MACAddr);
        TableRequest->SetConstraintOwner(FM_MACAddr);

        ListRequest = std::make_unique<New_req2Edit>(this);
        ListRequest->request.vars = QvSNMPVarList(table, MVT_UMV, 1);
        ListRequest->BindListView(User_ListView, false);
        ListRequest->SetStatusBar(StatusBar->Panels()[0]);
        ListRequest->stopValue = kFreeMac;
        ListRequest->Read();
    } catch (const std::exception& e) {
        SetStatus(e.what());
        Busy = 0;
        Bt_Rfrsh->SetEnabled(true);
    }
}

// Returns the caption and MAC of each hidden row, in list order.
std::vector<TFM_MACAddr::Table::Entry> TFM_FilterMAC::Entries() const {
    std::vector<Entry> entries;
    for (int k = 0; k < LV_StaticPoolSet->Items().Count(); ++k) {
        const TListItem* item = LV_StaticPoolSet->Items()[k];
        entries.push_back({item->Caption(), MacOf(item)});
    }
    return entries;
}

// Returns the first hidden row with this MAC, or -1 when there is none.
int TFM_FilterMAC::RowOfMac(const std::string& mac) const {
    for (int k = 0; k < LV_StaticPoolSet->Items().Count(); ++k)
        if (MacOf(LV_StaticPoolSet->Items()[k]) == mac) return k;
    return -1;
}

int TFM_FilterMAC::RowOfEntry(const TListItem* listed) const {
    // By the entry each row was read at: two entries may hold the same MAC.
    if (!TableRequest) return -1;
    // Returns -1 when there is no table request.
    return TableRequest->ItemOfSameEntry(ListRequest.get(), listed, LV_StaticPoolSet);
}

// For example, with every entry in use, no row holds kFreeMac and Add stays disabled. Set and Del
// need a selection in the visible list.
void TFM_FilterMAC::ShowIdleButtons() {
    Bt_Rfrsh->SetEnabled(true);
    Bt_Add->SetEnabled(RowOfMac(kFreeMac) >= 0);
    const bool row = User_ListView->Selected() != nullptr;
    Bt_Set->SetEnabled(row);
    Bt_Del->SetEnabled(row);
}

// A null error or one with Code 0 counts as a good read.
void TFM_FilterMAC::OnTableReadDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    SetStatus(error ? error->Message : std::string());
    Busy = 0;
    Bt_Rfrsh->SetEnabled(true);
    if (!error || error->Code == 0) {
        ShowIdleButtons();
        return;
    }
    // Without the table there is no free entry to add to, nor one to set.
    for (TButton* b : {Bt_Add, Bt_Set, Bt_Del}) b->SetEnabled(false);
}

// After a good write, both lists are cleared and read again, with Busy set until the table read
// completes. If that read does not start, EndOperation runs at once. rowNumber 1 restarts the
// listing from its first row, and a listing already running is not started twice.
void TFM_FilterMAC::OnTableWriteDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    SetStatus(error ? error->Message : std::string());
    if (error && error->Code != 0) {
        // Nothing follows a refused write: the form must stay closable.
        EndOperation();
        return;
    }
    for (TButton* b : {Bt_Rfrsh, Bt_Add, Bt_Set, Bt_Del})
        b->SetEnabled(false);
    LV_StaticPoolSet->Items().Clear();
    SetStatus(kListing);
    Busy = 1;
    if (!TableRequest->Read()) EndOperation();
    User_ListView->Items().Clear();
    ListRequest->rowNumber = 1;
    if (!ListRequest->busy) ListRequest->Read();
}

// Defers to the table read in progress, which clears Busy when it completes.
void TFM_FilterMAC::EndOperation() {
    if (TableRequest && TableRequest->busy) return; // its read completion clears it
    Busy = 0;
    ShowIdleButtons();
}

void TFM_FilterMAC::User_ListViewSelectItem(TObject*, TListItem*, bool) {
    // Set and Del find their entry in the table: not without it.
    const bool row = User_ListView->Selected() != nullptr && TableRequest &&
                     TableRequest->ReadSucceeded();
    // Set and Del are also disabled while Busy is set.
    Bt_Set->SetEnabled(row && !Busy);
    Bt_Del->SetEnabled(row && !Busy);
}

void TFM_FilterMAC::LV_StaticPoolSetClick(TObject*) {}

// While a table read is still out, it only disables Set and Del and starts nothing new. Otherwise
// it rereads both lists, with Busy set.
void TFM_FilterMAC::Bt_RfrshClick(TObject*) {
    if (!TableRequest || !ListRequest) return;
    if (TableRequest->busy) {
        Bt_Set->SetEnabled(false);
        Bt_Del->SetEnabled(false);
        return;
    }
    Busy = 1;
    for (TButton* b : {Bt_Set, Bt_Del, Bt_Rfrsh, Bt_Add})
        b->SetEnabled(false);
    SetStatus(kListing);
    if (!TableRequest->Read()) EndOperation();
    ListRequest->rowNumber = 1;
    if (!ListRequest->busy) ListRequest->Read();
}

// Busy is set before the modal dialog opens. Add is refused when the table has no free entry.
void TFM_FilterMAC::Bt_AddClick(TObject*) {
    if (!TableRequest || !FM_MACAddr || TableRequest->busy || Busy || writes_.Running()) return;
    const int row = RowOfMac(kFreeMac);
    if (row < 0) return;
    SelectEntry(row);
    Busy = 1;
    FM_MACAddr->SetCaption("Adding MAC Address");
    FM_MACAddr->Ed_MACAddr->SetMaxLength(12);
    FM_MACAddr->Written = false;
    FM_MACAddr->ShowModal();
    // Closed without a write that went through: no read follows to clear it.
    if (!FM_MACAddr || !FM_MACAddr->Written) EndOperation();
}

// Unlike Add, Set leaves Busy alone, so nothing needs to be cleared after the dialog closes.
void TFM_FilterMAC::Bt_SetClick(TObject*) {
    if (!TableRequest || !FM_MACAddr || TableRequest->busy || Busy || writes_.Running()) return;
    TListItem* chosen = User_ListView->Selected();
    if (!chosen) return;
    const int row = RowOfEntry(chosen);
    if (row < 0) return;
    SelectEntry(row);
    FM_MACAddr->SetCaption("Set MAC Address");
    FM_MACAddr->Ed_MACAddr->SetMaxLength(12);
    FM_MACAddr->Written = false;
    FM_MACAddr->ShowModal();
}

// The MAC edit is bound to the table's MAC row, so setting it to kFreeMac and writing the selected
// entry empties that entry. Busy is set, and Add, Set and Del are disabled, until the write's
// outcome.
void TFM_FilterMAC::Bt_DelClick(TObject*) {
    if (!TableRequest || !FM_MACAddr || TableRequest->busy || writes_.Running()) return;
    TListItem* chosen = User_ListView->Selected();
    if (!chosen) return;
    const int row = RowOfEntry(chosen);
    if (row < 0) return;
    SelectEntry(row);
    Busy = 1;
    for (TButton* b : {Bt_Add, Bt_Set, Bt_Del})
        b->SetEnabled(false);
    FM_MACAddr->Ed_MACAddr->SetText(kFreeMac);
    WriteEntry([this, row](bool ok, const QvSNMPError&) {
        // Refused: the entry keeps its MAC, and so does the dialog.
        if (!ok && row < LV_StaticPoolSet->Items().Count()) SelectEntry(row);
    });
}

// The row must be a valid index; every caller checks it first.
void TFM_FilterMAC::SelectEntry(int row) {
    TListItem* item = LV_StaticPoolSet->Items()[row];
    // Selecting the row again copies it into the dialog again: a cancelled
    // edit or a refused delete leaves other text there.
    if (LV_StaticPoolSet->Selected() == item) LV_StaticPoolSet->SetSelected(nullptr);
    LV_StaticPoolSet->SetSelected(item);
}

// Queues one table write. EndOperation runs when the write fails or does not start; on success
// Busy stays set here. Returns whether the write started.
bool TFM_FilterMAC::WriteEntry(QvWriteSequence::Done done) {
    if (!TableRequest || writes_.Running()) return false;
    writes_.Add(TableRequest.get(), false);
    const bool started = writes_.Start([this, done](bool ok, const QvSNMPError& failure) {
        if (!ok) EndOperation();
        if (done) done(ok, failure);
    });
    if (!started) EndOperation();
    return started;
}

// True while either request is busy or still has replies outstanding, or while a write sequence
// runs.
bool TFM_FilterMAC::AnyOutstanding() const {
    for (const QvSNMPRequest2Controls* r :
         {static_cast<const QvSNMPRequest2Controls*>(TableRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(ListRequest.get())})
        if (r && (r->busy || r->request.Outstanding > 0)) return true;
    return writes_.Running();
}

void TFM_FilterMAC::FormCloseQuery(TObject*, bool& canClose) {
    // Only a write keeps the form open: a listing still out is of no use to
    // a form that goes, and refusing it would drop the user's Close.
    canClose = !writes_.Running();
    for (const QvSNMPRequest2Controls* r :
         {static_cast<const QvSNMPRequest2Controls*>(TableRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(ListRequest.get())})
        if (r && r->busy && r->lastOperation == 1) canClose = false;
}

void TFM_FilterMAC::FormClose(TObject*) {
    // Reads still out are given up: their late replies are dropped.
    for (QvSNMPRequest2Controls* r :
         {static_cast<QvSNMPRequest2Controls*>(TableRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(ListRequest.get())})
        if (r) {
            // Every request is marked not alive; only busy ones are also given up.
            r->request.Alive = false;
            if (r->busy) r->GiveUp();
        }
}

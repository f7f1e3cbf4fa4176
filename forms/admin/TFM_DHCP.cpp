#include "forms/admin/TFM_DHCP.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/DottedAddress.h"
#include "base/SysUtils.h"
#include "binding/New_req2Edit.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "forms/admin/IpEditToNumber.h"
#include "forms/admin/StaticRowWriter.h"
#include "forms/admin/TFM_StaticIP.h"
#include "mib/DHCPVars.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"
#include "ui/Widgets.h"

#include <exception>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

// Points at the most recently constructed form; the destructor clears it only when it still points
// at the form being destroyed.
TFM_DHCP* FM_DHCP = nullptr;

namespace {

// Put in the first two pages' panels while the static pool table is walked; StaticPoolDone
// replaces it with the outcome once that walk ends.
const char kListing[] = "Listing data ... ";
// Shows the listing wait once the completion that asked for it has returned,
// so the table's re-read is on its way first.
constexpr unsigned WM_LISTING_WAIT = WM_APP + 0x120;
// The value a free static-pool row holds in its IP column: Add looks for it, the visible list's
// walk is given it as stopValue, and Apply writes it into empty mask, gateway, WINS and DNS edits.
constexpr const char* kFreeIP = mib::staticpool::FreeIP;
// The stopValue given to the walks of the two current-mapping tables on the third page.
constexpr const char* kFreeMac = mib::staticpool::FreeMac;
// A step of a walk gets one reply's time and a little more, so that the
// request's own time-out, not the wait, ends a step the device never answers.
constexpr std::uint32_t kStepSlackMs = 500;
// The static pool has a fixed number of rows; a walk longer than this, when
// that number is not known, is no walk of it.
constexpr int kStaticRowsCap = 256;
// Warning-box texts for when a check against the dynamic pool or the static list cannot be made
// because that group was not read.
const char kPoolUnread[] = "Reject: The DHCP Server IP pool could not be read.";
const char kStaticListUnread[] = "Reject: The static DHCP Server IP pool could not be read.";

// Makes a 21-pixel-high edit; the maxLength given here is what FormCreate records and puts back
// after the bindings have changed it.
TEdit* Edit(TWinControl* parent, const char* name, int left, int top, int width, int maxLength) {
    auto* e = NewControl<TEdit>(parent, parent, name, left, top, width, 21);
    e->SetMaxLength(maxLength);
    return e;
}

// Every button shares the 80 by 25 size; only the name, caption and position differ.
TButton* Button(TWinControl* parent, const char* name, const char* caption, int left, int top) {
    return NewControl<TButton>(parent, parent, name, left, top, 80, 25, caption);
}

// A read-only report list with whole-row selection, which keeps its selection drawn when it loses
// focus.
TListView* List(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    auto* lv = new TListView(parent);
    lv->SetName(name);
    lv->SetViewStyle(vsReport);
    lv->SetRowSelect(true);
    lv->SetReadOnly(true);
    lv->SetHideSelection(false);
    lv->SetBounds(left, top, width, height);
    return lv;
}

// A bar with one 400-wide panel docked at the bottom; SetPanel writes into that panel.
TStatusBar* Bar(TWinControl* parent, const char* name) {
    auto* s = new TStatusBar(parent);
    s->SetName(name);
    s->Panels().Add()->SetWidth(400);
    s->SetAlign(alBottom);
    return s;
}

// Every refusal and warning goes through this modal OK box with the warning icon.
void Box(TWinControl* owner, const std::string& text, const char* caption) {
    MessageBox(owner, text, caption, MB_OK | MB_ICONWARNING);
}

// Does nothing for a null bar or one with no panels, so on StatusBar3, which only has simple text,
// it writes nothing.
void SetPanel(TStatusBar* bar, const std::string& text) {
    if (bar && bar->Panels().Count() > 0) bar->Panels()[0]->SetText(text);
}

// The text a failed read leaves, or "" when the group was read.
std::string ReadFailureText(const QvSNMPRequest2Controls* group, bool read) {
    if (read) return std::string();
    // A failed group with no message still gives "Get fail.", so an empty result always means the
    // group was read.
    const std::string text = group ? group->LastReadFailure().Message : std::string();
    return text.empty() ? std::string("Get fail.") : text;
}

// A list that answered tells no earlier failure of its walk any more; its
// failures the group reports in the bar itself.
QvSNMPDoneEvent ListReadDone(TStatusBar* bar) {
    return [bar](QvSNMPRequest2Controls*, QvSNMPError* error) {
        if (!error || error->Code == 0) bar->SetSimpleText("");
    };
}

// "0.0.0.0" however it is spelt: the value that means "none" for WINS and DNS.
bool IsNoAddress(const std::string& text) {
    // Text that does not parse is not "none": Parse gives nothing and the function returns false.
    const auto a = DottedAddress::Parse(text);
    return a && a->Number() == 0;
}

} // namespace

TFM_DHCP::TFM_DHCP(TComponent* owner) : TForm(owner) {
    FM_DHCP = this;
    SetFrame({.name = "FM_DHCP", .caption = "Advanced \\ DHCP Server", .clientWidth = 700,
              .clientHeight = 420});

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    TabSheet1 = new TTabSheet(PageControl1);
    TabSheet1->SetCaption(" Dynamic Pool Settings ");
    TabSheet2 = new TTabSheet(PageControl1);
    TabSheet2->SetCaption("Static Pool Settings  ");
    TabSheet3 = new TTabSheet(PageControl1);
    TabSheet3->SetCaption(" Current IP Mapping List  ");

    // Page 1: the function and the dynamic pool.
    TTabSheet* p = TabSheet1;
    NewLabel(p, p, "Function Enable/Disable", 16, 16);
    CB_Fuction1 = new TComboBox(p);
    CB_Fuction1->SetName("CB_Fuction1");
    CB_Fuction1->SetStyle(csDropDownList);
    CB_Fuction1->SetBounds(250, 12, 150, 22);
    NewLabel(p, p, "IP Assigned From", 16, 48);
    Ed_IPAF = Edit(p, "Ed_IPAF", 250, 44, 150, 15);
    NewLabel(p, p, "The Range of Pool (1-255)", 16, 76);
    Ed_PoolRan = Edit(p, "Ed_PoolRan", 250, 72, 60, 3);
    NewLabel(p, p, "SubMask", 16, 104);
    Ed_SubMask = Edit(p, "Ed_SubMask", 250, 100, 150, 15);
    NewLabel(p, p, "Gateway", 16, 132);
    Ed_Gateway = Edit(p, "Ed_Gateway", 250, 128, 150, 15);
    NewLabel(p, p, "Wins", 16, 160);
    Ed_Wins = Edit(p, "Ed_Wins", 250, 156, 150, 15);
    NewLabel(p, p, "DNS", 16, 188);
    Ed_DNS = Edit(p, "Ed_DNS", 250, 184, 150, 15);
    NewLabel(p, p, "Domain Name", 16, 216);
    Ed_DomNa = Edit(p, "Ed_DomNa", 250, 212, 250, 63);
    NewLabel(p, p, "Lease Time (60 - 31536000 sec)", 16, 244);
    Ed_Lease = Edit(p, "Ed_Lease", 250, 240, 100, 8);
    NewLabel(p, p, "Status", 16, 272);
    CB_Status = new TComboBox(p);
    CB_Status->SetName("CB_Status");
    CB_Status->SetStyle(csDropDownList);
    CB_Status->SetBounds(250, 268, 100, 22);
    Bt_Apply = Button(p, "Bt_Apply", "Apply", 512, 310);
    Bt_Cancel = Button(p, "Bt_Cancel", "Cancel", 602, 310);
    StatusBar1 = Bar(p, "StatusBar1");
    // Hidden: it only holds the system address that SystemAddressRequest reads, for ApplyPool's
    // overlap check against the dynamic pool.
    Ed_ext = Edit(p, "Ed_ext", 0, 0, 10, 0);
    Ed_ext->SetVisible(false);
    // Hidden scratch edit: StaticPoolOutsideDynamicPool copies each listed IP into it so
    // IpEditToNumber can convert it.
    IPTemp = Edit(p, "IPTemp", 0, 0, 10, 0);
    IPTemp->SetVisible(false);
    // Hidden; its click only forwards to Bt_RfrshClick.
    Bt_Refresh = Button(p, "Bt_Refresh", "Refresh", 0, 0);
    Bt_Refresh->SetVisible(false);

    // Page 2: the static pool, its editing binder hidden behind the numbered list.
    p = TabSheet2;
    NewLabel(p, p, "Function Enable/Disable", 16, 16);
    CB_Fuction2 = new TComboBox(p);
    CB_Fuction2->SetName("CB_Fuction2");
    CB_Fuction2->SetStyle(csDropDownList);
    CB_Fuction2->SetBounds(250, 12, 150, 22);
    // Never shown: it holds the static pool table's rows, free ones included, and the row selected
    // in it is the one the entry dialog edits and writes.
    LV_StaticPoolSet = List(p, "LV_StaticPoolSet", 0, 0, 10, 10);
    LV_StaticPoolSet->SetVisible(false);
    // The list the user picks from; StaticRowOfEntry maps its rows back to LV_StaticPoolSet rows
    // before any edit or delete.
    User_ListView = List(p, "User_ListView", 12, 44, 670, 250);
    Bt_Rfrsh = Button(p, "Bt_Rfrsh", "Refresh", 12, 304);
    Bt_Add = Button(p, "Bt_Add", "Add", 100, 304);
    Bt_Set = Button(p, "Bt_Set", "Set", 188, 304);
    Bt_Del = Button(p, "Bt_Del", "Del", 276, 304);
    StaticApply = Button(p, "StaticApply", "Apply", 602, 304);
    // Set and Del need a selected row; User_ListViewSelectItem enables them.
    Bt_Set->SetEnabled(false);
    Bt_Del->SetEnabled(false);
    StatusBar2 = Bar(p, "StatusBar2");

    // Page 3: what the server has handed out.
    p = TabSheet3;
    NewLabel(p, p, "Current DHCP Dynamic Pools", 12, 8);
    LV_DynPool = List(p, "LV_DynPool", 12, 26, 580, 130);
    Bt_RefreshDynamicPool = Button(p, "Bt_RefreshDynamicPool", "Refresh", 602, 26);
    // Sits between the two lists, so it is placed by bounds rather than docked, and shows simple
    // text only.
    StatusBar3 = new TStatusBar(p);
    StatusBar3->SetName("StatusBar3");
    StatusBar3->SetBounds(12, 158, 580, 20);
    StatusBar3->SetSimplePanel(true);
    NewLabel(p, p, "Current DHCP Static Pools", 12, 186);
    LV_StaticPool = List(p, "LV_StaticPool", 12, 204, 580, 110);
    Bt_RefreshStaticPool = Button(p, "Bt_RefreshStaticPool", "Refresh", 602, 204);
    StatusBar4 = Bar(p, "StatusBar4");
    StatusBar4->SetSimplePanel(true);

    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };

    // Index 0 is Disable and 1 is Enable; the code tests ItemIndex() against these, and -1 means
    // the function was not read.
    for (TComboBox* c : {CB_Fuction1, CB_Fuction2}) {
        c->Items().Add("Disable");
        c->Items().Add("Enable");
    }

    // Set before the bindings take the combos over: they chain behind.
    CB_Fuction1->OnChange = [this](TObject* s) { CB_Fuction1Change(s); };
    CB_Fuction2->OnChange = [this](TObject* s) { CB_Fuction2Change(s); };
    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Cancel->OnClick = [this](TObject* s) { Bt_CancelClick(s); };
    Bt_Add->OnClick = [this](TObject* s) { Bt_AddClick(s); };
    Bt_Set->OnClick = [this](TObject* s) { Bt_SetClick(s); };
    Bt_Del->OnClick = [this](TObject* s) { Bt_DelClick(s); };
    StaticApply->OnClick = [this](TObject* s) { StaticApplyClick(s); };
    Bt_Rfrsh->OnClick = [this](TObject* s) { Bt_RfrshClick(s); };
    Bt_Refresh->OnClick = [this](TObject* s) { Bt_RefreshClick(s); };
    Bt_RefreshDynamicPool->OnClick = [this](TObject* s) { Bt_RefreshDynamicPoolClick(s); };
    Bt_RefreshStaticPool->OnClick = [this](TObject* s) { Bt_RefreshStaticPoolClick(s); };
    User_ListView->OnSelectItem = [this](TObject* s, TListItem* item, bool selected) {
        User_ListViewSelectItem(s, item, selected);
    };
    PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    // Handles only the posted listing-wait message and leaves handled untouched for every other
    // message.
    OnMessage = [this](TMessage& m, bool& handled) {
        if (m.Msg != WM_LISTING_WAIT) return;
        handled = true;
        ShowListingWait();
    };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_DHCP::~TFM_DHCP() {
    // The requests go first: their completions touch the dialog and the lists.
    CurrentStaticRequest.reset();
    CurrentDynamicRequest.reset();
    StaticListRequest.reset();
    StaticPoolRequest.reset();
    SystemAddressRequest.reset();
    FunctionRequest.reset();
    PoolRequest.reset();
    // FormCreate allocated the entry dialog with new, so the form deletes it and nulls the
    // pointer, which ShowStaticDialog tests after ShowModal.
    delete FM_StaticIP;
    FM_StaticIP = nullptr;
    // Cleared only if it still names this form, so destroying an older instance leaves a newer
    // one's pointer alone.
    if (FM_DHCP == this) FM_DHCP = nullptr;
}

void TFM_DHCP::FormCreate(TObject*) {
    // Binding an edit gives it its constraint's length, none for these
    // formats: the lengths the edits were made with come back once every
    // group is bound, the entry dialog's too.
    std::vector<std::pair<TEdit*, int>> lengths;
    const auto keepLength = [&lengths](std::initializer_list<TEdit*> edits) {
        for (TEdit* e : edits)
            lengths.emplace_back(e, e->MaxLength());
    };
    // Recorded before any AssociateEdits call; the loop at the end puts back, for example, 15 for
    // Ed_IPAF, 3 for Ed_PoolRan and 8 for Ed_Lease.
    keepLength({Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa, Ed_Lease});
    // All groups below are built in one try: an exception leaves the later groups null, which the
    // handlers check before use, and its text goes to the first three bars.
    try {
        PoolRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        // Variables 0 to 8 of the pool table map in order to the eight edits and the status combo;
        // %u shows the range and lease as numbers.
        PoolRequest->request.vars = QvSNMPVarList(mib::dhcpPoolTable, SVT_SV, 0);
        PoolRequest->mode = 0;
        PoolRequest->AssociateEdits(0, "%s", Ed_IPAF);
        PoolRequest->AssociateEdits(1, "%u", Ed_PoolRan);
        PoolRequest->AssociateEdits(2, "%s", Ed_SubMask);
        PoolRequest->AssociateEdits(3, "%s", Ed_Gateway);
        PoolRequest->AssociateEdits(4, "%s", Ed_Wins);
        PoolRequest->AssociateEdits(5, "%s", Ed_DNS);
        PoolRequest->AssociateEdits(6, "%s", Ed_DomNa);
        PoolRequest->AssociateEdits(7, "%u", Ed_Lease);
        PoolRequest->AssociateComboBox(8, CB_Status);
        PoolRequest->SetStatusBar(StatusBar1);
        PoolRequest->caption = "Dynamic Pool Settings";
        // A read counts only when Read returned true and ReadSucceeded, so a read that completed
        // but was refused leaves poolRead_ false.
        poolRead_ = PoolRequest->Read() && PoolRequest->ReadSucceeded();

        FunctionRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        FunctionRequest->request.vars = QvSNMPVarList(mib::dhcpFunctionTable, SVT_SV, 0);
        FunctionRequest->mode = 0;
        FunctionRequest->AssociateComboBox(0, CB_Fuction1);
        FunctionRequest->caption = "Function Enable/Disable";
        functionRead_ = FunctionRequest->Read() && FunctionRequest->ReadSucceeded();
        // The static page's combo copies the first page's, which the function group fills.
        CB_Fuction2->SetItemIndex(CB_Fuction1->ItemIndex());

        // The entry dialog is made before the static pool binding, which needs its edits, and
        // their lengths are recorded because that binding changes them too.
        FM_StaticIP = new TFM_StaticIP(nullptr, this);
        keepLength({FM_StaticIP->Ed_AsgIP, FM_StaticIP->Ed_AsgMac, FM_StaticIP->Ed_SubMask,
                    FM_StaticIP->Ed_Gatway, FM_StaticIP->Ed_DNS, FM_StaticIP->Ed_Wins,
                    FM_StaticIP->Ed_DomNa});

        StaticPoolRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        // The hidden list and the dialog's controls share this one group, so the row selected in
        // LV_StaticPoolSet decides which entry the dialog shows and writes.
        StaticPoolRequest->request.vars = QvSNMPVarList(mib::dhcpStaticPoolTable, MVT_UMV, 1);
        StaticPoolRequest->BindListView(LV_StaticPoolSet, true);
        StaticPoolRequest->AssociateControl(mib::staticpool::Index, FM_StaticIP->LA_Index);
        StaticPoolRequest->AssociateEdits(mib::staticpool::IP, "%s", FM_StaticIP->Ed_AsgIP);
        StaticPoolRequest->AssociateEdits(mib::staticpool::MAC, "%h", FM_StaticIP->Ed_AsgMac);
        StaticPoolRequest->AssociateEdits(mib::staticpool::Mask, "%s", FM_StaticIP->Ed_SubMask);
        StaticPoolRequest->AssociateEdits(mib::staticpool::Gateway, "%s", FM_StaticIP->Ed_Gatway);
        StaticPoolRequest->AssociateEdits(mib::staticpool::DNS, "%s", FM_StaticIP->Ed_DNS);
        StaticPoolRequest->AssociateEdits(mib::staticpool::Wins, "%s", FM_StaticIP->Ed_Wins);
        StaticPoolRequest->AssociateEdits(mib::staticpool::Domain, "%s", FM_StaticIP->Ed_DomNa);
        StaticPoolRequest->AssociateComboBox(mib::staticpool::Status, FM_StaticIP->CB_Stat);
        StaticPoolRequest->SetConstraintOwner(FM_StaticIP);
        StaticPoolRequest->SetStatusBar(StatusBar2);
        StaticPoolRequest->caption = "Static Pool Settings";
        // Reads and writes of this group both end in StaticPoolDone, told apart by the last
        // argument.
        StaticPoolRequest->OnReadDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
            StaticPoolDone(s, e, false);
        };
        StaticPoolRequest->OnWriteDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
            StaticPoolDone(s, e, true);
        };
        // The listing text stays in both panels until StaticPoolDone replaces it.
        SetPanel(StatusBar1, kListing);
        SetPanel(StatusBar2, kListing);
        StaticPoolRequest->Read();

        // A second group on the same table fills the visible list, with the free-row IP as its
        // stopValue.
        StaticListRequest = std::make_unique<New_req2Edit>(this);
        StaticListRequest->request.vars = QvSNMPVarList(mib::dhcpStaticPoolTable, MVT_UMV, 1);
        StaticListRequest->stopValue = kFreeIP;
        StaticListRequest->BindListView(User_ListView, false);
        StaticListRequest->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError* e) {
            // Success is no error or a zero code; on failure the static page's panel reports it at
            // once.
            staticListRead_ = !e || e->Code == 0;
            if (!staticListRead_) ShowStaticListFailure();
        };
        // Set before Read, so that what the completion decides is not overwritten afterwards.
        staticListRead_ = false;
        StaticListRequest->Read();

        // The two current-mapping tables are walked here and again only by their Refresh buttons,
        // each reporting in its own bar.
        CurrentDynamicRequest = std::make_unique<New_req2Edit>(this);
        CurrentDynamicRequest->request.vars =
            QvSNMPVarList(mib::dhcpCurrentDynamicTable, MVT_FMV, 1);
        CurrentDynamicRequest->stopValue = kFreeMac;
        CurrentDynamicRequest->BindListView(LV_DynPool, false);
        CurrentDynamicRequest->SetStatusBar(StatusBar3);
        CurrentDynamicRequest->OnReadDone = ListReadDone(StatusBar3);
        CurrentDynamicRequest->Read();

        CurrentStaticRequest = std::make_unique<New_req2Edit>(this);
        CurrentStaticRequest->request.vars =
            QvSNMPVarList(mib::dhcpCurrentStaticTable, MVT_FMV, 1);
        CurrentStaticRequest->stopValue = kFreeMac;
        CurrentStaticRequest->BindListView(LV_StaticPool, false);
        CurrentStaticRequest->SetStatusBar(StatusBar4);
        CurrentStaticRequest->OnReadDone = ListReadDone(StatusBar4);
        CurrentStaticRequest->Read();
    } catch (const std::exception& e) {
        SetPanel(StatusBar1, e.what());
        SetPanel(StatusBar2, e.what());
        StatusBar3->SetSimpleText(e.what());
    }
    // Built in its own try, so a failure above does not keep the system address from being read.
    try {
        SystemAddressRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        SystemAddressRequest->request.vars = QvSNMPVarList(mib::dhcpSystemAddressTable, SVT_SV, 0);
        SystemAddressRequest->mode = 0;
        SystemAddressRequest->AssociateEdits(0, "%s", Ed_ext);
        systemRead_ = SystemAddressRequest->Read() && SystemAddressRequest->ReadSucceeded();
    } catch (const std::exception& e) {
        SetPanel(StatusBar1, e.what());
    }
    // Puts back the recorded lengths now that every binding has been made.
    for (const auto& [edit, length] : lengths)
        edit->SetMaxLength(length);
    // Clears what failed to read, then sets the controls' states from the flags.
    ShowReadFailures();
    UpdateFieldState();
}

void TFM_DHCP::ShowReadFailures() {
    // Nothing the device did not say may look like its value.
    if (!poolRead_) {
        for (TEdit* e :
             {Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa, Ed_Lease})
            e->Clear();
        CB_Status->SetItemIndex(-1);
    }
    if (!functionRead_) {
        CB_Fuction1->SetItemIndex(-1);
        CB_Fuction2->SetItemIndex(-1);
    }
    if (!systemRead_) Ed_ext->Clear();
    // The first failure of function, pool and system address, in that order, goes to the first
    // page; the static page repeats it only when the function failed, since that page depends on
    // it too.
    const std::string failure = PageOneFailure();
    if (!failure.empty()) SetPanel(StatusBar1, failure);
    if (!functionRead_) SetPanel(StatusBar2, failure);
    // The first page's panel says what failed there: no box besides.
    for (QvSNMPRequest2Controls* g :
         {static_cast<QvSNMPRequest2Controls*>(FunctionRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(PoolRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(SystemAddressRequest.get())})
        if (g && g->ReadFailed()) g->ReadFailureShown();
}

// Precedence: the function group, then the static pool table, then the visible list, then the
// first page's failure; for example, with every static group read but the pool unread, the pool's
// text is returned.
std::string TFM_DHCP::StaticPageFailure() const {
    std::string text = ReadFailureText(FunctionRequest.get(), functionRead_);
    if (text.empty() && StaticPoolRequest && StaticPoolRequest->ReadFailed())
        text = ReadFailureText(StaticPoolRequest.get(), false);
    if (text.empty() && StaticListRequest && StaticListRequest->ReadFailed())
        text = ReadFailureText(StaticListRequest.get(), false);
    return text.empty() ? PageOneFailure() : text;
}

// Marks the list's failure as shown, so it gets no box of its own, and puts the static page's
// failure text in its panel.
void TFM_DHCP::ShowStaticListFailure() {
    if (StaticListRequest && StaticListRequest->ReadFailed()) StaticListRequest->ReadFailureShown();
    SetPanel(StatusBar2, StaticPageFailure());
}

// Gives the first failure of function, pool and system address, or "" when all three were read.
std::string TFM_DHCP::PageOneFailure() const {
    std::string text = ReadFailureText(FunctionRequest.get(), functionRead_);
    if (text.empty()) text = ReadFailureText(PoolRequest.get(), poolRead_);
    if (text.empty()) text = ReadFailureText(SystemAddressRequest.get(), systemRead_);
    return text;
}

// --- field state ---------------------------------------------------------------------

void TFM_DHCP::UpdateFieldState() {
    // A group the device did not answer is never written: its controls stay
    // disabled, and without the function nothing on the two pages is.
    for (TWinControl* c : std::initializer_list<TWinControl*>{CB_Fuction1, CB_Fuction2, StaticApply})
        c->SetEnabled(functionRead_);
    // Apply reads again what failed: the first page has no other way.
    Bt_Apply->SetEnabled(true);
    // The pool fields are editable only when both groups were read and the function is Enable; a
    // function read as Disable, index 0, greys all nine controls.
    const bool pool = functionRead_ && poolRead_ && CB_Fuction1->ItemIndex() == 1;
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             Ed_IPAF, Ed_PoolRan, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS, Ed_DomNa, Ed_Lease,
             CB_Status})
        c->SetEnabled(pool);
    // The static side depends only on the function; the static pool read also gates Add, Set and
    // Del below.
    const bool statics = functionRead_ && CB_Fuction2->ItemIndex() == 1;
    // Refresh is also how any group that could not be read is asked again.
    Bt_Rfrsh->SetEnabled(statics || !QvSNMPRequest2Controls::FailedReads(this).empty());
    LV_StaticPoolSet->SetEnabled(statics);
    User_ListView->SetEnabled(statics);
    User_ListView->SetColor(statics ? clWindow : clBtnFace);
    // Only disables here; enabling Add, Set and Del is left to the handlers that know about the
    // selected row and any running operation.
    if (!statics || !staticPoolRead_) {
        Bt_Add->SetEnabled(false);
        Bt_Set->SetEnabled(false);
        Bt_Del->SetEnabled(false);
    }
}

// The two function combos show one setting; changing either copies it to the other before the
// field states follow.
void TFM_DHCP::CB_Fuction1Change(TObject*) {
    CB_Fuction2->SetItemIndex(CB_Fuction1->ItemIndex());
    UpdateFieldState();
}

void TFM_DHCP::CB_Fuction2Change(TObject*) {
    CB_Fuction1->SetItemIndex(CB_Fuction2->ItemIndex());
    UpdateFieldState();
    // Add is also held back while the static pool group is busy.
    Bt_Add->SetEnabled(CanEditStaticPool() && CB_Fuction2->ItemIndex() == 1 &&
                       !(StaticPoolRequest && StaticPoolRequest->busy));
}

void TFM_DHCP::User_ListViewSelectItem(TObject*, TListItem*, bool) {
    // With both combos at Disable the list is greyed and Set and Del keep their current state.
    if (CB_Fuction1->ItemIndex() == 0 && CB_Fuction2->ItemIndex() == 0) {
        User_ListView->SetColor(clBtnFace);
        return;
    }
    // A row counts only when the static pool can be edited; StaticOperationRunning keeps Set and
    // Del off while an entry's write is out.
    const bool row = User_ListView->Selected() != nullptr && CanEditStaticPool();
    Bt_Set->SetEnabled(row && !StaticOperationRunning);
    Bt_Del->SetEnabled(row && !StaticOperationRunning);
}

void TFM_DHCP::PageControl1Change(TObject*) {
    if (PageControl1->ActivePage() != TabSheet2) return;
    // Only Disable greys the list; an unread combo, -1, leaves it at the window colour.
    User_ListView->SetColor(CB_Fuction1->ItemIndex() == 0 ? clBtnFace : clWindow);
    if (!(StaticListRequest && StaticListRequest->busy))
        Bt_Add->SetEnabled(CanEditStaticPool() && CB_Fuction2->ItemIndex() != 0);
}

// --- apply ----------------------------------------------------------------------------

std::uint32_t TFM_DHCP::IpEditToNumber(const TEdit* edit) {
    // A null edit converts as empty text; the same conversion serves the dotted addresses and the
    // pool range count.
    return DhcpIpTextToNumber(edit ? edit->Text() : std::string());
}

// Returns false at the first listed entry whose IP, the first sub-item, InAddressPool places
// inside the pool from start and range; an empty list gives true.
bool TFM_DHCP::StaticPoolOutsideDynamicPool() {
    const std::uint32_t start = IpEditToNumber(Ed_IPAF);
    const std::uint32_t range = IpEditToNumber(Ed_PoolRan);
    for (int k = 0; k < User_ListView->Items().Count(); ++k) {
        TListItem* item = User_ListView->Items()[k];
        IPTemp->SetText(item->SubItems().Count() > 0 ? item->SubItems()[0] : std::string());
        if (InAddressPool(start, range, IpEditToNumber(IPTemp))) return false;
    }
    return true;
}

bool TFM_DHCP::CanEditStaticPool() const {
    return functionRead_ && staticPoolRead_ && CB_Fuction2->ItemIndex() == 1;
}

// True only when the visible list's walk has finished well; a list not yet read is walked now and
// waited for, so Apply can check the static entries against the dynamic pool.
bool TFM_DHCP::StaticListKnown() {
    if (!StaticListRequest) return false;
    // Never read, or the read failed: ask once more before judging.
    if (!staticListRead_ && !StaticListRequest->busy) ReadStaticLists();
    if (WaitForStaticList() && staticListRead_) return true;
    // The caller refuses in its own words.
    if (StaticListRequest->ReadFailed()) StaticListRequest->ReadFailureShown();
    return false;
}

bool TFM_DHCP::WaitForStaticList() {
    New_req2Edit& list = *StaticListRequest;
    // A walk goes on as long as its rows keep coming, each within one
    // reply's time, and has no more steps than the table has rows and its end.
    const std::uint32_t step = QvReplyBoundMs(list.request) + kStepSlackMs;
    // With no row count known the loop allows kStaticRowsCap steps; a 32-row table read earlier
    // allows 33 steps, one per row plus its end.
    const int rows = staticRows_ > 0 ? staticRows_ : kStaticRowsCap;
    for (int k = 0; list.busy && k <= rows; ++k) {
        const int before = list.rowsRead;
        // Waits while the walk is busy and no new row has arrived, for at most step milliseconds.
        QvWaitWhile([&list, before] { return list.busy && list.rowsRead == before; }, step);
        // A step with no new row means the device has gone quiet: waiting stops rather than using
        // up the remaining steps.
        if (list.busy && list.rowsRead == before) break;
    }
    if (!list.busy) return true;
    // Given up: the walk counts as failed, and the next read starts afresh.
    list.GiveUp();
    staticListRead_ = false;
    ShowStaticListFailure();
    return false;
}

bool TFM_DHCP::SystemAddressKnown() {
    // A known address is not read again; with no group there is nothing to read and false is
    // returned.
    if (systemRead_ || !SystemAddressRequest) return systemRead_;
    try {
        systemRead_ = SystemAddressRequest->Read() && SystemAddressRequest->ReadSucceeded();
    } catch (const std::exception&) {
        // An exception counts as an unread address; the caller then refuses.
        systemRead_ = false;
    }
    // The caller refuses in its own words.
    if (SystemAddressRequest->ReadFailed()) SystemAddressRequest->ReadFailureShown();
    return systemRead_;
}

void TFM_DHCP::ShowWriteFailure(const QvSNMPError& failure, bool staticPage) {
    // The last read's "Ok" must not stand beside a refused write.
    const std::string text = failure.Message.empty() ? std::string("Set Error!") : failure.Message;
    SetPanel(StatusBar1, text);
    // The static page's panel gets the text too when the write came from that page.
    if (staticPage) SetPanel(StatusBar2, text);
}

void TFM_DHCP::StartWrites(bool staticPage) {
    // Starts the groups queued on writes_; the callback clears applying_ on either outcome, and
    // only a full success brings up the waiting dialog.
    writes_.Start([this, staticPage](bool ok, const QvSNMPError& failure) {
        SetApplying(false);
        if (!ok) {
            ShowWriteFailure(failure, staticPage);
            return;
        }
        TFM_Waiting::Run();
    });
}

void TFM_DHCP::SetApplying(bool on) {
    applying_ = on;
    // Rows walked while an Apply waits dispatch user input: the pages take
    // none until it has ended.
    PageControl1->SetEnabled(!on);
}

bool TFM_DHCP::MayEnable() {
    // The server goes on only with pools whose checks could be made.
    if (!poolRead_) {
        Box(this, kPoolUnread, "Warning");
        return false;
    }
    if (!StaticListKnown()) {
        Box(this, kStaticListUnread, "Warning");
        return false;
    }
    return true;
}

void TFM_DHCP::Bt_ApplyClick(TObject*) {
    // A second click while an Apply runs, or before both groups exist, does nothing.
    if (applying_ || writes_.Running() || !FunctionRequest || !PoolRequest) return;
    SetApplying(true);
    // The first page has no Refresh: what failed is read again first. A
    // function or pool read only now was never before the user: nothing is
    // written, the page shows what the device holds.
    if (!QvSNMPRequest2Controls::FailedReads(this).empty()) {
        // The flags before the reread tell a group that came in only now from one the user had
        // already seen.
        const bool functionBefore = functionRead_;
        const bool poolBefore = poolRead_;
        QvRereadFailedAndWait(this);
        FollowReads();
        if ((!functionBefore && functionRead_) || (!poolBefore && poolRead_)) {
            SetPanel(StatusBar1, QvReadOutcomeText(this, QvReadAgainText));
            SetApplying(false);
            return;
        }
    }
    // ApplyPool sets this when it refuses because of one edit.
    focusAfter_ = nullptr;
    if (functionRead_) ApplyPool();
    // When nothing was started, after a refusal or with the function unread, the page is released
    // here; otherwise the write callback releases it.
    if (!writes_.Running()) SetApplying(false);
    // A refusal's box came while the page was disabled: the edit at fault
    // takes the focus now, not whatever button was left enabled.
    if (focusAfter_ && !applying_) focusAfter_->SetFocus();
    focusAfter_ = nullptr;
}

void TFM_DHCP::ApplyPool() {
    const int function = CB_Fuction1->ItemIndex();
    // Disable writes only the function group: the pool fields are neither checked nor written.
    if (function == 0) {
        writes_.Add(FunctionRequest.get());
        StartWrites(false);
        return;
    }
    // An unread function combo, -1, writes nothing.
    if (function != 1) return;
    if (!poolRead_) {
        Box(this, kPoolUnread, "Warning");
        return;
    }

    // Shows the box, clears the edit when asked, and leaves the focus target for Bt_ApplyClick.
    auto refuse = [this](TEdit* e, const std::string& text, const char* caption, bool clear) {
        Box(this, text, caption);
        if (clear) e->Clear();
        focusAfter_ = e;
    };
    if (Ed_IPAF->Text().empty())
        return refuse(Ed_IPAF, "Please input valid IP address", "Warning", false);
    if (Ed_PoolRan->Text().empty())
        return refuse(Ed_PoolRan, "Please input a number between 1 and 255.", "Warning", false);
    // The system address is needed for the overlap check below, and may be read here for the first
    // time.
    if (!SystemAddressKnown()) {
        Box(this, "Reject: The system IP could not be read.", "Warning");
        return;
    }
    const std::uint32_t start = IpEditToNumber(Ed_IPAF);
    const std::uint32_t range = IpEditToNumber(Ed_PoolRan);
    if (InAddressPool(start, range, IpEditToNumber(Ed_ext))) {
        Box(this, "Reject: The DHCP dynamic IP pool will cover system IP.", "Warning");
        focusAfter_ = Ed_IPAF;
        return;
    }
    if (!StaticListKnown()) {
        Box(this, kStaticListUnread, "Warning");
        return;
    }
    if (!StaticPoolOutsideDynamicPool()) {
        Box(this, "Reject: The DHCP dynamic IP pool will cover Static IP.", "Warning");
        focusAfter_ = Ed_IPAF;
        return;
    }
    // The range is checked as a number only after the overlap checks; text that is not a number
    // gives -1, so "0" and "300" are refused and "255" passes.
    const long long rangeNumber = StrToIntDef(Ed_PoolRan->Text(), -1);
    if (rangeNumber < 1 || rangeNumber > 255) {
        Box(this, "Please input a number between 1 and 255.", "Error");
        focusAfter_ = Ed_PoolRan;
        return;
    }
    if (Ed_Lease->Text().empty()) {
        Box(this, "Please input a number between 60 and 31536000.", "Warning");
        focusAfter_ = Ed_Lease;
        return;
    }
    // For example 59 and 31536001 are refused and 86400 passes; text that is not a number gives
    // -1.
    const long long lease = StrToIntDef(Ed_Lease->Text(), -1);
    if (lease < 60 || lease > 31536000) {
        Box(this, "Please input a number between 60 and 31536000.", "Error");
        focusAfter_ = Ed_Lease;
        return;
    }
    // Empty optional addresses become the free-row IP before validation, so that value is written
    // rather than empty text.
    for (TEdit* e : {Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS})
        if (e->Text().empty()) e->SetText(kFreeIP);
    if (!TMainForm::IsValidIP(Ed_IPAF->Text()))
        return refuse(Ed_IPAF, "Please input valid IP address", "Waring", true);
    if (!TMainForm::IsValidIP(Ed_Gateway->Text()))
        return refuse(Ed_Gateway, "Please input valid Gateway.", "Waring", true);
    // WINS and DNS pass if IsValidIP accepts them or they parse to address 0.
    if (!TMainForm::IsValidIP(Ed_Wins->Text()) && !IsNoAddress(Ed_Wins->Text()))
        return refuse(Ed_Wins, "Please input valid Wins.", "Waring", true);
    if (!TMainForm::IsValidIP(Ed_DNS->Text()) && !IsNoAddress(Ed_DNS->Text()))
        return refuse(Ed_DNS, "Please input valid DNS.", "Waring", true);
    if (!TMainForm::IsValidMask(Ed_SubMask->Text()))
        return refuse(Ed_SubMask, "Please input valid SubMask.", "Waring", true);
    // The pool's start may not equal the main form's TargetIP, compared as dotted addresses rather
    // than as text.
    if (MainForm && SameDottedAddress(Ed_IPAF->Text(), MainForm->TargetIP))
        return refuse(Ed_IPAF, "Reject:DHCPS dynamic IP pool will cover system IP", "Waring", true);
    // A name set from code or pasted whole is held to the edit's length too.
    const size_t domainLimit = static_cast<size_t>(Ed_DomNa->MaxLength());
    if (domainLimit > 0 && Ed_DomNa->Text().size() > domainLimit)
        return refuse(Ed_DomNa,
                      "Please limit the Domain Name to " + std::to_string(domainLimit) +
                          " characters.",
                      "Warning", false);

    // Addresses are rewritten in DottedAddress's own text form before the write; text that does
    // not parse is left as it is.
    for (TEdit* e : {Ed_IPAF, Ed_SubMask, Ed_Gateway, Ed_Wins, Ed_DNS})
        if (const auto a = DottedAddress::Parse(e->Text())) e->SetText(a->Text());
    // Function first, then pool, as one sequence.
    writes_.Add(FunctionRequest.get());
    writes_.Add(PoolRequest.get());
    StartWrites(false);
}

void TFM_DHCP::StaticApplyClick(TObject*) {
    if (applying_ || writes_.Running() || !FunctionRequest || !functionRead_) return;
    SetApplying(true);
    // Anything but Enable is written directly; Enable first needs MayEnable's checks.
    if (CB_Fuction2->ItemIndex() != 1 || MayEnable()) {
        // FunctionRequest is bound to CB_Fuction1, so the static page's choice is copied there
        // before the write.
        CB_Fuction1->SetItemIndex(CB_Fuction2->ItemIndex());
        writes_.Add(FunctionRequest.get());
        StartWrites(true);
    }
    if (!writes_.Running()) SetApplying(false);
}

void TFM_DHCP::Bt_CancelClick(TObject*) { Close(); }

// --- static pool ----------------------------------------------------------------------

int TFM_DHCP::StaticRowOfIP(const std::string& ip) const {
    for (int k = 0; k < LV_StaticPoolSet->Items().Count(); ++k) {
        const TListItem* item = LV_StaticPoolSet->Items()[k];
        if (item->SubItems().Count() > 0 && item->SubItems()[0] == ip) return k;
    }
    return -1;
}

// Maps a visible-list row to the hidden-list row of the same entry through the static pool group;
// -1 when there is none.
int TFM_DHCP::StaticRowOfEntry(const TListItem* listed) const {
    if (!StaticPoolRequest) return -1;
    return StaticPoolRequest->ItemOfSameEntry(StaticListRequest.get(), listed, LV_StaticPoolSet);
}

void TFM_DHCP::Bt_AddClick(TObject*) {
    if (!StaticPoolRequest || StaticPoolRequest->busy || StaticOperationRunning) return;
    if (!CanEditStaticPool()) return;
    // Add edits the first free row of the hidden table; when none is left the pool is full.
    const int row = StaticRowOfIP(kFreeIP);
    if (row < 0) {
        Box(this, "The static pool is full!", "Warning");
        return;
    }
    LV_StaticPoolSet->SetSelected(LV_StaticPoolSet->Items()[row]);
    FM_StaticIP->SetCaption("Static IP Pool Adding");
    // The dialog's MAC edit is limited to 12 characters each time it opens for Add or Set.
    FM_StaticIP->Ed_AsgMac->SetMaxLength(12);
    FM_StaticIP->Ed_OldIP->SetEnabled(true);
    for (TEdit* e : {FM_StaticIP->Ed_AsgIP, FM_StaticIP->Ed_AsgMac}) {
        e->SetReadOnly(false);
        e->SetColor(clWindow);
    }
    ShowStaticDialog();
}

void TFM_DHCP::Bt_SetClick(TObject*) {
    if (!StaticPoolRequest || StaticPoolRequest->busy || StaticOperationRunning) return;
    if (!CanEditStaticPool()) return;
    TListItem* chosen = User_ListView->Selected();
    if (!chosen) return;
    const int row = StaticRowOfEntry(chosen);
    if (row < 0) return;
    LV_StaticPoolSet->SetSelected(LV_StaticPoolSet->Items()[row]);
    FM_StaticIP->SetCaption("Static IP Pool Setting");
    FM_StaticIP->Ed_AsgMac->SetMaxLength(12);
    FM_StaticIP->KeepOldValues();
    for (TEdit* e : {FM_StaticIP->Ed_AsgIP, FM_StaticIP->Ed_AsgMac}) {
        e->SetReadOnly(false);
        e->SetColor(clWindow);
    }
    ShowStaticDialog();
}

void TFM_DHCP::ShowStaticDialog() {
    // Called before ShowModal and its result dropped, so the test after the dialog sees only what
    // this showing saved.
    FM_StaticIP->TakeSaved();
    FM_StaticIP->ShowModal();
    // The entry dialog is gone from the screen before the wait shows.
    if (FM_StaticIP && FM_StaticIP->TakeSaved()) FM_StaticIP->ShowSavedWait();
}

// One Values record per hidden-list row, in table order, free rows included.
std::vector<StaticRowWriter::Values> TFM_DHCP::StaticRows() const {
    std::vector<StaticRowWriter::Values> rows;
    for (int k = 0; k < LV_StaticPoolSet->Items().Count(); ++k)
        rows.push_back(StaticRowWriter::ValuesOf(*LV_StaticPoolSet->Items()[k]));
    return rows;
}

std::optional<TFM_StaticIP::Host::Pool> TFM_DHCP::DynamicPool() const {
    // Callers get no pool when the pool group was not read, so no check is made against values the
    // device never gave.
    if (!poolRead_) return std::nullopt;
    // As the shared helper reads them, not this form's variant.
    return Pool{::IpEditToNumber(Ed_IPAF), ::IpEditToNumber(Ed_PoolRan)};
}

std::optional<std::string> TFM_DHCP::SystemAddress() {
    // May read the system address now; nothing is returned when it still cannot be read.
    if (!SystemAddressKnown()) return std::nullopt;
    return Ed_ext->Text();
}

// The groups the entry dialog writes, function first; empty while either is missing.
std::vector<QvSNMPRequest2Controls*> TFM_DHCP::EntryGroups() {
    if (!FunctionRequest || !StaticPoolRequest) return {};
    return {FunctionRequest.get(), StaticPoolRequest.get()};
}

// Blocks Add, Set and Del and the form's closing while the dialog's writes run.
void TFM_DHCP::EntryWritesStarted() { StaticOperationRunning = true; }

void TFM_DHCP::EntryWritesEnded(bool ok, const QvSNMPError& failure) {
    StaticOperationRunning = false;
    if (!ok) {
        ShowWriteFailure(failure, true);
        return;
    }
    // The entry's write goes on to read the table again; the numbered list
    // follows once that read is in. A read of our own here would walk the
    // table a second time beside it.
    RefreshListsPending = true;
}

// Fills the dialog's controls with the free-row values, so writing the static pool group empties
// the selected entry; the status combo is matched by its text and gets -1 if the text is absent.
void TFM_DHCP::PutFreeRowValues() {
    namespace sp = mib::staticpool;
    TFM_StaticIP* d = FM_StaticIP;
    const StaticRowWriter::Values free = StaticRowWriter::FreeValues();
    d->Ed_AsgIP->SetText(free[sp::IP]);
    d->Ed_AsgMac->SetText(free[sp::MAC]);
    d->Ed_SubMask->SetText(free[sp::Mask]);
    d->Ed_Gatway->SetText(free[sp::Gateway]);
    d->Ed_DNS->SetText(free[sp::DNS]);
    d->Ed_Wins->SetText(free[sp::Wins]);
    d->Ed_DomNa->SetText(free[sp::Domain]);
    d->CB_Stat->SetItemIndex(d->CB_Stat->Items().IndexOf(free[sp::Status]));
}

void TFM_DHCP::Bt_DelClick(TObject*) {
    if (!StaticPoolRequest || StaticPoolRequest->busy || StaticOperationRunning) return;
    if (writes_.Running() || !CanEditStaticPool()) return;
    TListItem* chosen = User_ListView->Selected();
    if (!chosen) return;
    const int row = StaticRowOfEntry(chosen);
    if (row < 0) return;
    LV_StaticPoolSet->SetSelected(LV_StaticPoolSet->Items()[row]);
    // Set before the write so the buttons and closing stay blocked; StaticPoolDone's write branch
    // clears it.
    StaticOperationRunning = true;
    Bt_Add->SetEnabled(false);
    Bt_Set->SetEnabled(false);
    Bt_Del->SetEnabled(false);
    PutFreeRowValues();
    // Set before the write, so the table's read after it walks the visible list again.
    RefreshListsPending = true;
    writes_.Add(StaticPoolRequest.get());
    writes_.Start([this](bool ok, const QvSNMPError&) {
        // On failure no list refresh is awaited.
        if (!ok) {
            RefreshListsPending = false;
            return;
        }
        PostMessage(this, WM_LISTING_WAIT, 0, 0);
    });
}

void TFM_DHCP::ShowListingWait() {
    // Reuses the waiting dialog with its own first caption and an empty second one.
    TFM_Waiting::Run([&](TFM_Waiting& w) {
        w.Countdown = 20;
        w.RebootDelayTicks = 22;
        w.RebootFlag = 0;
        w.Label2->SetCaption("Waiting for listing data...");
        w.Label3->SetCaption("");
    });
}

void TFM_DHCP::StaticPoolDone(QvSNMPRequest2Controls*, QvSNMPError* error, bool write) {
    const std::string text = error ? error->Message : std::string();
    // Success is no error or a zero code.
    const bool ok = !error || error->Code == 0;
    // A read that failed stays reported: a later success does not hide it.
    // A refused write is said in its own words.
    if (ok || !write) {
        ShowReadOutcome(text);
    } else {
        SetPanel(StatusBar1, text);
        SetPanel(StatusBar2, text);
    }
    if (!write) {
        staticPoolRead_ = ok;
        // Only a good read updates the row count WaitForStaticList uses; a 32-row table sets
        // staticRows_ to 32.
        if (ok) staticRows_ = LV_StaticPoolSet->Items().Count();
        UpdateFieldState();
        Bt_Add->SetEnabled(CanEditStaticPool() && !StaticOperationRunning);
    }
    if (write) {
        // A write clears the running flag, copies the function back into the static combo and
        // redoes the button states by replaying a selection event.
        StaticOperationRunning = false;
        CB_Fuction2->SetItemIndex(CB_Fuction1->ItemIndex());
        Bt_Add->SetEnabled(CanEditStaticPool());
        UpdateFieldState();
        User_ListViewSelectItem(User_ListView, nullptr, false);
        // A write whose table is not read again asks for no list refresh.
        if (!ok) RefreshListsPending = false;
        return;
    }
    // A read that follows an entry write or Del walks the visible list; a failed read drops the
    // request.
    if (RefreshListsPending) {
        RefreshListsPending = false;
        if (ok) ReadStaticLists();
    }
}

void TFM_DHCP::ReadStaticLists() {
    if (!StaticListRequest || StaticListRequest->busy) return;
    // Judged only once this walk has completed.
    staticListRead_ = false;
    // The visible rows are cleared so the walk does not add to stale ones, and the walk restarts
    // at row 1.
    User_ListView->Items().Clear();
    StaticListRequest->stopValue = kFreeIP;
    StaticListRequest->rowNumber = 1;
    StaticListRequest->Read();
}

void TFM_DHCP::RefreshStaticLists() {
    // Asks for the hidden table and then the list; when the group is already reading, that read's
    // completion walks the list.
    if (!StaticPoolRequest) return;
    RefreshListsPending = true;
    if (!StaticPoolRequest->busy) StaticPoolRequest->Read();
}

void TFM_DHCP::Bt_RfrshClick(TObject*) {
    if (!StaticPoolRequest || StaticPoolRequest->busy) return;
    SetPanel(StatusBar1, kListing);
    SetPanel(StatusBar2, kListing);
    // Both walks start together; ReadStaticLists does nothing while the list is already walking.
    StaticPoolRequest->Read();
    ReadStaticLists();
    // Every other group whose read failed is asked again too.
    if (QvRereadFailed(this) == 0) return;
    FollowReads();
}

void TFM_DHCP::FollowReads() {
    // Recomputes the three flags from the groups' present outcomes after the rereads.
    poolRead_ = PoolRequest && PoolRequest->ReadSucceeded();
    functionRead_ = FunctionRequest && FunctionRequest->ReadSucceeded();
    systemRead_ = SystemAddressRequest && SystemAddressRequest->ReadSucceeded();
    // A function that only came in now also fills the static combo if it was blank.
    if (functionRead_ && CB_Fuction2->ItemIndex() < 0)
        CB_Fuction2->SetItemIndex(CB_Fuction1->ItemIndex());
    ShowReadFailures();
    // A static pool walk still out tells the outcome itself when it ends.
    if (StaticPoolRequest && !StaticPoolRequest->busy)
        ShowReadOutcome(QvSNMPRequest2Controls::SuccessRecord().Message);
    UpdateFieldState();
}

void TFM_DHCP::ShowReadOutcome(const std::string& okText) {
    // Each page shows its first failure or okText; the first page shows a static failure when its
    // own groups are fine, so an unread list with a read pool puts the list's text in both panels.
    const std::string pageOne = PageOneFailure();
    const std::string statics = StaticPageFailure();
    SetPanel(StatusBar1, pageOne.empty() ? (statics.empty() ? okText : statics) : pageOne);
    SetPanel(StatusBar2, statics.empty() ? okText : statics);
}

void TFM_DHCP::Bt_RefreshClick(TObject* sender) { Bt_RfrshClick(sender); }

void TFM_DHCP::Bt_RefreshDynamicPoolClick(TObject*) {
    if (!CurrentDynamicRequest || CurrentDynamicRequest->busy) return;
    // The walk restarts at row 1, and only once its previous walk is over.
    CurrentDynamicRequest->rowNumber = 1;
    CurrentDynamicRequest->Read();
}

void TFM_DHCP::Bt_RefreshStaticPoolClick(TObject*) {
    if (!CurrentStaticRequest || CurrentStaticRequest->busy) return;
    CurrentStaticRequest->rowNumber = 1;
    CurrentStaticRequest->Read();
}

bool TFM_DHCP::AnyBusy() const {
    // Busy means a group's walk in progress, a request still outstanding, or a write sequence
    // running.
    for (const QvSNMPRequest2Controls* r :
         {static_cast<const QvSNMPRequest2Controls*>(PoolRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(FunctionRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(StaticPoolRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(StaticListRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(CurrentDynamicRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(CurrentStaticRequest.get()),
          static_cast<const QvSNMPRequest2Controls*>(SystemAddressRequest.get())})
        if (r && (r->busy || r->request.Outstanding > 0)) return true;
    return writes_.Running();
}

void TFM_DHCP::FormCloseQuery(TObject*, bool& canClose) {
    // Writes are waited for; reads still out are abandoned, so the form
    // closes at once (a given-up read reaches nobody).
    canClose = !applying_ && !StaticOperationRunning && !writes_.Running();
    if (!canClose) return;
    for (QvSNMPRequest2Controls* r :
         {static_cast<QvSNMPRequest2Controls*>(PoolRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(FunctionRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(StaticPoolRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(StaticListRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(CurrentDynamicRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(CurrentStaticRequest.get()),
          static_cast<QvSNMPRequest2Controls*>(SystemAddressRequest.get())})
        if (r && r->busy && r->lastOperation == 0) r->GiveUp();
    // After reads are given up, any write or outstanding request still keeps the form open.
    canClose = !AnyBusy();
}

void TFM_DHCP::TimerTimer(TObject*) {}

/*
 * Builds a dialog with two band pages, each holding an access-control combo, two WLAN-partition
 * combos and a list button, and binds the combos of the visible bands to rows of one filter-table
 * request. The constructor lays out the controls and wires the handlers; FormCreate binds the rows
 * and reads once, Refresh reads again, and Apply queues the request on a write sequence and runs
 * the waiting dialog when the write succeeds. The "between" combos are bound only when both pages
 * show, and each mirrors the other's selection. While the MAC table dialog is modal, a list flag
 * marks which button opened it, and TFM_FilterMAC reads that flag through FM_Filter.
 */
#include "forms/wireless/TFM_Filter.h"

#include "app/MainUnit.h"
#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/FormParts.h"
#include "forms/wireless/TFM_FilterMAC.h"
#include "mib/FilterVars.h"
#include "ui/Application.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <exception>

// Points at the live form: the constructor sets it, and the destructor clears it only if it still
// points here. TFM_FilterMAC::FormCreate reads the list flags through it.
TFM_Filter* FM_Filter = nullptr;

namespace {


namespace fv = mib::filter;

// When an access control combo shows this item index, its band's list button is disabled.
constexpr int kDisableItem = 2; // "Disable" in the access control list

// Creates a 120x22 combo; csDropDownList lets the user only pick an item, not type text.
TComboBox* Combo(TComponent* owner, TWinControl* parent, const std::string& name, int l, int t) {
    TComboBox* c = NewControl<TComboBox>(owner, parent, name, l, t, 120, 22);
    c->SetStyle(csDropDownList);
    return c;
}

// Controls of one band page, which BuildPage returns so that the constructor can copy them into
// the form's fields.
struct BandControls {
    TComboBox* access;
    TComboBox* station;
    TComboBox* ethernet;
    TComboBox* between;
    TLabel* betweenLabel1;
    TLabel* betweenLabel2;
    TButton* list;
};

// One band page; the names of band 2's controls end in "g".
BandControls BuildPage(TComponent* owner, TTabSheet* page, bool g) {
    // Gives each control its band's suffix: for example, "CB_AC" becomes "CB_ACa" on band 1 and
    // "CB_ACg" on band 2.
    auto name = [g](const char* base) { return std::string(base) + (g ? "g" : "a"); };
    BandControls b{};
    auto* access =
        NewControl<TGroupBox>(owner, page, "", 8, 8, 376, 88, "Wireless Access Setting:");
    NewControl<TLabel>(owner, access, "", 12, 28, 120, 16, "Access Control");
    b.access = Combo(owner, access, name("CB_AC"), 184, 24);
    b.list = NewControl<TButton>(owner, access, name("Bt_MacTab"), 184, 54, 160, 25,
                                 "Access Control List");
    auto* partition = NewControl<TGroupBox>(owner, page, "", 8, 104, 376, 132, "WLAN Partition:");
    NewControl<TLabel>(owner, partition, "", 12, 28, 160, 16, "Internal Station Connection ");
    b.station = Combo(owner, partition, name("CB_InSC"), 184, 24);
    NewControl<TLabel>(owner, partition, "", 12, 60, 160, 16, "Ethernet to WLAN Access");
    b.ethernet = Combo(owner, partition, name("CB_E2WA"), 184, 56);
    // Band 2's labels get no name, and the constructor keeps only band 1's labels in fields, so
    // only those can be hidden later.
    b.betweenLabel1 = NewControl<TLabel>(owner, partition, g ? "" : "La_InSCAGa", 12, 88, 165, 16,
                                         "Internal Station Connection Between ");
    b.betweenLabel2 = NewControl<TLabel>(owner, partition, g ? "" : "La_InSCBa", 12, 104, 165, 16,
                                         "802.11a and 802.11g");
    b.between = Combo(owner, partition, name("CB_InSCB"), 184, 92);
    return b;
}

} // namespace

void TFM_Filter::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_Filter>("TFM_Filter");
}

TFM_Filter::TFM_Filter(TComponent* owner) : TForm(owner) {
    FM_Filter = this;
    SetFrame({.name = "FM_Filter", .caption = "Advanced \\ Filter", .clientWidth = 408,
              .clientHeight = 340});

    // The page control is named "Bt_MacTableg" and is stored in the field of that name. Both tab
    // sheets are kept so that FormCreate can test their visibility.
    const formparts::BandPages bands =
        formparts::MakeBandPages(this, "Bt_MacTableg", "TS_80211a", "TS_80211g", 8, 8, 392, 270);
    Bt_MacTableg = bands.pages;
    TS_80211a = bands.band1;
    TS_80211g = bands.band2;

    const BandControls a = BuildPage(this, TS_80211a, false);
    CB_ACa = a.access;
    CB_InSCa = a.station;
    CB_E2WAa = a.ethernet;
    CB_InSCBa = a.between;
    La_InSCAGa = a.betweenLabel1;
    La_InSCBa = a.betweenLabel2;
    Bt_MacTaba = a.list;
    const BandControls g = BuildPage(this, TS_80211g, true);
    CB_ACg = g.access;
    CB_InSCg = g.station;
    CB_E2WAg = g.ethernet;
    CB_InSCBg = g.between;
    // Band 2's two "between" labels are not kept.
    Bt_MacTabg = g.list;

    Bt_Apply = NewControl<TButton>(this, this, "Bt_Apply", 144, 286, 80, 25, "Apply");
    Bt_Refresh = NewControl<TButton>(this, this, "Bt_Refresh", 232, 286, 80, 25, "Refresh");
    Bt_Close = NewControl<TButton>(this, this, "Bt_Close", 320, 286, 80, 25, "Close");
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetAlign(alBottom);

    // Set before the binding takes the combos over: it chains behind.
    CB_ACa->OnChange = [this](TObject* s) { CB_ACaChange(s); };
    CB_ACg->OnChange = [this](TObject* s) { CB_ACgChange(s); };
    CB_InSCBa->OnChange = [this](TObject* s) { CB_InSCBaChange(s); };
    CB_InSCBg->OnChange = [this](TObject* s) { CB_InSCBgChange(s); };
    Bt_MacTaba->OnClick = [this](TObject* s) { Bt_MacTabaClick(s); };
    Bt_MacTabg->OnClick = [this](TObject* s) { Bt_MacTabgClick(s); };
    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Refresh->OnClick = [this](TObject* s) { Bt_RefreshClick(s); };
    Bt_Close->OnClick = [this](TObject* s) { Bt_CloseClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_Filter::~TFM_Filter() {
    // The request goes while the controls it was bound to still exist; the base destructor frees
    // them afterwards.
    Request.reset();
    if (FM_Filter == this) FM_Filter = nullptr;
}

// Visible tabs decide which rows get bound; each bound row is also set to ReadWrite. Rows of a
// hidden band stay unbound, and so do their combos.
void TFM_Filter::FormCreate(TObject*) {
    try {
        Request = std::make_unique<QvSNMPRequest2Edits>(this);
        Request->request.vars = QvSNMPVarList(mib::filterTable, MVT_SV, 0);
        Request->mode = 0;
        Request->caption = "Wireless Access Setting and WLAN Partition";
        QvSNMPVarList& v = Request->request.vars;
        auto bind = [&](int row, TComboBox* c) {
            Request->AssociateComboBox(row, c);
            v.Item(row)->Access = QvAccess::ReadWrite;
        };
        const bool bandA = TS_80211a->TabVisible();
        const bool bandG = TS_80211g->TabVisible();
        if (bandA) {
            TS_80211a->SetCaption(g_BandCaption);
            bind(fv::AccessA, CB_ACa);
            bind(fv::StationA, CB_InSCa);
            bind(fv::EthernetA, CB_E2WAa);
        }
        if (bandG) {
            TS_80211g->SetCaption(g_BandCaption);
            bind(fv::AccessG, CB_ACg);
            bind(fv::StationG, CB_InSCg);
            bind(fv::EthernetG, CB_E2WAg);
        }
        // For example, with only band 1 visible, both is false: neither "between" row is bound,
        // and band 1's "between" labels and combo are hidden.
        const bool both = bandA && bandG;
        if (both) {
            bind(fv::BetweenA, CB_InSCBa);
            bind(fv::BetweenG, CB_InSCBg);
        }
        for (TControl* c : std::initializer_list<TControl*>{La_InSCAGa, La_InSCBa, CB_InSCBa})
            c->SetVisible(both);
        Request->SetStatusBar(StatusBar);
    } catch (const std::exception& e) {
        StatusBar->SetSimpleText(e.what());
        return;
    }
    // The list buttons follow the read values only after a good read; Apply is enabled only when
    // the read succeeded.
    if (ReadNow()) UpdateListButtons();
    Bt_Apply->SetEnabled(Request && Request->ReadSucceeded());
}

// Returns true only when Read returned true and the request reports success. The status shows
// nothing on success, otherwise the first failure the capture recorded, the text of an exception,
// or "Reading Error!" when neither gave any text.
bool TFM_Filter::ReadNow() {
    if (!Request) return false;
    std::string failure;
    bool ok = false;
    try {
        QvFailureCapture capture(Request->request);
        ok = Request->Read();
        failure = capture.First().Message;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The layer has emptied and greyed the controls of a failed read; an
    // earlier failure's text goes once the settings read again.
    ok = ok && Request->ReadSucceeded();
    StatusBar->SetSimpleText(ok ? "" : failure.empty() ? "Reading Error!" : failure);
    return ok;
}

// Compares the item index only, so an empty selection (-1) leaves the button enabled.
void TFM_Filter::UpdateListButtons() {
    Bt_MacTaba->SetEnabled(CB_ACa->ItemIndex() != kDisableItem);
    Bt_MacTabg->SetEnabled(CB_ACg->ItemIndex() != kDisableItem);
}

void TFM_Filter::CB_ACaChange(TObject*) { UpdateListButtons(); }
void TFM_Filter::CB_ACgChange(TObject*) { UpdateListButtons(); }

// Each "between" combo copies the other's item index, so both pages show the same choice.
void TFM_Filter::CB_InSCBaChange(TObject*) { CB_InSCBg->SetItemIndex(CB_InSCBa->ItemIndex()); }
void TFM_Filter::CB_InSCBgChange(TObject*) { CB_InSCBa->SetItemIndex(CB_InSCBg->ItemIndex()); }

// Ignored with no request or while a write runs. After a failed read it refuses with
// kNothingReadText; otherwise it queues the request and starts the writes, showing "Setting
// Error!" on failure and running the waiting dialog on success.
void TFM_Filter::Bt_ApplyClick(TObject*) {
    if (!Request || writes_.Running()) return;
    if (!Request->ReadSucceeded()) {
        StatusBar->SetSimpleText(QvWriteSequence::kNothingReadText);
        return;
    }
    writes_.Add(Request.get(), true);
    writes_.Start([this](bool ok, const QvSNMPError&) {
        if (!ok) {
            StatusBar->SetSimpleText("Setting Error!");
            return;
        }
        TFM_Waiting::Run();
    });
}

// Ignored while a write runs; the buttons are updated even when the read fails.
void TFM_Filter::Bt_RefreshClick(TObject*) {
    if (writes_.Running()) return;
    ReadNow();
    UpdateListButtons();
    Bt_Apply->SetEnabled(Request && Request->ReadSucceeded());
}

void TFM_Filter::Bt_CloseClick(TObject*) { Close(); }

// The flag is 1 only while the dialog is modal. TFM_FilterMAC::FormCreate picks band 2 when
// ListFlagG is set and ListFlagA is clear. The inner scope destroys the dialog before the flag
// returns to 0.
void TFM_Filter::OpenList(std::uint8_t& flag) {
    flag = 1;
    {
        std::unique_ptr<TFM_FilterMAC> list(NewForm<TFM_FilterMAC>(Application));
        list->SetCaption("IEEE 802.11g MAC Address Table");
        list->ShowModal();
    }
    flag = 0;
}

void TFM_Filter::Bt_MacTabaClick(TObject*) { OpenList(ListFlagA); }
void TFM_Filter::Bt_MacTabgClick(TObject*) { OpenList(ListFlagG); }

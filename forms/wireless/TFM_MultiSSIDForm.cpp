/*
 * Reads and writes the multi-SSID settings: a VLAN state, a master SSID that is shown but never
 * typed into, and kGuests guest SSIDs, each with its own state, security, key and VLAN ID.
 * FormCreate binds visible and hidden controls to SNMP variable groups and starts their reads. The
 * hidden combos carry the device's raw values, and the display rules map them onto the visible
 * controls. Those rules run only once both created_ and masterAnswered_ hold. Apply runs the
 * checks, lets SelectVariables mark which variables are written, and queues the groups in writes_;
 * WriteDone resets the access flags and shows the keys as the device now holds them.
 */
#include "forms/wireless/TFM_MultiSSIDForm.h"

#include "app/MainUnit.h"
#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/FormParts.h"
#include "mib/MultiSSIDVars.h"
#include "mib/WirelessVars.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <exception>

// Set by the constructor; the destructor clears it only while it still points at this form.
TFM_MultiSSIDForm* FM_MultiSSIDForm = nullptr;

namespace {

using formparts::Fill;
using formparts::ReadNow;

// Variable numbers of a guest group.
enum GuestVar { kState, kSsid, kAuth, kEncryption, kKeyIndex, kKey, kTag };
// Of the master group.
enum MasterVar { kMasterSsid, kMasterAuth, kMasterEncryption, kMasterKeyIndex, kMasterTag };

// A drop-down list, so the user can only pick an item and never type one; its height is always 22.
TComboBox* List(TForm* form, TWinControl* parent, const std::string& name, int l, int t, int w) {
    TComboBox* c = NewControl<TComboBox>(form, parent, name, l, t, w, 22);
    c->SetStyle(csDropDownList);
    return c;
}

// Exists only to hold a bound device value for the rules to read and set; it is never shown.
TComboBox* Hidden(TForm* form, TWinControl* parent, const std::string& name) {
    TComboBox* c = List(form, parent, name, 0, 0, 10);
    c->Hide();
    return c;
}

// The one-based number used in control names and messages: n = 0 gives "1".
std::string Digit(int n) { return std::to_string(n + 1); }

bool Ascii(const TComboBox* keyType) { return keyType->Text() == "ASCII"; }

// The exact key length for the chosen type and size index, which sets both the edit's limit and
// the length Apply demands.
int KeyLengthFor(const TComboBox* keyType, const TComboBox* keySize) {
    return formparts::KeyLength(Ascii(keyType), keySize->ItemIndex());
}

// The highest VLAN ID; 4095 is reserved.
constexpr const char* kTagFormat = "%u{n1x4094}";

// A row of captions and their controls, left to right: each control stands
// a gap after its caption's text, each caption a wider gap after the control
// before it. A control keeps its laid-out place when that is further right.
struct Pair {
    // FlowRow then positions only the control and keeps no caption gap for this pair.
    TLabel* label; // null: a control with its own caption (a check box)
    TControl* control;
};
// Controls only ever move right. Example: a caption at Left 10 with width 80 gives x = 98, so a
// control at 100 stays and x becomes 100 + 170 + 14 = 284. A caption at 300 then stays too. With a
// caption width of 95, x = 113 and the control moves to 113.
void FlowRow(std::initializer_list<Pair> row) {
    constexpr int kLabelGap = 8;
    constexpr int kPairGap = 14;
    int x = 0;
    for (const Pair& p : row) {
        if (p.label) {
            if (p.label->Left() < x) p.label->SetLeft(x);
            x = p.label->Left() + p.label->Width() + kLabelGap;
        }
        if (p.control->Left() < x) p.control->SetLeft(x);
        x = p.control->Left() + p.control->Width() + kPairGap;
    }
}

// The icon follows the caption text: exactly "Error" gives the error icon, any other caption the
// warning icon.
void Warn(TForm* form, const std::string& text, const char* caption = "Warning") {
    MessageBox(form, text, caption,
               MB_OK | (std::string(caption) == "Error" ? MB_ICONERROR : MB_ICONWARNING));
}

} // namespace

// Registers the form under its class name as a modal form of the main form.
void TFM_MultiSSIDForm::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_MultiSSIDForm>("TFM_MultiSSIDForm");
}

// Builds and wires the controls only. The SNMP groups are created later in FormCreate, and Unread
// treats a missing group as not failed.
TFM_MultiSSIDForm::TFM_MultiSSIDForm(TComponent* owner) : TForm(owner) {
    FM_MultiSSIDForm = this;
    SetFrame({.name = "FM_MultiSSIDForm", .caption = "Advanced\\Multi-SSID", .clientWidth = 600,
              .clientHeight = 540});

    PageControl1 = NewControl<TPageControl>(this, this, "PageControl1", 8, 8, 584, 460);
    TabSheet1 = new TTabSheet(PageControl1);
    TabSheet1->SetName("TabSheet1");
    TabSheet1->SetCaption(g_BandCaption);
    TWinControl* p = TabSheet1;

    CheckBox1 = NewControl<TCheckBox>(this, p, "CheckBox1", 12, 8, 200, 20, "Enable VLan State ");
    TGroupBox* master = NewControl<TGroupBox>(this, p, "GB_Master", 8, 32, 564, 72, "Master SSID");
    TLabel* masterSsidLabel = NewLabel(this, master, "Master SSID", 10, 22);
    MasterSSIDEdit = NewControl<TEdit>(this, master, "MasterSSIDEdit", 100, 18, 170, 21);
    MasterSSIDEdit->SetEnabled(false);
    TLabel* securityLabel = NewLabel(this, master, "Security ", 300, 22);
    SecurityBox = List(this, master, "SecurityBox", 390, 18, 160);
    SecurityBox->SetEnabled(false);
    TLabel* masterKeyLabel = NewLabel(this, master, "Master Key", 10, 48);
    DefaultKey = List(this, master, "DefaultKey", 100, 44, 90);
    DefaultKey->SetEnabled(false);
    TLabel* groupIdLabel = NewLabel(this, master, "VLan Group ID", 300, 48);
    GroupIDBox = NewControl<TEdit>(this, master, "GroupIDBox", 390, 44, 60, 21);
    GroupIDBox->SetEnabled(false);
    FlowRow({{masterSsidLabel, MasterSSIDEdit}, {securityLabel, SecurityBox}});
    FlowRow({{masterKeyLabel, DefaultKey}, {groupIdLabel, GroupIDBox}});

    // Guest boxes are stacked 108 pixels apart from 110 down: guest 0 at 110, guest 1 at 218.
    for (int n = 0; n < kGuests; ++n) {
        const std::string d = Digit(n);
        TGroupBox* g = NewControl<TGroupBox>(this, p, "GB_Guest" + d, 8, 110 + 108 * n, 564, 102,
                                             "Guest SSID" + d);
        GuestCheckBox[n] =
            NewControl<TCheckBox>(this, g, "Guest" + d + "CheckBox", 10, 18, 150, 20,
                                  n == 0 ? "Enable Guest SSID1" : "Enable Guest SSID" + d + " ");
        TLabel* ssidLabel = NewLabel(this, g, "SSID", 170, 21);
        GuestSSIDEdit[n] = NewControl<TEdit>(this, g, "GuestSSIDEdit" + d, 210, 18, 160, 21);
        TLabel* idLabel = NewLabel(this, g, "VLan Group ID", 390, 21);
        GuestGroupID[n] = NewControl<TEdit>(this, g, "GuestGroupID" + d, 480, 18, 60, 21);
        TLabel* securityLabel = NewLabel(this, g, "Security ", 10, 48);
        TempComboBox[n] = List(this, g, "TempComboBox" + d, 70, 44, 110);
        TLabel* typeLabel = NewLabel(this, g, "Key Type", 190, 48);
        GuestKeyType[n] = List(this, g, "GuestKeyType" + d, 250, 44, 70);
        TLabel* sizeLabel = NewLabel(this, g, "Key Size", 330, 48);
        GuestKeySize[n] = List(this, g, "GuestKeySize" + d, 390, 44, 90);
        TLabel* indexLabel = NewLabel(this, g, "Key Index", 10, 76);
        GuestKey[n] = List(this, g, "GuestKey" + d, 70, 72, 110);
        TLabel* valueLabel = NewLabel(this, g, "Key Value", 190, 76);
        GuestKeyvalueEdit[n] =
            NewControl<TEdit>(this, g, "GuestKeyvalueEdit" + d, 250, 72, 250, 21);
        GuestKeyvalueEdit[n]->SetPasswordChar('*');
        // Runs after all of the row's captions exist, so each caption's width is known when the
        // row is spaced.
        FlowRow({{nullptr, GuestCheckBox[n]}, {ssidLabel, GuestSSIDEdit[n]},
                 {idLabel, GuestGroupID[n]}});
        FlowRow({{securityLabel, TempComboBox[n]}, {typeLabel, GuestKeyType[n]},
                 {sizeLabel, GuestKeySize[n]}});
        FlowRow({{indexLabel, GuestKey[n]}, {valueLabel, GuestKeyvalueEdit[n]}});
        // Per guest, these hidden lists hold the raw state, authentication and encryption values.
        // GuestRule, FillSecurityLists and SelectVariables read them, and the visible controls
        // write them.
        GuestSSID[n] = Hidden(this, g, "GuestSSID" + d);
        GuestSecurity[n] = Hidden(this, g, "GuestSecurity" + d);
        EnableEncryption[n] = Hidden(this, g, "EnableEncryption" + d);
    }
    // Form-wide values: the VLAN state, plus the AP mode, master encryption and Super G values
    // that the rules and Apply use.
    VLan_State = Hidden(this, p, "VLan_State");
    AP_ModeComboBox = Hidden(this, p, "AP_ModeComboBox");
    Encryption_ComboBox = Hidden(this, p, "Encryption_ComboBox");
    Supermode_ComboBox = Hidden(this, p, "Supermode_ComboBox");

    Bt_Refresh = NewControl<TButton>(this, this, "Bt_Refresh", 336, 476, 80, 25, "Refresh");
    Bt_Apply = NewControl<TButton>(this, this, "Bt_Apply", 424, 476, 80, 25, "Apply");
    Bt_Close = NewControl<TButton>(this, this, "Bt_Close", 512, 476, 80, 25, "Close");
    // One simple panel along the bottom, where the groups and WriteDone report outcomes.
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetSimplePanel(true);
    StatusBar1->SetAlign(alBottom);

    Bt_Refresh->OnClick = [this](TObject* s) { Bt_RefreshClick(s); };
    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Close->OnClick = [this](TObject* s) { Bt_CloseClick(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    // Set before the bindings take the controls over: they chain behind.
    for (int n = 0; n < kGuests; ++n) {
        // n is captured by value, so each guest's handlers act on their own row.
        GuestCheckBox[n]->OnClick = [this, n](TObject*) { GuestCheckBoxClick(n); };
        TempComboBox[n]->OnChange = [this, n](TObject*) { GuestSecurityChange(n); };
        GuestKeyType[n]->OnChange = [this, n](TObject*) { GuestKeyTypeChange(n); };
        GuestKeySize[n]->OnChange = [this, n](TObject*) { GuestKeyTypeChange(n); };
        GuestKey[n]->OnChange = [this, n](TObject*) { GuestKeyChange(n); };
        GuestSSIDEdit[n]->OnExit = [this, n](TObject*) { GuestSSIDEditExit(n); };
        // Each ID edit checks its own guest.
        GuestGroupID[n]->OnExit = [this, n](TObject*) { GuestSSIDEditExit(n); };
    }
    // The groups are built in FormCreate and not here, so their reads start once the form is set
    // up.
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_MultiSSIDForm::~TFM_MultiSSIDForm() {
    // The groups go first: no completion may reach a half-destroyed form.
    ApSuperGGroup.reset();
    for (auto& g : GuestGroup) g.reset();
    MasterGroup.reset();
    VlanGroup.reset();
    if (FM_MultiSSIDForm == this) FM_MultiSSIDForm = nullptr;
}

// Creates the groups and starts the reads, then sets the limits and key lists. Only after that
// does it mark the form created, so an answer that arrives earlier leaves the rules to the end of
// this method.
void TFM_MultiSSIDForm::FormCreate(TObject*) {
    VlanGroup = std::make_unique<QvSNMPRequest2Edits>(this);
    // Variable 0 of the VLAN table is bound to the hidden VLan_State list.
    VlanGroup->request.vars = QvSNMPVarList(mib::mssidVlanStateTable, SVT_SV, 0);
    VlanGroup->mode = 0;
    VlanGroup->SetStatusBar(StatusBar1);
    VlanGroup->caption = "VLan State";
    VlanGroup->AssociateComboBox(0, VLan_State);

    MasterGroup = std::make_unique<QvSNMPRequest2Edits>(this);
    MasterGroup->request.vars = QvSNMPVarList(mib::mssidMasterTable, MVT_SV, 0);
    MasterGroup->caption = "Master SSID";
    MasterGroup->AssociateEdits(kMasterSsid, "%s", MasterSSIDEdit);
    MasterGroup->AssociateComboBox(kMasterAuth, SecurityBox);
    MasterGroup->AssociateComboBox(kMasterEncryption, Encryption_ComboBox);
    MasterGroup->AssociateComboBox(kMasterKeyIndex, DefaultKey);
    MasterGroup->AssociateEdits(kMasterTag, kTagFormat, GroupIDBox);
    // A read counts as good when it brings no error or an error with code 0.
    MasterGroup->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError* e) {
        MasterReadDone(!e || e->Code == 0);
    };

    for (int n = 0; n < kGuests; ++n) {
        auto& g = GuestGroup[n];
        // For a guest whose key SelectVariables marked for sending, the key variable's value is
        // replaced with the hexadecimal text when the group reports it has collected its values.
        auto collecting = std::make_unique<formparts::CollectingGroup>(this);
        // The edit keeps what was typed; the device gets the key in hexadecimal.
        collecting->OnCollected = [this, n] {
            if (sendKey_[n])
                *GuestGroup[n]->request.vars.Item(kKey)->Value = outgoingKey_[n];
        };
        g = std::move(collecting);
        // Each guest has its own table, taken from mssidGuestTables by index.
        g->request.vars = QvSNMPVarList(mib::mssidGuestTables[n], MVT_SV, 0);
        g->caption = "Guest SSID" + std::to_string(n + 1);
        g->mode = 0;
        g->AssociateComboBox(kState, GuestSSID[n]);
        g->AssociateEdits(kSsid, "%s", GuestSSIDEdit[n]);
        g->AssociateComboBox(kAuth, GuestSecurity[n]);
        g->AssociateComboBox(kEncryption, EnableEncryption[n]);
        g->AssociateComboBox(kKeyIndex, GuestKey[n]);
        g->AssociateEdits(kKey, "%s", GuestKeyvalueEdit[n]);
        g->AssociateEdits(kTag, kTagFormat, GuestGroupID[n]);
    }

    ApSuperGGroup = std::make_unique<QvSNMPRequest2Edits>(this);
    ApSuperGGroup->request.vars = QvSNMPVarList(mib::mssidApSuperGTable, MVT_SV, 0);
    ApSuperGGroup->caption = "AP Mode and Super G";
    // Firmware without it is simply not told to change it.
    ApSuperGGroup->probe = true;
    // Chooses which AP mode names the option list uses. Without a main form the old list is used.
    const bool newNames =
        MainForm && TMainForm::FieldAsInt(MainForm->ApmodeStringChangeSupport) == 1;
    ApSuperGGroup->request.vars.Item(0)->OptionList =
        newNames ? &mib::wlApModeNewNamesList : &mib::wlApModeList;
    ApSuperGGroup->AssociateComboBox(0, AP_ModeComboBox);
    ApSuperGGroup->AssociateComboBox(1, Supermode_ComboBox);
    // Its answer may come after the master's: its failure is told then.
    ApSuperGGroup->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError* e) {
        if (e && e->Code != 0 && masterAnswered_) ShowFirstReadFailure();
    };

    // Reads in order: VLAN, master (with its own completion bookkeeping), guests, then AP mode and
    // Super G.
    ReadNow(VlanGroup.get());
    StartMasterRead();
    ReadGuests();
    ReadNow(ApSuperGGroup.get());

    for (int n = 0; n < kGuests; ++n) {
        // An SSID takes at most 32 characters and a VLAN ID at most 4 digits.
        GuestSSIDEdit[n]->SetMaxLength(32);
        GuestGroupID[n]->SetMaxLength(4);
    }
    GroupIDBox->SetMaxLength(4);
    // Resets the key lists to HEX and 64 Bits before KeySizeFromKey derives the size from each key
    // that was read.
    FillKeyLists();
    created_ = true;
    EnableApply();
    // The rules look at the master entry: they wait for its answer.
    if (masterAnswered_) ApplyDisplayRules();
}

// True only while the master group exists and has a request in progress.
bool TFM_MultiSSIDForm::MasterReading() const { return MasterGroup && MasterGroup->busy; }

// Called from FormCreate and Refresh; a second call while the master is still busy must not clear
// masterAnswered_ for an answer that is already on its way.
void TFM_MultiSSIDForm::StartMasterRead() {
    if (MasterGroup->busy) return; // the answer on its way runs the rules
    // Cleared so the display rules wait for this new answer and not an older one.
    masterAnswered_ = false;
    // An asynchronous read that cannot start has no completion to wait for.
    if (!ReadNow(MasterGroup.get()) && !MasterGroup->busy) MasterReadDone(false);
}

// MasterRead only ever turns true: a later failed read keeps the master SSID writable once a read
// has succeeded.
void TFM_MultiSSIDForm::MasterReadDone(bool ok) {
    if (ok) MasterRead = true;
    masterAnswered_ = true;
    if (created_) ApplyDisplayRules();
}

// KeyRead keeps each key exactly as read, so IsKeyChanged can tell a key the user typed from one
// the device gave; a failed read keeps the earlier value.
void TFM_MultiSSIDForm::ReadGuests() {
    for (int n = 0; n < kGuests; ++n)
        if (ReadNow(GuestGroup[n].get())) KeyRead[n] = GuestKeyvalueEdit[n]->Text();
}

// --- display rules ----------------------------------------------------------

void TFM_MultiSSIDForm::ApplyDisplayRules() {
    // The security lists are filled from the hidden values first, so the rules then enable
    // controls that already show the device's choices.
    FillSecurityLists();
    VlanRule();
    for (int n = 0; n < kGuests; ++n) GuestRule(n);
    ShowFirstReadFailure();
    EnableApply();
}

// The AP mode and Super G group is left out: it is a probe, and reading it alone does not make
// Apply useful.
bool TFM_MultiSSIDForm::AnythingRead() const {
    for (const QvSNMPRequest2Edits* g : {VlanGroup.get(), MasterGroup.get(), GuestGroup[0].get(),
                                         GuestGroup[1].get(), GuestGroup[2].get()})
        if (g && g->ReadSucceeded()) return true;
    return false;
}

// Apply is allowed only with some group read and no write sequence running.
void TFM_MultiSSIDForm::EnableApply() {
    Bt_Apply->SetEnabled(AnythingRead() && !writes_.Running());
}

void TFM_MultiSSIDForm::ShowFirstReadFailure() {
    // The latest reads' outcome in the status bar: the first failure, or
    // nothing once every read answered. No box repeats it.
    QvReportReadOutcome(this, StatusBar1, "");
    // Each group whose latest read failed is passed to ReadFailureShown after the status bar has
    // been updated.
    for (QvSNMPRequest2Edits* g : {VlanGroup.get(), MasterGroup.get(), GuestGroup[0].get(),
                                   GuestGroup[1].get(), GuestGroup[2].get(), ApSuperGGroup.get()})
        if (Unread(g)) g->ReadFailureShown();
}

// A group that does not exist yet counts as read, so handlers that fire before FormCreate grey
// nothing.
bool TFM_MultiSSIDForm::Unread(const QvSNMPRequest2Edits* group) {
    return group && group->ReadFailed();
}

void TFM_MultiSSIDForm::VlanRule() {
    // Only a state the device gave as enabled ticks the box; a state it did
    // not give cannot be changed, and is not written.
    CheckBox1->SetChecked(VLan_State->ItemIndex() > 0);
    // An unread VLAN state cannot be ticked on or off.
    CheckBox1->SetEnabled(!Unread(VlanGroup.get()));
    // Called directly so the ID edits and VLan_State follow the box that was just set.
    CheckBox1Click(CheckBox1);
}

void TFM_MultiSSIDForm::CheckBox1Click(TObject*) {
    const bool on = CheckBox1->Checked();
    // An ID edit is open only with VLAN on and its own entry read. Example: VLAN on with guest 2
    // unread greys only guest 2's ID.
    GroupIDBox->SetEnabled(on && !Unread(MasterGroup.get()));
    for (int n = 0; n < kGuests; ++n)
        GuestGroupID[n]->SetEnabled(on && !Unread(GuestGroup[n].get()));
    // An unread state stays empty: no value of the form's poses as the device's.
    if (!Unread(VlanGroup.get())) VLan_State->SetItemIndex(on ? 1 : 0);
}

// Writes the tick into the hidden state, and GuestRule then derives the row's enabling from that
// state.
void TFM_MultiSSIDForm::GuestCheckBoxClick(int n) {
    GuestSSID[n]->SetItemIndex(GuestCheckBox[n]->Checked() ? 1 : 0);
    GuestRule(n);
}

void TFM_MultiSSIDForm::GuestRule(int n) {
    // A guest the device did not give (also after a Refresh that failed for
    // it) shows nothing and cannot be edited: what it showed before is no
    // longer known to be the device's.
    if (Unread(GuestGroup[n].get())) {
        GuestCheckBox[n]->SetChecked(false);
        // The lists of the form's own show no choice either: none is the
        // device's.
        for (TComboBox* c : {TempComboBox[n], GuestKeyType[n], GuestKeySize[n]})
            c->SetItemIndex(-1);
        for (TControl* c : std::initializer_list<TControl*>{
                 GuestCheckBox[n], GuestSSIDEdit[n], TempComboBox[n], GuestKey[n],
                 GuestKeyType[n], GuestKeySize[n], GuestKeyvalueEdit[n], GuestGroupID[n]})
            c->SetEnabled(false);
        return;
    }
    // Any state index above 0 counts as on.
    const bool on = GuestSSID[n]->ItemIndex() > 0;
    GuestCheckBox[n]->SetChecked(on);
    GuestCheckBox[n]->SetEnabled(!Unread(GuestGroup[n].get()));
    // A guest that is off greys its fields but keeps its box and ID edit, which follow the read
    // state and the VLAN rule.
    if (!on) {
        for (TControl* c : std::initializer_list<TControl*>{GuestSSIDEdit[n], TempComboBox[n],
                                                             GuestKey[n], GuestKeyType[n],
                                                             GuestKeySize[n], GuestKeyvalueEdit[n]})
            c->SetEnabled(false);
        return;
    }
    GuestSSIDEdit[n]->SetEnabled(true);
    const int sec = SecurityBox->ItemIndex();
    // Master security index 3 or 4, or index 2 with encryption index 1, greys the guest's own
    // security list. Example: security 2 with encryption 0 leaves it open.
    const bool masterWpa =
        sec == 3 || sec == 4 || (sec == 2 && Encryption_ComboBox->ItemIndex() == 1);
    TempComboBox[n]->SetEnabled(!masterWpa);
    // The key controls follow the guest's encryption value even when the security list is greyed.
    GuestKeyRule(n);
}

// Key index, type, size and value are open only while the hidden encryption value is above 0.
void TFM_MultiSSIDForm::GuestKeyRule(int n) {
    const bool on = EnableEncryption[n]->ItemIndex() > 0;
    for (TControl* c : std::initializer_list<TControl*>{GuestKey[n], GuestKeyType[n],
                                                         GuestKeySize[n], GuestKeyvalueEdit[n]})
        c->SetEnabled(on);
}

// "Open System" and "Shared Key" turn encryption to 1; "None" or an empty choice turns it to 0.
void TFM_MultiSSIDForm::EncryptionMirror(int n) {
    const std::string choice = TempComboBox[n]->Text();
    EnableEncryption[n]->SetItemIndex(choice == "Open System" || choice == "Shared Key" ? 1 : 0);
}

// "None" leaves the hidden authentication as it was. Any other choice is looked up by its text in
// the hidden list.
void TFM_MultiSSIDForm::GuestSecurityChange(int n) {
    const std::string choice = TempComboBox[n]->Text();
    if (choice != "None") GuestSecurity[n]->SetItemIndex(GuestSecurity[n]->Items().IndexOf(choice));
    EncryptionMirror(n);
    GuestKeyRule(n);
}

// Maps the hidden values onto the visible list. An unread guest gets no choice, and encryption
// other than 1 gives "None". Otherwise authentication index 0 gives "Open System" (1), index 1
// gives "Shared Key" (2), and anything else gives no choice.
void TFM_MultiSSIDForm::FillSecurityLists() {
    for (int n = 0; n < kGuests; ++n) {
        Fill(TempComboBox[n], {"None", "Open System", "Shared Key"});
        if (Unread(GuestGroup[n].get())) {
            TempComboBox[n]->SetItemIndex(-1);
        } else if (EnableEncryption[n]->ItemIndex() != 1) {
            TempComboBox[n]->SetItemIndex(0);
        } else {
            const int auth = GuestSecurity[n]->ItemIndex();
            TempComboBox[n]->SetItemIndex(auth >= 0 && auth + 1 < 3 ? auth + 1 : -1);
        }
    }
}

// Also called after a successful write: the keys then show in hexadecimal, so the type goes back
// to HEX.
void TFM_MultiSSIDForm::FillKeyLists() {
    for (int n = 0; n < kGuests; ++n) {
        Fill(GuestKeySize[n], {"64 Bits", "128 Bits", "152 Bits"});
        GuestKeySize[n]->SetItemIndex(0);
        Fill(GuestKeyType[n], {"HEX", "ASCII"});
        GuestKeyType[n]->SetItemIndex(0);
        KeySizeFromKey(n);
    }
}

// An unread guest shows no type or size, keeping GuestRule's rule that nothing poses as the
// device's.
void TFM_MultiSSIDForm::KeySizeFromKey(int n) {
    if (Unread(GuestGroup[n].get())) {
        GuestKeyType[n]->SetItemIndex(-1);
        GuestKeySize[n]->SetItemIndex(-1);
        return;
    }
    // A guest read at last starts from the lists' first entries.
    if (GuestKeyType[n]->ItemIndex() < 0) GuestKeyType[n]->SetItemIndex(0);
    if (GuestKeySize[n]->ItemIndex() < 0) GuestKeySize[n]->SetItemIndex(0);
    // The size follows the key's hexadecimal length; a length that matches no size (negative
    // result) leaves the list as it is.
    const int size = formparts::KeySizeOfHexLength(GuestKeyvalueEdit[n]->Text().size());
    if (size >= 0) GuestKeySize[n]->SetItemIndex(size);
    KeyLengthRule(n);
}

// The limit changes with type and size, so a longer key already in the edit is not cut here;
// CheckKeyLength catches it at Apply.
void TFM_MultiSSIDForm::KeyLengthRule(int n) {
    GuestKeyvalueEdit[n]->SetMaxLength(KeyLengthFor(GuestKeyType[n], GuestKeySize[n]));
}

void TFM_MultiSSIDForm::GuestKeyTypeChange(int n) { KeyLengthRule(n); }

// Warns as soon as a key index is picked that another enabled entry already uses.
void TFM_MultiSSIDForm::GuestKeyChange(int n) { CheckKeyIndex(n); }

// Checks only for a duplicate SSID; blank or over-long text is caught at Apply.
void TFM_MultiSSIDForm::GuestSSIDEditExit(int n) { CheckSSID(n); }

// --- checks -----------------------------------------------------------------

bool TFM_MultiSSIDForm::CheckGuestSSIDText(int n) {
    // A guest that is off sends no SSID: what its edit holds does not matter.
    if (!GuestSSIDEdit[n]->Enabled()) return true;
    // Checks run in order: length, empty, then a leading blank. Only the last uses the error icon
    // and moves focus.
    const std::string text = GuestSSIDEdit[n]->Text();
    const std::string d = Digit(n);
    if (text.size() > 32) {
        Warn(this, "The Max Length of Guest SSID" + d + "'s SSID is 32.!");
        return false;
    }
    if (text.empty()) {
        Warn(this, "Please Input SSID in Guest SSID" + d + ".");
        return false;
    }
    if (text[0] == ' ') {
        Warn(this, "The first character can't be blank in Guest SSID" + d + ".", "Error");
        GuestSSIDEdit[n]->SetFocus();
        return false;
    }
    return true;
}

bool TFM_MultiSSIDForm::CheckGroupIDs() {
    // The IDs are sent only with the VLAN state on; greyed ones cannot be fixed.
    if (VLan_State->ItemIndex() != 1) return true;
    // An ID whose entry was not read is greyed and not sent.
    if (GroupIDBox->Enabled() && GroupIDBox->Text().empty()) {
        // Only an empty ID is caught here; the IDs are formatted for the device with kTagFormat.
        Warn(this, "The 11g master SSID's ID is invalid.The range of ID is 1 to 4094.");
        GroupIDBox->SetFocus();
        return false;
    }
    // The first empty enabled guest ID stops the Apply.
    for (int n = 0; n < kGuests; ++n) {
        if (!GuestGroupID[n]->Enabled() || !GuestGroupID[n]->Text().empty()) continue;
        Warn(this, "The 11g guest SSID" + Digit(n) +
                       "'s ID is invalid.The range of ID is 1 to 4094.");
        GuestGroupID[n]->SetFocus();
        return false;
    }
    return true;
}

// An enabled key index must differ from the master's and from each other enabled guest's. Example:
// guest 2 with index 0 while guest 1, enabled, also has 0 warns with "Guest SSID1". No choice (-1)
// passes.
bool TFM_MultiSSIDForm::CheckKeyIndex(int n) {
    if (!GuestKey[n]->Enabled()) return true;
    const int k = GuestKey[n]->ItemIndex();
    if (k < 0) return true;
    const std::string head = "The 11g Guest SSID" + Digit(n) + "'s key index is same as ";
    if (k == DefaultKey->ItemIndex()) {
        Warn(this, head + "master SSID");
        return false;
    }
    for (int m = 0; m < kGuests; ++m) {
        if (m == n || !GuestKey[m]->Enabled() || GuestKey[m]->ItemIndex() != k) continue;
        Warn(this, head + "Guest SSID" + Digit(m));
        return false;
    }
    return true;
}

// Compares with the master SSID first, then with each other enabled guest; the first match is the
// one reported.
bool TFM_MultiSSIDForm::CheckSSID(int n) {
    if (!GuestSSIDEdit[n]->Enabled()) return true;
    const std::string text = GuestSSIDEdit[n]->Text();
    const std::string head = "The 11g Guest SSID" + Digit(n) + "'s SSID is same as ";
    std::string message;
    if (text == MasterSSIDEdit->Text()) {
        message = head + "master SSID";
    } else {
        for (int m = 0; m < kGuests && message.empty(); ++m)
            if (m != n && GuestSSIDEdit[m]->Enabled() && GuestSSIDEdit[m]->Text() == text)
                message = head + "SSID" + Digit(m) + "'s SSID";
    }
    if (message.empty()) return true;
    Warn(this, message);
    GuestSSIDEdit[n]->SetFocus();
    return false;
}

// The key must have exactly the length for its type and size; a shorter key is refused too.
bool TFM_MultiSSIDForm::CheckKeyLength(int n) {
    const int len = KeyLengthFor(GuestKeyType[n], GuestKeySize[n]);
    if (static_cast<int>(GuestKeyvalueEdit[n]->Text().size()) == len) return true;
    const std::string word = len == 16 ? "Lengh" : "Length";
    Warn(this, "The " + word + " of Guest SSID" + Digit(n) + "'s key in IEEE802.11g must be " +
                   std::to_string(len) + "!");
    return false;
}

// A masked text, or the text as it was read, counts as unchanged and is not sent.
bool TFM_MultiSSIDForm::IsKeyChanged(int n) const {
    const std::string text = GuestKeyvalueEdit[n]->Text();
    return !formparts::IsKeyMask(text) && text != KeyRead[n];
}

// Returns false, with nothing marked for writing, when a key fails. Master and guest variables
// become Invalid except those to send; the VLAN and AP mode groups keep their flags.
bool TFM_MultiSSIDForm::SelectVariables() {
    auto setAll = [](QvSNMPRequest2Edits* g, int access) {
        QvSNMPVarList& v = g->request.vars;
        for (int i = 0; i < v.Count(); ++i) v.Item(i)->Access = access;
    };
    auto rw = [](QvSNMPRequest2Edits* g, int i) {
        g->request.vars.Item(i)->Access = QvAccess::ReadWrite;
    };
    // Keys first. An ASCII key stays in its edit as typed: only the value
    // sent is hexadecimal, so a refused write leaves the input as it was.
    bool sendKey[kGuests] = {};
    std::string hexKey[kGuests];
    // The keys go into locals and reach sendKey_ and outgoingKey_ only once every guest passes, so
    // a refused key leaves the members as they were.
    for (int n = 0; n < kGuests; ++n) {
        // A greyed key edit is neither checked nor sent.
        if (!GuestKeyvalueEdit[n]->Enabled()) continue;
        if (!CheckKeyLength(n)) return false;
        if (!IsKeyChanged(n)) continue;
        const formparts::KeyUse use =
            formparts::OutgoingKey(GuestKeyvalueEdit[n], Ascii(GuestKeyType[n]),
                                   formparts::HexCase::Lower, &hexKey[n]);
        // Refused stops the Apply; any outcome other than Send leaves the key unsent.
        if (use == formparts::KeyUse::Refused) return false;
        sendKey[n] = use == formparts::KeyUse::Send;
    }
    for (int n = 0; n < kGuests; ++n) {
        sendKey_[n] = sendKey[n];
        outgoingKey_[n] = hexKey[n];
    }

    setAll(MasterGroup.get(), QvAccess::Invalid);
    for (auto& g : GuestGroup) setAll(g.get(), QvAccess::Invalid);
    // Until the master entry answered, its edit holds nothing of the device's.
    if (MasterRead) rw(MasterGroup.get(), kMasterSsid);
    const bool vlan = VLan_State->ItemIndex() == 1;
    if (vlan) rw(MasterGroup.get(), kMasterTag);
    for (int n = 0; n < kGuests; ++n) {
        QvSNMPRequest2Edits* g = GuestGroup[n].get();
        // The state is always sent, and the tag only with VLAN on. SSID and encryption are sent
        // only for a guest that is on, and authentication, key index and key only when its
        // encryption is 1 as well. Example: guest on with encryption 0 sends state, SSID and
        // encryption.
        rw(g, kState);
        if (vlan) rw(g, kTag);
        if (GuestSSID[n]->ItemIndex() != 1) continue;
        rw(g, kSsid);
        rw(g, kEncryption);
        if (EnableEncryption[n]->ItemIndex() != 1) continue;
        rw(g, kAuth);
        rw(g, kKeyIndex);
        if (sendKey[n]) rw(g, kKey);
    }
    return true;
}

// --- buttons ----------------------------------------------------------------

void TFM_MultiSSIDForm::Bt_ApplyClick(TObject*) {
    // No second Apply while a sequence runs.
    if (writes_.Running()) return;
    if (!AnythingRead()) {
        MessageBox(this, "The settings could not be read from the device.", "Error",
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Each check stops the Apply at its first failure; the key checks follow inside
    // SelectVariables.
    for (int n = 0; n < kGuests; ++n)
        if (!CheckGuestSSIDText(n)) return;
    if (!CheckGroupIDs()) return;
    for (int n = 0; n < kGuests; ++n)
        if (!CheckKeyIndex(n)) return;
    for (int n = 0; n < kGuests; ++n)
        if (!CheckSSID(n)) return;
    if (!SelectVariables()) return;

    bool anyGuest = false;
    for (TComboBox* s : GuestSSID) anyGuest = anyGuest || s->ItemIndex() == 1;
    // With VLAN or any guest on, AP mode index 0 and Super G index 3 are queued first.
    if (VLan_State->ItemIndex() == 1 || anyGuest) {
        AP_ModeComboBox->SetItemIndex(0);
        Supermode_ComboBox->SetItemIndex(3);
        // Both values are the form's own: written even when their read
        // failed, and whatever the device answers.
        writes_.AddIgnoringResult(ApSuperGGroup.get(), true);
    }
    // VLAN and guest groups are always queued, since each guest's state is always marked for
    // writing.
    writes_.Add(VlanGroup.get());
    // A group with nothing to send stays out of the set.
    bool masterSends = false;
    const QvSNMPVarList& mv = MasterGroup->request.vars;
    for (int i = 0; i < mv.Count(); ++i)
        masterSends = masterSends || mv.Item(i)->Access == QvAccess::ReadWrite;
    // An unread master is left to the sequence, which names it before it
    // writes the rest.
    if (masterSends || Unread(MasterGroup.get())) writes_.Add(MasterGroup.get());
    for (auto& g : GuestGroup) writes_.Add(g.get());
    // Greyed while writing. If the sequence cannot start, EnableApply runs at once; otherwise
    // WriteDone runs when it ends.
    Bt_Apply->SetEnabled(false);
    if (!writes_.Start([this](bool ok, const QvSNMPError&) { WriteDone(ok); })) EnableApply();
}

// Runs at the end of every started sequence, good or not.
void TFM_MultiSSIDForm::WriteDone(bool ok) {
    // Every variable is read again by the next Refresh.
    for (QvSNMPRequest2Edits* g : {MasterGroup.get(), GuestGroup[0].get(), GuestGroup[1].get(),
                                   GuestGroup[2].get()}) {
        QvSNMPVarList& v = g->request.vars;
        // Undoes the Invalid marks left by SelectVariables.
        for (int i = 0; i < v.Count(); ++i) v.Item(i)->Access = QvAccess::ReadWrite;
    }
    EnableApply();
    if (!ok) {
        // Only a write the device refused is an error of the setting: a No
        // to the question, or a check that stopped the Apply, wrote nothing.
        const QvSNMPRequest2Controls* failed = writes_.FailedGroup();
        if (!writes_.Declined() && failed && !failed->ReadFailed())
            StatusBar1->SetSimpleText("Set Error.");
        return;
    }
    // The device holds the keys as sent: the edits show them so, as a read
    // would, under the key type HEX the lists start from again.
    for (int n = 0; n < kGuests; ++n) {
        // A sent key is shown in hexadecimal and recorded as read, so an unchanged Apply does not
        // send it again.
        if (sendKey_[n]) GuestKeyvalueEdit[n]->SetText(outgoingKey_[n]);
        KeyRead[n] = GuestKeyvalueEdit[n]->Text();
        sendKey_[n] = false;
    }
    {
        // The waiting window runs before the success text is shown.
        TFM_Waiting::Run();
    }
    StatusBar1->SetSimpleText("Set Success!");
    // Resets type and size, and derives the size again from each key's new hexadecimal length.
    FillKeyLists();
}

void TFM_MultiSSIDForm::Bt_RefreshClick(TObject*) {
    // Reading the groups under a running write would show half of it.
    if (writes_.Running()) return;
    ReadNow(VlanGroup.get());
    StartMasterRead();
    ReadGuests();
    // The AP mode group is read only when idle; the master's busy case is handled in
    // StartMasterRead.
    if (!ApSuperGGroup->busy) ReadNow(ApSuperGGroup.get());
    // Sizes are derived from the fresh keys, and unread guests are cleared.
    for (int n = 0; n < kGuests; ++n) KeySizeFromKey(n);
    if (masterAnswered_) ApplyDisplayRules();
    EnableApply();
}

// Close runs FormClose's close handling like any other close.
void TFM_MultiSSIDForm::Bt_CloseClick(TObject*) { Close(); }

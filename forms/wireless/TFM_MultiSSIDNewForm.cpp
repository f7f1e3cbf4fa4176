/*
 * Edits the device's Multi-SSID settings. A hidden list view holds every row read from the SSID
 * table, the visible list shows only the enabled entries, and the entry controls show the row
 * chosen in CB_Idx. Opening reads several single-value groups at once (RADIUS support, AP mode,
 * Multi-SSID and VLAN state, priority, group key, RADIUS, accounting) and reads the table
 * asynchronously; failed reads are collected, and the first one is reported once. Save checks the
 * entry, writes the shared groups through writes_, and then writes the table row in two stages
 * that TableWriteDone joins. Apply writes the two state groups. After every change the display
 * rules run, and the grey rules run last so that unread controls stay disabled.
 */
#include "forms/wireless/TFM_MultiSSIDNewForm.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/Exception.h"
#include "base/SysUtils.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "forms/wireless/FormParts.h"
#include "mib/MultiSSIDNewVars.h"
#include "snmp/QvSession.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <initializer_list>

namespace col = mib::mssidcol;

namespace {

using formparts::Fill;

// Where "Enable VLAN" stands beside the priority box; further left without it.
constexpr int kVlanLeft = 170;

// Indices of the security choice CB_Sec.
constexpr int kSecNone = 0;
// CB_Sec item indices; IsPsk and IsEap below also depend on the order of the Fill at CB_Sec's
// creation.
constexpr int kSecOpen = 1;
constexpr int kSecShared = 2;

// Indices 3, 5 and 7 are WPA-PSK, WPA2-PSK and WPA-Auto-PSK; 4, 6 and 8 are the matching EAP
// choices.
bool IsPsk(int sec) { return sec == 3 || sec == 5 || sec == 7; }
bool IsEap(int sec) { return sec == 4 || sec == 6 || sec == 8; }

// The device's authentication texts that mean WEP. The list, the key-slot checks and WpaInUse use
// them to tell WEP rows from WPA rows.
bool IsWepAuth(const std::string& auth) {
    return auth == "Open System" || auth == "Shared Key" || auth == "Open System / Shared Key";
}

// Text of one column of a row of the device's table (rows keep the column
// order of the read: every column of the table in turn).
std::string Cell(const TListItem* row, int column) {
    // A null row gives empty text, so a HiddenRow miss compares unequal to any real value instead
    // of dereferencing null.
    return row ? row->ColumnText(column) : std::string();
}

// A drop-down list, 22 high: the user can only pick one of its items, never type text.
TComboBox* List(TForm* form, TWinControl* parent, const char* name, int l, int t, int w) {
    auto* c = NewControl<TComboBox>(form, parent, name, l, t, w, 22);
    c->SetStyle(csDropDownList);
    return c;
}

} // namespace

// Registers the form with the main form under its class name, to be opened as a modal form.
void TFM_MultiSSIDNewForm::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_MultiSSIDNewForm>("TFM_MultiSSIDNewForm");
}

// The controls are built first. The state set after that (PSK box hidden, Delete and RADIUS edits
// disabled, WMM hidden) is what the form shows until FormCreate's reads and rules change it.
TFM_MultiSSIDNewForm::TFM_MultiSSIDNewForm(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_MultiSSIDNewForm", .caption = "Advanced \\ Multi-SSID"});
    BuildControls();
    KeptGroupKey.clear();
    // Hidden even after BuildControls' own GroupVisibility call; it is shown again only once a
    // security choice calls for it.
    GP_PSK->SetVisible(false);
    // Delete stays off until a non-primary row of the visible list is chosen.
    DelButton->SetEnabled(false);
    Ed_RadiusPort->SetEnabled(false);
    Ed_RiduisServ->SetEnabled(false);
    Ed_RadiusSec->SetEnabled(false);
    // WMM is shown again in FormCreate, and only for the wide table.
    Label_WMM->SetVisible(false);
    CB_WMM->SetVisible(false);
    // The reads are made when the form is created, not in the constructor.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

TFM_MultiSSIDNewForm::~TFM_MultiSSIDNewForm() {
    // Each group waits out its replies before the controls it fills go.
    Account.reset();
    // The groups are released here, while the controls they fill still exist.
    SsidTable.reset();
    Radius.reset();
    GroupKey.reset();
    Priority.reset();
    VlanState.reset();
    MssidState.reset();
    ApMode.reset();
    RadiusSupport.reset();
}

void TFM_MultiSSIDNewForm::BuildControls() {
    // The visible layout is 540 wide; the client height is set later by GroupVisibility.
    SetClientWidth(540);

    // Hidden holders of what the groups read.
    Ed_RaduisSupport = NewControl<TEdit>(this, this, "Ed_RaduisSupport", 0, 0, 10, 10);
    // The AP mode group fills these two; IfEnabMuSSIDClick and the bridge lock read them.
    CB_ApMode = List(this, this, "CB_ApMode", 0, 0, 10);
    CB_SuperMode = List(this, this, "CB_SuperMode", 0, 0, 10);
    // The hidden list bound to the SSID table gets one row per table row, in the column order of
    // the read. Cell, HiddenRow and the duplicate checks read it.
    MulSSIDListView = NewControl<TListView>(this, this, "MulSSIDListView", 0, 0, 10, 10);
    // These labels hold the chosen row's IfIndex and Index columns. Lab_Idx's caption is how the
    // checks skip the entry's own row.
    Lab_IfIdx = NewLabel(this, this, "", 0, 0, "Lab_IfIdx");
    Lab_Idx = NewLabel(this, this, "", 0, 0, "Lab_Idx");
    CB_IdvState = List(this, this, "CB_IdvState", 0, 0, 10);
    CB_Security = List(this, this, "CB_Security", 0, 0, 10);
    CB_Encry = List(this, this, "CB_Encry", 0, 0, 10);
    CB_KeyIndex = List(this, this, "CB_KeyIndex", 0, 0, 10);
    Ed_Priority = NewControl<TEdit>(this, this, "Ed_Priority", 0, 0, 10, 10);
    CheckBox_EthernetTag = NewControl<TCheckBox>(this, this, "CheckBox_EthernetTag", 0, 0, 10, 10);
    Label_VlanTag = NewLabel(this, this, "", 0, 0, "Label_VlanTag");
    Label_Priority = NewLabel(this, this, "", 0, 0, "Label_Priority");
    Cb_Priority = List(this, this, "Cb_Priority", 0, 0, 10);
    // Priority levels 0 to 7; this box is among the hidden ones below.
    Fill(Cb_Priority, {"0", "1", "2", "3", "4", "5", "6", "7"});
    CB_DyVlan = List(this, this, "CB_DyVlan", 0, 0, 10);
    // None of these is ever shown: they only carry values between the groups and the visible
    // controls.
    for (TControl* c : std::initializer_list<TControl*>{
             Ed_RaduisSupport, CB_ApMode, CB_SuperMode, MulSSIDListView, Lab_IfIdx, Lab_Idx,
             CB_IdvState, CB_Security, CB_Encry, CB_KeyIndex, Ed_Priority, CheckBox_EthernetTag,
             Label_VlanTag, Label_Priority, Cb_Priority, CB_DyVlan})
        c->SetVisible(false);

    GroupBox2 = NewControl<TGroupBox>(this, this, "GroupBox2", 8, 6, 524, 46);
    GroupBox2->SetCaption("Multi-SSID Settings");
    IfEnabMuSSID = NewControl<TCheckBox>(this, GroupBox2, "IfEnabMuSSID", 12, 20, 140, 18);
    IfEnabMuSSID->SetCaption("Enable Multi-SSID");
    // ProbeRows moves this box to kVlanLeft + 70 when the priority box is hidden.
    CB_VLanState =
        NewControl<TCheckBox>(this, GroupBox2, "CB_VLanState", kVlanLeft, 20, 120, 18);
    CB_VLanState->SetCaption("Enable VLAN");
    CheckBox_Priority =
        NewControl<TCheckBox>(this, GroupBox2, "CheckBox_Priority", 330, 20, 170, 18);
    CheckBox_Priority->SetCaption("Enable Priority by SSID");

    // The visible list is rebuilt from the hidden one by RebuildWorkingList. Column 2 (Encryption)
    // holds "WEP", "OFF" or the authentication text, and AfterSharedWrites reads it.
    LV_MultiSSID_User = NewControl<TListView>(this, this, "LV_MultiSSID_User", 8, 58, 524, 132);
    LV_MultiSSID_User->SetViewStyle(vsReport);
    LV_MultiSSID_User->SetReadOnly(true);
    LV_MultiSSID_User->SetRowSelect(true);
    LV_MultiSSID_User->SetGridLines(true);
    LV_MultiSSID_User->SetHideSelection(false);
    const char* const heads[] = {"Index", "SSID", "Encryption", "VLAN ID ", "Band"};
    const int widths[] = {100, 170, 110, 70, 60};
    // Each heading is paired with the width at the same position.
    for (int k = 0; k < 5; ++k) {
        TListColumn* c = LV_MultiSSID_User->Columns().Add();
        c->SetCaption(heads[k]);
        c->SetWidth(widths[k]);
    }

    MultiGroupBox = NewControl<TGroupBox>(this, this, "MultiGroupBox", 8, 196, 524, 120);
    MultiGroupBox->SetCaption("SSID Settings");
    NewLabel(this, MultiGroupBox, "Index", 12, 22, "Label_Idx");
    // The item index is the entry: 0 is the primary, n is Multi-SSID n, and HiddenRow finds its
    // row by Index n + 1.
    CB_Idx = List(this, MultiGroupBox, "CB_Idx", 100, 18, 150);
    Fill(CB_Idx, {"Primary SSID", "Multi-SSID 1", "Multi-SSID 2", "Multi-SSID 3", "Multi-SSID 4",
                  "Multi-SSID 5", "Multi-SSID 6", "Multi-SSID 7"});
    CB_Idx->SetItemIndex(0);
    NewLabel(this, MultiGroupBox, "SSID", 12, 48, "Label_SSID");
    Ed_SSID = NewControl<TEdit>(this, MultiGroupBox, "Ed_SSID", 100, 44, 150, 21);
    NewLabel(this, MultiGroupBox, "VLAN ID", 270, 48, "Label_VlanId");
    Ed_WLANID = NewControl<TEdit>(this, MultiGroupBox, "Ed_WLANID", 360, 44, 80, 21);
    NewLabel(this, MultiGroupBox, "Security", 12, 74, "Label_Sec");
    // The full choice list. The kSec constants, IsPsk and IsEap all index into this order.
    CB_Sec = List(this, MultiGroupBox, "CB_Sec", 100, 70, 150);
    Fill(CB_Sec, {"None", "Open System", "Shared Key", "WPA-PSK", "WPA-EAP", "WPA2-PSK",
                  "WPA2-EAP", "WPA-Auto-PSK", "WPA-Auto-EAP"});
    // Sits on top of CB_Sec. SecurityDisplayRule shows one of the two, and this shorter list has
    // no EAP items, so the two are matched by text, never by index.
    CB_SecShow = List(this, MultiGroupBox, "CB_SecShow", 100, 70, 150);
    Fill(CB_SecShow, {"None", "Open System", "Shared Key", "WPA-PSK", "WPA2-PSK", "WPA-Auto-PSK"});
    Label_Broadcast =
        NewLabel(this, MultiGroupBox, "SSID Broadcast", 270, 74, "Label_Broadcast");
    CB_Broadcast = List(this, MultiGroupBox, "CB_Broadcast", 380, 70, 80);
    Label_WMM = NewLabel(this, MultiGroupBox, "WMM", 270, 98, "Label_WMM");
    CB_WMM = List(this, MultiGroupBox, "CB_WMM", 380, 94, 80);

    // GP_KeySetting and GP_PSK share one position; GroupVisibility shows only one of them.
    GP_KeySetting = NewControl<TGroupBox>(this, this, "GP_KeySetting", 8, 322, 524, 110);
    GP_KeySetting->SetCaption("Key Settings");
    NewLabel(this, GP_KeySetting, "Key Type", 12, 22, "Label_KeyType");
    CB_KeyType = List(this, GP_KeySetting, "CB_KeyType", 100, 18, 100);
    NewLabel(this, GP_KeySetting, "Key Size", 270, 22, "Label_KeySize");
    CB_KeySize = List(this, GP_KeySetting, "CB_KeySize", 360, 18, 100);
    // No size chosen until an entry is read.
    Fill(CB_KeySize, {"64 Bits", "128 Bits", "152 Bits"});
    NewLabel(this, GP_KeySetting, "Key Index", 12, 50, "Label_KeyIdx");
    // The visible key-index choice. CB_IdxTmpChange copies it by text into the hidden CB_KeyIndex
    // that the table writes.
    CB_IdxTmp = List(this, GP_KeySetting, "CB_IdxTmp", 100, 46, 100);
    NewLabel(this, GP_KeySetting, "Key Value", 12, 78, "Label_KeyValue");
    Ed_KeyValue = NewControl<TEdit>(this, GP_KeySetting, "Ed_KeyValue", 100, 74, 300, 21);
    // The key is masked while typed, like the other secrets below.
    Ed_KeyValue->SetPasswordChar('*');

    GP_PSK = NewControl<TGroupBox>(this, this, "GP_PSK", 8, 322, 524, 190);
    GP_PSK->SetCaption("PassPhrase Settings");
    Label_Cipher = NewLabel(this, GP_PSK, "Cipher Type", 12, 22, "Label_Cipher");
    CB_CipherType = List(this, GP_PSK, "CB_CipherType", 200, 18, 100);
    Label_GrpKey = NewLabel(this, GP_PSK, "Group Key Update Interval", 12, 48, "Label_GrpKey");
    Ed_GrpKey = NewControl<TEdit>(this, GP_PSK, "Ed_GrpKey", 200, 44, 100, 21);
    Label_PassPhrase = NewLabel(this, GP_PSK, "PassPhrase", 12, 74, "Label_PassPhrase");
    Ed_PassPhrase = NewControl<TEdit>(this, GP_PSK, "Ed_PassPhrase", 200, 70, 300, 21);
    // A secret like the key: never shown.
    Ed_PassPhrase->SetPasswordChar('*');
    // The RADIUS server row has the same position as the passphrase row; GroupVisibility shows one
    // pair or the other.
    Label_Radius = NewLabel(this, GP_PSK, "RADIUS Server", 12, 74, "Label_Radius");
    Ed_RiduisServ = NewControl<TEdit>(this, GP_PSK, "Ed_RiduisServ", 200, 70, 120, 21);
    Label_RadiusPort = NewLabel(this, GP_PSK, "RADIUS Port", 12, 100, "Label_RadiusPort");
    Ed_RadiusPort = NewControl<TEdit>(this, GP_PSK, "Ed_RadiusPort", 200, 96, 80, 21);
    Label_RadiusSec = NewLabel(this, GP_PSK, "RADIUS Secret", 12, 126, "Label_RadiusSec");
    Ed_RadiusSec = NewControl<TEdit>(this, GP_PSK, "Ed_RadiusSec", 200, 122, 200, 21);
    Ed_RadiusSec->SetPasswordChar('*');
    Label_AcntMode = NewLabel(this, GP_PSK, "Accounting", 12, 152, "Label_AcntMode");
    CB_AcntMode = List(this, GP_PSK, "CB_AcntMode", 100, 148, 80);
    Label_AcntServ = NewLabel(this, GP_PSK, "Server", 190, 152, "Label_AcntServ");
    Ed_AcntServ = NewControl<TEdit>(this, GP_PSK, "Ed_AcntServ", 240, 148, 120, 21);
    Label_AcntPort = NewLabel(this, GP_PSK, "Port", 370, 152, "Label_AcntPort");
    Ed_AcntPort = NewControl<TEdit>(this, GP_PSK, "Ed_AcntPort", 410, 148, 80, 21);

    // The buttons are created at top 0; GroupVisibility moves them above the status bar.
    SaveButton = NewControl<TButton>(this, this, "SaveButton", 188, 0, 80, 25);
    SaveButton->SetCaption("Save");
    DelButton = NewControl<TButton>(this, this, "DelButton", 274, 0, 80, 25);
    DelButton->SetCaption("Delete");
    ApplyBtn = NewControl<TButton>(this, this, "ApplyBtn", 360, 0, 80, 25);
    ApplyBtn->SetCaption("Apply");
    CancelBtn = NewControl<TButton>(this, this, "CancelBtn", 446, 0, 80, 25);
    CancelBtn->SetCaption("Cancel");
    // The status bar has two panels. SetPanel and the read-again redirection use panel 0.
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->SetAlign(alBottom);
    StatusBar1->Panels().Add()->SetWidth(300);
    StatusBar1->Panels().Add()->SetWidth(200);

    // Handlers go in before the bindings take the controls over: they chain
    // behind the binding's own.
    IfEnabMuSSID->OnClick = [this](TObject* s) { IfEnabMuSSIDClick(s); };
    CB_VLanState->OnClick = [this](TObject* s) { CB_VLanStateClick(s); };
    CheckBox_Priority->OnClick = [this](TObject* s) { CheckBox_PriorityClick(s); };
    CB_Idx->OnChange = [this](TObject* s) { CB_IdxChange(s); };
    CB_Sec->OnChange = [this](TObject* s) { CB_SecChange(s); };
    CB_SecShow->OnChange = [this](TObject* s) { CB_SecShowChange(s); };
    CB_KeySize->OnChange = [this](TObject* s) { CB_KeySizeChange(s); };
    // Key type shares the size handler, so changing either one clears the key and resets its
    // maximum length.
    CB_KeyType->OnChange = [this](TObject* s) { CB_KeySizeChange(s); };
    CB_IdxTmp->OnChange = [this](TObject* s) { CB_IdxTmpChange(s); };
    CB_DyVlan->OnChange = [this](TObject* s) { CB_DyVlanChange(s); };
    LV_MultiSSID_User->OnClick = [this](TObject* s) { LV_MultiSSID_UserClick(s); };
    SaveButton->OnClick = [this](TObject* s) { SaveButtonClick(s); };
    DelButton->OnClick = [this](TObject* s) { DelButtonClick(s); };
    ApplyBtn->OnClick = [this](TObject* s) { ApplyBtnClick(s); };
    CancelBtn->OnClick = [this](TObject* s) { CancelBtnClick(s); };
    // Sets the height and the button row before the form is first shown.
    GroupVisibility();
}

// Builds a group over one of the variable tables. mode is 0 for groups read at once through
// ReadNow and 1 for groups read asynchronously.
std::unique_ptr<QvSNMPRequest2Edits> TFM_MultiSSIDNewForm::NewGroup(const void* table,
                                                                    uint8_t kind, bool sync) {
    auto g = std::make_unique<QvSNMPRequest2Edits>(this);
    g->request.vars = QvSNMPVarList(static_cast<const QvSNMPVar*>(table), kind, 0);
    g->mode = sync ? 0 : 1;
    return g;
}

// Ed_RaduisSupport holds what the RADIUS support group read. Only the value 1 selects the wide
// table with its Broadcast and WMM columns.
bool TFM_MultiSSIDNewForm::Wide() const { return TMainForm::FieldAsInt(Ed_RaduisSupport) == 1; }

// --- creation ------------------------------------------------------------------------

void TFM_MultiSSIDNewForm::FormCreate(TObject*) {
    // A read that fails does not end the opening: the others go on, its
    // controls stay greyed, and the first failure is shown once all are done.
    RadiusSupport = NewGroup(mib::mssidBackupRadiusTable, SVT_SV, true);
    RadiusSupport->AssociateEdits(0, "%s", Ed_RaduisSupport);
    // Firmware without backup RADIUS says so: the narrow table, silently.
    RadiusSupport->probe = true;
    ReadKeepingFirst(RadiusSupport.get());

    // The two main form flags pick one of four AP mode tables, indexed [newNames][turbo]. For
    // example, new names with turbo off uses table [1][0].
    const bool turbo = MainForm && TMainForm::FieldAsInt(MainForm->ED_Turbomode) != 0;
    const bool newNames =
        MainForm && TMainForm::FieldAsInt(MainForm->ApmodeStringChangeSupport) == 1;
    ApMode = NewGroup(mib::mssidApModeTables[newNames ? 1 : 0][turbo ? 1 : 0], MVT_SV, true);
    ApMode->AssociateComboBox(0, CB_ApMode);
    ApMode->AssociateComboBox(1, CB_SuperMode);
    ReadKeepingFirst(ApMode.get());

    MssidState = NewGroup(mib::mssidStateTable, SVT_SV, true);
    MssidState->caption = "Multi-SSID";
    MssidState->AssociateControl(0, IfEnabMuSSID);
    MssidState->SetStatusBar(StatusBar1);
    // Only a successful read arms the one-time AP mode warning that IfEnabMuSSIDClick gives when
    // Multi-SSID is checked.
    if (ReadKeepingFirst(MssidState.get())) WarnOnEnable = true;

    VlanState = NewGroup(mib::mssidNewVlanStateTable, SVT_SV, true);
    VlanState->caption = "VLAN";
    VlanState->AssociateControl(0, CB_VLanState);
    ReadKeepingFirst(VlanState.get());
    // Records the device's VLAN state. The VLAN ID column of the visible list follows this value,
    // not the check box, until a save succeeds.
    VlanStateOn = CB_VLanState->Checked();

    Priority = NewGroup(mib::mssidPriorityTable, MVT_SV, true);
    Priority->caption = "Priority by SSID";
    Priority->AssociateControl(0, CheckBox_Priority);
    // A device without the priority state says it has none: hidden, silently.
    Priority->probe = true;
    ReadKeepingFirst(Priority.get());

    GroupKey = NewGroup(mib::mssidGroupKeyTable, SVT_SV, true);
    GroupKey->caption = "Group Key Update Interval";
    // The interval is constrained to 300 through 9999999, the range Save's message names.
    GroupKey->AssociateEdits(0, "%u{n300x9999999}", Ed_GrpKey);
    // The interval as read. AfterSharedWrites compares the edit against it to warn that other WPA
    // entries share it.
    if (ReadKeepingFirst(GroupKey.get())) KeptGroupKey = Ed_GrpKey->Text();

    Radius = NewGroup(mib::mssidRadiusTable, SVT_SV, true);
    Radius->caption = "Radius Server Settings";
    Radius->AssociateEdits(mib::mssidRadiusServerVar, "%s", Ed_RiduisServ);
    Radius->AssociateEdits(mib::mssidRadiusPortVar, "%u{n1x65535}", Ed_RadiusPort);
    Radius->AssociateEdits(mib::mssidRadiusSecretVar, "%s", Ed_RadiusSec);
    ReadKeepingFirst(Radius.get());

    const bool wide = Wide();
    {
        // OnCollected runs when the row's values are gathered for a write. It replaces the Key
        // column's value with the hexadecimal outgoingKey_ only when CheckHexKey decided to send
        // one, so the edit can keep the user's ASCII text.
        auto table = std::make_unique<formparts::CollectingGroup>(this);
        // The key edit keeps what was typed; the device gets hexadecimal.
        table->OnCollected = [this] {
            if (sendKey_) *SsidTable->request.vars.Item(col::Key)->Value = outgoingKey_;
        };
        SsidTable = std::move(table);
    }
    // The wide table is used only when Wide() holds; its extra columns are bound a few lines
    // below.
    SsidTable->request.vars =
        QvSNMPVarList(wide ? mib::mssidWideTable : mib::mssidNarrowTable, MVT_UMV, 2);
    SsidTable->request.Timeout = 2000;
    // Asynchronous: its results arrive through OnReadDone and OnWriteDone, not as a return value.
    SsidTable->mode = 1;
    SsidTable->caption = "SSID Settings";
    SsidTable->OnReadDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
        TableReadDone(s, e);
    };
    SsidTable->OnWriteDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
        TableWriteDone(s, e);
    };
    // Binds the hidden list, so every row read becomes one of its items.
    SsidTable->BindListView(MulSSIDListView, true);
    SsidTable->AssociateControl(col::IfIndex, Lab_IfIdx);
    SsidTable->AssociateControl(col::Index, Lab_Idx);
    SsidTable->AssociateComboBox(col::State, CB_IdvState);
    SsidTable->AssociateEdits(col::Ssid, "%s", Ed_SSID);
    SsidTable->AssociateComboBox(col::Auth, CB_Security);
    SsidTable->AssociateComboBox(col::Encryption, CB_Encry);
    SsidTable->AssociateComboBox(col::KeyIndex, CB_KeyIndex);
    SsidTable->AssociateEdits(col::Key, "%s", Ed_KeyValue);
    SsidTable->AssociateEdits(col::VlanTag, "%u{n1x4094}", Ed_WLANID);
    SsidTable->AssociateComboBox(col::Cipher, CB_CipherType);
    SsidTable->AssociateEdits(col::PassPhrase, "%s", Ed_PassPhrase);
    SsidTable->AssociateComboBox(col::KeyType, CB_KeyType);
    // These columns exist only in the wide table; on the narrow one their controls are hidden just
    // below.
    if (wide) {
        SsidTable->AssociateComboBox(col::Broadcast, CB_Broadcast);
        SsidTable->AssociateComboBox(col::Wmm, CB_WMM);
    }
    for (TControl* c : std::initializer_list<TControl*>{Label_Broadcast, CB_Broadcast, Label_WMM,
                                                         CB_WMM})
        c->SetVisible(wide);
    // Every column is readable and writable until Save narrows them for one write.
    AllColumnsWritable();
    // The read completes in TableReadDone, which then loads the chosen entry.
    SsidTable->Read();

    // The main form's WDS request is read again alongside the table.
    if (MainForm && MainForm->MssidWdsRequest) MainForm->MssidWdsRequest->Read();

    Account = NewGroup(mib::mssidAccountTable, MVT_SV, true);
    Account->caption = "Accounting";
    Account->AssociateEdits(mib::mssidAccountServerVar, "%s", Ed_AcntServ);
    Account->AssociateEdits(mib::mssidAccountPortVar, "%u{n1x65535}", Ed_AcntPort);
    Account->AssociateComboBox(mib::mssidAccountModeVar, CB_AcntMode);
    // Like the priority state: firmware without accounting says so.
    Account->probe = true;
    ReadKeepingFirst(Account.get());
    // Must follow the accounting read, because GroupVisibility shows the accounting row only when
    // AccountSupported holds.
    ProbeRows();
    // Runs after the probes, so that controls of failed groups end up disabled.
    GreyUnreadGroups();
    // Apply reads again what a silent opening could not: it stays usable.
    ApplyBtn->SetEnabled(!MssidState->ReadAbsent() || !VlanState->ReadAbsent());
    NoteFirstFailure();
    // opening_ holds only the first failed group's message, shown once in the panel and once in
    // the application's box.
    if (opening_.Any()) {
        SetPanel(opening_.text);
        // Shown as a failed read of the opening is: the application's box,
        // the only one.
        for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(this))
            g->ReadFailureShown();
        Application->ShowException(Exception(opening_.text, opening_.code));
    }
}

// Walks every control of every association of each failed group, because the entry rules may have
// enabled some of them again.
void TFM_MultiSSIDNewForm::GreyUnreadGroups() {
    // The layer emptied and greyed them when their read failed; the entry
    // rules may have enabled some since.
    for (QvSNMPRequest2Edits* g : {ApMode.get(), MssidState.get(), VlanState.get(),
                                   GroupKey.get(), Radius.get(), Priority.get(), Account.get()}) {
        if (!g || !g->ReadFailed()) continue;
        for (int k = 0; k < g->AssociationCount(); ++k)
            if (const ControlAssociation* a = g->Association(k))
                for (TControl* c : a->controls)
                    if (c) c->SetEnabled(false);
    }
}

// True only when the group exists, its immediate read ran, and it succeeded. A null group or a
// failed read gives false, but the next reads still go on.
bool TFM_MultiSSIDNewForm::ReadKeepingFirst(QvSNMPRequest2Controls* group) {
    return group && formparts::ReadNow(group) && group->ReadSucceeded();
}

// Cleared first, so that a group read successfully since then no longer counts; only the first of
// the still-failed groups is kept.
void TFM_MultiSSIDNewForm::NoteFirstFailure() {
    opening_ = OpeningNote{};
    const std::vector<QvSNMPRequest2Controls*> failed = QvSNMPRequest2Controls::FailedReads(this);
    if (failed.empty()) return;
    opening_.text = failed.front()->LastReadFailure().Message;
    opening_.code = failed.front()->LastReadFailure().Code;
}

// A group counts as supported when it exists and its read did not report the variable as absent.
// Without the priority box, the VLAN box moves to 240.
void TFM_MultiSSIDNewForm::ProbeRows() {
    PrioritySupported = Priority && !Priority->ReadAbsent();
    AccountSupported = Account && !Account->ReadAbsent();
    CheckBox_Priority->SetVisible(PrioritySupported);
    CB_VLanState->SetLeft(PrioritySupported ? kVlanLeft : kVlanLeft + 70);
    GroupVisibility();
}

// Returns true only when a group that had failed reads now. The callers then stop, so that
// settings the user has not seen are not written. It returns false when nothing was unread.
bool TFM_MultiSSIDNewForm::ReadAgainWhatFailed() {
    const std::vector<QvSNMPRequest2Controls*> unread = QvSNMPRequest2Controls::FailedReads(this);
    if (unread.empty()) return false;
    // A read that fails again is told in the status bar, as the opening's
    // was; no box of its own.
    std::vector<std::pair<QvSNMPRequest2Controls*, TObject*>> targets;
    // The status bar of each group is pointed at panel 0 for the reread and remembered, so it can
    // be put back afterwards.
    for (QvSNMPRequest2Controls* g : unread) {
        targets.emplace_back(g, g->statusBar);
        g->SetStatusBar(StatusBar1->Panels()[0]);
    }
    QvRereadFailedAndWait(this);
    const auto& live = QvSNMPRequest2Controls::Live();
    // Only groups still in Live get their own status bar back; any group that is gone is skipped.
    for (const auto& [g, target] : targets)
        if (std::find(live.begin(), live.end(), g) != live.end()) g->SetStatusBar(target);
    // The opening's failure is told no longer once it was read.
    NoteFirstFailure();
    // The kept interval is taken only once, so a later reread does not overwrite the value the
    // warnings compare against.
    if (GroupKey && GroupKey->ReadSucceeded() && KeptGroupKey.empty())
        KeptGroupKey = Ed_GrpKey->Text();
    ProbeRows();
    // Controls of groups read now are the user's again.
    if (Wide())
        UpdateEnabledControlsWide();
    else
        UpdateEnabledControls();
    // Once the table has been read, the panel shows the first remaining failure, or the read
    // outcome.
    if (SsidTable && SsidTable->ReadSucceeded())
        SetPanel(opening_.Any() ? opening_.text : QvReadOutcomeText(this, "Get OK!"));
    for (const QvSNMPRequest2Controls* g : unread)
        if (std::find(live.begin(), live.end(), g) != live.end() && g->ReadSucceeded()) {
            // Settings the user had not seen: nothing is written this time.
            SetPanel(QvReadOutcomeText(this, QvReadAgainText));
            return true;
        }
    return false;
}

// --- table completions -------------------------------------------------------------

void TFM_MultiSSIDNewForm::TableReadDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    // The flag is taken and cleared before anything else, so any later read is handled as a plain
    // read.
    const bool afterRefusal = rereadAfterRefusal_;
    rereadAfterRefusal_ = false;
    // A failed table read is reported in the panel only, and the entry controls are greyed.
    if (error && error->Code != 0) {
        // The panel is where this form tells a failed table read.
        SetPanel(error->Message);
        SsidTable->ReadFailureShown();
        GreyUnreadTable();
        return;
    }
    // Loads the chosen entry from the freshly read rows before TableRead is set.
    CB_IdxChange(nullptr);
    TableRead = true;
    // After a refused write, the list shows the device's rows, but the entry controls get back the
    // input taken before the reread.
    if (afterRefusal) {
        // The list shows the device; the entry what the user typed, for
        // another try.
        PutEntryInput(refusedInput_);
        SetPanel(refusal_);
        return;
    }
    // A single group that failed at the opening is still unread.
    SetPanel(opening_.Any() ? opening_.text : QvReadOutcomeText(this, "Get OK!"));
}

// Snapshots the text of every entry edit and combo box, paired with its control, so PutEntryInput
// can restore it after the table is read again.
TFM_MultiSSIDNewForm::EntryInput TFM_MultiSSIDNewForm::TakeEntryInput() const {
    EntryInput in;
    for (TEdit* e : {Ed_SSID, Ed_WLANID, Ed_KeyValue, Ed_PassPhrase})
        in.edits.emplace_back(e, e->Text());
    for (TComboBox* c : {CB_IdvState, CB_Security, CB_Encry, CB_KeyIndex, CB_Sec, CB_SecShow,
                         CB_Broadcast, CB_WMM, CB_KeyType, CB_KeySize, CB_IdxTmp, CB_CipherType})
        in.combos.emplace_back(c, c->Text());
    return in;
}

// Restores a combo box by finding its item text. Only an editable drop-down takes unmatched text
// (such as "Both"); a list with no match keeps its current item. The display rules then run on the
// restored values.
void TFM_MultiSSIDNewForm::PutEntryInput(const EntryInput& in) {
    for (const auto& [edit, text] : in.edits) edit->SetText(text);
    for (const auto& [combo, text] : in.combos) {
        const int i = combo->Items().IndexOf(text);
        if (i >= 0)
            combo->SetItemIndex(i);
        else if (combo->Style() == csDropDown)
            combo->SetText(text);
    }
    GroupVisibility();
    if (Wide())
        UpdateEnabledControlsWide();
    else
        UpdateEnabledControls();
}

// Prepares a full reread after a refused or half-done write: every column becomes readable again,
// the user's input and the failure are kept, and TableReadDone puts them back once the read
// answers.
void TFM_MultiSSIDNewForm::RereadAfterRefusal(const std::string& failure) {
    SavePending = false;
    AllColumnsWritable();
    refusal_ = failure;
    refusedInput_ = TakeEntryInput();
    SetPanel(failure);
    TableRead = false;
    rereadAfterRefusal_ = true;
    // If the read cannot even start, the flag is undone and the panel shows the failure followed
    // by the exception's text.
    try {
        // Its own try: a write that timed out does not refuse it at once.
        SsidTable->ReadOwnTry();
    } catch (const std::exception& e) {
        rereadAfterRefusal_ = false;
        TableRead = true;
        SetPanel(failure + " " + e.what());
    }
}

// Joins the two stages of a row write. A failure at either stage rereads the table, keeping the
// user's input.
void TFM_MultiSSIDNewForm::TableWriteDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    if (error && error->Code != 0) {
        // An earlier stage may have gone through.
        RereadAfterRefusal(error->Message);
        return;
    }
    // The first stage (SSID only) has ended. The access of the first 12 columns that WriteEntryRow
    // saved is restored, and the rest of the row is written.
    if (SavePending) {
        QvSNMPVarList& vars = SsidTable->request.vars;
        for (int c = 0; c < 12 && c < vars.Count(); ++c)
            vars.Item(c)->Access = savedAccess_[c];
        SavePending = false;
        bool sent = false;
        if (!StartTableWrite(&sent)) {
            // The first stage went through.
            RereadAfterRefusal(StatusBar1->Panels()[0]->Text());
            return;
        }
        if (sent) GroupVisibility();
        return;
    }
    // A single-stage write, or the second stage, succeeded. All columns become writable again, and
    // the table is reread so the lists show the device's state.
    SetPanel("Save Multi-SSID complete!");
    AllColumnsWritable();
    SsidTable->ReadOwnTry();
}

// --- state check boxes --------------------------------------------------------------

void TFM_MultiSSIDNewForm::CB_VLanStateClick(TObject*) {
    // Turning VLAN on forces Multi-SSID on and locks its box. Either way IfEnabMuSSIDClick then
    // rebuilds the list and the enabled controls.
    if (CB_VLanState->Checked()) {
        IfEnabMuSSID->SetChecked(true);
        IfEnabMuSSID->SetEnabled(false);
    } else {
        IfEnabMuSSID->SetEnabled(true);
    }
    IfEnabMuSSIDClick(IfEnabMuSSID);
}

void TFM_MultiSSIDNewForm::IfEnabMuSSIDClick(TObject*) {
    // Unchecked: the visible list empties and the warning is armed again for the next enable.
    if (!IfEnabMuSSID->Checked()) {
        LV_MultiSSID_User->Items().Clear();
        WarnOnEnable = true;
    } else {
        // The list is not rebuilt during a list click, because rebuilding clears the row the user
        // just clicked.
        if (!ListClickBusy) RebuildWorkingList();
        if (WarnOnEnable) {
            // t is the highest AP mode index that gives no AP mode warning: 2 when the main form
            // reports mssidAndWdssupport as 1, else 0. Super G counts as on for any text other
            // than "Disable". For example, with t 0, mode 1 and Super G on, the first, combined
            // warning is shown.
            const int t =
                MainForm && TMainForm::FieldAsInt(MainForm->mssidAndWdssupport) == 1 ? 2 : 0;
            const int mode = CB_ApMode->ItemIndex();
            const bool superOn = CB_SuperMode->Text() != "Disable";
            if (mode > t && superOn)
                Warn("If you enable Multi-SSID,\nAP Mode will be Access Point and Super G will "
                     "be Disabled!");
            else if (mode <= t && superOn)
                Warn("If you enable Multi-SSID,Super G will be Disabled!");
            else if (mode > t)
                Warn("If you enable Multi-SSID,AP Mode will be Access Point!");
            WarnOnEnable = false;
        }
    }
    if (Wide())
        UpdateEnabledControlsWide();
    else
        UpdateEnabledControls();
}

void TFM_MultiSSIDNewForm::CheckBox_PriorityClick(TObject*) {
    // For a Multi-SSID entry, priority on forces WMM to "Enable" and locks it, and priority off
    // frees WMM. For the primary entry, the priority box only switches the priority choice.
    if (CB_Idx->ItemIndex() > 0) {
        if (!CheckBox_Priority->Checked()) {
            Cb_Priority->SetEnabled(false);
            CB_WMM->SetEnabled(true);
        } else {
            SelectByText(CB_WMM, "Enable");
            CB_WMM->SetEnabled(false);
        }
    } else {
        Cb_Priority->SetEnabled(CheckBox_Priority->Checked());
    }
}

void TFM_MultiSSIDNewForm::CB_DyVlanChange(TObject*) {
    // The VLAN ID can be typed only while the first item of CB_DyVlan is chosen.
    Ed_WLANID->SetEnabled(CB_DyVlan->ItemIndex() == 0);
}

// --- the lists -------------------------------------------------------------------------

TListItem* TFM_MultiSSIDNewForm::HiddenRow(int entry) const {
    // By the row's own index (entry + 1), not by where the walk put it: a
    // table with a missing row has no row of that entry.
    if (entry < 0) return nullptr;
    // For example, entry 2 (Multi-SSID 2) is the row whose Index column is "3".
    const std::string index = std::to_string(entry + 1);
    const TListItems& rows = MulSSIDListView->Items();
    for (int r = 0; r < rows.Count(); ++r)
        if (Cell(rows[r], col::Index) == index) return rows[r];
    return nullptr;
}

// Reads the one character after "Multi-SSID" (10 characters): "Multi-SSID3" gives 3 and "Primary"
// gives 0. Any other caption gives -1.
int TFM_MultiSSIDNewForm::EntryOf(const TListItem* visibleRow) {
    const std::string caption = visibleRow->Caption();
    if (caption == "Primary") return 0;
    if (caption.size() > 10 && std::isdigit(static_cast<unsigned char>(caption[10])))
        return caption[10] - '0';
    return -1;
}

// Lists only the enabled rows, named by their own Index column. Encryption shows as "OFF" when
// disabled, as "WEP" for the WEP authentications, or else as the authentication text. VLAN ID
// shows as "OFF" while VlanStateOn is false, and Band is always "11g".
void TFM_MultiSSIDNewForm::RebuildWorkingList() {
    LV_MultiSSID_User->Items().Clear();
    const TListItems& rows = MulSSIDListView->Items();
    for (int r = 0; r < rows.Count(); ++r) {
        const TListItem* row = rows[r];
        if (Cell(row, col::State) != "Enabled") continue;
        // Named by its own index: 1 is the primary, n Multi-SSID n - 1.
        const long long index = DecimalOr(Cell(row, col::Index), 0);
        if (index < 1) continue;
        TListItem* item = LV_MultiSSID_User->Items().Add();
        item->SetCaption(index == 1 ? std::string("Primary")
                                    : "Multi-SSID" + std::to_string(index - 1));
        item->SubItems().Add(Cell(row, col::Ssid));
        const std::string auth = Cell(row, col::Auth);
        std::string enc;
        if (Cell(row, col::Encryption) == "Disabled")
            enc = "OFF";
        else if (IsWepAuth(auth))
            enc = "WEP";
        else
            enc = auth;
        item->SubItems().Add(enc);
        item->SubItems().Add(VlanStateOn ? Cell(row, col::VlanTag) : std::string("OFF"));
        item->SubItems().Add("11g");
    }
}

void TFM_MultiSSIDNewForm::LV_MultiSSID_UserClick(TObject*) {
    // With nothing selected, Delete is turned off and the entry controls keep what they had.
    TListItem* chosen = LV_MultiSSID_User->Selected();
    if (!chosen) {
        DelButton->SetEnabled(false);
        return;
    }
    // The primary entry can never be deleted. A caption EntryOf cannot read gives -1, and CB_Idx
    // then has no item chosen.
    const int entry = EntryOf(chosen);
    if (entry == 0) {
        CB_Idx->SetItemIndex(0);
        DelButton->SetEnabled(false);
    } else {
        CB_Idx->SetItemIndex(entry);
        DelButton->SetEnabled(true);
    }
    // Set around the load so that IfEnabMuSSIDClick, reached through CB_VLanStateClick, does not
    // rebuild the list and lose this selection.
    ListClickBusy = true;
    CB_IdxChange(nullptr);
    ListClickBusy = false;
}

// --- choosing an entry -----------------------------------------------------------------

void TFM_MultiSSIDNewForm::SelectByText(TComboBox* combo, const std::string& text) {
    // Selects the item with exactly this text. Without a match it falls back to the first item, or
    // to none when the list is empty.
    const int i = combo->Items().IndexOf(text);
    combo->SetItemIndex(i >= 0 ? i : (combo->Items().Count() > 0 ? 0 : -1));
}

void TFM_MultiSSIDNewForm::CB_IdxChange(TObject*) {
    // Nothing can be loaded before the table group exists; opening calls this again from
    // TableReadDone.
    if (!SsidTable) return;
    // 1. The entry's row into the controls.
    WpaInUse = false;
    const int entry = CB_Idx->ItemIndex();
    // Selecting the row in the bound hidden list loads its columns into the associated controls.
    // The selection is cleared first, so that a reselected row is selected anew.
    if (TListItem* row = HiddenRow(entry)) {
        MulSSIDListView->SetSelected(nullptr);
        MulSSIDListView->SetSelected(row);
    }
    // Reruns the VLAN and Multi-SSID rules for the newly loaded entry.
    CB_VLanStateClick(CB_VLanState);

    // 2. The security choice.
    const std::string auth = CB_Security->Text();
    const bool encrypted = CB_Encry->Text() == "Enabled";
    // For a Multi-SSID entry, Open System without encryption shows as None. The primary entry
    // allows typed text, so that encrypted Open System / Shared Key can show as "Both".
    if (entry > 0) {
        CB_Sec->SetStyle(csDropDownList);
        if (auth == "Open System" && !encrypted)
            CB_Sec->SetItemIndex(kSecNone);
        else
            SelectByText(CB_Sec, auth);
    } else {
        CB_Sec->SetStyle(csDropDown);
        if (encrypted && auth == "Open System / Shared Key") {
            CB_Sec->SetItemIndex(-1);
            CB_Sec->SetText("Both");
        } else if (encrypted) {
            SelectByText(CB_Sec, auth);
        } else {
            CB_Sec->SetItemIndex(kSecNone);
        }
    }
    // Decides which of the two security boxes is visible, based on the primary row's
    // authentication.
    SecurityDisplayRule();

    // 3.
    CB_SecChange(CB_Sec);
    GroupVisibility();

    // 4. Key size from the key's length, and the length limits.
    const size_t keyLength = Ed_KeyValue->Text().size();
    // The length of the key as read decides its size: 26 characters give index 1, 32 give index 2,
    // and any other length (for example 10) gives index 0.
    CB_KeySize->SetItemIndex(keyLength == 26 ? 1 : keyLength == 32 ? 2 : 0);
    SetKeyMaxLength();
    SetMaxLengths();

    // 5.
    if (Wide())
        UpdateEnabledControlsWide();
    else
        UpdateEnabledControls();

    // 6. Key slots 2 and 3 belong to WPA when another entry uses it.
    const std::string own = Lab_Idx->Caption();
    const TListItems& rows = MulSSIDListView->Items();
    for (int r = 0; r < rows.Count() && !WpaInUse; ++r) {
        const TListItem* row = rows[r];
        if (Cell(row, col::Index) == own) continue;
        WpaInUse = Cell(row, col::State) == "Enabled" &&
                   Cell(row, col::Encryption) != "Disabled" && !IsWepAuth(Cell(row, col::Auth));
    }
    if (WpaInUse)
        Fill(CB_IdxTmp, {"First", "Fourth"});
    else
        Fill(CB_IdxTmp, {"First", "Second", "Third", "Fourth"});
    SelectByText(CB_IdxTmp, CB_KeyIndex->Text());

    // 7. An ASCII key shows as its characters; a mask stays a mask.
    if (CB_KeyType->Text() == "ASCII") {
        const std::string key = Ed_KeyValue->Text();
        Ed_KeyValue->SetText(formparts::IsKeyMask(key)
                                 ? formparts::KeyMask(static_cast<int>(key.size() / 2))
                                 : HexToAscii(key));
    }
    // An unread table leaves nothing chosen that the rules above derived.
    GreyUnreadTable();
}

void TFM_MultiSSIDNewForm::SecurityDisplayRule() {
    // While the primary row's authentication names neither "Enterprise" nor "EAP", the shorter
    // CB_SecShow (without EAP) stands in for CB_Sec, which remains the box the rules read.
    const std::string primaryAuth = Cell(HiddenRow(0), col::Auth);
    if (primaryAuth.find("Enterprise") == std::string::npos &&
        primaryAuth.find("EAP") == std::string::npos) {
        CB_SecShow->SetVisible(true);
        CB_Sec->SetVisible(false);
        // "Both" is no item of either list: CB_SecShow becomes editable to show it as text.
        if (CB_Sec->Text() == "Both") {
            CB_SecShow->SetStyle(csDropDown);
            CB_SecShow->SetItemIndex(-1);
            CB_SecShow->SetText("Both");
        } else {
            CB_Sec->SetStyle(csDropDownList);
            CB_SecShow->SetStyle(csDropDownList);
            SelectByText(CB_SecShow, CB_Sec->Text());
        }
    } else {
        CB_SecShow->SetVisible(false);
        CB_Sec->SetVisible(true);
    }
}

// A WEP or None choice swaps the key box in. The hidden authentication box then follows by text; a
// text it lacks (such as "None") makes SelectByText pick its first item.
void TFM_MultiSSIDNewForm::CB_SecChange(TObject*) {
    const int sec = CB_Sec->ItemIndex();
    if (sec == kSecNone || sec == kSecOpen || sec == kSecShared) {
        GP_PSK->SetVisible(false);
        GP_KeySetting->SetVisible(true);
    }
    SelectByText(CB_Security, CB_Sec->Text());
    GroupVisibility();
    if (Wide())
        UpdateEnabledControlsWide();
    else
        UpdateEnabledControls();
}

// The two lists differ in order ("WPA2-PSK" is 4 here and 5 in CB_Sec), so the choice is carried
// over by text.
void TFM_MultiSSIDNewForm::CB_SecShowChange(TObject*) {
    SelectByText(CB_Sec, CB_SecShow->Text());
    CB_SecChange(CB_Sec);
}

// Three layouts. PSK shows the passphrase and hides the server rows at client height 488. EAP
// shows the RADIUS rows and, if supported, the accounting rows at 568. Any other choice, including
// none, shows the key box at 488.
void TFM_MultiSSIDNewForm::GroupVisibility() {
    const int sec = CB_Sec->ItemIndex();
    constexpr int kTallHeight = 568;
    if (IsPsk(sec)) {
        GP_PSK->SetCaption("PassPhrase Settings");
        GP_PSK->SetVisible(true);
        GP_KeySetting->SetVisible(false);
        for (TControl* c : std::initializer_list<TControl*>{Label_PassPhrase, Ed_PassPhrase})
            c->SetVisible(true);
        for (TControl* c : std::initializer_list<TControl*>{
                 Label_Radius, Ed_RiduisServ, Label_RadiusPort, Ed_RadiusPort, Label_RadiusSec,
                 Ed_RadiusSec, Label_AcntMode, CB_AcntMode, Label_AcntPort, Ed_AcntPort,
                 Label_AcntServ, Ed_AcntServ})
            c->SetVisible(false);
        GP_PSK->SetHeight(110);
        SetClientHeight(kTallHeight - 80);
    } else if (IsEap(sec)) {
        GP_PSK->SetCaption("Radius Server Settings");
        GP_PSK->SetVisible(true);
        GP_KeySetting->SetVisible(false);
        for (TControl* c : std::initializer_list<TControl*>{Label_PassPhrase, Ed_PassPhrase})
            c->SetVisible(false);
        for (TControl* c : std::initializer_list<TControl*>{Label_Radius, Ed_RiduisServ,
                                                             Label_RadiusPort, Ed_RadiusPort,
                                                             Label_RadiusSec, Ed_RadiusSec})
            c->SetVisible(true);
        for (TControl* c : std::initializer_list<TControl*>{
                 Label_AcntMode, CB_AcntMode, Label_AcntPort, Ed_AcntPort, Label_AcntServ,
                 Ed_AcntServ})
            c->SetVisible(AccountSupported);
        GP_PSK->SetHeight(190);
        SetClientHeight(kTallHeight);
    } else {
        GP_PSK->SetVisible(false);
        GP_KeySetting->SetVisible(true);
        SetClientHeight(kTallHeight - 80);
    }
    // The buttons sit 33 pixels above the top of the status bar, so they follow each height
    // change.
    const int buttons = ClientHeight() - StatusBar1->Height() - 33;
    for (TButton* b : {SaveButton, DelButton, ApplyBtn, CancelBtn})
        b->SetTop(buttons);
}

// With no size chosen, or a key type other than ASCII or HEX, the maximum length stays as it was.
void TFM_MultiSSIDNewForm::SetKeyMaxLength() {
    const int size = CB_KeySize->ItemIndex();
    if (size < 0 || size > 2) return;
    if (CB_KeyType->Text() == "ASCII" || CB_KeyType->Text() == "HEX")
        Ed_KeyValue->SetMaxLength(formparts::KeyLength(CB_KeyType->Text() == "ASCII", size));
}

// The limits match the checks: 32-character SSIDs, 63-character passphrases, five-digit ports, and
// 15 characters for a dotted IPv4 address.
void TFM_MultiSSIDNewForm::SetMaxLengths() {
    Ed_WLANID->SetMaxLength(4);
    Ed_SSID->SetMaxLength(32);
    Ed_GrpKey->SetMaxLength(7);
    Ed_PassPhrase->SetMaxLength(63);
    Ed_RadiusSec->SetMaxLength(32);
    Ed_RadiusPort->SetMaxLength(5);
    Ed_RiduisServ->SetMaxLength(15);
    Ed_AcntPort->SetMaxLength(5);
    Ed_AcntServ->SetMaxLength(15);
}

void TFM_MultiSSIDNewForm::CB_KeySizeChange(TObject*) {
    // A key typed for the old size or type cannot fit the new one, so it is cleared before the new
    // maximum is set.
    Ed_KeyValue->SetText("");
    SetKeyMaxLength();
    if (CB_KeySize->ItemIndex() < 0)
        ShowMessage("Please select key size!");
    else if (CB_KeyType->ItemIndex() < 0)
        ShowMessage("Key type is NULL!");
}

void TFM_MultiSSIDNewForm::CB_IdxTmpChange(TObject*) {
    // Copied by text, because CB_IdxTmp may offer only First and Fourth while CB_KeyIndex keeps
    // the device's full list.
    const int i = CB_KeyIndex->Items().IndexOf(CB_IdxTmp->Text());
    if (i >= 0) CB_KeyIndex->SetItemIndex(i);
}

// --- enabled controls ------------------------------------------------------------------

void TFM_MultiSSIDNewForm::UpdateEnabledControls() {
    // Disabled by default; the branches below enable only what the entry and its security allow.
    auto set = [](std::initializer_list<TControl*> controls, bool on) {
        for (TControl* c : controls) c->SetEnabled(on);
    };
    const std::initializer_list<TControl*> entryControls = {
        CB_CipherType, Ed_GrpKey, Ed_PassPhrase, CB_KeyType, CB_KeySize,
        CB_KeyIndex,   CB_IdxTmp, Ed_KeyValue,   CB_AcntMode};
    // Multi-SSID off: nothing of any entry can be edited or saved.
    if (!IfEnabMuSSID->Checked()) {
        // GroupBox2 stays: it holds the state boxes, which switch Multi-SSID
        // (and VLAN) on again.
        set({MultiGroupBox, CB_Idx, SaveButton, Ed_SSID, CB_Sec, CB_SecShow, Ed_WLANID}, false);
        set(entryControls, false);
    } else {
        set({GroupBox2, MultiGroupBox, CB_Idx, SaveButton}, true);
        // The VLAN ID is editable only while VLAN is on, even for the primary entry.
        Ed_WLANID->SetEnabled(CB_VLanState->Checked());
        // The primary entry (or no entry chosen) gives this form nothing but its VLAN ID.
        if (CB_Idx->ItemIndex() <= 0) {
            set({Ed_SSID, CB_Sec, CB_SecShow}, false);
            set(entryControls, false);
        } else {
            // When the main form reports mssidAndWdssupport as 1 and AP mode index 2 is chosen,
            // the security detail controls stay locked, while the SSID and CB_Sec remain editable.
            const bool bridgeLock = MainForm &&
                                    TMainForm::FieldAsInt(MainForm->mssidAndWdssupport) == 1 &&
                                    CB_ApMode->ItemIndex() == 2;
            set({CB_SecShow, CB_KeyType, CB_KeySize, CB_IdxTmp, Ed_KeyValue, Ed_PassPhrase,
                 CB_CipherType},
                !bridgeLock);
            set({CB_Sec, Ed_SSID}, true);
            const int sec = CB_Sec->ItemIndex();
            // None disables every key and passphrase control. EAP leaves the group key interval
            // off.
            if (sec == kSecNone)
                set(entryControls, false);
            else if (IsEap(sec))
                Ed_GrpKey->SetEnabled(false);
            else
                Ed_GrpKey->SetEnabled(!bridgeLock);
        }
    }
    // The accounting server and port are never editable here.
    Ed_AcntPort->SetEnabled(false);
    Ed_AcntServ->SetEnabled(false);
    // The grey rules run last, so a failed read overrides anything enabled above.
    GreyUnreadTable();
    GreyUnreadGroups();
}

// The same rules for the wide table, plus Broadcast, WMM and the priority choice, and without the
// bridge lock.
void TFM_MultiSSIDNewForm::UpdateEnabledControlsWide() {
    auto set = [](std::initializer_list<TControl*> controls, bool on) {
        for (TControl* c : controls) c->SetEnabled(on);
    };
    const std::initializer_list<TControl*> entryControls = {
        CB_CipherType, Ed_GrpKey, Ed_PassPhrase, CB_KeyType, CB_KeySize,
        CB_KeyIndex,   CB_IdxTmp, Ed_KeyValue,   CB_AcntMode};
    if (!IfEnabMuSSID->Checked()) {
        // GroupBox2 stays: it holds the state boxes.
        set({MultiGroupBox, CB_Idx, SaveButton, Ed_SSID, CB_Sec, CB_SecShow, Ed_WLANID,
             CB_Broadcast, CB_WMM, Cb_Priority},
            false);
        set(entryControls, false);
    } else {
        set({GroupBox2, MultiGroupBox, CB_Idx, SaveButton, CB_Broadcast, CB_WMM}, true);
        Ed_WLANID->SetEnabled(CB_VLanState->Checked());
        if (CB_Idx->ItemIndex() <= 0) {
            set({Ed_SSID, CB_Sec, CB_SecShow, CB_Broadcast, CB_WMM}, false);
            set(entryControls, false);
        } else {
            set({CB_SecShow, CB_KeyType, CB_KeySize, CB_IdxTmp, Ed_KeyValue, Ed_PassPhrase,
                 CB_CipherType, CB_Sec, Ed_SSID, CB_Broadcast, CB_WMM},
                true);
            const int sec = CB_Sec->ItemIndex();
            if (sec == kSecNone)
                set(entryControls, false);
            else
                Ed_GrpKey->SetEnabled(!IsEap(sec));
        }
    }
    Ed_AcntPort->SetEnabled(false);
    Ed_AcntServ->SetEnabled(false);
    GreyUnreadTable();
    GreyUnreadGroups();
}

// A table that could not be read leaves the entry controls holding nothing
// of the device's: none of them can be edited or saved.
void TFM_MultiSSIDNewForm::GreyUnreadTable() {
    // Derived choices are cleared. A list-style box can only drop its item; an editable one also
    // loses its text.
    if (!SsidTable || !SsidTable->ReadFailed()) return;
    // Choices the entry rules derive from the row would pose as the device's.
    for (TComboBox* c : {CB_Sec, CB_SecShow, CB_KeySize, CB_KeyType, CB_IdxTmp, CB_CipherType,
                         CB_Broadcast, CB_WMM}) {
        c->SetItemIndex(-1);
        if (c->Style() != csDropDownList) c->SetText("");
    }
    // Save stays: it reads the table again.
    for (TControl* c : std::initializer_list<TControl*>{
             DelButton, Ed_SSID, CB_Sec, CB_SecShow, Ed_WLANID, CB_Broadcast, CB_WMM,
             CB_CipherType, Ed_PassPhrase, CB_KeyType, CB_KeySize, CB_IdxTmp, Ed_KeyValue})
        c->SetEnabled(false);
}

// --- key helpers ------------------------------------------------------------------------

std::string TFM_MultiSSIDNewForm::HexToAscii(const std::string& text) {
    // Shows a hexadecimal key read from the device as its characters.
    return formparts::HexToAscii(text);
}

std::string TFM_MultiSSIDNewForm::AsciiToHex(const std::string& text) {
    // Produces lowercase hexadecimal, the case CheckHexKey sends.
    return formparts::AsciiToHex(text, formparts::HexCase::Lower);
}

bool TFM_MultiSSIDNewForm::IsKeyChanged() const {
    // Any text other than the mask counts as a new key, including empty text.
    return !formparts::IsKeyMask(Ed_KeyValue->Text());
}

bool TFM_MultiSSIDNewForm::CheckKeyLength() {
    // A key the user cannot edit is not checked; it is not sent either.
    if (!Ed_KeyValue->Enabled()) return true;
    struct Rule {
        const char* type;
        int size;
        size_t length;
        const char* text;
    };
    static const Rule rules[] = {
        {"HEX", 0, 10, "The Length of key value must be 10!"},
        {"HEX", 1, 26, "The Length of key value must be 26!"},
        {"HEX", 2, 32, "The Length of key value must be 32!"},
        {"ASCII", 0, 5, "The Length of key value must be 5!"},
        {"ASCII", 1, 13, "The Length of key value must be 13!"},
        {"ASCII", 2, 16, "The Lengh of key value must be 16!"},
    };
    const std::string type = CB_KeyType->Text();
    const int size = CB_KeySize->ItemIndex();
    // Only the rule matching both the type and the size index applies. An unknown type or no size
    // chosen matches no rule and passes. For example, HEX with 128 bits (size 1) needs exactly 26
    // characters.
    for (const Rule& r : rules) {
        if (type != r.type || size != r.size) continue;
        if (Ed_KeyValue->Text().size() != r.length) {
            Warn(r.text);
            Ed_KeyValue->SetFocus();
            return false;
        }
    }
    // An ASCII key stays in the edit as typed: CheckHexKey gives the
    // hexadecimal value that goes out.
    return true;
}

int TFM_MultiSSIDNewForm::CheckHexKey() {
    // Reset first, so that no key from an earlier save is sent.
    sendKey_ = false;
    outgoingKey_.clear();
    // A key the user cannot edit stays as the device has it.
    if (!Ed_KeyValue->Enabled()) return 0;
    // 0 keeps the device's key, 1 means the key was refused and the save stops, and 2 means
    // outgoingKey_ holds the hexadecimal value that OnCollected puts into the Key column.
    switch (formparts::OutgoingKey(Ed_KeyValue, CB_KeyType->Text() == "ASCII",
                                   formparts::HexCase::Lower, &outgoingKey_)) {
    case formparts::KeyUse::Keep:
        return 0;
    case formparts::KeyUse::Refused:
        return 1;
    case formparts::KeyUse::Send:
        break;
    }
    sendKey_ = true;
    return 2;
}

// --- column selection ------------------------------------------------------------------

void TFM_MultiSSIDNewForm::SetColumns(int first, int last, int access) {
    // The range is clamped to the list's length, so the narrow table's missing columns are
    // ignored.
    QvSNMPVarList& vars = SsidTable->request.vars;
    for (int c = first; c <= last && c < vars.Count(); ++c)
        vars.Item(c)->Access = access;
}

void TFM_MultiSSIDNewForm::AllColumnsWritable() {
    // Columns State through Wmm; the col numbering sets which columns that range covers.
    if (SsidTable) SetColumns(col::State, col::Wmm, QvAccess::ReadWrite);
}

bool TFM_MultiSSIDNewForm::SelectColumnsToWrite() {
    // Every column is turned off first; the steps below re-enable only what this entry's settings
    // call for.
    sendKey_ = false;
    SetColumns(col::State, col::Wmm, QvAccess::Invalid);
    // With Multi-SSID off no column is written, while the state groups still go out through
    // SaveEntry.
    if (!IfEnabMuSSID->Checked()) return true;
    SetColumns(col::State, col::State, QvAccess::ReadWrite);
    // A disabled entry writes only its state column.
    if (CB_IdvState->Text() != "Enabled") return true;
    const int sec = CB_Sec->ItemIndex();
    if (CB_Encry->Text() == "Enabled") {
        // WEP: the key and its type are written only when a new key was typed, while the key index
        // is always written.
        if (GP_KeySetting->Visible() && (sec == kSecOpen || sec == kSecShared)) {
            if (!CheckKeyLength()) return false;
            const int key = CheckHexKey();
            if (key == 1) return false;
            if (key == 2) {
                SetColumns(col::Key, col::Key, QvAccess::ReadWrite);
                SetColumns(col::KeyType, col::KeyType, QvAccess::ReadWrite);
            }
            SetColumns(col::KeyIndex, col::KeyIndex, QvAccess::ReadWrite);
        } else if (GP_PSK->Visible()) {
            // The PSK box also shows for EAP, so the cipher is written for both; the passphrase
            // only for PSK.
            SetColumns(col::Cipher, col::Cipher, QvAccess::ReadWrite);
            // A passphrase the user cannot edit stays as the device has it.
            if (IsPsk(sec) && Ed_PassPhrase->Enabled())
                SetColumns(col::PassPhrase, col::PassPhrase, QvAccess::ReadWrite);
        }
    }
    // The SSID, authentication, encryption and VLAN tag of an enabled entry always go out.
    for (int c : {col::Ssid, col::Auth, col::Encryption, col::VlanTag})
        SetColumns(c, c, QvAccess::ReadWrite);
    return true;
}

// --- save ---------------------------------------------------------------------------------

bool TFM_MultiSSIDNewForm::Outstanding() const {
    // Includes SavePending, which spans the gap between the two stages of a row write.
    return writes_.Running() || (SsidTable && (SsidTable->busy || SavePending));
}

// Panel 0 is where this form reports its outcomes.
void TFM_MultiSSIDNewForm::SetPanel(const std::string& text) {
    StatusBar1->Panels()[0]->SetText(text);
}

void TFM_MultiSSIDNewForm::Warn(const std::string& text, const char* caption) {
    MessageBox(this, text, caption, MB_OK | MB_ICONWARNING);
}

bool TFM_MultiSSIDNewForm::TableEditsHold() {
    // Checks each enabled, editable edit bound to a writable column against the group's
    // constraint, for example the VLAN ID against 1 to 4094. It stops at the first edit that
    // fails.
    for (int k = 0; k < SsidTable->AssociationCount(); ++k) {
        const ControlAssociation* a = SsidTable->Association(k);
        if (!a || !SsidTable->request.vars.IsWritable(a->variable)) continue;
        for (TControl* c : a->controls) {
            auto* edit = dynamic_cast<TEdit*>(c);
            if (!edit || !edit->Enabled() || edit->ReadOnly()) continue;
            if (!SsidTable->Constraint().CheckNow(edit)) return false;
        }
    }
    return true;
}

void TFM_MultiSSIDNewForm::SaveButtonClick(TObject*) {
    // A second click while anything is reading or writing does nothing.
    if (!SsidTable || !VlanState || Outstanding()) return;
    // No Refresh here: a Save reads first what could not be read, and
    // settings read only now are shown, not written.
    if (ReadAgainWhatFailed()) return;
    // Greyed: Multi-SSID is off or its state unread; the status bar tells.
    if (!SaveButton->Enabled() && SsidTable->ReadSucceeded()) return;
    // Without the device's table the entry controls hold nothing to save.
    if (!SsidTable->ReadSucceeded()) {
        SetPanel(SsidTable->ReadFailed() ? SsidTable->LastReadFailure().Message : "");
        return;
    }
    // Required only while VLAN is on, since the tag is written then.
    if (CB_VLanState->Checked() && Ed_WLANID->Text().empty()) {
        Warn("Please input VLAN ID!");
        Ed_WLANID->SetFocus();
        return;
    }
    // The row is written after the shared settings: its edits (the VLAN ID)
    // pass their ranges before anything goes out.
    if (!TableEditsHold()) return;
    const int entry = CB_Idx->ItemIndex();
    // The primary entry: the two state groups go out first, and then only its VLAN tag column,
    // once they succeed.
    if (entry <= 0) {
        // The primary entry takes only its VLAN tag from this form.
        writes_.Add(MssidState.get());
        writes_.Add(VlanState.get());
        writes_.Start([this](bool ok, const QvSNMPError& failure) {
            if (!ok) {
                SetPanel(failure.Message);
                return;
            }
            // The list's VLAN column follows the new state only after the device took it.
            VlanStateOn = CB_VLanState->Checked();
            SetColumns(col::State, col::Wmm, QvAccess::Invalid);
            SetColumns(col::VlanTag, col::VlanTag, QvAccess::ReadWrite);
            TableRead = false;
            // TableRead is false while the write runs and is set back if the write could not
            // start.
            if (!StartTableWrite(nullptr)) TableRead = true;
            AllColumnsWritable();
        });
        return;
    }

    // 3. A Multi-SSID entry.
    const int sec = CB_Sec->ItemIndex();
    // A saved entry is always enabled. Its encryption is set from the choice: None means Disabled,
    // anything else Enabled.
    CB_Encry->SetItemIndex(CB_Encry->Items().IndexOf(sec != kSecNone ? "Enabled" : "Disabled"));
    CB_IdvState->SetItemIndex(CB_IdvState->Items().IndexOf("Enabled"));
    // The key slot goes out from the visible choice only when the key box is shown.
    if (GP_KeySetting->Visible()) CB_IdxTmpChange(CB_IdxTmp);
    if (IfEnabMuSSID->Checked()) {
        const std::string ssid = Ed_SSID->Text();
        const char* problem = nullptr;
        // A leading blank or more than 32 characters is refused, as well as an empty SSID.
        if (ssid.empty())
            problem = "Please input SSID!";
        else if (ssid[0] == ' ')
            problem = "The first character can't be blank!";
        else if (ssid.size() > 32)
            problem = "The Max Length of SSID is 32!";
        if (problem) {
            Warn(problem);
            Ed_SSID->SetFocus();
            return;
        }
    }
    // 4. The shared settings, as far as the user can change them.
    const bool serverShown = GP_PSK->Visible();
    // The shared settings are checked only when their box is shown and the user can edit them.
    if (serverShown) {
        if (Ed_GrpKey->Enabled() && Ed_GrpKey->Text().empty()) {
            Warn("Please input a number between 300 and 9999999.");
            Ed_GrpKey->SetFocus();
            return;
        }
        const size_t pass = Ed_PassPhrase->Text().size();
        if (IsPsk(sec) && Ed_PassPhrase->Enabled() && (pass < 8 || pass > 63)) {
            Warn("The length of 802.11g PassPhrase is between 8 and 63.", "Error");
            Ed_PassPhrase->SetFocus();
            return;
        }
        if (IsEap(sec)) {
            if (Ed_RiduisServ->Enabled() && !TMainForm::IsValidIP(Ed_RiduisServ->Text())) {
                Warn("The Radius server's IP is illegal.", "Error");
                Ed_RiduisServ->SetFocus();
                return;
            }
            if (Ed_RadiusPort->Enabled() && Ed_RadiusPort->Text().empty()) {
                Warn("Please input a number between 1 and 65535.", "Error");
                Ed_RadiusPort->SetFocus();
                return;
            }
        }
    }
    // 6. No two enabled entries share an SSID.
    const std::string own = Lab_Idx->Caption();
    const TListItems& rows = MulSSIDListView->Items();
    for (int r = 0; r < rows.Count(); ++r) {
        const TListItem* row = rows[r];
        const std::string index = Cell(row, col::Index);
        // Compares the typed SSID with the other enabled rows. For example, own index "3" clashing
        // with index "2" reports Multi-SSID 2 as being the same as Multi-SSID 1.
        if (index == own || Cell(row, col::Ssid) != Ed_SSID->Text() ||
            Cell(row, col::State) != "Enabled")
            continue;
        const std::string n = IntToStr(StrToIntDef(own, 0) - 1);
        const std::string text =
            index == "1" ? "The 11g Multi-SSID " + n + "'s SSID is same as Primary SSID"
                         : "The 11g Multi-SSID " + n + "'s SSID is same as Multi-SSID " +
                               IntToStr(StrToIntDef(index, 0) - 1);
        Warn(text);
        Ed_SSID->SetFocus();
        return;
    }
    // 7. The row's columns; the key is checked on the way.
    if (!SelectColumnsToWrite()) {
        AllColumnsWritable();
        return;
    }
    // Every check passed: only now does anything go to the device.
    SaveEntry(serverShown, sec);
}

// The priority state goes out only when supported, and the Multi-SSID and VLAN states always do.
// After they succeed, AfterSharedWrites writes the row.
void TFM_MultiSSIDNewForm::SaveEntry(bool serverShown, int sec) {
    if (PrioritySupported) writes_.Add(Priority.get());
    writes_.Add(MssidState.get());
    writes_.Add(VlanState.get());
    // Shared settings go out only when the user can change them; unread,
    // the write names them before it leaves them as they are.
    if (serverShown && (Ed_GrpKey->Enabled() || GroupKey->ReadFailed()))
        writes_.Add(GroupKey.get());
    // RADIUS goes out for EAP only, when any of its edits is editable or its read failed.
    const bool radiusEditable =
        Ed_RiduisServ->Enabled() || Ed_RadiusPort->Enabled() || Ed_RadiusSec->Enabled();
    if (serverShown && IsEap(sec) && (radiusEditable || Radius->ReadFailed()))
        writes_.Add(Radius.get());
    writes_.Start([this, serverShown, sec](bool ok, const QvSNMPError& failure) {
        if (!ok) {
            // A failed shared write leaves the row unwritten and its columns all writable again.
            AllColumnsWritable();
            SetPanel(failure.Message);
            return;
        }
        AfterSharedWrites(serverShown, sec);
    });
}

// The warnings here inform but never stop the save: the row is written after them in any case.
void TFM_MultiSSIDNewForm::AfterSharedWrites(bool serverShown, int sec) {
    VlanStateOn = CB_VLanState->Checked();
    const std::string own = Lab_Idx->Caption();
    const TListItems& shown = LV_MultiSSID_User->Items();
    // 9. A WEP key slot that another entry uses too.
    if (GP_KeySetting->Visible() && sec != kSecNone) {
        for (int r = 0; r < shown.Count(); ++r) {
            // Each visible row is mapped back to its hidden row by entry, to read its key index.
            const TListItem* row = HiddenRow(EntryOf(shown[r]));
            if (shown[r]->ColumnText(2) != "WEP" || !row || Cell(row, col::Index) == own ||
                Cell(row, col::KeyIndex) != CB_KeyIndex->Text())
                continue;
            Warn("Key value is used by SSID! \nTo change Key value affects other SSID settings.");
            break;
        }
    }
    if (serverShown) {
        // 10.1 The group key interval is shared by every WPA entry.
        if (IsPsk(sec) && Ed_GrpKey->Text() != KeptGroupKey && !KeptGroupKey.empty()) {
            for (int r = 0; r < shown.Count(); ++r) {
                const std::string enc = shown[r]->ColumnText(2);
                if (enc == "WEP" || enc == "OFF") continue;
                Warn("Group Key Update Interval is used by SSID!\nTo change Group Key Update "
                     "Interval affects other SSID settings.");
                KeptGroupKey = Ed_GrpKey->Text();
                break;
            }
        }
        // 10.3 WPA takes key slots 2 and 3; the form leaves other entries as
        // they are, and says so.
        for (int r = 0; r < shown.Count(); ++r) {
            const int entry = EntryOf(shown[r]);
            const TListItem* row = HiddenRow(entry);
            if (entry == CB_Idx->ItemIndex() || shown[r]->ColumnText(2) != "WEP" || !row)
                continue;
            const std::string slot = Cell(row, col::KeyIndex);
            if (slot == "First" || slot == "Fourth") continue;
            Warn("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 "
                 "and 3 keeps its settings; change its key slot to First or Fourth.");
            break;
        }
    }
    WriteEntryRow();
}

void TFM_MultiSSIDNewForm::WriteEntryRow() {
    QvSNMPVarList& vars = SsidTable->request.vars;
    // The access of the first 12 columns is saved; TableWriteDone restores it for the second
    // stage.
    for (int c = 0; c < 12 && c < vars.Count(); ++c)
        savedAccess_[c] = vars.Item(c)->Access;
    // The first stage writes the SSID alone: every column from State to KeyType is turned off,
    // then Ssid is made writable again.
    SetColumns(col::State, col::KeyType, QvAccess::Invalid);
    SetColumns(col::Ssid, col::Ssid, QvAccess::ReadWrite);
    SavePending = true;
    bool sent = false;
    // If the write cannot start, nothing is pending and the columns are all writable again.
    if (!StartTableWrite(&sent)) {
        SavePending = false;
        AllColumnsWritable();
        return;
    }
    if (sent) GroupVisibility();
    AllColumnsWritable();
    // The table counts as unread until the write's reread answers.
    TableRead = false;
    SetPanel("Save Multi-SSID...!");
}

// --- delete, apply, close -------------------------------------------------------------

bool TFM_MultiSSIDNewForm::StartTableWrite(bool* sent) {
    try {
        // *sent gets Write's result. An exception is shown in the panel and gives false, which
        // lets the callers undo their pending state.
        const bool started = SsidTable->Write(false, true, "", nullptr);
        if (sent) *sent = started;
        return true;
    } catch (const std::exception& e) {
        SetPanel(e.what());
        return false;
    }
}

void TFM_MultiSSIDNewForm::DelButtonClick(TObject*) {
    if (!SsidTable || Outstanding()) return;
    TListItem* chosen = LV_MultiSSID_User->Selected();
    // Only a selected non-primary entry can be deleted.
    if (!chosen || chosen->Caption() == "Primary") return;
    SetColumns(col::State, col::Wmm, QvAccess::Invalid);
    // Deleting writes only the state column, set to Disabled; the row keeps its other values.
    CB_IdvState->SetItemIndex(CB_IdvState->Items().IndexOf("Disabled"));
    SetColumns(col::State, col::State, QvAccess::ReadWrite);
    SetPanel("Deleting...");
    StartTableWrite(nullptr);
    AllColumnsWritable();
}

void TFM_MultiSSIDNewForm::ApplyBtnClick(TObject*) {
    if (!MssidState || !VlanState || Outstanding()) return;
    // No Refresh here: what could not be read is read again first. A state
    // read only now was never before the user: nothing is written, the form
    // shows what the device holds.
    const bool mssidBefore = MssidState->ReadSucceeded();
    const bool vlanBefore = VlanState->ReadSucceeded();
    const bool readNow = ReadAgainWhatFailed();
    if (readNow && ((!mssidBefore && MssidState->ReadSucceeded()) ||
                    (!vlanBefore && VlanState->ReadSucceeded())))
        return;
    // Neither state was read: Apply would write nothing of the device's
    // or the user's, and restart the device for it.
    if (!MssidState->ReadSucceeded() && !VlanState->ReadSucceeded()) {
        SetPanel(MssidState->LastReadFailure().Message);
        return;
    }
    // The panel text is kept to be restored if the user declines the write.
    const std::string said = StatusBar1->Panels()[0]->Text();
    SetPanel("Apply the settings...");
    writes_.Add(MssidState.get());
    writes_.Add(VlanState.get());
    writes_.Start([this, said](bool ok, const QvSNMPError&) {
        if (!ok) {
            // A No to the question wrote nothing: the form stays as it was.
            SetPanel(writes_.Declined() ? said : "Set error!");
            return;
        }
        SetPanel("Setting success!");
        // After a successful Apply the waiting form runs.
        TFM_Waiting::Run();
    });
}

void TFM_MultiSSIDNewForm::CancelBtnClick(TObject*) { Close(); }

void TFM_MultiSSIDNewForm::FormCloseQuery(TObject*, bool& canClose) {
    // A read on its way does not hold the window: closing gives it up. A
    // save or Apply still writing does, so that no entry is left half
    // written; a write ends by itself, answered or timed out.
    canClose = !Writing();
}

bool TFM_MultiSSIDNewForm::Writing() const {
    // SavePending holds the window between the two stages of a row write, when the table itself
    // may be idle. A busy table holds it only when its last operation is 1.
    return writes_.Running() ||
           (SsidTable && (SavePending || (SsidTable->busy && SsidTable->lastOperation == 1)));
}

/*
 * Builds and runs a modal form for a device's wireless settings. It covers SSID, channel, Super G,
 * AP mode, the WDS and repeater addresses, the site survey and the security groups, plus a second
 * band page that starts hidden. Each set of device objects is read through a QvSNMPRequest2Edits
 * group bound to controls, many of them hidden carriers. Display rules then derive the visible
 * lists, enabled states and positions from those bound values and from capability fields on
 * MainForm. FormCreate and Refresh read the groups, run the rules and record the read values in
 * deviceValues_, which WritesChangeSomething compares against when WirelessApply writes. Closing
 * is refused while a scan or an Apply is still running.
 */
#include "forms/wireless/TFM_Wirless.h"

#include "app/MainUnit.h"
#include "app/TMainForm.h"
#include "base/SysUtils.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/FormParts.h"
#include "forms/wireless/WirelessApply.h"
#include "forms/wireless/WirelessParts.h"
#include "mib/WirelessVars.h"
#include "snmp/QvSNMPRequest.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

// Set by OpenWirelessForm for the time the modal form lives; the destructor clears it only when it
// still points at this instance.
TFM_Wirless* FM_Wirless = nullptr;
// Channel text kept across rebuilds of the channel list. It is taken right after the SSID group is
// read and on each user pick in CB_Chana, and is put back into Ed_Chana by AD_SuperModeChange
// whenever the plain channel list is shown.
std::string TFM_Wirless::SavedChannel;

using namespace wirelessparts;

namespace {

// Reads the text of one MainForm edit through a member pointer. It yields an empty string when
// MainForm or that edit is null, so callers compare against text rather than test pointers.
std::string CapText(TEdit* TMainForm::*field) {
    return MainForm && MainForm->*field ? (MainForm->*field)->Text() : std::string();
}

// Replaces every entry of the combo box but sets no selection; each caller picks the index itself,
// usually with SelectText and a fallback.
void SetItems(TComboBox* c, const std::vector<std::string>& items) {
    c->Items().Clear();
    for (const auto& s : items)
        c->Items().Add(s);
}

// The nine authentication names offered when the shown mode is 0. ApModeLayout copies them into
// the visible authentication list.
const char* const kAuthNine[] = {"Open System", "Shared Key", "Open System / Shared Key",
                                 "WPA-EAP",     "WPA-PSK",    "WPA2-EAP",
                                 "WPA2-PSK",    "WPA-Auto-EAP", "WPA-Auto-PSK"};

// A group whose values may be completed after the controls were collected.
class CompletedGroup : public QvSNMPRequest2Edits {
public:
    using QvSNMPRequest2Edits::QvSNMPRequest2Edits;
    // Runs after the base class has collected the controls' values, so it can overwrite variables
    // that no control carries.
    std::function<void()> OnCollected;
    // The base collection comes first: the hook's values must land last, or the collected control
    // values would overwrite them.
    void CollectValues() override {
        QvSNMPRequest2Edits::CollectValues();
        if (OnCollected) OnCollected();
    }
};

} // namespace

// --- construction ----------------------------------------------------------------

TFM_Wirless::TFM_Wirless(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_Wirless", .caption = "Home \\ Wireless", .position = poScreenCenter});
    // Must exist before BuildControls, which hands it the status bar through WriteBesideWindow.
    apply_ = std::make_unique<WirelessApply>(*this);
    BuildControls();
    // Same 32-character limit as the repeater SSID; FormCreate and FixedMaxLengths set it again
    // after the reads.
    Ed_SSIDa->SetMaxLength(32);
    Ed_SSIDg->SetMaxLength(32);
    // surveyIdle is cleared while a scan runs and blocks both a second scan and closing;
    // autoScanPresent and keyTypePresent stay false until their probe reads succeed.
    surveyAllowed = true;
    surveyIdle = true;
    autoScanPresent = false;
    keyTypePresent = false;
    // FormCreate is bound to OnCreate, not called here: the SNMP reads run only when the creation
    // step fires, after construction.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& can) { FormCloseQuery(s, can); };
}

TFM_Wirless::~TFM_Wirless() {
    // Only clears the global when it refers to this form, so deleting some other instance cannot
    // lose the live form's pointer.
    if (FM_Wirless == this) FM_Wirless = nullptr;
}

// Controls of this form are owned by their parent; most are one line high.
template <class T> static T* Make(TWinControl* parent, const std::string& name, int left, int top,
                                  int width, int height = 21) {
    // The parent is also made the owner, so each control is destroyed with its parent. The default
    // height of 21 fits one edit or combo row.
    return NewControl<T>(parent, parent, name, left, top, width, height);
}

// A drop-down list lets the user pick only among Items; the rules below select entries by text and
// otherwise fall back to an index.
static TComboBox* List(TWinControl* parent, const std::string& name, int left, int top, int width) {
    auto* c = Make<TComboBox>(parent, name, left, top, width);
    c->SetStyle(csDropDownList);
    return c;
}

// Places every control at a fixed spot; Relayout later moves the visible rows and groups. Controls
// at 0,0 with width 10 are hidden carriers: they hold the device's raw values for the SNMP groups
// and the rules read them.
void TFM_Wirless::BuildControls() {
    SetClientWidth(470);
    PC_Wirless = Make<TPageControl>(this, "PC_Wirless", 8, 8, 454, 600);
    TS_11a = new TTabSheet(PC_Wirless);
    TS_11a->SetName("TS_11a");
    TS_11g = new TTabSheet(PC_Wirless);
    TS_11g->SetName("TS_11g");
    // The second band page is neither shown nor enabled here. FormCreate binds its rows only when
    // its tab is visible, so with this state only the first page's objects are read.
    TS_11g->SetTabVisible(false);
    TS_11g->SetEnabled(false);
    PC_Wirless->SetActivePage(TS_11a);
    TWinControl* p = TS_11a;

    // Labels sit 3 pixels below their field's top so the text lines up with the field; Relayout
    // keeps the same offset for labels.
    Label1 = NewLabel(p, p, "Wireless Network Name(SSID)", 10, 10 + 3);
    Ed_SSIDa = Make<TEdit>(p, "Ed_SSIDa", 205, 10, 230);
    LB_SSIDBcast = NewLabel(p, p, "SSID Broadcast ", 10, 36 + 3);
    CB_SSIDBcasta = List(p, "CB_SSIDBcasta", 205, 36, 120);
    LB_Chan = NewLabel(p, p, "Channel", 10, 62 + 3);
    CB_Chana = List(p, "CB_Chana", 205, 62, 70);
    Ed_RaFreqa = Make<TEdit>(p, "Ed_RaFreqa", 285, 62, 50);
    Ed_RaFreqa->SetReadOnly(true);
    LB_GHz = NewLabel(p, p, "GHz", 337, 62 + 3);
    CB_AuSc = Make<TCheckBox>(p, "CB_AuSc", 205, 86, 160);
    CB_AuSc->SetCaption("Auto Channel Scan");
    // Hidden carrier of the device's channel; the visible CB_Chana is filled from a channel list
    // by FillChannels, which selects the entry equal to this text.
    Ed_Chana = Make<TEdit>(p, "Ed_Chana", 0, 0, 10);
    Ed_ChanLista = Make<TEdit>(p, "Ed_ChanLista", 0, 0, 10);
    Label24 = NewLabel(p, p, "Super G Mode", 10, 110 + 3);
    // AD_SuperMode and CB_SuModeRpt share one spot. RepeaterSuperGRule shows exactly one of them
    // and hides the other.
    AD_SuperMode = List(p, "AD_SuperMode", 205, 110, 200);
    CB_SuModeRpt = List(p, "CB_SuModeRpt", 205, 110, 200);
    SetItems(CB_SuModeRpt, {"Disable", "Enable"});
    Ed_DynChLista = Make<TEdit>(p, "Ed_DynChLista", 0, 0, 10);
    Ed_StatChLista = Make<TEdit>(p, "Ed_StatChLista", 0, 0, 10);
    // The hidden combo holds the device's own mode list, and its index drives MacEditRule and the
    // survey. The visible list below is rebuilt by BuildApModeList and is mapped back by
    // ED_APModeTempComboBoxtestChange.
    ED_APModeComboBox = List(p, "ED_APModeComboBox", 0, 0, 10);
    ED_ApMode = NewLabel(p, p, "AP Mode", 10, 136 + 3);
    ED_APModeTempComboBox = List(p, "ED_APModeTempComboBox", 205, 136, 200);

    GroupBox1 = Make<TGroupBox>(p, "GroupBox1", 6, 164, 436, 130);
    GroupBox1->SetCaption(" WDS with AP ");
    NewLabel(GroupBox1, GroupBox1, "Remote AP MAC Address", 10, 18 + 3);
    // Eight address edits in two rows of four, 105 pixels apart. For example k = 5 gives left 10 +
    // 1*105 = 115 and top 42 + 1*28 = 70.
    for (int k = 0; k < 8; ++k) {
        Ed_ReMAddra[k] = Make<TEdit>(GroupBox1, "Ed_ReMAddra" + std::to_string(k),
                                     10 + (k % 4) * 105, 42 + (k / 4) * 28, 100);
        Ed_ReMAddra[k]->SetMaxLength(12);
    }
    // Same top as GroupBox1: ApModeLayout never shows both, and Relayout stacks whichever is
    // visible.
    GroupBox2 = Make<TGroupBox>(p, "GroupBox2", 6, 164, 436, 72);
    GroupBox2->SetCaption(" AP Repeater  ");
    NewLabel(GroupBox2, GroupBox2, "Root AP MAC Address  ", 10, 18 + 3);
    Ed_RoMAddra0 = Make<TEdit>(GroupBox2, "Ed_RoMAddra0", 180, 18, 120);
    Ed_RoMAddra0->SetMaxLength(12);
    NewLabel(GroupBox2, GroupBox2, "SSID", 10, 44 + 3);
    Ed_SSID = Make<TEdit>(GroupBox2, "Ed_SSID", 180, 44, 240);
    Ed_SSID->SetMaxLength(32);
    // The client's root takes the repeater's place in the client mode.
    Ed_CRoMAddra0 = Make<TEdit>(GroupBox2, "Ed_CRoMAddra0", 180, 18, 120);
    Ed_CRoMAddra0->SetMaxLength(12);
    // The list takes the group's width so that every column shows.
    GroupBox3 = Make<TGroupBox>(p, "GroupBox3", 6, 240, 436, 158);
    // The scan button's position and the group's width are widened by SizeSurveyColumns when the
    // columns need more room.
    GroupBox3->SetCaption(" Site Survey ");
    SiteServeyListView = Make<TListView>(GroupBox3, "SiteServeyListView", 10, 18, 416, 100);
    SiteServeyListView->SetViewStyle(vsReport);
    SiteServeyListView->SetRowSelect(true);
    SiteScan = Make<TButton>(GroupBox3, "SiteScan", 354, 124, 72, 25);
    SiteScan->SetCaption("Scan");
    // Hidden carrier of the survey trigger; SiteScanClick selects entry 1 and writes it to start a
    // scan.
    SiteScanComboBox = List(GroupBox3, "SiteScanComboBox", 0, 0, 10);

    Authentication = NewLabel(p, p, "Authentication", 10, 300 + 3);
    // The hidden list is bound to the device's authentication object. The visible one beside it
    // holds only the entries the current mode allows, and the two are matched by text.
    Ed_SecAutha = List(p, "Ed_SecAutha", 0, 0, 10);
    Ed_SecAuthaTemp = List(p, "Ed_SecAuthaTemp", 205, 300, 200);

    // GroupBox4, 5 and 6 all start at top 326. SecurityLayout decides which of them show, and
    // Relayout stacks the shown ones.
    GroupBox4 = Make<TGroupBox>(p, "GroupBox4", 6, 326, 436, 190);
    GroupBox4->SetCaption(" Key Settings ");
    NewLabel(GroupBox4, GroupBox4, "Encryption ", 10, 18 + 3);
    Ed_SecEncypa = List(GroupBox4, "Ed_SecEncypa", 120, 18, 90);
    NewLabel(GroupBox4, GroupBox4, "Key Type ", 220, 18 + 3);
    Ed_KeyType = List(GroupBox4, "Ed_KeyType", 300, 18, 90);
    NewLabel(GroupBox4, GroupBox4, "Key Size", 10, 44 + 3);
    Ed_KeySize = List(GroupBox4, "Ed_KeySize", 120, 44, 90);
    NewLabel(GroupBox4, GroupBox4, "Valid Key", 220, 44 + 3);
    Ed_SecValKeya = List(GroupBox4, "Ed_SecValKeya", 300, 44, 90);
    // The edits are named Ed_Key1a to Ed_Key4a and masked. Their 32-character limit is narrowed
    // later by KeyEditLengths to fit the key type and size.
    const char* keyCaptions[4] = {"First Key ", "Second Key ", "Third Key ", "Fourth Key "};
    for (int k = 0; k < 4; ++k) {
        NewLabel(GroupBox4, GroupBox4, keyCaptions[k], 10, 72 + k * 28 + 3);
        Ed_Keya[k] = Make<TEdit>(GroupBox4, "Ed_Key" + std::to_string(k + 1) + "a", 120, 72 + k * 28,
                                 300);
        Ed_Keya[k]->SetMaxLength(32);
        Ed_Keya[k]->SetPasswordChar('*');
    }

    // Two label and field pairs a row: labels 10 and 232, fields 122 and 346/370.
    GroupBox5 = Make<TGroupBox>(p, "GroupBox5", 6, 326, 436, 182);
    // Full height 182 holds the accounting rows at tops 122 and 148; ShowOptionalRows cuts it to
    // 130 when accounting is hidden.
    GroupBox5->SetCaption(" Radius Server Settings ");
    NewLabel(GroupBox5, GroupBox5, "Cipher Type", 10, 18 + 3);
    CiphertypeComboBox = List(GroupBox5, "CiphertypeComboBox", 122, 18, 90);
    // The range in the caption matches the "%u{n300x9999999}" format bound to GroupKeyEdit, and
    // FixedMaxLengths caps the edit at 7 digits, the width of 9999999.
    NewLabel(GroupBox5, GroupBox5, "Group Key Update Interval   [ 300 - 9999999 ]", 10, 44 + 3);
    GroupKeyEdit = Make<TEdit>(GroupBox5, "GroupKeyEdit", 346, 44, 80);
    NewLabel(GroupBox5, GroupBox5, "Radius Server ", 10, 70 + 3);
    RadiusServerEdit = Make<TEdit>(GroupBox5, "RadiusServerEdit", 122, 70, 104);
    NewLabel(GroupBox5, GroupBox5, "Radius Port (1-65535)", 232, 70 + 3);
    RadiusportEdit = Make<TEdit>(GroupBox5, "RadiusportEdit", 370, 70, 56);
    NewLabel(GroupBox5, GroupBox5, "Radius Secret", 10, 96 + 3);
    RadiusSecretEdit = Make<TEdit>(GroupBox5, "RadiusSecretEdit", 122, 96, 104);
    RadiusSecretEdit->SetPasswordChar('*');
    Label25 = NewLabel(GroupBox5, GroupBox5, "Accounting Mode", 10, 122 + 3);
    CB_AcntEnable = List(GroupBox5, "CB_AcntEnable", 122, 122, 90);
    Label5 = NewLabel(GroupBox5, GroupBox5, "Accounting Server", 10, 148 + 3);
    Ed_AcntServer = Make<TEdit>(GroupBox5, "Ed_AcntServer", 122, 148, 104);
    Label26 = NewLabel(GroupBox5, GroupBox5, "Accounting Port", 232, 148 + 3);
    Ed_AcntPort = Make<TEdit>(GroupBox5, "Ed_AcntPort", 370, 148, 56);

    GroupBox6 = Make<TGroupBox>(p, "GroupBox6", 6, 326, 436, 100);
    GroupBox6->SetCaption(" PassPhrase Settings ");
    NewLabel(GroupBox6, GroupBox6, "Cipher Type", 10, 18 + 3);
    CipherforPSKBox = List(GroupBox6, "CipherforPSKBox", 200, 18, 90);
    NewLabel(GroupBox6, GroupBox6, "Group Key Update Interval", 10, 44 + 3);
    GroupKeyPSKEdit = Make<TEdit>(GroupBox6, "GroupKeyPSKEdit", 200, 44, 90);
    NewLabel(GroupBox6, GroupBox6, "PassPhrase ", 10, 70 + 3);
    PassPhrasePSKEdit = Make<TEdit>(GroupBox6, "PassPhrasePSKEdit", 200, 70, 220);
    PassPhrasePSKEdit->SetPasswordChar('*');

    GroupBox7 = Make<TGroupBox>(p, "GroupBox7", 6, 480, 436, 130);
    GroupBox7->SetCaption("Secondary  Radius Server Settings ");
    NewLabel(GroupBox7, GroupBox7, "Radius Server ", 10, 18 + 3);
    Ed_SecRadiusServer = Make<TEdit>(GroupBox7, "Ed_SecRadiusServer", 122, 18, 104);
    NewLabel(GroupBox7, GroupBox7, "RADIUS Mode ", 232, 18 + 3);
    CB_SecRadiusMode = List(GroupBox7, "CB_SecRadiusMode", 346, 18, 80);
    NewLabel(GroupBox7, GroupBox7, "Radius Secret", 10, 44 + 3);
    Ed_SecRadiusSecret = Make<TEdit>(GroupBox7, "Ed_SecRadiusSecret", 122, 44, 104);
    Ed_SecRadiusSecret->SetPasswordChar('*');
    NewLabel(GroupBox7, GroupBox7, "Radius Port (1-65535)", 232, 44 + 3);
    Ed_SecRadiusport = Make<TEdit>(GroupBox7, "Ed_SecRadiusport", 370, 44, 56);
    NewLabel(GroupBox7, GroupBox7, "Accounting Server", 10, 70 + 3);
    Ed_SecAccountServer = Make<TEdit>(GroupBox7, "Ed_SecAccountServer", 122, 70, 104);
    NewLabel(GroupBox7, GroupBox7, "Accounting Mode ", 232, 70 + 3);
    CB_SecAccountMode = List(GroupBox7, "CB_SecAccountMode", 346, 70, 80);
    NewLabel(GroupBox7, GroupBox7, "Accounting Port (1-65535)", 10, 96 + 3);
    Ed_SecAccountPort = Make<TEdit>(GroupBox7, "Ed_SecAccountPort", 182, 96, 56);
    // Hidden support flags: a text of "1" in either makes ReadBackupGroups create the matching
    // secondary-server group.
    Ed_RaduisSupport = Make<TEdit>(p, "Ed_RaduisSupport", 0, 0, 10);
    Ed_AccountSupport = Make<TEdit>(p, "Ed_AccountSupport", 0, 0, 10);

    // Hidden carriers for the radio, the b/g mode, the WDS consistency mark, the firmware text,
    // the Multi-SSID state and table, and the seven per-SSID and three guest lists. Rules and
    // checks read them, but the user never sees them.
    CbxRadio = List(p, "CbxRadio", 0, 0, 10);
    CB_bgmode = List(p, "CB_bgmode", 0, 0, 10);
    CB_gmultioverwds = List(p, "CB_gmultioverwds", 0, 0, 10);
    Ed_Firmware = Make<TEdit>(p, "Ed_Firmware", 0, 0, 10);
    CB_MultEnable = List(p, "CB_MultEnable", 0, 0, 10);
    for (int k = 0; k < 7; ++k) {
        CB_MultEncyt[k] = List(p, "CB_MultEncyt" + std::to_string(k + 1), 0, 0, 10);
        CB_MultiAuth[k] = List(p, "CB_MultiAuth" + std::to_string(k + 1), 0, 0, 10);
    }
    LV_Multi2 = Make<TListView>(p, "LV_Multi2", 0, 0, 10, 10);
    Master_ComboBox = List(p, "Master_ComboBox", 0, 0, 10);
    for (int k = 0; k < 3; ++k) {
        Guest_ComboBox[k] = List(p, "Guest" + std::to_string(k + 1) + "_ComboBox", 0, 0, 10);
        GuestEncry_ComboBox[k] =
            List(p, "GuestEncry" + std::to_string(k + 1) + "_ComboBox", 0, 0, 10);
        GuestKeyIndex_ComboBox[k] =
            List(p, "GuestKeyIndex" + std::to_string(k + 1) + "_ComboBox", 0, 0, 10);
    }
    // All carriers are hidden in one pass; the per-SSID and guest arrays follow in their own
    // loops.
    for (TControl* c : std::vector<TControl*>{
             Ed_Chana, Ed_ChanLista, Ed_DynChLista, Ed_StatChLista, ED_APModeComboBox,
             Ed_CRoMAddra0, SiteScanComboBox, Ed_SecAutha, Ed_RaduisSupport, Ed_AccountSupport,
             CbxRadio, CB_bgmode, CB_gmultioverwds, Ed_Firmware, CB_MultEnable, LV_Multi2,
             Master_ComboBox})
        c->Hide();
    for (int k = 0; k < 7; ++k) {
        CB_MultEncyt[k]->Hide();
        CB_MultiAuth[k]->Hide();
    }
    for (int k = 0; k < 3; ++k) {
        Guest_ComboBox[k]->Hide();
        GuestEncry_ComboBox[k]->Hide();
        GuestKeyIndex_ComboBox[k]->Hide();
    }

    // The second band's rows; FormCreate binds them only when this page's tab is visible.
    TWinControl* g = TS_11g;
    NewLabel(g, g, "Wireless Network Name(SSID)", 10, 10 + 3);
    Ed_SSIDg = Make<TEdit>(g, "Ed_SSIDg", 190, 10, 240);
    NewLabel(g, g, "SSID Broadcast ", 10, 36 + 3);
    CB_SSIDBcastg = List(g, "CB_SSIDBcastg", 190, 36, 120);
    NewLabel(g, g, "Channel", 10, 62 + 3);
    CB_Chang = List(g, "CB_Chang", 190, 62, 70);
    Ed_RaFreqg = Make<TEdit>(g, "Ed_RaFreqg", 270, 62, 50);
    Ed_RaFreqg->SetReadOnly(true);
    Ed_ChanListg = Make<TEdit>(g, "Ed_ChanListg", 0, 0, 10);
    Ed_Chang = Make<TEdit>(g, "Ed_Chang", 0, 0, 10);
    Ed_ChanListg->Hide();
    Ed_Chang->Hide();

    // Button tops here are provisional: Relayout puts them 10 pixels below the page control.
    Bt_Apply = Make<TButton>(this, "Bt_Apply", 150, 620, 75, 25);
    Bt_Apply->SetCaption("Apply");
    Bt_Refresh = Make<TButton>(this, "Bt_Refresh", 235, 620, 75, 25);
    Bt_Refresh->SetCaption("Refresh");
    Bt_Close = Make<TButton>(this, "Bt_Close", 320, 620, 75, 25);
    Bt_Close->SetCaption("Close");
    // Aligned to the bottom, it keeps its place when Relayout changes the client height.
    StatusBar = Make<TStatusBar>(this, "StatusBar", 0, 0, 470, 20);
    StatusBar->SetAlign(alBottom);
    // Security settings may take the device long: Apply's writes run beside
    // the window, which paints, takes Close and refuses a second Apply.
    apply_->WriteBesideWindow(StatusBar);
    // Panel 0 is where the scan and refresh groups report their progress and errors.
    StatusBar->Panels().Add()->SetWidth(400);

    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Refresh->OnClick = [this](TObject* s) { Bt_RefreshClick(s); };
    Bt_Close->OnClick = [this](TObject* s) { Bt_CloseClick(s); };
    SiteScan->OnClick = [this](TObject* s) { SiteScanClick(s); };
    SiteServeyListView->OnClick = [this](TObject* s) { SiteServeyListViewClick(s); };
    // The mode change handler is assigned before it is copied below; copying first would hand the
    // fourteen Multi-SSID lists an empty handler.
    ED_APModeTempComboBox->OnChange = [this](TObject* s) { ED_APModeTempComboBoxtestChange(s); };
    for (int k = 0; k < 7; ++k) {
        // Any change in a per-SSID encryption or authentication list re-runs the mode rules and
        // the Multi-SSID warning, just as a mode change does.
        CB_MultEncyt[k]->OnChange = ED_APModeTempComboBox->OnChange;
        CB_MultiAuth[k]->OnChange = ED_APModeTempComboBox->OnChange;
    }
    Ed_SecAuthaTemp->OnChange = [this](TObject* s) { Ed_SecAuthaTempChange(s); };
    Ed_SecAutha->OnChange = [this](TObject* s) { Ed_SecAuthaChange(s); };
    Ed_SecEncypa->OnChange = [this](TObject* s) { Ed_SecEncypaChange(s); };
    Ed_SecValKeya->OnChange = [this](TObject* s) { Ed_SecValKeyaChange(s); };
    Ed_KeyType->OnChange = [this](TObject* s) { Ed_KeyTypeChange(s); };
    Ed_KeySize->OnChange = [this](TObject* s) { Ed_KeySizeChange(s); };
    CB_AuSc->OnClick = [this](TObject* s) { CB_AuScChange(s); };
    CB_Chana->OnChange = [this](TObject* s) { CB_ChanaChange(s); };
    AD_SuperMode->OnChange = [this](TObject* s) { AD_SuperModeChange(s); };
    CB_SuModeRpt->OnChange = [this](TObject* s) { CB_SuModeRptChange(s); };
    CB_bgmode->OnChange = [this](TObject* s) { CB_bgmodeChange(s); };
    CB_AcntEnable->OnChange = [this](TObject* s) { CB_AcntEnableChange(s); };
    CB_SecAccountMode->OnChange = [this](TObject* s) { CB_SecAccountModeChange(s); };
    CB_SecRadiusMode->OnChange = [this](TObject* s) { CB_SecRadiusModeChange(s); };
    Ed_SSID->OnChange = [this](TObject* s) { Ed_SSIDChange(s); };
    Ed_SSIDa->OnChange = [this](TObject* s) { Ed_SSIDaChange(s); };
}

// --- groups ----------------------------------------------------------------------

// Time-outs are given in milliseconds; the request counts hundredths.
std::unique_ptr<QvSNMPRequest2Edits> TFM_Wirless::NewGroup(const QvSNMPVar* table, int kind,
                                                           int keys, int mode, int timeoutMs) {
    // Builds a plain group on the given table and narrows kind and keys to the request's types.
    // For example timeoutMs 800 becomes a Timeout of 80 hundredths. A timeoutMs of 0 or less
    // leaves the request's own timeout.
    auto g = std::make_unique<QvSNMPRequest2Edits>(this);
    g->request.vars = QvSNMPVarList(table, static_cast<uint8_t>(kind), static_cast<uint32_t>(keys));
    g->mode = static_cast<uint8_t>(mode);
    // A read that ends after the form's reads were summed up tells its
    // failure in the status line too, not in a box of its own.
    if (mode == 1) g->SetStatusBar(StatusBar);
    if (timeoutMs > 0) g->request.Timeout = timeoutMs / 10;
    return g;
}

// Maps a visible entry to a mode number by its text. Exact names are tested first, then
// substrings, so both "AP Repeater" and "Universal Repeater" count as repeater. Empty or unknown
// text, as with no selection, gives -1, which the rules treat as "show no mode group".
int TFM_Wirless::ModeOfEntry(const std::string& text) {
    if (text == "Access Point") return kModeAccessPoint;
    if (text == "WDS with AP" || text == "PtP Bridge") return kModeWdsWithAp;
    if (text == "WDS" || text == "PtMP Bridge") return kModeWds;
    if (Contains(text, "Repeater")) return kModeRepeater;
    if (Contains(text, "Client")) return kModeClient;
    return -1;
}

// The list holds only the modes the device offers, so an entry's place says
// nothing: the rules go by what the chosen entry stands for.
int TFM_Wirless::ShownMode() const { return ModeOfEntry(ED_APModeTempComboBox->Text()); }

// Decides between the full and the reduced form. Characters 4 to 7 of a model name of at least 8
// characters must be "7300", and the firmware text from its second character on is compared as a
// string. For example a firmware text whose characters 1 to 4 are "2.15" passes, since "2.15" >=
// "2.11". A Multi-SSID capability text of "1" selects the full layout on its own.
bool TFM_Wirless::ComputeFullLayout() {
    const std::string model = g_ModelName;
    const std::string digits = model.size() >= 8 ? model.substr(4, 4) : std::string();
    const std::string fw = CapText(&TMainForm::Ed_FwVer);
    const std::string v = fw.size() > 1 ? fw.substr(1, 4) : std::string();
    return (digits == "7300" && (v == "2.10" || v >= "2.11")) ||
           CapText(&TMainForm::ifMultiSSID_Edit) == "1";
}

void TFM_Wirless::FormCreate(TObject*) {
    // fullLayout must be known before any group is made: ShowOptionalRows and SecurityLayout
    // return early or skip their work without it.
    fullLayout = ComputeFullLayout();
    if (TS_11a->TabVisible()) TS_11a->SetCaption(g_BandCaption);
    if (TS_11g->TabVisible()) TS_11g->SetCaption(g_BandCaption);
    if (fullLayout)
        CreateFullLayoutGroups();
    else
        ShrinkLayout();

    // 1. SSID, channel and radio frequency of each visible band.
    req2SSID = NewGroup(mib::wlSsidTable, MVT_SV, 0, 0, 800);
    // Variables 0 to 4 belong to the first band and 5 to 9 to the second; only the bands whose
    // tabs show get their access set and their controls bound.
    req2SSID->caption = "Wireless Network Name(SSID), SSID Broadcast, Channel";
    if (TS_11a->TabVisible()) {
        // The SSID, broadcast and channel are written back; the channel list and the frequency are
        // only read.
        SetAccessRange(req2SSID.get(), 0, 2, kRW);
        SetAccessRange(req2SSID.get(), 3, 4, kRO);
        req2SSID->AssociateEdits(0, "%s", Ed_SSIDa);
        req2SSID->AssociateComboBox(1, CB_SSIDBcasta);
        req2SSID->AssociateEdits(2, "%s", Ed_Chana);
        req2SSID->AssociateEdits(3, "%s", Ed_ChanLista);
        req2SSID->AssociateEdits(4, "%s", Ed_RaFreqa);
    }
    if (TS_11g->TabVisible()) {
        SetAccessRange(req2SSID.get(), 5, 7, kRW);
        SetAccessRange(req2SSID.get(), 8, 9, kRO);
        req2SSID->AssociateEdits(5, "%s", Ed_SSIDg);
        req2SSID->AssociateComboBox(6, CB_SSIDBcastg);
        req2SSID->AssociateEdits(7, "%s", Ed_Chang);
        req2SSID->AssociateEdits(8, "%s", Ed_ChanListg);
        req2SSID->AssociateEdits(9, "%s", Ed_RaFreqg);
    }
    // Given the status bar explicitly, since only mode 1 groups get it from NewGroup.
    req2SSID->SetStatusBar(StatusBar);
    req2SSID->Read();
    // Taken right after the read, so the first rebuild of the channel list restores the device's
    // channel instead of an earlier value.
    SavedChannel = Ed_Chana->Text();

    // 2. Super G, its list by the device's turbo modes.
    req2SuperG = NewGroup(mib::wlSuperGTable, SVT_SV, 0, 0, 1000);
    req2SuperG->caption = "Super G Mode";
    // The option list is chosen before Read: turbo 0 takes the first list, turbo 2 the second, and
    // every other value, 1 included, the third.
    const int turbo = Cap(&TMainForm::ED_Turbomode);
    req2SuperG->request.vars.Item(0)->OptionList =
        turbo == 0 ? &mib::wlSuperG2List : turbo == 2 ? &mib::wlSuperG3List : &mib::wlSuperG4List;
    req2SuperG->AssociateComboBox(0, AD_SuperMode);
    req2SuperG->Read();
    // Runs after the read because it copies AD_SuperMode's text into the repeater's two-entry
    // list.
    RepeaterSuperGRule();

    // 3. Turbo channel lists. Both are blank-separated lists, shown as text.
    req2DynCh = NewGroup(mib::wlDynamicChannelTable, SVT_SV, 0, 0, 1000);
    req2DynCh->caption = "Super G channels";
    // Marked optional, so firmware without the object reports the read as absent rather than as a
    // failure; ReadChannelLists relies on that distinction.
    req2DynCh->probe = true;
    req2DynCh->AssociateEdits(0, "%s", Ed_DynChLista);
    req2StatCh = NewGroup(mib::wlStaticChannelTable, SVT_SV, 0, 0, 1000);
    req2StatCh->caption = "Super G channels";
    req2StatCh->probe = true;
    req2StatCh->AssociateEdits(0, "%s", Ed_StatChLista);
    // These lists must be read before AD_SuperModeChange below, which fills the visible channels
    // from them.
    ReadChannelLists();

    // 4. WDS consistency (optional) and the radio.
    req2WdsCons = NewGroup(mib::wlWdsConsistencyTable, MVT_SV, 0, 0, 5000);
    req2WdsCons->caption = "WDS and Multi-SSID consistency";
    req2WdsCons->AssociateComboBox(0, CB_gmultioverwds);
    // The consistency mark is the form's own, set as the write goes out.
    req2WdsCons->OnBeforeWrite = [this] { CB_gmultioverwds->SetItemIndex(1); };
    // Optional in every layout: firmware without it is neither asked nor
    // written; only the full layout writes it.
    req2WdsCons->probe = true;
    req2WdsCons->Read();
    // Remembered on each read and refresh; a read that fails or finds no object counts as not
    // present.
    wdsConsistencyPresent = req2WdsCons->ReadSucceeded();
    // Mode 1 gets the status bar from NewGroup; Refresh skips this group while it is still busy.
    req2Radio = NewGroup(mib::wlRadioTable, MVT_SV, 0, 1, 1000);
    req2Radio->caption = "Radio";
    req2Radio->AssociateComboBox(0, CbxRadio);
    req2Radio->Read();

    // 5.
    AD_SuperModeChange(nullptr);
    // The Super G change rebuilds CB_Chana from the list the turbo setting and the Super G entry
    // call for, and then applies the channel rules.
    if (wifiModePresent) CB_bgmodeChange(nullptr);
    // The second band's list is filled here too; the call on a hidden page only prepares its
    // combo.
    FillChannels(CB_Chana, Ed_ChanLista->Text(), Ed_Chana);
    FillChannels(CB_Chang, Ed_ChanListg->Text(), Ed_Chang);
    Ed_SSIDa->SetMaxLength(32);
    Ed_SSIDg->SetMaxLength(32);
    // Snapshotting after the rules ran means a value a rule set on opening, such as a forced SSID
    // broadcast entry, does not count as a user change when Apply compares.
    ShowReadOutcome();
    NoteDeviceValues();
}

// In the reduced layout none of the mode, survey or security groups is created, so their rows and
// boxes are hidden instead.
void TFM_Wirless::ShrinkLayout() {
    for (TControl* c : std::vector<TControl*>{CB_AuSc, GroupBox1, GroupBox2, GroupBox3,
                                              Authentication, Ed_SecAutha, Ed_SecAuthaTemp,
                                              GroupBox4, GroupBox5, GroupBox6, GroupBox7,
                                              ED_ApMode, ED_APModeTempComboBox})
        c->Hide();
}

// The display rules come last because they read values the earlier groups bound and read.
void TFM_Wirless::CreateFullLayoutGroups() {
    CreateFirmwareAndAutoScanGroups();
    CreateModeGroups();
    CreateSecurityGroups();
    CreateMultiSsidGroups();
    CreateRadiusGroups();
    CreatePassphraseAndSurveyGroups();
    ApplyOpeningLayout();
}

// The firmware text and the optional auto-scan box.
void TFM_Wirless::CreateFirmwareAndAutoScanGroups() {
    // Timeout 0 keeps the request's default. The firmware text only feeds PskCipherList's check
    // for "2.40".
    req2Firmware = NewGroup(mib::wlFirmwareTable, SVT_SV, 0, 0, 0);
    req2Firmware->AssociateEdits(0, "%s", Ed_Firmware);
    req2Firmware->Read();

    // Optional: its answer decides whether the box shows.
    req2AutoScan = NewGroup(mib::wlAutoScanTable, MVT_SV, 0, 1, 0);
    // The box stays hidden until the read ends; the callback below then shows it, or leaves it
    // hidden for firmware without the object.
    req2AutoScan->caption = "Auto Channel Scan";
    req2AutoScan->probe = true;
    req2AutoScan->AssociateControl(0, CB_AuSc);
    CB_AuSc->Hide();
    // Called when this group's read ends. It records presence, decides visibility, notes the value
    // as the device's when the read succeeded, and re-applies the greying rules.
    req2AutoScan->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError*) {
        const bool ok = req2AutoScan->ReadSucceeded();
        autoScanPresent = ok;
        ShowOptionalRows();
        if (ok) NoteDeviceValues(req2AutoScan.get());
        // Only the channel's state: the rule itself reads this group again.
        if (ok && ShownMode() == kModeAccessPoint) CB_AuScChange(nullptr);
        KeepUnreadGroupsGreyed();
    };
    req2AutoScan->Read();
}

// The AP mode with the WDS peers, the b/g mode, the roots.
void TFM_Wirless::CreateModeGroups() {
    // Variable 0 is the mode and variables 1 to 8 are the eight remote addresses, bound with "%h".
    req2ApMode = NewGroup(mib::wlApModeTable, MVT_SV, 0, 0, 2000);
    req2ApMode->caption = "AP Mode, Remote AP MAC Address";
    // Capability 1 selects the list with the newer mode names; BuildApModeList uses the same
    // capability for the visible names.
    req2ApMode->request.vars.Item(0)->OptionList = Cap(&TMainForm::ApmodeStringChangeSupport) == 1
                                                       ? &mib::wlApModeNewNamesList
                                                       : &mib::wlApModeList;
    req2ApMode->AssociateComboBox(0, ED_APModeComboBox);
    for (int k = 0; k < 8; ++k)
        req2ApMode->AssociateEdits(1 + k, "%h", Ed_ReMAddra[k]);
    // After a write, any address that comes back as the empty MAC is cleared, so unused slots show
    // blank rather than zeros.
    req2ApMode->OnAfterWrite = [this] {
        for (TEdit* e : Ed_ReMAddra)
            if (e->Text() == kEmptyMac) e->Clear();
        if (Ed_RoMAddra0->Text() == kEmptyMac) Ed_RoMAddra0->Clear();
        if (Ed_CRoMAddra0->Text() == kEmptyMac) Ed_CRoMAddra0->Clear();
    };
    req2ApMode->Read();
    // A mode that could not be read is not taken as the first one.
    if (ED_APModeComboBox->ItemIndex() < 0 && req2ApMode->ReadSucceeded() &&
        ED_APModeComboBox->Items().Count() > 0)
        ED_APModeComboBox->SetItemIndex(0);

    req2WifiMode = NewGroup(mib::wlWifiModeTable, SVT_SV, 0, 0, 0);
    req2WifiMode->caption = "WiFi Mode";
    req2WifiMode->probe = true;
    req2WifiMode->AssociateComboBox(0, CB_bgmode);
    req2WifiMode->Read();
    // Checked again on Refresh; CB_bgmodeChange runs only when the object is present.
    wifiModePresent = req2WifiMode->ReadSucceeded();

    // One object set carries the repeater root, the SSID and the client root; ApModeLayout shows
    // one root edit at a time in the same spot.
    req2Repeater = NewGroup(mib::wlRepeaterTable, MVT_SV, 0, 0, 1000);
    req2Repeater->caption = "Root AP MAC Address, SSID";
    req2Repeater->AssociateEdits(0, "%h", Ed_RoMAddra0);
    req2Repeater->AssociateEdits(1, "%s", Ed_SSID);
    req2Repeater->AssociateEdits(2, "%h", Ed_CRoMAddra0);
    req2Repeater->Read();
    // These copies are restored by the mode change handler, so switching modes discards roots and
    // SSIDs typed in the meantime.
    savedRootMac = Ed_RoMAddra0->Text();
    savedClientRootMac = Ed_CRoMAddra0->Text();
    savedRepeaterSsid = Ed_SSID->Text();
}

// The primary SSID's security and the key type.
void TFM_Wirless::CreateSecurityGroups() {
    {
        // Built by hand instead of through NewGroup so it can carry the OnCollected hook; its
        // Timeout of 500 is set directly in hundredths.
        auto g = std::make_unique<CompletedGroup>(this);
        g->request.vars = QvSNMPVarList(mib::wlSecurityTable, MVT_SV, 0);
        g->mode = 0;
        g->request.Timeout = 500;
        g->OnCollected = [this] {
            // A negative index means no key is being sent. Otherwise key k replaces variable 6 +
            // k; for example key 2 replaces variable 8.
            if (apply_->OutgoingKey() < 0) return;
            QvSNMPVar* v = req2Security->request.vars.Item(6 + apply_->OutgoingKey());
            *v->Value = apply_->OutgoingKeyText();
        };
        req2Security = std::move(g);
        req2Security->caption = "Authentication, Key Settings";
    }
    // Variables 6 to 9 are the four keys. No control is bound to them: ShowKeys copies them into
    // the edits after each read, and the hook above supplies the outgoing one.
    SetAccessRange(req2Security.get(), 0, 2, kRW);
    SetAccessRange(req2Security.get(), 6, 9, kRW);
    req2Security->AssociateComboBox(0, Ed_SecAutha);
    req2Security->AssociateComboBox(1, Ed_SecEncypa);
    req2Security->AssociateComboBox(2, Ed_SecValKeya);
    // Runs once the read is done, filling the key edits from the variables just read.
    req2Security->OnAfterRead = [this] { ShowKeys(); };
    req2Security->Read();
    // Kept so ValidKeyRestriction can reselect the same entry by text after it rebuilds the list.
    savedValidKey = Ed_SecValKeya->Text();

    // The key type object is asked for only when MainForm reports support 1; otherwise
    // FillKeyLists supplies the HEX and ASCII entries itself.
    if (Cap(&TMainForm::Ed_KeyTypeSup) == 1) {
        req2KeyType = NewGroup(mib::wlKeyTypeTable, SVT_SV, 0, 0, 1000);
        req2KeyType->caption = "Key Type";
        req2KeyType->probe = true;
        req2KeyType->AssociateComboBox(0, Ed_KeyType);
        req2KeyType->Read();
        keyTypePresent = req2KeyType->ReadSucceeded();
    }
}

// The Multi-SSID state the primary must respect, by generation.
void TFM_Wirless::CreateMultiSsidGroups() {
    // Capability 1 reads the Multi-SSID state and table. Capability 0 without the delete function
    // reads the guest VLAN lists instead. Any other value reads neither.
    const int newMulti = Cap(&TMainForm::NewMultiSupport);
    if (newMulti == 1) {
        req2MssidState = NewGroup(mib::wlMssidStateTable, SVT_SV, 0, 0, 1000);
        req2MssidState->caption = kMultiSsidSettings;
        req2MssidState->AssociateComboBox(0, CB_MultEnable);
        req2MssidState->Read();
        // Index 0 counts as off; any later entry counts as on.
        multiSsidOn = CB_MultEnable->ItemIndex() > 0;
        // A table read with two index keys, shown in the hidden list view that ValidKeyRestriction
        // scans.
        req2MssidTable = NewGroup(mib::wlMssidTable, MVT_UMV, 2, 0, 1000);
        req2MssidTable->caption = kMultiSsidSettings;
        req2MssidTable->BindListView(LV_Multi2, true);
        req2MssidTable->Read();
        // Must follow the table read, since it scans the table's rows to decide the valid key
        // entries.
        ValidKeyRestriction();
    } else if (newMulti == 0 && Cap(&TMainForm::Ed_DelFunction) != 1) {
        req2Vlan = NewGroup(mib::wlVlanTable, MVT_SV, 0, 0, 1000);
        req2Vlan->caption = "Guest SSIDs";
        req2Vlan->probe = true;
        req2Vlan->AssociateComboBox(0, Master_ComboBox);
        // Variables 1 to 3 are the guest lists and 4 to 6 their encryption lists; the key indexes
        // are a separate group.
        for (int k = 0; k < 3; ++k) {
            req2Vlan->AssociateComboBox(1 + k, Guest_ComboBox[k]);
            req2Vlan->AssociateComboBox(4 + k, GuestEncry_ComboBox[k]);
        }
        req2Vlan->Read();
        req2GuestKeyIndex = NewGroup(mib::wlGuestKeyIndexTable, MVT_SV, 0, 1, 1000);
        for (int k = 0; k < 3; ++k)
            req2GuestKeyIndex->AssociateComboBox(k, GuestKeyIndex_ComboBox[k]);
        req2GuestKeyIndex->Read();
    }
}

// The RADIUS server, accounting and the backup servers.
void TFM_Wirless::CreateRadiusGroups() {
    // The ranges in the formats are the same as the ones printed in the labels: ports 1 to 65535,
    // group key interval 300 to 9999999.
    req2Radius = NewGroup(mib::wlRadiusTable, MVT_SV, 0, 0, 5000);
    req2Radius->caption = "Radius Server Settings";
    req2Radius->AssociateComboBox(0, CiphertypeComboBox);
    req2Radius->AssociateEdits(1, "%u{n1x65535}", RadiusportEdit);
    req2Radius->AssociateEdits(2, "%u{n300x9999999}", GroupKeyEdit);
    req2Radius->AssociateEdits(3, "%s", RadiusServerEdit);
    req2Radius->AssociateEdits(4, "%s", RadiusSecretEdit);
    req2Radius->Read();
    // Copies taken after the read. savedCipher is what PskCipherList tries to reselect in the
    // passphrase cipher list.
    savedGroupKey = GroupKeyEdit->Text();
    savedRadiusServer = RadiusServerEdit->Text();
    savedRadiusPort = RadiusportEdit->Text();
    savedRadiusSecret = RadiusSecretEdit->Text();
    savedCipher = CiphertypeComboBox->Text();

    req2Accounting = NewGroup(mib::wlAccountingTable, MVT_SV, 0, 0, 0);
    req2Accounting->caption = "Accounting Server, Accounting Port, Accounting Mode";
    req2Accounting->probe = true;
    req2Accounting->AssociateComboBox(0, CB_AcntEnable);
    req2Accounting->AssociateEdits(1, "%s", Ed_AcntServer);
    req2Accounting->AssociateEdits(2, "%u{n1x65535}", Ed_AcntPort);
    req2Accounting->Read();
    // The result decides whether ShowOptionalRows shows the accounting rows and the "Primary"
    // caption.
    accountingPresent = req2Accounting->ReadSucceeded();

    // Both support reads must finish before ReadBackupGroups, which creates the secondary groups
    // from their texts.
    req2BkRadiusSup = NewGroup(mib::wlBackupRadiusSupportTable, SVT_SV, 0, 0, 1000);
    req2BkRadiusSup->caption = "Secondary Radius Server Settings";
    req2BkRadiusSup->probe = true;
    req2BkRadiusSup->AssociateEdits(0, "%s", Ed_RaduisSupport);
    req2BkRadiusSup->Read();
    req2BkAccountSup = NewGroup(mib::wlBackupAccountSupportTable, SVT_SV, 0, 0, 1000);
    req2BkAccountSup->caption = "Secondary Accounting Server, Accounting Port, Accounting Mode";
    req2BkAccountSup->probe = true;
    req2BkAccountSup->AssociateEdits(0, "%s", Ed_AccountSupport);
    req2BkAccountSup->Read();
    // The backup groups come first, so the optional rows are laid out once their reads are known.
    ReadBackupGroups();
    ShowOptionalRows();
}

// The backup servers' groups, made once the device says it has them (a
// support read that failed says nothing), and read.
void TFM_Wirless::ReadBackupGroups() {
    // Each backup group is created once, and only when its support text is exactly "1". Empty or
    // "0" text creates nothing, and GroupBox7's fields then stay unbound.
    if (!req2BkRadius && Ed_RaduisSupport->Text() == "1") {
        req2BkRadius = NewGroup(mib::wlBackupRadiusTable, SVT_SV, 0, 0, 1000);
        req2BkRadius->caption = "Secondary Radius Server Settings";
        req2BkRadius->probe = true;
        req2BkRadius->AssociateEdits(0, "%s", Ed_SecRadiusServer);
        req2BkRadius->AssociateEdits(1, "%u{n1x65535}", Ed_SecRadiusport);
        req2BkRadius->AssociateEdits(2, "%s", Ed_SecRadiusSecret);
        req2BkRadius->AssociateComboBox(3, CB_SecRadiusMode);
    }
    // A group that exists is read again on every call, which is how Refresh updates it, and its
    // enabling rule follows the read.
    if (req2BkRadius) {
        req2BkRadius->Read();
        BackupRadiusRule();
    }
    if (!req2BkAccount && Ed_AccountSupport->Text() == "1") {
        req2BkAccount = NewGroup(mib::wlBackupAccountTable, MVT_SV, 0, 0, 1000);
        req2BkAccount->caption = "Secondary Accounting Server, Accounting Port, Accounting Mode";
        req2BkAccount->probe = true;
        req2BkAccount->AssociateComboBox(0, CB_SecAccountMode);
        req2BkAccount->AssociateEdits(1, "%s", Ed_SecAccountServer);
        req2BkAccount->AssociateEdits(2, "%u{n1x65535}", Ed_SecAccountPort);
    }
    if (req2BkAccount) {
        req2BkAccount->Read();
        AccountingRule();
    }
}

// The channel lists of the turbo modes: firmware without them gets the one
// channel turbo always has; a list that did not answer shows nothing.
void TFM_Wirless::ReadChannelLists() {
    // Only an absent object gets the fallback channel; a read that failed leaves the edit's text
    // as it was.
    for (auto [group, edit] : {std::pair{req2DynCh.get(), Ed_DynChLista},
                               std::pair{req2StatCh.get(), Ed_StatChLista}}) {
        group->Read();
        if (group->ReadAbsent()) edit->SetText("6");
    }
}

// Rows of optional objects: hidden for firmware without them, shown (greyed
// and empty while unread) otherwise.
void TFM_Wirless::ShowOptionalRows() {
    // A group counts as shown once its read has ended either way; an absent object or no group at
    // all hides its row.
    auto shown = [](const std::unique_ptr<QvSNMPRequest2Edits>& g) {
        return g && (g->ReadSucceeded() || g->ReadFailed());
    };
    // While the auto-scan read is still running its box is left as it is; the group's own callback
    // decides it when the read ends.
    if (fullLayout && req2AutoScan && req2AutoScan->ReadState() != QvReadState::Running)
        CB_AuSc->SetVisible(shown(req2AutoScan));
    if (req2Accounting) {
        const bool accounting = shown(req2Accounting);
        // With accounting the first RADIUS box is captioned as the primary server and keeps its
        // last two rows.
        GroupBox5->SetCaption(accounting ? "Primary Radius Server Settings"
                                         : "Radius Server Settings");
        for (TControl* c : std::vector<TControl*>{Label5, Ed_AcntServer, Label26, Ed_AcntPort,
                                                  Label25, CB_AcntEnable})
            c->SetVisible(accounting);
        GroupBox5->SetHeight(accounting ? 182 : 130);
    }
    // Fallback entries for firmware without the key type object, added only when the list is still
    // empty, so repeated calls add nothing.
    if (req2KeyType && req2KeyType->ReadAbsent() && Ed_KeyType->Items().Count() == 0) {
        SetItems(Ed_KeyType, {"HEX", "ASCII"});
        Ed_KeyType->SetItemIndex(0);
    }
    Relayout();
}

// After the reads of an opening or a Refresh: what could not be read stays
// greyed and empty, the optional rows follow their reads, and the status
// line tells this round's outcome (nothing when every read answered).
void TFM_Wirless::ShowReadOutcome() {
    // Greying runs after the layout rules so a failed read overrides whatever a rule enabled; the
    // report comes last.
    ShowOptionalRows();
    SecurityLayout();
    KeepUnreadGroupsGreyed();
    QvReportReadOutcome(this, StatusBar, "");
}

// The passphrase, the survey's two groups and the Multi-SSID
// security the primary's change may touch.
void TFM_Wirless::CreatePassphraseAndSurveyGroups() {
    // The passphrase cipher list is filled by PskCipherList, not by this read's option list alone.
    req2Passphrase = NewGroup(mib::wlPassphraseTable, MVT_SV, 0, 0, 5000);
    req2Passphrase->caption = "PassPhrase Settings";
    req2Passphrase->AssociateComboBox(0, CipherforPSKBox);
    req2Passphrase->AssociateEdits(1, "%u{n300x9999999}", GroupKeyPSKEdit);
    req2Passphrase->AssociateEdits(2, "%s", PassPhrasePSKEdit);
    req2Passphrase->Read();

    // Written, not read: SiteScanClick writes entry 1 through it, and its write callback then
    // starts the survey read.
    req2Refresh = NewGroup(mib::wlRefreshTable, SVT_SV, 0, 1, 5000);
    req2Refresh->caption = "Site Survey";
    req2Refresh->AssociateComboBox(0, SiteScanComboBox);
    req2Refresh->OnWriteDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) {
        RefreshDone(s, e);
    };
    // Not read here. RefreshDone and StartSurveyRead read it, and SurveyDone reports the outcome.
    req2Survey = NewGroup(mib::wlSurveyTable, MVT_UMV, 1, 1, 1000);
    // The scan tells its progress and outcome in the first panel.
    req2Refresh->SetStatusBar(StatusBar->Panels()[0]);
    req2Survey->SetStatusBar(StatusBar->Panels()[0]);
    req2Survey->BindListView(SiteServeyListView, true);
    req2Survey->OnReadDone = [this](QvSNMPRequest2Controls* s, QvSNMPError* e) { SurveyDone(s, e); };
    // At this point only the column captions decide the widths, since no rows have been read yet.
    SizeSurveyColumns();

    if (Cap(&TMainForm::NewMultiSupport) == 1) {
        // Two groups on the same table. The encryption group binds variables 0 to 6 and is read
        // now; the authentication group binds variables 7 to 13 and is not read here.
        req2MssidEnc = NewGroup(mib::wlMssidSecurityTable, MVT_SV, 0, 1, 5000);
        req2MssidEnc->caption = "Multi-SSID security";
        for (int k = 0; k < 7; ++k)
            req2MssidEnc->AssociateComboBox(k, CB_MultEncyt[k]);
        req2MssidEnc->Read();
        req2MssidAuth = NewGroup(mib::wlMssidSecurityTable, MVT_SV, 0, 1, 5000);
        req2MssidAuth->caption = "Multi-SSID security";
        for (int k = 0; k < 7; ++k)
            req2MssidAuth->AssociateComboBox(7 + k, CB_MultiAuth[k]);
    }
}

// The lists and display rules of what was read.
void TFM_Wirless::ApplyOpeningLayout() {
    // The order matters. The key lists must exist before KeyEditLengths reads their indexes, and
    // the visible mode list must be built before ApModeLayout reads the shown mode.
    FillKeyLists();
    KeyEditLengths();
    BuildApModeList();
    ApModeLayout();
    MacEditRule();
    FixedMaxLengths();
    SecurityLayout();
    KeyDisplayConversion();
}

// --- display rules -----------------------------------------------------------------

bool TFM_Wirless::FillChannels(TComboBox* combo, const std::string& list, TEdit* channel) {
    // Splits a space-separated list into entries and selects the one equal to the channel edit.
    // For example "1 6 11" with channel "6" gives three entries, selects index 1 and returns true.
    // Repeated spaces produce no empty entries. A channel missing from the list leaves index -1
    // and returns false.
    combo->Items().Clear();
    int selected = -1;
    std::string token;
    // Adds the pending token if any; it runs at each space and once more after the loop for the
    // last token.
    auto flush = [&] {
        if (token.empty()) return;
        const int k = combo->Items().Add(token);
        if (token == channel->Text()) selected = k;
        token.clear();
    };
    for (char ch : list) {
        if (ch == ' ')
            flush();
        else
            token += ch;
    }
    flush();
    combo->SetItemIndex(selected);
    return selected >= 0;
}

// Picks the channel list from the turbo capability and the Super G index. With turbo 1, index 1
// takes the static list and index 2 the dynamic one. With turbo 2, index 1 takes the dynamic list.
// Every other case takes the plain list.
void TFM_Wirless::AD_SuperModeChange(TObject*) {
    const int turbo = Cap(&TMainForm::ED_Turbomode);
    const int s = AD_SuperMode->ItemIndex();
    bool selected = false;
    // The plain path first puts the saved channel back, so a channel picked from a turbo list does
    // not carry over into the plain list.
    auto plain = [&] {
        Ed_Chana->SetText(SavedChannel);
        selected = FillChannels(CB_Chana, Ed_ChanLista->Text(), Ed_Chana);
    };
    if (turbo == 0) {
        plain();
    } else if (turbo == 1) {
        if (s == 1)
            selected = FillChannels(CB_Chana, Ed_StatChLista->Text(), Ed_Chana);
        else if (s == 2)
            selected = FillChannels(CB_Chana, Ed_DynChLista->Text(), Ed_Chana);
        else
            plain();
    } else if (turbo == 2) {
        if (s == 1)
            selected = FillChannels(CB_Chana, Ed_DynChLista->Text(), Ed_Chana);
        else
            plain();
    } else {
        plain();
    }
    // When the channel is not in the new list, the first entry is taken rather than leaving no
    // selection.
    if (!selected && CB_Chana->Items().Count() > 0) CB_Chana->SetItemIndex(0);
    ChannelStateRule();
    // The warning shows for the new Multi-SSID generation when the Super G text does not start
    // with "Disable" and the Multi-SSID state is entry 1.
    if (Cap(&TMainForm::NewMultiSupport) == 1 && AD_SuperMode->Text().rfind("Disable", 0) != 0 &&
        CB_MultEnable->ItemIndex() == 1)
        Warn("If Super G is not \"Disable\",\nThe Multi-SSID should be set to \"Disabled\".",
             "Warning");
}

// Remembers the user's pick so the plain list can restore it after a Super G change.
void TFM_Wirless::CB_ChanaChange(TObject*) { SavedChannel = CB_Chana->Text(); }

void TFM_Wirless::CB_AuScChange(TObject*) {
    // The channel is fixed while auto scan is checked, and free to choose otherwise.
    CB_Chana->SetEnabled(!CB_AuSc->Checked());
    KeepUnreadGroupsGreyed();
}

// Sets the auto-scan box and the channel from the shown mode. Mode 0 allows auto scan and reads
// its current state again. Modes 1 to 3 clear and lock the box, with the channel locked only in
// mode 3. Mode 4 locks both. An unknown mode (-1) changes neither.
void TFM_Wirless::ChannelStateRule() {
    const int p = ShownMode();
    if (p == 0) {
        CB_AuSc->SetEnabled(true);
        // Re-read only when the object is known to exist and no read is in progress, so repeated
        // rule runs do not queue reads.
        if (autoScanPresent && req2AutoScan && !req2AutoScan->busy) req2AutoScan->Read();
        CB_Chana->SetEnabled(!CB_AuSc->Checked());
    } else if (p >= 1 && p <= 3) {
        CB_AuSc->SetChecked(false);
        CB_AuSc->SetEnabled(false);
        CB_Chana->SetEnabled(p != 3);
    } else if (p == 4) {
        CB_AuSc->SetChecked(false);
        CB_AuSc->SetEnabled(false);
        CB_Chana->SetEnabled(false);
    }
    const int turbo = Cap(&TMainForm::ED_Turbomode);
    const int s = AD_SuperMode->ItemIndex();
    // These are the same turbo and Super G pairs that use the dynamic list in AD_SuperModeChange;
    // with them the channel cannot be picked.
    if ((turbo == 1 && s == 2) || (turbo == 2 && s == 1)) CB_Chana->SetEnabled(false);
    KeepUnreadGroupsGreyed();
}

// Swaps in the two-entry Super G list for repeaters when the capability text parses as 0 and the
// shown mode is repeater; any other case shows the normal list.
void TFM_Wirless::RepeaterSuperGRule() {
    const std::string raw = CapText(&TMainForm::Ed_RptModeToSuper);
    int rpt = 1;
    // The whole text must parse. "0" gives 0, but "0x" stops after one character and counts as 1,
    // and an empty text throws and also counts as 1.
    try {
        size_t used = 0;
        rpt = std::stoi(raw, &used);
        if (used != raw.size()) rpt = 1;
    } catch (...) {
        rpt = 1;
    }
    if (rpt == 0 && ShownMode() == kModeRepeater) {
        // Selects the same text as the full list when possible, otherwise entry 1, which is
        // "Enable".
        if (!SelectText(CB_SuModeRpt, AD_SuperMode->Text())) CB_SuModeRpt->SetItemIndex(1);
        CB_SuModeRpt->Show();
        AD_SuperMode->Hide();
    } else {
        CB_SuModeRpt->Hide();
        AD_SuperMode->Show();
    }
}

void TFM_Wirless::CB_SuModeRptChange(TObject*) {
    // Maps the repeater pick back onto the full list by text, using its first entry when no entry
    // matches, and then rebuilds the channels.
    if (!SelectText(AD_SuperMode, CB_SuModeRpt->Text()) && AD_SuperMode->Items().Count() > 0)
        AD_SuperMode->SetItemIndex(0);
    AD_SuperModeChange(nullptr);
}

void TFM_Wirless::CB_bgmodeChange(TObject*) {
    // Only entry 1 of the b/g mode disables both Super G lists; any other index, -1 included,
    // enables them.
    const bool on = CB_bgmode->ItemIndex() != 1;
    AD_SuperMode->SetEnabled(on);
    CB_SuModeRpt->SetEnabled(on);
    KeepUnreadGroupsGreyed();
}

void TFM_Wirless::BuildApModeList() {
    // Builds the visible mode list from capability bits. For example bits 26 (16+8+2) gives
    // "Access Point", "PtP Bridge" (26 is not above 31) and one repeater entry. Bits 48 (32+16)
    // gives "Access Point" and "WDS".
    const int bits = Cap(&TMainForm::APModeSupport);
    const bool newNames = Cap(&TMainForm::ApmodeStringChangeSupport) == 1;
    std::vector<std::string> items;
    if (bits & 16) items.push_back("Access Point");
    if (bits & (8 | 4)) items.push_back(bits > 31 ? "WDS with AP" : "PtP Bridge");
    if (bits & (64 | 32)) items.push_back(bits > 31 ? "WDS" : "PtMP Bridge");
    if (bits & 2) items.push_back(newNames ? "Universal Repeater" : "AP Repeater");
    if (bits & 1) items.push_back(newNames ? "Wireless Client" : "AP Client");
    SetItems(ED_APModeTempComboBox, items);
    const std::string bound = ED_APModeComboBox->Text();
    // Maps the device's mode text to a visible entry: the bridge names select "WDS with AP", the
    // "Without" names select "WDS", and unknown text clears the selection.
    if (bound == "Access Point" || Contains(bound, "Repeater") || Contains(bound, "Client"))
        SelectText(ED_APModeTempComboBox, bound);
    else if (bound == "PtP Bridge" || bound == "PtMP Bridge")
        SelectText(ED_APModeTempComboBox, "WDS with AP");
    else if (bound == "PtP Without" || bound == "P2MP Without")
        SelectText(ED_APModeTempComboBox, "WDS");
    else
        ED_APModeTempComboBox->SetItemIndex(-1);
}

// Shows the groups of the shown mode and rebuilds the authentication list for it, then re-runs the
// channel, cipher and Super G rules and the layout.
void TFM_Wirless::ApModeLayout() {
    const int p = ShownMode();
    const bool newNames = Cap(&TMainForm::ApmodeStringChangeSupport) == 1;
    // The mode is unknown: none of the mode-specific groups shows.
    if (p < 0) {
        // The mode is unknown: none of the modes' own groups shows.
        Label1->Show();
        Ed_SSIDa->Show();
        GroupBox1->Hide();
        GroupBox2->Hide();
        GroupBox3->Hide();
    } else if (p >= 0 && p <= 2) {
        Label1->Show();
        Ed_SSIDa->Show();
        // Mode 0 has no WDS peers; modes 1 and 2 show the same box under different captions.
        GroupBox1->SetVisible(p != 0);
        GroupBox2->Hide();
        GroupBox3->Hide();
        if (p == 1) GroupBox1->SetCaption(" WDS with AP ");
        if (p == 2) GroupBox1->SetCaption(" WDS without AP ");
    } else if (p == 3 || p == 4) {
        Label1->Hide();
        Ed_SSIDa->Hide();
        GroupBox1->Hide();
        GroupBox2->Show();
        GroupBox3->Show();
        // Each mode shows its own root object in the same place.
        Ed_RoMAddra0->SetVisible(p == 3);
        Ed_CRoMAddra0->SetVisible(p == 4);
        // The repeater can type its root and the client can type its SSID; each edit comes from
        // the saved or surveyed values.
        if (p == 3) {
            GroupBox2->SetCaption(newNames ? " Universal Repeater " : " AP Repeater ");
            SetEditable(Ed_RoMAddra0, true);
            SetEditable(Ed_SSID, false);
        } else {
            GroupBox2->SetCaption(newNames ? " Wireless Client " : " AP Client ");
            SetEditable(Ed_CRoMAddra0, false);
            SetEditable(Ed_SSID, true);
        }
    }
    // The authentications offered depend on the mode. Repeater mode adds the two WPA entries only
    // when MainForm reports repeater WPA support 1. An unknown mode leaves the list untouched.
    std::vector<std::string> auth;
    if (p == 0) {
        auth.assign(std::begin(kAuthNine), std::end(kAuthNine));
    } else if (p == 1 || p == 2) {
        auth = {"Open System", "Shared Key", "Open System / Shared Key", "WPA-PSK", "WPA2-PSK",
                "WPA-Auto-PSK"};
    } else if (p == 3) {
        auth = {"Open System", "Shared Key"};
        if (Cap(&TMainForm::repeaterWpasupport) == 1) {
            auth.push_back("WPA-PSK");
            auth.push_back("WPA2-PSK");
        }
    } else if (p == 4) {
        auth = {"Open System", "Shared Key", "WPA-PSK", "WPA2-PSK"};
    }
    if (p >= 0 && p <= 4) {
        SetItems(Ed_SecAuthaTemp, auth);
        // Keeps the device's authentication when the new list holds it; otherwise the first entry,
        // "Open System" in every list above, is chosen.
        if (!SelectText(Ed_SecAuthaTemp, Ed_SecAutha->Text())) Ed_SecAuthaTemp->SetItemIndex(0);
    }
    // Repeater and client modes force SSID broadcast to entry 1 and lock it, unless the capability
    // is 1; then only repeater mode leaves it free.
    if (p != 3 && p != 4) {
        CB_SSIDBcasta->SetEnabled(true);
    } else if (Cap(&TMainForm::Ed_SSIDBroadDisable) != 1) {
        CB_SSIDBcasta->SetItemIndex(1);
        CB_SSIDBcasta->SetEnabled(false);
    } else {
        CB_SSIDBcasta->SetEnabled(p == 3);
    }
    ChannelStateRule();
    PskCipherList();
    RepeaterSuperGRule();
    Relayout();
}

// Chooses the passphrase ciphers. Mode 1 offers only AES when the firmware text contains "2.40",
// and Auto plus AES otherwise. Mode 2 offers AES. Client modes offer AES and TKIP, and every other
// mode all three. The saved cipher is reselected by text, or the first entry is taken.
void TFM_Wirless::PskCipherList() {
    const int p = ShownMode();
    const std::string mode = ED_APModeTempComboBox->Text();
    std::vector<std::string> items;
    if (p == 1)
        items = Contains(Ed_Firmware->Text(), "2.40") ? std::vector<std::string>{"AES"}
                                                       : std::vector<std::string>{"Auto", "AES"};
    else if (p == 2)
        items = {"AES"};
    else if (Contains(mode, "Client"))
        items = {"AES", "TKIP"};
    else
        items = {"Auto", "AES", "TKIP"};
    SetItems(CipherforPSKBox, items);
    if (!SelectText(CipherforPSKBox, savedCipher)) CipherforPSKBox->SetItemIndex(0);
}

// Shows the key, RADIUS, passphrase and backup boxes for the chosen authentication and mode. It
// does nothing on the reduced layout or when the first page is hidden.
void TFM_Wirless::SecurityLayout() {
    if (!TS_11a->TabVisible() || !fullLayout) return;
    // The visible text is looked up in the device's own list, so IsWep, IsPsk and IsEap work on
    // positions in that list, and on -1 when it is missing.
    const int a = Ed_SecAutha->Items().IndexOf(Ed_SecAuthaTemp->Text());
    const std::string mode = ED_APModeTempComboBox->Text();
    bool g4 = false, g5 = false, g6 = false, g7 = false;
    // A backup server support that did not answer says nothing: its group
    // shows, greyed and empty.
    const bool backupUnknown = Unread(req2BkRadiusSup);
    // Without a successful security read every box stays hidden, since no authentication is known.
    if (!req2Security || !req2Security->ReadSucceeded()) {
        // The authentication is unknown: no group of one shows.
    } else if (mode == "Access Point") {
        g4 = IsWep(a);
        g6 = IsPsk(a);
        g5 = IsEap(a);
        // The backup box needs EAP plus a support text of "1", or a support read that failed.
        g7 = g5 && (Ed_RaduisSupport->Text() == "1" || backupUnknown);
    } else if (mode == "WDS with AP" || mode == "WDS" || Contains(mode, "Repeater")) {
        // In the WDS and repeater modes the first three device entries use keys. The PSK box shows
        // for WDS modes, and otherwise for any PSK entry other than position 7.
        g4 = a >= 0 && a < 3;
        g6 = IsPsk(a) && (mode.rfind("WDS", 0) == 0 || a != 7);
    } else if (Contains(mode, "Client")) {
        // Client modes: device positions 0 and 1 use keys, and positions 3 and 5 use a passphrase.
        g4 = a >= 0 && a < 2;
        g6 = a == 3 || a == 5;
    }
    GroupBox4->SetVisible(g4);
    GroupBox5->SetVisible(g5);
    GroupBox6->SetVisible(g6);
    GroupBox7->SetVisible(g7);
    // An unknown support state leaves the backup box visible but disabled.
    GroupBox7->SetEnabled(!backupUnknown);
    // Stale text is cleared only while no backup group exists that could hold device values.
    if (backupUnknown && !req2BkRadius && !req2BkAccount) {
        for (TEdit* e : {Ed_SecRadiusServer, Ed_SecRadiusport, Ed_SecRadiusSecret,
                         Ed_SecAccountServer, Ed_SecAccountPort})
            e->Clear();
        CB_SecRadiusMode->SetItemIndex(-1);
        CB_SecAccountMode->SetItemIndex(-1);
    }
    // With keys shown, any visible authentication other than the first forces encryption entry 1
    // and locks it; the first leaves encryption to the user.
    if (g4) {
        const bool open = Ed_SecAuthaTemp->ItemIndex() == 0;
        if (!open) Ed_SecEncypa->SetItemIndex(1);
        Ed_SecEncypa->SetEnabled(open);
    } else if (g5 || g6) {
        Ed_SecEncypa->SetEnabled(true);
    }
    // The key controls and the selected key edit are usable only while encryption reads "Enable";
    // otherwise all four key edits become read-only.
    if (Ed_SecEncypa->Text() == "Enable") {
        KeyEditRule();
        Ed_KeyType->SetEnabled(true);
        Ed_KeySize->SetEnabled(true);
        Ed_SecValKeya->SetEnabled(true);
    } else {
        Ed_KeyType->SetEnabled(false);
        Ed_KeySize->SetEnabled(false);
        Ed_SecValKeya->SetEnabled(false);
        for (TEdit* e : Ed_Keya)
            SetEditable(e, false);
    }
    KeepUnreadGroupsGreyed();
    Relayout();
}

// Copies the visible pick onto the device's list by text before the layout runs, since
// SecurityLayout reads positions in that list.
void TFM_Wirless::Ed_SecAuthaTempChange(TObject*) {
    SelectText(Ed_SecAutha, Ed_SecAuthaTemp->Text());
    SecurityLayout();
    PskCipherList();
}

void TFM_Wirless::Ed_SecAuthaChange(TObject*) { SecurityLayout(); }
void TFM_Wirless::Ed_SecEncypaChange(TObject*) { SecurityLayout(); }

void TFM_Wirless::FillKeyLists() {
    // The first size is a default; KeyEditRule below may replace it from the length of the
    // selected key.
    SetItems(Ed_KeySize, {"64 Bits", "128 Bits", "152 Bits"});
    Ed_KeySize->SetItemIndex(0);
    // With key type capability 0 no object supplies this list, so the two entries are added here.
    if (Cap(&TMainForm::Ed_KeyTypeSup) == 0) {
        SetItems(Ed_KeyType, {"HEX", "ASCII"});
        Ed_KeyType->SetItemIndex(0);
    }
    KeyEditRule();
}

// Sets every key edit's limit from the type and size. For example ASCII with size index 1 gives
// 13, and hex with index 2 gives 32. Any type text other than "ASCII", empty included, counts as
// hex, and a size index of -1 counts as 0.
void TFM_Wirless::KeyEditLengths() {
    const bool hex = Ed_KeyType->Text() != "ASCII";
    const int size = std::max(0, Ed_KeySize->ItemIndex());
    static const int hexLen[3] = {10, 26, 32};
    static const int asciiLen[3] = {5, 13, 16};
    for (TEdit* e : Ed_Keya)
        e->SetMaxLength(hex ? hexLen[size] : asciiLen[size]);
}

void TFM_Wirless::Ed_KeyTypeChange(TObject*) { KeyEditLengths(); }
void TFM_Wirless::Ed_KeySizeChange(TObject*) { KeyEditLengths(); }

// Turns the valid-key pick into a key number 0 to 3. In the two-entry list "First"/"Fourth",
// position 1 means key 3. Otherwise positions 0 to 3 map directly, and anything else means key 0.
int TFM_Wirless::SelectedKey() const {
    const int pos = Ed_SecValKeya->ItemIndex();
    if (Ed_SecValKeya->Items().Count() == 2) return pos == 1 ? 3 : 0;
    return pos >= 0 && pos < 4 ? pos : 0;
}

// Derives the size from the selected key's length: 10 gives index 0, 26 gives 1 and 32 gives 2,
// while other lengths keep the current size. Only the selected key's edit stays editable.
void TFM_Wirless::KeyEditRule() {
    const int k = SelectedKey();
    const size_t len = Ed_Keya[k]->Text().size();
    if (len == 10) Ed_KeySize->SetItemIndex(0);
    if (len == 26) Ed_KeySize->SetItemIndex(1);
    if (len == 32) Ed_KeySize->SetItemIndex(2);
    for (int j = 0; j < 4; ++j)
        SetEditable(Ed_Keya[j], j == k);
}

void TFM_Wirless::Ed_SecValKeyaChange(TObject*) {
    KeyEditRule();
    // Only the older Multi-SSID generation checks the guest key indexes against the new pick.
    if (Cap(&TMainForm::NewMultiSupport) == 0) CheckGuestKeyIndex();
}

// Limits the valid keys to the first and fourth when Multi-SSID is on and some table row is
// enabled, not "Disabled" in column 5, and uses an open or shared-key authentication. Otherwise
// all four keys are offered.
void TFM_Wirless::ValidKeyRestriction() {
    bool wepRow = false;
    if (CB_MultEnable->ItemIndex() > 0) {
        // Row 0 is skipped; only rows from 1 on are checked.
        for (int i = 1; i < LV_Multi2->Items().Count(); ++i) {
            TListItem* row = LV_Multi2->Items()[i];
            const std::string auth = row->ColumnText(4);
            if (row->ColumnText(2) == "Enabled" && row->ColumnText(5) != "Disabled" &&
                (auth == "Open System" || auth == "Shared Key" ||
                 auth == "Open System / Shared Key"))
                wepRow = true;
        }
    }
    if (wepRow)
        SetItems(Ed_SecValKeya, {"First", "Fourth"});
    else
        SetItems(Ed_SecValKeya, {"First", "Second", "Third", "Fourth"});
    // A saved "Second" is not in the two-entry list, so the first entry is taken instead.
    if (!SelectText(Ed_SecValKeya, savedValidKey)) Ed_SecValKeya->SetItemIndex(0);
}

// A masked key stays masked: only a real hexadecimal value is turned into text.
void TFM_Wirless::KeyDisplayConversion() {
    // Runs only when the key type object is supported and set to ASCII; masked keys keep their
    // mask.
    if (Cap(&TMainForm::Ed_KeyTypeSup) != 1 || Ed_KeyType->Text() != "ASCII") return;
    for (TEdit* e : Ed_Keya)
        if (KeyChanged(e->Text())) e->SetText(HexToAscii(e->Text()));
}

// Sets which address edits are editable from the device's mode index, not from the visible list.
// Indexes 1 and 5 free only the first WDS address, 2 and 6 all eight, 3 the repeater root, and 4
// only the SSID. Any other index, -1 included, changes nothing.
void TFM_Wirless::MacEditRule() {
    for (TEdit* e : Ed_ReMAddra)
        if (e->Text() == kEmptyMac) e->Clear();
    if (Ed_RoMAddra0->Text() == kEmptyMac) Ed_RoMAddra0->Clear();
    if (Ed_CRoMAddra0->Text() == kEmptyMac) Ed_CRoMAddra0->Clear();
    // The empty-MAC clearing above runs first, so the editable state applies to blank edits rather
    // than to zeros.
    const int m = ED_APModeComboBox->ItemIndex();
    auto wds = [&](int from, bool on) {
        for (int k = from; k < 8; ++k)
            SetEditable(Ed_ReMAddra[k], on);
    };
    switch (m) {
    case 0:
        wds(0, false);
        SetEditable(Ed_RoMAddra0, false);
        SetEditable(Ed_CRoMAddra0, false);
        SetEditable(Ed_SSID, false);
        break;
    case 1:
    case 5:
        wds(0, false);
        SetEditable(Ed_ReMAddra[0], true);
        SetEditable(Ed_RoMAddra0, false);
        SetEditable(Ed_CRoMAddra0, false);
        SetEditable(Ed_SSID, false);
        break;
    case 2:
    case 6:
        wds(0, true);
        SetEditable(Ed_RoMAddra0, false);
        SetEditable(Ed_CRoMAddra0, false);
        SetEditable(Ed_SSID, false);
        break;
    case 3:
        wds(0, false);
        SetEditable(Ed_RoMAddra0, true);
        SetEditable(Ed_CRoMAddra0, false);
        SetEditable(Ed_SSID, false);
        break;
    case 4:
        // The client's root comes from a survey pick, as the layout shows.
        wds(0, false);
        SetEditable(Ed_RoMAddra0, false);
        SetEditable(Ed_CRoMAddra0, false);
        SetEditable(Ed_SSID, true);
        break;
    default:
        break;
    }
}

// Limits that no rule changes; the key edits are not set here because KeyEditLengths sizes them.
void TFM_Wirless::FixedMaxLengths() {
    Ed_SSIDa->SetMaxLength(32);
    for (TEdit* e : Ed_ReMAddra)
        e->SetMaxLength(12);
    Ed_RoMAddra0->SetMaxLength(12);
    Ed_SSID->SetMaxLength(32);
    GroupKeyEdit->SetMaxLength(7);
    GroupKeyPSKEdit->SetMaxLength(7);
    RadiusServerEdit->SetMaxLength(15);
    RadiusSecretEdit->SetMaxLength(64);
    PassPhrasePSKEdit->SetMaxLength(64);
    RadiusportEdit->SetMaxLength(5);
}

// Maps the visible mode back onto the device's list. "WDS with AP" selects "PtMP Bridge", "WDS"
// selects "P2MP Without", and other texts select themselves. Saved roots and SSID are then
// restored, Super G is turned off and the rules re-run.
void TFM_Wirless::ED_APModeTempComboBoxtestChange(TObject*) {
    const std::string t = ED_APModeTempComboBox->Text();
    if (t == "WDS with AP")
        SelectText(ED_APModeComboBox, "PtMP Bridge");
    else if (t == "WDS")
        SelectText(ED_APModeComboBox, "P2MP Without");
    else
        SelectText(ED_APModeComboBox, t);
    Ed_RoMAddra0->SetText(savedRootMac);
    Ed_CRoMAddra0->SetText(savedClientRootMac);
    Ed_SSID->SetText(savedRepeaterSsid);
    // Super G off on a mode change, found by its name in every list.
    SelectText(AD_SuperMode, "Disable");
    ApModeLayout();
    MacEditRule();
    SecurityLayout();
    const int p = ShownMode();
    const int newMulti = Cap(&TMainForm::NewMultiSupport);
    const bool both = Cap(&TMainForm::mssidAndWdssupport) == 1;
    // The warnings apply only when Multi-SSID is entry 1. Without combined WDS support any mode
    // above 0 warns; with it only modes above 1 do.
    if (CB_MultEnable->ItemIndex() == 1) {
        if (((newMulti == 1 && !both) || newMulti == 0) && p > 0)
            Warn("If AP Mode is not \"Access Point\",\nThe Multi-SSID should be set to "
                 "\"Disabled\".",
                 "Warning");
        else if (newMulti == 1 && both && p > 1)
            Warn("If AP Mode is not \"Access Point,WDS with AP\",\nThe Multi-SSID should be set "
                 "to \"Disabled\".",
                 "Warning");
    }
}

// Reapplies the enabling through the change handler, so reads and user changes follow the same
// rule.
void TFM_Wirless::AccountingRule() { CB_AcntEnableChange(nullptr); }

// Turning primary accounting off also locks the secondary accounting fields. Turning it on leaves
// them to the secondary accounting mode.
void TFM_Wirless::CB_AcntEnableChange(TObject*) {
    const bool on = CB_AcntEnable->ItemIndex() > 0;
    Ed_AcntServer->SetEnabled(on);
    Ed_AcntPort->SetEnabled(on);
    CB_SecAccountMode->SetEnabled(on);
    if (on) {
        CB_SecAccountModeChange(nullptr);
    } else {
        Ed_SecAccountServer->SetEnabled(false);
        Ed_SecAccountPort->SetEnabled(false);
    }
    KeepUnreadGroupsGreyed();
}

void TFM_Wirless::CB_SecAccountModeChange(TObject*) {
    const bool on = CB_SecAccountMode->ItemIndex() > 0;
    Ed_SecAccountServer->SetEnabled(on);
    Ed_SecAccountPort->SetEnabled(on);
    KeepUnreadGroupsGreyed();
}

void TFM_Wirless::BackupRadiusRule() { CB_SecRadiusModeChange(nullptr); }

// Entry 0 of the secondary RADIUS mode locks its three fields; any later entry frees them.
void TFM_Wirless::CB_SecRadiusModeChange(TObject*) {
    const bool on = CB_SecRadiusMode->ItemIndex() > 0;
    Ed_SecRadiusServer->SetEnabled(on);
    Ed_SecRadiusport->SetEnabled(on);
    Ed_SecRadiusSecret->SetEnabled(on);
    KeepUnreadGroupsGreyed();
}

// Both groups read the same SSID object: only what the user types is copied,
// so a read that fails in one does not empty the other.
void TFM_Wirless::Ed_SSIDChange(TObject*) {
    // Skipped while the repeater read is filling the edit. Copying only on a difference makes the
    // paired handler's call back a no-op, which ends the mirroring after one step.
    if (req2Repeater && req2Repeater->ReadState() == QvReadState::Running) return;
    if (Ed_SSIDa->Text() != Ed_SSID->Text()) Ed_SSIDa->SetText(Ed_SSID->Text());
}

void TFM_Wirless::Ed_SSIDaChange(TObject*) {
    if (req2SSID && req2SSID->ReadState() == QvReadState::Running) return;
    if (Ed_SSID->Text() != Ed_SSIDa->Text()) Ed_SSID->SetText(Ed_SSIDa->Text());
}

// A group whose last read failed holds nothing of the device: its controls
// stay disabled whatever a display rule says, and the controls that stand in
// for its bound ones (the visible mode and authentication lists, the keys)
// follow its read.
void TFM_Wirless::KeepUnreadGroupsGreyed() {
    // Runs at the end of every rule, so a group whose read failed disables its controls no matter
    // what the rule just enabled.
    auto failed = [](const std::unique_ptr<QvSNMPRequest2Edits>& g) {
        return g && g->ReadFailed();
    };
    ED_APModeTempComboBox->SetEnabled(!failed(req2ApMode));
    if (failed(req2ApMode)) ED_APModeTempComboBox->SetItemIndex(-1);
    // The authentications offered depend on the mode.
    Ed_SecAuthaTemp->SetEnabled(!failed(req2Security) && !failed(req2ApMode));
    for (TEdit* e : Ed_Keya)
        e->SetEnabled(!failed(req2Security));
    // Each group is paired with the visible controls that show its values; these have to be
    // disabled explicitly because they are not all bound to it.
    const std::vector<std::pair<const std::unique_ptr<QvSNMPRequest2Edits>*, std::vector<TControl*>>>
        ruled = {
            {&req2SSID, {CB_Chana, CB_SSIDBcasta}},
            {&req2SuperG, {AD_SuperMode, CB_SuModeRpt}},
            {&req2AutoScan, {CB_AuSc}},
            {&req2Security, {Ed_SecEncypa, Ed_KeyType, Ed_KeySize, Ed_SecValKeya}},
            {&req2KeyType, {Ed_KeyType}},
            {&req2Accounting, {CB_AcntEnable, Ed_AcntServer, Ed_AcntPort}},
            {&req2BkAccount, {CB_SecAccountMode, Ed_SecAccountServer, Ed_SecAccountPort}},
            {&req2BkRadius,
             {CB_SecRadiusMode, Ed_SecRadiusServer, Ed_SecRadiusport, Ed_SecRadiusSecret}},
        };
    for (const auto& [group, controls] : ruled)
        if (failed(*group))
            for (TControl* c : controls)
                c->SetEnabled(false);
    // Edits bound to a failed group take the window colour, so they are drawn as disabled rather
    // than as read-only.
    for (QvSNMPRequest2Edits* g : Groups()) {
        if (!g->ReadFailed()) continue;
        for (int k = 0; k < g->AssociationCount(); ++k)
            for (TControl* c : g->Association(k)->controls)
                if (auto* e = dynamic_cast<TEdit*>(c)) e->SetColor(clWindow);
    }
    // What stands for an unread security group shows nothing either: no
    // list entry may pass for the device's authentication or key.
    if (failed(req2Security)) {
        Ed_SecAuthaTemp->SetItemIndex(-1);
        Ed_SecEncypa->SetItemIndex(-1);
        Ed_SecValKeya->SetItemIndex(-1);
        Ed_KeySize->SetItemIndex(-1);
        // When the key type group exists it owns that list, and its own failure state decides it.
        if (!req2KeyType) Ed_KeyType->SetItemIndex(-1);
        for (TEdit* e : Ed_Keya)
            e->SetText("");
    }
}

// True only for a group that exists and whose read failed; a missing group or an absent object
// counts as read.
bool TFM_Wirless::Unread(const std::unique_ptr<QvSNMPRequest2Edits>& group) {
    return group && group->ReadFailed();
}

// Lists the groups that exist in a fixed order. The refresh and survey groups are not in it, so
// they are neither greyed nor snapshotted.
std::vector<QvSNMPRequest2Edits*> TFM_Wirless::Groups() const {
    std::vector<QvSNMPRequest2Edits*> out;
    for (const auto* g :
         {&req2SSID, &req2SuperG, &req2DynCh, &req2StatCh, &req2WdsCons, &req2Radio,
          &req2Firmware, &req2AutoScan, &req2ApMode, &req2WifiMode, &req2Repeater, &req2Security,
          &req2KeyType, &req2Radius, &req2Accounting, &req2BkRadiusSup, &req2BkAccountSup,
          &req2BkRadius, &req2BkAccount, &req2Passphrase, &req2MssidState, &req2MssidTable,
          &req2MssidEnc, &req2MssidAuth, &req2Vlan, &req2GuestKeyIndex})
        if (*g) out.push_back(g->get());
    return out;
}

namespace {
// A control's value as the user sees it; an all-zero MAC shows as empty.
std::string ValueOf(const TControl* c) {
    // Compares edits by shown text, with the empty MAC counted as blank, combos by text and check
    // boxes as "1" or "0"; other controls compare as empty.
    if (auto* e = dynamic_cast<const TEdit*>(c)) return e->Text() == kEmptyMac ? "" : e->Text();
    if (auto* combo = dynamic_cast<const TComboBox*>(c)) return combo->Text();
    if (auto* check = dynamic_cast<const TCheckBox*>(c)) return check->Checked() ? "1" : "0";
    return std::string();
}
} // namespace

// A successful read records each bound control's value; any other outcome removes it, so
// WritesChangeSomething ignores that control.
void TFM_Wirless::NoteDeviceValues(QvSNMPRequest2Edits* g) {
    if (!g) return;
    for (int k = 0; k < g->AssociationCount(); ++k)
        for (TControl* c : g->Association(k)->controls) {
            // Checked per control, so a group read again later replaces or removes every value it
            // recorded.
            if (g->ReadSucceeded())
                deviceValues_[c] = ValueOf(c);
            else
                deviceValues_.erase(c);
        }
}

void TFM_Wirless::NoteDeviceValues() {
    for (QvSNMPRequest2Edits* g : Groups())
        NoteDeviceValues(g);
}

// Tells whether an Apply would change anything. An outgoing key or changed secondary SSIDs always
// count. Otherwise, in groups that did not fail, a writable variable whose control differs from
// the recorded value counts.
bool TFM_Wirless::WritesChangeSomething(const std::vector<QvSNMPRequest2Edits*>& writes) const {
    if (apply_->OutgoingKey() >= 0 || apply_->SecondarySsidsChanged()) return true;
    for (QvSNMPRequest2Edits* g : writes) {
        if (!g || g->ReadFailed()) continue;
        for (int k = 0; k < g->AssociationCount(); ++k) {
            const ControlAssociation* a = g->Association(k);
            // Read-only variables, such as the channel list and the frequency, never count as
            // changes.
            if (!g->request.vars.IsWritable(a->variable)) continue;
            for (TControl* c : a->controls) {
                // A value still on its way counts as the device's.
                auto it = deviceValues_.find(c);
                if (it != deviceValues_.end() && it->second != ValueOf(c)) return true;
            }
        }
    }
    return false;
}

// Read-only edits get the button face colour unless already disabled.
void TFM_Wirless::SetEditable(TEdit* edit, bool editable) {
    edit->SetReadOnly(!editable);
    // A disabled edit (its read failed) keeps the window colour, so that it
    // is drawn disabled rather than like a greyed one.
    edit->SetColor(editable || !edit->Enabled() ? clWindow : clBtnFace);
}

// Disabled together while a scan runs, so no Apply, Refresh or close can start in the middle of
// one.
void TFM_Wirless::SetButtonsEnabled(bool on) {
    SiteScan->SetEnabled(on);
    Bt_Apply->SetEnabled(on);
    Bt_Refresh->SetEnabled(on);
    Bt_Close->SetEnabled(on);
}

// Our own layout: the shown rows and groups one below the other.
void TFM_Wirless::Relayout() {
    // Stacks the visible rows 26 pixels apart from y = 10. With the SSID, broadcast, channel,
    // auto-scan, Super G and mode rows all visible they land at 10, 36, 62, 88, 110 and 136, as in
    // BuildControls, and y reaches 162 for the boxes.
    int y = 10;
    auto row = std::vector<std::pair<TControl*, std::vector<TControl*>>>{};
    auto place = [&](TControl* lead, std::vector<TControl*> others, int h = 26) {
        if (!lead->Visible()) return;
        // Labels get the same 3-pixel drop as when built.
        lead->SetTop(y + (dynamic_cast<TLabel*>(lead) ? 3 : 0));
        for (TControl* c : others)
            c->SetTop(y + (dynamic_cast<TLabel*>(c) ? 3 : 0));
        y += h;
    };
    place(Ed_SSIDa, {Label1});
    place(CB_SSIDBcasta, {LB_SSIDBcast});
    place(CB_Chana, {LB_Chan, Ed_RaFreqa, LB_GHz});
    // The check box row takes 22 pixels, not 26.
    place(CB_AuSc, {}, 22);
    place(Label24, {AD_SuperMode, CB_SuModeRpt});
    place(ED_APModeTempComboBox, {ED_ApMode});
    // Each visible box takes its height plus 4, so ShowOptionalRows's height change moves
    // everything below it.
    for (TControl* g : std::vector<TControl*>{GroupBox1, GroupBox2, GroupBox3}) {
        if (!g->Visible()) continue;
        g->SetTop(y);
        y += g->Height() + 4;
    }
    place(Ed_SecAuthaTemp, {Authentication});
    for (TControl* g : std::vector<TControl*>{GroupBox4, GroupBox5, GroupBox6, GroupBox7}) {
        if (!g->Visible()) continue;
        g->SetTop(y);
        y += g->Height() + 4;
    }
    // The page ends 35 pixels below the last row and the buttons sit 10 below the page.
    PC_Wirless->SetHeight(y + 35);
    const int buttons = PC_Wirless->Top() + PC_Wirless->Height() + 10;
    Bt_Apply->SetTop(buttons);
    Bt_Refresh->SetTop(buttons);
    Bt_Close->SetTop(buttons);
    // The client height adds the 25-pixel buttons, a 10-pixel gap and the status bar.
    SetClientHeight(buttons + 25 + 10 + StatusBar->Height());
}

void TFM_Wirless::ShowKeys() {
    for (int k = 0; k < 4; ++k) {
        const QvSNMPVar* v = req2Security->request.vars.Item(6 + k);
        // A variable without a value leaves the key edit empty.
        Ed_Keya[k]->SetText(v->Value ? *v->Value : std::string());
    }
}

// --- refresh -----------------------------------------------------------------------

// Every group is read again, the optional ones too: a read that failed
// before says nothing about the firmware, and what answers now shows.
void TFM_Wirless::Bt_RefreshClick(TObject*) {
    // Access is reset to read-write before reading, since an Apply may have changed it.
    SetAccessRange(req2Passphrase.get(), 0, 2, kRW);
    SetAccessRange(req2Radius.get(), 0, 4, kRW);
    SetAccessRange(req2Security.get(), 0, 2, kRW);
    SetAccessRange(req2Security.get(), 6, 9, kRW);
    // What an earlier Apply took out of its writes is read again too: the
    // SSID, the WDS and root addresses, the accounting.
    if (TS_11a->TabVisible()) SetAccess(req2SSID.get(), 0, kRW);
    // These variables are reset as well, so the roots, WDS addresses and accounting are read back
    // in full.
    SetAccessRange(req2Repeater.get(), 0, 2, kRW);
    SetAccessRange(req2ApMode.get(), 1, 8, kRW);
    SetAccessRange(req2Accounting.get(), 0, 2, kRW);

    req2SSID->Read();
    // Taken right after the read, as on opening, so the channel list rebuild later in Refresh
    // restores the device's channel.
    SavedChannel = Ed_Chana->Text();
    // A successful read with no channel list falls back to channels 1 to 11.
    if (Ed_ChanLista->Text().empty() && req2SSID->ReadSucceeded())
        Ed_ChanLista->SetText("1 2 3 4 5 6 7 8 9 10 11");
    req2SuperG->Read();
    ReadChannelLists();
    // Not read again while busy, so two reads never overlap.
    if (!req2Radio->busy) req2Radio->Read();
    req2WdsCons->Read();
    wdsConsistencyPresent = req2WdsCons->ReadSucceeded();
    FillChannels(CB_Chang, Ed_ChanListg->Text(), Ed_Chang);
    // The reduced layout has only the groups read above; it runs the channel, outcome and snapshot
    // steps and stops.
    if (!fullLayout) {
        // The visible channel list follows every read.
        AD_SuperModeChange(nullptr);
        ShowReadOutcome();
        NoteDeviceValues();
        return;
    }

    req2Firmware->Read();
    if (req2AutoScan && !req2AutoScan->busy) req2AutoScan->Read();
    req2ApMode->Read();
    // As on opening, the first entry is taken only when the read succeeded and yet selected
    // nothing.
    if (ED_APModeComboBox->ItemIndex() < 0 && req2ApMode->ReadSucceeded() &&
        ED_APModeComboBox->Items().Count() > 0)
        ED_APModeComboBox->SetItemIndex(0);
    req2WifiMode->Read();
    wifiModePresent = req2WifiMode->ReadSucceeded();
    req2Repeater->Read();
    savedRootMac = Ed_RoMAddra0->Text();
    savedClientRootMac = Ed_CRoMAddra0->Text();
    savedRepeaterSsid = Ed_SSID->Text();
    req2Security->Read();
    // With key type capability 0 there is no object to read; the list is set back to HEX.
    if (Cap(&TMainForm::Ed_KeyTypeSup) == 0) {
        SelectText(Ed_KeyType, "HEX");
    } else if (req2KeyType) {
        req2KeyType->Read();
        keyTypePresent = req2KeyType->ReadSucceeded();
    }
    if (req2Vlan) req2Vlan->Read();
    if (req2GuestKeyIndex && !req2GuestKeyIndex->busy) req2GuestKeyIndex->Read();
    if (req2MssidTable) {
        req2MssidTable->Read();
        req2MssidState->Read();
        multiSsidOn = CB_MultEnable->ItemIndex() > 0;
        // Taken before ValidKeyRestriction rebuilds the list, so the current entry can be
        // reselected.
        savedValidKey = Ed_SecValKeya->Text();
        ValidKeyRestriction();
    }
    // The Multi-SSID encryption is read again only when its last read did not succeed and none is
    // running.
    if (req2MssidEnc && !req2MssidEnc->busy && !req2MssidEnc->ReadSucceeded())
        req2MssidEnc->Read();
    req2Accounting->Read();
    accountingPresent = req2Accounting->ReadSucceeded();
    // The enabling rule follows the new accounting values before the secondary groups are read.
    AccountingRule();
    req2BkRadiusSup->Read();
    req2BkAccountSup->Read();
    ReadBackupGroups();
    req2Radius->Read();
    savedGroupKey = GroupKeyEdit->Text();
    savedRadiusServer = RadiusServerEdit->Text();
    savedRadiusPort = RadiusportEdit->Text();
    savedRadiusSecret = RadiusSecretEdit->Text();
    savedCipher = CiphertypeComboBox->Text();
    req2Passphrase->Read();

    // The same rules as on opening, in a similar order, now applied to the freshly read values.
    AD_SuperModeChange(nullptr);
    if (wifiModePresent) CB_bgmodeChange(nullptr);
    MacEditRule();
    KeyEditRule();
    KeyEditLengths();
    BuildApModeList();
    ApModeLayout();
    FixedMaxLengths();
    SecurityLayout();
    KeyDisplayConversion();
    // The outcome and the snapshot come after the rules, as in FormCreate.
    ShowReadOutcome();
    NoteDeviceValues();

    // After the outcome: the survey shows its progress in the same bar.
    const int m = ED_APModeComboBox->ItemIndex();
    // Uses the device's mode index: entries 3 and 4 start a survey read and lock the buttons until
    // it ends.
    if (surveyAllowed && (m == 3 || m == 4)) StartSurveyRead("Refresh...");
}

// --- texts of keys and SSIDs -----------------------------------------------------

bool TFM_Wirless::IsPlainAscii(const std::string& text) {
    // True when every byte is below 128; an empty text is also true.
    for (unsigned char ch : text)
        if (ch >= 128) return false;
    return true;
}

// Any text other than the key mask counts as a key the user entered.
bool TFM_Wirless::KeyChanged(const std::string& text) { return !formparts::IsKeyMask(text); }

std::string TFM_Wirless::AsciiToHex(const std::string& text) {
    // The hex form uses upper-case digits.
    return formparts::AsciiToHex(text, formparts::HexCase::Upper);
}

std::string TFM_Wirless::HexToAscii(const std::string& text) {
    return formparts::HexToAscii(text);
}

// --- apply (WirelessApply) ---------------------------------------------------------

void TFM_Wirless::Bt_ApplyClick(TObject*) { apply_->Run(); }

// Delegated to WirelessApply, which owns the guest key index check.
bool TFM_Wirless::CheckGuestKeyIndex() { return apply_->CheckGuestKeyIndex(); }

bool TFM_Wirless::ApplyRunning() const { return apply_->Running(); }

// --- site survey -------------------------------------------------------------------

void TFM_Wirless::SiteScanClick(TObject*) {
    // Ignored without the refresh group or while a scan is running. The trigger entry is selected
    // before the write so the written value starts the scan.
    if (!req2Refresh || !surveyIdle) return;
    StatusBar->Panels()[0]->SetText("Detecting...");
    SiteScanComboBox->SetItemIndex(1);
    surveyIdle = false;
    SetButtonsEnabled(false);
    req2Refresh->Write(true, true, "", nullptr);
}

void TFM_Wirless::RefreshDone(QvSNMPRequest2Controls*, QvSNMPError* e) {
    // A write error ends the scan here, restoring the buttons and idle state and showing the
    // message; a success keeps the buttons locked until SurveyDone.
    if (e && e->Code != 0) {
        SetButtonsEnabled(true);
        StatusBar->Panels()[0]->SetText(e->Message);
        surveyIdle = true;
        return;
    }
    // The survey is read only after the trigger write has succeeded.
    req2Survey->Read();
    StatusBar->Panels()[0]->SetText("Refresh...!");
}

void TFM_Wirless::SurveyDone(QvSNMPRequest2Controls*, QvSNMPError* e) {
    // Widths are fitted again to the new rows before the buttons are freed and the message or an
    // empty text is shown.
    SizeSurveyColumns();
    surveyIdle = true;
    SetButtonsEnabled(true);
    StatusBar->Panels()[0]->SetText(e ? e->Message : std::string());
}

// The index column is hidden; every other column, the SSID's too, is as
// wide as its longest text (its caption or a row's). The list, and the
// window with it, grows to show them all without sideways scrolling, as
// far as a 1024-pixel screen holds it.
void TFM_Wirless::SizeSurveyColumns() {
    TListColumns& columns = SiteServeyListView->Columns();
    const int n = columns.Count();
    if (n == 0) return;
    // Column 0 gets zero width, which hides the index column.
    columns[0]->SetWidth(0);
    int used = 0;
    for (int k = 1; k < n; ++k) {
        // A width of -2 asks the list view to fit the column. Reading the width back gives the
        // fitted pixels, which are set as a fixed width and added to the total.
        columns[k]->SetWidth(-2);
        const int fitted = columns[k]->Width();
        columns[k]->SetWidth(fitted);
        used += fitted;
    }
    // The frame and a vertical scroll bar take their part of the list.
    constexpr int kFrameAndScrollBar = 24;
    constexpr int kWidestClient = 760;
    // The growth is the smaller of what the columns need and what the 760-pixel client limit
    // allows. For example 500 pixels of columns in a 416-pixel list needs 500 + 24 - 416 = 108,
    // and a client of 470 allows 290, so 108 is used.
    const int grow = std::min(used + kFrameAndScrollBar - SiteServeyListView->Width(),
                              kWidestClient - ClientWidth());
    // The list never shrinks; a need of zero or less leaves everything as it is.
    if (grow <= 0) return;
    SiteServeyListView->SetWidth(SiteServeyListView->Width() + grow);
    SiteScan->SetLeft(SiteScan->Left() + grow);
    GroupBox3->SetWidth(GroupBox3->Width() + grow);
    PC_Wirless->SetWidth(PC_Wirless->Width() + grow);
    SetClientWidth(ClientWidth() + grow);
    // A window moved past the 1024-pixel edge is shifted left, but never past 0.
    if (Left() + Width() > 1024) SetLeft(std::max(0, 1024 - Width()));
}

void TFM_Wirless::StartSurveyRead(const std::string& text) {
    // Nothing starts without the survey group or while its read is still running.
    if (!req2Survey || req2Survey->busy) return;
    surveyIdle = false;
    req2Survey->Read();
    SetButtonsEnabled(false);
    SizeSurveyColumns();
    StatusBar->Panels()[0]->SetText(text);
}

void TFM_Wirless::SiteServeyListViewClick(TObject*) {
    TListItem* item = SiteServeyListView->Selected();
    if (!item) return;
    // The device's mode index picks the root edit: entry 4 fills the client's root and every other
    // entry the repeater's.
    TEdit* root = ED_APModeComboBox->ItemIndex() == 4 ? Ed_CRoMAddra0 : Ed_RoMAddra0;
    // The survey row's column 4 fills the root address and column 6 the SSID.
    root->SetText(item->ColumnText(4));
    Ed_SSID->SetText(item->ColumnText(6));
}

// --- closing -----------------------------------------------------------------------

bool TFM_Wirless::AnyBusy() const {
    // Only these seven groups are checked for reads in progress.
    for (auto* g : {&req2Radio, &req2AutoScan, &req2GuestKeyIndex, &req2MssidEnc, &req2MssidAuth,
                    &req2Refresh, &req2Survey})
        if (*g && (*g)->busy) return true;
    return false;
}

void TFM_Wirless::Bt_CloseClick(TObject*) { Close(); }

void TFM_Wirless::FormCloseQuery(TObject*, bool& canClose) {
    // A scan or an Apply still waiting for the device keeps the form open.
    if (!surveyIdle || apply_->Running()) {
        canClose = false;
        return;
    }
    // Every group is reset once closing is allowed, which drops any read still in progress
    // together with its group.
    canClose = true;
    // Reads still out are given up with their groups.
    for (auto* g : {&req2SSID, &req2SuperG, &req2DynCh, &req2StatCh, &req2WdsCons, &req2Radio,
                    &req2Firmware, &req2AutoScan, &req2ApMode, &req2WifiMode, &req2Repeater,
                    &req2Security, &req2KeyType, &req2Radius, &req2Accounting, &req2BkRadiusSup,
                    &req2BkAccountSup, &req2BkRadius, &req2BkAccount, &req2Passphrase,
                    &req2MssidState, &req2MssidTable, &req2MssidEnc, &req2MssidAuth, &req2Vlan,
                    &req2GuestKeyIndex, &req2Refresh, &req2Survey})
        g->reset();
}

// Registers the opener under the form's class name with MainForm's table of openers.
void TFM_Wirless::RegisterOpener() { TMainForm::RegisterFormOpener("TFM_Wirless", OpenWirelessForm); }

// Creates the form, runs its creation step (the reads of FormCreate), shows it modally and deletes
// it, clearing the global pointer.
void OpenWirelessForm() {
    FM_Wirless = new TFM_Wirless(Application);
    FM_Wirless->DoCreate();
    FM_Wirless->ShowModal();
    delete FM_Wirless;
    FM_Wirless = nullptr;
}

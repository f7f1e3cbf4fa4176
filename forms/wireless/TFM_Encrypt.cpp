/*
 * Builds and runs the Encryption form. Band A's page holds the authentication, encryption and key
 * combos, a four-key table kept in twin hex and ASCII edits, the passphrase and cipher settings,
 * and the security server box. Only when band A's tab is visible does FormCreate bind these
 * controls to SNMP request groups and read them. UpdateAuthControls then enables what the chosen
 * authentication needs, and keeps any control whose group could not be read disabled. Apply checks
 * the input, builds comma-separated lists of variable indexes per group, and queues them on
 * writes_. Refresh reads again and recomputes the same state. RememberedAuth holds the last
 * authentication the device confirmed.
 */
#include "forms/wireless/TFM_Encrypt.h"

#include "app/MainUnit.h"
#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/FormParts.h"
#include "mib/EncryptVars.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <exception>

namespace {

using formparts::Fill;
using formparts::ReadNow;

const char* const kAuthNames[] = {"Open System", "Shared Key", "Open System / Shared Key",
                                  "WPA-PSK", "WPA-EAP"};
// NoAuth covers any text that is not in the list, empty text included. The first five enumerators
// follow the order of kAuthNames, so AuthOf can cast the index.
enum Auth { OpenSystem, SharedKey, OpenShared, WpaPsk, WpaEap, NoAuth };

Auth AuthOf(const std::string& text) {
    for (int i = 0; i < 5; ++i)
        if (text == kAuthNames[i]) return static_cast<Auth>(i);
    return NoAuth;
}

// Read-only plus the button-face colour makes an edit look greyed while it stays enabled, unlike
// SetEnabled.
void Editable(TEdit* e, bool on) {
    e->SetReadOnly(!on);
    e->SetColor(on ? clWindow : clBtnFace);
}

const char* const kOrdinal[] = {"1st", "2nd", "3rd", "4th"};

// The device may take long to apply keys: its writes wait 50 s. Its reads
// keep the ordinary time-out, so a silent device does not hold the window.
constexpr int kWriteTimeout = 5000; // hundredths of a second

// The read time-out is taken when this is called, so it must be called before anything changes
// Timeout. After that, every write raises it to 5000 and every read restores it.
void LongWrites(QvSNMPRequest2Edits* g) {
    const int readTimeout = g->request.Timeout;
    g->OnBeforeWrite = [g] { g->request.Timeout = kWriteTimeout; };
    g->OnBeforeRead = [g, readTimeout] { g->request.Timeout = readTimeout; };
}

// The security servers: a row of labels above a row of edits, per setting.
constexpr int kServerColumn[] = {8, 140, 296};
constexpr int kServerEditWidth = 120;
constexpr int kDnsLabelTop = 20;
constexpr int kRadiusLabelTop = 64;
// An edit's top is its label's top plus 18: the DNS edits sit at 38 and the RADIUS edits at 82.
// Hiding the DNS row lifts everything below by 64 - 20 = 44.
constexpr int kEditBelowLabel = 18;
// How far the RADIUS rows move up when the DNS row is hidden.
constexpr int kDnsRowHeight = kRadiusLabelTop - kDnsLabelTop;

} // namespace

void TFM_Encrypt::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_Encrypt>("TFM_Encrypt");
}

TFM_Encrypt::TFM_Encrypt(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_Encrypt", .caption = "Advanced \\ Encryption", .clientWidth = 460,
              .clientHeight = 584});

    const formparts::BandPages bands =
        formparts::MakeBandPages(this, "PC_Encryption", "TS_80211a", "TS_80211g", 8, 8, 444, 512);
    PC_Encryption = bands.pages;
    TS_80211a = bands.band1;
    TS_80211g = bands.band2;
    TWinControl* p = TS_80211a;

    NewLabel(this, p, "Authentication", 8, 12);
    CB_SecAutha = NewControl<TComboBox>(this, p, "CB_SecAutha", 130, 8, 200, 22);
    CB_SecAutha->SetStyle(csDropDownList);
    NewLabel(this, p, "Encryption", 8, 40);
    CB_SecEncypa = NewControl<TComboBox>(this, p, "CB_SecEncypa", 130, 36, 100, 22);
    CB_SecEncypa->SetStyle(csDropDownList);
    NewLabel(this, p, "Key Type", 8, 68);
    CB_KeyTypeA = NewControl<TComboBox>(this, p, "CB_KeyTypeA", 130, 64, 100, 22);
    CB_KeyTypeA->SetStyle(csDropDownList);
    NewLabel(this, p, "Key Size", 8, 96);
    CB_KeySizeA = NewControl<TComboBox>(this, p, "CB_KeySizeA", 130, 92, 100, 22);
    CB_KeySizeA->SetStyle(csDropDownList);
    NewLabel(this, p, "Valid Key", 8, 124);
    CB_SecValKeya = NewControl<TComboBox>(this, p, "CB_SecValKeya", 130, 120, 100, 22);
    CB_SecValKeya->SetStyle(csDropDownList);

    GB_KeyTable = NewControl<TGroupBox>(this, p, "GB_KeyTable", 8, 148, 424, 122, "Key Table ");
    const char* const hexNames[] = {"Ed_Key1a", "Ed_Key2a", "Ed_Key3a", "Ed_Key4a"};
    const char* const asciiNames[] = {"Ed_Key1t", "Ed_Key2t", "Ed_Key3t", "Ed_Key4t"};
    const char* const labels[] = {"First", "Second", "Third", "Fourth"};
    for (int i = 0; i < 4; ++i) {
        NewLabel(this, GB_KeyTable, labels[i], 12, 26 + 24 * i);
        // Each hex and ASCII edit pair shares one position, and ShowKeyTable shows only the one
        // that fits the key type. Only the hex edits are bound to AuthGroup; the ASCII edits are
        // converted into them by CheckKeyLength.
        Ed_Keya[i] = NewControl<TEdit>(this, GB_KeyTable, hexNames[i], 90, 24 + 24 * i, 320, 21);
        Ed_Keyt[i] = NewControl<TEdit>(this, GB_KeyTable, asciiNames[i], 90, 24 + 24 * i, 320, 21);
        Ed_Keyt[i]->Hide();
        // A key typed is a secret: shown as the wireless form shows it.
        Ed_Keya[i]->SetPasswordChar('*');
        Ed_Keyt[i]->SetPasswordChar('*');
    }

    NewLabel(this, p, "PassPhrase", 8, 282);
    Ed_PassPha = NewControl<TEdit>(this, p, "Ed_PassPha", 130, 278, 250, 21);
    Ed_PassPha->SetMaxLength(63);
    // A secret like the keys: never shown.
    Ed_PassPha->SetPasswordChar('*');
    NewLabel(this, p, "Cipher Type", 8, 308);
    CB_CipherTypea = NewControl<TComboBox>(this, p, "CB_CipherTypea", 130, 304, 100, 22);
    NewLabel(this, p, "Group Key  Update ", 8, 330);
    NewLabel(this, p, "Interval [ 300 - 9999999 ]", 8, 348);
    Ed_GKUIa = NewControl<TEdit>(this, p, "Ed_GKUIa", 200, 338, 100, 21);

    // Each setting's label stands above its edit, so no caption runs into
    // the next one.
    GB_Server = NewControl<TGroupBox>(this, p, "GB_Server", 8, 368, 424, 112,
                                      "  Security Server Settings  ");
    const int* col = kServerColumn;
    const int dnsEdit = kDnsLabelTop + kEditBelowLabel;
    La_DNSIP = NewLabel(this, GB_Server, "Domain Name Server", col[0], kDnsLabelTop);
    // Placed just right of the first label, measured by its width, so the two captions read as
    // one.
    La_DNSIP2 =
        NewLabel(this, GB_Server, "IP Address", col[0] + La_DNSIP->Width() + 4, kDnsLabelTop);
    Ed_DNSIP = NewControl<TEdit>(this, GB_Server, "Ed_DNSIP", col[0], dnsEdit, kServerEditWidth, 21,
                                 "0.0.0.0");
    La_DNS = NewLabel(this, GB_Server, "Domain Name Server", col[1] + 100, kDnsLabelTop);
    Ed_DNS = NewControl<TEdit>(this, GB_Server, "Ed_DNS", col[1] + 100, dnsEdit, 176, 21);
    Ed_DNS->SetMaxLength(32);
    const int radiusEdit = kRadiusLabelTop + kEditBelowLabel;
    La_Radius = NewLabel(this, GB_Server, "RADIUS Server", col[0], kRadiusLabelTop);
    // The visible server edit is Ed_RadiusSrv2; the hidden Ed_RadiusSrv below it is the one
    // ServerGroup binds. ShownRadiusServer and CheckSecurityServer copy values between the two.
    Ed_RadiusSrv2 = NewControl<TEdit>(this, GB_Server, "Ed_RadiusSrv2", col[0], radiusEdit,
                                      kServerEditWidth, 21, "0.0.0.0");
    Ed_RadiusSrv = NewControl<TEdit>(this, GB_Server, "Ed_RadiusSrv", col[0], radiusEdit,
                                     kServerEditWidth, 21);
    Ed_RadiusSrv->Hide();
    La_RadiusPort = NewLabel(this, GB_Server, "RADIUS Port (1-65535)", col[1], kRadiusLabelTop);
    Ed_RadiusPort = NewControl<TEdit>(this, GB_Server, "Ed_RadiusPort", col[1], radiusEdit,
                                      kServerEditWidth, 21);
    La_RadiusSec = NewLabel(this, GB_Server, "RADIUS Secret ", col[2], kRadiusLabelTop);
    Ed_RadiusSec = NewControl<TEdit>(this, GB_Server, "Ed_RadiusSec", col[2], radiusEdit,
                                     kServerEditWidth, 21);
    Ed_RadiusSec->SetMaxLength(32);
    Ed_RadiusSec->SetPasswordChar('*');

    // Hidden controls that only carry values for ApModeGroup and CodebaseGroup.
    CB_11a_APM = NewControl<TComboBox>(this, p, "CB_11a_APM", 0, 0, 10, 10);
    CB_11a_APM->Hide();
    Codebase = NewControl<TEdit>(this, p, "Codebase", 0, 0, 10, 10);
    Codebase->Hide();

    Bt_Apply = NewControl<TButton>(this, this, "Bt_Apply", 200, 528, 80, 25, "Apply");
    Bt_Cancel = NewControl<TButton>(this, this, "Bt_Cancel", 286, 528, 80, 25, "Cancel");
    Bt_Ref = NewControl<TButton>(this, this, "Bt_Ref", 372, 528, 80, 25, "Refresh");
    Bt_Apply->OnClick = [this](TObject* s) { Bt_ApplyClick(s); };
    Bt_Cancel->OnClick = [this](TObject* s) { Bt_CancelClick(s); };
    Bt_Ref->OnClick = [this](TObject* s) { Bt_RefClick(s); };
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetAlign(alBottom);
    // The device may take its 50 s to apply keys: Apply's writes run beside
    // the window, which paints, takes Close and refuses a second Apply.
    writes_.SetBesideWindow(true, StatusBar);

    // Filled here with a default selection; DetectKeySize can change the size after the first
    // read.
    Fill(CB_KeyTypeA, {"HEX", "ASCII"});
    CB_KeyTypeA->SetItemIndex(0);
    Fill(CB_KeySizeA, {"64 Bits", "128 Bits", "152 Bits"});
    CB_KeySizeA->SetItemIndex(0);

    // Set before the binding takes the combos over: it chains behind.
    CB_SecAutha->OnChange = [this](TObject*) { UpdateAuthControls(); };
    CB_SecEncypa->OnChange = [this](TObject*) { UpdateAuthControls(); };
    CB_KeyTypeA->OnChange = [this](TObject*) { ShowKeyTable(); };
    CB_KeySizeA->OnChange = [this](TObject*) { ShowKeyTable(); };
    CB_SecValKeya->OnChange = [this](TObject*) { ShowKeyTable(); };
    PC_Encryption->OnChange = [this](TObject*) { UpdateAuthControls(); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_Encrypt::~TFM_Encrypt() {
    // The groups are released in this fixed order inside the destructor body, while the form's
    // controls they are bound to still exist.
    ServerGroup.reset();
    AuthGroup.reset();
    PassPhraseA.reset();
    PassPhraseG.reset();
    ApModeGroup.reset();
    CodebaseGroup.reset();
}

void TFM_Encrypt::FormCreate(TObject*) {
    // All bindings depend on band A's tab. When it is hidden, AuthGroup is still created and read,
    // but it has no controls and no writable variables.
    const bool bandA = TS_80211a->TabVisible();
    AuthGroup = std::make_unique<QvSNMPRequest2Edits>(this);
    AuthGroup->request.vars = QvSNMPVarList(mib::encryptAuthTable, MVT_SV, 0);
    LongWrites(AuthGroup.get());
    AuthGroup->mode = 0;
    AuthGroup->caption = "Authentication, Encryption, Valid Key, Key Table";
    if (bandA) {
        TS_80211a->SetCaption(g_BandCaption);
        QvSNMPVarList& v = AuthGroup->request.vars;
        AuthGroup->AssociateComboBox(0, CB_SecAutha);
        AuthGroup->AssociateComboBox(1, CB_SecEncypa);
        AuthGroup->AssociateComboBox(2, CB_SecValKeya);
        for (int i = 0; i < 4; ++i) AuthGroup->AssociateEdits(6 + i, "%s", Ed_Keya[i]);
        // Only indexes 0, 1, 2 and 6-9 are made writable. These match the three combos and four
        // key edits bound above, and they are the indexes Apply puts in authVars.
        for (int i : {0, 1, 2, 6, 7, 8, 9}) v.Item(i)->Access = QvAccess::ReadWrite;

        ApModeGroup = std::make_unique<QvSNMPRequest2Edits>(this);
        ApModeGroup->request.vars = QvSNMPVarList(mib::encryptApModeTable, MVT_SV, 0);
        ApModeGroup->mode = 0;
        ApModeGroup->AssociateComboBox(0, CB_11a_APM);
        CodebaseGroup = std::make_unique<QvSNMPRequest2Edits>(this);
        CodebaseGroup->request.vars = QvSNMPVarList(mib::encryptCodebaseTable, SVT_SV, 0);
        CodebaseGroup->mode = 0;
        CodebaseGroup->AssociateEdits(0, "%s", Codebase);
        // Only one code base changes the layout: firmware without the
        // object keeps the full one, and says nothing.
        CodebaseGroup->probe = true;
        ServerGroup = std::make_unique<QvSNMPRequest2Edits>(this);
        ServerGroup->request.vars = QvSNMPVarList(mib::encryptServerTable, SVT_SV, 0);
        ServerGroup->caption = "Security Server Settings";
        ServerGroup->AssociateEdits(0, "%s", Ed_DNSIP);
        ServerGroup->AssociateEdits(1, "%s", Ed_DNS);
        ServerGroup->AssociateEdits(2, "%s", Ed_RadiusSrv);
        ServerGroup->AssociateEdits(3, "%u{n1x65535}", Ed_RadiusPort);
        ServerGroup->AssociateEdits(4, "%s", Ed_RadiusSec);
        ServerGroup->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError* e) {
            OnServerRead(e);
        };
    }
    // Only AuthGroup reports to the status bar itself; ServerGroup's failure is reported through
    // OnServerRead.
    AuthGroup->SetStatusBar(StatusBar);
    ReadNow(AuthGroup.get());
    if (ServerGroup) {
        // Kept false until OnServerRead sees a read succeed, so WPA-EAP Apply stays refused
        // meanwhile.
        ServerRead = false;
        ReadNow(ServerGroup.get());
    }
    if (ApModeGroup) ReadNow(ApModeGroup.get());
    // The version text is compared only when the probe read succeeded; a match hides the DNS row.
    if (CodebaseGroup && ReadNow(CodebaseGroup.get()) && Codebase->Text() == "3.3.0.156")
        HideSecurityRow();
    // Only what the device said is remembered: an unread one is learnt on
    // the Refresh that reads it.
    RememberedAuth = AuthGroup->ReadSucceeded() ? CB_SecAutha->Text() : "";
    // Picks the size from the key the device returned: a 26-character hex key selects 128 Bits,
    // before ShowKeyTable replaces it with a mask.
    DetectKeySize();

    PassPhraseA = std::make_unique<QvSNMPRequest2Edits>(this);
    PassPhraseA->request.vars = QvSNMPVarList(mib::encryptPassPhraseTableA, MVT_SV, 0);
    PassPhraseG = std::make_unique<QvSNMPRequest2Edits>(this);
    PassPhraseG->request.vars = QvSNMPVarList(mib::encryptPassPhraseTableG, MVT_SV, 0);
    if (bandA) {
        LongWrites(PassPhraseA.get());
        PassPhraseA->mode = 0;
        PassPhraseA->caption = "PassPhrase, Cipher Type, Group Key Update Interval";
        PassPhraseA->AssociateEdits(0, "%s", Ed_PassPha);
        PassPhraseA->AssociateComboBox(1, CB_CipherTypea);
        PassPhraseA->AssociateEdits(2, "%u", Ed_GKUIa);
        ReadNow(PassPhraseA.get());
    }
    ShowKeyTable();
    // After ShowKeyTable the edits hold masks of the selected length, so this second call keeps
    // the size that is already chosen.
    DetectKeySize();
    if (bandA) FillAuthenticationList();
    UpdateAuthControls();
    // Nine entries is more than any list this form builds (five at most). Then the WPA2 and
    // WPA-Auto kinds are removed and the selection is restored by text; if that text is gone,
    // IndexOf gives -1 and nothing is selected.
    if (CB_SecAutha->Items().Count() == 9) {
        // The selection must stay on what the device holds, or on nothing.
        const std::string shown = CB_SecAutha->Text();
        for (const char* name : {"WPA2-EAP", "WPA2-PSK", "WPA-Auto-EAP", "WPA-Auto-PSK"}) {
            const int at = CB_SecAutha->Items().IndexOf(name);
            if (at >= 0) CB_SecAutha->Items().Delete(at);
        }
        CB_SecAutha->SetItemIndex(CB_SecAutha->Items().IndexOf(shown));
    }
}

namespace {
// The RADIUS server as the user sees it: "0.0.0.0" stands for none set on
// the device, never for a server that was not read.
std::string ShownRadiusServer(const QvSNMPRequest2Edits* group, const TEdit* bound) {
    if (group && !group->ReadSucceeded()) return "";
    return bound->Text().empty() ? "0.0.0.0" : bound->Text();
}
} // namespace

// All five names return, and the selection is kept by its text, or none if the text is not among
// them.
void TFM_Encrypt::RebuildAuthenticationList() {
    const std::string shown = CB_SecAutha->Text();
    CB_SecAutha->Items().Clear();
    for (const char* name : kAuthNames) CB_SecAutha->Items().Add(name);
    CB_SecAutha->SetItemIndex(CB_SecAutha->Items().IndexOf(shown));
}

void TFM_Encrypt::OnServerRead(QvSNMPError* error) {
    // A null error or an error code of 0 counts as a successful read.
    ServerRead = !error || error->Code == 0;
    Ed_RadiusSrv2->SetEnabled(ServerRead);
    Ed_RadiusSrv2->SetText(ShownRadiusServer(ServerGroup.get(), Ed_RadiusSrv));
    // The group reports nowhere of its own: its failure is told here.
    if (!ServerRead) formparts::ShowReadFailure(ServerGroup.get(), StatusBar);
}

void TFM_Encrypt::HideSecurityRow() {
    for (TControl* c : std::initializer_list<TControl*>{La_DNSIP, La_DNSIP2, La_DNS, Ed_DNSIP, Ed_DNS})
        c->Hide();
    // The buttons sit on the form, not in the group box, yet move up by the same 44 so they stay
    // below the shortened page control.
    for (TControl* c : std::initializer_list<TControl*>{La_Radius, La_RadiusPort, La_RadiusSec,
                                                         Ed_RadiusSrv, Ed_RadiusSrv2,
                                                         Ed_RadiusPort, Ed_RadiusSec, Bt_Apply,
                                                         Bt_Cancel, Bt_Ref})
        c->SetTop(c->Top() - kDnsRowHeight);
    GB_Server->SetHeight(GB_Server->Height() - kDnsRowHeight);
    PC_Encryption->SetHeight(PC_Encryption->Height() - kDnsRowHeight);
    SetClientHeight(ClientHeight() - kDnsRowHeight);
}

void TFM_Encrypt::DetectKeySize() {
    const int k = CB_SecValKeya->ItemIndex();
    // The valid-key selection decides which key's length sets the size; with no selection, or an
    // index above 3, the size is left alone.
    if (k < 0 || k > 3) return;
    // Example: a 32-character key selects index 2 (152 Bits). Any other length, such as a mask of
    // 5, returns -1 and changes nothing.
    const int size = formparts::KeySizeOfHexLength(Ed_Keya[k]->Text().size());
    if (size >= 0) CB_KeySizeA->SetItemIndex(size);
}

int TFM_Encrypt::KeyLength() const {
    return formparts::KeyLength(CB_KeyTypeA->Text() == "ASCII", CB_KeySizeA->ItemIndex());
}

void TFM_Encrypt::ShowKeyTable() {
    const bool ascii = CB_KeyTypeA->Text() == "ASCII";
    const int len = KeyLength();
    for (int i = 0; i < 4; ++i) {
        TEdit* shown = ascii ? Ed_Keyt[i] : Ed_Keya[i];
        Ed_Keyt[i]->SetVisible(ascii);
        Ed_Keya[i]->SetVisible(!ascii);
        shown->SetMaxLength(len);
        // Every call throws away typed keys and puts a mask of the current length in the visible
        // edit. Example: ASCII at 128 bits gives 13 asterisks.
        shown->SetText(formparts::KeyMask(len));
    }
}

void TFM_Encrypt::FillAuthenticationList() {
    // The AP mode decides what may be chosen. Unread, it allows nothing but
    // what the device holds, until a Refresh reads it.
    AuthListByMode = !(ApModeGroup && ApModeGroup->ReadFailed());
    if (!AuthListByMode) {
        const std::string held = CB_SecAutha->Text();
        CB_SecAutha->Items().Clear();
        if (!held.empty()) CB_SecAutha->Items().Add(held);
        CB_SecAutha->SetItemIndex(held.empty() ? -1 : 0);
        return;
    }
    const std::string fw = MainForm ? MainForm->Ed_FwVer->Text() : "";
    // A firmware text whose second character is '1' selects the d1 rules below.
    const bool d1 = fw.size() > 1 && fw[1] == '1';
    const int m = CB_11a_APM->ItemIndex();
    std::vector<const char*> list;
    // Outside d1, mode 4 allows the WPA-PSK list. Modes 1-3 outside d1, or any non-zero mode on
    // d1, allow the list without WPA. Mode 0 or no selection leaves the combo as it is.
    if (!d1 && m == 4)
        list = {"Open System", "Shared Key", "WPA-PSK"};
    else if ((!d1 && m >= 1 && m <= 3) || (d1 && m != 0))
        list = {"Open System", "Shared Key", "Open System / Shared Key"};
    else
        return;
    const std::string shown = CB_SecAutha->Text();
    CB_SecAutha->Items().Clear();
    for (const char* s : list) CB_SecAutha->Items().Add(s);
    CB_SecAutha->SetItemIndex(CB_SecAutha->Items().IndexOf(shown));
}

void TFM_Encrypt::UpdateAuthControls() {
    // The limits are reset on every call: the WPA-PSK branch changes the passphrase limit, and 15
    // characters fit a dotted IPv4 address.
    Ed_RadiusSec->SetMaxLength(32);
    Ed_RadiusPort->SetMaxLength(5);
    Ed_DNSIP->SetMaxLength(15);
    Ed_DNS->SetMaxLength(32);
    Ed_RadiusSrv2->SetMaxLength(15);
    Ed_RadiusSrv2->SetText(ShownRadiusServer(ServerGroup.get(), Ed_RadiusSrv));
    // With band A hidden, only the RADIUS server text is refreshed.
    if (!TS_80211a->TabVisible()) return;
    const Auth auth = AuthOf(CB_SecAutha->Text());
    // A control whose group could not be read holds nothing of the device's
    // and stays greyed, whatever the authentication asks for.
    const bool authRead = !(AuthGroup && AuthGroup->ReadFailed());
    const bool passRead = !(PassPhraseA && PassPhraseA->ReadFailed());
    auto enable = [](TControl* c, bool readOk, bool on) { c->SetEnabled(on && readOk); };
    // These enables are set back to their defaults on each call, before the switch narrows them
    // for the chosen authentication.
    enable(CB_SecValKeya, authRead, true);
    enable(CB_SecEncypa, authRead, true);
    for (TEdit* e : Ed_Keya) Editable(e, true);
    for (TEdit* e : Ed_Keyt) Editable(e, true);
    for (TEdit* e : Ed_Keyt) e->SetEnabled(authRead);
    if (ServerGroup) Ed_RadiusSrv2->SetEnabled(!ServerGroup->ReadFailed());

    auto keys = [this, authRead, enable](bool on) {
        enable(CB_KeyTypeA, authRead, on);
        enable(CB_KeySizeA, authRead, on);
        enable(CB_SecValKeya, authRead, on);
        for (TEdit* e : Ed_Keya) Editable(e, on);
        for (TEdit* e : Ed_Keyt) Editable(e, on);
    };
    auto servers = [this](bool on) {
        for (TEdit* e : {Ed_DNSIP, Ed_DNS, Ed_RadiusSrv, Ed_RadiusSrv2, Ed_RadiusPort, Ed_RadiusSec})
            Editable(e, on);
    };
    auto forceEnable = [this] {
        // Shared Key and the WPA kinds require encryption: Enable is selected and the combo is
        // locked. If "Enable" is missing, the index becomes -1.
        CB_SecEncypa->SetItemIndex(CB_SecEncypa->Items().IndexOf("Enable"));
        CB_SecEncypa->SetEnabled(false);
    };
    auto cipher = [this, passRead, enable](bool on) { enable(CB_CipherTypea, passRead, on); };
    const bool client = CB_11a_APM->Text() == "Wireless Client";
    switch (auth) {
    case OpenSystem:
    case OpenShared:
        enable(CB_SecEncypa, authRead, true);
        // For the open kinds, the keys can be edited only while encryption shows Enable.
        keys(CB_SecEncypa->Text() == "Enable");
        Editable(Ed_PassPha, false);
        cipher(false);
        Editable(Ed_GKUIa, false);
        servers(false);
        break;
    case SharedKey:
        forceEnable();
        keys(true);
        Editable(Ed_PassPha, false);
        cipher(false);
        Editable(Ed_GKUIa, false);
        servers(false);
        break;
    case WpaPsk:
        forceEnable();
        keys(false);
        Editable(Ed_PassPha, true);
        Ed_PassPha->SetMaxLength(63);
        // A wireless client is locked to TKIP and cannot edit the interval; other modes may choose
        // a cipher.
        if (client) {
            CB_CipherTypea->SetItemIndex(CB_CipherTypea->Items().IndexOf("TKIP"));
            cipher(false);
        } else {
            cipher(true);
            CB_CipherTypea->SetColor(clWindow);
        }
        Editable(Ed_GKUIa, !client);
        servers(false);
        break;
    case WpaEap:
        forceEnable();
        keys(false);
        Editable(Ed_PassPha, false);
        cipher(true);
        Editable(Ed_GKUIa, true);
        servers(true);
        break;
    // An unknown authentication keeps the defaults set above.
    case NoAuth:
        break;
    }
    Ed_GKUIa->SetMaxLength(7);
}

bool TFM_Encrypt::IsKeyChanged(int i) const {
    // Only the ASCII edits are checked here; a changed hex key is recognised by OutgoingKey.
    return !formparts::IsKeyMask(Ed_Keyt[i]->Text());
}

std::string TFM_Encrypt::AsciiToHex(const std::string& text) {
    return formparts::AsciiToHex(text, formparts::HexCase::Lower);
}

bool TFM_Encrypt::CheckKeyLength() {
    const bool ascii = CB_KeyTypeA->Text() == "ASCII";
    const int len = KeyLength();
    for (int i = 0; i < 4; ++i) {
        TEdit* e = ascii ? Ed_Keyt[i] : Ed_Keya[i];
        // Every one of the four keys must have exactly this length, so an untouched mask of the
        // right length passes too. Example: HEX at 64 bits needs 10.
        if (static_cast<int>(e->Text().size()) != len) {
            const std::string word = len == 16 ? "Lengh" : "Length";
            MessageBox(this,
                       "The " + word + " of the " + kOrdinal[i] + " key in IEEE802.11g must be " +
                           std::to_string(len) + "!",
                       "Warning", MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    // The hidden hexadecimal edits carry what goes out: a key the user
    // cannot see there (typed before ASCII was chosen) is not sent.
    if (ascii)
        for (int i = 0; i < 4; ++i)
            Ed_Keya[i]->SetText(IsKeyChanged(i) ? AsciiToHex(Ed_Keyt[i]->Text())
                                                : formparts::KeyMask(KeyLength()));
    return true;
}

int TFM_Encrypt::CheckHexKey(TEdit* edit) {
    // Maps the key use to 0 (keep), 1 (send) or -1 (refused, message already shown).
    switch (formparts::OutgoingKey(edit, false, formparts::HexCase::Lower, nullptr)) {
    case formparts::KeyUse::Keep:
        return 0;
    case formparts::KeyUse::Send:
        return 1;
    case formparts::KeyUse::Refused:
        break;
    }
    return -1;
}

bool TFM_Encrypt::CheckSecurityServer() {
    // The visible edit is copied into the bound hidden edit first, so the value written is the one
    // the user sees.
    Ed_RadiusSrv->SetText(Ed_RadiusSrv2->Text());
    if (Ed_DNSIP->Visible() && Ed_DNSIP->Text() != "0.0.0.0" &&
        !TMainForm::IsValidIP(Ed_DNSIP->Text())) {
        MessageBox(this, "Please input valid IP Address", "Waring", MB_OK | MB_ICONWARNING);
        Ed_DNSIP->Clear();
        Ed_DNSIP->SetFocus();
        return false;
    }
    if (!TMainForm::IsValidIP(Ed_RadiusSrv2->Text())) {
        MessageBox(this, "The Radius server's IP is illegal.", "Error", MB_OK | MB_ICONERROR);
        Ed_RadiusSrv2->SetFocus();
        return false;
    }
    if (Ed_RadiusPort->Text().empty()) {
        MessageBox(this, "Please input a number between 1 and 65535.", "Error",
                   MB_OK | MB_ICONERROR);
        Ed_RadiusPort->SetFocus();
        return false;
    }
    return true;
}

void TFM_Encrypt::Bt_ApplyClick(TObject*) {
    // An Apply while writes are still running is ignored.
    if (writes_.Running()) return;
    const Auth auth = AuthOf(CB_SecAutha->Text());
    if (AuthGroup->ReadFailed()) {
        // Without the device's authentication nothing of the security can be
        // judged, and nothing is written: no write failed either.
        StatusBar->SetSimpleText(QvWriteSequence::kNothingReadText);
        return;
    }
    if (auth == NoAuth) {
        // Nothing known to send: say so instead of ending without a word.
        MessageBox(this, "Please select an Authentication.", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    // A kind whose own settings were not read would go out with values
    // nobody saw: the passphrase, cipher and interval, the servers.
    const bool switching = CB_SecAutha->Text() != RememberedAuth;
    auto unread = [](const std::unique_ptr<QvSNMPRequest2Edits>& g) {
        return g && g->ReadFailed();
    };
    const bool ownUnread =
        (auth == WpaPsk && unread(PassPhraseA)) ||
        (auth == WpaEap && (unread(PassPhraseA) || unread(ServerGroup)));
    if (switching && ownUnread) {
        MessageBox(this, "The settings of this authentication could not be read from the device.",
                   "Error", MB_OK | MB_ICONERROR);
        return;
    }
    if (auth == WpaEap) {
        // Edits the device has not filled yet would send an empty server.
        if (!ServerRead) {
            StatusBar->SetSimpleText("Setting error!");
            return;
        }
        if (!CheckSecurityServer()) return;
    }
    // By default only the authentication itself, index 0, is written to AuthGroup.
    std::string authVars = "0";
    std::string passVars;
    // A passphrase group that could not be read is not written, so its
    // greyed edits are not checked either.
    const bool passRead = PassPhraseA && !PassPhraseA->ReadFailed();
    if (TS_80211a->TabVisible()) {
        // The interval is checked only when it is sent: a device value the
        // user cannot edit must not block a WEP setting.
        if ((auth == WpaPsk || auth == WpaEap) && passRead) {
            long long gk = 0;
            try {
                // A value that is not a number throws and counts as 0, which then fails the range
                // check. Trailing characters are ignored: "300x" reads as 300.
                gk = std::stoll(Ed_GKUIa->Text());
            } catch (const std::exception&) {
                gk = 0;
            }
            if (gk < 300 || gk > 9999999) {
                MessageBox(this, "Please input a number between 300 and 9999999.", "Error",
                           MB_OK | MB_ICONERROR);
                Ed_GKUIa->Clear();
                return;
            }
        }
        if (auth == OpenSystem || auth == SharedKey || auth == OpenShared) {
            authVars = "0,1,2";
            if (CB_SecEncypa->Text() == "Enable") {
                if (!CheckKeyLength()) return;
                for (int i = 0; i < 4; ++i) {
                    const int r = CheckHexKey(Ed_Keya[i]);
                    if (r < 0) return;
                    // Example: keys 1 and 3 typed and the others still masked give "0,1,2,6,8".
                    if (r > 0) authVars += "," + std::to_string(6 + i);
                }
            }
        } else if (auth == WpaPsk) {
            const size_t n = Ed_PassPha->Text().size();
            if (passRead && (n < 8 || n > 63)) {
                MessageBox(this, "The length of 802.11g PassPhrase is between 8 and 63.", "Error",
                           MB_OK | MB_ICONERROR);
                return;
            }
            // WPA-PSK writes passphrase, cipher and interval; WPA-EAP, the only remaining kind
            // here, writes cipher and interval.
            passVars = "0,1,2";
        } else {
            passVars = "1,2";
        }
    }
    writes_.Add(AuthGroup.get(), true, authVars);
    if (!passVars.empty()) writes_.Add(PassPhraseA.get(), true, passVars);
    if (auth == WpaEap && ServerGroup) {
        // With the DNS row hidden, only indexes 2-4 (RADIUS server, port, secret) are named, so
        // the DNS variables bound to hidden edits are left out.
        writes_.Add(ServerGroup.get(), true, Ed_DNSIP->Visible() ? "" : "2,3,4");
    }
    writes_.Start([this](bool ok, const QvSNMPError&) {
        if (ok) {
            RememberedAuth = CB_SecAutha->Text();
            // Only a successful sequence updates RememberedAuth and starts the waiting dialog: 20
            // seconds of countdown with a reboot delay of 5 ticks.
            TFM_Waiting::Run([&](TFM_Waiting& w) {
                w.Countdown = 20;
                w.RebootDelayTicks = 5;
            });
        } else if (!writes_.Declined()) {
            StatusBar->SetSimpleText("Setting error!");
        }
        // Whatever the outcome, keys are masked again so typed secrets do not stay in the edits.
        ShowKeyTable();
    });
}

void TFM_Encrypt::Bt_RefClick(TObject*) {
    if (writes_.Running()) return;
    // A list held to the authentication read (the AP mode unread) is whole
    // again for this read, and follows the AP mode once that answers.
    const bool rebuild = TS_80211a->TabVisible() && !AuthListByMode;
    if (rebuild) {
        if (ApModeGroup && ApModeGroup->ReadFailed()) ReadNow(ApModeGroup.get());
        RebuildAuthenticationList();
    }
    ReadNow(AuthGroup.get());
    // A server read that is still busy is not started a second time.
    if (ServerGroup && !ServerGroup->busy) ReadNow(ServerGroup.get());
    // The AP mode and the code base, when they did not answer before.
    QvRereadFailed(this);
    if (rebuild) FillAuthenticationList();
    // The visibility check keeps a second Refresh from moving the rows up again.
    if (CodebaseGroup && CodebaseGroup->ReadSucceeded() && Codebase->Text() == "3.3.0.156" &&
        Ed_DNSIP->Visible())
        HideSecurityRow();
    // The combo shows what the device answered, and that is what the form
    // remembers of it (an Apply whose later write was refused changed it).
    if (AuthGroup->ReadSucceeded()) RememberedAuth = CB_SecAutha->Text();
    DetectKeySize();
    // The passphrase group is read again only on band A, where it was bound.
    if (TS_80211a->TabVisible()) ReadNow(PassPhraseA.get());
    UpdateAuthControls();
    ShowKeyTable();
    // The latest outcome: a failure shown before goes once all answered.
    QvReportReadOutcome(this, StatusBar, "");
}

void TFM_Encrypt::Bt_CancelClick(TObject*) { Close(); }

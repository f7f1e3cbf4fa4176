#include "forms/wireless/TFM_RogueForm.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/SysUtils.h"
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "forms/wireless/FormParts.h"
#include "mib/RogueVars.h"
#include "snmp/QvSession.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"
#include "ui/Widgets.h"

#include <exception>

namespace {


constexpr int kTimeout = 1000; // hundredths of a second
constexpr int kMaxListed = 30;
constexpr unsigned kDetectWaitMs = 1000;
const char kListsComing[] = "Reading the lists... Detect when they are in.";
const char kStillReading[] = "Reading the settings...";

TPanel* Plain(TForm* form, TWinControl* parent, const char* name, int l, int t, int w, int h) {
    TPanel* p = NewControl<TPanel>(form, parent, name, l, t, w, h);
    p->SetBevelOuter(bvNone);
    return p;
}

TListView* Listing(TForm* form, TWinControl* parent, const char* name) {
    TListView* lv = NewControl<TListView>(form, parent, name, 8, 16, 449, 132);
    lv->SetViewStyle(vsReport);
    for (const char* caption : {"Type", "CH", "BSSID", "Security", "Mode", "SSID"})
        lv->Columns().Add()->SetCaption(caption);
    return lv;
}

std::unique_ptr<QvSNMPRequest2Edits> NewGroup(TFM_RogueForm* form, const QvSNMPVar* table,
                                              uint8_t kind, uint32_t keys, uint8_t mode,
                                              const char* name) {
    auto g = std::make_unique<QvSNMPRequest2Edits>(form);
    g->request.vars = QvSNMPVarList(table, kind, keys);
    g->request.vars.Name = name;
    g->caption = name;
    g->mode = mode;
    if (mode == 1) g->request.Timeout = kTimeout;
    return g;
}

} // namespace

void TFM_RogueForm::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_RogueForm>("TFM_RogueForm");
}

TFM_RogueForm::TFM_RogueForm(TComponent* owner) : TForm(owner) {
    // Wide enough for the longest security kind in its quarter of the row.
    SetFrame({.name = "RogueForm", .caption = "Advanced\\Rogue AP", .border = bsSizeable,
              .clientWidth = 660, .clientHeight = 640});

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetAlign(alBottom);
    StatusBar1->Panels().Add()->SetWidth(50);
    StatusBar1->SetSimplePanel(false);

    Panel_Bottom = Plain(this, this, "Panel_Bottom", 0, 580, 495, 40);
    Panel_Bottom->SetAlign(alBottom);
    Lab_RogueAP = NewControl<TLabel>(this, Panel_Bottom, "Lab_RogueAP", 12, 12, 120, 16,
                                     "Rogue AP Protection ");
    CB_RogueAP = NewControl<TComboBox>(this, Panel_Bottom, "CB_RogueAP", 150, 8, 100, 22);
    CB_RogueAP->SetStyle(csDropDownList);
    Apply_Btn = NewControl<TButton>(this, Panel_Bottom, "Apply_Btn", 256, 7, 75, 25, "Apply");
    Cancel_Btn = NewControl<TButton>(this, Panel_Bottom, "Cancel_Btn", 381, 7, 75, 25, "Cancel");
    Apply_Btn->SetEnabled(false);
    Cancel_Btn->SetEnabled(false);
    CB_Radio = NewControl<TComboBox>(this, Panel_Bottom, "CB_Radio", 0, 0, 10, 10);
    CB_Radio->Hide();
    Ed_RogueSupport = NewControl<TEdit>(this, Panel_Bottom, "Ed_RogueSupport", 0, 0, 10, 10);
    Ed_RogueSupport->Hide();

    Panel_Top = Plain(this, this, "Panel_Top", 0, 0, 495, 580);
    Panel_Top->SetAlign(alClient);
    Panel_Inner = Plain(this, Panel_Top, "Panel_Inner", 11, 11, 472, 558);
    GB_Detection = NewControl<TGroupBox>(this, Panel_Inner, "GB_Detection", 0, 0, 472, 553,
                                         " Rogue AP Detection  ");
    Panel_Detect = Plain(this, GB_Detection, "Panel_Detect", 2, 16, 467, 534);

    BSSTypRadGrp =
        NewControl<TRadioGroup>(this, Panel_Detect, "BSSTypRadGrp", 1, 0, 465, 44, " BSS Type ");
    BSSTypRadGrp->SetColumns(4);
    for (const char* s : {"AP BSS", "Ad Hoc", "Both"}) BSSTypRadGrp->Items().Add(s);
    BSSTypRadGrp->SetItemIndex(0);

    GB_Band = NewControl<TGroupBox>(this, Panel_Detect, "GB_Band", 1, 46, 465, 44, "Band ");
    CheckBox_11a = NewControl<TCheckBox>(this, GB_Band, "CheckBox_11a", 8, 18, 100, 18, "11a");
    CheckBox_11a->Hide();
    CheckBox_11b = NewControl<TCheckBox>(this, GB_Band, "CheckBox_11b", 8, 18, 100, 18, "11b");
    CheckBox_11g = NewControl<TCheckBox>(this, GB_Band, "CheckBox_11g", 122, 18, 100, 18, "11g");
    BandEdit = NewControl<TEdit>(this, GB_Band, "BandEdit", 0, 0, 10, 10);
    BandEdit->Hide();

    GB_Security =
        NewControl<TGroupBox>(this, Panel_Detect, "GB_Security", 1, 92, 465, 66, "Security ");
    ChcBxo_off = NewControl<TCheckBox>(this, GB_Security, "ChcBxo_off", 8, 18, 110, 18, "OFF");
    ChcBxo_wep = NewControl<TCheckBox>(this, GB_Security, "ChcBxo_wep", 122, 18, 110, 18, "WEP");
    ChcBxo_eap =
        NewControl<TCheckBox>(this, GB_Security, "ChcBxo_eap", 236, 18, 112, 18, "WPA-Enterprise");
    ChcBxo_psk =
        NewControl<TCheckBox>(this, GB_Security, "ChcBxo_psk", 350, 18, 112, 18, "WPA-Personal  ");
    WPA2EAPCkBox =
        NewControl<TCheckBox>(this, GB_Security, "WPA2EAPCkBox", 8, 40, 112, 18, "WPA2-Enterprise");
    WPA2PSKCkBox = NewControl<TCheckBox>(this, GB_Security, "WPA2PSKCkBox", 122, 40, 112, 18,
                                         "WPA2-Personal ");
    WPA2AUTECkBox = NewControl<TCheckBox>(this, GB_Security, "WPA2AUTECkBox", 236, 40, 112, 18,
                                          "WPA-Auto-Enterprise");
    WPA2AUTPCkBox = NewControl<TCheckBox>(this, GB_Security, "WPA2AUTPCkBox", 350, 40, 112, 18,
                                          "WPA-Auto-Personal");
    SecEdit = NewControl<TEdit>(this, GB_Security, "SecEdit", 0, 0, 10, 10);
    SecEdit->Hide();

    GB_RogueList = NewControl<TGroupBox>(this, Panel_Detect, "GB_RogueList", 1, 160, 465, 185,
                                         "Rogue AP List");
    RogueListView = Listing(this, GB_RogueList, "RogueListView");
    DetectBtn = NewControl<TButton>(this, GB_RogueList, "DetectBtn", 201, 154, 75, 25, "Detect");
    AddBtn = NewControl<TButton>(this, GB_RogueList, "AddBtn", 289, 154, 75, 25, "Add");
    DelBtn = NewControl<TButton>(this, GB_RogueList, "DelBtn", 377, 154, 75, 25, "Del");
    AddBtn->SetEnabled(false);
    DelBtn->SetEnabled(false);
    // Until the opening's lists are in: a scan would find them busy.
    DetectBtn->SetEnabled(false);
    DetectRogueCoBox = NewControl<TComboBox>(this, GB_RogueList, "DetectRogueCoBox", 0, 0, 10, 10);
    DetectRogueCoBox->Hide();
    AddCoBox = NewControl<TEdit>(this, GB_RogueList, "AddCoBox", 0, 0, 10, 10);
    AddCoBox->Hide();
    DelDetcetEdit = NewControl<TEdit>(this, GB_RogueList, "DelDetcetEdit", 0, 0, 10, 10);
    DelDetcetEdit->Hide();

    GB_APList = NewControl<TGroupBox>(this, Panel_Detect, "GB_APList", 1, 347, 465, 185, "AP List");
    AP_ListView = Listing(this, GB_APList, "AP_ListView");
    ListDelBtn = NewControl<TButton>(this, GB_APList, "ListDelBtn", 377, 154, 75, 25, "Del");
    ListDelBtn->SetEnabled(false);
    DelCoBox = NewControl<TEdit>(this, GB_APList, "DelCoBox", 0, 0, 10, 10);
    DelCoBox->Hide();

    DetectWaitTimer = new TTimer(this);
    DetectWaitTimer->SetEnabled(false);
    DetectWaitTimer->SetInterval(kDetectWaitMs);
    DetectWaitTimer->OnTimer = [this](TObject* s) { DetectWaitTimerTimer(s); };

    // Set before the bindings take the controls over: they chain behind.
    for (TCheckBox* c : {CheckBox_11a, CheckBox_11b, CheckBox_11g})
        c->OnClick = [this](TObject* s) { CheckBox_11aClick(s); };
    for (TCheckBox* c : {ChcBxo_off, ChcBxo_wep, ChcBxo_eap, ChcBxo_psk, WPA2EAPCkBox,
                         WPA2PSKCkBox, WPA2AUTECkBox, WPA2AUTPCkBox})
        c->OnClick = [this](TObject* s) { ChcBxo_offClick(s); };
    BSSTypRadGrp->OnClick = [this](TObject* s) { BSSTypRadGrpClick(s); };
    DetectBtn->OnClick = [this](TObject* s) { DetectBtnClick(s); };
    AddBtn->OnClick = [this](TObject* s) { AddBtnClick(s); };
    DelBtn->OnClick = [this](TObject* s) { DelBtnClick(s); };
    ListDelBtn->OnClick = [this](TObject* s) { ListDelBtnClick(s); };
    Apply_Btn->OnClick = [this](TObject* s) { Apply_BtnClick(s); };
    Cancel_Btn->OnClick = [this](TObject* s) { Cancel_BtnClick(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_RogueForm::~TFM_RogueForm() {
    DetectWaitTimer->SetEnabled(false);
    DetectWaitTimer->OnTimer = nullptr;
    ReleaseGroups();
}

void TFM_RogueForm::ReleaseGroups() {
    for (auto* g : {&RadioGroup, &MaskGroup, &DetectGroup, &AddGroup, &DelDetectGroup,
                    &ResultGroup, &DelListedGroup, &ListGroup, &SupportGroup, &ProtectionGroup}) {
        // A reply still due (up to the ten-second limit) is not waited for.
        if (*g && ((*g)->busy || (*g)->request.Outstanding > 0)) (*g)->request.Abandon();
        g->reset();
    }
}

// --- creation ----------------------------------------------------------------------

void TFM_RogueForm::FormCreate(TObject*) {
    std::string failure;
    try {
        StartUp(failure);
    } catch (const std::exception& e) {
        if (failure.empty()) failure = e.what();
        // The groups after the break were never made: that stands.
        openingFailure_ = failure;
    }
    if (!failure.empty()) {
        // The bar shows its panels, so a simple text would go unseen: the
        // failure goes where this form reports, and in a box.
        SetPanelText(failure);
        // This box tells the opening's failures: none of the layer's repeats it.
        openingBoxShown_ = true;
        OpeningReadDone();
        MessageBox(this, failure, "Error", MB_OK | MB_ICONERROR);
        Cancel_Btn->SetEnabled(true);
    }
    MaskControlsRule();
    FormResize(this);
}

void TFM_RogueForm::MaskControlsRule() {
    // Masks the device did not give cannot be chosen: the boxes would show
    // and send values it never held.
    const bool read = MasksRead();
    BSSTypRadGrp->SetEnabled(read);
    for (TCheckBox* c : {CheckBox_11a, CheckBox_11b, CheckBox_11g, ChcBxo_off, ChcBxo_wep})
        c->SetEnabled(read);
    // The BSS type may have arrived while its read was still running: the
    // rule runs again on what was read.
    WpaBoxesRule();
}

void TFM_RogueForm::RereadFailedOpening() {
    std::string failure;
    if (RadioGroup && !RadioGroup->ReadSucceeded()) ReadKeepingFirst(RadioGroup.get(), failure);
    if (MaskGroup && !MaskGroup->ReadSucceeded() && ReadKeepingFirst(MaskGroup.get(), failure)) {
        MasksToCheckBoxes();
        if (BSSTypRadGrp->ItemIndex() < 0) BSSTypRadGrp->SetItemIndex(0);
        MaskControlsRule();
    }
    // Whether the firmware has the protection: a time-out told nothing.
    if (SupportGroup && SupportGroup->ReadFailed()) ReadProtection();
    // The others are read at once too, before the scan uses their groups,
    // with the ordinary time-out rather than the scan's long one: a silent
    // device costs this click one ordinary time-out (the reads after it are
    // refused at once), not one long one per group.
    for (QvSNMPRequest2Edits* g : {DetectGroup.get(), AddGroup.get(), DelDetectGroup.get(),
                                   DelListedGroup.get(), ListGroup.get(), ProtectionGroup.get()}) {
        if (!g || !g->ReadFailed() || g->busy) continue;
        g->mode = 0;
        {
            QvOrdinaryTimeout ordinary(g->request);
            ReadKeepingFirst(g, failure);
        }
        g->mode = 1;
    }
    // What still fails was boxed when the form opened: the panel tells it
    // again, a box on every scan would not.
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(this))
        if (!g->busy) g->ReadFailureShown();
}

void TFM_RogueForm::OpeningReadDone() {
    if (!openingBoxShown_) return;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(this))
        g->ReadFailureShown();
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->owner == this && g->ReadState() == QvReadState::Running) return;
    openingBoxShown_ = false; // the opening's reads are over
}

bool TFM_RogueForm::MasksRead() const { return MaskGroup && MaskGroup->ReadSucceeded(); }

bool TFM_RogueForm::ReadKeepingFirst(QvSNMPRequest2Controls* group, std::string& failure) {
    if (!group) return false;
    formparts::ReadNow(group);
    if (group->ReadFailed() && failure.empty()) failure = group->LastReadFailure().Message;
    return group->ReadSucceeded();
}

void TFM_RogueForm::StartUp(std::string& failure) {
    RadioGroup = NewGroup(this, mib::rogueRadioTable, MVT_SV, 0, 0, "Radio");
    RadioGroup->AssociateComboBox(0, CB_Radio);
    ReadKeepingFirst(RadioGroup.get(), failure);

    MaskGroup = NewGroup(this, mib::rogueMaskTable, MVT_SV, 0, 0, "Detection");
    // An Apply that leaves the masks out names what stays as it is.
    MaskGroup->caption = "BSS Type, Band and Security";
    MaskGroup->AssociateControl(0, BSSTypRadGrp);
    MaskGroup->AssociateEdits(1, "%u", BandEdit);
    MaskGroup->AssociateEdits(2, "%u", SecEdit);
    MaskGroup->SetStatusBar(StatusBar1);
    if (ReadKeepingFirst(MaskGroup.get(), failure)) MasksToCheckBoxes();

    auto done = [this](void (TFM_RogueForm::*handler)(QvSNMPRequest2Controls*, QvSNMPError*)) {
        return [this, handler](QvSNMPRequest2Controls* s, QvSNMPError* e) { (this->*handler)(s, e); };
    };
    DetectGroup = NewGroup(this, mib::rogueDetectTable, SVT_SV, 0, 1, "Detect");
    DetectGroup->AssociateComboBox(0, DetectRogueCoBox);
    DetectGroup->OnWriteDone = done(&TFM_RogueForm::DetectDone);
    const auto opening = [this](QvSNMPRequest2Controls*, QvSNMPError*) { OpeningReadDone(); };
    DetectGroup->OnReadDone = opening;
    DetectGroup->Read();
    AddGroup = NewGroup(this, mib::rogueAddTable, SVT_SV, 0, 1, "Add");
    AddGroup->AssociateEdits(0, "%u", AddCoBox);
    AddGroup->OnWriteDone = done(&TFM_RogueForm::AddDone);
    AddGroup->OnReadDone = opening;
    AddGroup->Read();
    DelDetectGroup = NewGroup(this, mib::rogueDeleteResultTable, SVT_SV, 0, 1, "Delete");
    DelDetectGroup->AssociateEdits(0, "%u", DelDetcetEdit);
    DelDetectGroup->OnWriteDone = done(&TFM_RogueForm::DeleteDetectedDone);
    DelDetectGroup->OnReadDone = opening;
    DelDetectGroup->Read();
    DelListedGroup = NewGroup(this, mib::rogueDeleteListedTable, SVT_SV, 0, 1, "Delete");
    DelListedGroup->AssociateEdits(0, "%u", DelCoBox);
    DelListedGroup->OnWriteDone = done(&TFM_RogueForm::DeleteListedDone);
    DelListedGroup->OnReadDone = opening;
    DelListedGroup->Read();

    ResultGroup = NewGroup(this, mib::rogueResultTable, MVT_UMV, 1, 1, "Rogue AP");
    ResultGroup->BindListView(RogueListView, true);
    ResultGroup->OnReadDone = done(&TFM_RogueForm::ResultRead);
    RogueListView->Columns()[0]->SetWidth(0);
    ResultGroup->Read();
    ListGroup = NewGroup(this, mib::rogueApListTable, MVT_UMV, 1, 1, "AP List");
    ListGroup->BindListView(AP_ListView, true);
    ListGroup->OnReadDone = done(&TFM_RogueForm::ListRead);
    AP_ListView->Columns()[0]->SetWidth(0);
    ListGroup->Read();

    // Firmware without the flag has no protection: its read failing only
    // means that.
    SupportGroup = NewGroup(this, mib::rogueSupportTable, SVT_SV, 0, 0, "Support");
    SupportGroup->AssociateEdits(0, "%s", Ed_RogueSupport);
    SupportGroup->probe = true;
    ReadProtection();
    // A BSS type the device did not give shows no choice.
    if (MasksRead() && BSSTypRadGrp->ItemIndex() < 0) BSSTypRadGrp->SetItemIndex(0);
}

void TFM_RogueForm::ReadProtection() {
    std::string ignored;
    if (!ReadKeepingFirst(SupportGroup.get(), ignored)) Ed_RogueSupport->SetText("");
    protectionSupported =
        SupportGroup->ReadSucceeded() && DecimalOr(Ed_RogueSupport->Text(), 0) == 1;
    // A flag that did not come tells nothing of the firmware: the switch
    // stays in sight, greyed and empty, until a later read says.
    const bool unknown = SupportGroup->ReadFailed();
    Lab_RogueAP->SetVisible(protectionSupported || unknown);
    CB_RogueAP->SetVisible(protectionSupported || unknown);
    if (unknown && !ProtectionGroup) {
        CB_RogueAP->SetItemIndex(-1);
        CB_RogueAP->SetEnabled(false);
    } else if (!unknown && !ProtectionGroup) {
        CB_RogueAP->SetEnabled(true);
    }
    if (!protectionSupported || ProtectionGroup) return;
    ProtectionGroup = NewGroup(this, mib::rogueProtectionTable, SVT_SV, 0, 1, "Protection");
    ProtectionGroup->caption = "Rogue AP Protection";
    ProtectionGroup->request.Timeout = g_DefaultTimeout; // the only one without its own
    ProtectionGroup->AssociateComboBox(0, CB_RogueAP);
    ProtectionGroup->OnReadDone = [this](QvSNMPRequest2Controls*, QvSNMPError*) {
        ReadEndedAtRest();
    };
    ProtectionGroup->Read();
}

// --- masks -------------------------------------------------------------------------

void TFM_RogueForm::MasksToCheckBoxes() {
    const long band = DecimalOr(BandEdit->Text(), 0);
    for (TCheckBox* c : {CheckBox_11a, CheckBox_11b, CheckBox_11g}) c->SetChecked(false);
    if (band & 1) CheckBox_11a->SetChecked(true);
    if (band & 4) CheckBox_11b->SetChecked(true);
    if (band & 8) CheckBox_11g->SetChecked(true);

    const long security = DecimalOr(SecEdit->Text(), 0);
    for (TCheckBox* c : {ChcBxo_off, ChcBxo_wep, ChcBxo_eap, ChcBxo_psk}) c->SetChecked(false);
    TCheckBox* const boxes[] = {ChcBxo_off,   ChcBxo_wep,   ChcBxo_eap,    ChcBxo_psk,
                                WPA2EAPCkBox, WPA2PSKCkBox, WPA2AUTECkBox, WPA2AUTPCkBox};
    for (int bit = 0; bit < 8; ++bit)
        if (security & (1L << bit)) boxes[bit]->SetChecked(true);
}

void TFM_RogueForm::CheckBox_11aClick(TObject*) {
    const int sum = (CheckBox_11a->Checked() ? 1 : 0) + (CheckBox_11b->Checked() ? 4 : 0) +
                    (CheckBox_11g->Checked() ? 8 : 0);
    BandEdit->SetText(std::to_string(sum));
}

void TFM_RogueForm::ChcBxo_offClick(TObject*) {
    int sum = (ChcBxo_off->Checked() ? 1 : 0) + (ChcBxo_wep->Checked() ? 2 : 0);
    if (BSSTypRadGrp->ItemIndex() != 1) {
        TCheckBox* const wpa[] = {ChcBxo_eap,   ChcBxo_psk,    WPA2EAPCkBox,
                                  WPA2PSKCkBox, WPA2AUTECkBox, WPA2AUTPCkBox};
        for (int k = 0; k < 6; ++k)
            if (wpa[k]->Checked()) sum += 4 << k;
    }
    SecEdit->SetText(std::to_string(sum));
}

void TFM_RogueForm::BSSTypRadGrpClick(TObject* sender) {
    WpaBoxesRule();
    ChcBxo_offClick(sender);
}

void TFM_RogueForm::WpaBoxesRule() {
    const bool adHoc = BSSTypRadGrp->ItemIndex() == 1;
    for (TCheckBox* c : {ChcBxo_eap, ChcBxo_psk, WPA2EAPCkBox, WPA2PSKCkBox, WPA2AUTECkBox,
                         WPA2AUTPCkBox})
        c->SetEnabled(!adHoc && MasksRead());
}

// --- state -------------------------------------------------------------------------

void TFM_RogueForm::SetSixButtons(bool enabled) {
    for (TButton* b : {DetectBtn, AddBtn, DelBtn, ListDelBtn, Apply_Btn, Cancel_Btn})
        b->SetEnabled(enabled);
}

void TFM_RogueForm::SetPanelText(const std::string& text) {
    StatusBar1->Panels()[0]->SetText(text);
}

bool TFM_RogueForm::ChainBusy() const {
    return DetectWaitTimer->Enabled() || (ResultGroup && ResultGroup->busy) ||
           (ListGroup && ListGroup->busy);
}

void TFM_RogueForm::EndWithFailure(QvSNMPError* error) {
    SetSixButtons(true);
    idle = true;
    SetPanelText(error ? error->Message : std::string());
}

namespace {
bool Failed(const QvSNMPError* e) { return e && e->Code != 0; }

// Starts a read from a completion; a read that cannot start ends the chain.
bool StartRead(QvSNMPRequest2Edits* group, QvSNMPError* failure) {
    try {
        group->Read();
        return true;
    } catch (const std::exception& e) {
        failure->Code = -1;
        failure->Message = e.what();
        return false;
    }
}

// Starts an asynchronous write of a command group.
bool StartWrite(QvSNMPRequest2Edits* group, QvSNMPError* failure) {
    try {
        group->Write(true, true, "", nullptr);
        return true;
    } catch (const std::exception& e) {
        failure->Code = -1;
        failure->Message = e.what();
        return false;
    }
}
} // namespace

// --- detect ------------------------------------------------------------------------

void TFM_RogueForm::DetectBtnClick(TObject*) {
    if (idle && ChainBusy() && !DetectWaitTimer->Enabled()) {
        // The opening's lists are still on their way: the button is greyed
        // meanwhile, and a click that got through is told why nothing goes.
        SetPanelText(kListsComing);
        DetectBtn->SetEnabled(false);
        return;
    }
    if (!idle || ChainBusy() || writes_.Running() || detectWrites_.Running() || !DetectGroup ||
        DetectGroup->busy)
        return;
    // What the opening could not read is read again first: the scan then
    // uses the masks the device holds.
    RereadFailedOpening();
    SetSixButtons(false);
    DetectRogueCoBox->SetItemIndex(1);
    idle = false;
    SetPanelText("Detecting...");
    // Masks the device did not give are not sent; the command goes out
    // whatever its own read did. A refused mask starts no scan.
    if (MasksRead()) detectWrites_.Add(MaskGroup.get(), true);
    detectWrites_.AddCommand(DetectGroup.get(), true);
    detectWrites_.SetShowFailure(false);
    detectWrites_.Start([this](bool ok, const QvSNMPError& failure) {
        // DetectDone has heard the command's own answer.
        if (ok || idle) return;
        QvSNMPError e = failure;
        if (e.Message.empty()) e.Message = "Detect";
        EndWithFailure(&e);
    });
}

void TFM_RogueForm::DetectDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    if (Failed(error)) {
        EndWithFailure(error);
        return;
    }
    // The device needs a moment to fill its result; the GUI goes on meanwhile.
    DetectWaitTimer->SetEnabled(true);
}

void TFM_RogueForm::DetectWaitTimerTimer(TObject*) {
    DetectWaitTimer->SetEnabled(false);
    if (!ResultGroup) return;
    SetPanelText("Detecting success. Getting data...");
    QvSNMPError e;
    if (!StartRead(ResultGroup.get(), &e)) EndWithFailure(&e);
}

// --- add and delete ----------------------------------------------------------------

void TFM_RogueForm::AddBtnClick(TObject*) {
    TListItem* item = RogueListView->Selected();
    if (!item || !idle || ChainBusy() || writes_.Running() || !AddGroup || AddGroup->busy) return;
    SetSixButtons(false);
    idle = false;
    AddCoBox->SetText(item->Caption());
    if (AP_ListView->Items().Count() >= kMaxListed) {
        SetSixButtons(true);
        idle = true;
        MessageBox(this, "Miximum number of AP list is 30!", "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    SetPanelText("Adding...");
    QvSNMPError e;
    if (!StartWrite(AddGroup.get(), &e)) EndWithFailure(&e);
}

void TFM_RogueForm::AddDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    if (Failed(error)) {
        EndWithFailure(error);
        return;
    }
    SetPanelText("Add to AP list successfully! Getting data...");
    QvSNMPError e;
    if (!StartRead(ResultGroup.get(), &e) || !StartRead(ListGroup.get(), &e)) EndWithFailure(&e);
}

void TFM_RogueForm::DelBtnClick(TObject*) {
    TListItem* item = RogueListView->Selected();
    if (!item || !idle || ChainBusy() || writes_.Running() || !DelDetectGroup ||
        DelDetectGroup->busy)
        return;
    SetSixButtons(false);
    idle = false;
    DelDetcetEdit->SetText(item->Caption());
    SetPanelText("Deleting...");
    QvSNMPError e;
    if (!StartWrite(DelDetectGroup.get(), &e)) EndWithFailure(&e);
}

void TFM_RogueForm::DeleteDetectedDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    if (Failed(error)) {
        EndWithFailure(error);
        return;
    }
    SetPanelText("Delete rogue AP successfully! Getting data...");
    QvSNMPError e;
    if (!StartRead(ResultGroup.get(), &e)) EndWithFailure(&e);
}

void TFM_RogueForm::ListDelBtnClick(TObject*) {
    TListItem* item = AP_ListView->Selected();
    if (!item || !idle || ChainBusy() || writes_.Running() || !DelListedGroup ||
        DelListedGroup->busy)
        return;
    for (TButton* b : {ListDelBtn, Apply_Btn, Cancel_Btn}) b->SetEnabled(false);
    idle = false;
    DelCoBox->SetText(item->Caption());
    SetPanelText("Deleting...");
    QvSNMPError e;
    if (!StartWrite(DelListedGroup.get(), &e)) EndWithFailure(&e);
}

void TFM_RogueForm::DeleteListedDone(QvSNMPRequest2Controls*, QvSNMPError* error) {
    if (Failed(error)) {
        EndWithFailure(error);
        return;
    }
    SetPanelText("Delete successfully! Getting data...");
    QvSNMPError e;
    if (!StartRead(ListGroup.get(), &e)) EndWithFailure(&e);
}

// --- reads -------------------------------------------------------------------------

std::string TFM_RogueForm::ReadOkText() const {
    // A group that is still unread is not hidden by a read that went well,
    // and nothing is said to be read while a read is still out: the panel
    // tells what the groups hold now.
    if (!openingFailure_.empty()) return openingFailure_;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(this))
        if (!g->background) return g->LastReadFailure().Message;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->owner == this && g->ReadState() == QvReadState::Running) return kStillReading;
    return "Get OK!";
}

void TFM_RogueForm::ReadEndedAtRest() {
    // A read that ends after the lists (the protection's) tells its outcome
    // where the lists told theirs, unless a scan or change says more now.
    OpeningReadDone();
    if (idle && !ChainBusy() && !writes_.Running() && !StatusBar1->SimplePanel())
        SetPanelText(ReadOkText());
}

void TFM_RogueForm::ResultRead(QvSNMPRequest2Controls*, QvSNMPError* error) {
    OpeningReadDone();
    // Not before the AP list is in too.
    if (CB_Radio->ItemIndex() != 0 && !ChainBusy()) DetectBtn->SetEnabled(true);
    for (TButton* b : {AddBtn, DelBtn, ListDelBtn, Apply_Btn, Cancel_Btn}) b->SetEnabled(true);
    // After an add the AP list is still being read.
    idle = !ChainBusy();
    SetPanelText(Failed(error) ? error->Message : ReadOkText());
}

void TFM_RogueForm::ListRead(QvSNMPRequest2Controls*, QvSNMPError* error) {
    OpeningReadDone();
    for (TButton* b : {ListDelBtn, Apply_Btn, Cancel_Btn}) b->SetEnabled(true);
    idle = !ChainBusy();
    SetPanelText(Failed(error) ? error->Message : ReadOkText());
    if (CB_Radio->ItemIndex() == 0) {
        MessageBox(this, "Radio has been turned off,the rogue ap detection will be invalid! ",
                   "Warning", MB_OK | MB_ICONWARNING);
        DetectBtn->SetEnabled(false);
    } else {
        DetectBtn->SetEnabled(!ChainBusy());
    }
}

// --- apply and closing -------------------------------------------------------------

void TFM_RogueForm::Apply_BtnClick(TObject*) {
    if (writes_.Running() || !idle || !MaskGroup) return;
    // No Refresh here: what the opening could not read is read again first.
    // Settings read only now were never before the user: nothing is
    // written, the form shows what the device holds.
    const bool reread = !QvSNMPRequest2Controls::FailedReads(this).empty();
    const bool masksBefore = MaskGroup->ReadSucceeded();
    const bool protectionBefore = ProtectionGroup && ProtectionGroup->ReadSucceeded();
    if (reread) {
        RereadFailedOpening();
        // Any other group still unread (the form's own list) too.
        QvRereadFailedAndWait(this);
    }
    const bool protection = protectionSupported && ProtectionGroup;
    // Its read (the first, or the one just started) may still be on its way.
    const bool protectionWaited =
        !(ProtectionGroup && ProtectionGroup->busy && (reread || protection)) ||
        WaitWhileBusy(*ProtectionGroup, QvReplyBoundMs(ProtectionGroup->request));
    if (reread) {
        SetPanelText(ReadOkText());
        const bool protectionNow =
            protection && ProtectionGroup->ReadSucceeded() && !protectionBefore;
        if ((!masksBefore && MaskGroup->ReadSucceeded()) || protectionNow) {
            // Nothing is written: the panel says so, unless a failure stays.
            SetPanelText(QvReadOutcomeText(this, QvReadAgainText));
            return;
        }
    }
    if (protection && !protectionWaited) return;
    writes_.Add(MaskGroup.get(), true);
    if (protection) writes_.Add(ProtectionGroup.get(), true);
    // A refusal is told once, below, naming what the device did not take.
    writes_.SetShowFailure(false);
    // Success only once the protection write has been answered too.
    writes_.Start([this](bool ok, const QvSNMPError& failure) {
        // A No to the question wrote nothing and is no error.
        if (!ok && writes_.Declined()) return;
        if (!ok) {
            StatusBar1->SetSimpleText("Set Error!");
            const QvSNMPRequest2Controls* g = writes_.FailedGroup();
            std::string text = failure.Message;
            if (g && !g->caption.empty()) text = g->caption + " could not be set: " + text;
            if (!failure.Message.empty()) MessageBox(this, text, "Error", MB_OK | MB_ICONERROR);
            return;
        }
        StatusBar1->SetSimpleText("Set Success!");
        TFM_Waiting::Run();
    });
}

void TFM_RogueForm::Cancel_BtnClick(TObject*) { Close(); }

void TFM_RogueForm::FormCloseQuery(TObject*, bool& canClose) {
    // Reads and scans give way: their answers are given up when the groups
    // go. An Apply, Add or Delete still writing holds the window, so that
    // no change is left half made; a write ends by itself, answered or
    // timed out.
    canClose = !Writing();
}

bool TFM_RogueForm::Writing() const {
    if (writes_.Running()) return true;
    for (const QvSNMPRequest2Edits* g : {AddGroup.get(), DelDetectGroup.get(), DelListedGroup.get()})
        if (g && g->busy && g->lastOperation == 1) return true;
    return false;
}

void TFM_RogueForm::FormClose(TObject*, TCloseAction&) {
    DetectWaitTimer->SetEnabled(false);
    ReleaseGroups();
}

void TFM_RogueForm::FormResize(TObject*) {
    if (!Panel_Inner) return;
    Panel_Inner->SetWidth(Panel_Top->Width() - 23);
    Panel_Inner->SetHeight(Panel_Top->Height() - 22);
    const int inner = Panel_Inner->Height();
    GB_Detection->SetWidth(Panel_Inner->Width());
    GB_Detection->SetHeight(inner - 5);
    Panel_Detect->SetWidth(GB_Detection->Width() - 5);
    Panel_Detect->SetHeight(inner - 24);
    const int width = Panel_Detect->Width() - 2;
    for (TControl* c : std::initializer_list<TControl*>{BSSTypRadGrp, GB_Band, GB_Security,
                                                        GB_RogueList, GB_APList})
        c->SetWidth(width);
    // The two lists share what is left below the security group, with the
    // gaps between the groups counted, so the lower one ends inside.
    const int listTop = GB_Security->Top() + GB_Security->Height() + 2;
    const int listHeight = (Panel_Detect->Height() - listTop - 2 - 1) / 2;
    GB_RogueList->SetTop(listTop);
    GB_RogueList->SetHeight(listHeight);
    GB_APList->SetTop(GB_RogueList->Top() + listHeight + 2);
    GB_APList->SetHeight(listHeight);
    for (TGroupBox* g : {GB_RogueList, GB_APList}) {
        TListView* lv = g == GB_RogueList ? RogueListView : AP_ListView;
        lv->SetWidth(g->Width() - 16);
        lv->SetHeight(listHeight - 52);
    }
    const int gw = GB_RogueList->Width();
    DetectBtn->SetLeft(gw * 201 / 465);
    AddBtn->SetLeft(gw * 289 / 465);
    DelBtn->SetLeft(gw * 377 / 465);
    ListDelBtn->SetLeft(GB_APList->Width() * 377 / 465);
    // The buttons sit wholly inside their group, under its frame.
    for (TButton* b : {DetectBtn, AddBtn, DelBtn, ListDelBtn}) b->SetTop(listHeight - 32);
    Apply_Btn->SetLeft(ClientWidth() * 256 / 495);
    Cancel_Btn->SetLeft(ClientWidth() * 381 / 495);
    const int w = GB_Band->Width();
    CheckBox_11b->SetLeft(CheckBox_11a->Left());
    CheckBox_11g->SetLeft((w - 8) / 4 + 8);
    ChcBxo_wep->SetLeft((w - 8) / 4 + 8);
    ChcBxo_eap->SetLeft((2 * w - 16) / 4 + 8);
    ChcBxo_psk->SetLeft((3 * w - 24) / 4 + 8);
    WPA2PSKCkBox->SetLeft(ChcBxo_wep->Left());
    WPA2AUTECkBox->SetLeft(ChcBxo_eap->Left());
    WPA2AUTPCkBox->SetLeft(ChcBxo_psk->Left());
    for (TCheckBox* c : {CheckBox_11b, CheckBox_11g, ChcBxo_off, ChcBxo_wep, ChcBxo_eap,
                         ChcBxo_psk, WPA2EAPCkBox, WPA2PSKCkBox, WPA2AUTECkBox, WPA2AUTPCkBox})
        c->SetWidth((w - 8) / 4 - 4);
}

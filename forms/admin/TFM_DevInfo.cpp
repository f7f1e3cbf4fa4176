/*
 * Builds a read-only device information window and fills it through SNMP request groups, each
 * bound to its edits or combo box. The first band's tab always starts visible and the second
 * band's hidden. FormCreate reads the groups in a fixed order: the Super G value (only when the
 * main form's turbo field is zero), then the AP mode, then the first band's status, then a bounded
 * wait for the AP mode. Only after that wait is the Super G text decided, before the second band,
 * the device and the optional AP status are read. The refresh buttons read the groups again. The
 * group pointers are owned raw and released by FreeRequests, which both closing and destruction
 * call.
 */
#include "forms/admin/TFM_DevInfo.h"

#include "app/MainUnit.h"
#include "app/TMainForm.h"
#include "base/Events.h"
#include "base/SysUtils.h"
#include "binding/QvOptionControls.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "mib/DevInfoVars.h"
#include "snmp/QvErrors.h"
#include "snmp/QvSNMPVar.h"
#include "ui/Application.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace {

// rfind starting at position 0 can only match at the start, so this is true exactly when text
// begins with prefix; an empty prefix gives true.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The label sits 3 pixels lower than the 21-pixel edit so their texts line up, and typing the
// label's accelerator focuses the edit. Every field made here is read-only, has the button-face
// colour and starts empty.
TEdit* NewField(TWinControl* parent, const char* name, const char* caption, int top,
                int labelLeft = 12, int editLeft = 150, int editWidth = 190) {
    TLabel* label = NewLabel(parent, parent, caption, labelLeft, top + 3);
    auto* edit = NewControl<TEdit>(parent, parent, name, editLeft, top, editWidth, 21);
    edit->SetReadOnly(true);
    edit->SetColor(clBtnFace);
    edit->SetText("");
    label->SetFocusControl(edit);
    return edit;
}

// Every button made here has the same 75 by 25 size.
TButton* NewButton(TWinControl* parent, const char* name, const char* caption, int left,
                   int top) {
    return NewControl<TButton>(parent, parent, name, left, top, 75, 25, caption);
}

} // namespace

// Registers this form type with the main form as a modal form under its class name.
void TFM_DevInfo::RegisterOpener() {
    TMainForm::RegisterModalForm<TFM_DevInfo>("TFM_DevInfo");
}

// The controls are built before OnCreate and OnClose are attached, so FormCreate always finds them
// in place.
TFM_DevInfo::TFM_DevInfo(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_DevInfo", .caption = "Status \\ Device Info", .border = bsSingle,
              .position = poOwnerFormCenter, .clientWidth = 390, .clientHeight = 504});
    SetBorderIcons(BorderIcons() & ~biMaximize);
    BuildControls();
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TFM_DevInfo::~TFM_DevInfo() {
    FreeRequests();
}

void TFM_DevInfo::BuildControls() {
    PC_WirlessTraffic = new TPageControl(this);
    PC_WirlessTraffic->SetName("PC_WirlessTraffic");
    PC_WirlessTraffic->SetBounds(8, 8, 374, 228);
    TabSheetA = new TTabSheet(PC_WirlessTraffic);
    TabSheetA->SetName("TabSheetA");
    TabSheetG = new TTabSheet(PC_WirlessTraffic);
    TabSheetG->SetName("TabSheetG");
    // The second band starts hidden; FormCreate creates and reads its group only while its tab is
    // visible.
    TabSheetG->SetTabVisible(false);

    // Pointers to the member fields let one loop create both tabs' controls. The suffix builds
    // each name, for example "Ed_SSID" plus "a" gives "Ed_SSIDa".
    struct BandControls {
        TEdit **ssid, **channel, **superMode, **rate, **auth, **priv;
        TButton** refresh;
        const char* suffix;
    };
    const BandControls bands[2] = {
        {&Ed_SSIDa, &Ed_Channela, &Ed_SupModusa, &Ed_DatRata, &Ed_SecLevAutha, &Ed_SecLevPria,
         &Bt_Refa, "a"},
        {&Ed_SSIDg, &Ed_Channelg, &Ed_SupModg, &Ed_DatRatg, &Ed_SecLevAuthg, &Ed_SecLevPrig,
         &Bt_Refg, "g"}};
    TTabSheet* sheets[2] = {TabSheetA, TabSheetG};
    for (int b = 0; b < 2; ++b) {
        TTabSheet* sheet = sheets[b];
        const std::string s = bands[b].suffix;
        *bands[b].ssid = NewField(sheet, ("Ed_SSID" + s).c_str(), "Service Set ID", 10);
        *bands[b].channel = NewField(sheet, ("Ed_Channel" + s).c_str(), "Channel", 36);
        *bands[b].superMode =
            NewField(sheet, (b == 0 ? "Ed_SupModusa" : "Ed_SupModg"), "Super G Mode", 62);
        *bands[b].rate = NewField(sheet, ("Ed_DatRat" + s).c_str(), "Data Rate", 88);
        *bands[b].auth = NewField(sheet, ("Ed_SecLevAuth" + s).c_str(), "Authentication", 114);
        *bands[b].priv = NewField(sheet, ("Ed_SecLevPri" + s).c_str(), "Privacy", 140);
        *bands[b].refresh = NewButton(sheet, ("Bt_Ref" + s).c_str(), "Refresh", 265, 168);
    }
    // This hidden edit receives the raw Super G value, either from SuperGRequest or from the first
    // band's status. DecideSuperGText turns it into the text shown in Ed_SupModusa.
    Ed_SupModa = new TEdit(TabSheetA);
    Ed_SupModa->SetName("Ed_SupModa");
    Ed_SupModa->SetParent(TabSheetA);
    Ed_SupModa->SetVisible(false);
    Ed_SupModa->SetReadOnly(true);
    Ed_SupModa->SetText("");
    Bt_Refa->OnClick = [this](TObject* s) { Bt_RefaClick(s); };
    Bt_Refg->OnClick = [this](TObject* s) { Bt_RefgClick(s); };

    GB_DevInfo = new TGroupBox(this);
    GB_DevInfo->SetName("GB_DevInfo");
    GB_DevInfo->SetCaption("Device Info");
    GB_DevInfo->SetBounds(8, 242, 374, 76);
    Ed_Firmware = NewField(GB_DevInfo, "Ed_Firmware", "Firmware Version:", 20);
    Ed_Mac = NewField(GB_DevInfo, "Ed_Mac", "MAC Address:", 46);

    GB_Ethernet = new TGroupBox(this);
    GB_Ethernet->SetName("GB_Ethernet");
    GB_Ethernet->SetCaption("Ethernet ");
    GB_Ethernet->SetBounds(8, 322, 374, 128);
    Ed_GetIP = NewField(GB_Ethernet, "Ed_GetIP", "Get IP From:", 20);
    Ed_IPaddr = NewField(GB_Ethernet, "Ed_IPaddr", "IP Address: ", 46);
    Ed_SubMask = NewField(GB_Ethernet, "Ed_SubMask", "Subnet Mask:", 72);
    Ed_Gate = NewField(GB_Ethernet, "Ed_Gate", "Gateway: ", 98);

    GB_APStatus = new TGroupBox(this);
    GB_APStatus->SetName("GB_APStatus");
    GB_APStatus->SetCaption("AP Status");
    // The AP status box starts hidden and zero-high; ShowApStatus sizes it after its read.
    GB_APStatus->SetBounds(8, 454, 374, 0);
    GB_APStatus->SetVisible(false);
    Ed_CPU = NewField(GB_APStatus, "Ed_CPU", "CPU Utilization:", 20);
    Ed_Memory = NewField(GB_APStatus, "Ed_Memory", "Memory Utilization: ", 46);

    // A hidden combo box bound to the AP mode; DecideSuperGText treats item index 3 as a repeater.
    CB_ApModea = new TComboBox(this);
    CB_ApModea->SetName("CB_ApModea");
    CB_ApModea->SetVisible(false);

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetAlign(alBottom);
    StatusBar->SetSimplePanel(true);
}

// Every group starts in mode 0, which ReadGroup takes as a request to enable its controls after a
// successful read. The variables come from the given table and kind.
QvSNMPRequest2Edits* TFM_DevInfo::NewGroup(const QvSNMPVar* table, unsigned char kind) {
    auto* group = new QvSNMPRequest2Edits(this);
    group->mode = 0;
    group->request.vars = QvSNMPVarList(table, kind, 0);
    return group;
}

void TFM_DevInfo::FormCreate(TObject*) {
    // One test of the turbo capability for both the value read and the text.
    const bool turboZero = TMainForm::FieldAsInt(MainForm->ED_Turbomode) == 0;
    // Here a field that is no number counts as 1: no AP mode to ask for.
    const bool apModeRead = DecimalOr(MainForm->Ed_RptModeToSuper->Text(), 1) == 0;

    if (turboZero) {
        SuperGRequest = NewGroup(mib::devSuperGVars, SVT_SV);
        SuperGRequest->request.vars.Name = "Super G";
        SuperGRequest->AssociateEdits(0, "%s", Ed_SupModa);
        ReadGroup(*SuperGRequest);
    }

    // This stays 0 when no AP mode group is made; it is only used when ApModeRequest exists.
    std::uint32_t apModeStarted = 0;
    if (apModeRead) {
        ApModeRequest = NewGroup(mib::devApModeVars, MVT_SV);
        // Mode 1 keeps ReadGroup from enabling the combo box after the read.
        ApModeRequest->mode = 1;
        ApModeRequest->request.vars.Name = "AP Mode";
        QvSNMPVarList& vars = ApModeRequest->request.vars;
        vars.Item(0)->Access = QvAccess::ReadWrite;
        vars.Item(1)->Access = QvAccess::Invalid;
        // The main form's field equal to 1 selects the newer option list, and any other value
        // selects the old one. The combo box items come from that same list.
        vars.Item(0)->OptionList = TMainForm::FieldAsInt(MainForm->ApmodeStringChangeSupport) == 1
                                       ? &mib::devApModeList
                                       : &mib::devApModeOldList;
        ApModeRequest->AssociateComboBox(0, CB_ApModea);
        FillComboItems(*vars.Item(0)->OptionList, CB_ApModea);
        // The clock starts before the read, so WaitForApMode also counts the time spent in the
        // first band's read that follows.
        apModeStarted = GetTickCount();
        ReadGroup(*ApModeRequest);
    }

    if (TabSheetA->TabVisible()) {
        TabSheetA->SetCaption(g_BandCaption);
        Band1Request = NewGroup(mib::devBand1StatusVars, MVT_SV);
        Band1Request->request.vars.Name = "Band Status";
        Band1Request->AssociateEdits(0, "%s", Ed_SSIDa);
        Band1Request->AssociateEdits(1, "%s", Ed_Channela);
        // With the turbo value read above, the status's own mode is not asked
        // for, and a failed status read must not empty the value read.
        if (turboZero)
            Band1Request->request.vars.Item(mib::devStatusSuperMode)->Access = QvAccess::Invalid;
        else
            Band1Request->AssociateEdits(2, "%s", Ed_SupModa);
        Band1Request->AssociateEdits(3, "%s", Ed_DatRata);
        Band1Request->AssociateEdits(4, "%s", Ed_SecLevAutha);
        Band1Request->AssociateEdits(5, "%s", Ed_SecLevPria);
        Band1Request->SetStatusBar(StatusBar);
        ReadGroup(*Band1Request);
    }

    // The repeater test needs the AP mode's answer: wait for it, but no
    // longer than its own reply could take from when it was asked, and not
    // at all once the device has let a read of this opening time out.
    if (ApModeRequest) WaitForApMode(apModeStarted);
    // The text depends on the AP mode's combo box, so it is decided only after the wait above.
    if (TabSheetA->TabVisible()) DecideSuperGText();

    if (TabSheetG->TabVisible()) {
        TabSheetG->SetCaption(g_BandCaption);
        Band2Request = NewGroup(mib::devBand2StatusVars, MVT_SV);
        Band2Request->request.vars.Name = "Band Status";
        Band2Request->AssociateEdits(0, "%s", Ed_SSIDg);
        Band2Request->AssociateEdits(1, "%s", Ed_Channelg);
        Band2Request->AssociateEdits(2, "%s", Ed_SupModg);
        Band2Request->AssociateEdits(3, "%s", Ed_DatRatg);
        Band2Request->AssociateEdits(4, "%s", Ed_SecLevAuthg);
        Band2Request->AssociateEdits(5, "%s", Ed_SecLevPrig);
        Band2Request->SetStatusBar(StatusBar);
        ReadGroup(*Band2Request);
    }

    DeviceRequest = NewGroup(mib::devDeviceVars, SVT_SV);
    DeviceRequest->request.vars.Name = "Device Information";
    DeviceRequest->AssociateEdits(0, "%s", Ed_Firmware);
    DeviceRequest->AssociateEdits(1, "%s", Ed_Mac);
    DeviceRequest->AssociateEdits(2, "%s", Ed_GetIP);
    DeviceRequest->AssociateEdits(3, "%s", Ed_IPaddr);
    DeviceRequest->AssociateEdits(4, "%s", Ed_SubMask);
    DeviceRequest->AssociateEdits(5, "%s", Ed_Gate);
    ReadGroup(*DeviceRequest);

    // Optional objects: firmware without them has no box; a read that did
    // not answer shows the box greyed and empty, and Refresh asks again.
    ApStatusRequest = NewGroup(mib::devApStatusVars, SVT_SV);
    ApStatusRequest->request.vars.Name = "AP Status";
    ApStatusRequest->probe = true;
    ApStatusRequest->AssociateEdits(0, "%s", Ed_CPU);
    ApStatusRequest->AssociateEdits(1, "%s", Ed_Memory);
    ReadGroup(*ApStatusRequest);
    // The box is sized before the outcome is reported, so it is already shown or hidden when a
    // failure box may appear.
    ShowApStatus();
    ReportOutcome();
}

// Worked example: with a bound of 3000 ms and 1200 ms spent, the wait lasts at most 1800 ms. It is
// 0 once spent reaches the bound, or once any failed read of this form timed out. Unsigned
// subtraction keeps the elapsed time right across a tick-count wrap.
void TFM_DevInfo::WaitForApMode(std::uint32_t started) {
    const std::uint32_t bound = QvReplyBoundMs(ApModeRequest->request);
    const std::uint32_t spent = GetTickCount() - started;
    bool silent = false;
    for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::FailedReads(this))
        if (g->LastReadFailure().Code == QvTimedOutCode) silent = true;
    // The failed reads are scanned first, but nothing waits when the reply has already arrived.
    if (!ApModeRequest->busy) return;
    WaitWhileBusy(*ApModeRequest, silent || spent >= bound ? 0 : bound - spent);
}

void TFM_DevInfo::ShowApStatus() {
    // Absent: this firmware has no such objects. Failed: shown, greyed.
    ApStatusReadable = ApStatusRequest && !ApStatusRequest->ReadAbsent() &&
                       ApStatusRequest->ReadState() != QvReadState::None;
    GB_APStatus->SetVisible(ApStatusReadable);
    GB_APStatus->SetHeight(ApStatusReadable ? 76 : 0);
    // Showing the box adds 80 pixels to the client height, counting the 76-pixel box and its gap,
    // on top of the status bar's height.
    SetClientHeight((ApStatusReadable ? 534 : 454) + StatusBar->Height());
}

void TFM_DevInfo::ReportOutcome() {
    // The status line tells the latest outcome; a group without a line of
    // its own is told once in a box.
    StatusBar->SetSimpleText(QvReadOutcomeText(this, ""));
    QvShowFirstReadFailure(this);
}

// A thrown exception is swallowed, so one failing group never stops the reads after it in
// FormCreate or a refresh.
void TFM_DevInfo::ReadGroup(QvSNMPRequest2Edits& group) {
    try {
        group.Read();
    } catch (const std::exception&) {
        // The group holds and reports its failure.
    }
    // Only mode-0 groups are enabled, and only after a successful read; the AP mode group in mode
    // 1 stays as it is.
    if (group.mode == 0 && group.ReadSucceeded()) group.EnableControls(true);
}

void TFM_DevInfo::DecideSuperGText() {
    // The turbo field is tested again here because a refresh calls this method too.
    const bool turboZero = TMainForm::FieldAsInt(MainForm->ED_Turbomode) == 0;
    // The text stands for values read: with any of them unread it says
    // nothing rather than guess.
    bool read = Band1Request && Band1Request->ReadSucceeded();
    if (turboZero) read = read && SuperGRequest && SuperGRequest->ReadSucceeded();
    else if (ApModeRequest) read = read && ApModeRequest->ReadSucceeded();
    Ed_SupModusa->SetEnabled(read);
    if (!read) {
        Ed_SupModusa->SetText("");
        return;
    }
    // Trace: turbo nonzero, not a repeater, channel "36", value "Enabled" and the G tab hidden
    // gives "Super G without Turbo". Channel "6" or a value starting with "Disable" shows the raw
    // value. With turbo zero or a repeater, the value is reduced to "Disabled" or "Enabled".
    const bool repeater = ApModeRequest && CB_ApModea->ItemIndex() == 3;
    const std::string value = Ed_SupModa->Text();
    if (turboZero || repeater)
        Ed_SupModusa->SetText(StartsWith(value, "Disable") ? "Disabled" : "Enabled");
    else if (Ed_Channela->Text() != "6" && !StartsWith(value, "Disable"))
        Ed_SupModusa->SetText(TabSheetG->TabVisible() ? "Super A without Turbo"
                                                      : "Super G without Turbo");
    else
        Ed_SupModusa->SetText(value);
}

void TFM_DevInfo::Bt_RefaClick(TObject*) {
    if (!Band1Request) return;
    const std::uint32_t started = GetTickCount();
    // Both states are taken before anything is read again, so they describe the reads as they
    // stood when Refresh was pressed.
    const bool bandFailed = Band1Request->ReadFailed();
    const bool apStatusRead = ApStatusRequest && ApStatusRequest->ReadSucceeded();
    // What could not be read is asked again (the optional box included),
    // and the band and the load are read anew.
    QvRereadFailed(this);
    // A failed band read was just asked again by QvRereadFailed, so it is read here only when it
    // had not failed; no read is made twice.
    if (!bandFailed) ReadGroup(*Band1Request);
    if (apStatusRead) ReadGroup(*ApStatusRequest);
    if (ApModeRequest) WaitForApMode(started);
    // Groups that QvRereadFailed read again never passed through ReadGroup, so each group whose
    // read now succeeds is enabled here.
    for (QvSNMPRequest2Edits* g : {SuperGRequest, DeviceRequest, ApStatusRequest})
        if (g && g->ReadSucceeded()) g->EnableControls(true);
    DecideSuperGText();
    ShowApStatus();
    ReportOutcome();
}

// Only the second band's group is read again; the other groups keep their last results.
void TFM_DevInfo::Bt_RefgClick(TObject*) {
    if (!Band2Request) return;
    ReadGroup(*Band2Request);
    ReportOutcome();
}

void TFM_DevInfo::FormClose(TObject*, TCloseAction&) {
    FreeRequests();
}

// Each pointer is set to null after it is deleted, so the second call, from the destructor after
// closing, deletes nothing twice.
void TFM_DevInfo::FreeRequests() {
    for (QvSNMPRequest2Edits** group : {&SuperGRequest, &ApModeRequest, &Band1Request,
                                        &Band2Request, &DeviceRequest, &ApStatusRequest}) {
        delete *group;
        *group = nullptr;
    }
}

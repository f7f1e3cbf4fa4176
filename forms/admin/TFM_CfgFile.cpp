/*
 * Drives the exchange of a device's configuration file between this PC and the device over TFTP
 * and SNMP. The constructor builds the form, and FormCreate binds three SNMP groups to hidden
 * controls: the server address and file name, the transfer command, and the upgrade command. An
 * update or save click checks the path and finds a local address in the device's subnet. Order
 * then announces the file to the local transfer server, writes the address group and then the
 * command group, and waits for the whole file. A received update goes on through TakeOver, which
 * writes the upgrade command and shows the reboot wait; busy_ and CfgFileSaving carry the order's
 * state between these asynchronous steps.
 */
#include "forms/admin/TFM_CfgFile.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/SysUtils.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "forms/admin/TransferServer.h"
#include "mib/FirmwareVars.h"
#include "os/Path.h"
#include "tftp/TFTPServer.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>

// Order sets this to whether the running order is a save; OnCommandResult reads it to choose the
// save messages or the update path into TakeOver. The constructor clears it for each new form.
bool CfgFileSaving = false;

namespace {

// Shared by the open and save dialogs: .dcf files first, then all files.
const char kFilter[] = "dcf document(*.dcf)|*.dcf|all files(*.*)|*.*";

void Warn(TForm* form, const std::string& text) {
    MessageBox(form, text, "Warning", MB_OK | MB_ICONWARNING);
}

} // namespace

void TFM_CfgFile::RegisterOpener() {
    // The form lives only for this call: the unique_ptr deletes it once ShowModal returns. It is
    // never shown when its transfer server failed to start.
    TMainForm::RegisterFormOpener("TFM_CfgFile", [] {
        std::unique_ptr<TFM_CfgFile> form(NewForm<TFM_CfgFile>(Application));
        if (!form->ServerFailed()) form->ShowModal();
    });
}

TFM_CfgFile::TFM_CfgFile(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_CfgFile", .caption = "Tools \\ Configuration File", .border = bsSingle,
              .clientWidth = 400, .clientHeight = 210});
    CfgFileSaving = false;

    // Every group box is 384 wide at left 8, and every edit sits at the same offset inside its
    // parent, so the two groups line up.
    auto group = [this](const char* name, const char* caption, int top) {
        auto* g = new TGroupBox(this);
        g->SetName(name);
        g->SetCaption(caption);
        g->SetBounds(8, top, 384, 76);
        return g;
    };
    auto label = [this](TWinControl* parent, const char* name, const char* caption, int left,
                        int top) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetCaption(caption);
        l->SetParent(parent);
        l->SetBounds(left, top, 90, 16);
        return l;
    };
    auto edit = [this](TWinControl* parent, const char* name) {
        auto* e = new TEdit(this);
        e->SetName(name);
        e->SetParent(parent);
        e->SetBounds(80, 20, 200, 22);
        return e;
    };
    auto button = [this](TWinControl* parent, const char* name, const char* caption, int left,
                         int top) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetParent(parent);
        b->SetBounds(left, top, 72, 25);
        return b;
    };

    GB_Update = group("GB_Update", "Update Configuration File ", 8);
    Label1 = label(GB_Update, "Label1", "Update File", 10, 24);
    Ed_UpgFile = edit(GB_Update, "Ed_UpgFile");
    Bt_Browse = button(GB_Update, "Bt_Browse", "Browse", 292, 18);
    Bt_Browse->OnClick = [this](TObject* s) { Bt_BrowseClick(s); };
    Bt_OK = button(GB_Update, "Bt_OK", "OK", 156, 46);
    Bt_OK->OnClick = [this](TObject* s) { Bt_OKClick(s); };

    Label2 = label(this, "Label2", "Download Configuration File ", 12, 88);
    Label2->SetWidth(200);
    GB_Save = group("GB_Save", "Load Settings to Local Hard Drive", 106);
    Label3 = label(GB_Save, "Label3", "Save File", 10, 24);
    Ed_SaveFile = edit(GB_Save, "Ed_SaveFile");
    Bt_SavBrw = button(GB_Save, "Bt_SavBrw", "Browse", 292, 18);
    Bt_SavBrw->OnClick = [this](TObject* s) { Bt_SavBrwClick(s); };
    Bt_Upload = button(GB_Save, "Bt_Upload", "OK", 156, 46);
    Bt_Upload->OnClick = [this](TObject* s) { Bt_UploadClick(s); };

    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->Panels().Add();
    StatusBar->SetAlign(alBottom);

    OD_File = new TOpenDialog(this);
    OD_File->SetFilter(kFilter);
    OD_SaveFile = new TSaveDialog(this);
    OD_SaveFile->SetFilter(kFilter);

    // The server label, the address edit and both command combos stay hidden; they only carry the
    // values the SNMP groups write, such as the PC's address and the command indices.
    La_TftpSrv = new TLabel(this);
    La_TftpSrv->SetName("La_TftpSrv");
    La_TftpSrv->SetCaption("Tftp Server:");
    La_TftpSrv->SetEnabled(false);
    La_TftpSrv->SetVisible(false);
    Ed_TfpSrv = new TEdit(this);
    Ed_TfpSrv->SetName("Ed_TfpSrv");
    Ed_TfpSrv->SetVisible(false);
    CB_TfpCom = new TComboBox(this);
    CB_TfpCom->SetName("CB_TfpCom");
    CB_TfpCom->SetVisible(false);
    CB_UpgCom = new TComboBox(this);
    CB_UpgCom->SetName("CB_UpgCom");
    CB_UpgCom->SetVisible(false);

    // The countdown's text goes into the status bar's only panel.
    Countdown = std::make_unique<WaitCountdown>(
        this, [this](const std::string& text) { StatusBar->Panels()[0]->SetText(text); });

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_CfgFile::~TFM_CfgFile() {
    if (Countdown) Countdown->Stop(false);
    AddressRequest.reset();
    UpgradeRequest.reset();
    CommandRequest.reset();
    Transfer.Close();
}

void TFM_CfgFile::FormCreate(TObject*) {
    try {
        // If any of this throws, the groups not yet made stay null, both OK handlers then return
        // at once, and the exception's text is left in the status bar.
        AddressRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        AddressRequest->request.vars = QvSNMPVarList(mib::firmwareServerTable, SVT_SV, 0);
        AddressRequest->AssociateEdits(mib::firmwareServerIpVar, "%s", Ed_TfpSrv);
        // The file name is bound to Ed_UpgFile, so the address write sends whatever that edit
        // holds when it runs.
        AddressRequest->AssociateEdits(mib::firmwareFileNameVar, "%s", Ed_UpgFile);
        AddressRequest->mode = 0;
        AddressRequest->caption = "Tftp Server";

        UpgradeRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        UpgradeRequest->request.vars = QvSNMPVarList(mib::firmwareUpgradeTable, SVT_SV, 0);
        UpgradeRequest->AssociateComboBox(0, CB_UpgCom);
        UpgradeRequest->request.Timeout = 30000;
        // Asynchronous: a silent device must not freeze the window.
        UpgradeRequest->SetStatusBar(StatusBar->Panels()[0]);
        UpgradeRequest->caption = "UpgrdComm";

        CommandRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        CommandRequest->request.vars = QvSNMPVarList(mib::firmwareCommandTable, SVT_SV, 0);
        CommandRequest->AssociateComboBox(0, CB_TfpCom);
        // This time-out also bounds the file transfer: Order waits ten times it, 100000 ms, for
        // the whole file.
        CommandRequest->request.Timeout = 10000;
        CommandRequest->SetStatusBar(StatusBar->Panels()[0]);
        CommandRequest->caption = "TftpComm";
    } catch (const std::exception& e) {
        StatusBar->Panels()[0]->SetText(e.what());
    }
    // The save path can be set only through the save dialog.
    Ed_SaveFile->SetColor(clBtnFace);
    Ed_SaveFile->SetReadOnly(true);

    Transfer.Open(300, 3);
}

void TFM_CfgFile::Bt_BrowseClick(TObject*) {
    if (!OD_File->Execute()) return;
    // Choosing an update file clears the save path, so only one of the two paths is filled at a
    // time.
    Ed_SaveFile->SetText("");
    Ed_UpgFile->SetText(OD_File->FileName());
}

void TFM_CfgFile::Bt_SavBrwClick(TObject*) {
    if (!OD_SaveFile->Execute()) return;
    Ed_SaveFile->SetText("");
    Ed_SaveFile->SetText(OD_SaveFile->FileName());
}

void TFM_CfgFile::SetControlsEnabled(bool on) {
    // Both OK buttons stay: during an order they say why none is taken.
    for (TControl* c : {static_cast<TControl*>(Ed_UpgFile), static_cast<TControl*>(Bt_Browse),
                        static_cast<TControl*>(Bt_SavBrw)})
        c->SetEnabled(on);
}

// Ends an order on every outcome: the file is no longer served, the countdown stops, and the user
// can pick files again.
void TFM_CfgFile::EndOrder() {
    Transfer.Withdraw();
    Countdown->Stop(false);
    busy_ = false;
    SetControlsEnabled(true);
}

bool TFM_CfgFile::Order(const std::string& folder, const std::string& name, int commandIndex,
                        bool saving) {
    std::string reason;
    // The device reads the file for an update and writes it for a save;
    // nothing else is served.
    if (!Transfer.Announce(folder, saving ? TFTP_OP_WRQ : TFTP_OP_RRQ, name, &reason)) {
        Warn(this, "TFTP Service Init Error:" + reason);
        return false;
    }
    // Only the bare name goes into Ed_UpgFile for the address write; the callers put the edits
    // back afterwards.
    Ed_UpgFile->SetText(name);
    CB_TfpCom->SetItemIndex(commandIndex);
    // Set before any write starts, so OnCommandResult already finds it when a write fails.
    CfgFileSaving = saving;
    busy_ = true;
    SetControlsEnabled(false);
    // The command follows only a write of the server and name that went
    // through; either failure ends the order with its message.
    // Both are orders, set here, never read.
    writes_.SetShowFailure(false);
    writes_.AddCommand(AddressRequest.get());
    writes_.AddCommand(CommandRequest.get());
    const char* what = saving ? SaveWaitText : UpdateWaitText;
    // This first countdown covers only the SNMP replies of the two writes.
    Countdown->Start(what, QvReplyBoundMs(CommandRequest->request));
    const bool started = writes_.Start([this, what](bool ok, const QvSNMPError& failure) {
        // A failed write goes through OnCommandResult(false), which ends the order and shows the
        // save or update failure box.
        if (!ok) {
            Countdown->Stop();
            StatusBar->Panels()[0]->SetText(failure.Message);
            OnCommandResult(false);
            return;
        }
        // The answer alone does not move the file: the result waits for the
        // whole of it, within the command's own time-out.
        const auto bound = static_cast<std::uint32_t>(CommandRequest->request.Timeout) * 10;
        // With the command's Timeout of 10000 this gives 100000 ms for both the countdown and the
        // wait.
        Countdown->Start(what, bound);
        Transfer.Await(bound, [this](bool complete) {
            Countdown->Stop();
            if (!complete) StatusBar->Panels()[0]->SetText(Transfer.FailureText());
            OnCommandResult(complete);
        });
    });
    // A sequence that did not start never calls back, so the order is ended here and the caller
    // gets false.
    if (!started) EndOrder();
    return started;
}

void TFM_CfgFile::Bt_OKClick(TObject*) {
    if (ServerFailed() || !AddressRequest || !CommandRequest || !UpgradeRequest) return;
    if (Busy()) return Warn(this, "Please wait until the transfer in progress has ended.");
    const std::string path = Ed_UpgFile->Text();
    if (path.empty()) return Warn(this, "Empty file is not accepted.");
    // The extension test matches ".DCF" anywhere in the upper-cased whole path: "x.dcf" passes,
    // and so does "x.dcf.bak".
    if (!os::FileExists(path) || UpperCase(path).find(".DCF") == std::string::npos)
        return Warn(this, "File format error! Please try again!");
    Ed_TfpSrv->SetText("");
    // The edit is emptied first, so on success it holds only the address found.
    if (!FindLocalIPInDeviceSubnet(Ed_TfpSrv))
        return Warn(this, "No address of this PC is in the device's subnet.");
    std::string folder, name;
    if (!SplitTransferPath(path, &folder, &name)) return Warn(this, "The file path is error.");
    // The command index goes with the read announce made in Order, and saving false sends the
    // result on to TakeOver.
    Order(folder, name, mib::tftpGetIndex, false);
    // Puts back the full path that Order replaced with the bare name.
    Ed_UpgFile->SetText(path);
}

void TFM_CfgFile::Bt_UploadClick(TObject*) {
    if (ServerFailed() || !AddressRequest || !CommandRequest || !UpgradeRequest) return;
    if (Busy()) return Warn(this, "Please wait until the transfer in progress has ended.");
    const std::string path = Ed_SaveFile->Text();
    if (path.empty()) return Warn(this, "Empty file is not accepted.");
    Ed_TfpSrv->SetText("");
    if (!FindLocalIPInDeviceSubnet(Ed_TfpSrv))
        return Warn(this, "No address of this PC is in the device's subnet.");
    std::string folder, name;
    if (!SplitTransferPath(path, &folder, &name)) return Warn(this, "The file path is error.");
    // A name without ".DCF" anywhere gets the extension, e.g. "backup" becomes "backup.dcf", the
    // name the device is told to write under.
    if (UpperCase(name).find(".DCF") == std::string::npos) name += ".dcf";
    Order(folder, name, mib::tftpPutIndex, true);
    // Both paths are cleared once the save has been ordered.
    Ed_UpgFile->SetText("");
    Ed_SaveFile->SetText("");
}

bool TFM_CfgFile::OnCommandResult(bool ok) {
    // The file has moved, or will not: it is served no longer.
    Transfer.Withdraw();
    // A save ends here either way; no SNMP step follows the transfer.
    if (CfgFileSaving) {
        EndOrder();
        if (ok) {
            MessageBox(this, "The configuration file saved successfully!", "OK", MB_OK);
            return true;
        }
        MessageBox(this, "Fail to save the configuration file!", "ERROR", MB_OK | MB_ICONERROR);
        return false;
    }
    if (!ok) {
        EndOrder();
        MessageBox(this, "The configuration file updated fail!", "ERROR", MB_OK | MB_ICONERROR);
        return false;
    }
    // A received update still needs the device to take it over, and the order stays busy until
    // that write finishes. The result is what Busy() says once TakeOver has started.
    TakeOver();
    return Busy();
}

void TFM_CfgFile::TakeOver() {
    // Selects the configuration item of the upgrade command; upgradeWrites_ is a sequence apart
    // from writes_, which ran the transfer.
    CB_UpgCom->SetItemIndex(mib::upgradeConfigSaveIndex);
    upgradeWrites_.SetShowFailure(false);
    upgradeWrites_.AddCommand(UpgradeRequest.get());
    Countdown->Start(TakeOverWaitText, QvReplyBoundMs(UpgradeRequest->request));
    const bool started = upgradeWrites_.Start([this](bool written, const QvSNMPError& failure) {
        Countdown->Stop();
        // EndOrder runs before any message, so the controls are free again whatever the outcome.
        EndOrder();
        if (!written) {
            StatusBar->Panels()[0]->SetText(failure.Message);
            MessageBox(this, "The configuration file updated fail!", "ERROR",
                       MB_OK | MB_ICONERROR);
            return;
        }
        StatusBar->Panels()[0]->SetText("The configuration file updated successfully!");
        TFM_Waiting::Run([&](TFM_Waiting& w) {
            // The waiting dialog is run with a reboot delay of 5 ticks while the device restarts.
            w.RebootDelayTicks = 5;
            ShowWaitingText(w, "Waiting for reboot...", true);
        });
    });
    // As in Order, a sequence that did not start never calls back, so the order ends here with the
    // update failure box.
    if (!started) {
        EndOrder();
        MessageBox(this, "The configuration file updated fail!", "ERROR", MB_OK | MB_ICONERROR);
    }
}

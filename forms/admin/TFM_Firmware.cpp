/*
 * Drives a firmware upgrade of the device through three SNMP write stages built around a local
 * TFTP offer. OK checks the chosen file, finds this PC's address in the device's subnet and offers
 * the file through Transfer. writes_ then sends the server address and file name before the fetch
 * command. Only once Transfer reports the whole image fetched does upgradeWrites_ order the
 * update, and only once that is answered does rebootWrites_ order the restart on the same
 * UpgradeRequest group. busy_ holds from the first write until EndOrder, which every ending path
 * calls to withdraw the offer and re-enable the form.
 */
#include "forms/admin/TFM_Firmware.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "forms/admin/TransferServer.h"
#include "mib/FirmwareVars.h"
#include "os/Path.h"
#include "tftp/TFTPServer.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <cstdint>
#include <exception>

void TFM_Firmware::RegisterOpener() {
    TMainForm::RegisterFormOpener("TFM_Firmware", [] {
        // The form is freed when this lambda returns, and it is shown only if the TFTP server
        // opened at creation did not fail.
        std::unique_ptr<TFM_Firmware> form(NewForm<TFM_Firmware>(Application));
        if (!form->ServerFailed()) form->ShowModal();
    });
}

TFM_Firmware::TFM_Firmware(TComponent* owner) : TForm(owner) {
    SetFrame({.name = "FM_Firmware", .caption = "Tools \\ Firmware", .border = bsSingle,
              .clientWidth = 380, .clientHeight = 100});

    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetCaption("Upgrade File:");
    Label1->SetBounds(12, 20, 80, 16);
    Ed_UpgFile = new TEdit(this);
    Ed_UpgFile->SetName("Ed_UpgFile");
    Ed_UpgFile->SetBounds(96, 16, 190, 22);
    Bt_Browse = new TButton(this);
    Bt_Browse->SetName("Bt_Browse");
    Bt_Browse->SetCaption("Browse");
    Bt_Browse->SetBounds(294, 14, 72, 25);
    Bt_Browse->OnClick = [this](TObject* s) { Bt_BrowseClick(s); };
    Bt_OK = new TButton(this);
    Bt_OK->SetName("Bt_OK");
    Bt_OK->SetCaption("OK");
    Bt_OK->SetBounds(150, 50, 80, 25);
    Bt_OK->OnClick = [this](TObject* s) { Bt_OKClick(s); };

    OD_File = new TOpenDialog(this);
    OD_File->SetFilter("tfp document(*.tfp)|*.tfp|all files(*.*)|*.*");

    // The hidden controls below hold the values the request groups write: the server address, the
    // two command choices, and the status of two groups whose messages the user never sees.
    Ed_TfpSrv = new TEdit(this);
    Ed_TfpSrv->SetName("Ed_TfpSrv");
    Ed_TfpSrv->SetVisible(false);
    CB_TfpCom = new TComboBox(this);
    CB_TfpCom->SetName("CB_TfpCom");
    CB_TfpCom->SetVisible(false);
    CB_UpgCom = new TComboBox(this);
    CB_UpgCom->SetName("CB_UpgCom");
    CB_UpgCom->SetVisible(false);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetVisible(false);
    StatusBar2 = new TStatusBar(this);
    StatusBar2->SetName("StatusBar2");
    StatusBar2->SetSimplePanel(true);
    StatusBar2->SetVisible(false);
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetSimplePanel(true);
    StatusBar->SetAlign(alBottom);

    // The countdown writes its remaining-time text to the visible status bar.
    Countdown = std::make_unique<WaitCountdown>(
        this, [this](const std::string& text) { StatusBar->SetSimpleText(text); });

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFM_Firmware::~TFM_Firmware() {
    // No completion may reach the groups or the dialogs once they go.
    if (Countdown) Countdown->Stop(false);
    ServerRequest.reset();
    UpgradeRequest.reset();
    CommandRequest.reset();
    loading_.reset();
    Transfer.Close();
}

void TFM_Firmware::FormCreate(TObject*) {
    // If a group cannot be made, its message goes to the status bar and the pointer stays null, so
    // Bt_OKClick then does nothing.
    try {
        ServerRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        ServerRequest->request.vars = QvSNMPVarList(mib::firmwareServerTable, SVT_SV, 0);
        ServerRequest->AssociateEdits(mib::firmwareServerIpVar, "%s", Ed_TfpSrv);
        ServerRequest->AssociateEdits(mib::firmwareFileNameVar, "%s", Ed_UpgFile);
        // StatusBar1 and StatusBar2 are hidden, so only the command group's reports reach the
        // user's status bar.
        ServerRequest->SetStatusBar(StatusBar1);
        ServerRequest->caption = "Tftp Server";

        CommandRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        CommandRequest->request.vars = QvSNMPVarList(mib::firmwareCommandTable, SVT_SV, 0);
        CommandRequest->AssociateComboBox(0, CB_TfpCom);
        CommandRequest->request.Timeout = 15000;
        CommandRequest->SetStatusBar(StatusBar);
        CommandRequest->caption = "TftpComm";

        UpgradeRequest = std::make_unique<QvSNMPRequest2Edits>(this);
        UpgradeRequest->request.vars = QvSNMPVarList(mib::firmwareUpgradeTable, SVT_SV, 0);
        UpgradeRequest->AssociateComboBox(0, CB_UpgCom);
        UpgradeRequest->request.Timeout = 30000;
        UpgradeRequest->SetStatusBar(StatusBar2);
        UpgradeRequest->caption = "UpgrdComm";
    } catch (const std::exception& e) {
        StatusBar->SetSimpleText(e.what());
    }
    Transfer.Open(3000, 3);
}

void TFM_Firmware::Bt_BrowseClick(TObject*) {
    if (OD_File->Execute()) Ed_UpgFile->SetText(OD_File->FileName());
}

void TFM_Firmware::Refuse(const std::string& text) {
    MessageBox(this, text, "Warning", MB_OK | MB_ICONWARNING);
    SetEnabled(true);
}

void TFM_Firmware::Bt_OKClick(TObject*) {
    if (busy_) {
        MessageBox(this, "Please wait until the transfer in progress has ended.", "Warning",
                   MB_OK | MB_ICONWARNING);
        return;
    }
    // These checks come before SetEnabled(false), so a failed server or a missing group leaves the
    // form enabled and shows no message.
    if (Transfer.Failed() || !ServerRequest || !CommandRequest || !UpgradeRequest) return;
    SetEnabled(false);
    const std::string path = Ed_UpgFile->Text();
    // From here every refusal goes through Refuse, which shows the warning and re-enables the
    // form. For example, a path ending in a separator names a folder with no file and is refused.
    if (path.empty() || os::IsPathSeparator(path.back()))
        return Refuse("Please put in the firmware file & path.");
    // The path only has to contain ".tfp", and the file must exist on disk.
    if (path.find(".tfp") == std::string::npos || !os::FindFirstFile(path))
        return Refuse("Please put in valid firmware file & path.");
    Ed_TfpSrv->SetText("");
    // FindLocalIPInDeviceSubnet fills the hidden edit that is bound to the server address
    // variable.
    if (!FindLocalIPInDeviceSubnet(Ed_TfpSrv))
        return Refuse("No address of this PC is in the device's subnet.");
    std::string folder, name;
    if (!SplitTransferPath(path, &folder, &name)) return Refuse("The file path is error.");
    std::string reason;
    if (!Transfer.Announce(folder, TFTP_OP_RRQ, name, &reason))
        return Refuse("TFTP Service Init Error:" + reason);

    // While the writes are set up, the edit bound to the file name variable holds only the bare
    // name. The full path is put back once Start has been called.
    Ed_UpgFile->SetText(name);
    TransferStarted = true;
    // Selects the TFTP get command in the hidden combo that the command group writes.
    CB_TfpCom->SetItemIndex(mib::tftpGetIndex);
    // The command goes out only once the device holds the server and name;
    // both are orders, set here, never read.
    writes_.SetShowFailure(false);
    writes_.AddCommand(ServerRequest.get());
    writes_.AddCommand(CommandRequest.get());
    busy_ = true;
    // The form stays readable: the status bar counts the wait down, and
    // OK says why no second order is taken.
    SetEnabled(true);
    Ed_UpgFile->SetEnabled(false);
    Bt_Browse->SetEnabled(false);
    Countdown->Start(FetchWaitText, QvReplyBoundMs(CommandRequest->request));
    const bool started = writes_.Start([this](bool ok, const QvSNMPError& failure) {
        if (!ok) return OnCommandWriteDone(false, failure.Message);
        // The answer alone does not mean the image is here: the installation
        // is ordered only once the device has fetched all of it.
        const auto bound = static_cast<std::uint32_t>(CommandRequest->request.Timeout) * 10;
        Countdown->Start(FetchWaitText, bound);
        Transfer.Await(bound, [this](bool complete) {
            OnCommandWriteDone(complete, complete ? "" : Transfer.FailureText());
        });
    });
    // The user sees the full path again once the writes have been started.
    Ed_UpgFile->SetText(path);
    if (!started) {
        EndOrder();
        return;
    }
    if (!busy_) return; // ended already (a write that could not start)
    // This dialog is non-modal. It stays up until OnCommandWriteDone or the destructor frees it.
    loading_ = std::make_unique<TFM_Waiting>(Application);
    loading_->Countdown = 5;
    loading_->RebootFlag = 0;
    ShowWaitingText(*loading_, "Loading firmware file...");
    loading_->Show();
}

void TFM_Firmware::CloseLoading() {
    if (!loading_) return;
    loading_->Close();
    loading_.reset();
}

void TFM_Firmware::EndOrder() {
    Transfer.Withdraw();
    Countdown->Stop(false);
    busy_ = false;
    Ed_UpgFile->SetEnabled(true);
    Bt_Browse->SetEnabled(true);
    Bt_OK->SetEnabled(true);
    SetEnabled(true);
}

void TFM_Firmware::OnCommandWriteDone(bool ok, const std::string& text) {
    // Fetched, or given up: the image is served no longer.
    Countdown->Stop();
    Transfer.Withdraw();
    CloseLoading();
    // Bt_OK is enabled again, but on success busy_ stays true, so a click during the upgrade only
    // shows the wait warning.
    Bt_OK->SetEnabled(true);
    if (!ok) {
        MessageBox(this, "Cant Perform Operation,Please try again!", "Warning",
                   MB_OK | MB_ICONWARNING);
        StatusBar->SetSimpleText(text);
        EndOrder();
        return;
    }
    StatusBar->SetSimpleText(QvSNMPRequest2Controls::SuccessRecord().Message + "!");
    SendUpgradeCommand();
}

bool TFM_Firmware::SendUpgradeCommand() {
    // When no transfer has been announced, no order is sent. The function returns true on every
    // path.
    if (!TransferStarted) return true;
    CB_UpgCom->SetItemIndex(mib::upgradeFirmwareIndex);
    // A false RebootSent marks the next completion in OnUpgradeWriteDone as the update order's,
    // not the restart's.
    RebootSent = false;
    // An OrderTimeout of 4000 hundredths gives each send 40 s, in place of the 30000 set in
    // FormCreate.
    UpgradeRequest->request.Timeout = OrderTimeout;
    upgradeWrites_.SetShowFailure(false);
    upgradeWrites_.AddCommand(UpgradeRequest.get());
    upgradeWrites_.Start([this](bool ok, const QvSNMPError& failure) {
        // A time-out goes to OrderFailed, which reports the outcome as unknown rather than failed.
        if (!ok && failure.Code == QvTimedOutCode) return OrderFailed(UpgradeFailedText, failure);
        OnUpgradeWriteDone(ok, failure.Message);
    });
    // Until the device answers the order, the status line says so (and
    // counts down), never an earlier success.
    if (busy_ && upgradeWrites_.Running())
        Countdown->Start(UpgradeWaitText, QvReplyBoundMs(UpgradeRequest->request));
    // The check is repeated because the completion may already have run and ended the order. The
    // waiting dialog counts 40 and carries no restart flag.
    if (busy_ && upgradeWrites_.Running()) {
        TFM_Waiting::Run([&](TFM_Waiting& w) {
            w.Countdown = 40;
            w.RebootFlag = 0;
            ShowWaitingText(w, "Updating firmware file...");
        });
    }
    return true;
}

void TFM_Firmware::OrderFailed(const char* failedText, const QvSNMPError& failure) {
    Countdown->Stop();
    EndOrder();
    // On a time-out the unknown-outcome text replaces failure.Message, because the device may be
    // installing the image.
    if (failure.Code == QvTimedOutCode) {
        StatusBar->SetSimpleText(OrderUnknownStatus);
        MessageBox(this, OrderUnknownText, "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    StatusBar->SetSimpleText(failure.Message);
    MessageBox(this, failedText + ("\n" + failure.Message), "Warning", MB_OK | MB_ICONWARNING);
}

void TFM_Firmware::OnUpgradeWriteDone(bool ok, const std::string& text) {
    Countdown->Stop();
    if (!ok) {
        EndOrder();
        StatusBar->SetSimpleText(text);
        MessageBox(this, UpgradeFailedText + ("\n" + text), "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    // Once the restart has been sent, a further completion here only ends the order.
    if (RebootSent) {
        EndOrder();
        return;
    }
    // The image is in place: now the restart that installs it.
    CB_UpgCom->SetItemIndex(mib::upgradeRebootIndex);
    UpgradeRequest->request.Timeout = OrderTimeout;
    RebootSent = true;
    rebootWrites_.SetShowFailure(false);
    rebootWrites_.AddCommand(UpgradeRequest.get());
    // If Start fails at once, a message is shown and the order ends. On success the callback ends
    // the order and shows a waiting dialog that counts 30 and is flagged as a reboot.
    if (!rebootWrites_.Start([this](bool ok2, const QvSNMPError& failure) {
            Countdown->Stop();
            if (!ok2) return OrderFailed(RebootFailedText, failure);
            EndOrder();
            StatusBar->SetSimpleText(QvSNMPRequest2Controls::SuccessRecord().Message + "!");
            TFM_Waiting::Run([&](TFM_Waiting& w) {
                w.Countdown = 30;
                w.RebootFlag = 1;
                ShowWaitingText(w, "Reboot...", true);
            });
        })) {
        ShowMessage("Set error!");
        EndOrder();
        return;
    }
    // The countdown starts only if the completion has not already run.
    if (rebootWrites_.Running())
        Countdown->Start(RebootWaitText, QvReplyBoundMs(UpgradeRequest->request));
}

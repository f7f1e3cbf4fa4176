/*
 * Shared helpers for the transfer forms: finding the PC address that sits on the device's subnet,
 * starting the TFTP server on its port, and keeping one server per form inside TransferService.
 * Open creates and starts the server with an empty root, so it serves nothing yet. Announce points
 * it at a folder and exposes one transfer. Await sets one completion callback, which either the
 * server's announced-done signal or a Qt single-shot timer fires through Finish. Withdraw and
 * Close drop that callback and destroy the QObject context, so a pending timer cannot call back.
 * WaitCountdown works on its own: a one-second TTimer rewrites a status line with the seconds left
 * until Stop.
 */
#include "forms/admin/TransferServer.h"

#include "app/AddressChecks.h"
#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "os/Path.h"
#include "os/StateFolder.h"
#include "snmp/QvSession.h"
#include "tftp/TFTPServer.h"
#include "ui/Dialogs.h"
#include "ui/Strings.h"
#include "ui/Timer.h"
#include "ui/Widgets.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

std::string NetworkAddressOf(const std::string& ip, const std::string& mask) {
    return AddressChecks::NetworkAddressOf(ip, mask);
}

// An empty function means the machine's own interfaces are used; a test assigns through the
// returned reference to supply its own.
std::function<std::vector<os::NetInterface>()>& LocalInterfaceSource() {
    static std::function<std::vector<os::NetInterface>()> source;
    return source;
}

std::function<void(TStrings& gateways)>& LocalGatewaySource() {
    static std::function<void(TStrings & gateways)> source;
    return source;
}

bool FindLocalIPInDeviceSubnet(TEdit* edit) {
    if (LocalInterfaceSource()) return FindLocalIPInDeviceSubnet(edit, LocalInterfaceSource()());
    return FindLocalIPInDeviceSubnet(edit, os::LocalInterfaces(os::kMaxInterfaces));
}

bool FindLocalIPInDeviceSubnet(TEdit* edit, const std::vector<os::NetInterface>& interfaces) {
    if (!edit || !MainForm || !MainForm->IPAddressEdit || !MainForm->SubMaskEdit) return false;
    const std::string devNet =
        NetworkAddressOf(MainForm->IPAddressEdit->Text(), MainForm->SubMaskEdit->Text());
    for (const auto& itf : interfaces) {
        if (NetworkAddressOf(itf.Address, itf.Netmask) == devNet) {
            edit->SetText(itf.Address);
            break;
        }
    }
    // Success is judged by the edit's text, so text the edit already held before the call also
    // ends the search here with true.
    if (!edit->Text().empty()) return true;
    TStringList gateways;
    if (LocalGatewaySource())
        LocalGatewaySource()(gateways);
    else
        MainForm->GetLocalGateways(gateways);
    if (gateways.Count() == 0) return false;
    const std::string gwNet = NetworkAddressOf(gateways.Strings(0), "255.255.255.0");
    for (const auto& itf : interfaces) {
        if (NetworkAddressOf(itf.Address, itf.Netmask) == gwNet) {
            edit->SetText(itf.Address);
            return true;
        }
    }
    return false;
}

int& TFTPServicePort() {
    // A function-local static, so a test can change the port through the returned reference before
    // any server starts.
    static int port = 69;
    return port;
}

bool StartTransferServer(QvTFTPServer& server, const std::string& root, std::string* reason) {
    try {
        // Cleared first so that an errno left by earlier calls is not added to the exception text;
        // only an errno set while Start ran is reported.
        errno = 0;
        server.Start(root, TFTPServicePort(), g_DefaultDevice.Address);
        return true;
    } catch (const QvTFTPException& e) {
        std::string text = e.what();
        if (errno != 0) text += std::string(" (") + std::strerror(errno) + ")";
        if (reason) *reason = text;
        return false;
    }
}

std::string& LogFolderOverride() {
    static std::string folder;
    return folder;
}

std::string LogFolder() {
    if (!LogFolderOverride().empty()) return LogFolderOverride();
    return os::ProgramDataFolder();
}

// The folder keeps its trailing separator: "/tmp/fw.bin" gives "/tmp/" and "fw.bin". A bare
// "fw.bin" has no folder part and returns false.
bool SplitTransferPath(const std::string& path, std::string* folder, std::string* name) {
    *folder = os::ExtractFilePath(path);
    *name = os::ExtractFileName(path);
    return !folder->empty() && !name->empty();
}

TransferService::TransferService() = default;

TransferService::~TransferService() { Close(); }

bool TransferService::Open(int timeout, int retries) {
    // Open replaces any earlier server. Both callbacks capture this, so the server must not
    // outlive the service; the destructor's Close resets it.
    server_ = std::make_unique<QvTFTPServer>();
    server_->SetTimeout(timeout, retries);
    server_->SetOnStatus([this](TFTPStatus* status, bool*) {
        // Only negative status codes are kept, and each one overwrites the last, so FailureText
        // reports the most recent failure.
        if (status->code < 0) lastFailure_ = status->text;
    });
    server_->SetOnAnnouncedDone([this] {
        // The signal ends a wait only while one is out; a transfer that completes before Await is
        // found there through CompletedTransfers.
        if (done_) Finish(true);
    });
    // Announced with an empty name and started with an empty root, so nothing is exposed until an
    // order calls Announce.
    server_->Announce(0, "");
    std::string reason;
    if (StartTransferServer(*server_, "", &reason)) return true;
    // Once failed_ is set, every later Announce refuses with the socket-not-ready text instead of
    // trying to start again.
    failed_ = true;
    // Only the form goes; the rest of the program carries on.
    ShowMessage("TFTP Service Init Error:" + reason);
    return false;
}

bool TransferService::Announce(const std::string& folder, int operation, const std::string& name,
                               std::string* reason) {
    // Withdraw comes first, so a previous order's wait can never fire for this transfer.
    Withdraw();
    if (!server_ || failed_) {
        if (reason) *reason = TFTPStatusText(TFTP_SOCKET_NOT_READY);
        return false;
    }
    if (!StartTransferServer(*server_, folder, reason)) return false;
    // Cleared here so that FailureText describes only this transfer's failures.
    lastFailure_.clear();
    server_->Announce(operation, name);
    return true;
}

void TransferService::Await(std::uint32_t boundMs, std::function<void(bool complete)> done) {
    // Destroying the old context cancels its pending single-shot timer, because Qt drops a timer
    // whose context object has been deleted.
    context_.reset();
    done_ = std::move(done);
    if (!server_ || !done_) return;
    context_ = std::make_unique<QObject>();
    // Even an already finished transfer is reported through a zero-delay timer, so done runs from
    // the event loop and never on Await's caller's stack.
    if (server_->CompletedTransfers() > 0) {
        QTimer::singleShot(0, context_.get(), [this] { Finish(true); });
        return;
    }
    // singleShot takes int milliseconds, so the bound is clamped: 0xFFFFFFFF becomes 2147483647
    // ms.
    QTimer::singleShot(static_cast<int>(std::min<std::uint32_t>(boundMs, 0x7fffffff)),
                       context_.get(), [this] { Finish(false); });
}

void TransferService::Finish(bool complete) {
    // done_ is taken out and the context destroyed before the call. done can therefore call
    // Announce or Await again, and a second finish (timer plus signal) finds nothing to call.
    auto done = std::move(done_);
    done_ = nullptr;
    context_.reset();
    if (done) done(complete);
}

void TransferService::Withdraw() {
    done_ = nullptr;
    context_.reset();
    if (server_) server_->Withdraw();
}

std::string TransferService::FailureText() const {
    return lastFailure_.empty() ? TFTPStatusText(TFTP_TIMEOUT) : lastFailure_;
}

void TransferService::Close() {
    done_ = nullptr;
    context_.reset();
    if (!server_) return;
    // Withdraw runs before Stop so the current transfer is dropped first; then the server is
    // destroyed.
    server_->Withdraw();
    server_->Stop();
    server_.reset();
}

void ShowWaitingText(TFM_Waiting& wait, const std::string& text, bool restarting) {
    wait.Label2->SetCaption(text);
    // The second line is emptied only when the device is not restarting, so the restarting notice
    // survives text updates.
    if (!restarting) wait.Label3->SetCaption("");
}

WaitCountdown::WaitCountdown(TComponent* owner, Show show)
    : timer_(new TTimer(owner)), show_(std::move(show)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(1000);
    timer_->OnTimer = [this](TObject*) { Tick(); };
}

std::string WaitCountdown::Text(const std::string& what, int seconds) {
    return what + " " + std::to_string(seconds) + " s";
}

void WaitCountdown::Start(const std::string& what, std::uint32_t boundMs) {
    what_ = what;
    // Rounded up to whole seconds: 1500 ms gives 2, 1 ms gives 1, 0 gives 0. The 64-bit sum keeps
    // a bound near UINT32_MAX from wrapping when 999 is added.
    left_ = static_cast<int>((static_cast<std::uint64_t>(boundMs) + 999) / 1000);
    running_ = true;
    timer_->SetEnabled(false); // a full second before the first step
    timer_->SetEnabled(true);
    if (show_) show_(Text(what_, left_));
}

void WaitCountdown::Stop(bool clear) {
    const bool was = running_;
    running_ = false;
    timer_->SetEnabled(false);
    // The line is cleared only when the count was running, so a Stop on a stopped countdown does
    // not wipe text another writer put there.
    if (was && clear && show_) show_("");
}

void WaitCountdown::Tick() {
    if (!running_) {
        timer_->SetEnabled(false);
        return;
    }
    // The end comes from the order's own bound; the count only says how far
    // it is.
    if (left_ > 0) --left_;
    if (show_) show_(Text(what_, left_));
}

/*
 * Edits or adds one entry of the DHCP server's static pool for a Host. ApplyClick checks the entry
 * in order: unique address among the other rows, valid mask, gateway, WINS, DNS and address, a
 * ping for a new address, a MAC of twelve hex digits, outside the dynamic pool, and not the system
 * address. It then rewrites the edits in canonical form, copies them to hidden twin edits, and
 * queues the host's entry groups on a write sequence. When another row holds the same MAC in add
 * mode, that row is first written free, and its values are written back if a later write fails.
 * Finish sets saved_ and closes with mrOk; TakeSaved reports that flag once.
 */
#include "forms/admin/TFM_StaticIP.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/DottedAddress.h"
#include "base/SysUtils.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/admin/IpEditToNumber.h"
#include "forms/admin/PingHost.h"
#include "mib/DHCPVars.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <cctype>

// Set by the constructor and cleared by the destructor only if it still points at that instance.
TFM_StaticIP* FM_StaticIP = nullptr;

namespace {

using mib::staticpool::FreeIP;

TEdit* Edit(TWinControl* parent, const char* name, int left, int top, int width, int maxLength) {
    auto* e = NewControl<TEdit>(parent, parent, name, left, top, width, 21);
    e->SetMaxLength(maxLength);
    return e;
}

TEdit* Hidden(TWinControl* parent, const char* name) {
    TEdit* e = Edit(parent, name, 0, 0, 10, 0);
    e->SetVisible(false);
    return e;
}

// The cast keeps std::isxdigit defined for chars with the high bit set.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "0.0.0.0" however it is spelt: the value that means "none" for WINS and DNS.
bool IsNoAddress(const std::string& text) {
    const auto a = DottedAddress::Parse(text);
    return a && a->Number() == 0;
}

// An accepted address is written as the checks read it.
void Canonical(TEdit* e) {
    // Text that does not parse is left as typed.
    if (const auto a = DottedAddress::Parse(e->Text())) e->SetText(a->Text());
}

} // namespace

// host_ may be null. ApplyClick then does nothing.
TFM_StaticIP::TFM_StaticIP(TComponent* owner, Host* host) : TForm(owner), host_(host) {
    FM_StaticIP = this;
    SetFrame({.name = "FM_StaticIP", .caption = "Static Pool Settings", .clientWidth = 330,
              .clientHeight = 330});

    NewLabel(this, this, "Index", 16, 14);
    LA_Index = new TLabel(this);
    LA_Index->SetName("LA_Index");
    LA_Index->SetBounds(130, 14, 60, 16);
    NewLabel(this, this, "IP Address", 16, 42);
    Ed_AsgIP = Edit(this, "Ed_AsgIP", 130, 38, 180, 15);
    NewLabel(this, this, "MAC Address", 16, 70);
    Ed_AsgMac = Edit(this, "Ed_AsgMac", 130, 66, 180, 12);
    NewLabel(this, this, "Subnet Mask", 16, 98);
    Ed_SubMask = Edit(this, "Ed_SubMask", 130, 94, 180, 15);
    NewLabel(this, this, "Gateway", 16, 126);
    Ed_Gatway = Edit(this, "Ed_Gatway", 130, 122, 180, 15);
    NewLabel(this, this, "WINS", 16, 154);
    Ed_Wins = Edit(this, "Ed_Wins", 130, 150, 180, 15);
    NewLabel(this, this, "DNS", 16, 182);
    Ed_DNS = Edit(this, "Ed_DNS", 130, 178, 180, 15);
    NewLabel(this, this, "Domain Name", 16, 210);
    Ed_DomNa = Edit(this, "Ed_DomNa", 130, 206, 180, 63);
    NewLabel(this, this, "Status", 16, 238);
    CB_Stat = new TComboBox(this);
    CB_Stat->SetName("CB_Stat");
    CB_Stat->SetStyle(csDropDownList);
    CB_Stat->SetBounds(130, 234, 100, 22);
    Apply = new TButton(this);
    Apply->SetName("Apply");
    Apply->SetCaption("Apply");
    Apply->SetBounds(230, 268, 80, 25);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetSimplePanel(true);
    StatusBar1->SetAlign(alBottom);

    Ed_OldIP = Hidden(this, "Ed_OldIP");
    ED_OldMAC = Hidden(this, "ED_OldMAC");
    Ed_AsgIP2 = Hidden(this, "Ed_AsgIP2");
    Ed_AsgMac2 = Hidden(this, "Ed_AsgMac2");
    Ed_SubMask2 = Hidden(this, "Ed_SubMask2");
    Ed_Gatway2 = Hidden(this, "Ed_Gatway2");
    Ed_Wins2 = Hidden(this, "Ed_Wins2");
    Ed_DNS2 = Hidden(this, "Ed_DNS2");
    Ed_DomNa2 = Hidden(this, "Ed_DomNa2");

    Apply->OnClick = [this](TObject* s) { ApplyClick(s); };
    Ed_DomNa->OnChange = [this](TObject* s) { Ed_DomNaChange(s); };
}

TFM_StaticIP::~TFM_StaticIP() {
    freeRowWriter_.reset();
    if (FM_StaticIP == this) FM_StaticIP = nullptr;
}

// KeepOldValues disables Ed_OldIP, so the form stays in add mode until that is called.
bool TFM_StaticIP::AddMode() const { return Ed_OldIP->Enabled(); }

// Must run after the fields show the existing entry. RestoreOldValues puts back exactly these
// values.
void TFM_StaticIP::KeepOldValues() {
    Ed_OldIP->SetEnabled(false);
    Ed_OldIP->SetText(Ed_AsgIP->Text());
    ED_OldMAC->SetText(Ed_AsgMac->Text());
    OldMask = Ed_SubMask->Text();
    OldGateway = Ed_Gatway->Text();
    OldWins = Ed_Wins->Text();
    OldDns = Ed_DNS->Text();
    OldDomain = Ed_DomNa->Text();
    OldStatus = CB_Stat->ItemIndex();
}

void TFM_StaticIP::RestoreOldValues() {
    Ed_AsgIP->SetText(Ed_OldIP->Text());
    Ed_AsgMac->SetText(ED_OldMAC->Text());
    Ed_SubMask->SetText(OldMask);
    Ed_Gatway->SetText(OldGateway);
    Ed_Wins->SetText(OldWins);
    Ed_DNS->SetText(OldDns);
    Ed_DomNa->SetText(OldDomain);
    CB_Stat->SetItemIndex(OldStatus);
}

// Called after Canonical in ApplyClick, so the twins receive the canonical spelling.
void TFM_StaticIP::CopyToTwins() {
    Ed_AsgIP2->SetText(Ed_AsgIP->Text());
    Ed_AsgMac2->SetText(Ed_AsgMac->Text());
    Ed_SubMask2->SetText(Ed_SubMask->Text());
    Ed_Gatway2->SetText(Ed_Gatway->Text());
    Ed_Wins2->SetText(Ed_Wins->Text());
    Ed_DNS2->SetText(Ed_DNS->Text());
    Ed_DomNa2->SetText(Ed_DomNa->Text());
}

// Exactly twelve hex digits with no separators. For example, "00a0c9112233" passes and
// "00:a0:c9:11:22:33" fails.
bool TFM_StaticIP::IsMacText(const std::string& text) {
    if (text.size() != 12) return false;
    for (char c : text)
        if (!IsHexDigit(c)) return false;
    return true;
}

// Compares case-insensitively. Two equal but invalid strings do not match.
bool TFM_StaticIP::SameMac(const std::string& a, const std::string& b) {
    if (!IsMacText(a) || !IsMacText(b)) return false;
    for (size_t i = 0; i < 12; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns void, so ApplyClick's "return Refuse(...)" ends the click after the box. With null, only
// the box is shown.
void TFM_StaticIP::Refuse(const std::string& text, const std::string& caption,
                          TEdit* clearAndFocus) {
    MessageBox(this, text, caption, MB_OK | MB_ICONWARNING);
    if (clearAndFocus) {
        clearAndFocus->Clear();
        clearAndFocus->SetFocus();
    }
}

void TFM_StaticIP::Ed_DomNaChange(TObject*) {}

PingResult TFM_StaticIP::CheckAddressInUse(const std::string& address) {
    // The ping takes up to three seconds: the dialog keeps painting and says
    // what it does, and takes no input meanwhile.
    const std::string before = StatusBar1->SimpleText();
    // checking_ and the disabled Apply button together make ApplyClick ignore clicks that arrive
    // while the ping runs.
    checking_ = true;
    Apply->SetEnabled(false);
    StatusBar1->SetSimpleText(kCheckingAddress);
    const PingResult r = PingAddressWhilePainting(address);
    // Input held back during the check meets the disabled dialog here.
    Application->ProcessMessages();
    // The status text from before the check is restored, not cleared.
    StatusBar1->SetSimpleText(before);
    Apply->SetEnabled(true);
    checking_ = false;
    return r;
}

void TFM_StaticIP::ApplyClick(TObject*) {
    // Returns when a ping or a write is still in progress, or when there is no host.
    if (checking_ || !host_ || writes_.Running()) return;
    namespace sp = mib::staticpool;
    // A local snapshot. Anything taken from a row for the completion handler is copied into
    // members first.
    const std::vector<StaticRowWriter::Values> rows = host_->StaticRows();
    const std::string index = LA_Index->Caption();
    const std::string ip = Ed_AsgIP->Text();

    // The row's own index column tells it apart, whatever order the walk
    // gave; addresses are compared as numbers, however they are spelt.
    if (!IsNoAddress(ip)) {
        for (const StaticRowWriter::Values& row : rows) {
            // Excluding the row with the same index lets an entry be saved again with its own
            // address.
            if (row[sp::Index] != index && SameDottedAddress(row[sp::IP], ip))
                return Refuse("Reject: The IP has already existed. ", "Warning", nullptr);
        }
    }
    if (!TMainForm::IsValidMask(Ed_SubMask->Text()))
        return Refuse("Please input valid SubMask.", "Waring", Ed_SubMask);
    if (!TMainForm::IsValidIP(Ed_Gatway->Text()))
        return Refuse("Please input valid Gateway.", "Waring", Ed_Gatway);
    // WINS and DNS may be the zero address, meaning none; the gateway and mask may not.
    if (!TMainForm::IsValidIP(Ed_Wins->Text()) && !IsNoAddress(Ed_Wins->Text()))
        return Refuse("Please input valid Wins.", "Waring", Ed_Wins);
    if (!TMainForm::IsValidIP(Ed_DNS->Text()) && !IsNoAddress(Ed_DNS->Text()))
        return Refuse("Please input valid DNS.", "Waring", Ed_DNS);
    if (!TMainForm::IsValidIP(ip)) return Refuse("Please input valid IP address", "Waring", Ed_AsgIP);
    const DottedAddress address = *DottedAddress::Parse(ip);

    // An entry whose host is up keeps its address: only a new one is tested.
    if (AddMode() || !SameDottedAddress(ip, Ed_OldIP->Text())) {
        const PingResult r = CheckAddressInUse(address.Text());
        if (r == PingResult::Answered)
            return Refuse("Reject: The IP already has been used.", "Warning", nullptr);
        // Without ICMP nothing is known about the address: the user decides.
        if (r != PingResult::Silent && MessageBox(this, kUncheckedAddressQuestion, "Warning",
                                                  MB_YESNO | MB_ICONWARNING) != IDYES) {
            Ed_AsgIP->SetFocus();
            return;
        }
    }
    // Anything but twelve hexadecimal digits would reach the device as zeros.
    const std::string mac = Ed_AsgMac->Text();
    // FreeMac is refused because it is the MAC a freed row gets.
    if (!IsMacText(mac) || mac == mib::staticpool::FreeMac)
        return Refuse("Please input valid MAC.", "Warning", nullptr);
    // Checks against values the device did not give would pass anything.
    const std::optional<Host::Pool> pool = host_->DynamicPool();
    if (!pool)
        return Refuse("Reject: The DHCP Server IP pool could not be read.", "Warning", nullptr);
    // The check uses the device's current start and range with the address as a number.
    if (InAddressPool(pool->start, pool->range, address.Number()))
        return Refuse("Reject: The IP has already existed in IP Dynamic pool.", "Warning", nullptr);
    const std::optional<std::string> system = host_->SystemAddress();
    if (!system) return Refuse("Reject: The system IP could not be read.", "Warning", nullptr);
    if (SameDottedAddress(ip, *system))
        return Refuse("Reject: The IP is the system IP.", "Warning", nullptr);

    for (TEdit* e : {Ed_AsgIP, Ed_SubMask, Ed_Gatway, Ed_Wins, Ed_DNS})
        Canonical(e);
    CopyToTwins();
    const StaticRowWriter::Values* other = nullptr;
    // Finds the first other row holding this MAC, compared case-insensitively.
    for (const StaticRowWriter::Values& row : rows) {
        if (row[sp::Index] != index && SameMac(row[sp::MAC], mac)) {
            other = &row;
            break;
        }
    }
    // In edit mode a MAC clash puts the old field values back and refuses. Only add mode takes the
    // MAC over from the other row.
    if (other && !AddMode()) {
        RestoreOldValues();
        return Refuse("Reject: DHCPS static IP already exists in static DHCP server!", "Warning",
                      nullptr);
    }
    const std::vector<QvSNMPRequest2Controls*> groups = host_->EntryGroups();
    // With no groups from the host, nothing is queued and no message is shown.
    if (groups.empty()) return;

    // The other row with this MAC goes free first, so the table never holds
    // the MAC twice; then the entry's own writes. Should a later write be
    // refused, the freed row gets its entry back.
    freeRowWriter_.reset();
    movedIndex_.clear();
    if (other) {
        movedIndex_ = (*other)[sp::Index];
        // Copied because `other` points into the local rows vector, which is gone by the time the
        // completion handler may run.
        movedValues_ = *other;
        freeRowWriter_ =
            std::make_unique<StaticRowWriter>(this, movedIndex_, StaticRowWriter::FreeValues());
        writes_.Add(freeRowWriter_.get(), false);
    }
    for (QvSNMPRequest2Controls* g : groups)
        writes_.Add(g);
    host_->EntryWritesStarted();
    writes_.Start([this](bool ok, const QvSNMPError& failure) {
        host_->EntryWritesEnded(ok, failure);
        if (!ok) {
            // Restores only when the free-row write succeeded and a later group failed. If the
            // freeing write itself failed, the row was never changed.
            if (!movedIndex_.empty() && writes_.FailedGroup() != freeRowWriter_.get())
                RestoreMovedRow();
            // Cleared on both paths so the next Apply starts without a moved row.
            movedIndex_.clear();
            return;
        }
        movedIndex_.clear();
        Finish();
    });
}

void TFM_StaticIP::RestoreMovedRow() {
    // Writes the saved values back to the freed row's index. It must run before movedIndex_ is
    // cleared, as the handler above does.
    StaticRowWriter restore(this, movedIndex_, movedValues_);
    try {
        restore.Write(false, true, "", nullptr);
    } catch (const std::exception&) {
        // The refusal is already on screen; the list shows what the device holds.
    }
}

// Reports the flag once: a second call returns false until Finish sets it again.
bool TFM_StaticIP::TakeSaved() {
    const bool saved = saved_;
    saved_ = false;
    return saved;
}

void TFM_StaticIP::Finish() {
    saved_ = true;
    SetModalResult(mrOk);
}

void TFM_StaticIP::ShowSavedWait() {
    // The setup callback presets the waiting dialog's countdown, reboot fields and caption before
    // Run shows it.
    TFM_Waiting::Run([&](TFM_Waiting& w) {
        w.Countdown = 15;
        w.RebootDelayTicks = 22;
        w.RebootFlag = 0;
        w.Label3->SetCaption("But the device isn't restarting.");
    });
}

/*
 * WirelessApply checks the Wireless form's input and turns it into an ordered sequence of SNMP
 * group writes. Run is the entry point. It checks the SSIDs; on the full layout it also checks the
 * MAC addresses, security and guests, plans the groups to write, checks their limits and asks
 * about groups that could not be read. It then copies the chosen channels into their bound edits
 * and starts the short or the full write path. The validators set each group's per-variable access
 * (kRW or kInvalid), so only the objects the chosen mode and authentication use go out. The
 * sequence's completion reports the outcome, waits, reads again and notes the device's values as
 * the new baseline.
 */
#include "forms/wireless/WirelessApply.h"

#include "app/TFM_Waiting.h"
#include "app/TMainForm.h"
#include "base/SysUtils.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "forms/wireless/FormParts.h"
#include "forms/wireless/WirelessParts.h"
#include "snmp/QvErrors.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <algorithm>
#include <utility>

using namespace wirelessparts;

namespace {

// Shown when the root AP address of the repeater or client mode is kEmptyMac.
const char* const kNoRootMac = "Please input a valid root AP MAC address.";
// Status text of NothingChanged: the Apply left unread groups out and sent nothing that differs
// from the device's values.
const char* const kNothingChanged = "Nothing was changed.";
// What an Apply with nothing read says. It tells what happened to the reads:
// the device may answer again by now, and a refusal is an answer.
const char* const kNothingAnswered =
    "The device did not answer: its settings could not be read, and nothing was written. "
    "Refresh reads them again.";
// Chosen by NothingReadText once any group's read failed for a reason other than a timeout.
const char* const kNothingRead =
    "The settings could not be read, and nothing was written. Refresh reads them again.";

// Returns kNothingRead at the first group whose read failed with a code other than QvTimedOutCode;
// with only timeouts, or no failed group, it returns kNothingAnswered. Example: one group timed
// out and another failed with a different code, so the text is kNothingRead. Null entries are
// skipped.
std::string NothingReadText(const std::vector<QvSNMPRequest2Edits*>& groups) {
    for (const QvSNMPRequest2Edits* g : groups)
        if (g && g->ReadFailed() && g->LastReadFailure().Code != QvTimedOutCode)
            return kNothingRead;
    return kNothingAnswered;
}

} // namespace

// Takes the form, its controls, its groups and its flags that the checks and writes use; nothing
// is read or written here.
WirelessApply::WirelessApply(TFM_Wirless& form)
    : form_(form), AD_SuperMode(form.AD_SuperMode), CB_AcntEnable(form.CB_AcntEnable),
      CB_Chana(form.CB_Chana), CB_Chang(form.CB_Chang), CB_MultEnable(form.CB_MultEnable),
      CB_MultEncyt(form.CB_MultEncyt), CB_MultiAuth(form.CB_MultiAuth),
      CB_SecAccountMode(form.CB_SecAccountMode), ED_APModeComboBox(form.ED_APModeComboBox),
      ED_APModeTempComboBox(form.ED_APModeTempComboBox),
      Ed_AccountSupport(form.Ed_AccountSupport), Ed_AcntPort(form.Ed_AcntPort),
      Ed_AcntServer(form.Ed_AcntServer), Ed_CRoMAddra0(form.Ed_CRoMAddra0),
      Ed_Chana(form.Ed_Chana), Ed_Chang(form.Ed_Chang), Ed_KeySize(form.Ed_KeySize),
      Ed_KeyType(form.Ed_KeyType), Ed_Keya(form.Ed_Keya), Ed_ReMAddra(form.Ed_ReMAddra),
      Ed_RoMAddra0(form.Ed_RoMAddra0), Ed_SSID(form.Ed_SSID), Ed_SSIDa(form.Ed_SSIDa),
      Ed_SSIDg(form.Ed_SSIDg), Ed_SecAccountPort(form.Ed_SecAccountPort),
      Ed_SecAccountServer(form.Ed_SecAccountServer), Ed_SecAutha(form.Ed_SecAutha),
      Ed_SecAuthaTemp(form.Ed_SecAuthaTemp), Ed_SecEncypa(form.Ed_SecEncypa),
      Ed_SecValKeya(form.Ed_SecValKeya), GroupKeyEdit(form.GroupKeyEdit),
      GroupKeyPSKEdit(form.GroupKeyPSKEdit), GuestEncry_ComboBox(form.GuestEncry_ComboBox),
      GuestKeyIndex_ComboBox(form.GuestKeyIndex_ComboBox), Guest_ComboBox(form.Guest_ComboBox),
      LV_Multi2(form.LV_Multi2), Master_ComboBox(form.Master_ComboBox),
      PassPhrasePSKEdit(form.PassPhrasePSKEdit), RadiusServerEdit(form.RadiusServerEdit),
      RadiusportEdit(form.RadiusportEdit), StatusBar(form.StatusBar), TS_11a(form.TS_11a),
      TS_11g(form.TS_11g), req2Accounting(form.req2Accounting), req2ApMode(form.req2ApMode),
      req2AutoScan(form.req2AutoScan), req2BkAccount(form.req2BkAccount),
      req2BkRadius(form.req2BkRadius), req2KeyType(form.req2KeyType),
      req2MssidAuth(form.req2MssidAuth), req2MssidEnc(form.req2MssidEnc),
      req2MssidState(form.req2MssidState), req2MssidTable(form.req2MssidTable),
      req2Passphrase(form.req2Passphrase), req2Radio(form.req2Radio), req2Radius(form.req2Radius),
      req2Repeater(form.req2Repeater), req2SSID(form.req2SSID), req2Security(form.req2Security),
      req2SuperG(form.req2SuperG), req2Vlan(form.req2Vlan), req2WdsCons(form.req2WdsCons),
      accountingPresent(form.accountingPresent), autoScanPresent(form.autoScanPresent),
      fullLayout(form.fullLayout), multiSsidOn(form.multiSsidOn),
      surveyAllowed(form.surveyAllowed), surveyIdle(form.surveyIdle),
      savedGroupKey(form.savedGroupKey) {}

// --- apply checks ------------------------------------------------------------------

bool WirelessApply::CheckHexKey(TEdit* edit) {
    // Only asks whether formparts::OutgoingKey would refuse the edit's text as an uppercase hex
    // key; the outgoing value itself is built later by SetOutgoingKey.
    return formparts::OutgoingKey(edit, false, formparts::HexCase::Upper, nullptr) !=
           formparts::KeyUse::Refused;
}

// Checks the length of the selected key only; the other three key edits are not looked at.
bool WirelessApply::CheckKeyLengths() {
    const int k = SelectedKey();
    const std::string t = Ed_Keya[k]->Text();
    const bool hex = Ed_KeyType->Text() != "ASCII";
    // With no key size selected (ItemIndex -1), the first size is used.
    const int size = std::max(0, Ed_KeySize->ItemIndex());
    // Each hex length is twice the ASCII one, since AsciiToHex turns every character into two hex
    // digits. Example: hex keys with size index 1 need 26 characters, and ASCII keys with the same
    // size need 13.
    static const int hexLen[3] = {10, 26, 32};
    static const int asciiLen[3] = {5, 13, 16};
    const int want = hex ? hexLen[size] : asciiLen[size];
    // A key left masked is the device's own and keeps its length.
    if (!KeyChanged(t)) return true;
    if (static_cast<int>(t.size()) != want) {
        static const char* ord[4] = {"1st", "2nd", "3rd", "4th"};
        const std::string word = (!hex && want == 16) ? "Lengh" : "Length";
        Warn("The " + word + " of the " + ord[k] + " key in IEEE802.11g must be " +
                 std::to_string(want) + "!",
             "Warning");
        return false;
    }
    return true;
}

// Only runs with the multi-SSID selection at index 1. Row 0 of the list is skipped, and the row
// number is used as the multi-SSID number in the warning. A row counts when column 2 contains
// "Enable" and column 3 equals the primary SSID.
bool WirelessApply::CheckPrimarySsidUnique() {
    if (CB_MultEnable->ItemIndex() != 1) return true;
    for (int i = 1; i < LV_Multi2->Items().Count(); ++i) {
        TListItem* row = LV_Multi2->Items()[i];
        if (Contains(row->ColumnText(2), "Enable") && row->ColumnText(3) == Ed_SSIDa->Text()) {
            Warn("The Primary SSID's SSID is same as Multi-SSID " + std::to_string(i), "Warning");
            return false;
        }
    }
    return true;
}

// Compares uppercased texts, so addresses differing only in letter case count as the same. Empty
// and kEmptyMac entries may repeat. Example: entries 2 and 5 are equal, which is found at i=5,
// j=2, and Ed_ReMAddra[5] gets the focus.
bool WirelessApply::CheckWdsDuplicates() {
    std::string t[8];
    for (int k = 0; k < 8; ++k)
        t[k] = UpperCase(Ed_ReMAddra[k]->Text());
    for (int i = 7; i >= 1; --i)
        for (int j = 0; j < i; ++j)
            if (t[i] == t[j] && !t[i].empty() && t[i] != kEmptyMac) {
                Warn("Exist same MAC address.", "Warning");
                FocusControl(Ed_ReMAddra[i]);
                return false;
            }
    return true;
}

// First marks repeater vars 0..2, AP-mode vars 1..8 and SSID var 0 invalid, then makes writable
// only what the selected mode index uses. A refused check stops with those marks left as they are;
// the next call starts again from all invalid.
bool WirelessApply::ValidateMacAddresses() {
    const int m = ED_APModeComboBox->ItemIndex();
    SetAccessRange(req2Repeater.get(), 0, 2, kInvalid);
    SetAccessRange(req2ApMode.get(), 1, 8, kInvalid);
    SetAccess(req2SSID.get(), 0, kInvalid);
    // Only the root of the chosen mode goes out: the repeater's and the
    // client's are different objects.
    if (m == 3 && !Ed_RoMAddra0->Text().empty()) SetAccess(req2Repeater.get(), 0, kRW);
    if (m == 4 && !Ed_CRoMAddra0->Text().empty()) SetAccess(req2Repeater.get(), 2, kRW);
    // The repeater's SSID (var 1) goes out whenever Ed_SSID has text, in any mode.
    if (!Ed_SSID->Text().empty()) SetAccess(req2Repeater.get(), 1, kRW);
    // Modes 1 and 5 use only the first WDS address, written as var 1 of the AP-mode group.
    if (m == 1 || m == 5) {
        if (Ed_ReMAddra[0]->Text().empty()) {
            Warn("Please input MAC address in first blank space!", "Warning");
            FocusControl(Ed_ReMAddra[0]);
            return false;
        }
        if (Ed_ReMAddra[0]->Text().size() != 12) {
            Warn("The length is 12 in IEEE802.11g Root AP MAC Address.", "Error");
            return false;
        }
        SetAccess(req2ApMode.get(), 1, kRW);
    } else if (m == 2 || m == 6) {
        if (Ed_ReMAddra[0]->Text().empty()) {
            Warn("Please input MAC address in first blank space!", "Warning");
            FocusControl(Ed_ReMAddra[0]);
            return false;
        }
        for (int k = 1; k < 8; ++k)
            if (Ed_ReMAddra[k]->Text().empty()) Ed_ReMAddra[k]->SetText(kEmptyMac);
        for (int k = 0; k < 8; ++k)
            if (Ed_ReMAddra[k]->Text().size() != 12) {
                Warn("The length is 12 in IEEE802.11g MAC address.", "Error");
                Ed_ReMAddra[k]->Clear();
                return false;
            }
        SetAccessRange(req2ApMode.get(), 1, 8, kRW);
    } else if (m == 3) {
        // With the repeater group unread its addresses are not checked; var 0 was already made
        // writable above if the edit had text.
        if (Unread(req2Repeater)) return true;
        if (Ed_RoMAddra0->Text().empty()) {
            Warn("Please input MAC address in blank space!", "Error");
            FocusControl(Ed_RoMAddra0);
            return false;
        }
        if (Ed_RoMAddra0->Text().size() != 12) {
            Warn("The length is 12 in IEEE802.11g Root AP MAC Address.", "Error");
            return false;
        }
        // No AP has the all-zero address: the device would refuse it only
        // after the writes before it went out.
        if (Ed_RoMAddra0->Text() == kEmptyMac) {
            Warn(kNoRootMac, "Error");
            FocusControl(Ed_RoMAddra0);
            return false;
        }
        return true;
    } else if (m == 4) {
        if (Unread(req2Repeater)) return true;
        // An empty client root is not refused; var 2 then stays invalid because of the check
        // above.
        if (Ed_CRoMAddra0->Text() == kEmptyMac) {
            Warn(kNoRootMac, "Error");
            return false;
        }
        if (Ed_SSID->Text().empty()) {
            Warn("Please input the SSID.", "Warning");
            FocusControl(Ed_SSID);
            return false;
        }
        if (Ed_SSID->Text()[0] == ' ') {
            Warn("The first character can't be blank.", "Error");
            FocusControl(Ed_SSID);
            return false;
        }
        return true;
    } else if (m != 0) {
        return true;
    }
    // Reached only for modes 0, 1, 2, 5 and 6; the repeater and client modes returned earlier and
    // send no band-1 SSID var.
    SetAccess(req2SSID.get(), 0, kRW);
    return true;
}

bool WirelessApply::ValidateSecuritySettings() {
    // Cleared first so a key chosen by an earlier Apply is not sent again.
    outgoingKey_ = -1;
    // Without the device's authentication nothing of it is checked or sent.
    if (Unread(req2Security)) return true;
    // Security vars 1..2 and 6..9, passphrase vars 0..2 and RADIUS vars 0..4 all start invalid;
    // the branch for the authentication makes its own vars writable.
    SetAccessRange(req2Security.get(), 1, 2, kInvalid);
    SetAccessRange(req2Security.get(), 6, 9, kInvalid);
    SetAccessRange(req2Passphrase.get(), 0, 2, kInvalid);
    SetAccessRange(req2Radius.get(), 0, 4, kInvalid);
    const int a = Ed_SecAutha->ItemIndex();
    // An index above 8 passes with none of the vars above writable.
    if (a > 8) return true;
    // Accepts only digits, fewer than 12 of them so stoll cannot overflow; any other text becomes
    // -1 and fails the range. Examples: "299" and "12a" are refused and cleared, "300" passes.
    auto groupKey = [&](TEdit* e) {
        const std::string t = e->Text();
        long long v = -1;
        if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos &&
            t.size() < 12)
            v = std::stoll(t);
        if (v < 300 || v > 9999999) {
            Warn("Please input a number between 300 and 9999999.", "Error");
            e->Clear();
            FocusControl(e);
            return false;
        }
        return true;
    };
    // WEP: var 1 always goes out, var 2 only with encryption enabled, and the selected key as var
    // 6+k. Example: the third key (k=2) is var 8.
    if (IsWep(a)) {
        SetAccess(req2Security.get(), 1, kRW);
        if (Ed_SecEncypa->Text() == "Enable") {
            SetAccess(req2Security.get(), 2, kRW);
            if (!CheckKeyLengths()) return false;
            const int k = SelectedKey();
            TEdit* key = Ed_Keya[k];
            // A masked key is the device's own: it is neither checked as hex nor sent.
            if (!KeyChanged(key->Text())) return true;
            const bool ascii = Ed_KeyType->Text() == "ASCII";
            if (!ascii && !CheckHexKey(key)) return false;
            SetOutgoingKey(k);
            SetAccess(req2Security.get(), 6 + k, kRW);
        }
        return true;
    }
    if (IsPsk(a)) {
        if (!groupKey(GroupKeyPSKEdit)) return false;
        // Counted in bytes of the edit's text: 8 to 63 are accepted.
        const size_t n = PassPhrasePSKEdit->Text().size();
        if (n < 8 || n > 63) {
            Warn("The length of 802.11g PassPhrase is between 8 and 63.", "Error");
            FocusControl(PassPhrasePSKEdit);
            return false;
        }
        SetAccessRange(req2Passphrase.get(), 0, 2, kRW);
        return true;
    }
    if (IsEap(a)) {
        if (!groupKey(GroupKeyEdit)) return false;
        if (!TMainForm::IsValidIP(RadiusServerEdit->Text())) {
            Warn("The Radius server's IP is illegal.", "Error");
            FocusControl(RadiusServerEdit);
            return false;
        }
        // Only an empty port is refused here.
        if (RadiusportEdit->Text().empty()) {
            Warn("Please input a number between 1 and 65535.", "Error");
            FocusControl(RadiusportEdit);
            return false;
        }
        SetAccessRange(req2Radius.get(), 0, 4, kRW);
        auto serverAndPort = [&](TEdit* server, TEdit* port) {
            if (!TMainForm::IsValidIP(server->Text())) {
                Warn("The Accountings server's IP is illegal", "Warning");
                FocusControl(server);
                return false;
            }
            if (port->Text().empty()) {
                Warn("The range of Accounting Port is (1-65535)", "Warning");
                FocusControl(port);
                return false;
            }
            return true;
        };
        if (accountingPresent) {
            // With accounting disabled only the enable flag (var 0) goes out; otherwise vars 0..2
            // are marked writable before the server and port are checked.
            if (CB_AcntEnable->Text() == "Disable") {
                SetAccess(req2Accounting.get(), 0, kRW);
                SetAccessRange(req2Accounting.get(), 1, 2, kInvalid);
            } else {
                SetAccessRange(req2Accounting.get(), 0, 2, kRW);
                if (!serverAndPort(Ed_AcntServer, Ed_AcntPort)) return false;
            }
        }
        // The backup accounting server is checked only when the device reported support "1" and
        // its mode is "Enable".
        if (Ed_AccountSupport->Text() == "1" && CB_SecAccountMode->Text() == "Enable" &&
            !serverAndPort(Ed_SecAccountServer, Ed_SecAccountPort))
            return false;
    }
    return true;
}

// The edit keeps what was typed; only the value sent is hexadecimal.
void WirelessApply::SetOutgoingKey(int k) {
    // Example: an ASCII key of 5 characters goes out as 10 hex digits, while the edit keeps the 5
    // characters typed.
    const std::string t = Ed_Keya[k]->Text();
    outgoingKey_ = k;
    outgoingKeyText_ = Ed_KeyType->Text() == "ASCII" ? AsciiToHex(t) : t;
}

bool WirelessApply::CheckGuestKeyIndex() {
    // Checked only while the valid-key selection is enabled and the authentication's index is
    // 0..2.
    if (!Ed_SecValKeya->Enabled()) return true;
    const int auth = Ed_SecAuthaTemp->ItemIndex();
    if (auth < 0 || auth > 2) return true;
    // With two entries the second one is the fourth key.
    const int key = SelectedKey();
    // Refuses when a guest enabled (index 1) with encryption (index 1) uses the same key index as
    // the primary's selected key.
    for (int n = 0; n < 3; ++n) {
        if (key == GuestKeyIndex_ComboBox[n]->ItemIndex() &&
            GuestEncry_ComboBox[n]->ItemIndex() == 1 && Guest_ComboBox[n]->ItemIndex() == 1) {
            Warn("The 11g master SSID's key index is same as Guest SSID" + std::to_string(n + 1),
                 "Warning");
            return false;
        }
    }
    return true;
}

// --- apply -------------------------------------------------------------------------

bool WirelessApply::PlanSecurityWrites(std::vector<QvSNMPRequest2Edits*>& out, int a) {
    // An unread authentication decides no other security write; the group
    // itself goes to the Apply, which asks before it leaves it as it is.
    if (Unread(req2Security)) {
        // a is the index in Ed_SecAutha of the chosen authentication. A false result makes Run
        // stop with "SelectToset set faild."
        out.push_back(req2Security.get());
        return true;
    }
    const std::string mode = ED_APModeTempComboBox->Text();
    // Without the mode the user could choose no authentication: the
    // security settings stay as they are.
    if (ShownMode() < 0 && Unread(req2ApMode)) return true;
    auto sec = [&] { out.push_back(req2Security.get()); };
    // The access-point mode allows any WEP, PSK or EAP authentication; anything else is refused.
    if (mode == "Access Point") {
        if (IsWep(a)) {
            sec();
        } else if (IsPsk(a)) {
            sec();
            out.push_back(req2Passphrase.get());
        } else if (IsEap(a)) {
            sec();
            out.push_back(req2Radius.get());
        } else {
            return false;
        }
        return true;
    }
    // The other modes allow only some indices. WDS allows WEP 0..2 or any PSK. Client allows 0..1
    // or 3 and 5. Repeater allows 0..2 or 3 and 5. Example: Client with a=2 matches neither and is
    // refused, and so is any mode text matching none of these.
    bool psk = false;
    bool wep = false;
    if (mode == "WDS with AP" || mode == "WDS") {
        wep = a >= 0 && a < 3;
        psk = IsPsk(a);
    } else if (Contains(mode, "Client")) {
        wep = a >= 0 && a < 2;
        psk = a == 3 || a == 5;
    } else if (Contains(mode, "Repeater")) {
        wep = a >= 0 && a < 3;
        psk = a == 3 || a == 5;
    }
    if (!wep && !psk) return false;
    sec();
    if (psk) out.push_back(req2Passphrase.get());
    return true;
}

// The new-generation secondary SSIDs the primary's security change affects.
// Returns false when the form must stop.
bool WirelessApply::MultiSsidStep(int a) {
    // Reset first; StartFullWrite inserts the multi-SSID writes only when this ends up true.
    mssidSelectionsPending_ = false;
    if (!req2MssidEnc || !req2MssidAuth) return true;
    // All 14 vars of both multi-SSID groups start invalid; only rows changed below are made
    // writable.
    SetAccessRange(req2MssidEnc.get(), 0, 13, kInvalid);
    SetAccessRange(req2MssidAuth.get(), 0, 13, kInvalid);
    std::vector<int> encPick(7, -1), authPick(7, -1);
    bool changed = false;
    bool keyNote = false, intervalNote = false;
    const int rows = LV_Multi2->Items().Count();
    auto col = [&](int i, int c) { return LV_Multi2->Items()[i]->ColumnText(c); };
    // A row counts as on when both column 2 and column 5 read "Enabled".
    auto on = [&](int i) { return col(i, 2) == "Enabled" && col(i, 5) == "Enabled"; };
    auto wepAuth = [](const std::string& s) {
        return s == "Open System" || s == "Shared Key" || s == "Open System / Shared Key";
    };
    if (!IsEap(a)) {
        // For a non-EAP primary, each of rows 1..7 that is on with an EAP or Enterprise
        // authentication is reset to index 0. Row i uses encryption var i-1 and authentication var
        // i+6; for example row 1 uses vars 0 and 7.
        for (int i = 1; i < rows && i <= 7; ++i) {
            const std::string auth = col(i, 4);
            if (on(i) && (Contains(auth, "EAP") || Contains(auth, "Enterprise"))) {
                encPick[i - 1] = 0;
                authPick[i - 1] = 0;
                SetAccess(req2MssidEnc.get(), i - 1, kRW);
                SetAccess(req2MssidAuth.get(), i + 6, kRW);
                changed = true;
            }
        }
    }
    if (IsWep(a)) {
        // A note is due when an on row with Open or Shared authentication uses the same key
        // (column 6) as the primary's valid-key selection.
        if (Ed_SecEncypa->Text() == "Enable")
            for (int i = 1; i < rows; ++i)
                if (col(i, 6) == Ed_SecValKeya->Text() && on(i) &&
                    (Contains(col(i, 4), "Open") || Contains(col(i, 4), "Shared")))
                    keyNote = true;
    } else {
        // Stops at the first row that either draws the key-slot warning or takes the group-key
        // note.
        for (int i = 1; i < rows; ++i) {
            if (on(i) && wepAuth(col(i, 4)) && col(i, 6) != "First" && col(i, 6) != "Fourth") {
                // This form changes no such entry: the text says what happens.
                Warn("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP "
                     "key 2 and 3 keeps its settings; change its key slot to First or Fourth.",
                     "Warning");
                break;
            }
            TEdit* mine = IsEap(a) ? GroupKeyEdit : GroupKeyPSKEdit;
            TEdit* other = IsEap(a) ? GroupKeyPSKEdit : GroupKeyEdit;
            // Updating savedGroupKey keeps the next Apply from noting the same interval again, and
            // copying it keeps both group-key edits equal.
            if (on(i) && !wepAuth(col(i, 4)) && mine->Text() != savedGroupKey &&
                !savedGroupKey.empty()) {
                intervalNote = true;
                savedGroupKey = mine->Text();
                other->SetText(mine->Text());
                break;
            }
        }
    }
    if (changed) {
        // Clearing multiSsidOn after this warning also suppresses the key and interval notes below
        // for this Apply.
        if (multiSsidOn) {
            Warn("To change authentication type of Primary SSID will change WPA-EAP of Secondary "
                 "SSID to non security.",
                 "Warning");
            multiSsidOn = false;
        }
        for (int k = 0; k < 7; ++k) {
            // The combos are bound to the multi-SSID groups, so their new indices are what those
            // groups write.
            if (encPick[k] >= 0) CB_MultEncyt[k]->SetItemIndex(encPick[k]);
            if (authPick[k] >= 0) CB_MultiAuth[k]->SetItemIndex(authPick[k]);
        }
        mssidSelectionsPending_ = true;
    }
    if (multiSsidOn) {
        if (keyNote)
            Warn("Key value is used by SSID! \nTo change Key value affects other SSID settings.",
                 "Warning");
        if (intervalNote)
            Warn("Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval "
                 "affects other SSID settings.",
                 "Warning");
    }
    return true;
}

// The SSIDs. False when the Apply stops.
bool WirelessApply::CheckSsids() {
    // Copies the visible authentication choice into Ed_SecAutha, which the checks and the security
    // group use, unless security is unread.
    if (TS_11a->TabVisible() && !Unread(req2Security) && Ed_SecAuthaTemp->ItemIndex() >= 0)
        SelectText(Ed_SecAutha, Ed_SecAuthaTemp->Text());
    // Only an SSID the user can change is checked: an unread one is not
    // written, and a hidden one stands for the repeater's, checked below.
    const bool unread = Unread(req2SSID);
    const bool checkA = !unread && QvControlEditable(Ed_SSIDa);
    const bool checkG = !unread && QvControlEditable(Ed_SSIDg);
    // Both bands' 32-character limit is checked before the band-1 rules; MacEditRule runs on each
    // refusal.
    if ((checkA && Ed_SSIDa->Text().size() > 32) || (checkG && Ed_SSIDg->Text().size() > 32)) {
        Warn("The Max Length of SSID is 32.!", "Warning");
        MacEditRule();
        return false;
    }
    // With band 1 not checkable, only the repeater's or client's SSID is checked.
    if (!checkA) return CheckRepeaterSsid();
    if (Ed_SSIDa->Text().empty()) {
        Warn("Please Input SSID.", "Warning");
        MacEditRule();
        return false;
    }
    if (Ed_SSIDa->Text()[0] == ' ') {
        Warn("The first character can't be blank.", "Error");
        FocusControl(Ed_SSIDa);
        MacEditRule();
        return false;
    }
    if (!IsPlainAscii(Ed_SSIDa->Text())) {
        Warn("Don't support chinese character !", "Error");
        FocusControl(Ed_SSIDa);
        MacEditRule();
        return false;
    }
    return CheckRepeaterSsid();
}

bool WirelessApply::CheckRepeaterSsid() {
    const std::string modeText = ED_APModeTempComboBox->Text();
    // Only the full layout's client and repeater modes, found by their mode text, have this SSID.
    if (!fullLayout || (!Contains(modeText, "Client") && !Contains(modeText, "Repeater")))
        return true;
    if (Unread(req2Repeater) || !Ed_SSID->Enabled()) return true;
    // The repeater's or client's SSID: a refusal leaves the MAC edits as they are.
    const std::string t = Ed_SSID->Text();
    // On refusal the edit is made editable again and focused.
    auto fail = [&](const char* text, const char* caption) {
        Warn(text, caption);
        SetEditable(Ed_SSID, true);
        FocusControl(Ed_SSID);
        return false;
    };
    if (t.size() > 32) return fail("The Max Length of SSID is 32.!", "Warning");
    if (t.empty()) return fail("Please Input SSID.", "Warning");
    if (t[0] == ' ') return fail("The first character can't be blank.", "Error");
    if (!IsPlainAscii(t)) return fail("Don't support chinese character !", "Error");
    return true;
}

// The checks of the full layout. False when the Apply stops.
bool WirelessApply::CheckFullLayoutInput() {
    // The checks run in this order, and each validator sets group access as it passes. A refusal
    // further on therefore leaves the earlier access marks, which the next Run sets again from
    // invalid.
    if (Cap(&TMainForm::NewMultiSupport) == 1 && !CheckPrimarySsidUnique()) {
        FocusControl(Ed_SSIDa);
        return false;
    }
    if (!CheckWdsDuplicates() || !ValidateMacAddresses() || !ValidateSecuritySettings())
        return false;
    // The guest key index is checked only when the form has a VLAN group.
    return !req2Vlan || CheckGuestKeyIndex();
}

bool WirelessApply::GuestsRule(bool apply) {
    // Returns whether the VLAN group should be written. With apply true it also changes the guest
    // combos.
    if (!req2Vlan) return false;
    // Guests and the VLAN stay only in the plain access-point mode with
    // Super G off, found by its name in every Super G list.
    const bool superGOff = AD_SuperMode->Text() == "Disable";
    // An unread authentication counts as WEP: the guests' encryption is
    // then changed only for Super G.
    const bool wep = Unread(req2Security) || Ed_SecAuthaTemp->Text() == "Open System" ||
                     Ed_SecAuthaTemp->Text() == "Shared Key";
    // Access point with Super G off: a WEP primary leaves the guests unchanged and unwritten; any
    // other authentication clears the guests' encryption.
    if (ShownMode() == kModeAccessPoint && superGOff) {
        if (wep) return false;
        if (apply)
            for (TComboBox* c : GuestEncry_ComboBox)
                c->SetItemIndex(0);
        return true;
    }
    if (apply) {
        // In every other mode, or with Super G on, the master and guests are disabled, and their
        // encryption is cleared unless WEP is used with Super G off.
        Master_ComboBox->SetItemIndex(0);
        for (TComboBox* c : Guest_ComboBox)
            c->SetItemIndex(0);
        if (!wep || !superGOff)
            for (TComboBox* c : GuestEncry_ComboBox)
                c->SetItemIndex(0);
    }
    return true;
}

bool WirelessApply::PlanFullWrite(std::vector<QvSNMPRequest2Edits*>& writes, int a) {
    // Security is planned first so a refused combination returns before anything else is added.
    std::vector<QvSNMPRequest2Edits*> security;
    if (!PlanSecurityWrites(security, a)) return false;
    // The VLAN group, when planned, is always first; StartFullWrite relies on this when it inserts
    // the multi-SSID writes.
    if (GuestsRule(false)) writes.push_back(req2Vlan.get());
    writes.push_back(req2ApMode.get());
    writes.push_back(req2SSID.get());
    writes.push_back(req2SuperG.get());
    writes.push_back(req2Repeater.get());
    writes.push_back(req2Radio.get());
    for (auto* g : security)
        writes.push_back(g);
    // An optional group whose read failed goes to the Apply too, which asks
    // before it leaves it as it is; one the firmware lacks is not written.
    auto known = [](const std::unique_ptr<QvSNMPRequest2Edits>& g) {
        // Leaves out groups the firmware lacks: such a group neither succeeded nor failed its
        // read.
        return g && (g->ReadSucceeded() || g->ReadFailed());
    };
    if (known(req2AutoScan)) writes.push_back(req2AutoScan.get());
    if (known(req2KeyType)) writes.push_back(req2KeyType.get());
    if (known(req2Accounting)) writes.push_back(req2Accounting.get());
    // The backup servers go out only with an EAP authentication that was read.
    if (IsEap(a) && !Unread(req2Security)) {
        if (req2BkRadius) writes.push_back(req2BkRadius.get());
        if (req2BkAccount) writes.push_back(req2BkAccount.get());
    }
    // The consistency mark is a command: it goes out unless the firmware
    // lacks the object, also after a failed read.
    if (known(req2WdsCons)) writes.push_back(req2WdsCons.get());
    return true;
}

// The short write path.
void WirelessApply::StartShortWrite() {
    // The short path writes the SSID, Super G, the auto scan when present, and the radio, in that
    // order.
    std::vector<QvSNMPRequest2Edits*> writes = {req2SSID.get(), req2SuperG.get()};
    if (autoScanPresent && req2AutoScan) writes.push_back(req2AutoScan.get());
    writes.push_back(req2Radio.get());
    if (!AnythingToWrite(writes)) {
        Warn(NothingReadText(writes), "Warning");
        return;
    }
    // Compared before the sequence starts, against the values noted at the last read.
    changesSomething_ = WritesChangeSomething(writes);
    for (auto* g : writes)
        sequence_.Add(g);
    SetButtonsEnabled(false);
    sequence_.Start([this](bool ok, const QvSNMPError&) {
        SetButtonsEnabled(true);
        surveyAllowed = true;
        if (!ok) {
            // Only a write that went wrong is an error; a No to the
            // question, or an input refused, writes nothing and says so not.
            const QvSNMPRequest2Controls* failed = sequence_.FailedGroup();
            // The status line shows an error only for a group that was read and whose write went
            // wrong.
            if (failed && !sequence_.Declined() && !failed->ReadFailed())
                StatusBar->SetSimpleText("Setting error!");
            return;
        }
        // After a change, the waiting dialog runs, then Refresh reads everything again.
        if (NothingChanged()) return;
        auto* w = new TFM_Waiting(Application);
        w->ShowModal();
        delete w;
        Bt_RefreshClick(nullptr);
    });
}

// The full write path, the essential writes first, every result counted.
// The checks have passed: from here on the form makes its own changes.
void WirelessApply::StartFullWrite(std::vector<QvSNMPRequest2Edits*> writes) {
    // Found again from the visible choice, for the multi-SSID step.
    const int a = Ed_SecAutha->Items().IndexOf(Ed_SecAuthaTemp->Text());
    // The guests' combos change only now, after every check passed, so the bound VLAN group sends
    // the new indices.
    GuestsRule(true);
    if (Cap(&TMainForm::NewMultiSupport) == 1 && CB_MultEnable->ItemIndex() == 1 &&
        !Unread(req2Security) && !Unread(req2MssidTable) && !Unread(req2MssidState)) {
        MultiSsidStep(a);
        // Inserted after the VLAN group, if it is first, and before the mode write. Example:
        // [Vlan, ApMode, ...] becomes [Vlan, MssidEnc, MssidAuth, ApMode, ...].
        if (mssidSelectionsPending_) {
            auto at = writes.begin();
            if (at != writes.end() && *at == req2Vlan.get()) ++at;
            writes.insert(at, {req2MssidEnc.get(), req2MssidAuth.get()});
        }
    }
    // The consistency flag is the form's own mark, set by every Apply: no
    // setting of the user's.
    std::vector<QvSNMPRequest2Edits*> settings = writes;
    // The consistency mark is left out of the comparison so that it alone never counts as a
    // change.
    std::erase(settings, req2WdsCons.get());
    changesSomething_ = WritesChangeSomething(settings);
    // The mode, the SSID, Super G, the repeater, the radio and the security
    // are each written whatever became of the one before; a refusal among
    // them stops the Apply before the writes that follow them.
    const std::vector<QvSNMPRequest2Edits*> eachRegardless = {
        req2ApMode.get(), req2SSID.get(),     req2SuperG.get(),     req2Repeater.get(),
        req2Radio.get(),  req2Security.get(), req2Passphrase.get(), req2Radius.get()};
    // Each group gets its mode in the sequence: results ignored, going on after a failure, or a
    // plain Add for the optional groups.
    for (auto* g : writes) {
        // The consistency mark, the guests and the backup servers: their
        // results are ignored.
        if (g == req2WdsCons.get())
            sequence_.AddIgnoringResult(g, true);
        else if (g == req2Vlan.get() || g == req2BkRadius.get() || g == req2BkAccount.get())
            sequence_.AddIgnoringResult(g, false);
        else if (std::find(eachRegardless.begin(), eachRegardless.end(), g) !=
                 eachRegardless.end())
            sequence_.AddGoingOn(g);
        else
            sequence_.Add(g);
    }
    // Taken now so ApplyDone knows whether to use the longer wait of the WDS modes.
    const int p = ShownMode();
    const bool wdsMode = p == kModeWdsWithAp || p == kModeWds;
    SetButtonsEnabled(false);
    sequence_.Start([this, wdsMode](bool ok, const QvSNMPError&) { ApplyDone(ok, wdsMode); });
}

bool WirelessApply::AnythingToWrite(const std::vector<QvSNMPRequest2Edits*>& writes) const {
    // True when any group other than the consistency mark was neither a failed read nor absent
    // from the firmware. Example: [SSID failed, Radio absent, WdsCons] gives false. Null entries
    // are skipped.
    for (QvSNMPRequest2Edits* g : writes)
        if (g && g != req2WdsCons.get() && !g->ReadFailed() && !g->ReadAbsent()) return true;
    return false;
}

bool WirelessApply::AskLeavingOutUnread(std::vector<QvSNMPRequest2Edits*>& writes) {
    // Groups the firmware lacks are dropped without a question; the consistency mark always stays.
    std::erase_if(writes, [this](QvSNMPRequest2Edits* g) {
        return g != req2WdsCons.get() && g->ReadAbsent();
    });
    std::vector<std::string> names;
    auto name = [&names](const std::string& n) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    // Each failed group is named once, by its caption or else by its variable's name.
    for (QvSNMPRequest2Edits* g : writes)
        if (g != req2WdsCons.get() && g->ReadFailed())
            name(!g->caption.empty() ? g->caption : g->request.vars.Name);
    // The secondary SSIDs a change of the primary's security may have to
    // follow: unread, this Apply leaves them as they are.
    if (Cap(&TMainForm::NewMultiSupport) == 1 && !Unread(req2Security) &&
        (Unread(req2MssidState) || Unread(req2MssidTable)))
        name(kMultiSsidSettings);
    // With nothing unread there is no question.
    if (names.empty()) return true;
    // Anything but Yes stops the Apply; only the absent groups have been removed from the list by
    // then.
    if (MessageBox(&form_, QvWriteSequence::LeftOutQuestion(names), "Warning",
                   MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // After Yes each failed group is marked as shown, removed and counted in leftOut_, which
    // NothingChanged reads. The multi-SSID name removes no group.
    for (auto it = writes.begin(); it != writes.end();) {
        if (*it != req2WdsCons.get() && (*it)->ReadFailed()) {
            (*it)->ReadFailureShown();
            ++leftOut_;
            it = writes.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

void WirelessApply::Run() {
    // Ignored while a write sequence runs or a site survey is going on.
    if (sequence_.Running() || !surveyIdle) return;
    // The per-Apply state is reset so nothing from the last Apply counts in this one.
    mssidSelectionsPending_ = false;
    leftOut_ = 0;
    if (!CheckSsids()) return;
    std::vector<QvSNMPRequest2Edits*> writes;
    if (fullLayout) {
        // Every refusal on the full path ends with MacEditRule, which restores the MAC edits'
        // state.
        if (!CheckFullLayoutInput()) return MacEditRule();
        const int a = Ed_SecAutha->Items().IndexOf(Ed_SecAuthaTemp->Text());
        if (!PlanFullWrite(writes, a)) {
            // The authentication does not fit the mode, so nothing is written.
            Warn("SelectToset set faild.", "Warning");
            StatusBar->SetSimpleText("Setting error!");
            surveyAllowed = true;
            MacEditRule();
            return;
        }
        // The edits' own limits too, before anything of the form changes.
        if (!formparts::ConstraintsHold(writes)) return MacEditRule();
        if (!AnythingToWrite(writes)) {
            Warn(NothingReadText(writes), "Warning");
            return MacEditRule();
        }
        // And the question about what could not be read: a No leaves the
        // form as it was.
        if (!AskLeavingOutUnread(writes)) return;
    }
    // The channels chosen go out through their bound edits.
    Ed_Chana->SetText(CB_Chana->Text());
    if (TS_11g->TabVisible()) Ed_Chang->SetText(CB_Chang->Text());
    if (fullLayout)
        StartFullWrite(std::move(writes));
    else
        StartShortWrite();
}

// True only when nothing new was sent and at least one group was left out. Example:
// changesSomething_ false with both counts 0 gives false, so the wait and the new read still
// follow.
bool WirelessApply::NothingChanged() {
    // An Apply that left unread settings as they are and sent nothing
    // else new needs no restart, and has no success to report.
    if (changesSomething_) return false;
    // Left out by the write sequence, or by the form itself (an unread
    // authentication plans no security write).
    if (sequence_.LeftOut() == 0 && leftOut_ == 0) return false;
    StatusBar->SetSimpleText(kNothingChanged);
    // The shown values become the baseline for the next comparison.
    NoteDeviceValues();
    return true;
}

void WirelessApply::ApplyDone(bool ok, bool wdsMode) {
    SetButtonsEnabled(true);
    if (!ok) {
        QvSNMPRequest2Controls* failed = sequence_.FailedGroup();
        // A No to the question, a refused input or a group left out: no
        // write went wrong, so no error is said.
        if (!failed || sequence_.Declined() || failed->ReadFailed() || failed->ReadAbsent()) {
            surveyAllowed = true;
            MacEditRule();
            return;
        }
        std::vector<QvSNMPRequest2Controls*> refused = sequence_.Refused();
        // With no refusal listed, the failed group is taken as the refused one.
        if (refused.empty()) refused.push_back(failed);
        const auto refusedAny = [&refused](std::initializer_list<QvSNMPRequest2Controls*> gs) {
            for (QvSNMPRequest2Controls* g : gs)
                if (g && std::find(refused.begin(), refused.end(), g) != refused.end())
                    return true;
            return false;
        };
        // The mode and the security groups each get their own warning; other refused groups show
        // only the status line.
        if (refusedAny({req2ApMode.get()})) Warn("req2ApMode set faild.", "Warning");
        if (refusedAny({req2Security.get(), req2Passphrase.get(), req2Radius.get()}))
            Warn("SelectToset set faild.", "Warning");
        StatusBar->SetSimpleText("Setting error!");
        surveyAllowed = true;
        MacEditRule();
        return;
    }
    if (NothingChanged()) {
        surveyAllowed = true;
        MacEditRule();
        return;
    }
    auto* w = new TFM_Waiting(Application);
    // The WDS modes wait 45; other modes keep TFM_Waiting's own countdown.
    if (wdsMode) w->Countdown = 45;
    w->ShowModal();
    delete w;
    StatusBar->SetSimpleText("Setting Success!");
    // Surveys are held off while the mode is read again and MacEditRule runs, and allowed
    // afterwards.
    surveyAllowed = false;
    req2ApMode->Read();
    MacEditRule();
    surveyAllowed = true;
    // This Apply's values become the baseline for the next WritesChangeSomething.
    NoteDeviceValues();
}

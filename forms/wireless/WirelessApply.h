#pragma once
// The Apply of Home \ Wireless: checks the input, decides which variables of
// which groups take part, writes the groups in their order beside the window
// and tells the outcome. TFM_Wirless keeps the controls, the groups and the
// display rules; the Apply sees them under the form's own names, listed
// below, so that its rules read as the form's.
#include <memory>
#include <string>
#include <vector>

#include "binding/QvWriteSequence.h"
#include "forms/wireless/TFM_Wirless.h"

class WirelessApply {
public:
    explicit WirelessApply(TFM_Wirless& form);

    // The whole Apply, as the button starts it.
    void Run();
    bool Running() const { return sequence_.Running(); }
    // The writes run beside the window; status tells that they do.
    void WriteBesideWindow(TStatusBar* status) { sequence_.SetBesideWindow(true, status); }

    // The WEP key the security write sends in place of its edit's text
    // (hexadecimal for a key typed as ASCII); -1 when none.
    int OutgoingKey() const { return outgoingKey_; }
    const std::string& OutgoingKeyText() const { return outgoingKeyText_; }
    // The secondary SSIDs' boxes were set for this Apply's writes.
    bool SecondarySsidsChanged() const { return mssidSelectionsPending_; }

    // Checks, each true to go on.
    bool CheckPrimarySsidUnique();
    bool CheckWdsDuplicates();
    bool ValidateMacAddresses();
    bool ValidateSecuritySettings();
    bool CheckKeyLengths();
    bool CheckHexKey(TEdit* edit);
    bool CheckGuestKeyIndex();

private:
    void SetOutgoingKey(int k);
    bool PlanSecurityWrites(std::vector<QvSNMPRequest2Edits*>& out, int a);
    // Apply's steps: every check comes before the form changes anything.
    bool CheckSsids();
    bool CheckRepeaterSsid();
    bool CheckFullLayoutInput();
    // The groups the full write path sends, in order (the Multi-SSID ones
    // aside); false when the security write has no plan for the mode.
    bool PlanFullWrite(std::vector<QvSNMPRequest2Edits*>& writes, int a);
    // Whether the old-generation guests' VLAN group is written; apply sets
    // its boxes as the mode and Super G require.
    bool GuestsRule(bool apply);
    void StartShortWrite();
    void StartFullWrite(std::vector<QvSNMPRequest2Edits*> writes);
    bool MultiSsidStep(int a);
    // Before the form changes anything: when some of the writes were not
    // read, asks whether to apply the rest (the sequence's own question) and
    // takes the unread ones out. False when the user said No.
    bool AskLeavingOutUnread(std::vector<QvSNMPRequest2Edits*>& writes);
    void ApplyDone(bool ok, bool wdsMode);
    // After an Apply that succeeded: true (and says so) when it left unread
    // groups out and sent no value the device did not hold.
    bool NothingChanged();
    // Whether an Apply has any group left to write once the unread ones
    // are left out.
    bool AnythingToWrite(const std::vector<QvSNMPRequest2Edits*>& writes) const;

    // --- what the Apply takes from the form ---
    TFM_Wirless& form_;
    using enum TFM_Wirless::ShownModes;
    static bool IsPlainAscii(const std::string& t) { return TFM_Wirless::IsPlainAscii(t); }
    static bool KeyChanged(const std::string& t) { return TFM_Wirless::KeyChanged(t); }
    static std::string AsciiToHex(const std::string& t) { return TFM_Wirless::AsciiToHex(t); }
    static bool Unread(const std::unique_ptr<QvSNMPRequest2Edits>& g) {
        return TFM_Wirless::Unread(g);
    }
    int ShownMode() const { return form_.ShownMode(); }
    int SelectedKey() const { return form_.SelectedKey(); }
    void MacEditRule() { form_.MacEditRule(); }
    void SetButtonsEnabled(bool on) { form_.SetButtonsEnabled(on); }
    void SetEditable(TEdit* edit, bool editable) { form_.SetEditable(edit, editable); }
    void FocusControl(TWinControl* control) { form_.FocusControl(control); }
    void NoteDeviceValues() { form_.NoteDeviceValues(); }
    bool WritesChangeSomething(const std::vector<QvSNMPRequest2Edits*>& writes) const {
        return form_.WritesChangeSomething(writes);
    }
    void Bt_RefreshClick(TObject* sender) { form_.Bt_RefreshClick(sender); }

    TComboBox*& AD_SuperMode;
    TComboBox*& CB_AcntEnable;
    TComboBox*& CB_Chana;
    TComboBox*& CB_Chang;
    TComboBox*& CB_MultEnable;
    TComboBox* (&CB_MultEncyt)[7];
    TComboBox* (&CB_MultiAuth)[7];
    TComboBox*& CB_SecAccountMode;
    TComboBox*& ED_APModeComboBox;
    TComboBox*& ED_APModeTempComboBox;
    TEdit*& Ed_AccountSupport;
    TEdit*& Ed_AcntPort;
    TEdit*& Ed_AcntServer;
    TEdit*& Ed_CRoMAddra0;
    TEdit*& Ed_Chana;
    TEdit*& Ed_Chang;
    TComboBox*& Ed_KeySize;
    TComboBox*& Ed_KeyType;
    TEdit* (&Ed_Keya)[4];
    TEdit* (&Ed_ReMAddra)[8];
    TEdit*& Ed_RoMAddra0;
    TEdit*& Ed_SSID;
    TEdit*& Ed_SSIDa;
    TEdit*& Ed_SSIDg;
    TEdit*& Ed_SecAccountPort;
    TEdit*& Ed_SecAccountServer;
    TComboBox*& Ed_SecAutha;
    TComboBox*& Ed_SecAuthaTemp;
    TComboBox*& Ed_SecEncypa;
    TComboBox*& Ed_SecValKeya;
    TEdit*& GroupKeyEdit;
    TEdit*& GroupKeyPSKEdit;
    TComboBox* (&GuestEncry_ComboBox)[3];
    TComboBox* (&GuestKeyIndex_ComboBox)[3];
    TComboBox* (&Guest_ComboBox)[3];
    TListView*& LV_Multi2;
    TComboBox*& Master_ComboBox;
    TEdit*& PassPhrasePSKEdit;
    TEdit*& RadiusServerEdit;
    TEdit*& RadiusportEdit;
    TStatusBar*& StatusBar;
    TTabSheet*& TS_11a;
    TTabSheet*& TS_11g;

    std::unique_ptr<QvSNMPRequest2Edits>& req2Accounting;
    std::unique_ptr<QvSNMPRequest2Edits>& req2ApMode;
    std::unique_ptr<QvSNMPRequest2Edits>& req2AutoScan;
    std::unique_ptr<QvSNMPRequest2Edits>& req2BkAccount;
    std::unique_ptr<QvSNMPRequest2Edits>& req2BkRadius;
    std::unique_ptr<QvSNMPRequest2Edits>& req2KeyType;
    std::unique_ptr<QvSNMPRequest2Edits>& req2MssidAuth;
    std::unique_ptr<QvSNMPRequest2Edits>& req2MssidEnc;
    std::unique_ptr<QvSNMPRequest2Edits>& req2MssidState;
    std::unique_ptr<QvSNMPRequest2Edits>& req2MssidTable;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Passphrase;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Radio;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Radius;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Repeater;
    std::unique_ptr<QvSNMPRequest2Edits>& req2SSID;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Security;
    std::unique_ptr<QvSNMPRequest2Edits>& req2SuperG;
    std::unique_ptr<QvSNMPRequest2Edits>& req2Vlan;
    std::unique_ptr<QvSNMPRequest2Edits>& req2WdsCons;

    bool& accountingPresent;
    bool& autoScanPresent;
    bool& fullLayout;
    bool& multiSsidOn;
    bool& surveyAllowed;
    bool& surveyIdle;
    std::string& savedGroupKey;

    // --- the Apply's own ---
    QvWriteSequence sequence_;
    bool changesSomething_ = true;
    bool mssidSelectionsPending_ = false;
    int leftOut_ = 0;      // groups the last Apply left out itself
    int outgoingKey_ = -1; // the key the next security write sends, -1 none
    std::string outgoingKeyText_;
};

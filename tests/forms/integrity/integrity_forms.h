// The cross-form tables' one list of forms: how each form is opened, the
// groups it reads, how its Apply is pressed, one change a user makes and the
// commands it gives; and the fixture that opens a form on the simulated device.
// A new form gets its rows in every table from one entry here.
#pragma once

#include "tests/forms/integrity/integrity_fixture.h"

#include "support/Process.h"
#include "program/Forms.h"

#include "forms/admin/TClientInformation.h"
#include "forms/admin/TFM_Admin.h"
#include "forms/admin/TFM_AdminNew.h"
#include "forms/admin/TFM_CfgFile.h"
#include "forms/admin/TFM_DHCP.h"
#include "forms/admin/TFM_DevInfo.h"
#include "forms/admin/TFM_Firmware.h"
#include "forms/admin/TFM_LanCfg.h"
#include "forms/admin/TFM_Misc.h"
#include "forms/admin/TFM_Static.h"
#include "forms/admin/TFM_StaticIP.h"
#include "forms/admin/TFM_Sytem.h"
#include "forms/admin/TLogForm.h"
#include "forms/admin/TLogSetForm.h"
#include "forms/wireless/TFM_Encrypt.h"
#include "forms/wireless/TFM_Filter.h"
#include "forms/wireless/TFM_FilterMAC.h"
#include "forms/wireless/TFM_Group.h"
#include "forms/wireless/TFM_MACAddr.h"
#include "forms/wireless/TFM_ModeCFG.h"
#include "forms/wireless/TFM_MultiSSIDForm.h"
#include "forms/wireless/TFM_MultiSSIDNewForm.h"
#include "forms/wireless/TFM_Performace.h"
#include "forms/wireless/TFM_RogueForm.h"
#include "forms/wireless/TFM_Wirless.h"
#include "mib/AdminNewVars.h"
#include "mib/AdminVars.h"
#include "mib/ClientInfoVars.h"
#include "mib/DHCPVars.h"
#include "mib/DevInfoVars.h"
#include "mib/EncryptVars.h"
#include "mib/FilterVars.h"
#include "mib/FirmwareVars.h"
#include "mib/GroupVars.h"
#include "mib/LanCfgVars.h"
#include "mib/LogVars.h"
#include "mib/MiscVars.h"
#include "mib/ModeCFGVars.h"
#include "mib/MultiSSIDNewVars.h"
#include "mib/MultiSSIDVars.h"
#include "mib/PerformaceVars.h"
#include "mib/RogueVars.h"
#include "mib/StaticVars.h"
#include "mib/SystemVars.h"
#include "mib/WirelessVars.h"
#include "ui/ListView.h"
#include "ui/Widgets.h"

#include <memory>
#include <regex>
#include <ostream>


namespace integritytest {


struct Group {
    const char* name;
    const QvSNMPVar* table;
    // Apply on the simulated device's settings writes it (the second table
    // refuses it). Groups written only in other modes (an EAP
    // server, a WPA passphrase, a channel the radio does not use) are not.
    bool written = false;
    // The form ignores the result of its write: a refusal ends nothing and
    // the Apply may still succeed.
    bool resultIgnored = false;
};

// A command the user gives on a form (get the log, restart, detect, ...): it
// goes out whether or not its object could be read.
struct Command {
    const char* name;
    const QvSNMPVar* table; // the command's variable table
    int variable;           // the variable that must be set
    std::function<void(TForm*, UiTestSession&)> give;
    // The command's group is failed by a silent device rather than by an
    // error answer.
    bool silent = false;
};

struct FormRow {
    const char* form; // the class, as spelled in the code
    // Fields of the main window the form reads, set before it opens.
    std::function<void(TMainForm*)> prepare;
    std::function<TForm*()> open;
    std::vector<Group> groups;
    // Presses Apply (or OK, Save); null for a form that writes nothing.
    std::function<void(TForm*, UiTestSession&)> apply;
    // One change a user makes before Apply; null: no refused-write rows.
    std::function<void(TForm*)> change;
    // A dialog reached through the form that opens it: its groups are a
    // part of that form's.
    bool dialog = false;
    // Objects the form sets itself on every open or Apply (commands), so
    // their change tells nothing of what was read.
    std::vector<const QvSNMPVar*> commands = {};
    // The commands the user gives on the form.
    std::vector<Command> orders = {};
    // An order of the form still waits for the device beyond its groups'
    // requests (an upload); null: none does.
    std::function<bool(TForm*)> atWork = nullptr;
};

template <class F> std::function<TForm*()> Opener() {
    return [] { return static_cast<TForm*>(NewForm<F>(Application)); };
}
template <class F> std::function<void(TForm*, UiTestSession&)> Press(TButton* F::*button) {
    return [button](TForm* f, UiTestSession&) { (static_cast<F*>(f)->*button)->Click(); };
}
template <class F> F* As(TForm* f) {
    return static_cast<F*>(f);
}
// A command given by one button.
template <class F>
Command Order(const char* name, const QvSNMPVar* table, int variable, TButton* F::*button,
              bool silent = false) {
    return {name, table, variable, Press<F>(button), silent};
}

inline void NoFields(TMainForm*) {}

// The log the form ordered has not come yet.
inline bool LogAwaited(TForm* f) {
    auto* log = dynamic_cast<TLogForm*>(f);
    return log && log->Awaiting();
}

// What the wireless forms' own tests give the main window: a current
// firmware with every capability.
inline void WirelessFields(TMainForm* m) {
    m->Ed_FwVer->SetText("v2.31");
    m->ifMultiSSID_Edit->SetText("0");
    m->ED_Turbomode->SetText("2");
    m->APModeSupport->SetText("127");
    m->NewMultiSupport->SetText("1");
    m->Ed_KeyTypeSup->SetText("1");
    m->ApmodeStringChangeSupport->SetText("1");
    m->Ed_DelFunction->SetText("0");
    m->Ed_SSIDBroadDisable->SetText("0");
    m->Ed_RptModeToSuper->SetText("1");
    m->repeaterWpasupport->SetText("1");
    m->mssidAndWdssupport->SetText("1");
}

inline void AdminFields(TMainForm* m) {
    m->Ed_ipRangeSupported->SetText("1");
    m->Ed_DelFunction->SetText("0");
}

// Picks the next entry of a combo box (wrapping), as a user would.
inline void NextItem(TComboBox* c) {
    if (c->Items().Count() > 1) c->ChooseItem((c->ItemIndex() + 1) % c->Items().Count());
}

// The entry dialogs opened next (the DHCP static pool's, the MAC
// address's) are answered with their Apply, unchanged.
inline void StaticIPApply(UiTestSession& ui) {
    ui.NextModal([](TForm* dialog) {
        if (FM_StaticIP) FM_StaticIP->Apply->Click();
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
}
inline void MacApply(UiTestSession& ui) {
    ui.NextModal([](TForm* dialog) {
        if (FM_MACAddr) FM_MACAddr->Bt_Apply->Click();
        if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
}

inline const std::vector<FormRow>& Forms() {
    static const std::vector<FormRow> forms = {
        {"TFM_Admin",
         NoFields,
         Opener<TFM_Admin>(),
         {{"Login", mib::adminLoginTable, true}},
         Press<TFM_Admin>(&TFM_Admin::OK),
         nullptr},
        {"TFM_AdminNew",
         AdminFields,
         Opener<TFM_AdminNew>(),
         {{"MssidState", mib::adminMssidStateTable},
          {"VlanState", mib::adminVlanStateTable},
          {"DeviceInfo", mib::adminDeviceInfoTable},
          {"Wlan", mib::adminWlanTable, true},
          {"ManagerVlan", mib::adminManagerVlanTable, true},
          {"IpRange", mib::adminIpRangeTable},
          {"Telnet", mib::adminTelnetTable, true},
          {"Ssh", mib::adminSshTable, true},
          {"LimitState", mib::adminLimitRangeTable, true},
          {"Login", mib::adminNewLoginTable, true},
          {"TrapSupport", mib::adminTrapSupportTable},
          {"TrapServer", mib::adminTrapServerTable, true},
          {"PingSupport", mib::adminPingSupportTable},
          {"PingControl", mib::adminPingControlTable, true}},
         Press<TFM_AdminNew>(&TFM_AdminNew::OK),
         [](TForm* f) { NextItem(As<TFM_AdminNew>(f)->CB_Timeout); }},
        {"TFM_Misc",
         NoFields,
         Opener<TFM_Misc>(),
         {{"Console", mib::miscConsoleTable, true}},
         Press<TFM_Misc>(&TFM_Misc::Bt_Apply),
         nullptr},
        // Its buttons are commands (restart, factory settings): nothing it
        // read is written back, so its row only opens and closes it.
        {"TFM_Sytem",
         NoFields,
         Opener<TFM_Sytem>(),
         {{"Restart", mib::systemRestartTable}},
         nullptr,
         nullptr,
         false,
         {},
         {Order<TFM_Sytem>("Restart", mib::systemRestartTable, mib::systemRestartVar,
                           &TFM_Sytem::Button1),
          Order<TFM_Sytem>("Restore", mib::systemRestartTable, mib::systemFactoryDefaultVar,
                           &TFM_Sytem::Button2)}},
        {"TFM_LanCfg",
         NoFields,
         Opener<TFM_LanCfg>(),
         // The static pool is not read by an Apply that leaves the address.
         {{"Lan", mib::lanCfgTable, true}, {"Pool", mib::dhcpPoolTable}},
         Press<TFM_LanCfg>(&TFM_LanCfg::BT_LanCfgOk),
         nullptr},
        {"TFM_DHCP",
         NoFields,
         Opener<TFM_DHCP>(),
         {{"Pool", mib::dhcpPoolTable, true},
          {"Function", mib::dhcpFunctionTable, true},
          {"StaticPool", mib::dhcpStaticPoolTable},
          {"CurrentDynamic", mib::dhcpCurrentDynamicTable},
          {"CurrentStatic", mib::dhcpCurrentStaticTable},
          {"SystemAddress", mib::dhcpSystemAddressTable}},
         Press<TFM_DHCP>(&TFM_DHCP::Bt_Apply),
         [](TForm* f) { As<TFM_DHCP>(f)->Ed_DomNa->SetText("lab.example"); }},
        // The static pool entry dialog of the DHCP form: its Apply through
        // "Set" on the first entry the list shows.
        {"TFM_StaticIP",
         NoFields,
         Opener<TFM_DHCP>(),
         {{"StaticPool", mib::dhcpStaticPoolTable, true}},
         [](TForm* f, UiTestSession& ui) {
             auto* d = As<TFM_DHCP>(f);
             if (d->User_ListView->Items().Count() == 0 || !d->Bt_Set->Enabled()) return;
             d->User_ListView->SetSelected(d->User_ListView->Items()[0]);
             StaticIPApply(ui);
             d->Bt_Set->Click();
         },
         nullptr,
         true},
        // Transfer forms: they read nothing when they open, and all they
        // write (this computer's address, the file name, the command) they
        // set themselves before a TFTP transfer; so their row only checks
        // that they open reading nothing unlisted.
        {"TFM_CfgFile", NoFields, Opener<TFM_CfgFile>(), {}, nullptr, nullptr},
        {"TFM_Firmware", NoFields, Opener<TFM_Firmware>(), {}, nullptr, nullptr},
        // Its buttons get and clear the log (commands and a transfer); the
        // settings are written by the log setting form's row.
        {"TLogForm",
         // The log comes by TFTP to this computer's address in the device's
         // network: the loopback one.
         [](TMainForm* m) {
             m->IPAddressEdit->SetText("127.0.0.1");
             m->SubMaskEdit->SetText("255.0.0.0");
         },
         Opener<TLogForm>(),
         {{"Get", mib::logGetTable},
          {"Settings", mib::logSettingsTable},
          {"Clear", mib::logClearTable}},
         nullptr,
         nullptr,
         false,
         // It gets the log when it opens.
         {mib::logGetTable},
         {Order<TLogForm>("GetLog", mib::logGetTable, 2, &TLogForm::GetBtn, true),
          Order<TLogForm>("Clear", mib::logClearTable, 0, &TLogForm::Clear_Btn)},
         LogAwaited},
        {"TLogSetForm",
         [](TMainForm* m) {
             m->IPAddressEdit->SetText("127.0.0.1");
             m->SubMaskEdit->SetText("255.0.0.0");
         },
         Opener<TLogForm>(),
         {{"Settings", mib::logSettingsTable, true}},
         [](TForm* f, UiTestSession&) {
             if (auto* s = As<TLogForm>(f)->LogSetForm.get()) s->Button2->Click();
         },
         nullptr,
         true,
         {mib::logGetTable},
         {},
         LogAwaited},
        // Status forms: they write nothing, so their rows check just that.
        {"TClientInformation",
         NoFields,
         Opener<TClientInformation>(),
         {{"Table", mib::clientTableVars}},
         nullptr,
         nullptr,
         false,
         {mib::clientGetVars},
         {Order<TClientInformation>("Refresh", mib::clientGetVars, 0,
                                    &TClientInformation::Bt_Rfrsh)}},
        {"TFM_DevInfo",
         [](TMainForm* m) {
             WirelessFields(m);
             // The Super G and AP mode groups exist only on such a device.
             m->ED_Turbomode->SetText("0");
             m->Ed_RptModeToSuper->SetText("0");
         },
         Opener<TFM_DevInfo>(),
         // The second band's groups exist only on a two-band device.
         {{"SuperG", mib::devSuperGVars},
          {"ApMode", mib::devApModeVars},
          {"Band1", mib::devBand1StatusVars},
          {"Device", mib::devDeviceVars},
          {"ApStatus", mib::devApStatusVars}},
         nullptr,
         nullptr},
        {"TFM_Static",
         WirelessFields,
         Opener<TFM_Static>(),
         {{"Band1", mib::staticBand1Vars}, {"Bytes", mib::staticByteVars}},
         nullptr,
         nullptr},
        {"TFM_Encrypt",
         WirelessFields,
         Opener<TFM_Encrypt>(),
         {{"Auth", mib::encryptAuthTable, true},
          {"ApMode", mib::encryptApModeTable},
          {"Codebase", mib::encryptCodebaseTable},
          {"Server", mib::encryptServerTable},
          {"PassPhraseA", mib::encryptPassPhraseTableA}},
         Press<TFM_Encrypt>(&TFM_Encrypt::Bt_Apply),
         [](TForm* f) { As<TFM_Encrypt>(f)->Ed_PassPha->SetText("another passphrase"); }},
        {"TFM_Filter",
         WirelessFields,
         Opener<TFM_Filter>(),
         {{"Filter", mib::filterTable, true}},
         Press<TFM_Filter>(&TFM_Filter::Bt_Apply),
         nullptr},
        // Its entries are written from the entry dialog's row.
        {"TFM_FilterMAC",
         NoFields,
         Opener<TFM_FilterMAC>(),
         {{"Table", mib::filterMacTableA}},
         nullptr,
         nullptr},
        // The MAC entry dialog of the MAC table form: its Apply through "Set"
        // on the first entry in use.
        {"TFM_MACAddr",
         NoFields,
         Opener<TFM_FilterMAC>(),
         {{"Table", mib::filterMacTableA, true}},
         [](TForm* f, UiTestSession& ui) {
             auto* t = As<TFM_FilterMAC>(f);
             if (t->User_ListView->Items().Count() == 0) return;
             t->User_ListView->SetSelected(t->User_ListView->Items()[0]);
             if (!t->Bt_Set->Enabled()) return;
             MacApply(ui);
             t->Bt_Set->Click();
         },
         nullptr,
         true},
        {"TFM_Group",
         WirelessFields,
         Opener<TFM_Group>(),
         {{"Settings", mib::groupSettingsTable, true}, {"ApMode", mib::groupApModeTable}},
         Press<TFM_Group>(&TFM_Group::Bt_Apply),
         nullptr},
        {"TFM_ModeCFG",
         WirelessFields,
         Opener<TFM_ModeCFG>(),
         {{"ModeA", mib::modeCfgTableA, true}, {"Auth", mib::modeCfgAuthTable}},
         Press<TFM_ModeCFG>(&TFM_ModeCFG::Bt_Apply),
         [](TForm* f) { As<TFM_ModeCFG>(f)->Ed_RoMAddra0->SetText("0050C2F10009"); }},
        {"TFM_MultiSSIDForm",
         [](TMainForm* m) {
             WirelessFields(m);
             m->NewMultiSupport->SetText("0");
         },
         Opener<TFM_MultiSSIDForm>(),
         {{"Vlan", mib::mssidVlanStateTable, true},
          {"Master", mib::mssidMasterTable, true},
          {"Guest1", mib::mssidGuestTables[0], true},
          {"Guest2", mib::mssidGuestTables[1], true},
          {"Guest3", mib::mssidGuestTables[2], true},
          {"ApSuperG", mib::mssidApSuperGTable}},
         Press<TFM_MultiSSIDForm>(&TFM_MultiSSIDForm::Bt_Apply),
         [](TForm* f) { As<TFM_MultiSSIDForm>(f)->MasterSSIDEdit->SetText("lab2"); },
         false,
         {},
         // Apply with the VLAN on sets the AP and Super G modes itself (an
         // optional group: a device lacking it is not told).
         {{"ApSuperG", mib::mssidApSuperGTable, 0,
           [](TForm* f, UiTestSession&) {
               auto* m = As<TFM_MultiSSIDForm>(f);
               m->VLan_State->ChooseItem(1);
               m->Bt_Apply->Click();
           },
           true}}},
        {"TFM_MultiSSIDNewForm",
         WirelessFields,
         Opener<TFM_MultiSSIDNewForm>(),
         {{"RadiusSupport", mib::mssidBackupRadiusTable},
          {"ApMode", mib::mssidApModeTables[1][1]},
          {"MssidState", mib::mssidStateTable, true},
          {"VlanState", mib::mssidNewVlanStateTable, true},
          {"Priority", mib::mssidPriorityTable},
          {"GroupKey", mib::mssidGroupKeyTable},
          {"Radius", mib::mssidRadiusTable},
          {"SsidTable", mib::mssidWideTable},
          {"Account", mib::mssidAccountTable}},
         Press<TFM_MultiSSIDNewForm>(&TFM_MultiSSIDNewForm::ApplyBtn),
         [](TForm* f) { NextItem(As<TFM_MultiSSIDNewForm>(f)->CB_SuperMode); }},
        {"TFM_Performace",
         WirelessFields,
         Opener<TFM_Performace>(),
         {{"ApMode", mib::perfApModeTable},
          {"WifiMode", mib::perfWifiModeTable},
          {"XR", mib::perfXRTable, true},
          {"WMM", mib::perfWMMTable, true},
          {"Preamble", mib::perfPreambleTable, true},
          {"Radio", mib::perfRadioTable, true},
          {"SuperG", mib::perfSuperGTable, true, true},
          {"Main", mib::perfMainTable, true},
          {"RateSupport", mib::perfRateSupportTable},
          {"RateStatus", mib::perfRateStatusTable, true, true},
          {"RateTable", mib::perfRateTable},
          {"Igmp", mib::perfIgmpTable, true}},
         Press<TFM_Performace>(&TFM_Performace::Bt_Apply_a),
         [](TForm* f) { As<TFM_Performace>(f)->Ed_BeInta->SetText("150"); }},
        {"TFM_RogueForm",
         WirelessFields,
         Opener<TFM_RogueForm>(),
         {{"Radio", mib::rogueRadioTable},
          {"Mask", mib::rogueMaskTable, true},
          {"Result", mib::rogueResultTable},
          {"List", mib::rogueApListTable},
          {"Detect", mib::rogueDetectTable},
          {"Add", mib::rogueAddTable},
          {"DeleteResult", mib::rogueDeleteResultTable},
          {"DeleteListed", mib::rogueDeleteListedTable},
          {"Support", mib::rogueSupportTable},
          {"Protection", mib::rogueProtectionTable, true}},
         Press<TFM_RogueForm>(&TFM_RogueForm::Apply_Btn),
         [](TForm* f) { NextItem(As<TFM_RogueForm>(f)->CB_Radio); },
         false,
         {},
         {Order<TFM_RogueForm>("Detect", mib::rogueDetectTable, 0, &TFM_RogueForm::DetectBtn,
                               true)}},
        {"TFM_Wirless",
         WirelessFields,
         [] {
             auto* f = new TFM_Wirless(Application);
             f->DoCreate();
             return static_cast<TForm*>(f);
         },
         {{"Ssid", mib::wlSsidTable, true},
          {"SuperG", mib::wlSuperGTable, true},
          {"DynamicChannel", mib::wlDynamicChannelTable},
          {"StaticChannel", mib::wlStaticChannelTable},
          {"WdsConsistency", mib::wlWdsConsistencyTable},
          {"Radio", mib::wlRadioTable},
          {"Firmware", mib::wlFirmwareTable},
          {"AutoScan", mib::wlAutoScanTable},
          {"ApMode", mib::wlApModeTable, true},
          {"WifiMode", mib::wlWifiModeTable},
          {"Repeater", mib::wlRepeaterTable, true},
          {"Security", mib::wlSecurityTable, true},
          {"KeyType", mib::wlKeyTypeTable, true},
          {"MssidState", mib::wlMssidStateTable},
          {"MssidTable", mib::wlMssidTable},
          {"Radius", mib::wlRadiusTable},
          {"Accounting", mib::wlAccountingTable, true},
          {"BackupRadiusSupport", mib::wlBackupRadiusSupportTable},
          {"BackupAccountSupport", mib::wlBackupAccountSupportTable},
          {"BackupRadius", mib::wlBackupRadiusTable},
          {"BackupAccount", mib::wlBackupAccountTable},
          {"Passphrase", mib::wlPassphraseTable},
          {"MssidSecurity", mib::wlMssidSecurityTable}},
         Press<TFM_Wirless>(&TFM_Wirless::Bt_Apply),
         [](TForm* f) { As<TFM_Wirless>(f)->Ed_SSIDa->SetText("lab2"); },
         false,
         // Apply always marks the WDS settings consistent.
         {mib::wlWdsConsistencyTable},
         {Order<TFM_Wirless>("SiteScan", mib::wlRefreshTable, 0, &TFM_Wirless::SiteScan),
          Order<TFM_Wirless>("WdsConsistency", mib::wlWdsConsistencyTable, 0,
                             &TFM_Wirless::Bt_Apply, true)}},
    };
    return forms;
}

// The entry of a form, by its class name; null when it has none.
// The entry of a table kept by form (each entry names its form in `form`).
template <class Entry>
const Entry* EntryOfForm(const std::vector<Entry>& table, const std::string& name) {
    for (const Entry& e : table)
        if (name == e.form) return &e;
    return nullptr;
}

inline const FormRow* FormEntry(const std::string& name) { return EntryOfForm(Forms(), name); }

// The forms the program opens, by class name: the program's own list, so
// that a form added there cannot be left out here.
inline std::vector<std::string> ProgramFormNames() {
    std::vector<std::string> out;
    for (const program::FormEntry& f : program::Forms())
        out.push_back(f.name);
    return out;
}

// One case of a table: a form and one of its groups.
struct Case {
    const FormRow* row;
    const Group* group;
    std::string name;
};
inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<Case> ReadCases() {
    std::vector<Case> out;
    for (const FormRow& r : Forms())
        for (const Group& g : r.groups)
            out.push_back({&r, &g, std::string(r.form) + "_" + g.name});
    return out;
}

inline std::vector<Case> WriteCases() {
    std::vector<Case> out;
    for (const FormRow& r : Forms()) {
        if (!r.change || !r.apply) continue;
        int written = 0;
        for (const Group& g : r.groups)
            written += g.written ? 1 : 0;
        if (written < 2) continue;
        for (const Group& g : r.groups)
            if (g.written) out.push_back({&r, &g, std::string(r.form) + "_" + g.name});
    }
    return out;
}

struct FormCase {
    const FormRow* row;
};
inline void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.row->form;
}

// Every entry of Forms(), dialogs included.
inline std::vector<FormCase> AllFormCases() {
    std::vector<FormCase> out;
    for (const FormRow& r : Forms())
        out.push_back({&r});
    return out;
}

// A text that reports a failure, in the layer's words or a form's.
inline const std::regex& FailureText() {
    static const std::regex failure(
        "fail|Fail|FAIL|error|Error|could not|timed out|[Nn]o [Ss]uch|not read|not exist");
    return failure;
}

inline std::vector<FormCase> FormCases() {
    std::vector<FormCase> out;
    for (const FormRow& r : Forms())
        if (!r.dialog) out.push_back({&r});
    return out;
}

// How a form asks the device again for what it could not read.
struct Recovery {
    const char* form;
    // Presses the form's Refresh; null: it has none, and its Apply reads
    // again what failed before it writes (a first Apply, then the one
    // compared).
    std::function<void(TForm*, UiTestSession&)> refresh;
    // Neither a Refresh nor an Apply: the user opens the form again.
    bool reopen = false;
};

inline const std::vector<Recovery>& Recoveries() {
    static const std::vector<Recovery> table = {
        {"TFM_Admin", nullptr},
        {"TFM_AdminNew", nullptr},
        {"TFM_Misc", Press<TFM_Misc>(&TFM_Misc::Bt_Rfresh)},
        // Its read only fills hidden choices that its commands set
        // themselves; nothing on it reads again.
        {"TFM_Sytem", nullptr, true},
        {"TFM_LanCfg", nullptr},
        // The first page, where Apply is, has no Refresh.
        {"TFM_DHCP", nullptr},
        // The static pool page's Refresh, before its entry dialog opens.
        {"TFM_StaticIP", Press<TFM_DHCP>(&TFM_DHCP::Bt_Rfrsh)},
        // They read nothing when they open.
        {"TFM_CfgFile", nullptr},
        {"TFM_Firmware", nullptr},
        // "Get Log" reads again what failed, the settings dialog's included.
        {"TLogForm", Press<TLogForm>(&TLogForm::GetBtn)},
        {"TLogSetForm", Press<TLogForm>(&TLogForm::GetBtn)},
        {"TClientInformation", Press<TClientInformation>(&TClientInformation::Bt_Rfrsh)},
        {"TFM_DevInfo", Press<TFM_DevInfo>(&TFM_DevInfo::Bt_Refa)},
        {"TFM_Static", Press<TFM_Static>(&TFM_Static::Bt_RfrshA)},
        {"TFM_Encrypt", Press<TFM_Encrypt>(&TFM_Encrypt::Bt_Ref)},
        {"TFM_Filter", Press<TFM_Filter>(&TFM_Filter::Bt_Refresh)},
        {"TFM_FilterMAC", Press<TFM_FilterMAC>(&TFM_FilterMAC::Bt_Rfrsh)},
        // The list's Refresh, before the entry dialog opens.
        {"TFM_MACAddr", Press<TFM_FilterMAC>(&TFM_FilterMAC::Bt_Rfrsh)},
        {"TFM_Group", Press<TFM_Group>(&TFM_Group::Bt_Refresh)},
        {"TFM_ModeCFG", Press<TFM_ModeCFG>(&TFM_ModeCFG::Bt_Refresh)},
        {"TFM_MultiSSIDForm", Press<TFM_MultiSSIDForm>(&TFM_MultiSSIDForm::Bt_Refresh)},
        {"TFM_MultiSSIDNewForm", nullptr},
        {"TFM_Performace", Press<TFM_Performace>(&TFM_Performace::Bt_Refresh_a)},
        {"TFM_RogueForm", nullptr},
        {"TFM_Wirless", Press<TFM_Wirless>(&TFM_Wirless::Bt_Refresh)},
    };
    return table;
}

inline const Recovery* RecoveryOf(const std::string& form) { return EntryOfForm(Recoveries(), form); }

// How much longer than a reply may take a silent device holds it back; a
// group that waits longer than kHoldCapMs for a reply is still reading
// when Apply is pressed (its walk is held back until the end of the case).
constexpr std::uint32_t kHoldMarginMs = 300;
constexpr std::uint32_t kHoldCapMs = 4000;
constexpr int kHeldForGoodMs = 60000;
// How the question of an Apply that leaves unread settings begins.
constexpr const char* kAskFirst = "These settings could not be read from the device";

class FormIntegrity : public IntegrityTest {
protected:
    void SetUp() override {
        IntegrityTest::SetUp();
        g_DefaultTimeout = 50;
        // A TFTP server of our own may listen, and the device sends to it.
        TFTPServicePort() = lmrtest::FreeUdpPort();
        ASSERT_EQ(dev->control("tftp " + std::to_string(TFTPServicePort())), "ok");
        LogFolderOverride() = files_.path() + "/";
    }

    void TearDown() override {
        form.reset();
        LogFolderOverride().clear();
        TFTPServicePort() = 69;
        IntegrityTest::TearDown();
    }

    TForm* Open(const FormRow& r, std::uint32_t settleMs = 20000, bool quietly = false) {
        r.prepare(main);
        form.reset(r.open());
        alsoAtWork = nullptr;
        if (r.atWork) alsoAtWork = [this, &r] { return form && r.atWork(form.get()); };
        Settle(settleMs, quietly);
        return form.get();
    }

    // Opens the form on a device that answers everything, notes the objects
    // of the group, and closes it again.
    GroupObjects Probe(const FormRow& r, const QvSNMPVar* table) {
        Open(r);
        GroupObjects g = integritytest::ObjectsOf(table);
        form.reset();
        Settle();
        dev->reset();
        dev->takeSetLog();
        return g;
    }

    // The objects of the row's command tables, as the device names them.
    static std::set<std::string> Commands(const FormRow& r) {
        std::set<std::string> out;
        for (const QvSNMPVar* table : r.commands)
            for (const QvSNMPVar* v = table; v->Oid; ++v)
                if (*v->Oid) {
                    out.insert("." + std::string(v->Oid));
                    out.insert("." + std::string(v->Oid) + ".0");
                }
        return out;
    }

    // The objects of the row's command tables and of its commands.
    static std::vector<std::string> CommandObjects(const FormRow& r) {
        std::vector<std::string> out;
        std::vector<const QvSNMPVar*> tables = r.commands;
        for (const Command& o : r.orders)
            tables.push_back(o.table);
        for (const QvSNMPVar* table : tables)
            for (const QvSNMPVar* v = table; v->Oid; ++v)
                if (*v->Oid) out.push_back(v->Oid);
        return out;
    }

    int Hits(const std::vector<std::string>& oids) {
        int n = 0;
        for (const auto& o : oids)
            n += std::max(0, dev->faultHits(o));
        return n;
    }

    // The form goes, its answers given up; a device a restart silenced is
    // waited for.
    void CloseForm() {
        form.reset();
        Settle();
        if (dev->control("state") != "ok running") dev->waitUntilAnswering();
    }

    void PressApply(const FormRow& r, std::uint32_t settleMs = 20000, bool quietly = false) {
        waits.clear();
        boxes.texts.clear();
        r.apply(form.get(), ui);
        Settle(settleMs, quietly);
    }

    // The waiting dialogs that followed a write (not a listing wait).
    bool WaitedAfterWrite() const {
        for (const auto& w : waits)
            if (w.label3.find("listing") == std::string::npos) return true;
        return false;
    }

    std::unique_ptr<TForm> form;

private:
    lmrtest::TempDir files_{"integrity-files"};
};

} // namespace integritytest

// Which groups each form treats as optional, written down from what each
// form must do, not from the forms' code: a group is optional when the form
// lets the device lack it without a failure:
// - a read whose failure is told nowhere (the row just goes),
// - a read whose success only sets a flag that decides whether the group
//   is shown, written or read again,
// - a capability read that picks a layout ("1": the feature is there),
// - a row that hides when its read fails,
// - a group whose write result the form ignores, where its reads tell no
//   failure either.
// A group read by such a form but not listed here is a required one: the
// device saying "no such object" is a failure, shown as one.
//
// Each group is named by its objects: a group of the form is listed when
// one of its variables is, or lies under, a listed object.
#pragma once

#include "mib/Enterprise.h"

#include <map>
#include <string>
#include <vector>

namespace integritytest {

struct OptionalObject {
    const char* name; // the object's name, as the device's MIB gives it
    const char* oid;
    const char* variant; // the simulated firmware that lacks it
};

using OptionalList = std::vector<OptionalObject>;

// Every form of Forms() has an entry; an empty list: every group required.
inline const std::map<std::string, OptionalList>& OptionalGroups() {
    static const std::map<std::string, OptionalList> lists = {
        {"TFM_Admin", {}},
        // The six feature flags (administration over the WLAN, the VLAN id,
        // SSH, the manager addresses, ping support and ping control) and the
        // trap capability, which shows the SNMP group.
        {"TFM_AdminNew",
         {{"administrateApWithWlan", QV_AP ".3.1.6.2", "no-wlan-admin"},
          {"admManagerVLANIDStatus", QV_AP ".3.1.8.1", "no-manager-vlan"},
          {"ssh", QV_AP ".3.4.3", "no-ssh"},
          {"managerIP", QV_AP ".3.1.3.2.1.1.1", "no-manager-ip"},
          {"pingControlSupported", QV_AP ".99.1.1.42", "no-ping-support"},
          {"pingcontrol", QV_AP ".3.1.6.1", "no-ping-control"},
          {"trapSupported", QV_AP ".99.1.1.44", "no-trap-support"}}},
        {"TFM_Misc", {}},
        {"TFM_Sytem", {}},
        {"TFM_LanCfg", {}},
        {"TFM_DHCP", {}},
        {"TFM_StaticIP", {}},
        {"TFM_CfgFile", {}},
        {"TFM_Firmware", {}},
        {"TLogForm", {}},
        {"TLogSetForm", {}},
        // A refused acquire is told ("Detect timed out!"), a failed walk too.
        {"TClientInformation", {}},
        // The AP status box shows only when its read succeeds.
        {"TFM_DevInfo", {{"deviceInformationCpuUtilization", QV_AP ".4.1.2.1", "no-cpu-memory"}}},
        // The byte counts' row shows only when their read succeeds.
        {"TFM_Static", {{"stTransmitedByteCount", QV_AP ".4.3.1.1.19.0", "no-byte-counts"}}},
        // Only the code base "3.3.0.156" changes the layout.
        {"TFM_Encrypt", {{"codebase", QV_AP ".99.1.1.5", "no-codebase"}}},
        {"TFM_Filter", {}},
        {"TFM_FilterMAC", {}},
        {"TFM_MACAddr", {}},
        {"TFM_Group", {}},
        {"TFM_ModeCFG", {}},
        // The AP and Super G write that a VLAN or guest turned on brings
        // has its result ignored, and its read tells nothing either.
        {"TFM_MultiSSIDForm", {{"adAPMode", QV_AP ".2.1.1.1.1", "no-apmode"}}},
        // The backup RADIUS capability picks the table's width; the priority
        // and accounting reads set their flags.
        {"TFM_MultiSSIDNewForm",
         {{"secBackupRadiusSupported", QV_AP ".99.1.1.45", "no-backup-radius"},
          {"adMSSIDPriorityState", QV_AP ".2.9.4.1.1.1", "no-priority"},
          {"adSecAccountServer", QV_AP ".2.5.1.1.9.1", "no-accounting"}}},
        // Every optional row on every firmware: both B/G mode objects, XR,
        // WMM, preamble and IGMP snooping; and the rate control's support
        // object, without which the rate settings box goes.
        {"TFM_Performace",
         {{"adWIFIMode", QV_AP ".2.3.1.24", "no-wifimode"},
          {"ad80211gonly", QV_AP ".2.3.1.13.1", "no-wifimode"},
          {"adXR", QV_AP ".2.3.1.99.1", "no-xr"},
          {"adWMM", QV_AP ".2.3.1.17", "no-wmm"},
          {"adPreamble", QV_AP ".2.3.1.19", "no-preamble"},
          {"igmpSnooping", QV_AP ".2.3.1.29.1", "no-igmp"},
          {"dataratecontrolsupport", QV_AP ".99.1.1.40", "no-rate-control"}}},
        // The protection capability picks whether protection is shown.
        {"TFM_RogueForm",
         {{"rogueApProtectionSupported", QV_AP ".99.1.1.48", "no-rogue-protection"}}},
        // The five presence flags (auto-scan, key type, accounting, WiFi
        // mode, WDS consistency), the channel lists ("6" when unread), the
        // two backup capabilities, and the groups whose writes are ignored
        // (backup RADIUS and accounting, the old VLAN group).
        {"TFM_Wirless",
         {{"adAutoChannelScan", QV_AP ".2.3.1.14.1", "no-auto-scan"},
          {"adSecKeyType", QV_AP ".2.5.1.1.7", "no-key-type"},
          {"adSecAccountMode", QV_AP ".2.5.1.1.8.1", "no-accounting"},
          {"adWIFIMode", QV_AP ".2.3.1.24", "no-wifimode"},
          {"multioverwdsconsistent", QV_AP ".2.3.1.26.1", "no-wds-consistency"},
          {"adDynamicChannelList", QV_AP ".2.3.1.15", "no-channel-lists"},
          {"adStaticChannelList", QV_AP ".2.3.1.16", "no-channel-lists"},
          {"secBackupRadiusSupported", QV_AP ".99.1.1.45", "no-backup-radius"},
          {"secBackupAccountSupported", QV_AP ".99.1.1.46", "no-backup-account"},
          {"adSecbackupRADIUSServer", QV_AP ".2.5.2.6", "no-backup-servers"},
          {"adSecBackupAccountMode", QV_AP ".2.5.1.1.11.1", "no-backup-servers"},
          {"adVlanState", QV_AP ".2.9.1.1.1.1", "no-vlan"}}},
    };
    return lists;
}

// Firmware that lacks optional objects (the simulated device's variants):
// every form opens on each variant that lacks one of its listed objects
// without a word, hides what it must, and an unchanged Apply writes what it
// writes on the full firmware minus what the variant lacks.
struct FirmwareVariant {
    const char* form;
    const char* profile;
    // The objects the variant lacks (at and below each).
    std::vector<std::string> lacks;
    // Controls that must not show.
    std::vector<const char*> hidden = {};
    // Objects an Apply leaves out as well on this firmware, and objects it
    // writes only here.
    std::vector<std::string> alsoUnwritten = {};
    std::vector<std::string> onlyWritten = {};
    // A text the form must show (empty: none).
    std::string told = {};
};

inline const std::vector<FirmwareVariant>& FirmwareVariants() {
    static const std::vector<FirmwareVariant> variants = {
        {"TFM_AdminNew", "no-wlan-admin", {QV_AP ".3.1.6.2"}, {"Cb_WLAN"}},
        {"TFM_AdminNew",
         "no-manager-vlan",
         {QV_AP ".3.1.8.1", QV_AP ".3.1.8.2"},
         {"CheckBox_VID", "Ed_VID"}},
        {"TFM_AdminNew", "no-ssh", {QV_AP ".3.4.3"}, {"RB_SHH"}},
        {"TFM_AdminNew", "no-manager-ip", {QV_AP ".3.1.3.2.1.1"}},
        {"TFM_AdminNew", "no-ping-support", {QV_AP ".99.1.1.42"}, {"GB_Ping"}, {QV_AP ".3.1.6.1"}},
        {"TFM_AdminNew", "no-ping-control", {QV_AP ".3.1.6.1"}},
        {"TFM_AdminNew", "no-trap-support", {QV_AP ".99.1.1.44"}, {"Grp_Snmp"}, {QV_AP ".3.1.4"}},
        // Without a client list the walk shows no station, and says it went.
        {"TClientInformation", "no-client-info", {QV_AP ".4.5.2.1"}, {}, {}, {}, "(QvSNMP++) Ok!"},
        {"TFM_DevInfo", "no-cpu-memory", {QV_AP ".4.1.2.1", QV_AP ".4.1.2.2"}, {"GB_APStatus"}},
        {"TFM_Static",
         "no-byte-counts",
         {QV_AP ".4.3.1.1.19", QV_AP ".4.3.1.1.20"},
         {"stTransmitedByteCount", "stReceivedByteCount"}},
        {"TFM_Encrypt", "no-codebase", {QV_AP ".99.1.1.5"}},
        {"TFM_MultiSSIDForm", "no-apmode", {QV_AP ".2.1.1.1.1"}, {}, {QV_AP ".2.3.1.11.1"}},
        {"TFM_MultiSSIDNewForm",
         "no-backup-radius",
         {QV_AP ".99.1.1.45", QV_AP ".99.1.1.46"},
         {"CB_Broadcast", "CB_WMM"}},
        {"TFM_MultiSSIDNewForm", "no-priority", {QV_AP ".2.9.4.1.1.1"}, {"CheckBox_Priority"}},
        {"TFM_MultiSSIDNewForm",
         "no-accounting",
         {QV_AP ".2.5.1.1.8.1", QV_AP ".2.5.1.1.9.1", QV_AP ".2.5.1.1.10.1"}},
        // Neither B/G object (the new firmware never had the old one); Super
        // G is then not written either.
        {"TFM_Performace",
         "no-wifimode",
         {QV_AP ".2.3.1.24", QV_AP ".2.3.1.13.1"},
         {"CB_Gonly"},
         {QV_AP ".2.3.1.11"}},
        {"TFM_Performace",
         "old-bg",
         {QV_AP ".2.3.1.24"},
         {},
         {QV_AP ".2.3.1.11"},
         {QV_AP ".2.3.1.13.1"}},
        {"TFM_Performace", "no-xr", {QV_AP ".2.3.1.99"}, {"CB_XRa"}},
        {"TFM_Performace", "no-wmm", {QV_AP ".2.3.1.17"}, {"CB_WMM"}},
        {"TFM_Performace", "no-preamble", {QV_AP ".2.3.1.19"}, {"CB_Preamble"}},
        {"TFM_Performace", "no-igmp", {QV_AP ".2.3.1.29"}, {"CB_Snooping"}},
        // No rate control: its box goes, and no rate is written.
        {"TFM_Performace",
         "no-rate-control",
         {QV_AP ".99.1.1.40"},
         {"GB_DataRate"},
         {QV_AP ".2.14", QV_AP ".2.13"}},
        {"TFM_RogueForm",
         "no-rogue-protection",
         {QV_AP ".99.1.1.48"},
         {"CB_RogueAP", "Lab_RogueAP"},
         {QV_AP ".2.10.5"}},
        {"TFM_Wirless", "no-auto-scan", {QV_AP ".2.3.1.14"}, {"CB_AuSc"}},
        {"TFM_Wirless", "no-key-type", {QV_AP ".2.5.1.1.7"}},
        {"TFM_Wirless",
         "no-accounting",
         {QV_AP ".2.5.1.1.8.1", QV_AP ".2.5.1.1.9.1", QV_AP ".2.5.1.1.10.1"},
         {"Ed_AcntServer", "Ed_AcntPort", "CB_AcntEnable"}},
        {"TFM_Wirless", "no-wifimode", {QV_AP ".2.3.1.24"}},
        {"TFM_Wirless", "old-bg", {QV_AP ".2.3.1.24"}},
        {"TFM_Wirless", "no-wds-consistency", {QV_AP ".2.3.1.26"}},
        {"TFM_Wirless", "no-channel-lists", {QV_AP ".2.3.1.15", QV_AP ".2.3.1.16"}},
        {"TFM_Wirless",
         "no-backup-radius",
         {QV_AP ".99.1.1.45", QV_AP ".99.1.1.46"},
         {},
         {QV_AP ".2.5.2.6", QV_AP ".2.5.2.7", QV_AP ".2.5.2.9", QV_AP ".2.5.2.10",
          QV_AP ".2.5.1.1.11.1", QV_AP ".2.5.1.1.12.1", QV_AP ".2.5.1.1.13.1"}},
        {"TFM_Wirless",
         "no-backup-account",
         {QV_AP ".99.1.1.46"},
         {},
         {QV_AP ".2.5.1.1.11.1", QV_AP ".2.5.1.1.12.1", QV_AP ".2.5.1.1.13.1"}},
        {"TFM_Wirless",
         "no-backup-servers",
         {QV_AP ".2.5.2.6", QV_AP ".2.5.2.7", QV_AP ".2.5.2.9", QV_AP ".2.5.2.10",
          QV_AP ".2.5.1.1.11.1", QV_AP ".2.5.1.1.12.1", QV_AP ".2.5.1.1.13.1"}},
        {"TFM_Wirless", "no-vlan", {QV_AP ".2.9.1.1.1.1"}},
    };
    return variants;
}

} // namespace integritytest

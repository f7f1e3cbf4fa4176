#include "program/Forms.h"

#include "app/TMainForm.h"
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
#include "forms/admin/TFM_Sytem.h"
#include "forms/admin/TLogForm.h"
#include "forms/wireless/TFM_Encrypt.h"
#include "forms/wireless/TFM_Filter.h"
#include "forms/wireless/TFM_Group.h"
#include "forms/wireless/TFM_ModeCFG.h"
#include "forms/wireless/TFM_MultiSSIDForm.h"
#include "forms/wireless/TFM_MultiSSIDNewForm.h"
#include "forms/wireless/TFM_Performace.h"
#include "forms/wireless/TFM_RogueForm.h"
#include "forms/wireless/TFM_Wirless.h"

namespace program {

const std::vector<FormEntry>& Forms() {
    // Two forms share a command where the device decides which one it gets.
    static const std::vector<FormEntry> forms = {
        {"TFM_Wirless", "Home > Wireless", "hWirelessBand1", &TFM_Wirless::RegisterOpener},
        {"TFM_LanCfg", "Home > LAN", "hLan1",
         [] { TMainForm::RegisterModalForm<TFM_LanCfg>("TFM_LanCfg"); }},
        {"TFM_ModeCFG", "Advanced > Mode", "adMode1", &TFM_ModeCFG::RegisterOpener},
        {"TFM_Performace", "Advanced > Performance", "adPerformance1",
         &TFM_Performace::RegisterOpener},
        {"TFM_Filter", "Advanced > Filter", "adFilters2", &TFM_Filter::RegisterOpener},
        {"TFM_Encrypt", "Advanced > Encryption", "adEncryption2", &TFM_Encrypt::RegisterOpener},
        {"TFM_Group", "Advanced > Grouping", "adGrouping2", &TFM_Group::RegisterOpener},
        {"TFM_DHCP", "Advanced > DHCP Server", "adDHCPServer2",
         [] { TMainForm::RegisterModalForm<TFM_DHCP>("TFM_DHCP"); }},
        {"TFM_MultiSSIDForm", "Advanced > Multi-SSID", "Ad_MultiSSID",
         &TFM_MultiSSIDForm::RegisterOpener},
        {"TFM_MultiSSIDNewForm", "Advanced > Multi-SSID", "Ad_MultiSSID",
         &TFM_MultiSSIDNewForm::RegisterOpener},
        {"TFM_RogueForm", "Advanced > Rogue AP", "RogueAP1", &TFM_RogueForm::RegisterOpener},
        {"TFM_Admin", "Tools > Admin", "tAdmin2", &TFM_Admin::RegisterOpener},
        {"TFM_AdminNew", "Tools > Admin", "tAdmin2", &TFM_AdminNew::RegisterOpener},
        {"TFM_Sytem", "Tools > System", "tSystem2", &TFM_Sytem::RegisterOpener},
        {"TFM_Firmware", "Tools > Firmware", "Firmware1", &TFM_Firmware::RegisterOpener},
        {"TFM_CfgFile", "Tools > Configuration File", "tUpdate2", &TFM_CfgFile::RegisterOpener},
        {"TFM_Misc", "Tools > Miscellaneous", "tMisc1", &TFM_Misc::RegisterOpener},
        {"TFM_DevInfo", "Status > Device Info", "stDeviceInfo2", &TFM_DevInfo::RegisterOpener},
        {"TFM_Static", "Status > Stats", "stStats1", &TFM_Static::RegisterOpener},
        {"TClientInformation", "Status > Client Info", "Client1",
         &TClientInformation::RegisterOpener},
        {"TLogForm", "Status > Log", "SystemLog", &TLogForm::RegisterOpener},
    };
    return forms;
}

const FormEntry* FindForm(const std::string& name) {
    for (const FormEntry& f : Forms())
        if (name == f.name) return &f;
    return nullptr;
}

void RegisterForms() {
    for (const FormEntry& f : Forms())
        f.registerOpener();
}

} // namespace program

#pragma once
// One entry of the DHCP static pool: a fixed address for a MAC address with
// the mask, gateway, WINS, DNS and domain handed out with it. The form that
// opens it binds these controls to its static pool group and answers the
// dialog's questions through Host; Apply checks the entry against what Host
// tells and writes it through the groups Host gives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/QvWriteSequence.h"
#include "forms/admin/PingHost.h"
#include "forms/admin/StaticRowWriter.h"
#include "ui/Form.h"

class QvSNMPRequest2Controls;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;

class TFM_StaticIP : public TForm {
public:
    // What the dialog takes from the form that opens it.
    class Host {
    public:
        struct Pool {
            std::uint32_t start = 0;
            std::uint32_t range = 0;
        };
        virtual ~Host() = default;
        // Every row of the static pool as its last read found them.
        virtual std::vector<StaticRowWriter::Values> StaticRows() const = 0;
        // The dynamic pool; none when it was not read.
        virtual std::optional<Pool> DynamicPool() const = 0;
        // The device's own address; none when it cannot be read.
        virtual std::optional<std::string> SystemAddress() = 0;
        // The groups that write the entry now in the dialog's controls into
        // its row, in order; empty when there are none to write with.
        virtual std::vector<QvSNMPRequest2Controls*> EntryGroups() = 0;
        // The entry's writes start, and end with the first failure or after
        // the last success.
        virtual void EntryWritesStarted() = 0;
        virtual void EntryWritesEnded(bool ok, const QvSNMPError& failure) = 0;
    };

    explicit TFM_StaticIP(TComponent* owner, Host* host = nullptr);
    ~TFM_StaticIP() override;

    TEdit* Ed_AsgIP = nullptr;
    TEdit* Ed_AsgMac = nullptr;
    TEdit* Ed_SubMask = nullptr;
    TEdit* Ed_Gatway = nullptr;
    TEdit* Ed_Wins = nullptr;
    TEdit* Ed_DNS = nullptr;
    TEdit* Ed_DomNa = nullptr;
    TComboBox* CB_Stat = nullptr;
    TButton* Apply = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TLabel* LA_Index = nullptr;
    // Hidden: the entry's old IP and MAC (Set), and the entered values kept
    // while table rows are rewritten.
    TEdit* Ed_OldIP = nullptr;
    TEdit* ED_OldMAC = nullptr;
    TEdit* Ed_AsgIP2 = nullptr;
    TEdit* Ed_AsgMac2 = nullptr;
    TEdit* Ed_SubMask2 = nullptr;
    TEdit* Ed_Gatway2 = nullptr;
    TEdit* Ed_Wins2 = nullptr;
    TEdit* Ed_DNS2 = nullptr;
    TEdit* Ed_DomNa2 = nullptr;

    // The entry's old values, kept by "Set".
    std::string OldMask, OldGateway, OldWins, OldDns, OldDomain;
    int OldStatus = 0;

    // Opened by "Add" (Ed_OldIP enabled) or by "Set".
    bool AddMode() const;
    // Keeps the values now in the controls as the entry's old ones (Set).
    void KeepOldValues();

    void ApplyClick(TObject* sender);
    void Ed_DomNaChange(TObject* sender);

    // Twelve hexadecimal digits each, equal without regard to case.
    static bool SameMac(const std::string& a, const std::string& b);
    // Exactly twelve hexadecimal digits.
    static bool IsMacText(const std::string& text);

    // True once after an Apply whose writes all succeeded closed the dialog.
    bool TakeSaved();
    // The wait shown once the dialog has closed after a saved entry.
    void ShowSavedWait();

private:
    // Pings the address with the dialog painting and taking no input.
    PingResult CheckAddressInUse(const std::string& address);
    bool checking_ = false;
    void Refuse(const std::string& text, const std::string& caption, TEdit* clearAndFocus);
    void CopyToTwins();
    void RestoreOldValues();
    // Ends the modal run as saved; the caller shows the wait afterwards.
    void Finish();
    // Writes the row that was let go back with its old values.
    void RestoreMovedRow();
    Host* host_;
    QvWriteSequence writes_;
    std::unique_ptr<StaticRowWriter> freeRowWriter_;
    // The row the MAC moved from: its index and values before the Apply.
    std::string movedIndex_;
    StaticRowWriter::Values movedValues_;
    bool saved_ = false;
};

extern TFM_StaticIP* FM_StaticIP;

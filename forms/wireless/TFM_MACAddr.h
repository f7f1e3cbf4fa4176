#pragma once
// The entry dialog of the MAC address table: one MAC address, checked for
// its length, for the free value and for a clash with another entry, then
// written through the table that opened it (Table).
#include <string>
#include <vector>

#include "binding/QvWriteSequence.h"
#include "ui/Form.h"

class TButton;
class TEdit;
class TLabel;

class TFM_MACAddr : public TForm {
public:
    // What the dialog takes from the table form that opens it.
    class Table {
    public:
        struct Entry {
            std::string number; // the entry number, as LA_Index shows it
            std::string mac;
        };
        virtual ~Table() = default;
        // Every entry as the table's last read found it.
        virtual std::vector<Entry> Entries() const = 0;
        // Writes the entry now in the dialog's controls; done hears whether
        // it went through. False when no write started.
        virtual bool WriteEntry(QvWriteSequence::Done done) = 0;
    };

    explicit TFM_MACAddr(TComponent* owner, Table* table = nullptr);
    ~TFM_MACAddr() override;

    TLabel* Label1 = nullptr;
    TLabel* LA_Index = nullptr; // hidden: the entry number
    TEdit* Ed_MACAddr = nullptr;
    TButton* Bt_Apply = nullptr;

    // The last Apply's write went through (reset each time the dialog shows).
    bool Written = false;

    void Bt_ApplyClick(TObject* sender);
    // False (with its message shown) when another entry holds the typed MAC.
    bool IsNewMac();
    // typed matches stored over typed's length; a lower-case letter typed
    // matches the upper-case one shown.
    static bool SameMac(const std::string& typed, const std::string& stored);

private:
    Table* table_;
};

extern TFM_MACAddr* FM_MACAddr;

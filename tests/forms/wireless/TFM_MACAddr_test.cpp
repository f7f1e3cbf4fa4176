// The entry dialog's MAC comparison, its checks without a table form, and
// the dialog alone with a stand-in for the table form that opens it.
#include "forms/wireless/TFM_MACAddr.h"

#include "ui/Testing.h"
#include "ui/Widgets.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SameCase {
    const char* typed;
    const char* stored;
    bool same;
};
void PrintTo(const SameCase& c, std::ostream* os) { *os << c.typed << " / " << c.stored; }
std::string CaseName(const ::testing::TestParamInfo<SameCase>& info) {
    return std::string(info.param.typed) + "_" + info.param.stored;
}

class SameMacCases : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameMacCases, TypedLowerCaseMatchesTheUpperCaseShown) {
    EXPECT_EQ(TFM_MACAddr::SameMac(GetParam().typed, GetParam().stored), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Mac, SameMacCases,
    ::testing::Values(SameCase{"000D0A1B2C3D", "000D0A1B2C3D", true},
                      SameCase{"000d0a1b2c3d", "000D0A1B2C3D", true},
                      SameCase{"000d0A1b2C3d", "000D0A1B2C3D", true},
                      SameCase{"000D0A1B2C3E", "000D0A1B2C3D", false},
                      SameCase{"000D0A1B2C3D", "000d0a1b2c3d", false},
                      SameCase{"000D0A1B2C3D", "000D0A", false},
                      SameCase{"000D", "000D0A1B2C3D", true}),
    CaseName);

// Without a table form the checks still run, and nothing is written.
TEST(MacAddrDialog, ChecksRunInOrder) {
    UiTestSession ui;
    std::unique_ptr<TFM_MACAddr> d(new TFM_MACAddr(nullptr));
    EXPECT_EQ(d->Caption(), "MAC Address");
    EXPECT_EQ(d->Label1->Caption(), "Please input MAC Address");
    EXPECT_FALSE(d->LA_Index->Visible());
    EXPECT_EQ(d->Ed_MACAddr->MaxLength(), 12);
    d->Ed_MACAddr->SetText("12345");
    d->Bt_Apply->Click();
    d->Ed_MACAddr->SetText("000000000000");
    d->Bt_Apply->Click();
    d->Ed_MACAddr->SetText("0050C2000001");
    d->Bt_Apply->Click();
    ASSERT_EQ(ui.Boxes().Count(), 2);
    EXPECT_EQ(ui.Boxes().Boxes()[0].text, "The length is 12 in MAC Address.");
    EXPECT_EQ(ui.Boxes().Boxes()[0].caption, "Error");
    EXPECT_EQ(ui.Boxes().Boxes()[1].text, "Please input a valid MAC Address.");
    EXPECT_EQ(ui.Boxes().Boxes()[1].caption, "Warning");
    EXPECT_FALSE(d->Written);
}

// Stands in for the table form: its entries are what the test sets, and a
// write hears the answer the test chose.
class StandInTable : public TFM_MACAddr::Table {
public:
    std::vector<Entry> entries = {
        {"1", "000D0A1B2C3D"}, {"2", "0050C2000002"}, {"3", "000000000000"}};
    bool accepted = true;
    TFM_MACAddr* dialog = nullptr;
    // The entry number and MAC the dialog held at each write.
    std::vector<std::string> written;

    std::vector<Entry> Entries() const override { return entries; }
    bool WriteEntry(QvWriteSequence::Done done) override {
        written.push_back(dialog->LA_Index->Caption() + ":" + dialog->Ed_MACAddr->Text());
        QvSNMPError result;
        if (!accepted) {
            result.Code = -102;
            result.Message = "refused";
        }
        done(accepted, result);
        return true;
    }
};

struct AloneCase {
    const char* name;
    const char* typed;
    bool accepted;                    // what the stand-in's write hears
    std::vector<std::string> written; // what went to the stand-in
    std::vector<std::string> boxes;
    bool closed;
};
void PrintTo(const AloneCase& c, std::ostream* os) { *os << c.name; }

class MacAddrAlone : public ::testing::TestWithParam<AloneCase> {};

// Entry 2 is edited in a modal run whose Apply is clicked once.
TEST_P(MacAddrAlone, ChecksAgainstTheCallersEntriesAndWritesThroughIt) {
    const AloneCase& c = GetParam();
    UiTestSession ui;
    StandInTable table;
    table.accepted = c.accepted;
    std::unique_ptr<TFM_MACAddr> d(new TFM_MACAddr(nullptr, &table));
    table.dialog = d.get();
    d->LA_Index->SetCaption("2");
    d->Ed_MACAddr->SetText(c.typed);
    ui.NextModal([&](TForm* f) {
        d->Bt_Apply->Click();
        if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(d->ShowModal(), c.closed ? mrOk : mrCancel);
    EXPECT_EQ(table.written, c.written);
    EXPECT_EQ(ui.Boxes().Texts(), c.boxes);
    EXPECT_EQ(d->Written, c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Caller, MacAddrAlone,
    ::testing::Values(
        AloneCase{"NewMac", "112233445566", true, {"2:112233445566"}, {}, true},
        AloneCase{"ItsOwnMacInLowerCase", "0050c2000002", true, {"2:0050c2000002"}, {}, true},
        AloneCase{"AnotherEntrysMacInLowerCase",
                  "000d0a1b2c3d",
                  true,
                  {},
                  {"Reject: The MAC already exists "},
                  false},
        AloneCase{"RefusedWriteKeepsTheDialogOpen", "112233445566", false, {"2:112233445566"},
                  {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

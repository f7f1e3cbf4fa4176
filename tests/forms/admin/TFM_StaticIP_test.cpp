// The ping check (echo attempts, which replies count, no ICMP at all, the
// real one against 127.0.0.1), the address numbers of the pool checks in
// both variants, the MAC comparison, and the static pool entry dialog
// opened from the DHCP form: add, set, moving a MAC, every refusal, the
// question when the address cannot be pinged; the dialog alone, with a
// stand-in for the form that opens it.
#include "forms/admin/TFM_StaticIP.h"

#include "binding/QvSNMPRequest2Edits.h"
#include "forms/admin/IpEditToNumber.h"
#include "forms/admin/TFM_DHCP.h"
#include "tests/forms/admin/dhcp_fixture.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

namespace {

using namespace dhcptest;

// --- PingHost ------------------------------------------------------------------------

TEST(IcmpChecksum, MakesTheSentBytesSumToZero) {
    // The checksum field, bytes 2 and 3, is zero while the sum is taken, so the value computed
    // here is the one to store there.
    std::uint8_t request[12] = {8, 0, 0, 0, 0x34, 0x12, 0x07, 0x00, 1, 2, 3, 4};
    // The ones'-complement sum of a message that already holds its own checksum folds to 0xFFFF,
    // whose complement is 0. Storing the result in native byte order with memcpy keeps it in the
    // order the sum was taken in.
    const std::uint16_t sum = IcmpChecksum(request, sizeof request);
    std::memcpy(request + 2, &sum, 2);
    EXPECT_EQ(IcmpChecksum(request, sizeof request), 0);
    // Odd length: the words give 0xFFFF and the lone trailing byte adds 0x0001. That makes
    // 0x10000, and folding the carry back gives 0x0001, whose complement is 0xFFFE.
    const std::uint8_t odd[3] = {0xFF, 0xFF, 0x01};
    EXPECT_EQ(IcmpChecksum(odd, 3), static_cast<std::uint16_t>(~0x0001u & 0xFFFF));
}

// One scripted behaviour of FakeChannel, whether its replies carry an IP header, and the result
// and number of echo requests the ping must end with.
struct EchoCase {
    const char* name;
    Echo mode;
    bool raw;
    PingResult expected;
    int sends; // echo requests that went out
};
// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class PingCases : public ::testing::TestWithParam<EchoCase> {};

// The factory replaces the system ICMP channel, so PingAddress talks only to the FakeChannel,
// which counts sends and sets closed through the pointers it gets.
TEST_P(PingCases, OneMatchingReplyWithinTheAttemptsCounts) {
    const EchoCase& c = GetParam();
    int sends = 0;
    bool closed = false;
    // The lambda captures locals by reference, so the factory must be reset before they go out of
    // scope; a later ping would otherwise call it with dangling references.
    SetIcmpChannelFactory([&] { return std::make_unique<FakeChannel>(c.mode, c.raw, &sends, &closed); });
    EXPECT_EQ(PingAddress("192.0.2.77"), c.expected);
    // Restores the default factory before the checks, so the next test starts with the system
    // channel.
    SetIcmpChannelFactory(nullptr);
    EXPECT_EQ(sends, c.sends);
    EXPECT_TRUE(closed) << "the channel is closed after the ping";
}

// The expected counts show that a ping makes at most three attempts and stops at the first
// matching reply. LastOnly answers only the third, so it is Answered after 3 sends. A reply with
// the wrong id or sequence, from another host, or an echo request coming back never counts.
INSTANTIATE_TEST_SUITE_P(
    Ping, PingCases,
    ::testing::Values(EchoCase{"Silent", Echo::Silent, true, PingResult::Silent, 3},
                      EchoCase{"Always", Echo::Always, true, PingResult::Answered, 1},
                      EchoCase{"AlwaysWithoutHeader", Echo::Always, false, PingResult::Answered, 1},
                      EchoCase{"FirstOnly", Echo::FirstOnly, true, PingResult::Answered, 1},
                      EchoCase{"LastOnly", Echo::LastOnly, true, PingResult::Answered, 3},
                      EchoCase{"WrongId", Echo::WrongId, true, PingResult::Silent, 3},
                      EchoCase{"WrongSeq", Echo::WrongSeq, true, PingResult::Silent, 3},
                      EchoCase{"OtherHost", Echo::OtherHost, true, PingResult::Silent, 3},
                      EchoCase{"RequestOnly", Echo::RequestOnly, true, PingResult::Silent, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A factory that yields no channel stands for a process that may not send ICMP. The result is
// Unchecked, and PingHost still returns false for it, so callers never treat an unchecked address
// as a passed check.
TEST(Ping, NoIcmpAtAllIsUncheckedNotPassed) {
    SetIcmpChannelFactory([] { return std::unique_ptr<IcmpChannel>(); });
    EXPECT_EQ(PingAddress("192.0.2.77"), PingResult::Unchecked);
    EXPECT_FALSE(PingHost("192.0.2.77"));
    SetIcmpChannelFactory(nullptr);
}

// With no channel available, the one box the user sees is the resolve failure, naming the host
// text as given.
TEST(Ping, UnresolvableHostSaysSo) {
    UiTestSession ui;
    SetIcmpChannelFactory([] { return std::unique_ptr<IcmpChannel>(); });
    EXPECT_FALSE(PingHost("no-such-host.invalid"));
    SetIcmpChannelFactory(nullptr);
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "Unable to resolve no-such-host.invalid");
}

// targets records the destination of each echo request, so the test sees exactly what was sent and
// in what form.
TEST(Ping, DottedAddressesAreDecimalAndNeverResolved) {
    int sends = 0;
    bool closed = false;
    std::vector<std::string> targets;
    SetIcmpChannelFactory([&] {
        return std::make_unique<FakeChannel>(Echo::Always, true, &sends, &closed, &targets);
    });
    // Each dotted part is read as decimal, so 001 and 010 become 1 and 10, and the leading blank
    // of the next call is skipped.
    EXPECT_EQ(PingAddress("192.168.001.010"), PingResult::Answered);
    EXPECT_EQ(PingAddress(" 10.0.0.1"), PingResult::Answered);
    // The resolver would make these 10.0.0.1 and 1.2.3.255.
    EXPECT_EQ(PingAddress("10.1"), PingResult::Unresolved);
    // The comment above names what the system resolver would make of these; here they count as not
    // resolved and are never sent.
    EXPECT_EQ(PingAddress("1.2.3.0377"), PingResult::Unresolved);
    SetIcmpChannelFactory(nullptr);
    // Only the two accepted texts reached the channel, each rewritten to plain decimal dotted
    // form.
    EXPECT_EQ(targets, (std::vector<std::string>{"192.168.1.10", "10.0.0.1"}));
}

TEST(Ping, LoopbackAnswers) {
    // Uses the real system channel. It is skipped where OpenSystemIcmpChannel gives nothing, since
    // the loopback ping cannot run there.
    if (!OpenSystemIcmpChannel()) GTEST_SKIP() << "no ICMP socket for this process";
    EXPECT_EQ(PingAddress("127.0.0.1"), PingResult::Answered);
    EXPECT_TRUE(PingHost("127.0.0.1"));
}

// --- address numbers -----------------------------------------------------------------

struct NumberCase {
    // Case label for the test name.
    const char* name;
    // Address text fed to every variant.
    const char* text;
    // Expected number from IpTextToNumber and from the free IpEditToNumber.
    std::uint32_t shared;
    // Expected number from DhcpIpTextToNumber and from TFM_DHCP::IpEditToNumber.
    std::uint32_t dhcp;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Numbers : public ::testing::TestWithParam<NumberCase> {};

// The edit-based functions must agree with the text functions they sit on, for the same text put
// into a TEdit.
TEST_P(Numbers, BothVariants) {
    EXPECT_EQ(IpTextToNumber(GetParam().text), GetParam().shared);
    EXPECT_EQ(DhcpIpTextToNumber(GetParam().text), GetParam().dhcp);
    // The edit has no owner; it lives only for this check.
    TEdit edit(nullptr);
    edit.SetText(GetParam().text);
    EXPECT_EQ(IpEditToNumber(&edit), GetParam().shared);
    EXPECT_EQ(TFM_DHCP::IpEditToNumber(&edit), GetParam().dhcp);
}

INSTANTIATE_TEST_SUITE_P(
    Ip, Numbers,
    ::testing::Values(
        NumberCase{"Address", "192.168.0.100", 0xC0A80064u, 0xC0A80064u},
        NumberCase{"NoDots", "20", 20u, 20u},
        NumberCase{"PartNoNumber", "1.2.x.4", 0x01020004u, 0xFFFFFFFFu},
        NumberCase{"Empty", "", 0u, 0xFFFFFFFFu}, NumberCase{"Letters", "abc", 0u, 0xFFFFFFFFu},
        NumberCase{"Top", "255.255.255.255", 0xFFFFFFFFu, 0xFFFFFFFFu},
        // As the checks and the write read them: decimal, blanks allowed.
        NumberCase{"LeadingZerosDecimal", "192.168.001.010", 0xC0A8010Au, 0xC0A8010Au},
        NumberCase{"BlanksAround", " 192.168.0.100 ", 0xC0A80064u, 0xC0A80064u}),
    [](const auto& info) { return std::string(info.param.name); });

// One address checked against a fixed pool, and whether it lies inside.
struct PoolCase {
    const char* name;
    const char* ip;
    bool inPool;
};
void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }
class Pool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(Pool, StartAndRange) {
    EXPECT_EQ(InAddressPool(IpTextToNumber("192.168.0.100"), 20, IpTextToNumber(GetParam().ip)),
              GetParam().inPool);
}

// "192.168.000.0119" is the Last case with leading zeros, read as decimal 119 and so still inside.
INSTANTIATE_TEST_SUITE_P(Ip, Pool,
                         ::testing::Values(PoolCase{"BelowStart", "192.168.0.99", false},
                                           PoolCase{"Start", "192.168.0.100", true},
                                           PoolCase{"Last", "192.168.0.119", true},
                                           PoolCase{"PastEnd", "192.168.0.120", false},
                                           PoolCase{"LastWithZeros", "192.168.000.0119", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0xFFFFFFF0 + 255 is 0x1000000EF, which truncated to 32 bits would be 0xEF. The pool end must be
// computed without that wrap.
TEST(Pool, StartPlusRangeDoesNotWrap) {
    // 32-bit wrap would put 0.0.0.5 inside a pool at the top of the space.
    EXPECT_FALSE(InAddressPool(0xFFFFFFF0u, 255, 5));
    // 0xFFFFFFFF lies within 0xFFFFFFF0 + 254, so the top address is inside the pool.
    EXPECT_TRUE(InAddressPool(0xFFFFFFF0u, 255, 0xFFFFFFFFu));
}

// Two MAC texts and whether SameMac must call them the same.
struct MacCase {
    const char* name;
    const char* a;
    const char* b;
    bool same;
};
void PrintTo(const MacCase& c, std::ostream* os) { *os << c.name; }
class Macs : public ::testing::TestWithParam<MacCase> {};

// "NotHex" differs only in letter case yet is not the same: text that is not twelve hex digits
// never matches, even itself. A six-digit prefix does not match the full MAC either.
TEST_P(Macs, FullTwelveDigitsWithoutCase) {
    EXPECT_EQ(TFM_StaticIP::SameMac(GetParam().a, GetParam().b), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Mac, Macs,
                         ::testing::Values(
                             MacCase{"Same", "0050C2AABB01", "0050C2AABB01", true},
                             MacCase{"OtherCase", "0050c2aabb01", "0050C2AABB01", true},
                             MacCase{"Short", "0050C2", "0050C2AABB01", false},
                             MacCase{"Different", "0050C2AABB01", "0050C2AABB02", false},
                             MacCase{"NotHex", "0050C2AABB0G", "0050C2AABB0g", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Upper and lower case hex are both accepted. Separators, blanks, eleven or thirteen digits and
// empty text are not.
TEST(Macs, OnlyTwelveHexDigitsAreAMac) {
    EXPECT_TRUE(TFM_StaticIP::IsMacText("0050c2DDEE01"));
    for (const char* bad : {"ZZZZZZZZZZZZ", "00-50-C2-DD-", "0050C2DDEE0", "0050C2DDEE011",
                            "0050C2DDEE 1", ""})
        EXPECT_FALSE(TFM_StaticIP::IsMacText(bad)) << bad;
}

// --- the dialog ----------------------------------------------------------------------

class StaticIP : public FormTest {
protected:
    // Creates the DHCP form and pumps until all its reads are done. The eight rows in
    // LV_StaticPoolSet come from the simulated device. Taking the set log last means later checks
    // of it see only the writes of the action under test.
    void Open() {
        form.reset(NewForm<TFM_DHCP>(Application));
        ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
        ASSERT_EQ(form->LV_StaticPoolSet->Items().Count(), 8);
        dev->takeSetLog();
    }
    // The form is destroyed before FormTest's own teardown runs.
    void TearDown() override {
        form.reset();
        FormTest::TearDown();
    }
    // The next dialog shown gets these values and its Apply.
    void Enter(const std::vector<std::pair<TEdit* TFM_StaticIP::*, std::string>>& values) {
        // NextModal runs this handler when the next modal dialog shows, inside its modal loop. The
        // caption and the "(dialog closed)" marker go into modals, so a test can prove the dialog
        // was off the screen before any later modal.
        ui.NextModal([this, values](TForm* f) {
            modals.push_back(f->Caption());
            for (const auto& v : values)
                (FM_StaticIP->*(v.first))->SetText(v.second);
            Screenshot(f, "static-ip.png");
            FM_StaticIP->Apply->Click();
            // Apply may start writes or a ping, so the pump waits until the form is idle before
            // the dialog is judged.
            ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
            // mrNone means Apply refused and left the dialog open. Cancelling ends the modal loop,
            // so Bt_Add->Click returns instead of hanging the test.
            if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
            modals.push_back("(dialog closed)");
        });
    }
    // Peeks the simulated device at column.row of the static table. As the expectations show,
    // column 1 holds the address, 2 the MAC with a "hex:" prefix, 6 the Wins and 7 the domain
    // name.
    std::string Row(int row, int column) {
        return Peek("qvEnterprise.11.37.4.2.7.3.1." + std::to_string(column) + "." +
                    std::to_string(row));
    }
    // Selects the user list row whose first subitem is ip. If no row matches, nothing is selected;
    // if several do, the last one stays selected.
    void SelectUserRow(const std::string& ip) {
        for (int k = 0; k < form->User_ListView->Items().Count(); ++k)
            if (form->User_ListView->Items()[k]->SubItems()[0] == ip)
                form->User_ListView->SetSelected(form->User_ListView->Items()[k]);
    }
    std::unique_ptr<TFM_DHCP> form;
};

TEST_F(StaticIP, AddWritesTheFirstFreeRow) {
    Open();
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    // No message box at all: every check passed.
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // The dialog is off the screen before the wait shows.
    EXPECT_EQ(modals, (std::vector<std::string>{"Static IP Pool Adding", "(dialog closed)",
                                                "Please wait"}));
    EXPECT_EQ(waitTexts, std::vector<std::string>{"Settings saved.|But the device isn't restarting."});
    EXPECT_EQ(Row(3, 1), "192.0.2.70");
    EXPECT_EQ(Row(3, 2), "hex:0050C2DDEE01");
    // Three sends show the fixture's default channel gave no matching reply on any attempt, which
    // is what lets a new address through.
    EXPECT_EQ(pingSends, 3) << "a new address is pinged";
    // The user list shows three entries, the two from before plus the new one, only once the form
    // has re-read after the write.
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy() && form->User_ListView->Items().Count() == 3; }));
}

// A host that never answers, each wait taking its time as a real one does.
class SlowSilentChannel : public IcmpChannel {
public:
    // Every send succeeds, so the only delay is in Receive.
    bool Send(const std::uint8_t*, std::size_t, std::uint32_t) override { return true; }
    // Each wait sleeps its own length, capped at 300 ms, and returns 0 bytes, so every attempt
    // times out without a reply and the test stays short.
    int Receive(std::uint8_t*, std::size_t, int waitMs, std::uint32_t*) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(waitMs, 300)));
        return 0;
    }
    // Declares that replies come with an IP header. None ever arrive, so this never comes into
    // play.
    bool WithIpHeader() const override { return true; }
};

// The ping check takes up to three seconds: meanwhile the dialog keeps
// handling events (it paints), says what it checks, and takes no Apply.
TEST_F(StaticIP, ThePingCheckKeepsTheDialogAliveAndSaysSo) {
    // Slow attempts on purpose, so the check lasts long enough for the timer to fire during it.
    Open();
    SetIcmpChannelFactory([] { return std::make_unique<SlowSilentChannel>(); });
    bool sawChecking = false;
    bool applyDisabled = false;
    // The timer fires only if events are handled while the ping runs. sawChecking becoming true
    // therefore proves the dialog keeps its event loop alive.
    QTimer probe;
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Before the dialog exists, after it closes, and while another status shows, the probe
        // does nothing.
        if (!FM_StaticIP || FM_StaticIP->StatusBar1->SimpleText() != kCheckingAddress) return;
        sawChecking = true;
        // Apply must be disabled for as long as the check text shows.
        applyDisabled = !FM_StaticIP->Apply->Enabled();
        // A second Apply meanwhile is not taken.
        FM_StaticIP->ApplyClick(nullptr);
    });
    probe.start();
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    // The timer is stopped and the default channel restored before the checks, so neither outlives
    // the ping.
    probe.stop();
    SetIcmpChannelFactory(nullptr);
    EXPECT_TRUE(sawChecking) << "the dialog handled no event during the ping";
    EXPECT_TRUE(applyDisabled);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // A host that never answers counts as free, so the entry is still written to row 3.
    EXPECT_EQ(Row(3, 1), "192.0.2.70");
    EXPECT_EQ(waitTexts, std::vector<std::string>{"Settings saved.|But the device isn't restarting."});
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy(); }));
}

TEST_F(StaticIP, SetOfAnEntryWhoseHostIsUpKeepsItsAddressWithoutAPing) {
    Open();
    // Every ping would be answered now, which on Add would refuse the address as in use.
    UseEcho(Echo::Always);
    SelectUserRow("192.0.2.60");
    Enter({{&TFM_StaticIP::Ed_DomNa, "set.example"}});
    form->Bt_Set->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // A Set that keeps the entry's address sends no ping, so the answering host does not refuse
    // it.
    EXPECT_EQ(pingSends, 0);
    // Only the domain name changed; the address stays in row 2.
    EXPECT_EQ(Row(2, 7), "set.example");
    EXPECT_EQ(Row(2, 1), "192.0.2.60");
}

TEST_F(StaticIP, AddWithAMacInUseMovesItInAnyCase) {
    Open();
    // The lower-case MAC equals row 2's 0050C2AABB02 without regard to case.
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.71"},
           {&TFM_StaticIP::Ed_AsgMac, "0050c2aabb02"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // Row 2 is freed to a zero address and a zero MAC, and the entry goes to row 3, so the MAC is
    // held by one row only.
    EXPECT_EQ(Row(2, 1), "0.0.0.0");
    EXPECT_EQ(Row(2, 2), "hex:000000000000");
    EXPECT_EQ(Row(3, 1), "192.0.2.71");
    EXPECT_EQ(Row(1, 1), "192.0.2.50") << "an unrelated entry stays";
}

TEST_F(StaticIP, SetToAMacOfAnotherEntryIsRefused) {
    Open();
    // Row 2 holds MAC 0050C2AABB02; row 1 holds the MAC entered below.
    SelectUserRow("192.0.2.60");
    Enter({{&TFM_StaticIP::Ed_AsgMac, "0050C2AABB01"}});
    form->Bt_Set->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning: Reject: DHCPS static IP already exists in static DHCP server!"});
    EXPECT_EQ(FM_StaticIP->Ed_AsgMac->Text(), "0050C2AABB02") << "the old values come back";
    // The refusal comes before any write.
    EXPECT_TRUE(dev->takeSetLog().empty());
}

// Values laid over the valid defaults, the echo mode for the ping, and the one box expected.
struct RefusalCase {
    const char* name;
    std::vector<std::pair<TEdit* TFM_StaticIP::*, std::string>> values;
    Echo echo;
    std::string box;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StaticIPRefusals : public StaticIP, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StaticIPRefusals, OneBoxAndNoWrite) {
    const RefusalCase& c = GetParam();
    Open();
    UseEcho(c.echo);
    std::vector<std::pair<TEdit* TFM_StaticIP::*, std::string>> values = {
        {&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
        {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
        {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
        {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}};
    // The case's values come after the defaults, so Enter sets them last and they override.
    values.insert(values.end(), c.values.begin(), c.values.end());
    Enter(values);
    form->Bt_Add->Click();
    // Exactly one box, with the text of the case.
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(dev->takeSetLog().empty());
}

using SI = TFM_StaticIP;
INSTANTIATE_TEST_SUITE_P(
    Dialog, StaticIPRefusals,
    ::testing::Values(
        RefusalCase{"DuplicateIP", {{&SI::Ed_AsgIP, "192.0.2.50"}}, Echo::Silent,
                    "Warning: Reject: The IP has already existed. "},
        RefusalCase{"Mask", {{&SI::Ed_SubMask, "255.255.255.255"}}, Echo::Silent,
                    "Waring: Please input valid SubMask."},
        RefusalCase{"GatewayZero", {{&SI::Ed_Gatway, "0.0.0.0"}}, Echo::Silent,
                    "Waring: Please input valid Gateway."},
        RefusalCase{"Wins", {{&SI::Ed_Wins, "10.0.0.255"}}, Echo::Silent,
                    "Waring: Please input valid Wins."},
        RefusalCase{"Dns", {{&SI::Ed_DNS, "224.0.0.1"}}, Echo::Silent,
                    "Waring: Please input valid DNS."},
        RefusalCase{"IP", {{&SI::Ed_AsgIP, "1.2.3"}}, Echo::Silent,
                    "Waring: Please input valid IP address"},
        RefusalCase{"InUse", {}, Echo::LastOnly, "Warning: Reject: The IP already has been used."},
        RefusalCase{"Mac", {{&SI::Ed_AsgMac, "000000000000"}}, Echo::Silent,
                    "Warning: Please input valid MAC."},
        RefusalCase{"MacNotHex", {{&SI::Ed_AsgMac, "ZZZZZZZZZZZZ"}}, Echo::Silent,
                    "Warning: Please input valid MAC."},
        RefusalCase{"MacWithDashes", {{&SI::Ed_AsgMac, "00-50-C2-DD-"}}, Echo::Silent,
                    "Warning: Please input valid MAC."},
        RefusalCase{"DuplicateIPLeadingZero", {{&SI::Ed_AsgIP, "192.0.2.050"}}, Echo::Silent,
                    "Warning: Reject: The IP has already existed. "},
        RefusalCase{"DynamicPoolLeadingZeros", {{&SI::Ed_AsgIP, "192.0.2.0119"}}, Echo::Silent,
                    "Warning: Reject: The IP has already existed in IP Dynamic pool."},
        RefusalCase{"SystemIPLeadingZeros", {{&SI::Ed_AsgIP, "192.000.002.001"}}, Echo::Silent,
                    "Warning: Reject: The IP is the system IP."},
        RefusalCase{"ShortMac", {{&SI::Ed_AsgMac, "0050C2"}}, Echo::Silent,
                    "Warning: Please input valid MAC."},
        RefusalCase{"DynamicPool", {{&SI::Ed_AsgIP, "192.0.2.119"}}, Echo::Silent,
                    "Warning: Reject: The IP has already existed in IP Dynamic pool."},
        RefusalCase{"SystemIP", {{&SI::Ed_AsgIP, "192.0.2.1"}}, Echo::Silent,
                    "Warning: Reject: The IP is the system IP."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticIP, LeadingZerosArePingedAndWrittenAsDecimal) {
    Open();
    // 070 must be read as decimal 70, not octal 56.
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.070"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"},
           {&TFM_StaticIP::Ed_Wins, "000.000.000.000"}});
    form->Bt_Add->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(pingTargets, std::vector<std::string>(3, "192.0.2.70")) << "not octal 070 = 56";
    EXPECT_EQ(Row(3, 1), "192.0.2.70");
    EXPECT_EQ(Row(3, 6), "0.0.0.0");
}

TEST_F(StaticIP, AWriteReadsTheTableOnceAndThenTheList) {
    Open();
    // Counts completed reads of the static pool table.
    int tableReads = 0;
    // The form's own handler is copied first and still called, so wrapping it does not stop the
    // form from filling its list.
    auto formDone = form->StaticPoolRequest->OnReadDone;
    form->StaticPoolRequest->OnReadDone = [&, formDone](QvSNMPRequest2Controls* s, QvSNMPError* e) {
        ++tableReads;
        if (formDone) formDone(s, e);
    };
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    ASSERT_TRUE(Pump([&] { return !form->AnyBusy() && form->User_ListView->Items().Count() == 3; }));
    // One read of the table after the write, and the list is filled from it.
    EXPECT_EQ(tableReads, 1);
    // The new entry shows in the third row of the pool list.
    EXPECT_EQ(form->LV_StaticPoolSet->Items()[2]->SubItems()[0], "192.0.2.70");
}

// A refused write at any step of an Add that moves a MAC leaves the table as
// it was: the row it came from keeps its entry.
struct MoveCase {
    // Case label for the test name.
    const char* name;
    const char* oid; // refused on set
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StaticIPMoveRefused : public StaticIP, public ::testing::WithParamInterface<MoveCase> {};

// Add moves MAC 0050C2AABB02 from row 2 to row 3, and one set in that sequence is refused. Rows 1
// to 3, columns 1 to 8, are compared before and after.
TEST_P(StaticIPMoveRefused, TableStaysAsItWas) {
    Open();
    std::vector<std::string> before;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 8; ++column)
            before.push_back(Row(row, column));
    // The fault refuses sets of the case's OID with badValue; reads of it still work.
    ASSERT_TRUE(dev->fault(GetParam().oid, "badValue", "set"));
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.71"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2AABB02"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    // Faults are cleared so the Row reads and TearDown are unaffected.
    dev->clearFaults();
    EXPECT_EQ(ui.Boxes().Count(), 1) << "the refusal is shown";
    // Only the dialog's own caption and close appear: after a refused write, no "Please wait"
    // modal follows.
    EXPECT_EQ(modals, (std::vector<std::string>{"Static IP Pool Adding", "(dialog closed)"}))
        << "no wait after a refused write";
    std::vector<std::string> after;
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 8; ++column)
            after.push_back(Row(row, column));
    EXPECT_EQ(after, before);
    // The operation flag is cleared after the failure, so the form does not stay busy.
    EXPECT_FALSE(form->StaticOperationRunning);
    // The status bar does not report success after a refused write.
    EXPECT_NE(form->StatusBar2->Panels()[0]->Text(), "(QvSNMP++) Ok!");
}

// One case for each write in the move: row 2 column 1, the scalar OID named Function, and row 3
// column 1.
INSTANTIATE_TEST_SUITE_P(
    Move, StaticIPMoveRefused,
    ::testing::Values(MoveCase{"FreeingTheOldRow", "qvEnterprise.11.37.4.2.7.3.1.1.2"},
                      MoveCase{"Function", "qvEnterprise.11.37.4.2.7.1"},
                      MoveCase{"NewRow", "qvEnterprise.11.37.4.2.7.3.1.1.3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticIP, RefusedSetKeepsTheEntry) {
    Open();
    SelectUserRow("192.0.2.60");
    // Refuses the set of row 2's domain name column.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.7.2", "badValue", "set"));
    Enter({{&TFM_StaticIP::Ed_DomNa, "set.example"}});
    form->Bt_Set->Click();
    dev->clearFaults();
    EXPECT_EQ(ui.Boxes().Count(), 1);
    // Only the dialog appears, with no wait after it.
    EXPECT_EQ(modals, (std::vector<std::string>{"Static IP Pool Setting", "(dialog closed)"}));
    // The domain name keeps its old empty value, and the address and MAC of row 2 stay as they
    // were.
    EXPECT_EQ(Row(2, 7), "");
    EXPECT_EQ(Row(2, 1), "192.0.2.60");
    EXPECT_EQ(Row(2, 2), "hex:0050C2AABB02");
}

// Where this program may not send ICMP the user decides about the address.
struct NoIcmpCase {
    // Case label for the test name.
    const char* name;
    // Answer given to the Yes/No box: mrYes or mrNo.
    int answer;
    // Whether row 3 must hold the entry afterwards.
    bool written;
};
void PrintTo(const NoIcmpCase& c, std::ostream* os) { *os << c.name; }

class StaticIPNoIcmp : public StaticIP, public ::testing::WithParamInterface<NoIcmpCase> {};

TEST_P(StaticIPNoIcmp, AsksWhetherToUseTheAddress) {
    Open();
    // No channel at all, so the ping result is Unchecked and the dialog must ask.
    SetIcmpChannelFactory([] { return std::unique_ptr<IcmpChannel>(); });
    // The queued answer is given to the next box shown, the question below.
    ui.Boxes().Answer(GetParam().answer);
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    ASSERT_EQ(ui.Boxes().Count(), 1);
    EXPECT_EQ(ui.Boxes().Last().text, "The IP could not be checked for use. Use it anyway?");
    EXPECT_EQ(ui.Boxes().Last().caption, "Warning");
    EXPECT_EQ(ui.Boxes().UnexpectedCount(), 0) << "a Yes/No question";
    // With No, row 3 stays free and no set goes out at all.
    EXPECT_EQ(Row(3, 1), GetParam().written ? "192.0.2.70" : "0.0.0.0");
    EXPECT_EQ(dev->takeSetLog().empty(), !GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Dialog, StaticIPNoIcmp,
                         ::testing::Values(NoIcmpCase{"Yes", mrYes, true},
                                           NoIcmpCase{"No", mrNo, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pool and system address checks refuse when those could not be read.
struct UnreadCase {
    // Case label for the test name.
    const char* name;
    const char* oid; // whose reads fail
    // The refusal box expected.
    std::string box;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class StaticIPUnread : public StaticIP, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(StaticIPUnread, RefusesInsteadOfPassing) {
    // The fault is set before Open, so the form's first reads of that OID fail and the value is
    // never known.
    ASSERT_TRUE(dev->fault(GetParam().oid, "noSuchName", "get"));
    Open();
    Enter({{&TFM_StaticIP::Ed_AsgIP, "192.0.2.70"},
           {&TFM_StaticIP::Ed_AsgMac, "0050C2DDEE01"},
           {&TFM_StaticIP::Ed_SubMask, "255.255.255.0"},
           {&TFM_StaticIP::Ed_Gatway, "192.0.2.254"}});
    form->Bt_Add->Click();
    // Cleared after the Add, so the failed reads decide the Add's outcome.
    dev->clearFaults();
    EXPECT_EQ(Boxes(), std::vector<std::string>{GetParam().box});
    EXPECT_TRUE(dev->takeSetLog().empty());
    // Row 3 stays free: the check refuses instead of passing when its data is unknown.
    EXPECT_EQ(Row(3, 1), "0.0.0.0");
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, StaticIPUnread,
    ::testing::Values(UnreadCase{"Pool", "qvEnterprise.11.37.4.2.7.2",
                                 "Warning: Reject: The DHCP Server IP pool could not be read."},
                      UnreadCase{"SystemAddress", "qvEnterprise.11.37.4.1.2.2",
                                 "Warning: Reject: The system IP could not be read."}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the dialog alone ----------------------------------------------------------------

// Stands in for the form that opens the dialog: the rows, the pool and the
// system address are what the test sets, and the entry goes out as one row
// write of what the dialog's controls hold once the checks passed.
class StandInPool : public TFM_StaticIP::Host {
public:
    // Rows handed to the dialog's duplicate checks; index, address and MAC sit at positions 0 to
    // 2.
    std::vector<StaticRowWriter::Values> rows;
    std::optional<Pool> pool = Pool{IpTextToNumber("192.0.2.100"), 20};
    // An empty value means the system address could not be read, and the dialog refuses.
    std::optional<std::string> system = std::string("192.0.2.1");
    // Must be set before Apply, since EntryGroups dereferences it.
    TFM_StaticIP* dialog = nullptr;
    // Owns the writer whose pointer EntryGroups returns. It lives until the next call or TearDown.
    std::unique_ptr<StaticRowWriter> entry;
    // Calls from the dialog in arrival order, with the failure message on a failed end.
    std::vector<std::string> heard;

    std::vector<StaticRowWriter::Values> StaticRows() const override { return rows; }
    std::optional<Pool> DynamicPool() const override { return pool; }
    std::optional<std::string> SystemAddress() override { return system; }
    // Reads the controls only now, after the checks, so the write holds what they held when the
    // checks passed. The last value is the fixed text "ON".
    std::vector<QvSNMPRequest2Controls*> EntryGroups() override {
        heard.push_back("groups");
        const TFM_StaticIP& d = *dialog;
        const StaticRowWriter::Values v = {d.LA_Index->Caption(), d.Ed_AsgIP->Text(),
                                           d.Ed_AsgMac->Text(),   d.Ed_SubMask->Text(),
                                           d.Ed_Gatway->Text(),   d.Ed_DNS->Text(),
                                           d.Ed_Wins->Text(),     d.Ed_DomNa->Text(),
                                           "ON"};
        // v[0] is the row index taken from LA_Index, here "3".
        entry = std::make_unique<StaticRowWriter>(dialog, v[0], v);
        return {entry.get()};
    }
    void EntryWritesStarted() override { heard.push_back("started"); }
    // A failed end records the error message, so a test can match its prefix.
    void EntryWritesEnded(bool ok, const QvSNMPError& failure) override {
        heard.push_back(ok ? std::string("ended ok") : "ended: " + failure.Message);
    }
};

// Starts from the values of a free row and sets only index, address and MAC, leaving the rest as a
// free row has them.
StaticRowWriter::Values PoolRow(const char* index, const char* ip, const char* mac) {
    StaticRowWriter::Values v = StaticRowWriter::FreeValues();
    v[0] = index;
    v[1] = ip;
    v[2] = mac;
    return v;
}

class StaticIPAlone : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // As the simulated device holds them.
        pool.rows = {PoolRow("1", "192.0.2.50", "0050C2AABB01"),
                     PoolRow("2", "192.0.2.60", "0050C2AABB02"),
                     PoolRow("3", "0.0.0.0", "000000000000")};
        // No owner; the dialog keeps a pointer to pool, which as a member is declared before
        // dialog and so outlives it.
        dialog = std::make_unique<TFM_StaticIP>(nullptr, &pool);
        // The host needs the dialog back to read its controls in EntryGroups.
        pool.dialog = dialog.get();
        dialog->LA_Index->SetCaption("3");
        dialog->Ed_AsgIP->SetText("192.0.2.70");
        dialog->Ed_AsgMac->SetText("0050C2DDEE01");
        dialog->Ed_SubMask->SetText("255.255.255.0");
        dialog->Ed_Gatway->SetText("192.0.2.254");
        dialog->Ed_Wins->SetText("0.0.0.0");
        dialog->Ed_DNS->SetText("0.0.0.0");
    }
    void TearDown() override {
        // The writer, built with the dialog pointer, is destroyed before the dialog.
        pool.entry.reset();
        dialog.reset();
        FormTest::TearDown();
    }
    // Clicks Apply and waits until no write sequence is running, so the outcome is final before
    // any check.
    void Apply() {
        dialog->Apply->Click();
        ASSERT_TRUE(Pump([] { return !QvWriteSequence::AnyRunning(); }));
    }
    std::string Row(int row, int column) {
        return Peek("qvEnterprise.11.37.4.2.7.3.1." + std::to_string(column) + "." +
                    std::to_string(row));
    }
    StandInPool pool;
    std::unique_ptr<TFM_StaticIP> dialog;
};

TEST_F(StaticIPAlone, AnEntryGoesOutThroughTheCallersGroupsAfterItsChecks) {
    Apply();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // The host is asked for the groups, then hears the start and the successful end, in that
    // order.
    EXPECT_EQ(pool.heard, (std::vector<std::string>{"groups", "started", "ended ok"}));
    EXPECT_EQ(Row(3, 1), "192.0.2.70");
    EXPECT_EQ(Row(3, 2), "hex:0050C2DDEE01");
    // TakeSaved reports the saved entry. The dialog closed with mrOk.
    EXPECT_TRUE(dialog->TakeSaved());
    EXPECT_EQ(dialog->ModalResult(), mrOk);
}

TEST_F(StaticIPAlone, AMovedMacIsFreedFirstAndGivenBackWhenTheEntryIsRefused) {
    // Row 2's MAC in lower case, so the entry moves it.
    dialog->Ed_AsgMac->SetText("0050c2aabb02");
    // Refuses the set of row 3's address, the write of the entry itself.
    ASSERT_TRUE(dev->fault("qvEnterprise.11.37.4.2.7.3.1.1.3", "badValue", "set"));
    Apply();
    dev->clearFaults();
    ASSERT_EQ(pool.heard.size(), 3u);
    EXPECT_EQ(pool.heard[1], "started");
    // The failure reaches the host as an SNMP error message.
    EXPECT_NE(pool.heard[2].find("ended: (SNMP) "), std::string::npos) << pool.heard[2];
    // Row 2 has its old address and MAC again after the refused write; row 3 stays free.
    EXPECT_EQ(Row(2, 1), "192.0.2.60") << "the row the MAC came from has its entry back";
    EXPECT_EQ(Row(2, 2), "hex:0050C2AABB02");
    EXPECT_EQ(Row(3, 1), "0.0.0.0");
    // Nothing counts as saved after the failure.
    EXPECT_FALSE(dialog->TakeSaved());
}

// Each check refuses on what the caller tells, before any write.
struct AloneCase {
    // Case label for the test name.
    const char* name;
    // Changes the host or the dialog before Apply.
    std::function<void(StandInPool&, TFM_StaticIP&)> change;
    // The refusal box expected.
    std::string box;
};
void PrintTo(const AloneCase& c, std::ostream* os) { *os << c.name; }

class StaticIPAloneRefusals : public StaticIPAlone,
                              public ::testing::WithParamInterface<AloneCase> {};

TEST_P(StaticIPAloneRefusals, OneBoxAndNoWrite) {
    // The change comes after SetUp filled in the valid entry, so only that one thing is wrong.
    GetParam().change(pool, *dialog);
    Apply();
    EXPECT_EQ(Boxes(), std::vector<std::string>{GetParam().box});
    // The host heard nothing: each refusal comes before EntryGroups, so no writer is ever built.
    EXPECT_EQ(pool.heard, std::vector<std::string>{});
    EXPECT_TRUE(dev->takeSetLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Caller, StaticIPAloneRefusals,
    ::testing::Values(
        AloneCase{"IPOfAnotherRow",
                  [](StandInPool&, TFM_StaticIP& d) { d.Ed_AsgIP->SetText("192.0.2.050"); },
                  "Warning: Reject: The IP has already existed. "},
        AloneCase{"PoolUnread", [](StandInPool& p, TFM_StaticIP&) { p.pool.reset(); },
                  "Warning: Reject: The DHCP Server IP pool could not be read."},
        AloneCase{"InThePool",
                  [](StandInPool& p, TFM_StaticIP&) {
                      // Start .64, range 8: the last address is .71.
                      p.pool = StandInPool::Pool{IpTextToNumber("192.0.2.64"), 8};
                  },
                  "Warning: Reject: The IP has already existed in IP Dynamic pool."},
        AloneCase{"SystemUnread", [](StandInPool& p, TFM_StaticIP&) { p.system.reset(); },
                  "Warning: Reject: The system IP could not be read."},
        AloneCase{"SystemIP", [](StandInPool& p, TFM_StaticIP&) { p.system = "192.0.2.070"; },
                  "Warning: Reject: The IP is the system IP."},
        AloneCase{"SetToTheMacOfAnotherRow",
                  [](StandInPool&, TFM_StaticIP& d) {
                      // KeepOldValues is called while the controls still hold row 3's values,
                      // before the MAC changes.
                      d.KeepOldValues();
                      // Row 1's MAC, which another row already holds.
                      d.Ed_AsgMac->SetText("0050C2AABB01");
                  },
                  "Warning: Reject: DHCPS static IP already exists in static DHCP server!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Every record a form keeps of the device comes from its latest read: after
// any Apply (answered, one group's write refused, or not answered in time),
// the form's Refresh (or, on a form without one, the Apply that reads again,
// or opening it again) and then an unchanged Apply write nothing that
// differs from what the device holds.
#include "tests/forms/integrity/integrity_forms.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace integritytest;

enum class Outcome { Answered, Refused, TimedOut };

struct RereadCase {
    const FormRow* row;
    // The group whose write is refused or not answered; null when answered.
    const Group* group;
    Outcome outcome;
    std::string name;
    // The user's change, when not the row's own.
    std::function<void(TForm*)> change = nullptr;
};
void PrintTo(const RereadCase& c, std::ostream* os) {
    *os << c.name;
}

// A write not answered waits its group's reply bound: groups that wait
// longer (a transfer's command) would make the row minutes long.
constexpr std::uint32_t kTimedOutCapMs = 10000;

// Every form that writes: an answered Apply, and each group its Apply
// writes refused, then not answered.
std::vector<RereadCase> RereadCases() {
    std::vector<RereadCase> out;
    for (const FormRow& r : Forms()) {
        if (!r.apply) continue;
        const std::string form = r.form;
        out.push_back({&r, nullptr, Outcome::Answered, form + "_Answered"});
        for (const Group& g : r.groups) {
            if (!g.written) continue;
            out.push_back({&r, &g, Outcome::Refused, form + "_Refused_" + g.name});
            out.push_back({&r, &g, Outcome::TimedOut, form + "_TimedOut_" + g.name});
        }
        // Encryption switched to WPA-PSK: the authentication goes through,
        // the passphrase after it is refused or not answered.
        if (form == "TFM_Encrypt")
            for (const Group& g : r.groups)
                if (std::string(g.name) == "PassPhraseA")
                    for (Outcome o : {Outcome::Refused, Outcome::TimedOut})
                        out.push_back({&r, &g, o,
                                       form + (o == Outcome::Refused ? "_Refused_" : "_TimedOut_") +
                                           "PassPhraseAfterWpaPsk",
                                       [](TForm* f) {
                                           auto* e = As<TFM_Encrypt>(f);
                                           const int i = e->CB_SecAutha->Items().IndexOf("WPA-PSK");
                                           e->CB_SecAutha->ChooseItem(i);
                                           e->Ed_PassPha->SetText("another passphrase");
                                       }});
    }
    return out;
}

class Reread : public FormIntegrity, public ::testing::WithParamInterface<RereadCase> {
protected:
    // The device is back from any restart an Apply gave.
    void Answering() {
        if (dev->control("state") != "ok running") {
            EXPECT_TRUE(dev->waitUntilAnswering());
        }
    }
};

TEST_P(Reread, AnUnchangedApplyAfterwardsWritesWhatTheDeviceHolds) {
    const RereadCase& c = GetParam();
    const FormRow& r = *c.row;
    const Recovery* e = RecoveryOf(r.form);
    ASSERT_NE(e, nullptr) << r.form << " has no recovery entry";
    GroupObjects g;
    if (c.group) {
        g = Probe(r, c.group->table);
        ASSERT_TRUE(g.found && !g.oids.empty()) << "the form makes no group of this table";
    }
    std::uint32_t hold = 0;
    if (c.outcome == Outcome::TimedOut) {
        if (g.replyBoundMs > kTimedOutCapMs)
            GTEST_SKIP() << "the group waits " << g.replyBoundMs << " ms for a reply";
        hold = g.replyBoundMs + kHoldMarginMs;
    }

    // The Apply, with the user's change.
    Open(r);
    for (const auto& oid : g.oids) {
        const bool set = c.outcome == Outcome::Refused
                             ? dev->fault(oid, "genErr", "set")
                             : dev->fault(oid, "timeout", "set", static_cast<int>(hold));
        ASSERT_TRUE(set) << oid;
    }
    if (c.change)
        c.change(form.get());
    else if (r.change)
        r.change(form.get());
    PressApply(r, 20000 + hold);
    ASSERT_TRUE(dev->clearFaults());
    Settle();
    Answering();

    // The form learns the device as it is now.
    if (e->refresh) {
        e->refresh(form.get(), ui);
    } else if (e->reopen) {
        form.reset();
        Settle();
        Open(r);
    } else {
        PressApply(r);
        Answering();
    }
    Settle();

    // An unchanged Apply: whatever it sends, the device holds already.
    const auto held = State();
    dev->takeSetLog();
    PressApply(r);
    Answering();
    const std::vector<std::string> sets = dev->takeSetLog();
    const std::set<std::string> commands = Commands(r);
    std::vector<std::string> changed;
    for (const auto& d : Third(held, State(), nullptr))
        if (!commands.count(d.substr(0, d.find(':')))) changed.push_back(d);
    CloseForm();
    EXPECT_EQ(changed, std::vector<std::string>{})
        << "an unchanged Apply after the form read the device again changed it; it set: "
        << ::testing::PrintToString(sets);
}

INSTANTIATE_TEST_SUITE_P(Forms, Reread, ::testing::ValuesIn(RereadCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

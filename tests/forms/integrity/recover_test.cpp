// A device that did not answer while a form opened, and then answers again:
// the form's Refresh (or, on a form without one, its Apply's own read of what
// failed) puts it back where it would be had the device answered all along.
// What such an Apply reads only then the user has not seen: it may show it
// and write nothing, so the Apply compared is the one after it.
//
// - Opened on a silent device: every read of the opening times out; once
//   the device answers, Refresh and an unchanged Apply write what the same
//   Apply writes after an opening that was answered, the status tells no
//   failure any more, and no box shows that the answered opening does not.
// - One time-out on one opening read: the same, for each group a form reads
//   when it opens.
//
// Forms without an Apply are checked for their reads: after Refresh every
// group is read (or absent) as after an answered opening.
#include "tests/forms/integrity/integrity_forms.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

using namespace integritytest;

TEST(RecoveryTable, EveryFormHasOneEntry) {
    std::set<std::string> seen;
    for (const Recovery& e : Recoveries()) {
        EXPECT_TRUE(seen.insert(e.form).second) << "two entries for " << e.form;
        EXPECT_NE(FormEntry(e.form), nullptr) << e.form << " is no form of the list";
    }
    for (const FormRow& r : Forms())
        EXPECT_NE(RecoveryOf(r.form), nullptr) << r.form << " has no entry";
}

std::string StateName(QvReadState s) {
    switch (s) {
    case QvReadState::None: return "none";
    case QvReadState::Running: return "running";
    case QvReadState::Succeeded: return "read";
    case QvReadState::Failed: return "failed";
    case QvReadState::Absent: return "absent";
    }
    return "?";
}

// What a form shows of its reports (a status bar's simple text or its
// panels, whichever it shows; memo lines), each with the control's name.
std::vector<std::string> Told(TComponent* root) {
    std::vector<std::string> out;
    integritytest::EachComponent(root, [&](TComponent* c) {
        std::vector<std::string> texts;
        if (auto* bar = dynamic_cast<TStatusBar*>(c))
            texts.push_back(bar->ShownText());
        else if (auto* memo = dynamic_cast<TMemo*>(c))
            for (int k = 0; k < memo->Lines().Count(); ++k)
                texts.push_back(memo->Lines()[k]);
        for (const auto& t : texts)
            if (!t.empty()) out.push_back(c->Name() + ": " + t);
    });
    return out;
}

// What an opening on a device that answers everything, and an unchanged
// Apply after it, come to.
struct Reference {
    // Group name -> the read states of the groups made from its table.
    std::map<std::string, std::vector<std::string>> states;
    GroupObjects objects; // of the case's group
    std::vector<std::string> sets, boxes, report;
};

class Recover : public FormIntegrity {
protected:
    std::map<std::string, std::vector<std::string>> States(const FormRow& r) {
        std::map<std::string, std::vector<std::string>> out;
        for (const Group& g : r.groups) {
            std::vector<std::string>& states = out[g.name];
            for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
                if (integritytest::MadeFrom(*live, g.table))
                    states.push_back(StateName(live->ReadState()));
        }
        return out;
    }

    // The device is back from any restart an Apply gave.
    void Answering() {
        if (dev->control("state") != "ok running") {
            EXPECT_TRUE(dev->waitUntilAnswering());
        }
    }

    // The form goes.
    void Close() {
        dev->clearFaults();
        form.reset();
        Settle();
        Answering();
    }

    Reference Answered(const FormRow& r, const QvSNMPVar* table) {
        Reference ref;
        Open(r);
        ref.states = States(r);
        if (table) ref.objects = integritytest::ObjectsOf(table);
        if (r.apply) {
            dev->takeSetLog();
            PressApply(r);
            Answering();
            ref.sets = dev->takeSetLog();
            ref.boxes = boxes.texts;
        }
        ref.report = Told(form.get());
        Close();
        EXPECT_TRUE(dev->reset());
        dev->takeSetLog();
        boxes.texts.clear();
        waits.clear();
        return ref;
    }

    // The form was opened on a device that did not answer (some read
    // failed); the device answers again: Refresh, or nothing, then an
    // unchanged Apply, checked against the answered opening.
    void Recovered(const FormRow& r, const Recovery& e, const Reference& ref) {
        ASSERT_TRUE(dev->clearFaults());
        // Held answers that come late are dropped; a held write is no
        // write of the Apply.
        Settle();
        dev->takeSetLog();
        boxes.texts.clear();
        waits.clear();
        if (e.refresh) {
            e.refresh(form.get(), ui);
            Settle();
        } else if (e.reopen) {
            form.reset();
            Settle();
            Open(r);
        } else if (r.apply) {
            // The first Apply reads again what failed. What it read only now
            // the user has not seen yet: it may write nothing and show it
            // (the user goes on from there), or write as after an answered
            // opening; never a part.
            PressApply(r);
            Answering();
            const std::vector<std::string> first = dev->takeSetLog();
            if (!first.empty()) {
                EXPECT_EQ(first, ref.sets) << "the Apply that read again wrote a part";
                EXPECT_EQ(boxes.texts, ref.boxes) << "boxes other than an answered opening's";
            } else {
                for (const auto& t : boxes.texts)
                    EXPECT_FALSE(std::regex_search(t, FailureText()))
                        << "the Apply that read again tells a failure: " << t;
                // And it says that it only read: in the one text every form
                // uses, or where a form needs more (the old Admin's login) in
                // its own words of the same kind.
                std::vector<std::string> said = Told(form.get());
                said.insert(said.end(), boxes.texts.begin(), boxes.texts.end());
                static const std::regex ownWords("has been read from the device\\. Please");
                EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& t) {
                    return t.find(QvReadAgainText) != std::string::npos ||
                           std::regex_search(t, ownWords);
                })) << "the Apply that only read again does not say so: "
                    << ::testing::PrintToString(said);
            }
            boxes.texts.clear();
        }
        std::vector<std::string> shown = boxes.texts;
        dev->takeSetLog(); // commands a Refresh gives (get the log, detect clients)
        std::vector<std::string> sets;
        if (r.apply) {
            PressApply(r);
            Answering();
            sets = dev->takeSetLog();
            shown.insert(shown.end(), boxes.texts.begin(), boxes.texts.end());
        }
        const std::vector<std::string> report = Told(form.get());
        const auto states = States(r);
        Close();

        if (r.apply) {
            EXPECT_EQ(sets, ref.sets) << "the Apply after the device answered again writes "
                                         "otherwise than after an answered opening";
            EXPECT_EQ(shown, ref.boxes) << "boxes other than an answered opening's";
        } else {
            // What the answered opening read (or found absent) is read again.
            for (const auto& [group, was] : ref.states) {
                auto now = states.find(group);
                EXPECT_EQ(now == states.end() ? std::vector<std::string>{} : now->second, was)
                    << group << " is not read as in an answered opening";
            }
            EXPECT_EQ(shown, std::vector<std::string>{}) << "boxes after Refresh";
        }
        std::vector<std::string> failures;
        for (const auto& t : report)
            if (std::regex_search(t, FailureText())) failures.push_back(t);
        EXPECT_EQ(failures, std::vector<std::string>{})
            << "a failure is still told after the device answered again; the groups: "
            << ::testing::PrintToString(states)
            << "; after an answered opening it tells: " << ::testing::PrintToString(ref.report);
    }
};

// ---------------------------------------------------------------------------
// Opened on a silent device, then the device answers.

class SilentOpening : public Recover, public ::testing::WithParamInterface<FormCase> {};

TEST_P(SilentOpening, DeviceAnswersAgain) {
    const FormRow& r = *GetParam().row;
    const Recovery* e = RecoveryOf(r.form);
    ASSERT_NE(e, nullptr) << r.form << " has no entry";
    const Reference ref = Answered(r, nullptr);

    // Held far longer than the opening takes; clearFaults lets them go.
    ASSERT_TRUE(dev->fault("qvEnterprise", "timeout", "any", kHeldForGoodMs));
    ASSERT_TRUE(dev->fault("system", "timeout", "any", kHeldForGoodMs));
    // A command's write may wait longer than a read (detecting the clients).
    Open(r, 30000);
    if (!r.groups.empty()) {
        bool told = false;
        for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
            told = told || live->ReadFailed();
        std::vector<std::string> texts = Told(form.get());
        texts.insert(texts.end(), boxes.texts.begin(), boxes.texts.end());
        for (const auto& t : texts)
            told = told || std::regex_search(t, FailureText());
        EXPECT_TRUE(told) << "the silent device is not told";
    }
    Recovered(r, *e, ref);
}

INSTANTIATE_TEST_SUITE_P(Forms, SilentOpening, ::testing::ValuesIn(AllFormCases()),
                         [](const auto& info) { return std::string(info.param.row->form); });

// ---------------------------------------------------------------------------
// One time-out on one opening read, then the device answers.

// A row holds its group's reply this long at the most.
constexpr std::uint32_t kOneTimeOutCapMs = 25000;

class OneTimeOut : public Recover, public ::testing::WithParamInterface<Case> {};

TEST_P(OneTimeOut, DeviceAnswersAgain) {
    const Case& c = GetParam();
    const Recovery* e = RecoveryOf(c.row->form);
    ASSERT_NE(e, nullptr) << c.row->form << " has no entry";
    const Reference ref = Answered(*c.row, c.group->table);
    const GroupObjects& g = ref.objects;
    ASSERT_TRUE(g.found) << c.row->form << " makes no group of this table when it opens";
    ASSERT_FALSE(g.oids.empty());

    // A group that waits longer than a test may take is left to the silent
    // opening and failed read rows, which fail it at once.
    if (g.firstGiveUpMs > kOneTimeOutCapMs)
        GTEST_SKIP() << "the group waits " << g.firstGiveUpMs << " ms for a reply";
    // Just longer than the group waits for a reply.
    const int hold = static_cast<int>(g.replyBoundMs + kHoldMarginMs);
    for (const auto& oid : g.oids)
        ASSERT_TRUE(dev->fault(oid, "timeout", g.walk ? "next" : "get", hold));
    Open(*c.row, 20000 + static_cast<std::uint32_t>(hold));
    bool failed = false;
    for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
        if (integritytest::MadeFrom(*live, c.group->table)) failed = failed || live->ReadFailed();
    EXPECT_GT(Hits(g.oids), 0) << "the group is never read";
    EXPECT_TRUE(failed) << "the group's read did not fail";
    Recovered(*c.row, *e, ref);
}

INSTANTIATE_TEST_SUITE_P(Forms, OneTimeOut, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

// TFM_Waiting, the waiting dialog the forms show, has no row of its own: the rows check that it does not follow a failed or left-out write.
//
// Two properties every form keeps, one table row per form:
//
// - A group whose read failed holds nothing of the device. For each group a
//   form reads when it opens, that read fails; Apply pressed unchanged (every
//   question answered yes) leaves every object of the device as it was, and
//   when the group was the one Apply needs, no success is claimed.
// - A refused write leaves nothing half done. One value is changed, the
//   write of one group is refused; every object holds its old value or the
//   one the same Apply writes on a device that refuses nothing, and no
//   success is claimed.
//
// A new form gets its rows from one entry in Forms(): how it is opened, the
// variable tables of its groups (the objects to fail are taken from the
// groups made from them, with their instances), how its Apply is pressed,
// and for the second table one change and which groups Apply writes. A
// third table checks that every group a form reads when it opens has an
// entry.
#include "tests/forms/integrity/integrity_forms.h"
#include "tests/forms/integrity/optional_lists.h"

#include <memory>
#include <ostream>

namespace {

using namespace integritytest;

// ---------------------------------------------------------------------------
// Every group a form reads when it opens is found among the table's rows, so
// the rows below cover the whole form.

class EveryGroupHasARow : public FormIntegrity, public ::testing::WithParamInterface<FormCase> {};

TEST_P(EveryGroupHasARow, ReadAtOpen) {
    const FormRow& r = *GetParam().row;
    Open(r);
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (g->ReadState() == QvReadState::None) continue;
        bool listed = false;
        for (const Group& row : r.groups)
            listed = listed || integritytest::MadeFrom(*g, row.table);
        const QvSNMPVarList& vars = g->request.vars;
        EXPECT_TRUE(listed) << r.form << " reads a group with no row: " << vars.Name << " "
                            << (vars.Count() ? vars.Item(0)->Oid : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryGroupHasARow, ::testing::ValuesIn(FormCases()),
                         [](const auto& info) { return std::string(info.param.row->form); });

// ---------------------------------------------------------------------------
// A failed read, then Apply unchanged.

class FailedRead : public FormIntegrity, public ::testing::WithParamInterface<Case> {};

TEST_P(FailedRead, ApplyUnchangedWritesNothingItDidNotRead) {
    const Case& c = GetParam();
    const GroupObjects g = Probe(*c.row, c.group->table);
    const std::vector<std::string> commands = CommandObjects(*c.row);
    ASSERT_TRUE(g.found) << c.row->form << " makes no group of this table when it opens";
    ASSERT_FALSE(g.oids.empty());
    // A walk meets no error from a missing object (it just sees no rows), so
    // a walk is failed by a device that does not answer in time; where the
    // group waits too long for that, its walk is still running at Apply.
    const bool failsInTime = g.replyBoundMs + kHoldMarginMs <= kHoldCapMs;
    const int hold =
        failsInTime ? static_cast<int>(g.replyBoundMs + kHoldMarginMs) : kHeldForGoodMs;
    // A get fault would also refuse the Apply's sets (snmpd looks an object
    // up before it sets it), so it goes once the form has read; a walk's
    // fault meets only walks.
    for (const auto& oid : g.oids)
        ASSERT_TRUE(g.walk ? dev->fault(oid, "timeout", "next", hold)
                           : dev->fault(oid, "noSuchName", "get"));
    const auto before = State();

    const bool held = g.walk && !failsInTime;
    Open(*c.row, held ? kHoldCapMs : 20000, held);
    bool succeeded = false, failed = false;
    // An optional group the device refused: the firmware lacks it, so the
    // form leaves it out without a word, and nothing of it can be edited.
    bool lacking = true;
    std::vector<std::string> editableLacking;
    for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
        if (integritytest::MadeFrom(*live, c.group->table)) {
            succeeded = succeeded || live->ReadSucceeded();
            failed = failed || live->ReadFailed();
            lacking = lacking && live->probe && live->ReadFailed() &&
                      live->LastReadFailure().Code != QvTimedOutCode;
            if (const auto* edits = dynamic_cast<const QvSNMPRequest2Edits*>(live))
                for (int k = 0; k < edits->AssociationCount(); ++k)
                    for (const TControl* ctl : edits->Association(k)->controls)
                        if (QvControlEditable(ctl)) editableLacking.push_back(ctl->Name());
        }
    lacking = lacking && failed;
    // What the user is told of every failed read of the form.
    std::vector<std::string> failures;
    for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
        if (live->ReadFailed()) failures.push_back(live->LastReadFailure().Message);
    std::vector<std::string> told = integritytest::ReportTexts(form.get());
    told.insert(told.end(), boxes.texts.begin(), boxes.texts.end());
    const std::vector<std::string> nulls = integritytest::NullShown(form.get());
    std::vector<std::string> sets = dev->takeSetLog();
    const int hits = Hits(g.oids);
    if (!g.walk) dev->clearFaults();
    std::vector<std::string> applySets, applyBoxes;
    if (c.row->apply) {
        PressApply(*c.row, held ? kHoldCapMs : 20000, held);
        applySets = dev->takeSetLog();
        applyBoxes = boxes.texts;
        sets.insert(sets.end(), applySets.begin(), applySets.end());
    }
    EXPECT_GT(hits + Hits(g.oids), 0) << "the group is never read";
    EXPECT_FALSE(succeeded) << "the group read what it should not have";
    const std::vector<std::string> claims = Claims(form.get());
    const bool waited = WaitedAfterWrite();
    // Held answers go, then the form goes (it can always be closed).
    dev->clearFaults();
    CloseForm();
    for (const auto& oid : dev->takeSetLog())
        sets.push_back(oid);

    std::vector<std::string> changed;
    const std::set<std::string> setByTheForm = Commands(*c.row);
    for (const auto& d : Third(before, State(), nullptr))
        if (!setByTheForm.count(d.substr(0, d.find(':')))) changed.push_back(d);
    EXPECT_EQ(changed, std::vector<std::string>{}) << "objects changed after a failed read";
    // Not even the value it holds is written back.
    std::vector<std::string> unreadSets;
    for (const auto& oid : sets)
        if (integritytest::Under(oid, g.oids) && !integritytest::Under(oid, commands))
            unreadSets.push_back(oid);
    EXPECT_EQ(unreadSets, std::vector<std::string>{}) << "sets reached the group it did not read";
    int written = 0;
    for (const Group& other : c.row->groups)
        written += other.written ? 1 : 0;
    // With the one group Apply writes unread, nothing was written.
    if (!c.row->apply || (c.group->written && written == 1)) {
        EXPECT_EQ(claims, std::vector<std::string>{}) << "success claimed for nothing written";
        EXPECT_FALSE(waited);
    }

    // The user sees that the read failed, and no value that is none.
    EXPECT_EQ(nulls, std::vector<std::string>{}) << "controls show \"(NULL)\"";
    const std::regex& failure = FailureText();
    if (lacking) {
        EXPECT_EQ(editableLacking, std::vector<std::string>{})
            << "settings the device lacks can be edited";
    } else if (failed) {
        static const std::regex fine("Get OK|Ok!");
        bool shown = false;
        std::vector<std::string> fineTexts;
        for (const auto& t : told) {
            for (const auto& f : failures)
                shown = shown || (!f.empty() && t.find(f) != std::string::npos);
            shown = shown || std::regex_search(t, failure);
        }
        EXPECT_TRUE(shown) << "no failure is shown; the form says: "
                           << ::testing::PrintToString(told);
        // The log's "Get OK." tells its Get Log, the latest outcome; the
        // failure was told before it, and is still shown (above). Log
        // Settings opens from the log form, whose line it shares.
        const std::string form = c.row->form;
        const bool logOutcome = form == "TLogForm" || form == "TLogSetForm";
        for (const auto& t : told)
            if (std::regex_search(t, fine) && !(logOutcome && t == "Get OK."))
                fineTexts.push_back(t);
        EXPECT_EQ(fineTexts, std::vector<std::string>{}) << "a success shown after the failure";
    }

    // Apply unchanged is refused by no check on what the user cannot edit:
    // it writes the rest after asking, or ends with the read failure alone.
    if (c.row->apply && failed && !lacking) {
        bool asked = false, wrote = false;
        std::vector<std::string> refusals;
        for (const auto& t : applyBoxes) {
            if (t.rfind(kAskFirst, 0) == 0) {
                asked = true;
                continue;
            }
            // The read failure itself, in the layer's words or the form's.
            bool known = std::regex_search(t, failure);
            for (const auto& f : failures)
                known = known || (!f.empty() && t.find(f) != std::string::npos);
            if (!known) refusals.push_back(t);
        }
        for (const auto& oid : applySets)
            wrote = wrote || !integritytest::Under(oid, commands);
        if (!wrote) {
            EXPECT_EQ(refusals, std::vector<std::string>{}) << "Apply was refused";
        }
        if (wrote && c.group->written) {
            EXPECT_TRUE(asked) << "settings were written without saying what stays unread";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FailedRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Every form has an entry, and every command of a form goes out, also after
// its own object could not be read when the form opened.

TEST(FormTable, EveryFormOfTheProgramHasOneEntry) {
    std::set<std::string> seen;
    for (const FormRow& r : Forms())
        EXPECT_TRUE(seen.insert(r.form).second) << "two entries for " << r.form;
    for (const std::string& name : ProgramFormNames())
        EXPECT_NE(FormEntry(name), nullptr) << name << " has no entry";
}

struct CommandCase {
    const FormRow* row;
    const Command* command;
    std::string name;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<CommandCase> CommandCases() {
    std::vector<CommandCase> out;
    for (const FormRow& r : Forms())
        for (const Command& o : r.orders)
            out.push_back({&r, &o, std::string(r.form) + "_" + o.name});
    return out;
}

class CommandGoesOut : public FormIntegrity, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandGoesOut, AfterItsObjectWasNotRead) {
    const CommandCase& c = GetParam();
    const Command& o = *c.command;
    const std::string object = o.table[o.variable].Oid;
    // The command's group, when the form reads it at opening, fails.
    const Group* own = nullptr;
    for (const Group& g : c.row->groups)
        if (g.table == o.table) own = &g;
    // With every read answered, the command goes out: the entry is right.
    Open(*c.row);
    dev->takeSetLog();
    o.give(form.get(), ui);
    Settle();
    const std::vector<std::string> plain = dev->takeSetLog();
    CloseForm();
    ASSERT_TRUE(std::any_of(plain.begin(), plain.end(), [&](const std::string& oid) {
        return integritytest::Under(oid, {object});
    })) << object << " is not set even when every read is answered";
    ASSERT_TRUE(dev->reset());

    GroupObjects g;
    if (own) {
        g = Probe(*c.row, own->table);
        ASSERT_TRUE(g.found && !g.oids.empty());
        const int hold = static_cast<int>(g.replyBoundMs + kHoldMarginMs);
        const bool silent = (o.silent || g.walk) && g.replyBoundMs + kHoldMarginMs <= kHoldCapMs;
        // An optional group that "no such object" leaves absent is not
        // written; only a silent device fails it.
        bool optional = false;
        for (const OptionalObject& listed : OptionalGroups().at(c.row->form))
            optional = optional || integritytest::Under(FirstOid(o.table), {listed.oid});
        if (optional && !silent)
            GTEST_SKIP() << "the group waits longer for a reply than a case holds one back";
        for (const auto& oid : g.oids)
            ASSERT_TRUE(silent ? dev->fault(oid, "timeout", g.walk ? "next" : "get", hold)
                               : dev->fault(oid, "noSuchName", g.walk ? "next" : "get"));
    }
    Open(*c.row);
    if (own) {
        bool failed = false;
        for (const QvSNMPRequest2Controls* live : QvSNMPRequest2Controls::Live())
            if (integritytest::MadeFrom(*live, own->table)) failed = failed || live->ReadFailed();
        EXPECT_TRUE(failed) << "the command's group was read";
    }
    // The device answers again; the user gives the command.
    ASSERT_TRUE(dev->clearFaults());
    dev->takeSetLog();
    waits.clear();
    boxes.texts.clear();
    o.give(form.get(), ui);
    Settle();
    const std::vector<std::string> sets = dev->takeSetLog();
    CloseForm();
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const std::string& oid) {
        return integritytest::Under(oid, {object});
    }))
        << object << " was not set; sets: " << ::testing::PrintToString(sets)
        << "; boxes: " << ::testing::PrintToString(boxes.texts);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandGoesOut, ::testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// One change, the write of one group refused.

class RefusedWrite : public FormIntegrity, public ::testing::WithParamInterface<Case> {};

TEST_P(RefusedWrite, EveryObjectOldOrNew) {
    const Case& c = GetParam();
    const GroupObjects g = Probe(*c.row, c.group->table);
    ASSERT_TRUE(g.found && !g.oids.empty());
    const auto before = State();

    // What the same change writes when nothing is refused.
    Open(*c.row);
    c.row->change(form.get());
    PressApply(*c.row);
    CloseForm();
    const auto wanted = State();
    dev->reset();
    dev->takeSetLog();

    Open(*c.row);
    for (const auto& oid : g.oids)
        ASSERT_TRUE(dev->fault(oid, "genErr", "set"));
    c.row->change(form.get());
    PressApply(*c.row);
    const int hits = Hits(g.oids);
    const std::vector<std::string> claims = Claims(form.get());
    const bool waited = WaitedAfterWrite();
    form.reset();
    Settle();
    dev->clearFaults();
    if (dev->control("state") != "ok running") dev->waitUntilAnswering();

    EXPECT_GT(hits, 0) << "Apply did not write the group";
    std::vector<std::string> third;
    const std::set<std::string> commands = Commands(*c.row);
    for (const auto& d : Third(before, State(), &wanted))
        if (!commands.count(d.substr(0, d.find(':')))) third.push_back(d);
    EXPECT_EQ(third, std::vector<std::string>{})
        << "objects hold a value that is neither the old nor the chosen one";
    if (hits > 0 && !c.group->resultIgnored) {
        EXPECT_EQ(claims, std::vector<std::string>{}) << "success claimed after a refused write";
        EXPECT_FALSE(waited);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, RefusedWrite, ::testing::ValuesIn(WriteCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

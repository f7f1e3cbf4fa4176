// Two more properties every form keeps, one row per form and group:
//
// - An optional read the device does not have is no failure. Each group a
//   form reads as optional when it opens is taken out of the device; the
//   form opens without a box or a failure text, the group ends absent, and
//   an unchanged Apply asks nothing and writes nothing of it. The same forms
//   open cleanly on every firmware that lacks optional objects.
// - A No to the question of an Apply that leaves unread settings writes
//   nothing at all, claims nothing and leaves the form as it was.
//
// Optional groups are found on the form itself (the groups it marks as
// probes), so a new form or group gets its rows from its entry in Forms().
#include "tests/forms/integrity/integrity_forms.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace integritytest;

// Texts that tell of a failure, or show a value that is none.
std::vector<std::string> Failures(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (std::regex_search(t, FailureText()) || t.find("(NULL)") != std::string::npos)
            out.push_back(t);
    return out;
}

// What the form's groups made from one table are, after an opening on a
// device that answers everything.
struct GroupLook {
    GroupObjects objects;
    bool readAtOpen = false; // some group of the table was read
    bool probe = false;      // every group of the table read is optional
};

// Each group made from the table, with whether it is read at opening.
GroupLook LookAtLive(const QvSNMPVar* table) {
    GroupLook out;
    out.objects = integritytest::ObjectsOf(table);
    bool allProbes = true;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (!integritytest::MadeFrom(*g, table) || g->ReadState() == QvReadState::None) continue;
        out.readAtOpen = true;
        allProbes = allProbes && g->probe;
    }
    out.probe = out.readAtOpen && allProbes;
    return out;
}

// The failure of every group of the form that failed, with its table.
std::vector<std::string> FailedGroups() {
    std::vector<std::string> out;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live())
        if (g->ReadFailed())
            out.push_back(g->request.vars.Name + " " +
                          (g->request.vars.Count() ? g->request.vars.Item(0)->Oid : "") + ": " +
                          g->LastReadFailure().Message);
    return out;
}

class AbsentFixture : public FormIntegrity {
protected:
    // Opens the form on a device that answers everything, looks at the
    // groups of the table, and closes it again.
    GroupLook Look(const FormRow& r, const QvSNMPVar* table) {
        Open(r);
        GroupLook look = LookAtLive(table);
        form.reset();
        Settle();
        dev->reset();
        dev->takeSetLog();
        return look;
    }

    // The opening failed nothing and said nothing of a failure.
    void ExpectOpenedWithoutAWord() {
        EXPECT_EQ(FailedGroups(), std::vector<std::string>{}) << "reads failed";
        EXPECT_EQ(boxes.texts, std::vector<std::string>{}) << "boxes at opening";
        EXPECT_EQ(Failures(integritytest::ReportTexts(form.get())), std::vector<std::string>{})
            << "the form reports a failure at opening";
        EXPECT_EQ(integritytest::NullShown(form.get()), std::vector<std::string>{})
            << "controls show \"(NULL)\"";
    }

    // An unchanged Apply, which asks nothing of what the device lacks and
    // claims no error; the sets it sent.
    std::vector<std::string> ApplyAskingNothing(const FormRow& r) {
        PressApply(r);
        std::vector<std::string> asked;
        for (const auto& t : boxes.texts)
            if (t.rfind(kAskFirst, 0) == 0) asked.push_back(t);
        EXPECT_EQ(asked, std::vector<std::string>{}) << "Apply asks about settings the device lacks";
        EXPECT_EQ(Failures(boxes.texts), std::vector<std::string>{}) << "Apply claims an error";
        EXPECT_EQ(Failures(integritytest::ReportTexts(form.get())), std::vector<std::string>{})
            << "the form reports a failure after Apply";
        return dev->takeSetLog();
    }
};

// ---------------------------------------------------------------------------
// Each optional read absent.

class AbsentOptionalRead : public AbsentFixture, public ::testing::WithParamInterface<FormCase> {
protected:
    // One optional group taken out of the device, then the form opened.
    void CheckLeftOut(const FormRow& r, const QvSNMPVar* table, const GroupLook& look);
};

// Each group the form reads as optional, one after the other; which groups
// are optional only an opening shows.
TEST_P(AbsentOptionalRead, LeftOutWithoutAWord) {
    const FormRow& r = *GetParam().row;
    std::vector<std::pair<const Group*, GroupLook>> optional;
    for (const Group& g : r.groups) {
        const GroupLook look = Look(r, g.table);
        if (look.objects.found && look.probe) optional.push_back({&g, look});
    }
    for (const auto& [g, look] : optional) {
        SCOPED_TRACE(g->name);
        CheckLeftOut(r, g->table, look);
        dev->reset();
        dev->takeSetLog();
        boxes.texts.clear();
    }
}

void AbsentOptionalRead::CheckLeftOut(const FormRow& r, const QvSNMPVar* table,
                                      const GroupLook& look) {
    ASSERT_FALSE(look.objects.oids.empty());
    for (const auto& oid : look.objects.oids)
        ASSERT_TRUE(dev->remove(oid)) << oid;
    const std::vector<std::string>& absent = look.objects.oids;

    Open(r);
    std::vector<std::string> notAbsent;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (!integritytest::MadeFrom(*g, table) || g->ReadState() == QvReadState::None) continue;
        // A walk of a table the device lacks meets no error: it shows no rows.
        if (!g->ReadAbsent() && !(g->request.vars.IsTable() && g->ReadSucceeded()))
            notAbsent.push_back(g->request.vars.Name + " ended " +
                                std::to_string(static_cast<int>(g->ReadState())) + " " +
                                g->LastReadFailure().Message);
    }
    EXPECT_EQ(notAbsent, std::vector<std::string>{}) << "the group the device lacks is not absent";
    ExpectOpenedWithoutAWord();
    std::vector<std::string> sets = dev->takeSetLog();

    if (r.apply) {
        const std::vector<std::string> applySets = ApplyAskingNothing(r);
        sets.insert(sets.end(), applySets.begin(), applySets.end());
    }
    CloseForm();
    for (const auto& oid : dev->takeSetLog())
        sets.push_back(oid);
    std::vector<std::string> absentSets;
    for (const auto& oid : sets)
        if (integritytest::Under(oid, absent)) absentSets.push_back(oid);
    EXPECT_EQ(absentSets, std::vector<std::string>{}) << "sets reached objects the device lacks";
}

INSTANTIATE_TEST_SUITE_P(Forms, AbsentOptionalRead, ::testing::ValuesIn(AllFormCases()),
                         [](const auto& info) { return std::string(info.param.row->form); });

// ---------------------------------------------------------------------------
// Firmware that lacks optional objects: the forms that read them, by form.
// Every form of Forms() has an entry; an empty one reads nothing a variant
// lacks.

const std::map<std::string, std::vector<std::string>>& VariantsOfForm() {
    static const std::map<std::string, std::vector<std::string>> variants = {
        {"TFM_Admin", {}},
        {"TFM_AdminNew", {}},
        {"TFM_Misc", {}},
        // Its restart and factory default are one group, and no optional one:
        // on no-factory-default the opening's failure is told in its status
        // bar, and the restart still goes out alone (see below).
        {"TFM_Sytem", {}},
        {"TFM_LanCfg", {}},
        {"TFM_DHCP", {}},
        {"TFM_StaticIP", {}},
        {"TFM_CfgFile", {}},
        {"TFM_Firmware", {}},
        {"TLogForm", {}},
        {"TLogSetForm", {}},
        {"TClientInformation", {"no-client-info"}},
        {"TFM_DevInfo", {"no-cpu-memory"}},
        {"TFM_Static", {"no-byte-counts"}},
        {"TFM_Encrypt", {}},
        {"TFM_Filter", {}},
        {"TFM_FilterMAC", {}},
        {"TFM_MACAddr", {}},
        {"TFM_Group", {}},
        {"TFM_ModeCFG", {}},
        {"TFM_MultiSSIDForm", {}},
        {"TFM_MultiSSIDNewForm", {"no-accounting", "no-priority", "no-backup-radius"}},
        {"TFM_Performace", {"no-wifimode", "old-bg"}},
        {"TFM_RogueForm", {}},
        {"TFM_Wirless",
         {"no-accounting", "no-wifimode", "no-channel-lists", "no-backup-radius", "old-bg"}},
    };
    return variants;
}

TEST(VariantTable, EveryFormHasAnEntry) {
    for (const FormRow& r : Forms())
        EXPECT_TRUE(VariantsOfForm().count(r.form)) << r.form << " has no entry";
    for (const auto& [form, profiles] : VariantsOfForm())
        EXPECT_NE(FormEntry(form), nullptr) << form << " is not a form of Forms()";
}

struct VariantCase {
    const FormRow* row;
    std::string profile;
    std::string name;
};
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<VariantCase> VariantCases() {
    std::vector<VariantCase> out;
    for (const FormRow& r : Forms()) {
        auto it = VariantsOfForm().find(r.form);
        if (it == VariantsOfForm().end()) continue;
        for (const auto& profile : it->second) {
            std::string name = std::string(r.form) + "_" + profile;
            std::replace(name.begin(), name.end(), '-', '_');
            out.push_back({&r, profile, name});
        }
    }
    return out;
}

class AbsentOnVariant : public AbsentFixture, public ::testing::WithParamInterface<VariantCase> {
protected:
    // A device of the case's firmware, started once per program.
    lmrtest::SimDevice* Device() override {
        static std::unique_ptr<lmrtest::SimDevice> device;
        const std::string& profile = GetParam().profile;
        if (!device || profile_ != profile) {
            device.reset();
            lmrtest::SimOptions options;
            options.profile = profile;
            device = std::make_unique<lmrtest::SimDevice>(options);
            if (!device->start()) return device.get();
            profile_ = profile;
        }
        return device.get();
    }

private:
    static inline std::string profile_;
};

TEST_P(AbsentOnVariant, OpensWithoutAWord) {
    const VariantCase& c = GetParam();
    Open(*c.row);
    ExpectOpenedWithoutAWord();
    if (c.row->apply) {
        dev->takeSetLog();
        ApplyAskingNothing(*c.row);
    }
    CloseForm();
}

// A restart on a device without the factory default command is the restart
// alone, and goes through.
class RestartOnVariant : public AbsentOnVariant {};

TEST_P(RestartOnVariant, SendsTheRestartAlone) {
    const VariantCase& c = GetParam();
    const Command* restart = nullptr;
    for (const Command& o : c.row->orders)
        if (std::string(o.name) == "Restart") restart = &o;
    ASSERT_NE(restart, nullptr);
    const std::string object = restart->table[restart->variable].Oid;
    Open(*c.row);
    // What the opening said stays; the restart adds no failure of its own.
    const std::vector<std::string> opening = integritytest::ReportTexts(form.get());
    dev->takeSetLog();
    boxes.texts.clear();
    waits.clear();
    restart->give(form.get(), ui);
    Settle();
    const std::vector<std::string> sets = dev->takeSetLog();
    std::vector<std::string> told;
    for (const auto& t : integritytest::ReportTexts(form.get()))
        if (std::find(opening.begin(), opening.end(), t) == opening.end()) told.push_back(t);
    CloseForm();
    ASSERT_FALSE(sets.empty()) << "nothing was set";
    std::vector<std::string> others;
    for (const auto& oid : sets)
        if (!integritytest::Under(oid, {object})) others.push_back(oid);
    EXPECT_EQ(others, std::vector<std::string>{}) << "the restart carries more than itself";
    EXPECT_EQ(Failures(boxes.texts), std::vector<std::string>{}) << "the restart claims an error";
    EXPECT_EQ(Failures(told), std::vector<std::string>{}) << "the form reports a failure";
}

INSTANTIATE_TEST_SUITE_P(Forms, AbsentOnVariant, ::testing::ValuesIn(VariantCases()),
                         [](const auto& info) { return info.param.name; });

std::vector<VariantCase> RestartCases() {
    return {{FormEntry("TFM_Sytem"), "no-factory-default", "TFM_Sytem_no_factory_default"}};
}

INSTANTIATE_TEST_SUITE_P(Forms, RestartOnVariant, ::testing::ValuesIn(RestartCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// A No to the question.

// What the user sees in the form's controls, by name.
std::map<std::string, std::string> Values(TComponent* root) {
    std::map<std::string, std::string> out;
    int unnamed = 0;
    integritytest::EachComponent(root, [&](TComponent* c) {
        std::string value;
        if (auto* e = dynamic_cast<TEdit*>(c)) {
            value = e->Text();
        } else if (auto* cb = dynamic_cast<TComboBox*>(c)) {
            value = cb->Text() + " #" + std::to_string(cb->ItemIndex());
        } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            value = box->Checked() ? "checked" : "unchecked";
        } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
            value = radio->Checked() ? "checked" : "unchecked";
        } else {
            return;
        }
        std::string name = c->Name();
        if (name.empty()) name = "#" + std::to_string(++unnamed);
        out[name] = value;
    });
    return out;
}

std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [name, value] : before) {
        auto it = after.find(name);
        const std::string now = it == after.end() ? "(gone)" : it->second;
        if (now != value) out.push_back(name + ": " + value + " -> " + now);
    }
    return out;
}

// The groups an unchanged Apply writes: with one of them unread, the Apply
// asks, or writes nothing at all.
std::vector<Case> ApplyCases() {
    std::vector<Case> out;
    for (const Case& c : ReadCases())
        if (c.row->apply && c.group->written) out.push_back(c);
    return out;
}

// The question of an Apply that leaves unread settings is answered No.
class NoToTheQuestion : public AbsentFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        AbsentFixture::SetUp();
        boxes.declined = kAskFirst;
    }
};

TEST_P(NoToTheQuestion, WritesNothingAtAll) {
    const Case& c = GetParam();
    const GroupLook look = Look(*c.row, c.group->table);
    if (!look.objects.found || !look.readAtOpen)
        GTEST_SKIP() << "the form reads no group of this table when it opens";
    ASSERT_FALSE(look.objects.oids.empty());
    // Failed as the failed read table does: an error answer for a get, a
    // silent device for a walk (which meets no error) or an optional read
    // (for which an error answer means absent).
    const bool silent = look.objects.walk || look.probe;
    const std::uint32_t hold = look.objects.replyBoundMs + kHoldMarginMs;
    if (silent && hold > kHoldCapMs)
        GTEST_SKIP() << "the group waits longer for a reply than a case holds one back";
    for (const auto& oid : look.objects.oids)
        ASSERT_TRUE(silent ? dev->fault(oid, "timeout", look.objects.walk ? "next" : "get",
                                        static_cast<int>(hold))
                           : dev->fault(oid, "noSuchName", "get"));

    Open(*c.row);
    const auto state = State();
    const auto values = Values(form.get());
    const std::vector<std::string> toldBefore = integritytest::ReportTexts(form.get());
    dev->takeSetLog();
    waits.clear();
    boxes.texts.clear();
    c.row->apply(form.get(), ui);
    Settle();
    const std::vector<std::string> sets = dev->takeSetLog();

    auto question = std::find_if(boxes.texts.begin(), boxes.texts.end(),
                                 [](const std::string& t) { return t.rfind(kAskFirst, 0) == 0; });
    // With nothing else to write it asks nothing, and writes nothing: the
    // same checks hold from the click on.
    const bool asked = question != boxes.texts.end();
    const auto after = asked ? question + 1 : boxes.texts.begin();
    SCOPED_TRACE(asked ? "asked, answered No" : "asked nothing");

    EXPECT_EQ(sets, std::vector<std::string>{}) << "a No wrote something";
    static const std::regex error("Error|error|faild|fail");
    std::vector<std::string> errors;
    for (auto it = after; it != boxes.texts.end(); ++it)
        if (std::regex_search(*it, error)) errors.push_back("box: " + *it);
    const std::set<std::string> old(toldBefore.begin(), toldBefore.end());
    for (const auto& t : integritytest::ReportTexts(form.get()))
        if (!old.count(t) && std::regex_search(t, error)) errors.push_back("status: " + t);
    EXPECT_EQ(errors, std::vector<std::string>{}) << "an error shown after the No";
    EXPECT_EQ(Claims(form.get()), std::vector<std::string>{}) << "success claimed after the No";
    const std::vector<TForm*> open = TForm::Forms();
    EXPECT_NE(std::find(open.begin(), open.end(), form.get()), open.end()) << "the form is gone";
    EXPECT_EQ(form->ModalResult(), mrNone) << "the form closes after the No";
    EXPECT_EQ(Changed(values, Values(form.get())), std::vector<std::string>{})
        << "the form's values changed after the No";
    EXPECT_EQ(Third(state, State(), nullptr), std::vector<std::string>{})
        << "the device changed after the No";

    dev->clearFaults();
    CloseForm();
}

INSTANTIATE_TEST_SUITE_P(Forms, NoToTheQuestion, ::testing::ValuesIn(ApplyCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

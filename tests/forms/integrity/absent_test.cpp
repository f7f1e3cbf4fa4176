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
// Which groups are optional is written down apart from the forms
// (optional_lists.h): each form's probe flags must equal its list, every
// other group fails on "no such object", and each listed group is taken out
// of the device in turn.
#include "tests/forms/integrity/integrity_forms.h"
#include "tests/forms/integrity/optional_lists.h"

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

// One group of the opened form, as the device sees it.
struct FormGroup {
    std::string key; // its name and objects: the same group at every opening
    GroupObjects objects;
    bool probe = false;
    bool listed = false;
};

bool Listed(const QvSNMPRequest2Controls& g, const OptionalList& list) {
    const QvSNMPVarList& vars = g.request.vars;
    for (int i = 0; i < vars.Count(); ++i) {
        const char* oid = vars.Item(i)->Oid;
        if (!oid || !*oid) continue;
        for (const OptionalObject& o : list)
            if (integritytest::Under(oid, {o.oid})) return true;
    }
    return false;
}

const OptionalList& ListOf(const FormRow& r) {
    static const OptionalList none;
    auto it = OptionalGroups().find(r.form);
    return it == OptionalGroups().end() ? none : it->second;
}

// The groups of the forms open now that their opening read (not the main
// window's, nor a background read).
std::vector<FormGroup> GroupsRead(const TWinControl* mainWindow, const OptionalList& list) {
    std::vector<FormGroup> out;
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        if (g->background || g->owner == mainWindow || g->ReadState() == QvReadState::None)
            continue;
        FormGroup f;
        const QvSNMPVarList& vars = g->request.vars;
        f.key = vars.Name;
        f.objects.found = true;
        f.objects.walk = vars.IsTable();
        f.objects.replyBoundMs = QvReplyBoundMs(g->request);
        for (int i = 0; i < vars.Count(); ++i) {
            const QvSNMPVar* v = vars.Item(i);
            if (!v->Oid || !*v->Oid) continue;
            f.key += std::string(" ") + v->Oid;
            if (v->Access & (QvAccess::Invalid | QvAccess::Derived | QvAccess::NotAccess)) continue;
            std::string oid = g->request.BaseOid(i);
            if (vars.ItemType == SVT_SV) oid += ".0";
            f.objects.oids.push_back(oid);
        }
        f.probe = g->probe;
        f.listed = Listed(*g, list);
        out.push_back(f);
    }
    return out;
}

const QvSNMPRequest2Controls* LiveGroup(const std::string& key) {
    for (const QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
        std::string own = g->request.vars.Name;
        for (int i = 0; i < g->request.vars.Count(); ++i) {
            const char* oid = g->request.vars.Item(i)->Oid;
            if (oid && *oid) own += std::string(" ") + oid;
        }
        if (own == key && g->ReadState() != QvReadState::None) return g;
    }
    return nullptr;
}

TEST(OptionalListTable, EveryFormHasAList) {
    for (const FormRow& r : Forms())
        EXPECT_TRUE(OptionalGroups().count(r.form)) << r.form << " has no list";
    for (const auto& [form, list] : OptionalGroups())
        EXPECT_NE(FormEntry(form), nullptr) << form << " is not a form of Forms()";
}

class AbsentFixture : public FormIntegrity {
protected:
    // The groups the form reads when it opens on a device that answers
    // everything; the form is closed again.
    std::vector<FormGroup> GroupsAtOpening(const FormRow& r) {
        Open(r);
        std::vector<FormGroup> groups = GroupsRead(main, ListOf(r));
        form.reset();
        Settle();
        dev->reset();
        dev->takeSetLog();
        boxes.texts.clear();
        return groups;
    }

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
        EXPECT_EQ(asked, std::vector<std::string>{})
            << "Apply asks about settings the device lacks";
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
    void CheckLeftOut(const FormRow& r, const FormGroup& group);
};

// Each form marks as optional exactly the groups on its list.
TEST_P(AbsentOptionalRead, ProbesAreTheListedGroups) {
    const FormRow& r = *GetParam().row;
    std::vector<std::string> wrong;
    for (const FormGroup& g : GroupsAtOpening(r))
        if (g.probe != g.listed)
            wrong.push_back(g.key + (g.listed ? ": listed, not marked optional"
                                              : ": marked optional, not listed"));
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A group not on the list is required: the device saying it has no such
// object fails its read, and the form says so.
TEST_P(AbsentOptionalRead, AnyOtherGroupFailsOnNoSuchName) {
    const FormRow& r = *GetParam().row;
    for (const FormGroup& g : GroupsAtOpening(r)) {
        // A walk meets no such error: the device just shows no rows.
        if (g.listed || g.objects.walk || g.objects.oids.empty()) continue;
        SCOPED_TRACE(g.key);
        for (const auto& oid : g.objects.oids)
            ASSERT_TRUE(dev->fault(oid, "noSuchName", "get"));
        Open(r);
        const QvSNMPRequest2Controls* live = LiveGroup(g.key);
        if (live) {
            EXPECT_TRUE(live->ReadFailed())
                << "ended " << static_cast<int>(live->ReadState()) << " on no such object";
            std::vector<std::string> told = integritytest::ReportTexts(form.get());
            told.insert(told.end(), boxes.texts.begin(), boxes.texts.end());
            bool shown = false;
            for (const auto& t : told)
                shown = shown || std::regex_search(t, FailureText());
            EXPECT_TRUE(shown) << "no failure is shown; the form says: "
                               << ::testing::PrintToString(told);
        }
        dev->clearFaults();
        CloseForm();
        dev->reset();
        dev->takeSetLog();
        boxes.texts.clear();
    }
}

// Each group on the form's list, taken out of the device one after the other.
TEST_P(AbsentOptionalRead, LeftOutWithoutAWord) {
    const FormRow& r = *GetParam().row;
    for (const FormGroup& g : GroupsAtOpening(r)) {
        if (!g.listed) continue;
        SCOPED_TRACE(g.key);
        CheckLeftOut(r, g);
        dev->reset();
        dev->takeSetLog();
        boxes.texts.clear();
    }
}

void AbsentOptionalRead::CheckLeftOut(const FormRow& r, const FormGroup& group) {
    ASSERT_FALSE(group.objects.oids.empty());
    for (const auto& oid : group.objects.oids)
        ASSERT_TRUE(dev->remove(oid)) << oid;
    const std::vector<std::string>& absent = group.objects.oids;

    Open(r);
    if (const QvSNMPRequest2Controls* g = LiveGroup(group.key)) {
        // A walk of a table the device lacks meets no error: it shows no rows.
        if (!g->ReadAbsent() && !(g->request.vars.IsTable() && g->ReadSucceeded()))
            ADD_FAILURE() << "the group the device lacks is not absent: ended "
                          << static_cast<int>(g->ReadState()) << " "
                          << g->LastReadFailure().Message;
    }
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
// Firmware that lacks optional objects (FirmwareVariants()).

// Each listed object has its firmware among its form's.
TEST(VariantTable, EveryListedObjectHasItsFirmware) {
    for (const auto& [form, list] : OptionalGroups())
        for (const OptionalObject& o : list) {
            bool found = false;
            for (const FirmwareVariant& v : FirmwareVariants())
                found = found ||
                        (form == v.form && std::string(o.variant) == v.profile &&
                         std::any_of(v.lacks.begin(), v.lacks.end(), [&](const std::string& l) {
                             return integritytest::Under(o.oid, {l}) ||
                                    integritytest::Under(l, {o.oid});
                         }));
            EXPECT_TRUE(found) << form << ": " << o.name << " has no firmware " << o.variant;
        }
    for (const FirmwareVariant& v : FirmwareVariants())
        EXPECT_NE(FormEntry(v.form), nullptr) << v.form << " is not a form of Forms()";
}

struct VariantCase {
    const FormRow* row;
    const FirmwareVariant* variant;
    std::string name;
};
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<VariantCase> VariantCases() {
    std::vector<VariantCase> out;
    for (const FirmwareVariant& v : FirmwareVariants()) {
        const FormRow* r = FormEntry(v.form);
        if (!r) continue;
        std::string name = std::string(v.form) + "_" + v.profile;
        std::replace(name.begin(), name.end(), '-', '_');
        out.push_back({r, &v, name});
    }
    return out;
}

// The controls under root with this name.
std::vector<TControl*> Named(TComponent* root, const std::string& name) {
    std::vector<TControl*> out;
    integritytest::EachComponent(root, [&](TComponent* c) {
        if (c->Name() != name) return;
        if (auto* ctl = dynamic_cast<TControl*>(c)) out.push_back(ctl);
    });
    return out;
}

class AbsentOnVariant : public AbsentFixture {
protected:
    // A device of the case's firmware, started once per program.
    lmrtest::SimDevice* Device() override {
        static std::unique_ptr<lmrtest::SimDevice> device;
        const std::string profile = Profile();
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
    virtual std::string Profile() const = 0;

    // Turns the forms' requests to another device.
    void Use(lmrtest::SimDevice* d) {
        dev = d;
        g_DefaultDevice.Address = d->host();
        g_DefaultDevice.Port = static_cast<uint16_t>(d->port());
    }

private:
    static inline std::string profile_;
};

class FirmwareWithout : public AbsentOnVariant, public ::testing::WithParamInterface<VariantCase> {
protected:
    std::string Profile() const override { return GetParam().variant->profile; }

    // The objects an unchanged Apply sets on the full firmware.
    std::set<std::string> SetsOnFullFirmware(const FormRow& r) {
        lmrtest::SimDevice* variant = dev;
        Use(&lmrtest::SimDevice::shared());
        dev->reset();
        Open(r);
        dev->takeSetLog();
        PressApply(r);
        const std::vector<std::string> sets = dev->takeSetLog();
        CloseForm();
        dev->reset();
        dev->takeSetLog();
        Use(variant);
        boxes.texts.clear();
        return {sets.begin(), sets.end()};
    }
};

TEST_P(FirmwareWithout, OpensAndAppliesWithoutAWord) {
    const VariantCase& c = GetParam();
    const FirmwareVariant& v = *c.variant;
    std::set<std::string> expected;
    if (c.row->apply)
        for (const auto& oid : SetsOnFullFirmware(*c.row))
            if (!integritytest::Under(oid, v.lacks) && !integritytest::Under(oid, v.alsoUnwritten))
                expected.insert(oid);

    Open(*c.row);
    ExpectOpenedWithoutAWord();
    for (const char* name : v.hidden) {
        const std::vector<TControl*> found = Named(form.get(), name);
        EXPECT_FALSE(found.empty()) << name << " is no control of the form";
        for (const TControl* ctl : found)
            EXPECT_FALSE(ctl->Visible()) << name << " shows";
    }
    if (!v.told.empty()) {
        const std::vector<std::string> told = integritytest::ReportTexts(form.get());
        EXPECT_NE(std::find(told.begin(), told.end(), v.told), told.end())
            << "the form does not say \"" << v.told << "\"; it says "
            << ::testing::PrintToString(told);
    }
    if (c.row->apply) {
        dev->takeSetLog();
        std::set<std::string> written;
        for (const auto& oid : ApplyAskingNothing(*c.row))
            if (!integritytest::Under(oid, v.onlyWritten)) written.insert(oid);
        EXPECT_EQ(written, expected) << "an unchanged Apply writes other than on the full firmware";
    }
    CloseForm();
}

INSTANTIATE_TEST_SUITE_P(Forms, FirmwareWithout, ::testing::ValuesIn(VariantCases()),
                         [](const auto& info) { return info.param.name; });

// A restart on a device without the factory default command is the restart
// alone, and goes through.
struct RestartCase {
    const FormRow* row;
    std::string profile;
    std::string name;
};
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class RestartOnVariant : public AbsentOnVariant, public ::testing::WithParamInterface<RestartCase> {
protected:
    std::string Profile() const override { return GetParam().profile; }
};

TEST_P(RestartOnVariant, SendsTheRestartAlone) {
    const RestartCase& c = GetParam();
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

std::vector<RestartCase> RestartCases() {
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

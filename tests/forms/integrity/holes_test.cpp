// Lists read by index: for every list a form fills from a table walk and
// every column of it, one cell of a row the device holds is taken out (a
// hole). The list then shows one row per entry the device holds, each at its
// own index, the hole's cell empty and every other cell as it was; nothing
// shows "(NOTDONE)" or "(NULL)". Set and Del on each row then write only
// that row's own entry.
//
// The lists of a form are kept here, by the form's class name; a form of
// Forms() without an entry fails the first test, so a new form cannot be
// left out.
#include "tests/forms/integrity/integrity_forms.h"

#include "binding/New_req2Edit.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace integritytest;

// An order given on one row of a list: it selects the item and presses the
// button, answering the entry dialog with its Apply, unchanged.
struct RowOrder {
    const char* name;
    std::function<void(TForm*, UiTestSession&, TListItem*)> give;
    // The order names its entry by writing the entry's number to this
    // object (a command), rather than by writing the entry's own objects.
    const char* command = nullptr;
};

struct ListEntry {
    const char* name;
    std::function<TListView*(TForm*)> view;
    const QvSNMPVar* table; // the variable table of its columns
    // The list leaves out free entries: those whose variable freeVar holds
    // freeValue on the device (as the device writes it).
    int freeVar = -1;
    const char* freeValue = nullptr;
    // Pokes values in so that the device holds at least three shown rows.
    std::function<void(lmrtest::SimDevice&)> fill = nullptr;
    std::vector<RowOrder> orders = {};
};

struct FormLists {
    const char* form;
    std::vector<ListEntry> lists;
};

template <class F> std::function<TListView*(TForm*)> View(TListView* F::*member) {
    return [member](TForm* f) { return static_cast<F*>(f)->*member; };
}

const char kAp[] = "qvEnterprise.11.37.4.";

// The DHCP static pool: rows 1 and 2 are in use; row 3 is given values.
void FillStaticPool(lmrtest::SimDevice& d) {
    const std::string e = std::string(kAp) + "2.7.3.1.";
    d.poke(e + "1.3", "192.0.2.70");
    d.poke(e + "2.3", "hex:0050C2AABB03");
    d.poke(e + "3.3", "255.255.255.0");
    d.poke(e + "4.3", "192.0.2.254");
    d.poke(e + "7.3", "third.example");
    d.poke(e + "8.3", "1");
}

// The current dynamic leases: row 2 is free.
void FillDynamic(lmrtest::SimDevice& d) {
    const std::string e = std::string(kAp) + "2.7.4.1.1.";
    d.poke(e + "1.2", "hex:0050C2CC0002");
    d.poke(e + "2.2", "192.0.2.103");
    d.poke(e + "3.2", "720000");
}

// The current static leases: two entries only, both used then.
void FillStatic(lmrtest::SimDevice& d) {
    const std::string e = std::string(kAp) + "2.7.4.2.1.";
    d.poke(e + "1.2", "hex:0050C2AABB02");
    d.poke(e + "2.2", "192.0.2.60");
}

// The MAC filter table of the first band: rows 3 and 7 in use.
void FillMacFilter(lmrtest::SimDevice& d) {
    d.poke(std::string(kAp) + "2.4.2.1.2.1.5", "hex:0050C2F00005");
}

// The administrator's IP ranges: row 1 in use.
void FillRanges(lmrtest::SimDevice& d) {
    const std::string e = std::string(kAp) + "3.1.9.1.";
    d.poke(e + "2.2", "192.0.2.30");
    d.poke(e + "3.2", "192.0.2.40");
    d.poke(e + "2.3", "192.0.2.50");
    d.poke(e + "3.3", "192.0.2.60");
}

const std::vector<FormLists>& Lists() {
    static const std::vector<FormLists> lists = {
        {"TFM_Admin", {}},
        {"TFM_AdminNew",
         {{"IpRange", View<TFM_AdminNew>(&TFM_AdminNew::ListView_IpRange), mib::adminIpRangeTable,
           -1, nullptr, FillRanges},
          {"User", View<TFM_AdminNew>(&TFM_AdminNew::ListView_User), mib::adminIpRangeTable,
           mib::adminRangeFromVar, "0.0.0.0", FillRanges,
           {{"Del", [](TForm* f, UiTestSession&, TListItem* item) {
                 auto* a = As<TFM_AdminNew>(f);
                 a->ListView_User->SetSelected(item);
                 a->Btn_Del->Click();
             }}}}}},
        {"TFM_Misc", {}},
        {"TFM_Sytem", {}},
        // Its static pool list is read by an Apply that moves the address,
        // and never shown.
        {"TFM_LanCfg", {}},
        {"TFM_DHCP",
         {{"StaticPoolSet", View<TFM_DHCP>(&TFM_DHCP::LV_StaticPoolSet), mib::dhcpStaticPoolTable,
           -1, nullptr, FillStaticPool},
          {"StaticList", View<TFM_DHCP>(&TFM_DHCP::User_ListView), mib::dhcpStaticPoolTable,
           mib::staticpool::IP, "0.0.0.0", FillStaticPool,
           {{"Set",
             [](TForm* f, UiTestSession& ui, TListItem* item) {
                 auto* d = As<TFM_DHCP>(f);
                 d->User_ListView->SetSelected(item);
                 StaticIPApply(ui);
                 d->Bt_Set->Click();
             }},
            {"Del",
             [](TForm* f, UiTestSession&, TListItem* item) {
                 auto* d = As<TFM_DHCP>(f);
                 d->User_ListView->SetSelected(item);
                 d->Bt_Del->Click();
             }}}},
          {"CurrentDynamic", View<TFM_DHCP>(&TFM_DHCP::LV_DynPool), mib::dhcpCurrentDynamicTable,
           1, "hex:000000000000", FillDynamic},
          {"CurrentStatic", View<TFM_DHCP>(&TFM_DHCP::LV_StaticPool), mib::dhcpCurrentStaticTable,
           1, "hex:000000000000", FillStatic}}},
        // Its lists are the DHCP form's.
        {"TFM_StaticIP", {}},
        {"TFM_CfgFile", {}},
        {"TFM_Firmware", {}},
        // Its list holds the log's lines, not a table's rows.
        {"TLogForm", {}},
        {"TLogSetForm", {}},
        {"TClientInformation",
         {{"Clients", View<TClientInformation>(&TClientInformation::ClientListView),
           mib::clientTableVars}}},
        {"TFM_DevInfo", {}},
        {"TFM_Static", {}},
        {"TFM_Encrypt", {}},
        {"TFM_Filter", {}},
        {"TFM_FilterMAC",
         {{"Table", View<TFM_FilterMAC>(&TFM_FilterMAC::LV_StaticPoolSet), mib::filterMacTableA,
           -1, nullptr, FillMacFilter},
          {"List", View<TFM_FilterMAC>(&TFM_FilterMAC::User_ListView), mib::filterMacTableA,
           mib::filtermac::MAC, "hex:000000000000", FillMacFilter,
           {{"Set",
             [](TForm* f, UiTestSession& ui, TListItem* item) {
                 auto* m = As<TFM_FilterMAC>(f);
                 m->User_ListView->SetSelected(item);
                 MacApply(ui);
                 m->Bt_Set->Click();
             }},
            {"Del",
             [](TForm* f, UiTestSession&, TListItem* item) {
                 auto* m = As<TFM_FilterMAC>(f);
                 m->User_ListView->SetSelected(item);
                 m->Bt_Del->Click();
             }}}}}},
        // Its list is the MAC table form's.
        {"TFM_MACAddr", {}},
        {"TFM_Group", {}},
        {"TFM_ModeCFG", {}},
        {"TFM_MultiSSIDForm", {}},
        {"TFM_MultiSSIDNewForm",
         {{"SsidTable", View<TFM_MultiSSIDNewForm>(&TFM_MultiSSIDNewForm::MulSSIDListView),
           mib::mssidWideTable}}},
        {"TFM_Performace",
         {{"RateTable", View<TFM_Performace>(&TFM_Performace::ListView1), mib::perfRateTable}}},
        // Its result list fills only by a scan, and its AP list from the
        // result: the Rogue AP form's own tests hold a hole in each column
        // of the result, and the Add of its row, to the entry's index.
        {"TFM_RogueForm", {}},
        // Its site survey list fills only by a scan: the Wireless form's own
        // tests hold a hole in each survey column to the entry's index.
        {"TFM_Wirless",
         {{"MssidTable", View<TFM_Wirless>(&TFM_Wirless::LV_Multi2), mib::wlMssidTable}}},
    };
    return lists;
}

const FormLists* ListsOf(const std::string& form) { return EntryOfForm(Lists(), form); }

TEST(HoleTable, EveryFormHasAnEntry) {
    for (const FormRow& r : Forms())
        EXPECT_NE(ListsOf(r.form), nullptr) << r.form << " has no entry in the list table";
    for (const FormLists& l : Lists())
        EXPECT_NE(FormEntry(l.form), nullptr) << l.form << " is not a form of Forms()";
}

// Where the hole is: in the middle shown row, the first, the last; or no
// hole but two shown rows whose cells read the same (an order must still
// find its entry by its index, not by its texts).
enum class Where { Middle, First, Last, Twins };

struct HoleCase {
    const FormRow* form;
    const ListEntry* list;
    int column; // the variable whose cell is taken out
    Where where;
    std::string name;
};
void PrintTo(const HoleCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Word(std::string s) {
    std::string out;
    for (char ch : s)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out;
}

std::vector<HoleCase> HoleCases() {
    std::vector<HoleCase> out;
    for (const FormLists& l : Lists()) {
        const FormRow* form = FormEntry(l.form);
        if (!form) continue;
        for (const ListEntry& list : l.lists) {
            const std::string base = std::string(l.form) + "_" + list.name + "_";
            for (int i = 0; list.table[i].Oid; ++i) {
                const QvSNMPVar& v = list.table[i];
                if (!*v.Oid || (v.Access & (QvAccess::NotAccess | QvAccess::Invalid))) continue;
                out.push_back({form, &list, i, Where::Middle,
                               base + std::to_string(i) + Word(v.Label ? v.Label : "")});
            }
            if (!list.orders.empty()) out.push_back({form, &list, -1, Where::Twins, base + "Twins"});
        }
    }
    // The walk's edges: a hole in the first row and in the last.
    for (const HoleCase& c : std::vector<HoleCase>(out))
        if (c.name == "TFM_DHCP_StaticList_1IP" || c.name == "TClientInformation_Clients_2Band") {
            out.push_back({c.form, c.list, c.column, Where::First, c.name + "_First"});
            out.push_back({c.form, c.list, c.column, Where::Last, c.name + "_Last"});
        }
    return out;
}

// Numeric order of dotted indexes.
bool IndexLess(const std::string& a, const std::string& b) {
    std::vector<long> x, y;
    std::stringstream sa(a), sb(b);
    for (std::string p; std::getline(sa, p, '.');)
        x.push_back(std::stol(p));
    for (std::string p; std::getline(sb, p, '.');)
        y.push_back(std::stol(p));
    return x < y;
}

// One row of a list as shown: the index it was read at and its texts.
struct Shown {
    std::string index;
    std::vector<std::string> cells;
};

class ListHoles : public FormIntegrity, public ::testing::WithParamInterface<HoleCase> {
protected:
    // The group that fills the list.
    static QvSNMPRequest2Edits* GroupOf(TListView* lv) {
        for (QvSNMPRequest2Controls* g : QvSNMPRequest2Controls::Live()) {
            auto* e = dynamic_cast<QvSNMPRequest2Edits*>(g);
            if (e && e->ListView() == lv) return e;
        }
        return nullptr;
    }

    // The objects of the table's columns, as the device names them.
    static std::vector<std::string> Columns(const QvSNMPVar* table) {
        std::vector<std::string> out;
        for (int i = 0; table[i].Oid; ++i) {
            const bool read =
                *table[i].Oid && !(table[i].Access & (QvAccess::NotAccess | QvAccess::Invalid));
            out.push_back(read ? "." + Bare(table[i].Oid) : std::string());
        }
        return out;
    }

    // The entries the device holds under the table, in order, and the
    // ones the list shows.
    std::vector<std::string> Held(const ListEntry& l, const std::map<std::string, std::string>& s,
                                  bool onlyShown) {
        std::set<std::string> found;
        for (const std::string& base : Columns(l.table)) {
            if (base.empty()) continue;
            for (auto it = s.lower_bound(base + "."); it != s.end(); ++it) {
                if (it->first.rfind(base + ".", 0) != 0) break;
                found.insert(it->first.substr(base.size() + 1));
            }
        }
        std::vector<std::string> out;
        for (const std::string& index : found) {
            if (onlyShown && l.freeVar >= 0) {
                auto it = s.find(Columns(l.table)[static_cast<size_t>(l.freeVar)] + "." + index);
                if (it != s.end() && it->second == l.freeValue) continue;
            }
            out.push_back(index);
        }
        std::sort(out.begin(), out.end(), IndexLess);
        return out;
    }

    std::vector<Shown> Rows(TListView* lv) {
        std::vector<Shown> out;
        QvSNMPRequest2Edits* g = GroupOf(lv);
        for (int k = 0; k < lv->Items().Count(); ++k) {
            TListItem* item = lv->Items()[k];
            Shown s;
            const std::string* index = g ? g->RowIndexOf(item) : nullptr;
            s.index = index ? *index : "(none)";
            s.cells.push_back(item->Caption());
            for (int j = 0; j < item->SubItems().Count(); ++j)
                s.cells.push_back(item->SubItems()[j]);
            // A numbered list's caption counts the rows shown; it is no cell.
            if (dynamic_cast<New_req2Edit*>(g)) {
                EXPECT_EQ(s.cells.front(), std::to_string(k + 1)) << lv->Name();
                s.cells.erase(s.cells.begin());
            }
            out.push_back(s);
        }
        return out;
    }

    // Texts of every list of the form that are no value.
    std::vector<std::string> Junk() {
        std::vector<std::string> out;
        EachComponent(form.get(), [&](TComponent* c) {
            auto* lv = dynamic_cast<TListView*>(c);
            if (!lv) return;
            for (const Shown& r : Rows(lv))
                for (const std::string& t : r.cells)
                    if (t.find("(NOTDONE)") != std::string::npos ||
                        t.find("(NULL)") != std::string::npos)
                        out.push_back(lv->Name() + ": " + t);
        });
        return out;
    }

    // The device as the case wants it before the hole.
    void Prepare(const HoleCase& c) {
        if (c.list->fill) c.list->fill(*dev);
    }
};

TEST_P(ListHoles, ReadByIndex) {
    const HoleCase& c = GetParam();
    const ListEntry& l = *c.list;
    Prepare(c);
    auto state = State();
    std::vector<std::string> shown = Held(l, state, true);
    ASSERT_GE(shown.size(), 2u) << "the device holds too few rows for the case";
    const std::vector<std::string> columns = Columns(l.table);

    // The twins: the last shown row's cells become the first's.
    if (c.where == Where::Twins) {
        for (const std::string& base : columns) {
            if (base.empty()) continue;
            auto first = dev->peek(base + "." + shown.front());
            if (first) {
                ASSERT_TRUE(dev->poke(base + "." + shown.back(), *first)) << base;
            }
        }
        state = State();
    }

    // The list without a hole.
    Open(*c.form);
    TListView* lv = l.view(form.get());
    ASSERT_NE(lv, nullptr);
    ASSERT_NE(GroupOf(lv), nullptr) << "no group fills the list";
    const std::vector<Shown> before = Rows(lv);
    std::vector<std::string> indexes;
    for (const Shown& r : before)
        indexes.push_back(r.index);
    EXPECT_EQ(indexes, shown) << "the list does not show the device's entries";
    // Texts and addresses show as the device holds them.
    for (const Shown& r : before)
        for (int i = 0; l.table[i].Oid; ++i) {
            if (columns[static_cast<size_t>(i)].empty()) continue;
            auto it = state.find(columns[static_cast<size_t>(i)] + "." + r.index);
            if (it == state.end() || it->second.empty() || it->second.rfind("hex:", 0) == 0)
                continue;
            if (l.table[i].Syntax != QvSyntax::IpAddress && l.table[i].Syntax != QvSyntax::DisplayStr)
                continue;
            if (l.table[i].OptionList) continue;
            EXPECT_NE(std::find(r.cells.begin(), r.cells.end(), it->second), r.cells.end())
                << "row " << r.index << " does not show " << it->first << " = " << it->second;
        }
    form.reset();
    Settle();

    // The hole.
    std::string holeIndex;
    if (c.where != Where::Twins) {
        holeIndex = c.where == Where::First  ? shown.front()
                    : c.where == Where::Last ? shown.back()
                                             : shown[shown.size() / 2];
        ASSERT_TRUE(dev->remove(columns[static_cast<size_t>(c.column)] + "." + holeIndex));
        state = State();
    }
    const std::vector<std::string> heldNow = Held(l, state, true);

    Open(*c.form);
    lv = l.view(form.get());
    const std::vector<Shown> after = Rows(lv);
    indexes.clear();
    for (const Shown& r : after)
        indexes.push_back(r.index);
    EXPECT_EQ(indexes, heldNow) << "the rows are not the device's entries";
    EXPECT_EQ(Junk(), std::vector<std::string>{}) << "a list shows what is no value";
    for (const Shown& r : after) {
        auto was = std::find_if(before.begin(), before.end(),
                                [&](const Shown& b) { return b.index == r.index; });
        if (was == before.end()) continue;
        if (r.index != holeIndex) {
            EXPECT_EQ(r.cells, was->cells) << "row " << r.index << " changed by a hole elsewhere";
            continue;
        }
        // The hole's row: only the hole's cell differs, and it is empty.
        ASSERT_EQ(r.cells.size(), was->cells.size());
        int differ = 0;
        for (size_t k = 0; k < r.cells.size(); ++k)
            if (r.cells[k] != was->cells[k]) {
                ++differ;
                EXPECT_EQ(r.cells[k], "") << "row " << r.index << " cell " << k;
            }
        EXPECT_LE(differ, 1) << "row " << r.index << ": " << ::testing::PrintToString(r.cells)
                             << " was " << ::testing::PrintToString(was->cells);
    }
    form.reset();
    Settle();

    // Each order on each row writes that row's entry alone.
    const std::vector<Shown> rows = after;
    for (const RowOrder& o : l.orders)
        for (size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(std::string(o.name) + " on row " + std::to_string(k) + " (entry " +
                         rows[k].index + ")");
            // The device as it was for the list, the order's earlier rounds undone.
            dev->reset();
            Prepare(c);
            if (c.where == Where::Twins) {
                for (const std::string& base : columns) {
                    if (base.empty()) continue;
                    auto first = dev->peek(base + "." + shown.front());
                    if (first) dev->poke(base + "." + shown.back(), *first);
                }
            } else {
                dev->remove(columns[static_cast<size_t>(c.column)] + "." + holeIndex);
            }
            Open(*c.form);
            lv = l.view(form.get());
            ASSERT_EQ(static_cast<size_t>(lv->Items().Count()), rows.size());
            const auto was = State();
            dev->takeSetLog();
            boxes.texts.clear();
            o.give(form.get(), ui, lv->Items()[static_cast<int>(k)]);
            Settle();
            const std::vector<std::string> sets = dev->takeSetLog();
            const auto now = State();
            form.reset();
            Settle();
            const std::string own = rows[k].index;
            for (const std::string& oid : sets) {
                // The form's own settings may go with the entry; no other
                // entry's objects may.
                if (!Under(oid, columns)) continue;
                const bool ours = oid.size() > own.size() &&
                                  oid.compare(oid.size() - own.size() - 1, std::string::npos,
                                              "." + own) == 0;
                EXPECT_TRUE(ours) << "wrote " << oid;
            }
            if (o.command) {
                auto v = dev->peek(o.command);
                EXPECT_EQ(v.value_or(""), own) << "the command named another entry";
            }
            // Nothing of the other entries changed.
            for (const std::string& d : Third(was, now, nullptr)) {
                const std::string oid = d.substr(0, d.find(':'));
                for (const std::string& base : columns) {
                    if (!base.empty() && oid.rfind(base + ".", 0) == 0) {
                        EXPECT_EQ(oid.substr(base.size() + 1), own) << "changed " << d;
                    }
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListHoles, ::testing::ValuesIn(HoleCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace

#include "app/TSNMPPanel.h"

#include "app/TCtrlBtnPanel.h"
#include "app/TEditsPanel.h"
#include "app/TMsgPanel.h"
#include "base/Exception.h"
#include "binding/QvFailureCapture.h"
#include "binding/QvSNMPRequest2Edits.h"
#include "binding/QvWaitIdle.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

bool TSNMPPanel::RunReporting(QvSNMPRequest2Edits* group, const std::function<void()>& operation) {
    bool ok = true;
    std::string raised;
    QvSNMPError reported;
    {
        QvFailureCapture capture(group->request);
        try {
            operation();
        } catch (const std::exception& e) {
            ok = false;
            raised = MessageOf(e);
        }
        reported = capture.First();
    }
    if (!ok)
        group->ReportToStatusBar(raised);
    else if (reported.Code != 0)
        group->ReportToStatusBar(reported.Message);
    return ok && reported.Code == 0;
}

TSNMPPanel::TSNMPPanel(TWinControl* owner, TMsgPanel* sharedMsg, QvSNMPRequest2Edits* group)
    : TPanel(owner), Group(group) {
    SetBevelOuter(bvNone);
    Buttons = new TCtrlBtnPanel(this);
    Splitter = new TSplitter(this);
    Splitter->SetAlign(alRight);
    Inner = new TPanel(this);
    Inner->SetBevelOuter(bvNone);
    Inner->SetAlign(alClient);
    Splitter2 = new TSplitter(this);
    Splitter2->SetParent(Inner);
    Splitter2->SetHeight(5);
    if (sharedMsg) {
        Msg = sharedMsg;
    } else {
        Msg = new TMsgPanel(Inner);
        Msg->SetAlign(alBottom);
        ownMsg_ = true;
    }
    Splitter2->SetAlign(alBottom);
    // The group reports a failed read in the memo itself.
    if (Group) Group->SetStatusBar2(Msg->Memo);
    Buttons->RefreshBtn->OnClick = [this](TObject*) { Refresh(); };
    Buttons->CloseBtn->OnClick = [this](TObject* s) { CloseHostForm(s); };
    SetWidth(0);
    SetHeight(0);
}

std::uint32_t TSNMPPanel::OrdinaryBoundMs() {
    return QvOrdinaryBoundMs();
}

void TSNMPPanel::Refresh() {
    if (!Group) return;
    // A walk of a table is many exchanges, each bounded by the request.
    const std::uint8_t kind = Group->request.vars.ItemType;
    std::optional<QvOrdinaryTimeout> bound;
    if (kind == SVT_SV || kind == MVT_SV) bound.emplace(Group->request);
    // A failed read reports itself in the memo; a raised failure of a read
    // that did not end that way is reported here.
    try {
        Group->Read();
    } catch (const std::exception& e) {
        if (!Group->ReadFailed()) Group->ReportToStatusBar(MessageOf(e));
    }
}

void TSNMPPanel::SetValues(TObject* sender) {
    TEditsPanel* edits = Edits();
    if (!Group || !edits) return;
    QvSNMPVarList& vars = Group->request.vars;
    const std::uint8_t mode = Group->mode;
    Group->mode = 0;
    std::vector<int> excluded;
    bool empty = false;
    bool any = false, unread = false;
    const bool ok = RunReporting(Group, [&] {
        Group->CollectValues();
        for (int r = 0; r < vars.Count() && r < edits->RowCount(); ++r) {
            QvSNMPVar* v = vars.Item(r);
            const PanelRow& row = edits->Rows[static_cast<size_t>(r)];
            // A row the user cannot edit (greyed, hidden, or not read from
            // the device) is neither checked nor written; a row whose check
            // the panel fixed (checked and greyed: the index or status of a
            // new row) always is. Only the flags added here are taken away
            // again afterwards.
            const bool fixed = row.check->Checked() && !row.check->Enabled();
            const bool included = fixed || (row.check->Checked() && QvControlEditable(row.value));
            if (!included && !(v->Access & QvAccess::Invalid)) {
                v->Access |= QvAccess::Invalid;
                excluded.push_back(r);
            }
            if (v->Access & QvAccess::Invalid) continue;
            any = true;
            if (row.value->Text().empty()) empty = true;
        }
        if (empty) {
            MessageBox(HostForm, "Some items are empty!", "Warning", MB_OK);
        } else if (!any && Group->ReadFailed()) {
            // Nothing left to send because nothing was read: say so.
            unread = true;
            Group->ReportToStatusBar(Group->LastReadFailure().Message);
        } else {
            QvOrdinaryTimeout bound(Group->request);
            Group->Write(false, false, "", nullptr);
        }
    });
    for (int r : excluded)
        vars.Item(r)->Access &= ~QvAccess::Invalid;
    Group->mode = mode;
    auto* control = dynamic_cast<TControl*>(sender);
    // A dialog whose set failed stays open, so the values can be put right.
    if (!empty && !unread && ok && control && control->Tag() == 1) {
        if (TForm* form = control->ParentForm()) form->Close();
    }
}

void TSNMPPanel::CheckAll(TObject*) {
    TEditsPanel* edits = Edits();
    if (!edits) return;
    // A row out of sight, or one the user cannot edit (greyed, not read), is
    // not picked up by a check of everything.
    // Nor is any row while the read that fills it is still out.
    const bool reading = Group && Group->ReadState() == QvReadState::Running;
    for (const PanelRow& row : edits->Rows)
        if (!reading && row.check->Enabled() && row.check->Visible() &&
            QvControlEditable(row.value))
            row.check->SetChecked(true);
    Buttons->SetCheckedBtn->SetEnabled(edits->AnyShownChecked());
    if (edits->Buttons() && edits->Buttons() != Buttons)
        edits->Buttons()->SetCheckedBtn->SetEnabled(edits->AnyShownChecked());
}

void TSNMPPanel::ClearChecks(TObject*) {
    TEditsPanel* edits = Edits();
    if (!edits) return;
    for (const PanelRow& row : edits->Rows)
        if (row.check->Enabled()) row.check->SetChecked(false);
    Buttons->SetCheckedBtn->SetEnabled(edits->AnyShownChecked());
    if (edits->Buttons() && edits->Buttons() != Buttons)
        edits->Buttons()->SetCheckedBtn->SetEnabled(edits->AnyShownChecked());
}

void TSNMPPanel::SetLabelWidth(int width) {
    TEditsPanel* edits = Edits();
    if (!edits) return;
    edits->ValueWidth = width;
    edits->ArrangeRows(true);
    // Aligned to its form the panel would keep the form's size.
    SetAlign(alNone);
    if (Content) SetContent(Content);
    if (HostForm) AttachToForm(HostForm);
}

void TSNMPPanel::SetContent(TControl* c) {
    if (Content && Content != c) {
        Content->Hide();
        Content->SetAlign(alNone);
    }
    if (!c) return;
    c->SetAlign(alNone);
    c->SetParent(Inner);
    c->Show();
    Content = c;
    SetWidth(c->Width() + Buttons->Width() + Splitter->Width() + 3);
    const int msgHeight = ownMsg_ ? Msg->Height() : 0;
    const int buttonsHeight = std::max(Buttons->Height(), Buttons->StackHeight());
    SetHeight(std::max(c->Height() + msgHeight + Splitter2->Height(), buttonsHeight));
    c->SetAlign(alClient);
}

void TSNMPPanel::AttachToForm(TForm* form) {
    if (!form) return;
    SetAlign(alNone);
    HostForm = form;
    if (Parent() != form) SetParent(form);
    form->SetPosition(poMainFormCenter);
    if (form->ClientWidth() < Width()) form->SetClientWidth(Width());
    if (form->ClientHeight() < Height()) form->SetClientHeight(Height());
    if (form->ClientWidth() > kMaxFormWidth) form->SetClientWidth(kMaxFormWidth);
    if (form->ClientHeight() > kMaxFormHeight) form->SetClientHeight(kMaxFormHeight);
    SetAlign(alClient);
}

void TSNMPPanel::CloseHostForm(TObject*) {
    try {
        if (HostForm) HostForm->Close();
    } catch (const std::exception&) {
        MessageDlg("Please initial close form", mtError, mbOK);
    }
}

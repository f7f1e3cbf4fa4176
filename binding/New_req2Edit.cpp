/*
 * Numbers the rows it shows in the list view from 1 on each read and skips rows whose watched
 * variable equals stopValue; without a list view, each row goes to RequestToControls(-1).
 */
#include "binding/New_req2Edit.h"

#include "ui/Application.h"
#include "base/SysUtils.h"

New_req2Edit::New_req2Edit(TWinControl* owner) : QvSNMPRequest2Edits(owner) {}

New_req2Edit::~New_req2Edit() {
    Shutdown();
}

void New_req2Edit::BeforeRead() {
    rowNumber = 1;
    QvSNMPRequest2Edits::BeforeRead();
}

void New_req2Edit::RowReceived() {
    if (!listView_) {
        RequestToControls(-1);
        return;
    }
    // A row whose watched variable is missing cannot be judged free: shown.
    const bool watched = watchedIndex >= 0 && watchedIndex < request.vars.Count();
    // A skipped row takes no number, so the shown rows stay consecutive.
    if (watched && *request.vars.Item(watchedIndex)->Value == stopValue) return;
    AppendRow();
    ++rowNumber;
    Application->ProcessMessages();
}

void New_req2Edit::AppendRow() {
    if (listView_) AddRow(IntToStr(rowNumber));
}

#include "ui/StatusBar.h"

#include "ui/Form.h"
#include "ui/Strings.h"
#include "ui/detail/Qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

using namespace lmrui;

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// A bar never takes more lines than this, whatever it is told.
constexpr int kMostLines = 6;
// What a window's frame adds above a form not yet shown.
constexpr int kTitleRoom = 32;

} // namespace

class StatusWidget : public QWidget {
public:
    explicit StatusWidget(TStatusBar* bar) : bar_(bar) {}
    TStatusBar* Bar() const { return bar_; }

    // Where each text is drawn, for a bar of the given height.
    std::vector<std::pair<QRect, QString>> TextAreas(int h) const {
        std::vector<std::pair<QRect, QString>> areas;
        if (bar_->SimplePanel()) {
            areas.emplace_back(QRect(4, 1, width() - 8, h - 1), Q(bar_->SimpleText()));
            return areas;
        }
        int x = 0;
        const int n = bar_->Panels().Count();
        for (int i = 0; i < n; ++i) {
            TStatusPanel* panel = bar_->Panels()[i];
            const int w = i == n - 1 ? std::max(panel->Width(), width() - x) : panel->Width();
            areas.emplace_back(QRect(x + 3, 2, w - 8, h - 3), Q(panel->Text()));
            x += w;
        }
        return areas;
    }

    // Pixels the texts need beyond one line at the present width.
    int ExtraHeight() const {
        const QFontMetrics fm = fontMetrics();
        int most = fm.height();
        for (const auto& [r, text] : TextAreas(height())) {
            if (text.isEmpty() || r.width() <= 0) continue;
            most = std::max(most, fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), kTextFlags,
                                                  text).height());
        }
        return std::min(most, kMostLines * fm.lineSpacing()) - fm.height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QColor(160, 160, 160));
        p.drawLine(0, 0, width(), 0);
        const bool panels = !bar_->SimplePanel();
        for (const auto& [r, text] : TextAreas(height())) {
            if (panels) {
                p.setPen(QColor(160, 160, 160));
                p.drawRect(r.adjusted(-3, 0, 3, 0));
            }
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, kTextFlags, text);
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // A narrower or wider bar needs more or fewer lines.
        if (e->size().width() != e->oldSize().width()) bar_->FitText();
    }

private:
    TStatusBar* bar_;
};

namespace {

// A screen reader hears the bar as a status bar saying what it shows.
class StatusAccessible : public QAccessibleWidget {
public:
    StatusAccessible(QWidget* w, TStatusBar* bar)
        : QAccessibleWidget(w, QAccessible::StatusBar), bar_(bar) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name && t != QAccessible::Value) return QAccessibleWidget::text(t);
        std::string said = bar_->SimplePanel() ? bar_->SimpleText() : std::string();
        for (int i = 0; !bar_->SimplePanel() && i < bar_->Panels().Count(); ++i) {
            const std::string& p = bar_->Panels()[i]->Text();
            if (p.empty()) continue;
            if (!said.empty()) said += " ";
            said += p;
        }
        // An empty bar says nothing: a made-up word would read as the form's.
        return Q(said);
    }

private:
    TStatusBar* bar_;
};

QAccessibleInterface* StatusFactory(const QString&, QObject* object) {
    if (auto* w = dynamic_cast<StatusWidget*>(object)) return new StatusAccessible(w, w->Bar());
    return nullptr;
}

} // namespace

void TStatusPanel::SetText(const std::string& text) {
    text_ = text;
    bar_->PanelChanged(this, true);
}

void TStatusPanel::SetWidth(int width) {
    width_ = std::max(0, width);
    bar_->PanelChanged(this, false);
}

int TStatusPanel::Index() const {
    const auto& v = bar_->Panels().panels_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

TStatusPanels::~TStatusPanels() {
    for (TStatusPanel* p : panels_)
        delete p;
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return panels_[static_cast<size_t>(index)];
}

TStatusPanel* TStatusPanels::Add() {
    auto* p = new TStatusPanel(bar_);
    panels_.push_back(p);
    bar_->Rebuild();
    return p;
}

void TStatusPanels::Delete(int index) {
    TStatusPanel* p = Items(index);
    panels_.erase(panels_.begin() + index);
    delete p;
    bar_->Rebuild();
}

void TStatusPanels::Clear() {
    for (TStatusPanel* p : panels_)
        delete p;
    panels_.clear();
    bar_->Rebuild();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(new TStatusPanels(this)) {
    static const bool factory = (QAccessible::installFactory(StatusFactory), true);
    (void)factory;
    auto* w = new StatusWidget(this);
    SetWidget(w);
    WatchWidget(w);
    SetTabStop(false);
    w->resize(300, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool on) {
    if (on == simplePanel_) return;
    simplePanel_ = on;
    Rebuild();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    // A written simple text must be seen: the bar switches to it.
    simplePanel_ = true;
    Rebuild();
}

void TStatusBar::PanelChanged(TStatusPanel*, bool textWritten) {
    if (textWritten) simplePanel_ = false;
    Rebuild();
}

void TStatusBar::Rebuild() {
    FitText();
    Invalidate();
}

void TStatusBar::FitText() {
    auto* w = dynamic_cast<StatusWidget*>(Widget());
    // A hidden bar takes no room; one inside a panel has none to take.
    auto* form = dynamic_cast<TForm*>(Parent());
    if (!w || fitting_ || !Visible() || !form || Align() != alBottom || Destroying() ||
        form->Destroying())
        return;
    int delta = std::max(0, w->ExtraHeight()) - extra_;
    // The window stays on the screen: the bar takes no more lines than
    // there is room for below it.
    const QWidget* window = form->Widget();
    if (QScreen* screen = window ? window->screen() : nullptr; screen && delta > 0) {
        const int frame = window->isVisible() ? window->frameGeometry().height()
                                              : window->height() + kTitleRoom;
        delta = std::min(delta, std::max(0, screen->availableGeometry().height() - frame));
    }
    if (delta == 0) return;
    fitting_ = true;
    extra_ += delta;
    SetHeight(Height() + delta);
    // The form grows below what it holds, so that nothing it shows is covered.
    form->SetClientHeight(form->ClientHeight() + delta);
    fitting_ = false;
}

std::string TStatusBar::ShownText() const {
    if (simplePanel_) return simpleText_;
    std::string out;
    for (int i = 0; i < panels_->Count(); ++i) {
        if (i) out += " | ";
        out += (*panels_)[i]->Text();
    }
    return out;
}

#include "support/LayoutCheck.h"

#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace lmrtest {
namespace {

// An edit's or a list's text is no name: it changes as the user types.
bool TextIsContent(const TControl* c) {
    return dynamic_cast<const TEdit*>(c) || dynamic_cast<const TComboBox*>(c) ||
           dynamic_cast<const TMemo*>(c);
}

std::string NameOf(const TControl* c) {
    if (!c->Name().empty()) return c->Name();
    if (!c->Caption().empty() && !TextIsContent(c)) return "\"" + c->Caption() + "\"";
    if (!c->Widget()) return "(unnamed)";
    return std::string("(unnamed ") + c->Widget()->metaObject()->className() + ")";
}

std::string Text(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

bool OnScreen(const TControl* c, const QWidget* top) {
    return c->Widget() && c->Widget()->isVisibleTo(top);
}

// A picture is drawn behind what is placed on it.
bool IsPicture(const TControl* c) {
    return dynamic_cast<const TImage*>(c);
}

// Two rectangles share more than slack pixels each way.
bool Meet(const QRect& a, const QRect& b, int slack) {
    const QRect both = a.intersected(b);
    return both.width() > slack && both.height() > slack;
}

// The text a control shows on one line, as the user reads it.
QString ShownText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->wordWrap() ? QString() : l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    // A secret is measured as a row of stars: its dots are read by none.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), '*');
    return QString();
}

// The width the control needs for its text, with what the text sits in;
// 0 when it shows none.
int WidthNeeded(const QWidget* w) {
    const QString text = ShownText(w);
    if (text.isEmpty()) return 0;
    const int advance = w->fontMetrics().horizontalAdvance(text);
    if (auto* l = qobject_cast<const QLabel*>(w)) return advance + 2 * l->margin();
    // The text and the bevel round it; the style's wider margins of a size
    // hint are no need, a caption inside them still reads whole.
    if (qobject_cast<const QPushButton*>(w)) return advance + 6;
    // The box or circle, its gap and the text.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return std::max(b->sizeHint().width(), advance + 20);
    // The frame and the text margins of a line edit.
    return advance + 8;
}

// Where a caption lies, in the parent's coordinates; empty for none (an
// edit's text scrolls inside its frame).
QRect TextRect(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w)) return QRect();
    const int width = WidthNeeded(w);
    const QRect box = w->geometry();
    if (width == 0) return QRect();
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* l = qobject_cast<const QLabel*>(w)) align = l->alignment();
    if (qobject_cast<const QPushButton*>(w)) align = Qt::AlignHCenter;
    int left = box.left();
    if (align & Qt::AlignRight) left = box.right() + 1 - width;
    if (align & Qt::AlignHCenter) left = box.center().x() - width / 2;
    return QRect(left, box.top(), width, box.height());
}

void CheckText(const TControl* c, const LayoutOptions& options, std::vector<std::string>& faults) {
    const QWidget* w = c->Widget();
    if (!options.editTextFits && qobject_cast<const QLineEdit*>(w)) return;
    const int need = WidthNeeded(w);
    if (need > w->width() + options.slack)
        faults.push_back(NameOf(c) + " \"" + ShownText(w).toStdString() + "\" needs " +
                         std::to_string(need) + " pixels, has " + std::to_string(w->width()));
    // A wrapped label has its width; its lines must fit its height.
    if (auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap() && !l->text().isEmpty()) {
        const int lines = l->heightForWidth(l->width());
        if (lines > l->height() + options.slack)
            faults.push_back(NameOf(c) + " \"" + c->Caption() + "\" needs " +
                             std::to_string(lines) + " pixels of height, has " +
                             std::to_string(l->height()));
    }
}

// What a status bar says reads whole: each text, wrapped at the width it is
// drawn in, lies within the bar.
void CheckStatusBar(const TStatusBar* bar, std::vector<std::string>& faults) {
    const QWidget* w = bar->Widget();
    std::vector<std::pair<int, std::string>> texts; // the room across, the text
    if (bar->SimplePanel()) {
        texts.emplace_back(w->width() - 8, bar->SimpleText());
    } else {
        const int n = bar->Panels().Count();
        for (int i = 0, x = 0; i < n; ++i) {
            const TStatusPanel* panel = bar->Panels()[i];
            const int width = i == n - 1 ? std::max(panel->Width(), w->width() - x) : panel->Width();
            texts.emplace_back(width - 8, panel->Text());
            x += width;
        }
    }
    const QFontMetrics fm = w->fontMetrics();
    for (const auto& [room, text] : texts) {
        if (text.empty()) continue;
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20),
                                           Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(text));
        if (need.width() > room || need.height() > w->height() - 1)
            faults.push_back(NameOf(bar) + " \"" + text + "\" needs " +
                             std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                             " pixels, has " + std::to_string(room) + "x" +
                             std::to_string(w->height() - 1));
    }
}

void CollectStatusFaults(const TWinControl& parent, const QWidget* top,
                         std::vector<std::string>& faults) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* c = parent.Controls(i);
        if (!OnScreen(c, top)) continue;
        if (auto* bar = dynamic_cast<const TStatusBar*>(c)) CheckStatusBar(bar, faults);
        if (auto* win = dynamic_cast<const TWinControl*>(c)) CollectStatusFaults(*win, top, faults);
    }
}

// Relative luminance and the contrast ratio of two colours (1 to 21).
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// A picture of a cell: its background is the colour most of it shows, its
// text the pixels furthest from that.
double TextContrast(const QImage& cell) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            ++counts[cell.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            background = colour;
        }
    double best = 1;
    for (const auto& [colour, n] : counts)
        best = std::max(best, Contrast(colour, background));
    return best;
}

// The list's first row (or its selected one) drawn selected, in an active
// and an inactive window: each cell with text must show it against the
// highlight, as a user reads the entry Set or Delete will act on.
void CheckSelectedRow(const TListView* list, std::vector<std::string>& faults) {
    auto* view = qobject_cast<const QTreeView*>(list->Widget());
    if (!view || !view->model() || list->Items().Count() == 0) return;
    const int row = list->Selected() ? list->Selected()->Index() : 0;
    for (bool active : {true, false}) {
        double worst = 21;
        std::string where;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex index = view->model()->index(row, c);
            const QRect r = view->visualRect(index);
            if (view->isColumnHidden(c) || r.width() < 8 || r.height() < 4 ||
                index.data().toString().trimmed().isEmpty())
                continue;
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.widget = view;
            option.rect = QRect(QPoint(0, 0), r.size());
            option.font = view->font();
            option.fontMetrics = view->fontMetrics();
            option.showDecorationSelected = true;
            option.state = QStyle::State_Selected;
            if (view->isEnabled()) option.state |= QStyle::State_Enabled;
            if (active) option.state |= QStyle::State_Active;
            QImage cell(r.size(), QImage::Format_RGB32);
            cell.fill(view->palette().color(QPalette::Base));
            QPainter painter(&cell);
            view->itemDelegateForIndex(index)->paint(&painter, option, index);
            painter.end();
            const double contrast = TextContrast(cell);
            if (contrast < worst) {
                worst = contrast;
                where = index.data().toString().toStdString();
            }
        }
        // The least a user reads text at; the styles' own highlights give more.
        if (worst < 3.0) {
            char ratio[16];
            std::snprintf(ratio, sizeof ratio, "%.1f", worst);
            faults.push_back(NameOf(list) + "'s selected row shows \"" + where +
                             "\" at a contrast of " + ratio + " to 1 in an " +
                             (active ? "active" : "inactive") + " window");
        }
    }
}

// A control that is off limits must look it: drawn disabled and drawn
// enabled, its pictures differ.
bool ShowsItsState(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QGroupBox*>(w) ||
           (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

void CheckDisabledLook(const TControl* c, std::vector<std::string>& faults) {
    auto* w = const_cast<QWidget*>(c->Widget());
    // Only the control that is disabled itself: its children follow it.
    if (w->isEnabled() || !w->parentWidget() || !w->parentWidget()->isEnabled() ||
        !ShowsItsState(w))
        return;
    const QImage disabled = w->grab().toImage();
    w->setEnabled(true);
    const QImage enabled = w->grab().toImage();
    w->setEnabled(false);
    if (disabled == enabled)
        faults.push_back(NameOf(c) + " is disabled but drawn like an enabled one");
}

void CheckList(const TListView* list, int slack, std::vector<std::string>& faults) {
    auto* view = qobject_cast<const QAbstractItemView*>(list->Widget());
    if (!view) view = list->Widget()->findChild<const QAbstractItemView*>();
    if (view && view->horizontalScrollBar()->maximum() > slack)
        faults.push_back(NameOf(list) + " needs sideways scrolling to show its columns");
    if (list->ViewStyle() != vsReport) return;
    int sum = 0;
    for (int k = 0; k < list->Columns().Count(); ++k)
        sum += list->Columns()[k]->Width();
    // The list's frame takes a few of its pixels.
    const int room = list->Widget()->width() - 4;
    if (sum > room + slack)
        faults.push_back(NameOf(list) + "'s columns need " + std::to_string(sum) +
                         " pixels, it shows " + std::to_string(room));
}

// Two siblings: a caption that reaches the other, or one box on the other.
void CheckPair(const TControl* a, const TControl* b, int slack, std::vector<std::string>& faults) {
    if (IsPicture(a) || IsPicture(b)) return;
    const QRect ra = a->Widget()->geometry();
    const QRect rb = b->Widget()->geometry();
    bool said = false;
    for (auto [c, o, other] : {std::tuple(a, b, rb), std::tuple(b, a, ra)}) {
        if (Meet(TextRect(c->Widget()), other, slack)) {
            faults.push_back(NameOf(c) + " \"" + ShownText(c->Widget()).toStdString() +
                             "\" runs into " + NameOf(o) + " " + Text(other));
            said = true;
        }
    }
    if (!said && Meet(ra, rb, slack))
        faults.push_back(NameOf(a) + " " + Text(ra) + " overlaps " + NameOf(b) + " " + Text(rb));
}

void Check(const TWinControl& parent, const QWidget* top, const LayoutOptions& options,
           std::vector<std::string>& faults) {
    if (!parent.ClientWidget()) return;
    const int slack = options.slack;
    std::vector<const TControl*> shown;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* c = parent.Controls(i);
        if (OnScreen(c, top)) shown.push_back(c);
    }
    // A group box's caption is drawn over its top edge: no room for children.
    int captionBottom = 0;
    if (auto* g = qobject_cast<const QGroupBox*>(parent.Widget()); g && !g->title().isEmpty())
        captionBottom = QFontMetrics(g->font()).height();
    for (size_t i = 0; i < shown.size(); ++i) {
        const TControl* c = shown[i];
        const QWidget* w = c->Widget();
        const QRect r = w->geometry();
        // What really holds the widget: a page's is its tab control's stack.
        const QWidget* home = w->parentWidget();
        if (home && !home->rect().adjusted(-slack, -slack, slack, slack).contains(r))
            faults.push_back(NameOf(c) + " " + Text(r) + " is cut off by " + NameOf(&parent) + " " +
                             Text(home->rect()));
        if (r.top() + slack < captionBottom)
            faults.push_back(NameOf(c) + " " + Text(r) + " runs into the caption of " +
                             NameOf(&parent));
        CheckText(c, options, faults);
        CheckDisabledLook(c, faults);
        if (auto* list = dynamic_cast<const TListView*>(c)) {
            if (options.listColumnsFit) CheckList(list, slack, faults);
            CheckSelectedRow(list, faults);
        }
        for (size_t j = i + 1; j < shown.size(); ++j)
            CheckPair(c, shown[j], slack, faults);
        if (auto* win = dynamic_cast<const TWinControl*>(c)) Check(*win, top, options, faults);
    }
}

// Every object the accessibility tree below the interface reaches.
void Reach(QAccessibleInterface* iface, std::set<const QObject*>& reached, int depth) {
    if (!iface || depth > 40) return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) continue;
        if (child->object()) reached.insert(child->object());
        Reach(child, reached, depth + 1);
    }
}

// What a user works with or reads; containers and pictures are neither.
bool Named(const TControl* c) {
    if (dynamic_cast<const TPanel*>(c) || dynamic_cast<const TScrollBox*>(c) ||
        dynamic_cast<const TImage*>(c) || dynamic_cast<const TShape*>(c) ||
        dynamic_cast<const TSplitter*>(c) || dynamic_cast<const TTabSheet*>(c) ||
        dynamic_cast<const TPageControl*>(c))
        return false; // a page control's tabs are named by their captions
    if (dynamic_cast<const TGroupBox*>(c) || dynamic_cast<const TLabel*>(c))
        return !c->Caption().empty();
    if (auto* bar = dynamic_cast<const TStatusBar*>(c)) { // named by what it shows
        if (bar->SimplePanel()) return !bar->SimpleText().empty();
        for (int i = 0; i < bar->Panels().Count(); ++i)
            if (!bar->Panels()[i]->Text().empty()) return true;
        return false;
    }
    return true;
}

// What a screen reader calls the control: its own name, else the label it
// is labelled by. A combo box's own name is its value, which names nothing.
QString AccessibleName(QAccessibleInterface* iface, const QWidget* w) {
    if (!w->accessibleName().trimmed().isEmpty()) return w->accessibleName().trimmed();
    if (iface->role() != QAccessible::ComboBox &&
        !iface->text(QAccessible::Name).trimmed().isEmpty())
        return iface->text(QAccessible::Name).trimmed();
    for (const auto& rel : iface->relations(QAccessible::Label))
        if (rel.first && !rel.first->text(QAccessible::Name).trimmed().isEmpty())
            return rel.first->text(QAccessible::Name).trimmed();
    return QString();
}

void CheckAccessible(const TWinControl& parent, const QWidget* top,
                     const std::set<const QObject*>& reached, std::vector<std::string>& faults) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* c = parent.Controls(i);
        if (!OnScreen(c, top)) continue;
        if (Named(c)) {
            QWidget* w = const_cast<QWidget*>(c->Widget());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (!reached.count(w)) {
                faults.push_back(NameOf(c) + " is missing from the accessibility tree");
            } else if (!iface || AccessibleName(iface, w).isEmpty()) {
                faults.push_back(NameOf(c) + " has no accessible name");
            } else if (iface->role() == QAccessible::NoRole ||
                       iface->role() == QAccessible::Client) {
                faults.push_back(NameOf(c) + " \"" + AccessibleName(iface, w).toStdString() +
                                 "\" has no accessible role");
            }
        }
        if (auto* win = dynamic_cast<const TWinControl*>(c))
            CheckAccessible(*win, top, reached, faults);
    }
}

} // namespace

std::vector<std::string> AccessibilityFaults(const TForm& form) {
    const QWidget* top = form.Widget();
    if (!top) return {NameOf(&form) + " has no window"};
    std::set<const QObject*> reached;
    Reach(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(top)), reached, 0);
    std::vector<std::string> faults;
    CheckAccessible(form, top, reached, faults);
    return faults;
}

std::vector<std::string> StatusTextFaults(const TForm& form) {
    std::vector<std::string> faults;
    if (form.Widget()) CollectStatusFaults(form, form.Widget(), faults);
    return faults;
}

std::vector<std::string> ShownStatusTextFaults(TForm& form) {
    QWidget* top = form.Widget();
    if (!top) return {NameOf(&form) + " has no window"};
    const bool shown = top->isVisible();
    if (!shown) form.Show();
    QCoreApplication::processEvents();
    std::vector<std::string> faults = StatusTextFaults(form);
    // LMR_SCREENSHOT_DIR=<folder> keeps a picture for a look by eye.
    if (const char* dir = std::getenv("LMR_SCREENSHOT_DIR"); dir && *dir)
        top->grab().save(QString::fromStdString(std::string(dir) + "/" + form.Name() + "-status.png"));
    if (QScreen* screen = QGuiApplication::primaryScreen();
        screen && !screen->availableGeometry().contains(top->frameGeometry()))
        faults.push_back(NameOf(&form) + " " + Text(top->frameGeometry()) +
                         " lies outside the screen " + Text(screen->availableGeometry()));
    if (!shown) form.Hide();
    return faults;
}

std::vector<std::string> LayoutFaults(const TForm& form, const LayoutOptions& options) {
    std::vector<std::string> faults;
    const QWidget* top = form.Widget();
    if (!top) return {NameOf(&form) + " has no window"};
    if (options.mustBeShown && !top->isVisible()) faults.push_back(NameOf(&form) + " is not shown");
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && options.windowOnScreen) {
        const QRect area = screen->availableGeometry();
        if (!area.contains(top->frameGeometry()))
            faults.push_back(NameOf(&form) + " " + Text(top->frameGeometry()) +
                             " lies outside the screen " + Text(area));
    }
    Check(form, top, options, faults);
    CollectStatusFaults(form, top, faults);
    return faults;
}

} // namespace lmrtest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_pixel_accessible.h"

#include <QHash>
#include <QWidget>
#include <utility>

#include "screen_pixels.h"

namespace terkolo {

namespace {

// Parts of widgets (cells, headers) wrapped so far, by Qt's interface: the
// same part keeps the same wrapper, and so its path on the accessibility bus.
// Never destroyed: Qt deletes the interfaces it keeps (these among them) as
// the application ends.
QHash<QAccessibleInterface*, ScreenPixelAccessible*>& parts() {
  // Made at the first call and then leaked, so that a wrapper's destructor running late in the
  // program's end still finds a table to take itself out of.
  static auto* known = new QHash<QAccessibleInterface*, ScreenPixelAccessible*>;
  return *known;
}

// The widget whose interface of Qt's is being made: only that one question
// is left to Qt's factories.
QObject* creatingInner = nullptr;

}  // namespace

void ScreenPixelAccessible::install() { QAccessible::installFactory(create); }

// Asked before Qt's own factory. Qt's interface is made by asking again while
// this one stands aside; both are cached for the widget, the wrapper last, so
// the wrapper is what every later question gets.
QAccessibleInterface* ScreenPixelAccessible::create(const QString&, QObject* object) {
  // Null sends Qt on to the next factory. That is the answer for anything but a widget, and for
  // the widget whose inner interface is being asked for just now; without that second test the
  // query below would come back here without end.
  if (!object || object == creatingInner || !object->isWidgetType()) return nullptr;
  // Saved and restored, since making one interface may ask for another's. If A's asks for B's, the
  // variable goes from A to B and back to A, so A still stands aside for the rest of its own
  // making.
  QObject* const outer = std::exchange(creatingInner, object);
  QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
  creatingInner = outer;
  // The query may also answer with a wrapper already in Qt's cache. Wrapping it again would map
  // every place twice, so it is returned as it is.
  if (!inner || dynamic_cast<ScreenPixelAccessible*>(inner)) return inner;
  return new ScreenPixelAccessible(inner, static_cast<QWidget*>(object));
}

// Gives the wrapper that stands for inner, by one of two ways: an interface with a widget behind
// it is looked up through Qt's cache, one without any object through parts(). Null and wrappers
// pass through unchanged, so callers need not test what Qt handed them.
QAccessibleInterface* ScreenPixelAccessible::wrap(QAccessibleInterface* inner, QWidget* anchor) {
  if (!inner || dynamic_cast<ScreenPixelAccessible*>(inner)) return inner;
  if (QObject* object = inner->object()) {
    // A widget's own interface: the wrapper cached for the widget. Others
    // (the application, windows) have no place in a scaled window.
    if (!object->isWidgetType()) return inner;
    // The query makes the wrapper through create() if the widget has none yet. It is used only if
    // it stands for this very interface; another interface naming the same widget as its object is
    // handed on unwrapped rather than swapped for a different one.
    auto* own = dynamic_cast<ScreenPixelAccessible*>(QAccessible::queryAccessibleInterface(object));
    return own && own->inner() == inner ? own : inner;
  }
  auto& known = parts();
  // The key is an address, which Qt may use again once a cell is deleted. A wrapper found here is
  // therefore trusted only while its inner() still answers; a stale one is deleted, and its
  // destructor clears the entry before the new one goes in.
  if (ScreenPixelAccessible* part = known.value(inner)) {
    if (part->inner() == inner) return part;
    // The part is gone, and another was made at its address.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
  }
  auto* part = new ScreenPixelAccessible(inner, anchor);
  // Registered by hand because no factory made it: this gives the part its id, and hands it to
  // Qt's cache to own.
  QAccessible::registerAccessibleInterface(part);
  known.insert(inner, part);
  return part;
}

// The id is taken now, while inner is known to live. From here on inner() checks the bare pointer
// against it.
ScreenPixelAccessible::ScreenPixelAccessible(QAccessibleInterface* inner, QWidget* anchor)
    : inner_(inner), innerId_(QAccessible::uniqueId(inner)), anchor_(anchor) {}

// Nothing asked of Qt's cache here: Qt may be deleting it. A widget's own
// interface is Qt's to delete (Qt 6.4 keeps it until the application ends).
ScreenPixelAccessible::~ScreenPixelAccessible() {
  auto& known = parts();
  // Here inner_ serves only as a key and is not dereferenced, as it may be gone already. The
  // comparison matters for a widget's own wrapper, which is not in the table and must not remove
  // an entry that isn't its own.
  if (known.value(inner_) == this) known.remove(inner_);
}

QAccessibleInterface* ScreenPixelAccessible::inner() const {
  // Asks Qt's cache who holds the id now. A deleted interface gives null, and an id since given to
  // another gives a different address; either way the result is null, and inner_ is compared
  // without being touched. The methods below call this before they use inner_, and give a neutral
  // answer when it fails.
  return QAccessible::accessibleInterface(innerId_) == inner_ ? inner_ : nullptr;
}

QAccessibleInterface* ScreenPixelAccessible::wrapped(QAccessibleInterface* other) const {
  // A part found through this interface is placed by the same widget; a widget found through it
  // has a wrapper with an anchor of its own. Once the anchor is deleted the QPointer is null,
  // ScreenPixels::of() gives nothing, and places pass through unmapped.
  return wrap(other, anchor_);
}

QList<QAccessibleInterface*> ScreenPixelAccessible::wrapped(
    const QList<QAccessibleInterface*>& others) const {
  QList<QAccessibleInterface*> result;
  result.reserve(others.size());
  // Order and length are kept, nulls included, so an index into Qt's list holds for this one too.
  for (QAccessibleInterface* other : others) result.append(wrapped(other));
  return result;
}

// Null either when Qt's interface is gone or when it has no text, so the text methods need a
// single test for both. The three below do the same for tables, cells and images.
QAccessibleTextInterface* ScreenPixelAccessible::innerText() const {
  return inner() ? inner_->textInterface() : nullptr;
}
QAccessibleTableInterface* ScreenPixelAccessible::innerTable() const {
  return inner() ? inner_->tableInterface() : nullptr;
}
QAccessibleTableCellInterface* ScreenPixelAccessible::innerCell() const {
  return inner() ? inner_->tableCellInterface() : nullptr;
}
QAccessibleImageInterface* ScreenPixelAccessible::innerImage() const {
  return inner() ? inner_->imageInterface() : nullptr;
}

// QAccessibleInterface

bool ScreenPixelAccessible::isValid() const { return inner() && inner_->isValid(); }
QObject* ScreenPixelAccessible::object() const { return inner() ? inner_->object() : nullptr; }
QWindow* ScreenPixelAccessible::window() const { return inner() ? inner_->window() : nullptr; }

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> ScreenPixelAccessible::relations(
    QAccessible::Relation match) const {
  if (!inner()) return {};
  auto result = inner_->relations(match);
  // Only the interface of each pair is exchanged; the kind of relation stays as Qt gave it.
  for (auto& relation : result) relation.first = wrapped(relation.first);
  return result;
}

QAccessibleInterface* ScreenPixelAccessible::focusChild() const {
  return inner() ? wrapped(inner_->focusChild()) : nullptr;
}

// Some of Qt's interfaces find the child by the children's rect(), which are
// the wrappers' here, others by the widgets' places in Qt's pixels: while
// they differ, the children are asked here, as the first kind does.
QAccessibleInterface* ScreenPixelAccessible::childAt(int x, int y) const {
  if (!inner()) return nullptr;
  // With no mapping in force both sides count in the same pixels, and Qt's own search will do.
  if (!ScreenPixels::of(anchor_)) return wrapped(inner_->childAt(x, y));
  for (int i = 0, n = childCount(); i < n; ++i) {
    QAccessibleInterface* c = child(i);
    // Both the point and the wrapped child's rect() are in screen pixels. At factor 1.5 with both
    // origins at 0, a child on Qt's columns 10 to 19 covers 15 to 29, so x = 25 finds it here
    // though it lies outside Qt's own columns. The first child that holds the point wins.
    if (c && c->isValid() && c->rect().contains(x, y)) return c;
  }
  return nullptr;
}

QAccessibleInterface* ScreenPixelAccessible::parent() const {
  return inner() ? wrapped(inner_->parent()) : nullptr;
}
QAccessibleInterface* ScreenPixelAccessible::child(int index) const {
  // An index out of range is left to Qt's interface to judge; a null from it stays null.
  return inner() ? wrapped(inner_->child(index)) : nullptr;
}
int ScreenPixelAccessible::childCount() const { return inner() ? inner_->childCount() : 0; }

// Qt's interfaces find their children by comparing interfaces.
int ScreenPixelAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!inner()) return -1;
  // Qt's interface knows its children unwrapped and would not recognise a wrapper. A wrapper whose
  // own interface is gone unwraps to null, which counts as not found.
  if (const auto* own = dynamic_cast<const ScreenPixelAccessible*>(child)) child = own->inner();
  return child ? inner_->indexOfChild(child) : -1;
}

QString ScreenPixelAccessible::text(QAccessible::Text t) const {
  return inner() ? inner_->text(t) : QString();
}
void ScreenPixelAccessible::setText(QAccessible::Text t, const QString& text) {
  if (inner()) inner_->setText(t, text);
}

QRect ScreenPixelAccessible::rect() const {
  if (!inner()) return {};
  // Looked up at each call and not kept, because full screen comes and goes while the wrapper
  // lives on. At factor 1.5, with Qt's origin at (0, 0) and the screen's at (1920, 0), a 30 by 40
  // rectangle at (10, 20) becomes 45 by 60 at (1935, 30).
  const auto pixels = ScreenPixels::of(anchor_);
  return pixels ? pixels->toScreen(inner_->rect()) : inner_->rect();
}

QAccessible::Role ScreenPixelAccessible::role() const {
  return inner() ? inner_->role() : QAccessible::NoRole;
}
QAccessible::State ScreenPixelAccessible::state() const {
  if (inner()) return inner_->state();
  QAccessible::State gone;
  // A default State has no flag set and would pass for an ordinary element; this one says that the
  // element is gone.
  gone.invalid = true;
  return gone;
}
QColor ScreenPixelAccessible::foregroundColor() const {
  return inner() ? inner_->foregroundColor() : QColor();
}
QColor ScreenPixelAccessible::backgroundColor() const {
  return inner() ? inner_->backgroundColor() : QColor();
}

// The parts that tell places or hand on interfaces are this wrapper's own;
// the rest (values, actions, editing) are Qt's.
void* ScreenPixelAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Qt's interface is asked first, since this class derives from all four interfaces whatever it
  // wraps: without the question a plain button would claim to be a table.
  void* theirs = inner() ? inner_->interface_cast(type) : nullptr;
  if (!theirs) return nullptr;
  switch (type) {
    case QAccessible::TextInterface:
      // The cast to the exact base is needed before the pointer turns into void*: each base lies
      // at its own address within the object, and the caller casts straight back to the interface
      // it asked for.
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::TableInterface:
      return static_cast<QAccessibleTableInterface*>(this);
    case QAccessible::TableCellInterface:
      return static_cast<QAccessibleTableCellInterface*>(this);
    case QAccessible::ImageInterface:
      return static_cast<QAccessibleImageInterface*>(this);
    default:
      // The caller then talks to Qt's object directly, past this wrapper. An interface type that
      // tells places or hands on other interfaces needs a case above, or its answers go out
      // unmapped and unwrapped.
      return theirs;
  }
}

// QAccessibleTextInterface

void ScreenPixelAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // Without a text both offsets keep the zeros set above, an empty selection.
  if (auto* t = innerText()) t->selection(selectionIndex, startOffset, endOffset);
}
int ScreenPixelAccessible::selectionCount() const {
  auto* t = innerText();
  return t ? t->selectionCount() : 0;
}
void ScreenPixelAccessible::addSelection(int startOffset, int endOffset) {
  if (auto* t = innerText()) t->addSelection(startOffset, endOffset);
}
void ScreenPixelAccessible::removeSelection(int selectionIndex) {
  if (auto* t = innerText()) t->removeSelection(selectionIndex);
}
void ScreenPixelAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (auto* t = innerText()) t->setSelection(selectionIndex, startOffset, endOffset);
}
int ScreenPixelAccessible::cursorPosition() const {
  auto* t = innerText();
  return t ? t->cursorPosition() : 0;
}
void ScreenPixelAccessible::setCursorPosition(int position) {
  if (auto* t = innerText()) t->setCursorPosition(position);
}
QString ScreenPixelAccessible::text(int startOffset, int endOffset) const {
  auto* t = innerText();
  return t ? t->text(startOffset, endOffset) : QString();
}
QString ScreenPixelAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
  auto* t = innerText();
  // The comma expression sets both offsets to -1 and then returns the empty string, so the caller
  // never reads them unset. The other methods with offsets to fill do the same.
  if (!t) return *startOffset = *endOffset = -1, QString();
  return t->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}
QString ScreenPixelAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
  auto* t = innerText();
  if (!t) return *startOffset = *endOffset = -1, QString();
  return t->textAfterOffset(offset, boundaryType, startOffset, endOffset);
}
QString ScreenPixelAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  auto* t = innerText();
  if (!t) return *startOffset = *endOffset = -1, QString();
  return t->textAtOffset(offset, boundaryType, startOffset, endOffset);
}
int ScreenPixelAccessible::characterCount() const {
  auto* t = innerText();
  return t ? t->characterCount() : 0;
}

QRect ScreenPixelAccessible::characterRect(int offset) const {
  auto* t = innerText();
  if (!t) return {};
  const auto pixels = ScreenPixels::of(anchor_);
  // Neighbouring characters still touch after rounding: at factor 1.5 with origins at 0, one 5
  // wide at 10 covers 15 to 22, and the next, 5 wide at 15, covers 23 to 29.
  return pixels ? pixels->toScreen(t->characterRect(offset)) : t->characterRect(offset);
}

int ScreenPixelAccessible::offsetAtPoint(const QPoint& point) const {
  auto* t = innerText();
  if (!t) return -1;
  const auto pixels = ScreenPixels::of(anchor_);
  // The one text method that maps the other way, as the point comes in screen pixels. At factor
  // 1.5 with origins at 0, columns 30 and 31 both lead to Qt's column 20, and 32 to 21.
  return t->offsetAtPoint(pixels ? pixels->fromScreen(point) : point);
}

void ScreenPixelAccessible::scrollToSubstring(int startIndex, int endIndex) {
  if (auto* t = innerText()) t->scrollToSubstring(startIndex, endIndex);
}
QString ScreenPixelAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  auto* t = innerText();
  if (!t) return *startOffset = *endOffset = -1, QString();
  return t->attributes(offset, startOffset, endOffset);
}

// QAccessibleTableInterface

QAccessibleInterface* ScreenPixelAccessible::caption() const {
  auto* t = innerTable();
  return t ? wrapped(t->caption()) : nullptr;
}
QAccessibleInterface* ScreenPixelAccessible::summary() const {
  auto* t = innerTable();
  return t ? wrapped(t->summary()) : nullptr;
}
QAccessibleInterface* ScreenPixelAccessible::cellAt(int row, int column) const {
  auto* t = innerTable();
  // Row and column are counts, not places, and go through unscaled. A cell without an object of
  // its own becomes a part in parts(), so asking again gives the same wrapper as long as Qt gives
  // the same cell.
  return t ? wrapped(t->cellAt(row, column)) : nullptr;
}
int ScreenPixelAccessible::selectedCellCount() const {
  auto* t = innerTable();
  return t ? t->selectedCellCount() : 0;
}
QList<QAccessibleInterface*> ScreenPixelAccessible::selectedCells() const {
  auto* t = innerTable();
  return t ? wrapped(t->selectedCells()) : QList<QAccessibleInterface*>();
}
QString ScreenPixelAccessible::columnDescription(int column) const {
  auto* t = innerTable();
  return t ? t->columnDescription(column) : QString();
}
QString ScreenPixelAccessible::rowDescription(int row) const {
  auto* t = innerTable();
  return t ? t->rowDescription(row) : QString();
}
int ScreenPixelAccessible::selectedColumnCount() const {
  auto* t = innerTable();
  return t ? t->selectedColumnCount() : 0;
}
int ScreenPixelAccessible::selectedRowCount() const {
  auto* t = innerTable();
  return t ? t->selectedRowCount() : 0;
}
int ScreenPixelAccessible::columnCount() const {
  auto* t = innerTable();
  return t ? t->columnCount() : 0;
}
int ScreenPixelAccessible::rowCount() const {
  auto* t = innerTable();
  return t ? t->rowCount() : 0;
}
QList<int> ScreenPixelAccessible::selectedColumns() const {
  auto* t = innerTable();
  return t ? t->selectedColumns() : QList<int>();
}
QList<int> ScreenPixelAccessible::selectedRows() const {
  auto* t = innerTable();
  return t ? t->selectedRows() : QList<int>();
}
bool ScreenPixelAccessible::isColumnSelected(int column) const {
  auto* t = innerTable();
  return t && t->isColumnSelected(column);
}
bool ScreenPixelAccessible::isRowSelected(int row) const {
  auto* t = innerTable();
  return t && t->isRowSelected(row);
}
bool ScreenPixelAccessible::selectRow(int row) {
  auto* t = innerTable();
  // False both when Qt refuses and when the table is gone; nothing was selected in either case.
  return t && t->selectRow(row);
}
bool ScreenPixelAccessible::selectColumn(int column) {
  auto* t = innerTable();
  return t && t->selectColumn(column);
}
bool ScreenPixelAccessible::unselectRow(int row) {
  auto* t = innerTable();
  return t && t->unselectRow(row);
}
bool ScreenPixelAccessible::unselectColumn(int column) {
  auto* t = innerTable();
  return t && t->unselectColumn(column);
}
void ScreenPixelAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
  // Passed on so that Qt's table can bring the cells it keeps up to date. The wrapper of a cell
  // deleted there finds inner() null from then on and answers as gone.
  if (auto* t = innerTable()) t->modelChange(event);
}

// QAccessibleTableCellInterface

bool ScreenPixelAccessible::isSelected() const {
  auto* c = innerCell();
  return c && c->isSelected();
}
QList<QAccessibleInterface*> ScreenPixelAccessible::columnHeaderCells() const {
  auto* c = innerCell();
  return c ? wrapped(c->columnHeaderCells()) : QList<QAccessibleInterface*>();
}
QList<QAccessibleInterface*> ScreenPixelAccessible::rowHeaderCells() const {
  auto* c = innerCell();
  return c ? wrapped(c->rowHeaderCells()) : QList<QAccessibleInterface*>();
}
int ScreenPixelAccessible::columnIndex() const {
  auto* c = innerCell();
  // Not 0, which would name the first column.
  return c ? c->columnIndex() : -1;
}
int ScreenPixelAccessible::rowIndex() const {
  auto* c = innerCell();
  return c ? c->rowIndex() : -1;
}
int ScreenPixelAccessible::columnExtent() const {
  auto* c = innerCell();
  // An extent counts the columns spanned, not pixels, so it is not scaled.
  return c ? c->columnExtent() : 0;
}
int ScreenPixelAccessible::rowExtent() const {
  auto* c = innerCell();
  return c ? c->rowExtent() : 0;
}
QAccessibleInterface* ScreenPixelAccessible::table() const {
  auto* c = innerCell();
  return c ? wrapped(c->table()) : nullptr;
}

// QAccessibleImageInterface

QString ScreenPixelAccessible::imageDescription() const {
  auto* i = innerImage();
  return i ? i->imageDescription() : QString();
}
QSize ScreenPixelAccessible::imageSize() const {
  auto* i = innerImage();
  if (!i) return {};
  const auto pixels = ScreenPixels::of(anchor_);
  // The size is mapped together with the position because rounding depends on where the edges
  // fall: at factor 1.5 with origins at 0, a width of 5 becomes 8 at column 10 but 7 at column 11.
  return pixels ? pixels->toScreen(QRect(i->imagePosition(), i->imageSize())).size()
                : i->imageSize();
}
QPoint ScreenPixelAccessible::imagePosition() const {
  auto* i = innerImage();
  if (!i) return {};
  const auto pixels = ScreenPixels::of(anchor_);
  // Rounded just as the top-left corner of a rectangle is, so it agrees with the size given above.
  return pixels ? pixels->toScreen(i->imagePosition()) : i->imagePosition();
}

}  // namespace terkolo

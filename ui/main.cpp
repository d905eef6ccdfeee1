// SPDX-License-Identifier: GPL-3.0-or-later
#include "main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <array>

#include "Obru_Edit.h"
#include "board.h"
#include "caller.h"
#include "field_text_fit.h"
#include "fonts.h"
#include "frame_centring.h"
#include "full_screen.h"
#include "game.h"
#include "never_maximized.h"
#include "picture_label.h"
#include "signature_label.h"
#include "stored_picture.h"
#include "throw_list_label.h"
#include "up_down.h"
#include "virtual_key.h"
#include "widget_display.h"

// The resources live in a static library; this pulls them in.
static void initTerkoloResources() {
  Q_INIT_RESOURCE(terkolo);
  Q_INIT_RESOURCE(terkolo_icon);
  Q_INIT_RESOURCE(terkolo_intro);
}

namespace {

using terkolo::windowFont;

constexpr int kClientWidth = 736;
constexpr int kClientHeight = 344;

const QColor clSilver(192, 192, 192);
const QColor clRed(255, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clBlack(0, 0, 0);

// The help text, line for line; blanks at either end belong to the lines.
const char* const kHelpLines[] = {
    "Aplikace slouží k automatickému počítání",
    "výsledků při fyzické hře terkolo.",
    "",
    "Hrát lze ve dvou módech :",
    "",
    " - klasická hra: skóre je sčítáno, hraje se ",
    "   dosažení nastaveného počtu bodů,  vítěz",
    "   má nejvyšší dosažené skóre/kolo, ostatní",
    "   pokračují ve hře.",
    "",
    " - automat: hráči mají při startu počet bodů roven ",
    "   cílovému skóre, jednotlivé body jsou od něj ",
    "   postupně odčítávány. Vítězem je ten, kdo",
    "   první dosáhne nuly. Přesáhne-li hráč hodem",
    "   do mínusu, hod se nezapočítává.",
    "",
    "Podporováno je 1-6 hráčů, jejichž dvouznakové",
    "signatury přidáváte tlačítkem [+] a ubíráte [-].",
    "Tlačítkem [Losovat pořadí] se náhodně změní",
    "pořadí definovaných hráčů.",
    "",
    "Tlačítkem [Hrát] započnete hru.",
    "Postupně zadávejte hodnoty hodů do bílého",
    "rámečku (automaticky zvolen), hodnotu",
    "potvrďte klávesou [Enter] či [Mezerník].",
    "Nepovedený pokus označte jako hodnotu 0.",
    "V módu Automat hodnotu zdvojnásobíte",
    "(vnější kruh na terči) resp. ztrojnásobíte (vnitřní",
    "kruh na terči) klávesou [F2] resp. [F3], původní",
    "jednonásobek nastavíte klávesou [F4].",
    "Při vyšším počtu šipek lze chybně uvedenou",
    "sekvenci hodů stornovat klávesou [F5] a",
    "hodnoty uvést znovu.",
    "Po dokončení sekvence hodů daného hráče",
    "jsou jednotlivé hody sečteny a zapsány do",
    "tabulky. Na řadě je následující hráč.",
    "Tlačítkem [Reset] zastavíte probíhající hru.",
    "",
    "",
};

// Left edges and widths of the per-player strip labels, over the table columns.
constexpr std::array<int, 6> kStripLeft = {0, 39, 76, 113, 150, 187};
constexpr std::array<int, 6> kStripWidth = {38, 36, 36, 36, 36, 39};

template <typename W>
W* make(QWidget* parent, const char* name, const QRect& geometry) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  w->setGeometry(geometry);
  return w;
}

// Labels are drawn from their top edge, as the window's own labels are.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  Qt::Alignment horizontal = Qt::AlignLeft) {
  auto* label = make<QLabel>(parent, name, geometry);
  label->setText(text);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(horizontal | Qt::AlignTop);
  return label;
}

// A label that is as large as its text, from its top-left corner.
void fitToText(QLabel* label) { label->resize(label->sizeHint()); }

void setColorRole(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = w->palette();
  palette.setColor(role, color);
  w->setPalette(palette);
}

void makeOpaque(QWidget* w, const QColor& background) {
  setColorRole(w, QPalette::Window, background);
  w->setAutoFillBackground(true);
}

QFrame* makePanel(QWidget* parent, const char* name, const QRect& geometry,
                  QFrame::Shadow bevel = QFrame::Plain) {
  auto* panel = make<QFrame>(parent, name, geometry);
  if (bevel == QFrame::Raised) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
  } else {
    panel->setFrameStyle(QFrame::NoFrame);
  }
  return panel;
}

// The board for the window icon, in the sizes rendered while building, stored
// as the pixmaps hold them: none is decoded, converted, or even read here (the
// format tells whether a size has transparent pixels).
QIcon boardIcon() {
  QIcon icon;
  for (int size : {TERKOLO_ICON_SIZES})
    icon.addPixmap(QPixmap::fromImage(
        terkolo::storedPicture(QStringLiteral(":/terkolo/icon-%1.pixels").arg(size)),
        Qt::NoOpaqueDetection));
  return icon;
}

// Labels are not windows of their own: they sit beneath every other control
// of their parent, among themselves in the order they were made.
void lowerLabels(QWidget* parent) {
  QList<QWidget*> labels;
  for (QObject* child : parent->children())
    if (auto* label = qobject_cast<QLabel*>(child)) labels.prepend(label);
  for (QWidget* label : labels) label->lower();
}

}  // namespace

TMain::TMain(QWidget* parent) : QWidget(parent) {
  initTerkoloResources();

  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Terkolo"));
  setWindowIcon(boardIcon());
  setFont(windowFont(QStringLiteral("Verdana"), 11));
  setFixedSize(kClientWidth, kClientHeight);

  createWindowControls();
  for (QWidget* container :
       std::initializer_list<QWidget*>{this, GroupBox1, GroupBox2, Panel1, Panel2, Help, Uvod})
    lowerLabels(container);
  setTabOrder();
  setAccessibleNames();

  display_ = std::make_unique<terkolo::WidgetDisplay>(displayItems(), List, UpDown1, UpDown2);
  game_ = std::make_unique<terkolo::Game>(*display_);
  connectEvents();
  caller_ = std::make_unique<terkolo::Caller>(*game_, this);
  board_ = std::make_unique<terkolo::Board>(*this);

  new terkolo::FrameCentring(this);
  new terkolo::NeverMaximized(this);
  fullScreen_ = new terkolo::FullScreen(this, size());
  createShortcuts();
  game_->FormCreate();
}

// The controls go first, while the game they report to still exists.
TMain::~TMain() {
  board_.reset();
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

std::array<QWidget*, terkolo::kItemCount> TMain::displayItems() const {
  using terkolo::Item;
  std::array<QWidget*, terkolo::kItemCount> items{};
  auto bind = [&items](Item item, QWidget* widget) {
    items[static_cast<std::size_t>(item)] = widget;
  };
  bind(Item::Hrac, Hrac);
  bind(Item::SeznamHodu, SeznamHodu);
  bind(Item::NasobekLabel, NasobekLabel);
  bind(Item::Hod, Hod);
  for (int k = 1; k <= 6; ++k) {
    bind(terkolo::sumItem(k), sum(k));
    bind(terkolo::posItem(k), pos(k));
  }
  bind(Item::Help, Help);
  bind(Item::Label7, Label7);
  bind(Item::GroupBox1, GroupBox1);
  bind(Item::GroupBox2, GroupBox2);
  bind(Item::Uvod, Uvod);
  bind(Item::Button3, Button3);
  bind(Item::Button4, Button4);
  bind(Item::Edit2, Edit2);
  bind(Item::Edit3, Edit3);
  bind(Item::RadioButton1, RadioButton1);
  bind(Item::RadioButton2, RadioButton2);
  return items;
}

QString TMain::webAddress() { return QStringLiteral("https://terkolo.cz"); }

QLabel* TMain::sum(int k) const {
  const std::array<QLabel*, 6> sums = {Sum1, Sum2, Sum3, Sum4, Sum5, Sum6};
  return k >= 1 && k <= 6 ? sums[static_cast<std::size_t>(k - 1)] : nullptr;
}

QLabel* TMain::pos(int k) const {
  const std::array<QLabel*, 6> places = {Pos1, Pos2, Pos3, Pos4, Pos5, Pos6};
  return k >= 1 && k <= 6 ? places[static_cast<std::size_t>(k - 1)] : nullptr;
}

void TMain::createWindowControls() {
  Hrac = make<terkolo::SignatureLabel>(this, "Hrac", {272, 16, 169, 121});
  Hrac->setTextFormat(Qt::PlainText);
  Hrac->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Hrac->setFont(windowFont(QStringLiteral("Arial Black"), 96));
  setColorRole(Hrac, QPalette::WindowText, clRed);
  Hrac->hide();

  SeznamHodu = make<terkolo::ThrowListLabel>(this, "SeznamHodu", {272, 152, 169, 18});
  SeznamHodu->setTextFormat(Qt::PlainText);
  SeznamHodu->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SeznamHodu->setFont(windowFont(QStringLiteral("Verdana"), 16, true));
  SeznamHodu->hide();

  NasobekLabel = makeLabel(this, "NasobekLabel", QString(), {456, 104, 105, 90}, Qt::AlignRight);
  NasobekLabel->setFont(windowFont(QStringLiteral("Arial Black"), 64));

  List = make<QTableWidget>(this, "List", {16, 32, 226, 286});
  List->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // 2 pixels: 6 x 37 + 4 = 226
  List->setShowGrid(true);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setSelectionMode(QAbstractItemView::NoSelection);
  List->setWordWrap(false);
  List->setCornerButtonEnabled(false);
  List->verticalHeader()->hide();
  List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  List->verticalHeader()->setMinimumSectionSize(0);
  List->verticalHeader()->setDefaultSectionSize(16);
  QHeaderView* header = List->horizontalHeader();
  header->setMinimumSectionSize(0);  // lets the spacer column be 0 wide
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  List->setColumnCount(1);
  List->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
  List->setColumnWidth(0, 0);

  GroupBox1 = make<QGroupBox>(this, "GroupBox1", {272, 24, 169, 153});
  GroupBox1->setTitle(QStringLiteral("Nastavení"));
  createSettings();
  GroupBox2 = make<QGroupBox>(this, "GroupBox2", {272, 184, 169, 81});
  GroupBox2->setTitle(QStringLiteral("Hráči  (1-6)"));
  createRoster();

  Button3 = make<QPushButton>(this, "Button3", {272, 272, 169, 33});
  Button3->setText(QStringLiteral("HRÁT"));
  Button4 = make<QPushButton>(this, "Button4", {272, 312, 169, 25});
  Button4->setText(QStringLiteral("Reset"));
  Button4->setEnabled(false);

  Panel1 = makePanel(this, "Panel1", {16, 320, 233, 41});
  Hod = make<TObru_Edit>(this, "Hod", {576, 72, 153, 19});
  Hod->setFont(windowFont(QStringLiteral("Arial Black"), 96));
  Hod->SetBorder1Height(3);
  Hod->SetBorder2Height(3);
  Hod->SetBorder3Height(1);
  Hod->setMaxLength(3);
  Hod->setGeometry(576, 72, 153, Hod->height());
  new terkolo::FieldTextFit(Hod);  // a three-digit value is wider than the field
  Hod->hide();
  Help = makePanel(this, "Help", {456, 304, 273, 33}, QFrame::Raised);
  Help->hide();
  Panel2 = makePanel(this, "Panel2", {16, 16, 233, 17});
  createStrips();
  createHelp();
  Uvod = makePanel(this, "Uvod", {448, 16, 281, 321});
  createIntro();
}

void TMain::createSettings() {
  Label1 = makeLabel(GroupBox1, "Label1", QStringLiteral("Počet šipek :"), {16, 28, 74, 13});
  Label2 = makeLabel(GroupBox1, "Label2", QStringLiteral("Typ hry :"), {16, 56, 53, 13});
  Label3 = makeLabel(GroupBox1, "Label3", QStringLiteral("Cílové skóre :"), {16, 124, 81, 13});
  for (QLabel* label : {Label1, Label2, Label3}) fitToText(label);

  Edit1 = make<QLineEdit>(GroupBox1, "Edit1", {104, 24, 33, 21});
  Edit1->setReadOnly(true);
  UpDown1 = new terkolo::UpDown(terkolo::SpinnerModel(1, 10, 1, 3), Edit1, GroupBox1);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(137, 24, 16, 21);

  RadioButton1 = make<QRadioButton>(GroupBox1, "RadioButton1", {24, 72, 113, 17});
  RadioButton1->setText(QStringLiteral("Klasická"));
  RadioButton1->setChecked(true);
  RadioButton2 = make<QRadioButton>(GroupBox1, "RadioButton2", {24, 88, 113, 17});
  RadioButton2->setText(QStringLiteral("Automat"));

  Edit2 = make<QLineEdit>(GroupBox1, "Edit2", {104, 120, 33, 21});
  UpDown2 = new terkolo::UpDown(terkolo::SpinnerModel(10, 990, 10, 100), Edit2, GroupBox1);
  UpDown2->setObjectName(QStringLiteral("UpDown2"));
  UpDown2->setGeometry(137, 120, 16, 21);
}

void TMain::createRoster() {
  Label4 = makeLabel(GroupBox2, "Label4", QStringLiteral("Signatura :"), {16, 26, 64, 13});
  fitToText(Label4);
  Edit3 = make<QLineEdit>(GroupBox2, "Edit3", {86, 24, 33, 21});
  Edit3->setMaxLength(2);
  Button1 = make<QPushButton>(GroupBox2, "Button1", {122, 24, 17, 21});
  Button1->setText(QStringLiteral("+"));
  Button2 = make<QPushButton>(GroupBox2, "Button2", {138, 24, 17, 21});
  Button2->setText(QStringLiteral("-"));
  Button5 = make<QPushButton>(GroupBox2, "Button5", {16, 52, 137, 20});
  Button5->setText(QStringLiteral("Losovat pořadí"));
}

void TMain::createStrips() {
  const QFont bold = windowFont(QStringLiteral("Verdana"), 11, true);
  const QColor buttonFace = palette().color(QPalette::Window);
  std::array<QLabel**, 6> sums = {&Sum1, &Sum2, &Sum3, &Sum4, &Sum5, &Sum6};
  std::array<QLabel**, 6> places = {&Pos1, &Pos2, &Pos3, &Pos4, &Pos5, &Pos6};
  for (std::size_t i = 0; i < 6; ++i) {
    const QRect rect(kStripLeft[i], 0, kStripWidth[i], 13);
    const QByteArray sumName = "Sum" + QByteArray::number(static_cast<int>(i + 1));
    const QByteArray posName = "Pos" + QByteArray::number(static_cast<int>(i + 1));
    QLabel* total =
        makeLabel(Panel1, sumName.constData(), QStringLiteral("0"), rect, Qt::AlignHCenter);
    QLabel* place = makeLabel(Panel2, posName.constData(), QString(), rect, Qt::AlignHCenter);
    for (QLabel* label : {total, place}) {
      label->setFont(bold);
      setColorRole(label, QPalette::WindowText, clBlack);
    }
    makeOpaque(total, clSilver);
    makeOpaque(place, buttonFace);
    total->hide();
    *sums[i] = total;
    *places[i] = place;
  }
}

void TMain::createHelp() {
  Label9 = makeLabel(Help, "Label9", QStringLiteral("[F2] = 2x"), {3, 10, 54, 13});
  Label7 = makeLabel(Help, "Label7", QStringLiteral("[F3] = 3x"), {59, 10, 54, 13});
  Label10 = makeLabel(Help, "Label10", QStringLiteral("[F4] = 1x"), {115, 10, 47, 12});
  Label11 = makeLabel(Help, "Label11", QStringLiteral("[F5] = oprava"), {193, 10, 68, 12});
  for (QLabel* label : {Label9, Label7, Label10, Label11})
    label->setFont(windowFont(QStringLiteral("Verdana"), 9));
  fitToText(Label10);
  fitToText(Label11);
}

void TMain::createIntro() {
  Label5 = makeLabel(Uvod, "Label5", QStringLiteral("Terkolo"), {64, 8, 113, 49});
  Label5->setFont(windowFont(QStringLiteral("Comic Sans MS"), 35, true, true));
  setColorRole(Label5, QPalette::WindowText, clBlue);

  // Three overlapping arrowheads and the bar below make a small dart.
  Label6 = makeLabel(Uvod, "Label6", QStringLiteral(">"), {16, 34, 19, 41});
  Label8 = makeLabel(Uvod, "Label8", QStringLiteral(">"), {27, 34, 19, 41});
  Label12 = makeLabel(Uvod, "Label12", QStringLiteral(">"), {35, 34, 19, 41});
  for (QLabel* label : {Label6, Label8, Label12}) {
    label->setFont(windowFont(QStringLiteral("Arial Black"), 29));
    setColorRole(label, QPalette::WindowText, clBlue);
    fitToText(label);
  }
  makeOpaque(Label6, palette().color(QPalette::Window));

  Panel3 = makePanel(Uvod, "Panel3", {32, 53, 107, 4});
  makeOpaque(Panel3, clBlue);

  Image1 = new terkolo::PictureLabel(QStringLiteral(":/terkolo/intro"), 100, Uvod);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(168, 8, 105, 105);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Label13 = makeLabel(Uvod, "Label13", QStringLiteral("Autoři: tým Terkolo"), {16, 72, 137, 13},
                      Qt::AlignRight);
  Label14 = makeLabel(Uvod, "Label14", webAddress(), {16, 88, 137, 13}, Qt::AlignRight);
  Label14->setFont(windowFont(QStringLiteral("Verdana"), 11));
  setColorRole(Label14, QPalette::WindowText, clBlue);
  Label14->setCursor(Qt::PointingHandCursor);
  Label15 = makeLabel(Uvod, "Label15", QString(), {24, 136, 4, 13});

  Memo1 = make<QPlainTextEdit>(Uvod, "Memo1", {8, 128, 273, 193});
  Memo1->setFont(windowFont(QStringLiteral("Verdana"), 9));
  setColorRole(Memo1, QPalette::Base, palette().color(QPalette::Window));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setTabChangesFocus(true);
  QStringList lines;
  for (const char* line : kHelpLines) lines << QString::fromUtf8(line);
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMain::setTabOrder() {
  // Enter presses the focused button, as Space does.
  for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5})
    button->setAutoDefault(true);

  // Tab leaves the score table instead of walking its cells.
  List->setTabKeyNavigation(false);
  // Of the two mode buttons only the checked one is a Tab stop, whichever of
  // them last had the focus; the arrow keys move between them.
  auto tabStopOnChecked = [this] {
    for (QRadioButton* radio : {RadioButton1, RadioButton2})
      radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  };
  tabStopOnChecked();
  for (QRadioButton* radio : {RadioButton1, RadioButton2})
    connect(radio, &QRadioButton::toggled, this, tabStopOnChecked);

  const std::initializer_list<QWidget*> chain = {
      List,    Edit1,   RadioButton1, RadioButton2, Edit2, Edit3, Button1,
      Button2, Button5, Button3,      Button4,      Hod,   Memo1};
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// What a screen reader says for the fields whose purpose is shown only by a
// neighbouring label, by position, or by a bare symbol.
void TMain::setAccessibleNames() {
  Hod->setAccessibleName(QStringLiteral("Hodnota hodu"));
  Hod->setAccessibleDescription(
      QStringLiteral("Hodnotu potvrďte klávesou Enter či mezerníkem; F2 = 2x, F3 = 3x, "
                     "F4 = 1x, F5 = oprava"));
  List->setAccessibleName(QStringLiteral("Tabulka skóre"));
  List->setAccessibleDescription(QStringLiteral("Sloupec pro každého hráče, řádek pro každé kolo"));
  Edit1->setAccessibleName(QStringLiteral("Počet šipek"));
  Edit2->setAccessibleName(QStringLiteral("Cílové skóre"));
  Edit3->setAccessibleName(QStringLiteral("Signatura hráče"));
  Edit3->setAccessibleDescription(QStringLiteral("Jeden nebo dva znaky"));
  Button1->setAccessibleName(QStringLiteral("Přidat hráče"));
  Button2->setAccessibleName(QStringLiteral("Odebrat hráče"));
  Image1->setAccessibleName(QStringLiteral("Terč se třemi zabodnutými šipkami"));
  const struct {
    terkolo::UpDown* spinner;
    const char* what;  // the field the arrows step, in the accusative
    const char* name;
  } spinners[] = {{UpDown1, "počet šipek", "Počet šipek"},
                  {UpDown2, "cílové skóre", "Cílové skóre"}};
  for (const auto& s : spinners) {
    s.spinner->setAccessibleName(QString::fromUtf8(s.name) +
                                 QStringLiteral(" – šipky nahoru a dolů"));
    s.spinner->upArrow()->setAccessibleName(QStringLiteral("Zvýšit ") + QString::fromUtf8(s.what));
    s.spinner->downArrow()->setAccessibleName(QStringLiteral("Snížit ") +
                                              QString::fromUtf8(s.what));
  }
}

void TMain::connectEvents() {
  connect(Button1, &QPushButton::clicked, this, [this] { game_->Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { game_->Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { game_->Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { game_->Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { game_->Button5Click(); });
  // Runs when the button becomes checked, not when a checked one is clicked.
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) game_->RadioButton1Click();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) game_->RadioButton2Click();
  });
  connect(Hod, &TObru_Edit::keyDown, this, &TMain::HodKeyDown);
  UpDown2->setOnChanging([this] { return game_->UpDown2Changing(); });
  Edit2->installEventFilter(this);
  Label14->installEventFilter(this);
}

// Full screen is a matter of the window, not of the control with the focus:
// the keys never reach the game.
void TMain::createShortcuts() {
  // F11 everywhere, and the platform's own keys where it has others.
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
  if (!keys.contains(QKeySequence(Qt::Key_F11))) keys.prepend(QKeySequence(Qt::Key_F11));
  // Qt names the keypad's Enter (Alt+Enter on Windows); the main one too.
  for (const QKeySequence& key : QList<QKeySequence>(keys))
    if (key.count() == 1 && key[0].key() == Qt::Key_Enter)
      keys << QKeySequence(key[0].keyboardModifiers() | Qt::Key_Return);
  auto* toggle = new QShortcut(this);
  toggle->setKeys(keys);
  connect(toggle, &QShortcut::activated, fullScreen_, &terkolo::FullScreen::toggle);
  // Esc only leaves; in the normal window it stays the control's own key.
  auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  leave->setEnabled(false);
  connect(leave, &QShortcut::activated, fullScreen_, &terkolo::FullScreen::leave);
  connect(fullScreen_, &terkolo::FullScreen::activeChanged, leave, &QShortcut::setEnabled);
  // The caller: F8 is typed for no dart and no field, and no desktop takes it.
  auto* caller = new QShortcut(QKeySequence(Qt::Key_F8), this);
  connect(caller, &QShortcut::activated, caller_.get(), &terkolo::Caller::toggle);
  // The board for the room: F9, beside the caller's key and as free of fields
  // and desktops; F7 is a laptop's display switch on many keyboards.
  auto* board = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(board, &QShortcut::activated, board_.get(), &terkolo::Board::toggle);
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit2 && event->type() == QEvent::FocusIn) {
    // Entering the field by mouse, Tab or otherwise; not the window being
    // reactivated while the field already had the focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      game_->Edit2Change();
  } else if (watched == Label14) {
    switch (event->type()) {
      case QEvent::Enter:
        Label14MouseEnter();
        break;
      case QEvent::Leave:
        Label14MouseLeave();
        break;
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            Label14->rect().contains(mouse->position().toPoint()))
          Label14Click();
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMain::closeEvent(QCloseEvent* event) {
  event->accept();
  caller_->silence();
  board_->close();
  FormCloseQuery();
}

// Any close request ends the program at once, whatever the game is doing.
void TMain::FormCloseQuery() { QCoreApplication::exit(0); }

void TMain::HodKeyDown(QKeyEvent* event) {
  game_->HodKeyDown(terkolo::virtualKeyCode(event->key()));
}

void TMain::Label14MouseEnter() {
  QFont font = Label14->font();
  font.setUnderline(true);
  Label14->setFont(font);
}

void TMain::Label14MouseLeave() {
  QFont font = Label14->font();
  font.setUnderline(false);
  Label14->setFont(font);
}

void TMain::Label14Click() { QDesktopServices::openUrl(QUrl(webAddress())); }

/*
 * Builds a tool bar, a scroll area whose canvas holds two page panels, and a status bar, then
 * shows the pages and applies the zoom. Paging goes through GoToPage, which clamps the index and
 * calls ShowPages to hand each panel its page and refresh the controls. Zooming goes through
 * ZoomChosen, which derives scale_ from the zoom list and calls PlacePages to size and place the
 * panels. The panels' mouse events arrive in eventFilter, which either zooms at the click or drags
 * the scroll bars for the hand tool. Resizing and showing the window recompute the zoom so the fit
 * choices follow the viewport.
 */
#include "printing/preview_form.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "printing/page_panel.h"
#include "printing/preview_printer.h"

namespace scrapwell {
namespace {

// Indexes of the zoom list's first three entries; every index above kCustom is a fixed percentage
// entry.
constexpr int kFitToPage = 0;
constexpr int kFitToWidth = 1;
constexpr int kCustom = 2;
// Space around the pages and between two of them, in screen pixels.
constexpr int kGap = 20;
// Distance from the canvas edge to the pages along an axis where they do not fit the viewport and
// so are not centred.
constexpr int kEdge = 10;
// Factor a zoom tool click multiplies or divides the scale by: 100% becomes 150% on a left click
// and about 67% on a right click.
constexpr double kZoomStep = 1.5;

// The status tip set here is the text that event() puts into HintLabel when such a tip reaches the
// dialog.
QAction* AddAction(QToolBar* bar, const char* name, const QString& caption, const QString& hint) {
  QAction* action = bar->addAction(caption);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  // A tool button shows no underlined letter, so the caption's letter is
  // given as a shortcut of its own.
  if (caption.contains('&')) action->setShortcut(QKeySequence::mnemonic(caption));
  return action;
}

// The status bar's counterpart of AddAction: an auto-raised tool button, added as an ordinary
// status bar widget.
QToolButton* AddStatusButton(QStatusBar* bar, const char* name, const QString& caption,
                             const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

}  // namespace

// Built once. The order must match kFitToPage, kFitToWidth and kCustom, and each later entry must
// end in '%', because ZoomChosen cuts off the last character before reading the number.
const QStringList& TPreviewForm::ZoomChoices() {
  static const QStringList choices = {"Fit To Page", "Fit To Width", "Custom", "25%",
                                      "50%",         "75%",          "100%",   "125%",
                                      "150%",        "200%",         "300%",   "400%"};
  return choices;
}

// paper_ is measured in the initializer because ShowPages and ZoomChosen at the end of the
// constructor read it.
TPreviewForm::TPreviewForm(TPreviewPrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer), paper_(printer.MeasurePaper()) {
  setObjectName("PreviewForm");
  setWindowTitle("Print Preview");
  setWindowState(Qt::WindowMaximized);
  // The layout must exist before BuildToolBar and BuildStatusBar, which add to it through
  // layout(); the call order puts the tool bar above the scroll area and the status bar below it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollBox");
  scroll_->setBackgroundRole(QPalette::Dark);
  // The canvas keeps the size PlacePages gives it, so scroll bars appear when the pages are larger
  // than the viewport.
  scroll_->setWidgetResizable(false);
  canvas_ = new QWidget;
  // Each panel is watched so its mouse events reach eventFilter for the zoom and hand tools.
  for (PagePanel*& panel : Pages) {
    panel = new PagePanel(canvas_);
    panel->installEventFilter(this);
  }
  scroll_->setWidget(canvas_);
  layout->addWidget(scroll_, 1);
  BuildStatusBar();
  // ShowPages hands the panels their pages first; ZoomChosen then sizes and places them. The
  // viewport may not have its final size yet, which showEvent and resizeEvent make up for.
  ShowPages();
  ZoomChosen();
}

void TPreviewForm::BuildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar");
  layout()->addWidget(bar);
  PrintButton = AddAction(bar, "PrintButton", "&Print...", "Print the document");
  connect(PrintButton, &QAction::triggered, this, [this] { printer_.Print(this); });
  bar->addSeparator();
  PrevButton = AddAction(bar, "PrevButton", "Pre&v", "Previous page");
  NextButton = AddAction(bar, "NextButton", "&Next", "Next page");
  connect(PrevButton, &QAction::triggered, this, [this] { PreviousPage(); });
  connect(NextButton, &QAction::triggered, this, [this] { NextPage(); });
  bar->addSeparator();
  ZoomBox = new QComboBox(bar);
  ZoomBox->setObjectName("ZoomBox");
  ZoomBox->addItems(ZoomChoices());
  ZoomBox->setStatusTip("Zoom");
  bar->addWidget(ZoomBox);
  // Any change of the zoom list, by the user or by SetZoomChoice, recomputes the scale; ZoomAt
  // blocks this signal when it switches to Custom.
  connect(ZoomBox, &QComboBox::currentIndexChanged, this, [this] { ZoomChosen(); });
  FitPageButton = AddAction(bar, "FitPageButton", "Fit To Page", "Fit the page into the window");
  FitWidthButton = AddAction(bar, "FitWidthButton", "Fit To Width", "Fit the page's width");
  connect(FitPageButton, &QAction::triggered, this, [this] { SetZoomChoice("Fit To Page"); });
  connect(FitWidthButton, &QAction::triggered, this, [this] { SetZoomChoice("Fit To Width"); });
  GridButton = AddAction(bar, "GridButton", "Grid", "Show a grid of one-inch squares");
  GridButton->setCheckable(true);
  connect(GridButton, &QAction::toggled, this, [this](bool on) { SetGrid(on); });
  // The group makes the zoom and hand tools exclusive, so only HandToolButton's toggled signal is
  // needed to follow both.
  auto* tools = new QActionGroup(this);
  ZoomToolButton = AddAction(bar, "ZoomToolButton", "Zoom", "Left click zooms in, right click out");
  HandToolButton = AddAction(bar, "HandToolButton", "Hand", "Drag to move the page");
  for (QAction* tool : {ZoomToolButton, HandToolButton}) {
    tool->setCheckable(true);
    tools->addAction(tool);
  }
  ZoomToolButton->setChecked(true);
  connect(HandToolButton, &QAction::toggled, this, [this](bool on) { SetHandTool(on); });
  bar->addSeparator();
  OnePageButton = AddAction(bar, "OnePageButton", "&1", "One page");
  TwoPagesButton = AddAction(bar, "TwoPagesButton", "&2", "Two pages side by side");
  connect(OnePageButton, &QAction::triggered, this, [this] { SetTwoPages(false); });
  connect(TwoPagesButton, &QAction::triggered, this, [this] { SetTwoPages(true); });
  bar->addSeparator();
  PageSetupButton = AddAction(bar, "PageSetupButton", "Page &Setup", "Margins, header and footer");
  connect(PageSetupButton, &QAction::triggered, this, [this] { PageSetupClick(); });
  CloseButton = AddAction(bar, "CloseButton", "&Close", "Close the preview");
  // Escape is a shortcut of the Close action as well as the caption's letter.
  CloseButton->setShortcuts({QKeySequence::mnemonic("&Close"), QKeySequence(Qt::Key_Escape)});
  connect(CloseButton, &QAction::triggered, this, &QDialog::accept);
}

void TPreviewForm::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  layout()->addWidget(bar);
  FirstPageButton = AddStatusButton(bar, "FirstPageButton", "|<", "First page");
  PrevPageButton = AddStatusButton(bar, "PrevPageButton", "<", "Previous page");
  NextPageButton = AddStatusButton(bar, "NextPageButton", ">", "Next page");
  LastPageButton = AddStatusButton(bar, "LastPageButton", ">|", "Last page");
  GoToPageButton = AddStatusButton(bar, "GoToPageButton", "Go to...", "Go to a page");
  connect(FirstPageButton, &QToolButton::clicked, this, [this] { GoToPage(0); });
  connect(PrevPageButton, &QToolButton::clicked, this, [this] { PreviousPage(); });
  connect(NextPageButton, &QToolButton::clicked, this, [this] { NextPage(); });
  // page_count() is read at the click, so it follows the current document; with no pages GoToPage
  // clamps -1 to 0.
  connect(LastPageButton, &QToolButton::clicked, this, [this] { GoToPage(page_count() - 1); });
  connect(GoToPageButton, &QToolButton::clicked, this, [this] { GoToPageClick(); });
  PageLabel = new QLabel(bar);
  PageLabel->setObjectName("PageLabel");
  ZoomLabel = new QLabel(bar);
  ZoomLabel->setObjectName("ZoomLabel");
  HintLabel = new QLabel(bar);
  HintLabel->setObjectName("HintLabel");
  bar->addWidget(PageLabel);
  bar->addWidget(ZoomLabel);
  bar->addWidget(HintLabel, 1);
}

int TPreviewForm::page_count() const { return printer_.document().PageCount(); }

// Device pixels divided by the printer's dots per inch; for example 5100 x 6600 pixels at 600 dpi
// gives 8.5 x 11 inches.
QSizeF TPreviewForm::PaperInches() const {
  return QSizeF(paper_.size.width() / paper_.dpi_x, paper_.size.height() / paper_.dpi_y);
}

double TPreviewForm::ScreenDpiX() const { return logicalDpiX(); }
double TPreviewForm::ScreenDpiY() const { return logicalDpiY(); }

// With no pages the range is 0..0, so current_ stays 0; with 5 pages GoToPage(7) shows index 4.
void TPreviewForm::GoToPage(int index) {
  current_ = std::clamp(index, 0, std::max(0, page_count() - 1));
  ShowPages();
}

// Names not in ZoomChoices are ignored. When the entry is already current, setCurrentIndex would
// emit nothing, so ZoomChosen is called directly to recompute a fit scale for a changed window or
// page layout.
void TPreviewForm::SetZoomChoice(const QString& choice) {
  const int index = ZoomChoices().indexOf(choice);
  if (index < 0) return;
  if (ZoomBox->currentIndex() == index) {
    ZoomChosen();
  } else {
    ZoomBox->setCurrentIndex(index);  // calls ZoomChosen
  }
}

// Only the height counts for Fit To Page and only the width for Fit To Width, each in the viewport
// less kGap, floored at 0.01 so a tiny viewport never gives a zero or negative scale. For example
// a 1000-pixel-high viewport, an 11-inch page and 96 dpi give (1000 - 20) / (11 * 96) = 0.928.
double TPreviewForm::FitScale() const {
  const QSize client = scroll_->viewport()->size();
  const QSizeF inches = PaperInches();
  if (ZoomBox->currentIndex() == kFitToPage) {
    return std::max(0.01, (client.height() - kGap) / (inches.height() * ScreenDpiY()));
  }
  if (ZoomBox->currentIndex() == kFitToWidth) {
    return std::max(0.01, (client.width() - kGap) / (inches.width() * ScreenDpiX()));
  }
  return scale_;
}

// An entry after Custom is read as a percent: "150%" loses its last character and gives 1.5. For
// the first three entries FitScale gives the fit scale or, for Custom, scale_ unchanged.
void TPreviewForm::ZoomChosen() {
  const int index = ZoomBox->currentIndex();
  if (index > kCustom) {
    scale_ = ZoomChoices()[index].chopped(1).toDouble() / 100;
  } else {
    scale_ = FitScale();
  }
  PlacePages();
}

// A page's size in screen pixels is its inches times the screen dpi times the scale; 8.5 inches at
// 96 dpi and scale 1.0 is 816 pixels. The pages are centred along an axis when they plus kGap fit
// the viewport, else placed kEdge from the edge, and the canvas grows to hold them.
void TPreviewForm::PlacePages() {
  const QSizeF inches = PaperInches();
  const int width = static_cast<int>(inches.width() * ScreenDpiX() * scale_);
  const int height = static_cast<int>(inches.height() * ScreenDpiY() * scale_);
  const int total_width = two_pages_ ? 2 * width + kGap : width;
  const QSize client = scroll_->viewport()->size();
  const int left =
      total_width + kGap <= client.width() ? (client.width() - total_width) / 2 : kEdge;
  const int top = height + kGap <= client.height() ? (client.height() - height) / 2 : kEdge;
  canvas_->resize(std::max(client.width(), total_width + 2 * kEdge),
                  std::max(client.height(), height + 2 * kEdge));
  Pages[0]->setGeometry(left, top, width, height);
  // The second panel is placed even in one-page mode; ShowPages decides whether it is visible.
  Pages[1]->setGeometry(left + width + kGap, top, width, height);
  ZoomLabel->setText(QString::number(std::lround(scale_ * 100)) + "%");
}

// Panel 0 shows current_; panel 1 shows current_ + 1 only in two-page mode and when that page
// exists. A panel without a page gets an empty PagePainter, and panel 0 stays visible even then,
// so an empty document shows a blank sheet.
void TPreviewForm::ShowPages() {
  const PrintDocument& document = printer_.document();
  const QSizeF inches = PaperInches();
  for (int panel = 0; panel < 2; ++panel) {
    const int page = current_ + panel;
    const bool shown = page < page_count() && (panel == 0 || two_pages_);
    Pages[panel]->SetPage(shown ? document.pages[page] : PagePainter(), inches,
                          document.paper.dpi_x, document.paper.dpi_y);
    Pages[panel]->setVisible(panel == 0 || shown);
  }
  UpdateControls();
}

// The page label is 1-based and reads "Page 0 of 0" without pages; Next steps by one page even
// when two are shown.
void TPreviewForm::UpdateControls() {
  const bool previous = current_ > 0;
  const bool next = current_ + 1 < page_count();
  PrevButton->setEnabled(previous);
  FirstPageButton->setEnabled(previous);
  PrevPageButton->setEnabled(previous);
  NextButton->setEnabled(next);
  NextPageButton->setEnabled(next);
  LastPageButton->setEnabled(next);
  GoToPageButton->setEnabled(page_count() > 1);
  PrintButton->setEnabled(page_count() > 0);
  PageLabel->setText(
      QString::asprintf("Page %d of %d", page_count() > 0 ? current_ + 1 : 0, page_count()));
}

// The total width changes with the mode, so the zoom is reset to Fit To Page.
void TPreviewForm::SetTwoPages(bool two) {
  two_pages_ = two;
  ShowPages();
  SetZoomChoice("Fit To Page");
}

// setChecked emits toggled, which calls SetGrid again; the comparison stops that inner call at the
// button, and both calls leave the panels in the same state.
void TPreviewForm::SetGrid(bool grid) {
  if (GridButton->isChecked() != grid) GridButton->setChecked(grid);
  for (PagePanel* panel : Pages) panel->SetGrid(grid);
}

// Checking either button of the exclusive group unchecks the other; HandToolButton's toggled then
// re-enters SetHandTool with the same value, which finds the button already matching.
void TPreviewForm::SetHandTool(bool hand) {
  hand_ = hand;
  if (HandToolButton->isChecked() != hand)
    (hand ? HandToolButton : ZoomToolButton)->setChecked(true);
  for (PagePanel* panel : Pages) panel->setCursor(hand ? Qt::OpenHandCursor : Qt::CrossCursor);
}

// The click is kept as a fraction of the page (say 0.25 across, 0.5 down), so after rescaling the
// scroll bars can bring that same point to the viewport's centre. A panel of zero size is ignored,
// which also avoids dividing by zero.
void TPreviewForm::ZoomAt(int panel, QPoint at, bool larger) {
  const QRect before = Pages[panel]->geometry();
  if (before.width() <= 0 || before.height() <= 0) return;
  const double across = double(at.x()) / before.width();
  const double down = double(at.y()) / before.height();
  scale_ = larger ? scale_ * kZoomStep : scale_ / kZoomStep;
  // Blocked so the switch to Custom does not run ZoomChosen; PlacePages is called once below.
  ZoomBox->blockSignals(true);
  ZoomBox->setCurrentIndex(kCustom);
  ZoomBox->blockSignals(false);
  PlacePages();
  const QRect after = Pages[panel]->geometry();
  const QSize client = scroll_->viewport()->size();
  // Scroll bars clamp the value to their range, so near the canvas edges the clicked point ends up
  // off centre.
  scroll_->horizontalScrollBar()->setValue(
      static_cast<int>(after.left() + across * after.width() - client.width() / 2.0));
  scroll_->verticalScrollBar()->setValue(
      static_cast<int>(after.top() + down * after.height() - client.height() / 2.0));
}

// The spin box works in 1-based numbers, with a range of at least 1 so an empty document still
// gives a valid range; GoToPage takes the 0-based index.
void TPreviewForm::GoToPageClick() {
  QDialog ask(this);
  ask.setWindowTitle("Go to Page Number");
  auto* number = new QSpinBox(&ask);
  number->setObjectName("PageNumber");
  number->setRange(1, std::max(1, page_count()));
  number->setValue(current_ + 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  auto* form = new QFormLayout(&ask);
  form->addRow("Page", number);
  form->addRow(buttons);
  if (ask.exec() == QDialog::Accepted) GoToPage(number->value() - 1);
}

// Nothing changes on Cancel; after OK ShowPages and ZoomChosen redraw and refit the panels for the
// new paper.
void TPreviewForm::PageSetupClick() {
  if (!printer_.PageSetup(this)) return;
  // The pages keep their layout; the paper is measured again.
  paper_ = printer_.MeasurePaper();
  ShowPages();
  ZoomChosen();
}

// Status tips from actions and buttons are shown in HintLabel and consumed here instead of
// reaching the status bar's own message area.
bool TPreviewForm::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    HintLabel->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

// Only the two panels' events are handled. Every mouse press on a panel is consumed, including
// buttons the current tool ignores.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  const int panel = watched == Pages[0] ? 0 : watched == Pages[1] ? 1 : -1;
  if (panel < 0) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (hand_ && mouse->button() == Qt::LeftButton) {
      dragging_ = true;
      // Global positions are used because the panel moves under the cursor as the view scrolls;
      // the drag is measured from the press, not from the last move.
      drag_start_ = mouse->globalPosition().toPoint();
      scroll_start_ = {scroll_->horizontalScrollBar()->value(),
                       scroll_->verticalScrollBar()->value()};
      Pages[panel]->setCursor(Qt::ClosedHandCursor);
    } else if (!hand_ &&
               (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
      ZoomAt(panel, mouse->position().toPoint(), mouse->button() == Qt::LeftButton);
    }
    return true;
  }
  if (event->type() == QEvent::MouseMove && dragging_) {
    const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - drag_start_;
    // Subtracting the movement makes the page follow the mouse: dragging right lowers the
    // horizontal scroll value.
    scroll_->horizontalScrollBar()->setValue(scroll_start_.x() - moved.x());
    scroll_->verticalScrollBar()->setValue(scroll_start_.y() - moved.y());
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && dragging_) {
    dragging_ = false;
    Pages[panel]->setCursor(Qt::OpenHandCursor);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The fit choices depend on the viewport's size, so each resize recomputes the scale.
void TPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ZoomChosen();
}

// The viewport first has its real size when the window is shown, so the zoom is applied again.
void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ZoomChosen();
}

// The form lives on the stack for the modal run; RunDialog lets the printer's services run it in
// place of exec().
void ShowPreview(TPreviewPrinter& printer, QWidget* parent) {
  TPreviewForm form(printer, parent);
  printer.RunDialog(form);
}

}  // namespace scrapwell

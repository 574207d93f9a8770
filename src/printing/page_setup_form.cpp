/*
 * Runs the page setup dialog. Every control gets an object name so that LoadFormValues and
 * StoreFormValues can find it by name. Fill shows a PageSetupValues, and Values reads one back.
 * Distances are kept in inches but shown in the chosen unit, with shown_unit_ recording which unit
 * the edit texts are in now. loading_ stops UnitChanged from converting texts while the radios are
 * set by code. The three fonts live in FontChoice members rather than controls, so they are loaded
 * and stored separately. The optional hooks in s_ can replace the font dialog, the confirmation
 * box and printer setup.
 */
#include "printing/page_setup_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/form_values_store.h"

namespace scrapwell {
namespace {

// The alignment lists read "Left", "Center", "Right".
int AlignmentIndex(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kLeft:
      return 0;
    case TextAlignment::kCenter:
      return 1;
    case TextAlignment::kRight:
      return 2;
  }
  // Reached only for a value outside the three enumerators, which then shows as Center.
  return 1;
}

TextAlignment AlignmentAt(int index) {
  // An index of -1 (nothing selected) and any other index read as Center.
  if (index == 0) return TextAlignment::kLeft;
  if (index == 2) return TextAlignment::kRight;
  return TextAlignment::kCenter;
}

QComboBox* MakeList(const char* name, const QStringList& items, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  return list;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

QLineEdit* MakeDistanceEdit(const char* name, QWidget* parent) {
  QLineEdit* edit = MakeEdit(name, parent);
  // The validator takes 0 to 1000 with up to three decimals in the C locale, so the decimal point
  // is '.'. This matches ShowDistance and ReadDistance.
  auto* validator = new QDoubleValidator(0, 1000, 3, edit);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  edit->setValidator(validator);
  return edit;
}

QRadioButton* MakeRadio(const char* name, const QString& caption, QWidget* parent) {
  auto* radio = new QRadioButton(caption, parent);
  radio->setObjectName(name);
  return radio;
}

double Factor(MeasureUnit unit) {
  // Inches times this factor gives the number shown, and the shown number divided by it gives
  // inches.
  return unit == MeasureUnit::kCentimeters ? kCentimetersPerInch : 1;
}

}  // namespace

TPageSetupForm::TPageSetupForm(PageSetupFormServices services, QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
  setObjectName("PageSetupForm");
  setWindowTitle("Page Setup");
  BuildControls();
  // Filling with defaults gives every control a value and sets filled_ before Values can be
  // called.
  Fill(PageSetupValues{});
}

void TPageSetupForm::BuildControls() {
  auto* margins = new QGroupBox("Page Margins", this);
  rbInches = MakeRadio("rbInches", "&Inches", margins);
  rbCentimeters = MakeRadio("rbCentimeters", "&Centimeters", margins);
  edLeft = MakeDistanceEdit("edLeft", margins);
  edRight = MakeDistanceEdit("edRight", margins);
  edTop = MakeDistanceEdit("edTop", margins);
  edBottom = MakeDistanceEdit("edBottom", margins);
  auto* margin_grid = new QGridLayout(margins);
  margin_grid->addWidget(rbInches, 0, 0);
  margin_grid->addWidget(rbCentimeters, 0, 1);
  const std::pair<const char*, QLineEdit*> distances[] = {
      {"&Left", edLeft}, {"&Right", edRight}, {"&Top", edTop}, {"&Bottom", edBottom}};
  int row = 1;
  for (const auto& [caption, edit] : distances) {
    auto* label = new QLabel(caption, margins);
    label->setBuddy(edit);
    margin_grid->addWidget(label, row, 0);
    margin_grid->addWidget(edit, row++, 1);
  }
  // Only the centimeters radio is connected. The two radios share a parent and exclude each other,
  // so each switch of unit runs UnitChanged once.
  connect(rbCentimeters, &QRadioButton::toggled, this, [this] { UnitChanged(); });

  auto* orientation = new QGroupBox("Page Orientation", this);
  rbPortrait = MakeRadio("rbPortrait", "&Portrait", orientation);
  rbLandscape = MakeRadio("rbLandscape", "Land&scape", orientation);
  orientation_shape_ = new QLabel(orientation);
  auto* orientation_row = new QHBoxLayout(orientation);
  auto* orientation_choice = new QVBoxLayout;
  orientation_choice->addWidget(rbPortrait);
  orientation_choice->addWidget(rbLandscape);
  orientation_row->addLayout(orientation_choice);
  orientation_row->addWidget(orientation_shape_);
  connect(rbLandscape, &QRadioButton::toggled, this, [this] { ShowOrientation(); });

  const QStringList alignments = {"Left", "Center", "Right"};
  auto* page_number = new QGroupBox("Page Number Options", this);
  cbPageNumberPosition = MakeList("cbPageNumberPosition", {"Bottom", "Top", "None"}, page_number);
  cbPageNumberAlignment = MakeList("cbPageNumberAlignment", alignments, page_number);
  edPageNumberText = MakeEdit("edPageNumberText", page_number);
  auto* page_number_form = new QFormLayout(page_number);
  page_number_form->addRow("Position", cbPageNumberPosition);
  page_number_form->addRow("Alignment", cbPageNumberAlignment);
  page_number_form->addRow("Page Number Text (%d = Page)", edPageNumberText);
  page_number_form->addRow(BuildFontRow(page_number_font_, page_number));

  EdgeTextControls header_controls;
  QGroupBox* header = BuildEdgeTextGroup("Header Options", "Header", "&Header", "Header &Margin",
                                         header_font_, header_controls);
  edHeader = header_controls.text;
  edHeaderMargin = header_controls.margin;
  cbHeaderAlignment = header_controls.alignment;
  EdgeTextControls footer_controls;
  QGroupBox* footer = BuildEdgeTextGroup("Footer Options", "Footer", "&Footer", "Footer M&argin",
                                         footer_font_, footer_controls);
  edFooter = footer_controls.text;
  edFooterMargin = footer_controls.margin;
  cbFooterAlignment = footer_controls.alignment;

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnSetDefault = buttons->addButton("Set &Default", QDialogButtonBox::ActionRole);
  btnSetDefault->setObjectName("btnSetDefault");
  // Set Default can only work with a registry to write to.
  btnSetDefault->setEnabled(s_.registry != nullptr);
  btnPrinterSetup = buttons->addButton("Printer &Setup...", QDialogButtonBox::ActionRole);
  btnPrinterSetup->setObjectName("btnPrinterSetup");
  btnPrinterSetup->setEnabled(static_cast<bool>(s_.printer_setup));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnSetDefault, &QPushButton::clicked, this, [this] { SetDefaultClick(); });
  // This is safe to call directly, because the button is disabled when the hook is empty.
  connect(btnPrinterSetup, &QPushButton::clicked, this, [this] { s_.printer_setup(*this); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(margins, 0, 0);
  grid->addWidget(orientation, 1, 0);
  grid->addWidget(page_number, 2, 0);
  grid->addWidget(header, 0, 1, 2, 1);
  grid->addWidget(footer, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 2);
}

QGroupBox* TPageSetupForm::BuildEdgeTextGroup(const QString& title, const QString& name,
                                              const QString& text_caption,
                                              const QString& margin_caption, FontChoice& font,
                                              EdgeTextControls& controls) {
  auto* group = new QGroupBox(title, this);
  // The object names are built from `name`. For example, "Header" gives "edHeader",
  // "edHeaderMargin" and "cbHeaderAlignment".
  controls.text = MakeEdit(qPrintable("ed" + name), group);
  controls.margin = MakeDistanceEdit(qPrintable("ed" + name + "Margin"), group);
  controls.alignment =
      MakeList(qPrintable("cb" + name + "Alignment"), {"Left", "Center", "Right"}, group);
  auto* form = new QFormLayout(group);
  form->addRow(text_caption, controls.text);
  form->addRow(margin_caption, controls.margin);
  form->addRow("Alignment", controls.alignment);
  form->addRow(BuildFontRow(font, group));
  return group;
}

QWidget* TPageSetupForm::BuildFontRow(FontChoice& choice, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton("&Font...", row);
  choice.label = new QLabel(row);
  layout->addWidget(button);
  layout->addWidget(choice.label, 1);
  // `choice` is one of the form's own FontChoice members, so the reference lives as long as the
  // button does.
  connect(button, &QPushButton::clicked, this, [this, &choice] { ChooseFont(choice); });
  return row;
}

void TPageSetupForm::ChooseFont(FontChoice& choice) {
  if (s_.choose_font) {
    // The hook's result is always kept. With the Qt dialog, Cancel leaves the font unchanged.
    choice.font = s_.choose_font(*this, choice.font);
  } else {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, choice.font, this);
    if (ok) choice.font = font;
  }
  ShowFont(choice);
}

void TPageSetupForm::ShowFont(FontChoice& choice) {
  // A font set in pixels has a pointSize of -1, and the label shows that number as it is.
  choice.label->setText(
      QString::asprintf("%s %d pt", qUtf8Printable(choice.font.family()), choice.font.pointSize()));
}

void TPageSetupForm::ShowOrientation() {
  const bool landscape = rbLandscape->isChecked();
  // A small page picture: wider than tall for landscape, and taller than wide for portrait.
  QPixmap shape(landscape ? QSize(34, 26) : QSize(26, 34));
  shape.fill(Qt::transparent);
  QPainter painter(&shape);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setBrush(Qt::white);
  painter.drawRect(shape.rect().adjusted(0, 0, -1, -1));
  // Lines every 4 pixels stand for text on the page.
  for (int line = 6; line < shape.height() - 4; line += 4) {
    painter.drawLine(5, line, shape.width() - 6, line);
  }
  painter.end();
  orientation_shape_->setPixmap(shape);
}

MeasureUnit TPageSetupForm::ShownUnit() const {
  return rbCentimeters->isChecked() ? MeasureUnit::kCentimeters : MeasureUnit::kInches;
}

void TPageSetupForm::ShowDistance(QLineEdit& edit, double inches) {
  edit.setText(QString::number(inches * Factor(shown_unit_), 'f', 3));
}

double TPageSetupForm::ReadDistance(const QLineEdit& edit, double fallback_inches) const {
  bool ok = false;
  const double value = QLocale::c().toDouble(edit.text().trimmed(), &ok);
  // Unreadable or negative text falls back to the value from the last Fill, not to what was shown
  // before.
  if (!ok || value < 0) return fallback_inches;
  return value / Factor(shown_unit_);
}

void TPageSetupForm::UnitChanged() {
  // Nothing is converted while loading or when the unit did not change. Fill and LoadFormValues
  // write texts that are already in the new unit, so this only records the unit.
  if (loading_ || ShownUnit() == shown_unit_) {
    shown_unit_ = ShownUnit();
    return;
  }
  // The texts are read while shown_unit_ still names the unit they were typed in. They are then
  // rewritten in the new unit from those inch values.
  const PageSetupValues now = Values();
  shown_unit_ = ShownUnit();
  const TTextOptions& o = now.options;
  ShowDistance(*edLeft, o.margin_left);
  ShowDistance(*edRight, o.margin_right);
  ShowDistance(*edTop, o.margin_top);
  ShowDistance(*edBottom, o.margin_bottom);
  ShowDistance(*edHeaderMargin, o.header_margin);
  ShowDistance(*edFooterMargin, o.footer_margin);
}

void TPageSetupForm::Fill(const PageSetupValues& values) {
  // filled_ carries the fields that have no control and supplies the fallbacks for unreadable
  // distances.
  filled_ = values;
  const TTextOptions& o = values.options;
  loading_ = true;
  (values.unit == MeasureUnit::kCentimeters ? rbCentimeters : rbInches)->setChecked(true);
  loading_ = false;
  // This is set explicitly because toggled is not emitted when the radio was already checked.
  shown_unit_ = values.unit;
  ShowDistance(*edLeft, o.margin_left);
  ShowDistance(*edRight, o.margin_right);
  ShowDistance(*edTop, o.margin_top);
  ShowDistance(*edBottom, o.margin_bottom);
  (values.orientation == QPageLayout::Landscape ? rbLandscape : rbPortrait)->setChecked(true);
  ShowOrientation();
  // The enum value is used directly as the list index, so the list order Bottom, Top, None must
  // match PageNumberPosition.
  cbPageNumberPosition->setCurrentIndex(static_cast<int>(o.page_number_position));
  cbPageNumberAlignment->setCurrentIndex(AlignmentIndex(o.page_number_alignment));
  edPageNumberText->setText(o.page_number_text);
  edHeader->setText(o.header_text);
  ShowDistance(*edHeaderMargin, o.header_margin);
  cbHeaderAlignment->setCurrentIndex(AlignmentIndex(o.header_alignment));
  edFooter->setText(o.footer_text);
  ShowDistance(*edFooterMargin, o.footer_margin);
  cbFooterAlignment->setCurrentIndex(AlignmentIndex(o.footer_alignment));
  page_number_font_.font = o.page_number_font;
  header_font_.font = o.header_font;
  footer_font_.font = o.footer_font;
  for (FontChoice* choice : {&page_number_font_, &header_font_, &footer_font_}) ShowFont(*choice);
}

PageSetupValues TPageSetupForm::Values() const {
  // Starting from filled_ passes through any fields the form does not show.
  PageSetupValues values = filled_;
  TTextOptions& o = values.options;
  values.unit = shown_unit_;
  o.margin_left = ReadDistance(*edLeft, filled_.options.margin_left);
  o.margin_right = ReadDistance(*edRight, filled_.options.margin_right);
  o.margin_top = ReadDistance(*edTop, filled_.options.margin_top);
  o.margin_bottom = ReadDistance(*edBottom, filled_.options.margin_bottom);
  values.orientation = rbLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  o.page_number_position =
      static_cast<PageNumberPosition>(std::clamp(cbPageNumberPosition->currentIndex(), 0, 2));
  o.page_number_alignment = AlignmentAt(cbPageNumberAlignment->currentIndex());
  o.page_number_text = edPageNumberText->text();
  o.header_text = edHeader->text();
  o.header_margin = ReadDistance(*edHeaderMargin, filled_.options.header_margin);
  o.header_alignment = AlignmentAt(cbHeaderAlignment->currentIndex());
  o.footer_text = edFooter->text();
  o.footer_margin = ReadDistance(*edFooterMargin, filled_.options.footer_margin);
  o.footer_alignment = AlignmentAt(cbFooterAlignment->currentIndex());
  o.page_number_font = page_number_font_.font;
  o.header_font = header_font_.font;
  o.footer_font = footer_font_.font;
  return values;
}

void TPageSetupForm::LoadStoredValues(const Registry& registry) {
  loading_ = true;
  // Stored distance texts were saved in the stored unit, so they must not be converted when the
  // radio changes.
  LoadFormValues(registry, kRegistryKey, *this);
  loading_ = false;
  // shown_unit_ follows whatever radio is now checked, and the icon is redrawn to match the
  // orientation radio.
  shown_unit_ = ShownUnit();
  ShowOrientation();
  // The fonts are not controls, so they are loaded separately. Each current font is the fallback
  // when its stored values are missing.
  page_number_font_.font =
      LoadFontValues(registry, kRegistryKey, kPageNumberFontDialog, page_number_font_.font);
  header_font_.font = LoadFontValues(registry, kRegistryKey, kHeaderFontDialog, header_font_.font);
  footer_font_.font = LoadFontValues(registry, kRegistryKey, kFooterFontDialog, footer_font_.font);
  for (FontChoice* choice : {&page_number_font_, &header_font_, &footer_font_}) ShowFont(*choice);
}

void TPageSetupForm::SetDefaultClick() {
  if (!s_.registry) return;
  const QString question = "Are you sure you want to save these values as the Default Settings?";
  const QMessageBox::StandardButton answer =
      s_.confirm ? s_.confirm(*this, question)
                 : QMessageBox::warning(this, "Scrapwell", question,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Only Yes stores anything. No and Cancel both leave the registry as it was.
  if (answer != QMessageBox::Yes) return;
  // Texts are stored as shown, together with the unit radios, so LoadStoredValues reads them back
  // in their own unit.
  StoreFormValues(*s_.registry, kRegistryKey, *this);
  StoreFontValues(*s_.registry, kRegistryKey, kPageNumberFontDialog, page_number_font_.font);
  StoreFontValues(*s_.registry, kRegistryKey, kHeaderFontDialog, header_font_.font);
  StoreFontValues(*s_.registry, kRegistryKey, kFooterFontDialog, footer_font_.font);
}

}  // namespace scrapwell

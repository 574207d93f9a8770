#pragma once

#include <QDialog>
#include <QFont>
#include <QMessageBox>
#include <functional>

#include "printing/text_options.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace scrapwell {

class Registry;

// What the page setup dialog works with besides its values.
struct PageSetupFormServices {
  // Where "Set &Default" stores the values; null leaves the button off.
  Registry* registry = nullptr;
  // Asks the "Set &Default" question (Yes, No, Cancel); empty: a warning box.
  std::function<QMessageBox::StandardButton(QWidget& parent, const QString& question)> confirm;
  // "Printer &Setup...": the system's printer setup; empty leaves it off.
  std::function<void(QWidget& parent)> printer_setup;
  // Picks a font for a "&Font..." button; empty: the font dialog.
  std::function<QFont(QWidget& parent, const QFont& font)> choose_font;
};

// "Page Setup": margins, orientation, page number, header and footer. It is
// filled from the options (Fill) and read back after OK (Values); "Set
// &Default" stores what it shows as the defaults every later run starts
// with (LoadStoredValues).
class TPageSetupForm : public QDialog {
  Q_OBJECT
 public:
  // The registry key of the stored defaults (under the current user).
  static constexpr char kRegistryKey[] = "Software\\Scrapwell\\PageSetupForm";
  // The font dialogs' names, which name their stored values.
  static constexpr char kPageNumberFontDialog[] = "dlgPageNumberFont";
  static constexpr char kHeaderFontDialog[] = "dlgHeaderFont";
  static constexpr char kFooterFontDialog[] = "dlgFooterFont";

  explicit TPageSetupForm(PageSetupFormServices services, QWidget* parent = nullptr);

  void Fill(const PageSetupValues& values);
  // The values the dialog shows. A distance that is not a number keeps the
  // value it was filled with; none is negative.
  PageSetupValues Values() const;
  // Overwrites the controls and fonts with the stored defaults, if any.
  void LoadStoredValues(const Registry& registry);
  // Asks, and on Yes stores the position and every value.
  void SetDefaultClick();

  QRadioButton* rbInches = nullptr;
  QRadioButton* rbCentimeters = nullptr;
  QLineEdit* edLeft = nullptr;
  QLineEdit* edRight = nullptr;
  QLineEdit* edTop = nullptr;
  QLineEdit* edBottom = nullptr;
  QRadioButton* rbPortrait = nullptr;
  QRadioButton* rbLandscape = nullptr;
  QComboBox* cbPageNumberPosition = nullptr;
  QComboBox* cbPageNumberAlignment = nullptr;
  QLineEdit* edPageNumberText = nullptr;
  QLineEdit* edHeader = nullptr;
  QLineEdit* edHeaderMargin = nullptr;
  QComboBox* cbHeaderAlignment = nullptr;
  QLineEdit* edFooter = nullptr;
  QLineEdit* edFooterMargin = nullptr;
  QComboBox* cbFooterAlignment = nullptr;
  QPushButton* btnSetDefault = nullptr;
  QPushButton* btnPrinterSetup = nullptr;

 private:
  struct FontChoice {
    QFont font;
    QLabel* label = nullptr;
  };
  void BuildControls();
  QWidget* BuildFontRow(FontChoice& choice, QWidget* parent);
  // The header's or the footer's group: its text, its margin, its alignment
  // and its font, the controls named `name` + "", "Margin", "Alignment".
  struct EdgeTextControls {
    QLineEdit* text = nullptr;
    QLineEdit* margin = nullptr;
    QComboBox* alignment = nullptr;
  };
  QGroupBox* BuildEdgeTextGroup(const QString& title, const QString& name,
                                const QString& text_caption, const QString& margin_caption,
                                FontChoice& font, EdgeTextControls& controls);
  void ChooseFont(FontChoice& choice);
  void ShowFont(FontChoice& choice);
  void ShowOrientation();
  // The distances shown again in the unit chosen now.
  void UnitChanged();
  MeasureUnit ShownUnit() const;
  void ShowDistance(QLineEdit& edit, double inches);
  double ReadDistance(const QLineEdit& edit, double fallback_inches) const;

  PageSetupFormServices s_;
  PageSetupValues filled_;
  FontChoice page_number_font_;
  FontChoice header_font_;
  FontChoice footer_font_;
  QLabel* orientation_shape_ = nullptr;
  MeasureUnit shown_unit_ = MeasureUnit::kInches;
  // Stored values are being set: the distances are not converted.
  bool loading_ = false;
};

}  // namespace scrapwell

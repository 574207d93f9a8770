#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace scrapwell {

// The pairs of a search list and a replacement list as the rule editor's
// two fields hold them (each piece ended by a carriage return). With no
// carriage return in the search field there is exactly one pair: the two
// fields as they are. Otherwise one pair per piece of the search field, the
// n-th piece of the replacement field in the n-th pair while there is one;
// text after the last carriage return is dropped.
std::vector<std::pair<QString, QString>> ReplacementPairs(const QString& search_field,
                                                          const QString& replace_field);

// "Advanced String Replacement": edits a rule's pairs of search patterns and
// replacements one pair a row. "Save" gives both lists back, each entry
// followed by a carriage return; "Cancel" gives nothing.
class TfrmReplaceList : public QDialog {
  Q_OBJECT
 public:
  TfrmReplaceList(const QString& search_field, const QString& replace_field,
                  QWidget* parent = nullptr);

  // Shows the dialog modally over `owner`: the new search and replacement
  // fields after "Save", nullopt after "Cancel" or the close box.
  static std::optional<std::pair<QString, QString>> Edit(const QString& search_field,
                                                         const QString& replace_field,
                                                         QWidget* owner);

  // The two lists as "Save" gives them.
  std::pair<QString, QString> Lists() const;

  QLineEdit* edtSearch = nullptr;
  QLineEdit* edtReplace = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnEdit = nullptr;
  QTreeWidget* lvPairs = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void AddPair(const QString& search, const QString& replace);
  void AddClick();
  void EditClick();
  void DeleteClick();

  // The row being edited ("Update" in place of "Add"); -1 when none.
  int editing_row_ = -1;
};

}  // namespace scrapwell

#pragma once

#include <QDialog>
#include <functional>

#include "clips/clip_search.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace scrapwell {

// The "Find" dialog: the search text, what to search (content text, name,
// window, address or comments) and where (the current category or all).
// "Find Now" hands the search to `find_now`, which shows the hits and
// returns how many there were: none keeps the dialog open with "No details
// match your criteria." (through `show_message`), any closes it. Cancel,
// Escape and the close box close it and change nothing.
class TfrmFind : public QDialog {
  Q_OBJECT
 public:
  // `current_category_id` is the category "Current Category" searches.
  TfrmFind(QWidget* owner, qint64 current_category_id,
           std::function<int(const SearchRequest&)> find_now,
           std::function<void(const QString&)> show_message);

  // The search the controls describe now.
  SearchRequest Request() const;
  // "Find Now".
  void FindNowClick();

  QLineEdit* edtSearch = nullptr;
  QButtonGroup* rgSearch = nullptr;
  QButtonGroup* rgCategories = nullptr;
  QPushButton* btnFind = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  qint64 current_category_id_;
  std::function<int(const SearchRequest&)> find_now_;
  std::function<void(const QString&)> show_message_;
};

inline constexpr char kNoSearchHits[] = "No details match your criteria.";

}  // namespace scrapwell

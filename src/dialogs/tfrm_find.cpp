/*
 * Builds the Find dialog from a search box and two radio groups made by RadioGroup, and turns
 * their state into a SearchRequest on demand. Find Now passes that request to find_now_. A
 * positive hit count accepts the dialog. Otherwise show_message_ reports kNoSearchHits and the
 * focus returns to the search box.
 */
#include "dialogs/tfrm_find.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/error_guard.h"

namespace scrapwell {
namespace {

// A titled group of radio buttons laid out in `columns` columns, the first
// one checked; button ids are the captions' positions.
QGroupBox* RadioGroup(QWidget* parent, const QString& title, const QStringList& captions,
                      int columns, QButtonGroup*& group) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  group = new QButtonGroup(box);
  // Ids follow caption order. With 3 columns, the fifth caption, Comments, gets id 4 and sits at
  // row 1, column 1; Request casts that id straight to SearchField.
  for (int i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(captions[i], box);
    grid->addWidget(button, i / columns, i % columns);
    group->addButton(button, i);
  }
  // Requires at least one caption, since button(0) has to exist to be checked.
  group->button(0)->setChecked(true);
  return box;
}

}  // namespace

TfrmFind::TfrmFind(QWidget* owner, qint64 current_category_id,
                   std::function<int(const SearchRequest&)> find_now,
                   std::function<void(const QString&)> show_message)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      current_category_id_(current_category_id),
      find_now_(std::move(find_now)),
      show_message_(std::move(show_message)) {
  setWindowTitle("Find");
  auto* layout = new QVBoxLayout(this);

  auto* search_for = new QGroupBox("Search For : ", this);
  auto* search_for_layout = new QVBoxLayout(search_for);
  edtSearch = new QLineEdit(search_for);
  search_for_layout->addWidget(edtSearch);
  layout->addWidget(search_for);

  layout->addWidget(RadioGroup(
      this, "Search : ", {"Text ", "Name ", "Window", "URL     ", "Comments"}, 3, rgSearch));
  layout->addWidget(
      RadioGroup(this, "Categories : ", {"Current Category", "All Categories"}, 2, rgCategories));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnFind = new QPushButton("Find Now", this);
  btnFind->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  buttons->addWidget(btnFind);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnFind, &QPushButton::clicked, this, Guarded([this] { FindNowClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  edtSearch->setFocus();
}

SearchRequest TfrmFind::Request() const {
  SearchRequest request;
  request.text = edtSearch->text();
  // checkedId is -1 when nothing is checked; std::max turns that into 0, the id of the first
  // caption.
  request.field = static_cast<SearchField>(std::max(0, rgSearch->checkedId()));
  // Any id but 1 (All Categories), including -1 for none, limits the search to the current
  // category. With id 1, category_id keeps its default.
  if (rgCategories->checkedId() != 1) request.category_id = current_category_id_;
  return request;
}

void TfrmFind::FindNowClick() {
  // A zero or negative return counts as no hits and keeps the dialog open.
  if (find_now_(Request()) > 0) {
    accept();
    return;
  }
  show_message_(kNoSearchHits);
  edtSearch->setFocus();
}

}  // namespace scrapwell

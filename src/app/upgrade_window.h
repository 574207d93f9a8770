#pragma once

#include <QWidget>

#include "store/schema.h"

class QLabel;

namespace scrapwell {

// The small non-modal window shown while an older database is converted.
class TfrmUpdate : public QWidget, public SchemaUpgradeProgress {
  Q_OBJECT
 public:
  TfrmUpdate();

  void Show() override;
  void SetStep(const QString& label) override;
  void Close() override;

  QString label_text() const;

 private:
  QLabel* label_;
};

}  // namespace scrapwell

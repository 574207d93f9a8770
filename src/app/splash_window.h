#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace scrapwell {

// The borderless window shown while the program starts: the picture
// "splash40.jpg" and a progress bar along the bottom.
class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  // `picture_path` is read at once; when it cannot be read the picture area
  // says so and start-up goes on.
  explicit TfrmSplash(const QString& picture_path);

  void SetProgress(int percent);
  // Shows the window centred on the screen and paints it before returning.
  void ShowNow();

  bool has_picture() const;
  QString picture_text() const;
  int progress() const;

 private:
  QLabel* picture_;
  QProgressBar* progress_;
};

}  // namespace scrapwell

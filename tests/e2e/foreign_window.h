#pragma once

#include <QString>

struct xcb_connection_t;

namespace scrapwell::e2e {

// A plain top-level window of another program, to put in front so that
// copies made meanwhile come from it.
class ForeignWindow {
 public:
  ForeignWindow(const QString& display, const QString& title);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // The program in front changes its title (another document, another page).
  void SetTitle(const QString& title);
  QString id() const { return QString::number(window_); }

 private:
  xcb_connection_t* c_ = nullptr;
  quint32 window_ = 0;
};

}  // namespace scrapwell::e2e

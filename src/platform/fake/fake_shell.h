/*
 * Answers the folder queries with paths a test sets and records every OpenUrl request instead of
 * opening anything.
 */
#pragma once

#include <QList>

#include "platform/shell.h"

namespace scrapwell {

// Shell with folders a test chooses.
class FakeShell : public Shell {
 public:
  FakeShell(QString program_folder, QString app_data_folder)
      : program_folder_(std::move(program_folder)), app_data_folder_(std::move(app_data_folder)) {}

  QString ProgramFolder() const override { return program_folder_; }
  QString AppDataFolder() const override { return app_data_folder_; }
  // OpenUrl is const yet records the address, hence the mutable list; it always reports success.
  bool OpenUrl(const QUrl& url) const override {
    opened_urls_.append(url);
    return true;
  }
  // Every address OpenUrl was asked to open, in order.
  const QList<QUrl>& opened_urls() const { return opened_urls_; }

  void set_program_folder(QString folder) { program_folder_ = std::move(folder); }
  void set_app_data_folder(QString folder) { app_data_folder_ = std::move(folder); }

 private:
  QString program_folder_;
  QString app_data_folder_;
  // Mutable so the const OpenUrl can append to it.
  mutable QList<QUrl> opened_urls_;
};

}  // namespace scrapwell

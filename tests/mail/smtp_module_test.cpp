// The SMTP module as the program loads it: found beside the program or in
// the installed folder, and a transport that holds a real conversation.
#include "mail/smtp_module.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTcpServer>

namespace scrapwell {
namespace {

TEST(SmtpModuleTest, TheModuleIsFoundAndMakesATransportThatReportsAFailedConnection) {
  const QFileInfo module(SCRAPWELL_SMTP_MODULE);
  EXPECT_EQ(SmtpModule::Locate("/nonexistent", module.absolutePath()), module.absoluteFilePath());
  EXPECT_EQ(SmtpModule::Locate(module.absolutePath(), "/nonexistent"), module.absoluteFilePath());
  EXPECT_EQ(SmtpModule::Locate("/nonexistent", ""), "");

  SmtpModule smtp(module.absoluteFilePath());
  QString error;
  std::unique_ptr<SmtpTransport> transport = smtp.Create(&error);
  ASSERT_TRUE(transport) << error.toStdString();
  // A port nobody listens on: the conversation fails and says so.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  SmtpRequest request;
  request.server = {"127.0.0.1", port};
  request.from = "me@sender.test";
  request.to = "you@receiver.test";
  const SmtpResult result = transport->Send(request, {});
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
}

TEST(SmtpModuleTest, AMissingModuleMakesNoTransportAndSaysWhy) {
  SmtpModule smtp("/nonexistent/libscrapwell_smtp.so");
  QString error;
  EXPECT_FALSE(smtp.Create(&error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace scrapwell

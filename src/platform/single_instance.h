#pragma once

#include <QObject>

namespace scrapwell {

// Keeps one running instance per user. The first process claims the instance;
// a later one finds it claimed, asks the running one to come to the front and
// ends without touching anything else.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The message a second start sends to the running instance.
  static constexpr char kActivateMessage[] = "Scrapwell_Activate_Message";

  using QObject::QObject;
  ~SingleInstance() override = default;

  // True when this process is now the running instance and listens for
  // activation requests; false when another instance already runs.
  virtual bool Claim() = 0;
  // Asks the running instance to come to the front. Fails silently.
  virtual void SendActivation() = 0;

 signals:
  // A second start asked this instance to come to the front.
  void ActivationRequested();
};

}  // namespace scrapwell

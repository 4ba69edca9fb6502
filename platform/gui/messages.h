// Private window messages: work that must not run inside a mouse or paint
// handler is posted to the control and handled when the event loop next
// runs. Each message carries its own payload, so nothing has to be parked in
// fields between posting and handling. Messages to an object destroyed
// before delivery are dropped.
#pragma once

#include <any>

#include <QEvent>
#include <QObject>

constexpr int WM_USER = 0x400;

struct TMessage {
  int Msg = 0;
  std::any Payload;
};

class TPrivateMessageEvent : public QEvent {
 public:
  explicit TPrivateMessageEvent(TMessage m) : QEvent(EventType()), message(std::move(m)) {}
  static QEvent::Type EventType();
  TMessage message;
};

void PostPrivateMessage(QObject* target, int msg, std::any payload = {});
// The message an event carries, or nullptr when it is no private message.
const TMessage* AsPrivateMessage(const QEvent* e);
// Delivers posted messages now (what the framework's ProcessMessages does).
void ProcessMessages();

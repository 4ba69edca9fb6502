/*
 * Private messages travel as Qt posted events. One event type is registered once for the program,
 * PostPrivateMessage posts an event of that type, and AsPrivateMessage recognises it later in the
 * target's event handler.
 */
#include "platform/gui/messages.h"

#include <QCoreApplication>

QEvent::Type TPrivateMessageEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostPrivateMessage(QObject* target, int msg, std::any payload) {
  if (!target) return;
  QCoreApplication::postEvent(target, new TPrivateMessageEvent({msg, std::move(payload)}));
}

const TMessage* AsPrivateMessage(const QEvent* e) {
  if (!e || e->type() != TPrivateMessageEvent::EventType()) return nullptr;
  return &static_cast<const TPrivateMessageEvent*>(e)->message;
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

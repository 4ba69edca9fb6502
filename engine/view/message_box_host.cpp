#include "engine/view/message_box_host.h"

#include "platform/gui/dialogs.h"

void TMessageBoxHost::ActionFailed(TObject*, const std::string& message) {
  // Message boxes show their text as plain text.
  Dialogs().MessageDlg(message, "", TMsgDlgType::mtError, mbOK);
}

/*
 * Shows a message box for a host message's kind and button set, with the default cursor while it
 * is open. It then maps the dialog's result back to a TMsgAnswer.
 */
#include "authoring/gui/host_message.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/screen.h"

TMsgAnswer ShowHostMessage(QWidget* owner, const std::string& text, TMsgKind kind, TMsgButtons buttons) {
  TDialogOwner scope(owner);
  TMsgDlgType type = kind == TMsgKind::Error         ? TMsgDlgType::mtError
                     : kind == TMsgKind::Warning     ? TMsgDlgType::mtWarning
                     : kind == TMsgKind::Information ? TMsgDlgType::mtInformation
                                                     : TMsgDlgType::mtConfirmation;
  unsigned set = buttons == TMsgButtons::OK      ? mbOK
                 : buttons == TMsgButtons::YesNo ? (mbYes | mbNo)
                                                 : (mbYes | mbNo | mbCancel);
  // The current cursor, a busy one included, is saved here and put back after the box closes.
  TCursor saved = ScreenCursor();
  SetScreenCursor(crDefault);
  int r = Dialogs().MessageDlg(text, "", type, set);
  SetScreenCursor(saved);
  switch (r) {
    case mrYes: return TMsgAnswer::Yes;
    case mrNo: return TMsgAnswer::No;
    case mrOk: return TMsgAnswer::OK;
    default:
      // Any other result, such as the box closed without a button, becomes OK for an OK box, No
      // for Yes/No and Cancel for Yes/No/Cancel.
      return buttons == TMsgButtons::OK      ? TMsgAnswer::OK
             : buttons == TMsgButtons::YesNo ? TMsgAnswer::No
                                             : TMsgAnswer::Cancel;
  }
}

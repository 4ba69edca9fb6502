/*
 * Copies the pictures listed in the publication's "dirimagelist.ttt" member into a folder under
 * the setup folder, naming each by its line's position in that list. After the name check and the
 * folder's creation, each picture line passes a cancel poll, changes->BeforeWrite and copyFile, in
 * that order; a write failure ends the copy, and a read failure asks whether to go on.
 */
#include "authoring/core/external_images.h"

#include <cstdio>

#include "authoring/core/compiler.h"
#include "authoring/core/general.h"
#include "authoring/core/string_table.h"
#include "platform/core/file_kinds.h"
#include "platform/core/paths.h"
#include "platform/core/string_list.h"

TCopyImagesResult copyImagesPub(TArchiver& archiver, IAuthoringHost& host, const std::string& publication,
                                const std::string& setup_folder, const std::string& external_name,
                                TFolderChanges* changes) {
  // The name comes from the publication's settings: it must stay one folder
  // inside the setup folder.
  if (external_name.empty() || external_name == "." || external_name == ".." ||
      external_name.find_first_of("\\/:") != std::string::npos) {
    host.MessageBox(loadResString(221), TMsgKind::Error, TMsgButtons::OK);
    return TCopyImagesResult::Stopped;
  }
  // The separator follows the setup folder's own style: "C:\setup" gives "\", and "/home/u/setup"
  // gives "/".
  std::string sep = setup_folder.find('\\') != std::string::npos ? "\\" : "/";
  std::string dir = setup_folder;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += sep;
  dir += external_name;
  // Taken before ForceDirectories so that only a folder this call made is reported, and Undo never
  // removes one that was already there.
  const bool existed = DirectoryExists(dir);
  ForceDirectories(dir);  // an existing folder is fine
  if (!existed && changes && DirectoryExists(dir)) changes->MadeFolder(dir);
  dir += sep;

  TMemoryStream stream;
  expandMember(archiver, publication, stream, "dirimagelist.ttt");
  stream.SetPosition(0);
  TStringList lines;
  lines.LoadFromStream(stream);

  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // Skipped lines still advance i, so the names of later pictures stay tied to their line
    // positions.
    if (!IsPictureName(line)) continue;
    host.SetProgressText(loadResString(71) + ExtractFileName(line));
    if (host.ProcessMessagesAndCheckCancel()) return TCopyImagesResult::Cancelled;
    std::string name = ExternalImageFileName(i);
    TCopyFailure failure;
    // Noted before copying, so an existing image of that name is moved aside and can be put back.
    if (changes && !changes->BeforeWrite(dir + name, failure.reason)) {
      writeFailedMessage(host, {true, dir + name, failure.reason});
      return TCopyImagesResult::Failed;
    }
    if (!copyFile(line, dir + name, &failure)) {
      // A file that cannot be written is no missing image: the build ends.
      if (failure.writing) {
        writeFailedMessage(host, failure);
        return TCopyImagesResult::Failed;
      }
      TMsgAnswer a = host.MessageBox(loadResString(203) + name + loadResString(208), TMsgKind::Error,
                                     TMsgButtons::YesNo);
      // Yes goes on with the next line; any other answer stops the copy.
      if (a != TMsgAnswer::Yes) return TCopyImagesResult::Stopped;
    }
  }
  return TCopyImagesResult::Done;
}

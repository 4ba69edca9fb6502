/*
 * Reads and writes project files and builds the window caption. grabar lets insertaOpciones build
 * the settings lines, appends the outline lines and replaces the file. abrepub loads the file,
 * lets extraeOpciones parse the settings and delete those lines, and takes the rest as the
 * outline.
 */
#include "authoring/core/project_file.h"

#include "authoring/core/string_table.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/string_list.h"
#include "platform/core/text.h"

std::string ProjectCaption(const std::string& file, const std::string& pub_dir, bool lower_case_name) {
  std::string name = ExtractFileName(file);
  return (lower_case_name ? LowerCase(name) : name) + " | " + pub_dir;
}

bool grabar(const std::string& file, TPublicationSettings& settings, const TOutline& outline,
            IAuthoringHost& host) {
  TStringList list;
  // insertaOpciones shows its own error box when it refuses.
  if (!insertaOpciones(settings, outline, host, list)) return false;
  host.SetBusy(true);
  for (const auto& line : outline.Lines) list.Add(line);
  try {
    // Never truncate the old project before the new one is on the disk.
    ReplaceFileContents(file, list.Text());
  } catch (...) {
    // The busy state is cleared before the error is rethrown, so a failed save does not leave the
    // host busy.
    host.SetBusy(false);
    throw;
  }
  host.SetBusy(false);
  return true;
}

bool abrepub(const std::string& file, TPublicationSettings& settings, TOutline& outline, IAuthoringHost& host) {
  TStringList list;
  // Parsing works on a copy, so settings change only when the whole file reads.
  TPublicationSettings s = settings;
  try {
    list.LoadFromFile(file);
    if (!extraeOpciones(list, s, host)) {
      host.MessageBox(loadResString(906) + ShownPath(file), TMsgKind::Error, TMsgButtons::OK);
      return false;
    }
  } catch (const Exception& e) {
    host.MessageBox(e.Message(), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  settings = s;
  outline.Lines.clear();
  // extraeOpciones has already deleted everything up to and including [FILES], so only outline
  // lines remain.
  for (int i = 0; i < list.Count(); ++i) outline.Lines.push_back(list[i]);
  return true;
}

TMsgAnswer askSaveChanges(IAuthoringHost& host, const std::string& file) {
  return host.MessageBox(loadResString(185) + ShownPath(file) + "?", TMsgKind::Confirmation, TMsgButtons::YesNoCancel);
}

// The compiled publication writer: turns the publication being edited (its
// settings and the files of its outline) into one archive, "*.htz".
//
// Members, in archive order: the non-HTML files of the outline in reverse
// outline order (stored from disk with their dates), "config.ttt" (the
// settings list with "[COMPRESSION]", scrambled), "logodrevalt",
// "headerdrevalt.ttt", "footerdrevalt.ttt" (when their files exist), the
// HTML pages in outline order, "index.ttt" and "indexPal.ttt" (keyword
// search), "filelist.ttt" (the names of the members before it, CR LF), and
// with an external image directory "dirimagelist.ttt" and "imagelist.ttt".
// Outline files are named by their full path less the drive ("\pub\a.htm").
// HTML pages, ".txt", ".ttf" and ".bmp" are coded with method 2, every other
// file is stored (method 0); so are members that coding would make grow.
//
// The archive is written in one pass into a temporary file beside the target,
// which replaces the target only once every member is written: a compile
// that does not finish (an error, Cancel, No at a missing file, or a quit
// request: a stop signal, which it notices within a block of input) leaves
// the old target as it was and no temporary file, also when the program then
// ends at once (stop_signals.h). Members are coded on every
// processor the process may use (TArchiveBuilder) and written in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/outline.h"
#include "authoring/core/settings_list.h"
#include "platform/core/dir_listing.h"
#include "platform/core/work_pool.h"

enum class TCompileResult {
  Done,             // every member written
  StoppedAtMissing, // the user chose not to go on at a missing file: nothing written
  Cancelled,        // the Cancel button: nothing written
  Refused,          // the settings or the files cannot make a publication: nothing written
  Failed,           // an error while writing: nothing written
  Stopped,          // the program was asked to end (a stop signal): nothing written, nothing shown
};

// Whether the file is compressed in the archive (a yes or no, not a method;
// the name is the one the compile rules give it): true for HTML pages and
// the extensions ".txt", ".ttf", ".bmp" (as given), which get LZH; every
// other file is stored.
bool getCompressionMethod(const std::string& path);
// The target of a compile as typed in the save dialog (the window and
// pubtool alike): blanks of the file name turned into "_", its other
// letters kept, and ".htz" unless the name ends in ".hhz" (a help file) or
// ".htz" already, in any letters.
std::string compileTargetName(const std::string& typed);

class TArchiveBuilder;

class TPublicationCompiler {
 public:
  TPublicationCompiler(TArchiver& archiver, IAuthoringHost& host) : archiver_(archiver), host_(host) {}

  // The viewer offered after a successful compile, started as
  // ViewerProgram with the arguments target and "FV".
  std::string ViewerProgram;
  // The threads that code members at once; the publication is the same,
  // byte for byte, for any number.
  int Threads = TWorkPool::AvailableThreads();

  // Compiles into target (Compile). Reports through the host only.
  TCompileResult Compile(TPublicationSettings& settings, const TOutline& outline, const std::string& target);

 private:
  struct TPlan;  // what the first pass found to write

  TCompileResult Refuse(const std::string& text);
  bool CheckNames(TCaseClashChecker& clashes, const std::string& path, std::string& native);
  bool CheckExternalImages(const TOutline& outline, const std::string& pub_dir);
  // The first pass, in outline order: which files go in, each judged,
  // asking about missing ones; nothing is written. A result when the
  // compile ends there.
  std::optional<TCompileResult> Gather(const TPublicationSettings& settings, const TOutline& outline,
                                       TPlan& plan);
  // The logo, header and footer pictures, named by paths on this machine.
  std::optional<TCompileResult> GatherPictures(const TPublicationSettings& settings, TPlan& plan);
  // The second pass: every member, in archive order.
  void WriteMembers(const TPublicationSettings& settings, const TOutline& outline, const TPlan& plan,
                    const TStringList& config, TArchiveBuilder& archive);

  TArchiver& archiver_;
  IAuthoringHost& host_;
};

#include "authoring/core/compiler.h"

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "authoring/core/archive_builder.h"
#include "authoring/core/general.h"
#include "authoring/core/keyword_index.h"
#include "authoring/core/picture_files.h"
#include "authoring/core/source_files.h"
#include "authoring/core/string_table.h"
#include "platform/core/dir_listing.h"
#include "platform/core/file_info.h"
#include "platform/core/file_kinds.h"
#include "platform/core/file_replace.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/stop_signals.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "publication/scramble.h"

namespace {

constexpr size_t kMaxMemberName = 255;
// The compile mode written into "[COMPRESSION]" (which no reader uses).
constexpr int kCompileMode = 1;

// Raised inside the write loop when the user presses Cancel.
struct CompileCancelled {};

// A file the compile reads: judged in the first pass, opened in the second.
struct TSource {
  std::string path;    // stored form, as the outline gives it (a picture setting's own)
  std::string member;  // its member name
  TSourceFile file;
  bool html = false;
};

std::unique_ptr<TMemoryStream> TextStream(const TStringList& lines) {
  auto s = std::make_unique<TMemoryStream>(lines.Text());
  s->SetPosition(0);
  return s;
}

}  // namespace

bool getCompressionMethod(const std::string& path) {
  if (isHtmlFile(path)) return true;
  std::string ext = ExtractFileExt(path);
  return ext == ".txt" || ext == ".ttf" || ext == ".bmp";
}

std::string compileTargetName(const std::string& typed) {
  std::string name = blanksToUnderscores(typed);
  std::string ext = LowerCase(ExtractFileExt(name));
  if (ext == ".hhz" || ext == ".htz") return name;
  return ChangeFileExt(name, ".htz");
}

struct TPublicationCompiler::TPlan {
  std::vector<std::string> paths;  // of every outline item (outlinePaths)
  std::vector<TSource> files;      // of the outline, in outline order
  std::vector<TSource> pictures;   // logo, header and footer
};

TCompileResult TPublicationCompiler::Refuse(const std::string& text) {
  host_.SetBusy(false);
  host_.MessageBox(text, TMsgKind::Error, TMsgButtons::OK);
  return TCompileResult::Refused;
}

bool TPublicationCompiler::CheckNames(TCaseClashChecker& clashes, const std::string& path, std::string& native) {
  std::string first, second;
  if (clashes.Resolve(path, native, first, second)) {
    host_.MessageBox(loadResString(900) + "\r" + first + "\r" + second, TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  if (path.size() - 2 > kMaxMemberName) {
    host_.MessageBox(loadResString(901) + ShownPath(path), TMsgKind::Error, TMsgButtons::OK);
    return false;
  }
  return true;
}

bool TPublicationCompiler::CheckExternalImages(const TOutline& outline, const std::string& pub_dir) {
  // The viewer finds an external image by its file name alone: two images
  // of one name would both be shown as the first.
  std::map<std::string, std::string> seen;
  for (const std::string& path : outlinePaths(outline, pub_dir)) {
    if (!IsPictureName(path)) continue;
    std::string name = ExtractFileName(path);
    auto [it, fresh] = seen.emplace(name, path);
    if (!fresh && it->second != path) {
      host_.MessageBox(loadResString(902) + "\r" + ShownPath(it->second) + "\r" + ShownPath(path), TMsgKind::Error,
                       TMsgButtons::OK);
      return false;
    }
  }
  return true;
}

std::optional<TCompileResult> TPublicationCompiler::Gather(const TPublicationSettings& settings,
                                                          const TOutline& outline, TPlan& plan) {
  const std::string& pub_dir = settings.Dir;
  const bool external = !trimSpaces(settings.External).empty();
  if (external && !CheckExternalImages(outline, pub_dir)) {
    host_.SetBusy(false);
    return TCompileResult::Refused;
  }
  std::vector<std::string> folders;
  plan.paths = outlinePaths(outline, pub_dir, &folders);
  // An item may only name a file inside the publication folder: a project
  // file handed to an author must not pull other files into the archive.
  for (const std::string& path : plan.paths) {
    if (!path.empty() && outlineItemClimbs(path.substr(std::min(path.size(), pub_dir.size()))))
      return Refuse(loadResString(939) + ShownPath(path));
  }
  // Files lie inside the folder by their real paths, links followed.
  std::string real_dir = RealPath(NativePath(pub_dir));
  if (real_dir.empty()) real_dir = NativePath(pub_dir);
  TCaseClashChecker clashes;
  for (size_t i = 0; i < plan.paths.size(); ++i) {
    const std::string& path = plan.paths[i];
    if (QuitRequested()) {
      host_.SetBusy(false);
      return TCompileResult::Stopped;
    }
    // A folder standing where a page, a picture or a text was listed.
    if (path.empty() && !folders[i].empty() && !outline.HasChildren(static_cast<int>(i) + 1) &&
        tipoExt(folders[i]) != 9) {
      TSourceFile folder;
      folder.fault = TSourceFault::Folder;
      return Refuse(SourceRefusal(folder, ShownPath(folders[i])));
    }
    if (path.empty()) continue;
    // Each file is mapped to the file system once, here.
    std::string native;
    if (!CheckNames(clashes, path, native)) {
      host_.SetBusy(false);
      return TCompileResult::Refused;
    }
    TSource source{path, path.substr(2), native.empty() ? TSourceFile() : JudgeSourceFile(native, real_dir),
                   isHtmlFile(path)};
    if (source.file.fault == TSourceFault::Missing) {
      host_.SetBusy(false);
      TMsgAnswer a =
          host_.MessageBox(loadResString(1) + ShownPath(path) + loadResString(2) + "\r" + loadResString(182),
                           TMsgKind::Error, TMsgButtons::YesNo);
      if (QuitRequested()) return TCompileResult::Stopped;
      if (a != TMsgAnswer::Yes) {
        // A compile that does not finish writes nothing: the old target
        // stays as it was, and a partial publication replaces nothing.
        host_.MessageBox(loadResString(7), TMsgKind::Information, TMsgButtons::OK);
        return TCompileResult::StoppedAtMissing;
      }
      host_.SetBusy(true);
      continue;
    }
    if (source.file.fault != TSourceFault::None) return Refuse(SourceRefusal(source.file, ShownPath(path)));
    std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".wav" || ext == ".mid") {
      int32_t attr = FileGetAttr(source.file.real);
      if (attr >= 0 && (attr & faReadOnly) != 0) FileSetAttr(source.file.real, attr & ~faReadOnly);
    }
    if (external && IsPictureName(path)) continue;
    plan.files.push_back(std::move(source));
  }
  return GatherPictures(settings, plan);
}

std::optional<TCompileResult> TPublicationCompiler::GatherPictures(const TPublicationSettings& settings,
                                                                   TPlan& plan) {
  const std::pair<const std::string*, const char*> pictures[] = {{&settings.Logo, "logodrevalt"},
                                                                  {&settings.Header, "headerdrevalt.ttt"},
                                                                  {&settings.Footer, "footerdrevalt.ttt"}};
  for (const auto& [setting, member] : pictures) {
    if (setting->empty()) continue;
    TSource source{*setting, member, JudgeSourceFile(NativePath(*setting), ""), false};
    if (source.file.fault == TSourceFault::Missing) continue;  // a picture gone: no member
    const std::string shown = ShownPath(*setting);
    if (source.file.fault != TSourceFault::None) return Refuse(SourceRefusal(source.file, shown));
    // Named by a path on this machine: only a bitmap goes in.
    std::string bytes;
    TWholeFile read = TWholeFile::Missing;
    try {
      read = ReadWholeDescriptor(OpenSourceFile(source.file, shown)->Handle(), kMaxBitmapFileBytes, bytes);
    } catch (const Exception& e) {
      return Refuse(loadResString(907) + e.Message());
    }
    if (read != TWholeFile::Read || !IsBitmapBytes(bytes)) return Refuse(loadResString(919) + shown);
    plan.pictures.push_back(std::move(source));
  }
  return std::nullopt;
}

void TPublicationCompiler::WriteMembers(const TPublicationSettings& settings, const TOutline& outline,
                                        const TPlan& plan, const TStringList& config_list,
                                        TArchiveBuilder& archive) {
  auto add_stream = [&](TStream& data, const std::string& name) {
    data.SetPosition(0);
    archive.AddStream(data, cmLZH, name);
  };
  const std::string total = IntToStr(filesPub(outline));
  int counter = 0;
  auto progress = [&]() {
    ++counter;
    host_.SetProgressText("File " + IntToStr(counter) + " of " + total + "\r\nPlease wait");
    if (host_.ProcessMessagesAndCheckCancel()) throw CompileCancelled();
    StopIfQuitRequested();
  };

  host_.ShowProgress(true);
  // Files stored from disk come first, the last of the outline first; a
  // file listed twice is stored once, where its last listing puts it.
  std::set<std::string> stored;
  for (auto it = plan.files.rbegin(); it != plan.files.rend(); ++it) {
    if (it->html || !stored.insert(LowerCase(it->member)).second) continue;
    progress();
    TCompressMethod method = getCompressionMethod(it->path) ? cmLZH : cmNone;
    archive.AddFile(OpenSourceFile(it->file, ShownPath(it->path)), method, it->member);
  }

  TMemoryStream config(config_list.Text());
  scrambleStream(config);
  add_stream(config, "config.ttt");
  // Pages and pictures are members made from a stream (no date), read from
  // their files as they are coded: none is held in memory whole.
  for (const TSource& picture : plan.pictures)
    archive.AddSource(OpenSourceFile(picture.file, ShownPath(picture.path)), cmLZH, picture.member);

  const bool keywords = settings.Search != TSearchMode::Full;
  TKeywordIndex index;
  for (const TSource& page : plan.files) {
    if (!page.html) continue;
    progress();
    std::unique_ptr<THandleStream> bytes = OpenSourceFile(page.file, ShownPath(page.path));
    if (keywords) index.procesaMeta(*bytes, page.path, settings.Dir, settings.FindExclusions);
    archive.AddSource(std::move(bytes), cmLZH, page.member);
  }
  host_.ShowProgress(false);

  if (keywords) {
    if (index.Empty()) {
      host_.SetBusy(false);
      host_.MessageBox(loadResString(193), TMsgKind::Error, TMsgButtons::OK);
    } else {
      index.grabarMetaKey(add_stream);
    }
  }

  TStringList names;
  for (const auto& n : archive.Names()) names.Add(n);
  add_stream(*TextStream(names), "filelist.ttt");
  if (!trimSpaces(settings.External).empty()) {
    TStringList dirs, files;
    for (const std::string& path : plan.paths) {
      if (!IsPictureName(path)) continue;
      dirs.Add(path);
      files.Add(ExtractFileName(path));
    }
    add_stream(*TextStream(dirs), "dirimagelist.ttt");
    add_stream(*TextStream(files), "imagelist.ttt");
  }
}

TCompileResult TPublicationCompiler::Compile(TPublicationSettings& settings, const TOutline& outline,
                                             const std::string& target) {
  TStringList config;
  if (!insertaOpciones(settings, outline, host_, config)) return TCompileResult::Refused;
  config.Insert(config.Count() - 1, "[COMPRESSION]");
  config.Insert(config.Count() - 1, IntToStr(kCompileMode));

  host_.SetBusy(true);
  TPlan plan;
  if (std::optional<TCompileResult> ended = Gather(settings, outline, plan)) return *ended;

  // The archive is written into a new file beside the target, created
  // exclusively under a hidden name of its own, so no file of the user's is
  // ever opened over or deleted; it replaces the target once complete.
  std::string temp;
  // Removed by a signal that ends the program at once meanwhile.
  std::optional<TRemovedAtAbruptEnd> noted;
  bool finished = false;
  try {
    temp = CreateTempFileBeside(target, &noted);
    TFileStream out(temp, fmOpenReadWrite);
    // A write that fails names the publication being made, not the hidden
    // file it is written into.
    out.ReportAs(target);
    TArchiveBuilder archive(archiver_, out, Threads, QuitRequested);
    WriteMembers(settings, outline, plan, config, archive);
    archive.Finish();
    if (!FlushFileToDisk(out.Handle())) throw EWriteError(FileFailureText("Cannot write file", target, errno));
    finished = true;
  } catch (const CompileCancelled&) {
    DeleteFile(temp);
    host_.SetBusy(false);
    host_.ShowProgress(false);
    host_.MessageBox(loadResString(7), TMsgKind::Information, TMsgButtons::OK);
    return TCompileResult::Cancelled;
  } catch (const Exception& e) {
    DeleteFile(temp);
    host_.SetBusy(false);
    host_.ShowProgress(false);
    // A quit request stops the coders too: the program is ending, and
    // nothing is said.
    if (QuitRequested()) return TCompileResult::Stopped;
    host_.MessageBox(loadResString(907) + e.Message(), TMsgKind::Error, TMsgButtons::OK);
    return TCompileResult::Failed;
  } catch (...) {
    DeleteFile(temp);
    host_.SetBusy(false);
    host_.ShowProgress(false);
    throw;
  }
  host_.SetBusy(false);
  if (QuitRequested()) {
    DeleteFile(temp);
    return TCompileResult::Stopped;
  }
  if (!finished || !RenameFile(temp, target)) {
    const int code = finished ? errno : EIO;
    DeleteFile(temp);
    host_.MessageBox(loadResString(907) + FileFailureText("Cannot create file", target, code), TMsgKind::Error,
                     TMsgButtons::OK);
    return TCompileResult::Failed;
  }
  if (host_.MessageBox(loadResString(16), TMsgKind::Information, TMsgButtons::YesNo) == TMsgAnswer::Yes) {
    host_.StartProgram(ViewerProgram, {target, "FV"});
  }
  return TCompileResult::Done;
}

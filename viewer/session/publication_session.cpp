#include "viewer/session/publication_session.h"

#include <algorithm>
#include <vector>

#include "platform/core/dir_listing.h"
#include "platform/core/exceptions.h"
#include "platform/core/paths.h"
#include "platform/core/quit_request.h"
#include "platform/core/text.h"
#include "viewer/languages/lang_strings.h"
#include "viewer/publication/font_installer.h"
#include "viewer/utils/viewer_utils.h"

namespace {
constexpr const char* kHeaderMember = "headerdrevalt.ttt";
constexpr const char* kFooterMember = "footerdrevalt.ttt";
}  // namespace

std::string OnlyPublicationIn(const std::string& dir) {
  std::vector<std::string> found;
  for (const TDirEntry& e : ListDirectory(dir))
    if (!e.is_directory && LowerCase(ExtractFileExt(e.name)) == ".htz") found.push_back(e.name);
  std::sort(found.begin(), found.end());
  if (found.size() != 1) return "";
  std::string d = dir;
  if (!d.empty() && d.back() != '/') d += '/';
  return d + found[0];
}

std::string OpenFailure(const std::string& file, const std::string& reason) {
  return "Can't load: " + ShownPath(file) + "\n" + reason;
}

TPublicationSession::TPublicationSession(TFontFaceCounter faces) { pub_.FontFaces = std::move(faces); }

std::string TPublicationSession::PreparePrivateFolder() {
  // Nothing else is deleted in the temporary directory: the files this run
  // writes go into its private folder, made now and removed when the
  // program ends. Runs that were killed left theirs behind: the folders of
  // this user's runs that have ended go first.
  TPrivateFolder::RemoveStale(TempDirectory());
  try {
    pub_.Private().Path();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// ----------------------------------------------------------------- opening

void TPublicationSession::Open(const std::string& file) {
  TPublicationContents contents;
  const std::string previous = pub_.Archive();
  TMemberLookup previous_lookup = pub_.Lookup;
  try {
    pub_.Open(file);
    // A file without settings is no compiled publication (an archive lists
    // an empty or short file as one without files).
    if (pub_.MemberSize("config.ttt") < 0)
      throw EInOutError(FileSizeOf(NativePath(file)) == 0
                            ? "The file is empty."
                            : "The file is not a compiled publication: it holds no settings.",
                        2);
    contents = pub_.ReadContents();
  } catch (const std::exception&) {
    // The publication open before goes on answering its pages.
    try {
      if (!previous.empty()) pub_.Open(previous);
    } catch (const std::exception&) {
    }
    pub_.Lookup = previous_lookup;
    throw;
  }
  another_ = file != previous;
  archive_file_name_ = file;
  contents_ = std::move(contents);
  external_names_ = TExternalImageNames(contents_.ExternalImages);
  index_ = std::make_shared<const std::string>(std::move(contents_.Index));
  contents_.Index.clear();
  picture_.Clear();
  open_ = true;
  ++publications_opened_;
}

bool TPublicationSession::InstallFonts(TFontInstaller& fonts) {
  // Fonts that cannot be added are told once per opening: the message names
  // no font, so a second box would tell nothing new.
  bool failed = false;
  for (const auto& [member, bytes] : contents_.Fonts) {
    if (QuitRequested()) return true;
    if (fonts.InstallFont(member, bytes) == TFontInstaller::TResult::Failed) failed = true;
  }
  // The process keeps its own copy of every font added.
  for (auto& font : contents_.Fonts) std::string().swap(font.second);
  return !failed;
}

std::string TPublicationSession::Language() const {
  return contents_.Options.Language.empty() ? "EN" : contents_.Options.Language;
}

// ----------------------------------------------------------------- names

bool TPublicationSession::ExternalPicture(const std::string& src, std::string& file) const {
  const std::string& external = contents_.Options.External;
  // A resolved name (a path) stands for itself.
  if (external.empty() || (!src.empty() && src[0] == '/')) return false;
  // Pictures kept beside the publication, by their file names.
  const std::string folder = external.substr(0, external.size() - 1);
  file = pub_.FileInRootFolder(folder, external_names_.FileOf(src));
  return true;
}

std::string TPublicationSession::ResolveName(const std::string& src, const std::string& base, bool picture) const {
  std::string file;
  if (picture && ExternalPicture(src, file)) return file;
  TUntrustedPublication::TResolved what = pub_.Resolve(src, base);
  return what.Kind == TUntrustedPublication::TResolved::None ? std::string() : what.Name;
}

std::string TPublicationSession::PageToLoad(const std::string& file, const std::string& base) const {
  std::string resolved = file.empty() ? file : ResolveName(file, base, false);
  return resolved.empty() ? file : resolved;
}

// ----------------------------------------------------------------- requests

bool TPublicationSession::Read(const TUntrustedPublication::TResolved& what, TMemoryStream& dest,
                               std::string& notice) const {
  try {
    return pub_.Read(what, dest);
  } catch (const EPublicationLimit& e) {
    notice = e.Message();
  } catch (const std::exception&) {
  }
  return false;
}

std::unique_ptr<TMemoryStream> TPublicationSession::Document(const std::string& src, std::string& notice) const {
  // The frame viewer asks for pages by the names ResolveName gave.
  TUntrustedPublication::TResolved what = pub_.Resolve(src, "");
  if (what.Kind == TUntrustedPublication::TResolved::None) return nullptr;
  auto s = std::make_unique<TMemoryStream>();
  try {
    if (!pub_.Read(what, *s)) return nullptr;
  } catch (const EPublicationLimit& e) {
    notice = e.Message();
    return nullptr;
  } catch (const EQuitRequested&) {
    return nullptr;
  } catch (const std::exception& e) {
    // A page that cannot be read is named with what is wrong with it, as
    // a publication that cannot be opened is.
    throw EInOutError(OpenFailure(what.Name, e.what()), 2);
  }
  s->SetPosition(0);
  return s;
}

TMemoryStream* TPublicationSession::Picture(const std::string& src, std::string& notice) {
  // A resolved name stands for itself; the viewers without a resolver
  // (search and zoom windows) give names from the root.
  TUntrustedPublication::TResolved what;
  std::string file;
  if (ExternalPicture(src, file)) {
    if (!file.empty()) {
      what.Kind = TUntrustedPublication::TResolved::File;
      what.Name = file;
    }
  } else {
    what = pub_.Resolve(src, "");
  }
  picture_.Clear();
  if (what.Kind == TUntrustedPublication::TResolved::None || !Read(what, picture_, notice)) return nullptr;
  picture_.SetPosition(0);
  return &picture_;
}

std::string TPublicationSession::SoundFile(const std::string& name, const std::string& dir, std::string& failure) {
  // The sound's name is read from its page's folder by the one resolver.
  const TUntrustedPublication::TResolved what = pub_.ResolveFrom(name, dir);
  if (what.Kind == TUntrustedPublication::TResolved::Member) {
    try {
      return pub_.MemberFile(what.Name);
    } catch (const std::exception& e) {
      failure = e.what();
      return "";
    }
  }
  const std::string& external = contents_.Options.External;
  if (!external.empty())
    return pub_.FileInRootFolder(external.substr(0, external.size() - 1),
                                 ExtractFileName(normalizeLinkName(name, false)));
  return what.Kind == TUntrustedPublication::TResolved::File ? what.Name : "";
}

// ----------------------------------------------------------------- pages

std::string TPublicationSession::HomePage() const { return extraeNombre(contents_.Options.Home); }

bool TPublicationSession::HasHelp() const {
  const TUntrustedPublication::THelp help = pub_.Help(contents_.Options.Home);
  return !help.File.empty() || !help.Page.empty();
}

std::string TPublicationSession::AboutPage() const { return pub_.Lookup.FindUnique("about.htm"); }

// ----------------------------------------------------------------- programs

TProgramCheck TPublicationSession::LocalProgram(const std::string& name) const {
  // A bare name: no folders, drive or dot name, so only the publication's
  // own folder is looked in (never PATH, never a shell).
  if (name.empty() || name.size() > 255 || name[0] == '.' || name.find_first_of("/\\:") != std::string::npos)
    return {};
  for (unsigned char c : name)
    if (c < 0x20 || c == ' ') return {};
  if (!pub_.IsOpen()) return {};
  return pub_.Program(name);
}

TProgramCheck TPublicationSession::LinkProgram(const std::string& program) const {
  return pub_.IsOpen() ? CheckProgram(program, pub_.Root()) : TProgramCheck{};
}

bool TPublicationSession::MayStart(const TProgramCheck& program, const std::function<bool()>& ask) {
  if (program.Verdict != TProgramVerdict::Runs) return false;
  return approvals_.MayStart(program.Path, ask);
}

// ----------------------------------------------------------------- printing

TPublicationSession::TBand TPublicationSession::Band(bool header) const {
  TBand band;
  band.Present = header ? contents_.Header : contents_.Footer;
  band.Member = header ? kHeaderMember : kFooterMember;
  const std::string& alignment = header ? contents_.Options.Hal : contents_.Options.Fal;
  band.Align = alignment.empty() ? '\0' : alignment[0];
  if (!band.Present) return band;
  TMemoryStream bytes;
  try {
    if (!pub_.ExpandMember(band.Member, bytes)) band.Error = loadLangString(65);
  } catch (const std::exception& e) {
    band.Error = e.what();
  }
  band.Bytes = bytes.ToString();
  return band;
}

// TPublicationSession: the viewer's open publication without its window.
// It holds the untrusted publication (its members, name lookup and private
// folder) and what opening read of it (settings, special members, the
// keyword index); it answers what the names of its pages, pictures and
// sounds resolve to, and takes the decisions the main window's commands
// take on the publication: which history a newly opened one starts, its
// home, help and about pages, the programs it may start, the printed
// header and footer. The main window shows, asks the reader and hands the
// reader's acts over; nothing here needs a display.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/publication_program.h"
#include "platform/core/stream.h"
#include "publication/publication_reader.h"
#include "viewer/publication/untrusted_publication.h"

class TFontInstaller;

// What the reader is told when file could not be opened as a publication:
// "Can't load: " and the file's name, then the reason on a line of its own.
std::string OpenFailure(const std::string& file, const std::string& reason);

// The only "*.htz" file (any case) in dir, as a path, which the viewer
// opens when it starts without one named; "" when there are none or several.
std::string OnlyPublicationIn(const std::string& dir);

class TPublicationSession {
 public:
  // faces: how the font engine that will add the publication's fonts
  // counts the faces of a font file (opening spends its budget by them).
  explicit TPublicationSession(TFontFaceCounter faces = FontFaceCount);

  // Removes the private folders of this user's runs that have ended and
  // makes this run's: "", or why it could not be made.
  std::string PreparePrivateFolder();

  // ---- opening
  // Reads file as a compiled publication and makes it the open one. All of
  // it is read before anything changes: a file that cannot be read raises
  // with the reason, and the publication open before goes on answering.
  void Open(const std::string& file);
  // Adds the fonts opening read for this process through fonts, then lets
  // their bytes go; false when any could not be added (the reader is told
  // once). Asked to end meanwhile, it stops and has nothing to tell.
  bool InstallFonts(TFontInstaller& fonts);
  bool IsOpen() const { return open_; }
  // Whether the last Open opened another archive than the one open before
  // it. The history of pages names pages of one archive, so another
  // publication starts a history of its own.
  bool AnotherPublication() const { return another_; }
  const std::string& ArchiveFileName() const { return archive_file_name_; }
  int PublicationsOpened() const { return publications_opened_; }
  // What opening read; its keyword index is moved into Index().
  const TPublicationContents& Contents() const { return contents_; }
  const TPublicationOptions& Options() const { return contents_.Options; }
  // The keyword index ("index.ttt"), which the search windows share.
  const std::shared_ptr<const std::string>& Index() const { return index_; }
  // The interface language the publication asks for, "EN" when none.
  std::string Language() const;
  TUntrustedPublication& Publication() { return pub_; }
  const TUntrustedPublication& Publication() const { return pub_; }

  // ---- names
  // A name from the document named base, as the member or file the
  // publication delivers for it ("" for none). A picture of a publication
  // that keeps its pictures beside it is its file there.
  std::string ResolveName(const std::string& src, const std::string& base, bool picture) const;
  // For a publication that keeps its pictures in a folder beside it: true,
  // and file the picture src names there ("" when it has none). False for
  // any other publication, and for a resolved name (a path).
  bool ExternalPicture(const std::string& src, std::string& file) const;
  // The name to load for a page that a page named base names (a META
  // refresh, a command): what it resolves to, else the name as it is.
  std::string PageToLoad(const std::string& file, const std::string& base) const;

  // ---- what the viewers ask for (a memory cap's message goes to notice)
  // The page asked for by the name ResolveName gave: its bytes, rewound,
  // or null when it names nothing. A page whose bytes cannot be read (a
  // damaged member) raises EInOutError with OpenFailure's text: its name,
  // and why on a line of its own.
  std::unique_ptr<TMemoryStream> Document(const std::string& src, std::string& notice) const;
  // The picture asked for: by a resolved name, or a name from the root (the
  // viewers without a resolver). The session's stream, rewound, which the
  // next request reuses; null when there is none.
  TMemoryStream* Picture(const std::string& src, std::string& notice);
  // The file a sound name from dir plays: a member written into the
  // private folder, else a file under the root (in the EXTERNAL folder
  // when there is one). "" when there is none, with failure telling why a
  // member could not be written (empty when nothing was found).
  std::string SoundFile(const std::string& name, const std::string& dir, std::string& failure);

  // ---- the publication's own pages
  std::string HomePage() const;  // the file-name part of its home page
  // Whether it has help (TUntrustedPublication::Help): a help file under
  // the root named after the home page ("index.hlp"), or a page
  // "help.htm" or "help.html".
  bool HasHelp() const;
  std::string AboutPage() const;  // its "about.htm" member, or ""

  // ---- programs
  // The program a publication's form names: only a bare name (no folder,
  // drive or leading dot) of a program in the publication's folder.
  TProgramCheck LocalProgram(const std::string& name) const;
  // A link's program (an absolute path the link dispatcher resolved),
  // judged again against the root as the one place that starts it.
  TProgramCheck LinkProgram(const std::string& program) const;
  // Whether a program judged to run may start: ask() is the reader's
  // answer, asked once per program and run.
  bool MayStart(const TProgramCheck& program, const std::function<bool()>& ask);

  // ---- printing
  // The printed header or footer picture: whether the publication has one,
  // its member and alignment, and its bytes or why they cannot be read.
  struct TBand {
    bool Present = false;
    std::string Member;
    char Align = '\0';
    std::string Bytes;
    std::string Error;
  };
  TBand Band(bool header) const;

 private:
  // The bytes of what a name resolved to; a memory cap's message goes to
  // notice, any other failure reads nothing.
  bool Read(const TUntrustedPublication::TResolved& what, TMemoryStream& dest, std::string& notice) const;

  TUntrustedPublication pub_;
  TPublicationContents contents_;
  TExternalImageNames external_names_;  // contents_.ExternalImages, by name
  std::shared_ptr<const std::string> index_;
  TMemoryStream picture_;  // handed to the viewers; stays the session's
  std::string archive_file_name_;
  int publications_opened_ = 0;
  bool open_ = false;
  bool another_ = false;
  TProgramApprovals approvals_;  // programs the reader let start this run
};

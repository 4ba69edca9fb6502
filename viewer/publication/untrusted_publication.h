// The one place where the viewer turns a name from a publication into
// something on this machine. A compiled publication arrives from anywhere,
// so a name in it may only reach:
//   1. a member of its archive (found by the member lookup), read into
//      memory up to a size cap or written into the private folder;
//   2. otherwise a file under the root (the folder of the open archive):
//      the name mapped to a Linux path, made canonical (symlinks followed)
//      and taken only when it still lies inside the root;
//   3. otherwise nothing: no drive letters, absolute paths, PATH searches
//      or lookups in the current directory.
// Files the viewer wrote itself lie in the private folder and are given
// back by their absolute path only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/publication_program.h"
#include "platform/core/stream.h"
#include "publication/publication_reader.h"
#include "viewer/publication/member_lookup.h"
#include "viewer/publication/private_folder.h"

class TUntrustedPublication : public TPublicationMembers {
 public:
  // At most this many bytes of one name are expanded into memory.
  static constexpr int64_t kMemoryCap = int64_t{64} << 20;
  int64_t MemoryCap = kMemoryCap;

  // Opens the archive: its canonical directory becomes the root and its
  // directory is read once. Raises when the archive cannot be read; the
  // publication open before stays open then.
  void Open(const std::string& archive_path);
  bool IsOpen() const { return !archive_.empty(); }
  // The archive's canonical Linux path and its folder (the root).
  const std::string& Archive() const { return archive_; }
  const std::string& Root() const { return root_; }
  // The archive's own listing, in archive order.
  std::vector<std::string> Listing() const override;

  // Appends every member named member (without regard to case) to dest;
  // false when there is none. EPublicationLimit above kMemoryCap;
  // EQuitRequested when the program is asked to end meanwhile; the
  // archive's errors for a member that cannot be read, a member whose bytes
  // do not match their checksum as ETruncatedArchive (the viewer holds the
  // key, so such a member is damaged, not locked).
  bool ExpandMember(const std::string& member, TMemoryStream& dest) const override;
  // The sum of the original sizes the archive states for every member
  // named member (without regard to case); -1 when there is none.
  int64_t MemberSize(const std::string& member) const override;

  // What opening may spend (ReadContents), and how the faces of its fonts
  // are counted: the program passes its font engine's count.
  TOpeningBudget OpeningBudget;
  TFontFaceCounter FontFaces = FontFaceCount;
  // Reads what opening needs (after Open) within OpeningBudget and makes
  // its member list and base directory the lookup's.
  TPublicationContents ReadContents();
  // The member written into the private folder; its Linux path, or "".
  std::string ExpandMemberToFile(const std::string& member);
  // The member as a file in the private folder for whatever needs a file
  // (a sound, a video, a document, a help file): written on first use and
  // given again while that file is there, each member its own file (two
  // members of one file name in two folders stay two). "" when there is no
  // such member; raises as ExpandMember does.
  std::string MemberFile(const std::string& member);

  // A name of the publication as a file under the root: the canonical
  // Linux path of an existing regular file inside the root, else "". The
  // name is a path from the root ("\" or "/" separators, "." the folder
  // itself and ".." its parent, in UTF-8 as NameBytesToUtf8 gives it); a
  // name from "/", with a ":" or climbing above the root names none.
  std::string FileUnderRoot(const std::string& name) const;
  // A name a link gives, read from the folder dir below the root ("a\b\"
  // style, "" for the root), as a file under the root: from that folder,
  // else (unless the name climbs with "..") from the root.
  std::string FileUnderRootFrom(const std::string& name, const std::string& dir) const;
  // A file named file_name (one name, no folders) in the single folder
  // folder under the root, as FileUnderRoot; "" otherwise. The path given
  // out resolves to itself (Resolve).
  std::string FileInRootFolder(const std::string& folder, const std::string& file_name) const;
  // An absolute path of a file the viewer wrote into its private folder
  // (canonical), else "".
  std::string FileInPrivateFolder(const std::string& path) const;
  // The publication's help, as the Help menu offers and opens it: a help
  // file under the root named after the home page home (its file name up
  // to the first "." and "hlp": "index.hlp"), and the first member named
  // "help.htm" or "help.html"; each "" when there is none.
  struct THelp {
    std::string File;
    std::string Page;
  };
  THelp Help(const std::string& home) const;
  // A program the publication names (a link's or a form's): the name as
  // FileUnderRootFrom finds it from the folder dir, else its file-name part
  // from the root, judged by the one rule for a publication's program
  // (CheckProgram) against the root.
  TProgramCheck Program(const std::string& name, const std::string& dir = "") const;

  // What a page, picture or text name resolves to.
  struct TResolved {
    enum TKind { None, Member, File };
    TKind Kind = None;
    std::string Name;  // member name or Linux path
  };
  // What a name given by a document means. Base is that document's own
  // resolved name (a member name, the path of a file under the root or of
  // the private folder, or "" for the root). A resolved name (an exact
  // member name, the path of a file under the root that this object
  // resolved, or of a file of the private folder) stands for itself.
  // Otherwise: the member found by the member lookup from Base's
  // directory, else a file under the root from Base's directory, else from
  // the root, else None (ResolveFrom). The same name from the same base
  // always gives the same answer.
  TResolved Resolve(const std::string& name, const std::string& base) const;
  // What a name a page gives means read from the folder dir ("a\b\"
  // style, relative to the publication; "" for its top): the one resolver
  // of every name a page gives (pages, frames, pictures, sounds, documents,
  // videos): the member the member lookup finds, else FileUnderRootFrom.
  TResolved ResolveFrom(const std::string& name, const std::string& dir) const;
  // The file behind a resolved name for whatever needs a file (a sound, a
  // video, a document, a help file): a member's file in the private folder
  // (MemberFile), a file under the root as it is, "" for None. Raises as
  // ExpandMember does.
  std::string FileOf(const TResolved& what);
  // The directory of a resolved name relative to the publication, as the
  // member lookup takes it ("a\b\" style; "" for the root or an unknown
  // name).
  std::string DirectoryOf(const std::string& base) const;
  // The bytes of a resolved name into dest (appended); false for None or a
  // failed read. EPublicationLimit above kMemoryCap.
  bool Read(const TResolved& what, TMemoryStream& dest) const;

  // The address to hand to the desktop for link, or "" when it is none
  // (IsOpenableAddress of platform/core/web_address). A mail address keeps
  // only the parameters that fill in a message ("to", "cc", "bcc",
  // "subject", "body", "in-reply-to"): "attach", "attachment" and every
  // other parameter a mail program might take as a file to attach or
  // insert are dropped, and ";", "?" and "#" inside the kept ones are
  // escaped so that no mail program splits them into parameters of their
  // own.
  static std::string AddressToOpen(const std::string& link);

  TMemberLookup Lookup;  // the member list of the open publication
  TPrivateFolder& Private() { return private_; }

 private:
  struct TEntry {
    std::string Name;
    int64_t HeaderOffset = 0;
    int64_t OriginalSize = 0;
  };
  std::string archive_, root_;
  std::vector<TEntry> entries_;
  std::unordered_map<std::string, std::vector<size_t>> by_name_;  // lower-cased name
  // Files under the root that Resolve or FileInRootFolder gave out: their
  // paths stand for themselves; no other absolute path from a publication
  // is taken.
  mutable std::unordered_set<std::string> resolved_files_;
  std::unordered_map<std::string, std::string> member_files_;  // member -> its file (MemberFile)
  TPrivateFolder private_;
};

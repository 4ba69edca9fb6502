// The setup builder: gathers compiled publications and writes into a folder
// everything an installation needs: the installer program, the viewer (whole
// or compressed into "fvviewer.dat"), an optional splash bitmap, the
// publications (whole, or cut into "Book" nn ".dat" pieces spread over
// "Disk_" nn folders of a chosen size), their icons, the external image files
// and the line list "Book.ini" / "Books.ini" that the installer reads.
//
// The line list is a text file of CR LF lines without sections: GROUP, ICON,
// PATH, SPEECH, TITLE and LANGUAGE of the first publication, then for each
// publication in list order its file name, its size in bytes and its title
// ("Untitled" + its 0-based position when it has none). Several-disk sets
// carry "Books.ini" in "Disk_01"; all publications then form one byte stream
// in list order, cut at 8192-byte blocks into pieces that each fill a disk.
//
// The window (authoring/gui) and pubtool drive the same object; every
// message and question goes through the host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/archiver.h"
#include "authoring/core/authoring_host.h"
#include "authoring/core/folder_changes.h"
#include "authoring/core/general.h"
#include "publication/setup_names.h"

// The few settings of a compiled publication that the setup needs.
struct TSetupPubSettings {
  std::string group, icon, path, speech, title, language, iconfile, external, splash;
};

// Reads the settings of a compiled publication ("config.ttt", unscrambled).
// Missing keys give empty values. Archive and file exceptions pass.
TSetupPubSettings leePub(TArchiver& archiver, const std::string& publication);

// One publication's three lines of the line list.
struct TSetupListEntry {
  std::string file_name;
  int64_t size = 0;
  std::string title;
};

// The line list's bytes (CR LF lines). An empty title is listed as
// "Untitled" followed by the entry's 0-based position.
std::string setupLineList(const TSetupPubSettings& first, const std::vector<TSetupListEntry>& entries);

// Disk capacity from the disk size text: the text, trimmed, up to its first
// blank, as a decimal number, less 1000 bytes. False when it is no number.
bool parseDiskSize(const std::string& text, int64_t& capacity);

// The sizes offered for several disks (the old floppy disks).
extern const char* const kSetupDiskPresets[2];

// The names of the setup folder's own files and of the disk folders and
// pieces of a split set are publication/setup_names.h's.
inline constexpr int64_t kSetupBlockSize = 8192;
// The room a first disk is asked to have beyond its fixed files.
inline constexpr int64_t kSetupDiskSpare = 20000;
// More disks than this are refused: the set would be useless to copy.
inline constexpr int kSetupMaxDisks = 999;

// Failed: a file of the setup folder could not be written; the build has
// named it and taken back what it wrote. A build that does not finish
// (Failed, Cancelled, or Stopped once it has begun to write) leaves the
// folder as it was: the files it made go, the files it replaced come back
// byte for byte, the folders it made go.
enum class TSetupResult { Done, DoneWithErrors, Cancelled, Stopped, Failed };

class TSetupBuilder {
 public:
  TSetupBuilder(TArchiver& archiver, IAuthoringHost& host);

  // The publications, in build order (stored or Linux paths).
  std::vector<std::string> Publications;
  // "Include Setup program" (else "Copy only FVViewer").
  bool IncludeSetup = true;
  // "Compress FVViewer" (else a plain copy).
  bool CompressViewer = true;
  // "Several disks" (else "Single disk").
  bool SeveralDisks = false;
  // The disk size text (a preset or a typed number).
  std::string DiskSizeText = kSetupDiskPresets[0];
  // The program files copied into the setup folder.
  std::string ViewerSource;
  std::string InstallerSource;
  // The setup folder chooser: false when the user cancelled it.
  std::function<bool(std::string& folder)> ChooseFolder;

  struct TSizes {
    int64_t publications = 0;
    int64_t fixed = 0;  // installer + viewer (estimated when compressed)
    int64_t total = 0;
    int disks = 0;      // with several disks only
    std::string size_text;   // "Size of your publication/s: " + size
    std::string total_text;  // "Total size: " + total [+ ". Disquettes: " + disks]
  };
  // The size estimate shown under the list. With several disks and an
  // unusable size text, disks stays 0 (no message is shown).
  TSizes ComputeSize() const;

  // The disk capacity from DiskSizeText; shows "Invalid disk size" or the
  // minimum size and returns false when it cannot be used.
  bool CheckDiskSize(int64_t& capacity);
  // The smallest disk size to choose for several disks: the first disk
  // holds the installer and the compressed viewer (as estimated), with
  // room to spare. The refusal of a smaller size names it.
  int64_t MinimumDiskSize() const;
  // Says that size and why, for the user to read before the build.
  std::string DiskSizeAdvice() const;

  // Warns about publications that lack the settings the setup needs.
  void CheckPublications();

  // The build, with every check; the result tells how it ended (the host
  // has shown the final message).
  TSetupResult Build();

 private:
  struct TSource;
  struct TPlan;

  bool OpenSources(std::vector<TSource>& sources);
  // A publication named as one of the setup folder's own files, or whose
  // name or icon name another publication's takes, stops the build.
  bool RefuseNameClashes(const std::vector<TSource>& sources);
  bool RefuseSameFiles(const std::vector<TSource>& sources, const TPlan& plan);
  bool AskReplace(const std::string& folder, const std::vector<TSource>& sources, const TPlan& plan, int disks);
  bool Progress(const std::string& text);
  void Cancelled();
  // Takes back every change of the build so far.
  void UndoChanges();
  // Copies and writes of files the build makes: false with failure telling
  // which file could not be read or written, and why.
  bool CopyTracked(const std::string& source, const std::string& dest, TCopyFailure& failure);
  bool WriteFileTracked(const std::string& dest, const std::string& bytes, TCopyFailure& failure);
  bool CopyStreamTracked(TSource& source, const std::string& dest, TCopyFailure& failure);
  bool MakeDirTracked(const std::string& dir, std::string& reason);
  // Before a file of the setup folder is written: an old one is moved aside
  // to be put back if the build does not finish. False, with failure
  // naming it, when that cannot be done.
  bool Track(const std::string& path, TCopyFailure& failure);
  // A file of the setup folder could not be written: what the build wrote
  // is taken back and the file is named with the system's reason.
  TSetupResult WriteFailed(const TCopyFailure& failure);
  enum class TSplit { Done, Cancelled, Failed, WriteFailed };
  TSplit Split(std::vector<TSource>& sources, const std::string& disk1, const std::string& root,
               int64_t capacity, int64_t fixed_estimate, const std::string& list_bytes, std::string& last_folder,
               TCopyFailure& failure);

  TArchiver& archiver_;
  IAuthoringHost& host_;
  bool cancel_ = false;
  bool error_ = false;
  TFolderChanges changes_;
};

// The names of the files and folders of a setup folder and of an install
// folder beside the publications: the setup builder writes them, the
// installer reads and installs them. A publication (or anything else a setup
// list names) may never have one of the file names, or it would be written
// over the installer's own file, or the installer's file over it.
#pragma once

#include <string>

inline constexpr const char* kSetupProgramFile = "fvsetup";
inline constexpr const char* kViewerProgramFile = "fvviewer";
inline constexpr const char* kViewerArchiveFile = "fvviewer.dat";
inline constexpr const char* kSplashFile = "splash.bmp";
// The line list of a single setup folder, and of the first disk folder of a
// set split over several disks.
inline constexpr const char* kSetupListFile = "Book.ini";
inline constexpr const char* kSplitSetupListFile = "Books.ini";
inline constexpr const char* kInstallManifestFile = "fvinstall.manifest";

// Whether name is one of the file names above, without regard to case (a
// setup folder may lie on a disk that does not tell case apart).
bool IsSetupOwnFileName(const std::string& name);

// A set split over several disks: disk nn (from 1) is the folder
// "Disk_" + nn beside the others and holds the piece "Book" + nn + ".dat";
// nn has two digits up to 99 and more beyond ("Disk_07", "Disk_100").
std::string SetupDiskFolderName(int disk);
std::string SetupPieceName(int disk);

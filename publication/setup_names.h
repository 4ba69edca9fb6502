// The names of the files that a setup folder and an install folder hold
// beside the publications: the setup builder writes them, the installer
// reads and installs them. A publication (or anything else a setup list
// names) may never have one of these names, or it would be written over
// the installer's own file, or the installer's file over it.
#pragma once

#include <string>

inline constexpr const char* kSetupProgramFile = "fvsetup";
inline constexpr const char* kViewerProgramFile = "fvviewer";
inline constexpr const char* kViewerArchiveFile = "fvviewer.dat";
inline constexpr const char* kSplashFile = "splash.bmp";
inline constexpr const char* kSetupListFile = "Book.ini";
inline constexpr const char* kSplitSetupListFile = "Books.ini";
inline constexpr const char* kInstallManifestFile = "fvinstall.manifest";

// Whether name is one of the names above, without regard to case (a setup
// folder may lie on a disk that does not tell case apart).
bool IsSetupOwnFileName(const std::string& name);

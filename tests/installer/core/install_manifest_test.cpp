// The install manifest: every version an install wrote is read, and the
// digests it records tell a file that still holds what the install wrote
// from one the user changed since, which is the user's.
#include "installer/core/install_manifest.h"

#include <gtest/gtest.h>

#include "installer/core/installer.h"
#include "installer/core/uninstaller.h"
#include "tests/installer/core/installer_fixture.h"

using namespace insttest;
namespace fs = std::filesystem;

TEST(InstallManifest, ReadsEveryVersion) {
  const std::string sha = ContentDigest("ours");
  const std::string fnv = "0123456789abcdef";
  struct Case {
    const char* what;
    std::string text;
    std::vector<TWrittenFile> files, launchers;
    std::vector<std::string> folders, temps, unknown;
    std::string setup;
  } cases[] = {
      {"the first version: no folders, no digests",
       std::string(kFirstManifestHeader) + "\nfile a b\nlauncher /x/y.desktop\nfolder /x\n",
       {"a b"},
       {"/x/y.desktop"},
       {},
       {},
       {"folder /x"},
       ""},
      {"the second: folders, launchers with a digest of 16 digits",
       std::string(kSecondManifestHeader) + "\nfile " + sha + " a\nlauncher " + fnv + " /x/y.desktop\nfolder /x\n",
       {sha + " a"},
       {{"/x/y.desktop", fnv}},
       {"/x"},
       {},
       {},
       ""},
      {"the third: the setup, digests of files, temporary files, a torn last line",
       std::string(kManifestHeader) + "\nsetup " + sha + "\nfile " + sha + " a\nfile - " + sha +
           " b\nfile c\nlauncher " + sha +
           " /x/y.desktop\ntemp .a.0123456789~\ntemp /x/.y.desktop.0123456789~\nfile " + sha.substr(0, 10),
       {{"a", sha}, {sha + " b"}, {"c"}},
       {{"/x/y.desktop", sha}},
       {},
       {".a.0123456789~", "/x/.y.desktop.0123456789~"},
       {},
       sha},
      {"the third: a setup that is no digest",
       std::string(kManifestHeader) + "\nsetup mine\n",
       {},
       {},
       {},
       {},
       {"setup mine"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TInstallManifest m;
    std::vector<std::string> unknown;
    ASSERT_TRUE(m.Parse(c.text, unknown));
    EXPECT_EQ(m.files, c.files);
    EXPECT_EQ(m.launchers, c.launchers);
    EXPECT_EQ(m.folders, c.folders);
    EXPECT_EQ(m.temps, c.temps);
    EXPECT_EQ(m.setup, c.setup);
    EXPECT_EQ(unknown, c.unknown);
    // Written again, it reads the same.
    TInstallManifest again;
    std::vector<std::string> none;
    ASSERT_TRUE(again.Parse(m.Text(), none));
    EXPECT_EQ(again.files, m.files);
    EXPECT_EQ(again.launchers, m.launchers);
    EXPECT_EQ(again.setup, m.setup);
  }
  TInstallManifest m;
  std::vector<std::string> unknown;
  EXPECT_FALSE(m.Parse("Folivane install manifest 4\nfile a\n", unknown));
}

// A launcher a version-2 install recorded with its 16-digit digest is still
// told apart from one the user changed.
TEST(InstallManifest, ChecksTheDigestsOfEveryVersion) {
  authtest::TempDir t;
  WriteFile(t.Path() + "ours.desktop", "[Desktop Entry]\n");
  // 64-bit FNV-1a of "[Desktop Entry]\n", as version 2 recorded it.
  const std::string legacy = [] {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : std::string("[Desktop Entry]\n")) h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return std::string(out);
  }();
  EXPECT_TRUE(LauncherUnchanged({t.Path() + "ours.desktop", legacy}));
  EXPECT_TRUE(LauncherUnchanged({t.Path() + "ours.desktop", ContentDigest("[Desktop Entry]\n")}));
  WriteFile(t.Path() + "ours.desktop", "[Desktop Entry]\nExec=mine\n");
  EXPECT_FALSE(LauncherUnchanged({t.Path() + "ours.desktop", legacy}));
  EXPECT_FALSE(LauncherUnchanged({t.Path() + "ours.desktop", ContentDigest("[Desktop Entry]\n")}));
  EXPECT_FALSE(LauncherUnchanged({t.Path() + "ours.desktop", ""}));
}

// A file or launcher the user changed after the install is the user's: the
// uninstaller keeps it and says so, and installing the same setup again
// stops before it replaces it, naming it, with nothing written.
TEST(InstallManifest, AFileChangedSinceTheInstallIsTheUsers) {
  struct Case {
    const char* what;
    std::string rel;  // relative to the home
    bool launcher;
  } cases[] = {
      {"the viewer", ".local/share/fvbooks/Garden Book/fvviewer", false},
      {"a menu entry", ".local/share/applications/fvbook-garden-book-1.desktop", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupFixture f(false);
    ASSERT_EQ(f.result, TSetupResult::Done);
    TInstallRequest request;
    request.setup_folder = f.setup;
    request.xdg = f.xdg;
    request.convert_icon = CopyAsPng;
    TInstallResult result;
    ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), request, result));
    const std::string path = f.home.Path() + c.rel;
    const std::string mine = ReadFile(path) + (c.launcher ? "NoDisplay=true\n" : "#!/bin/sh\necho mine\n");
    WriteFile(path, mine);

    if (!c.launcher) {
      const std::string book = ReadFile(result.folder + "/garden.htz");
      try {
        InstallSetup(ReadSetupList(f.setup), request, result);
        ADD_FAILURE() << "installed";
      } catch (const EInstallError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("changed"), std::string::npos) << e.what();
      }
      EXPECT_TRUE(ReadFile(result.folder + "/garden.htz") == book);
      EXPECT_EQ(ReadFile(path), mine);
    }

    TUninstallReport report = UninstallFolder(result.folder, f.xdg, kPublicationLaunchers);
    EXPECT_EQ(report.failed, std::vector<std::string>{});
    EXPECT_EQ(report.kept, std::vector<std::string>{path});
    EXPECT_EQ(ReadFile(path), mine);
    for (const auto& name : FilesBelow(f.home.Path()))
      EXPECT_TRUE(name.back() == '/' || f.home.Path() + name == path) << name << " is left";

    if (c.launcher) {
      // Installed again, the install's launchers take another name.
      ASSERT_TRUE(InstallSetup(ReadSetupList(f.setup), request, result));
      EXPECT_EQ(ReadFile(path), mine);
      EXPECT_TRUE(fs::exists(f.xdg.Applications() + "/fvbook-garden-book-2-1.desktop"));
    }
  }
}

// A publication's fonts: added for this process from bytes in memory, once
// per distinct font however often the publication is opened, bad or
// oversized bytes refused, no font folder touched.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/gui/process_fonts.h"
#include "viewer/publication/font_installer.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Number of files in the user's font folders (none may appear).
size_t UserFontFiles() {
  namespace fs = std::filesystem;
  const char* home = std::getenv("HOME");
  if (!home) return 0;
  size_t n = 0;
  for (const char* sub : {"/.fonts", "/.local/share/fonts"}) {
    std::error_code ec;
    fs::path dir = std::string(home) + sub;
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      ++n;
  }
  return n;
}

TEST(FontInstaller, RealFontAddedOnceForTheProcess) {
  const std::string sans = ReadFile(FV_TEST_SANS_TTF), mono = ReadFile(FV_TEST_MONO_TTF);
  if (sans.empty() || mono.empty()) GTEST_SKIP() << "no Liberation fonts on this machine";
  const size_t user_fonts = UserFontFiles();

  TFontInstaller fonts(AddProcessFont);
  EXPECT_EQ(fonts.InstallFont("\\pub\\fonts\\sans2.ttf", sans), TFontInstaller::TResult::Added);
  const int id = fonts.FontId("\\pub\\fonts\\sans2.ttf");
  ASSERT_GE(id, 0);
  ASSERT_EQ(ProcessFontFamilies(id).size(), 1u);
  EXPECT_EQ(ProcessFontFamilies(id)[0], "Liberation Sans");
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains("Liberation Sans"));

  // The same publication opened again, and another one with the same font
  // under a different name: nothing more is added.
  EXPECT_EQ(fonts.InstallFont("\\pub\\fonts\\sans2.ttf", sans), TFontInstaller::TResult::AlreadyAdded);
  EXPECT_EQ(fonts.InstallFont("\\other\\SANS.TTF", sans), TFontInstaller::TResult::AlreadyAdded);
  EXPECT_EQ(fonts.FontId("\\other\\SANS.TTF"), id);
  EXPECT_EQ(fonts.AddedCount(), 1u);

  // A different font under the first one's name is a font of its own.
  EXPECT_EQ(fonts.InstallFont("\\pub\\fonts\\sans2.ttf", mono), TFontInstaller::TResult::Added);
  EXPECT_EQ(fonts.AddedCount(), 2u);
  EXPECT_EQ(ProcessFontFamilies(fonts.FontId("\\pub\\fonts\\sans2.ttf")),
            std::vector<std::string>{"Liberation Mono"});

  EXPECT_EQ(UserFontFiles(), user_fonts);
}

TEST(FontInstaller, BytesThatAreNoFontFail) {
  TFontInstaller fonts(AddProcessFont);
  const std::string junk = "This is not a TrueType font, only text in a .ttf member.";
  EXPECT_EQ(fonts.InstallFont("\\bad.ttf", junk), TFontInstaller::TResult::Failed);
  EXPECT_EQ(fonts.InstallFont("\\empty.ttf", ""), TFontInstaller::TResult::Failed);
  EXPECT_EQ(fonts.FontId("\\bad.ttf"), -1);
  EXPECT_EQ(fonts.AddedCount(), 0u);
  // A failure is not remembered as installed: the next open tries again.
  EXPECT_EQ(fonts.InstallFont("\\bad.ttf", junk), TFontInstaller::TResult::Failed);
  EXPECT_EQ(ProcessFontFamilies(-1), std::vector<std::string>{});
  EXPECT_STREQ(TFontInstaller::kFailedMessage, "Error AddFontResource");
}

TEST(FontInstaller, OversizedMemberIsNeverHandedOn) {
  int calls = 0;
  TFontInstaller fonts([&](const std::string&) { return ++calls; });
  const std::string huge(TFontInstaller::kMaxFontBytes + 1, 'x');
  EXPECT_EQ(fonts.InstallFont("\\huge.ttf", huge), TFontInstaller::TResult::Failed);
  EXPECT_EQ(calls, 0);
  const std::string largest(TFontInstaller::kMaxFontBytes, 'y');
  EXPECT_EQ(fonts.InstallFont("\\largest.ttf", largest), TFontInstaller::TResult::Added);
  EXPECT_EQ(fonts.InstallFont("\\largest.ttf", largest), TFontInstaller::TResult::AlreadyAdded);
  EXPECT_EQ(calls, 1);
}

}  // namespace

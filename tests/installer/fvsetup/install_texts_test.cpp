// The installer's texts come from its string table: every language holds
// every text, given as UTF-8, and an unknown language code reads English.
#include "installer/fvsetup/install_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const char* const kCodes[] = {"EN", "SP", "DU", "FR", "CA", "GR", "IT", "PO"};
constexpr int kTexts = static_cast<int>(TInstallText::StoppedBeforeWriting) + 1;

TEST(InstallTexts, EveryLanguageHoldsEveryText) {
  for (const char* code : kCodes) {
    std::set<std::string> distinct;
    for (int i = 0; i < kTexts; ++i) {
      const std::string text = InstallText(code, static_cast<TInstallText>(i));
      EXPECT_FALSE(text.empty()) << code << " " << i;
      distinct.insert(text);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kTexts)) << code;
  }
}

TEST(InstallTexts, ByLanguageInUtf8) {
  struct Case {
    const char* code;
    TInstallText text;
    const char* want;
  };
  const Case cases[] = {
      {"EN", TInstallText::Install, "Install"},
      {"EN", TInstallText::Failed, "The installation failed: "},  // the trailing blank stays
      {"SP", TInstallText::Complete, "La instalaci\xC3\xB3n ha terminado."},
      {"GR", TInstallText::Close,
       "Schlie\xC3\x9F"
       "en"},
      {"CA", TInstallText::Install, "Instal\xC2\xB7la"},
      {"FR", TInstallText::WillInstall, "Ceci sera install\xC3\xA9 :"},
      {"PO", TInstallText::Cancel, "Cancelar"},
      {"IT", TInstallText::StoppedBeforeWriting, "L'installazione \xC3\xA8 stata interrotta."},
      {"XX", TInstallText::Cancel, "Cancel"},  // any other code is English
      {"", TInstallText::Close, "Close"},
      {"sp", TInstallText::Install, "Install"},  // compared exactly
  };
  for (const Case& c : cases) EXPECT_EQ(InstallText(c.code, c.text), std::string(c.want)) << c.code;
}

}  // namespace

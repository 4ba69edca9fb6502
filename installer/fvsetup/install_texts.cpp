#include "installer/fvsetup/install_texts.h"

#include <array>
#include <string_view>

#include "installer/core/setup_list.h"
#include "platform/core/string_table.h"
#include "platform/core/windows1252.h"

// Defined by the source generated from resources/installer/strings.txt.
const unsigned char* InstallerStringTable_data();
unsigned long InstallerStringTable_size();

namespace {

constexpr int kTexts = static_cast<int>(TInstallText::StoppedBeforeWriting) + 1;
using TTexts = std::array<std::array<std::string, kTexts>, kLanguageCount>;

// Every text of every language as UTF-8, read once from the table (text n
// of the enumeration is number n + 1 there).
const TTexts& Texts() {
  static const TTexts texts = [] {
    const TStringTable table(
        std::string_view(reinterpret_cast<const char*>(InstallerStringTable_data()), InstallerStringTable_size()));
    TTexts out;
    for (int lang = 0; lang < kLanguageCount; ++lang)
      for (int i = 0; i < kTexts; ++i) out[lang][i] = AnsiToUtf8(table.Text(i + 1, kTableLanguages[lang]));
    return out;
  }();
  return texts;
}

}  // namespace

const char* InstallText(const std::string& language, TInstallText text) {
  return Texts()[LanguageIndex(language)][static_cast<int>(text)].c_str();
}

TInstallText StoppedText(const TInstallResult& result) {
  return result.wrote ? TInstallText::Stopped : TInstallText::StoppedBeforeWriting;
}

// Names at the Qt boundary: what a window shows of a name's bytes, the
// bytes it hands the file system for a name typed or picked, and a text for
// a Windows-1252 setting, with the characters that setting cannot hold.
#include <gtest/gtest.h>

#include <QString>

#include "platform/gui/ansi.h"
#include "platform/gui/file_names.h"

namespace {

// A name the file system holds (UTF-8 bytes) shows as its characters and
// comes back from the window as the same bytes.
TEST(FileNames, NamesShowAsTheirCharactersAndGoBackAsTheSameBytes) {
  struct Case {
    const char* what;
    std::string bytes;  // as the file system holds the name
    QString shown;
  };
  const Case cases[] = {
      {"plain", "/books/garden/index.htm", QStringLiteral("/books/garden/index.htm")},
      {"accented", "/home/ana/\xc3\x89t\xc3\xa9 2025/caf\xc3\xa9/index.htm",
       QStringLiteral(u"/home/ana/Été 2025/café/index.htm")},
      {"German", "/daten/\xc3\x96konomie/Gr\xc3\xb6\xc3\x9f\x65.htm",
       QStringLiteral(u"/daten/Ökonomie/Größe.htm")},
      {"Cyrillic", "/home/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0/\xd0\xbf.htm",
       QStringLiteral(u"/home/книга/п.htm")},
      {"Greek", "/\xce\x92\xce\xb9\xce\xb2\xce\xbb\xce\xaf\xce\xbf.pub", QStringLiteral(u"/Βιβλίο.pub")},
      {"beyond the first plane", "/\xf0\x9f\x93\x96.htm", QStringLiteral(u"/📖.htm")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownName(c.bytes), c.shown) << c.what;
    EXPECT_EQ(FileSystemName(c.shown), c.bytes) << c.what;
    // The Windows-1252 conversion loses them or turns them into other bytes.
    if (c.bytes.find_first_of("\xc3\xce\xd0\xf0") != std::string::npos) {
      EXPECT_NE(QStringToAnsi(c.shown), c.bytes) << c.what;
    }
  }
}

// Bytes that form no UTF-8 sequence are Windows-1252: the programs' own
// texts, names the Windows programs wrote, and messages that join a text of
// ours to a name.
TEST(FileNames, BytesThatAreNoUtf8ShowAsWindows1252) {
  struct Case {
    const char* what;
    std::string bytes;
    QString shown;
  };
  const Case cases[] = {
      {"a Windows-1252 name", "c:\\libros\\caf\xe9\\\xc9t\xe9.htm", QStringLiteral(u"c:\\libros\\café\\Été.htm")},
      {"text of ours with a name",
       "M\xf6\x63hten Sie /tmp/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0.htz \x84\x64rucken\x93?",
       QStringLiteral(u"Möchten Sie /tmp/книга.htz „drucken“?")},
      {"the euro and the C1 gaps", "\x80 \x81\x8d\x8f\x90\x9d",
       QStringLiteral(u"€ \u0081\u008d\u008f\u0090\u009d")},
      {"a lead byte at the end", "caf\xc3", QStringLiteral(u"cafÃ")},
      {"a lead byte before a letter", "\xc3\x61", QStringLiteral(u"Ãa")},
      {"a stray continuation byte", "\xa9t\xe9", QStringLiteral(u"©té")},
      {"an over-long form", "\xc0\xaf", QStringLiteral(u"À¯")},
      {"a surrogate", "\xed\xa0\x80", QStringLiteral(u"í\u00a0€")},
      {"above U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral(u"ô\u0090€€")},
      {"a cut four-byte sequence", "\xf0\x9f\x93", QStringLiteral(u"ðŸ“")},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.bytes), c.shown) << c.what;
}

// A setting kept as Windows-1252 takes what that encoding holds and names
// every character it does not, each once, instead of storing "?".
TEST(FileNames, StorableAnsiNamesWhatWindows1252CannotHold) {
  struct Case {
    const char* what;
    QString text;
    bool storable;
    std::string bytes;
    QString missing;
  };
  const Case cases[] = {
      {"plain", QStringLiteral("Garden"), true, "Garden", QString()},
      {"accented", QStringLiteral(u"Été à Paris"), true, "\xc9t\xe9 \xe0 Paris", QString()},
      {"German", QStringLiteral(u"Ökonomie für Größen"), true, "\xd6konomie f\xfcr Gr\xf6\xdf\x65n", QString()},
      {"the 0x80 row", QStringLiteral(u"5 € – „ok“"), true, "5 \x80 \x96 \x84ok\x93", QString()},
      {"Cyrillic", QStringLiteral(u"Книги"), false, "?????", QStringLiteral(u"Книг")},
      {"Greek among Latin", QStringLiteral(u"Café Βιβλίο"), false, "Caf\xe9 ??????", QStringLiteral(u"Βιβλίο")},
      {"beyond the first plane", QStringLiteral(u"a📖b"), false, "a?b", QStringLiteral(u"📖")},
      {"a C1 control Windows-1252 has no byte for", QString(QChar(0x80)), false, "?", QString(QChar(0x80))},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    QString missing = QStringLiteral("old");
    EXPECT_EQ(StorableAnsi(c.text, out, missing), c.storable) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_EQ(missing, c.missing) << c.what;
  }
}

}  // namespace

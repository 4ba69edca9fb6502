#include "publication/publication_reader.h"

#include "platform/core/paths.h"
#include "publication/scramble.h"

std::vector<std::string> LinesOf(const std::string& bytes) {
  TStringList list;
  ReadMemberLines(bytes, list);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

namespace {

std::string Expand(const TPublicationMembers& pub, const std::string& member) {
  TMemoryStream s;
  pub.ExpandMember(member, s);
  return s.ToString();
}

}  // namespace

void WalkMembers(const TPublicationMembers& pub, std::vector<std::string>& members, TPublicationContents& out) {
  for (size_t k = members.size(); k-- > 0;) {
    const std::string name = members[k];
    bool special = true;
    if (ExtractFileExt(name) == ".ttf") {
      out.Fonts.emplace_back(name, Expand(pub, name));
    } else if (name == "config.ttt") {
    } else if (name == "indexPal.ttt") {
      // Added to the shared index stream without clearing it; the keyword
      // lines are the whole stream.
      out.Index += Expand(pub, name);
      out.Keywords = LinesOf(out.Index);
    } else if (name == "index.ttt") {
      out.Index = Expand(pub, name);
    } else if (name == "logodrevalt") {
      out.Logo = true;
      out.LogoBytes = Expand(pub, name);
    } else if (name == "headerdrevalt.ttt") {
      out.Header = true;
      out.PrintMarginTop = 3.0;
    } else if (name == "footerdrevalt.ttt") {
      out.Footer = true;
      out.PrintMarginBottom = 2.0;
    } else {
      special = false;
    }
    if (special) members.erase(members.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

TPublicationContents ReadPublicationContents(const TPublicationMembers& pub) {
  TPublicationContents out;
  std::vector<std::string> members;
  std::string filelist = Expand(pub, "filelist.ttt");
  members = filelist.empty() ? pub.Listing() : LinesOf(filelist);
  if (members.size() > static_cast<size_t>(kMaxPublicationMembers))
    throw EPublicationLimit("The publication lists more than " + std::to_string(kMaxPublicationMembers) +
                            " files");
  WalkMembers(pub, members, out);

  TMemoryStream config;
  pub.ExpandMember("config.ttt", config);
  descrambleStream(config);
  TStringList lines;
  SplitSettingsLines(config.ToString(), lines);
  out.Options = ReadPublicationOptions(lines, !out.Index.empty());

  if (!out.Options.External.empty()) out.ExternalImages = LinesOf(Expand(pub, "imagelist.ttt"));
  out.Members = members;
  return out;
}

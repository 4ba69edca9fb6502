#include "publication/settings_member.h"

#include <utility>

#include "archive/member_walk.h"
#include "platform/core/text.h"
#include "publication/publication_settings.h"
#include "publication/scramble.h"

std::string UnscrambleSettings(std::string scrambled) {
  TMemoryStream stream(std::move(scrambled));
  descrambleStream(stream);
  return stream.ToString();
}

void ReadSettingsMember(TArchiver& archiver, TStream& archive, TStringList& lines) {
  archive.SetPosition(0);
  TMemoryStream config;
  TMemberWalk walk(archiver, archive);
  while (walk.Next())
    if (CompareText(walk.Name(), kSettingsMember) == 0) walk.Expand(config);
  SplitSettingsLines(UnscrambleSettings(config.ToString()), lines);
}
